// A drag of a group dimmer on the button desk: a hundred levels through the dimmer's Scroll
// and the drag's end, as the GUI thread runs them, with the page's settings saved behind
// the levels; beside it the cost the same hundred levels had when each was saved at once
// (a read, a rewrite and an fsync'd rename per level). The drag must cost the GUI thread
// far less than one output tick per level; the saves are counted.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "platform/Slider.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

bench::BenchDialogs *gDialogs = nullptr;
const QString kShow = QStringLiteral("Bench");

QString pageWithAGroup()
{
    resetDesk();
    desk().currentShowName = kShow;
    const QString folder = deskPages::pageFolder(kShow, QStringLiteral("Page 1"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString settings = PageSettings::ofPage(kShow, QStringLiteral("Page 1")).path();
    QFile f(settings);
    f.open(QIODevice::WriteOnly);
    f.write("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\nSubMaster=100\r\n");
    f.close();
    return settings;
}

void BM_GroupDimmerDragOfAHundredLevels(benchmark::State &state)
{
    const QString settings = pageWithAGroup();
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    d.setGeometry(0, 0, 1920, 700);
    d.show();
    d.pageTabs->cmdPages_Click(1);
    Slider *dimmer = d.groupsPane->sldrDimmer[1];
    int saves = 0;
    safefile::setFaultHook([&](safefile::FileChange change, const QString &) {
        saves += change == safefile::FileChange::Write;
        return QString();
    });
    int64_t drags = 0;
    for (auto _ : state) {
        const int offset = int(drags++ % 2);
        for (int v = 0; v < 100; ++v)
            dimmer->scrollTo((v + offset) % 101);
        dimmer->dragEnd();
    }
    safefile::setFaultHook(nullptr);
    if (IniFile::readString(settings, "1", "SubMaster", "") != QString::number(dimmer->Value()))
        state.SkipWithError("the page does not hold the dimmer's last level");
    state.counters["saves_per_drag"] = double(saves) / double(std::max<int64_t>(drags, 1));
    if (gDialogs->count > 0)
        state.SkipWithError(("a dialog was shown: " + gDialogs->shown).toStdString().c_str());
}
BENCHMARK(BM_GroupDimmerDragOfAHundredLevels)->Unit(benchmark::kMillisecond);

// What each level cost before: the key saved at once.
void BM_AHundredLevelsSavedAtOnce(benchmark::State &state)
{
    const QString settings = pageWithAGroup();
    for (auto _ : state) {
        for (int v = 0; v < 100; ++v)
            IniFile::writeString(settings, "1", "SubMaster", QString::number(v));
    }
}
BENCHMARK(BM_AHundredLevelsSavedAtOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<quill::bench::BenchDialogs>(DialogAnswer::Ok);
    gDialogs = dialogs.get();
    return quill::bench::runDeskBenchmarks(argc, argv, std::move(dialogs));
}

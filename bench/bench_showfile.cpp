// Saving and loading the largest show the desk holds: 64 universes and 30 profile slots.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/ShowFile.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

// Nothing may show a dialog here; one would be a failure of the set-up.
bench::BenchDialogs *g_dialogs = nullptr;
QString g_folder; // the program folder

// Fills the global desk that both benchmarks save from. The tables are sized first because the
// loops then index them up to the last channel and profile slot.
void buildLargestShow()
{
    int32_t channels = DeskState::kUniverseSize * DeskState::kMaxUniverses;
    Main::instance().redimForMoreUniverses(channels);
    Main::instance().clear(1, channels, false);
    DeskState &d = desk();
    for (int c = 1; c <= channels; ++c) {
        // Sixteen channels make one fixture: channels 1 to 16 give 1, and channel 17 gives 2.
        const int fixture = (c - 1) / 16 + 1;
        d.setChannelAttribute(c, c % 16 == 1 ? QStringLiteral("pan") : QStringLiteral("dimmer"));
        d.channelFixtureLabel[c] = QStringLiteral("Spot %1").arg(fixture);
        d.channelFixtureType[c] = QStringLiteral("Spot");
        // Unlike the labels, aliases are indexed by fixture number, so only the first sixteenth of
        // the entries gets a name and the rest are emptied.
        d.fixtureAlias[c] = c <= channels / 16 ? QStringLiteral("Spot %1").arg(c) : QString();
        d.fixtureView[c] = QStringLiteral("Stage");
        d.strobeHighValue[c] = 255;
        d.fixtureAreaMaxX[c] = 255;
        d.fixtureAreaMaxY[c] = 255;
    }
    d.fixtureCount = static_cast<int16_t>(channels / 16);
    d.setProfileSlotCount(30);
    for (int p = 1; p <= 30; ++p) {
        ClsFixture &f = d.profile(p);
        f.taken = true;
        f.Name = QStringLiteral("Profile %1").arg(p);
        f.ChannelsUsed = 16;
        for (int s = 1; s <= 16; ++s)
            f.setChannel_prop(s, s == 1 ? QStringLiteral("pan") : QStringLiteral("dimmer"));
        // This index runs from 2 to 17, not from 1 to 16 as for the channels above, which still
        // makes sixteen columns of ten ranges.
        for (int s = 2; s <= 17; ++s) {
            for (int r = 1; r <= 10; ++r) {
                f.setProperties(r, s, QStringLiteral("Range %1").arg(r));
                // Ranges adjoin without overlapping: r = 1 covers 20 to 39, r = 10 covers 200 to
                // 219.
                f.setFrom(r, s, static_cast<int16_t>(r * 20));
                f.setToo(r, s, static_cast<int16_t>(r * 20 + 19));
            }
        }
    }
    d.profileCount = 30;
    for (int i = 0; i < 20; ++i) {
        clsThreeDObject o;
        o.objectAlias = QStringLiteral("Truss %1").arg(i);
        o.fileNamePath = QStringLiteral("3dObjects\\truss.3ds");
        d.objectList.push_back(o);
    }
}

QString showPath()
{
    return QDir(g_folder).filePath(QStringLiteral("Configurations/largest.QCF"));
}

void BM_SaveShow(benchmark::State &state)
{
    // Built before the loop, so the timing covers the saves alone, each to the same path.
    buildLargestShow();
    for (auto _ : state) {
        if (!showfile::saveShowFile(showPath())) {
            state.SkipWithError(g_dialogs->shown.toStdString().c_str());
            break;
        }
    }
    // Size on disk times iterations lets the library report bytes per second.
    state.SetBytesProcessed(state.iterations() * QFileInfo(showPath()).size());
}
BENCHMARK(BM_SaveShow)->Unit(benchmark::kMillisecond);

void BM_LoadShow(benchmark::State &state)
{
    buildLargestShow();
    // Writes its own file, so this benchmark also works when run without BM_SaveShow.
    if (!showfile::saveShowFile(showPath())) {
        state.SkipWithError(g_dialogs->shown.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // The desk is not reset between iterations, so each load meets one that already holds a
        // show.
        if (!showfile::loadShowFile(showPath())) {
            state.SkipWithError(g_dialogs->shown.toStdString().c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(showPath()).size());
}
BENCHMARK(BM_LoadShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Main is a window.
    auto dialogService = std::make_unique<quill::bench::BenchDialogs>();
    // Taken before the move below empties dialogService; the benchmarks read the dialog text
    // through it when a save or load fails.
    g_dialogs = dialogService.get();
    return quill::bench::runDeskBenchmarks(argc, argv, std::move(dialogService), &g_folder);
}

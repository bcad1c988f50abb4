// Loading a desk page of 300 buttons (a tab click): listing the page folder's four kinds,
// placing every button from pageSetting.ini, giving each its face and showing them. Two
// cases: every button already has a stored place (the usual load), and none has, so that
// each is put on the grid and its place written (the first load of a page). The load only
// re-uses the desk's pool of controls, so it should stay far below the time a tab click
// may take for an operator (tens of milliseconds).
#include "BenchMain.h"
#include "core/DeskState.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

bench::BenchDialogs *gDialogs = nullptr;
const QString kShow = QStringLiteral("Bench");

frmSequenceShortcuts &deskWithPage(const QString &page, int32_t buttons)
{
    resetDesk();
    desk().currentShowName = kShow;
    const QString folder = deskPages::pageFolder(kShow, page);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int32_t i = 1; i <= buttons; ++i) {
        QFile f(QDir(folder).filePath(QStringLiteral("Sequence %1.QSQ").arg(i, 3, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    d.setGeometry(0, 0, 1920, 700);
    d.show();
    return d;
}

void finish(benchmark::State &state)
{
    if (gDialogs->count > 0)
        state.SkipWithError(("a dialog was shown: " + gDialogs->shown).toStdString().c_str());
}

void BM_DeskPageLoadStoredPlaces(benchmark::State &state)
{
    frmSequenceShortcuts &d = deskWithPage(QStringLiteral("Page 1"), 300);
    d.pageTabs->cmdPages_Click(1); // the first load stores the grid
    for (auto _ : state) {
        d.pageTabs->cmdPages_Click(1);
        benchmark::DoNotOptimize(d.currentPageButtonCount);
    }
    if (d.currentPageButtonCount != 300)
        state.SkipWithError("the page did not load its 300 buttons");
    state.counters["buttons"] = d.currentPageButtonCount;
    finish(state);
}
BENCHMARK(BM_DeskPageLoadStoredPlaces)->Unit(benchmark::kMillisecond);

void BM_DeskPageLoadOnTheGrid(benchmark::State &state)
{
    frmSequenceShortcuts &d = deskWithPage(QStringLiteral("Page 1"), 300);
    const QString settings = PageSettings::ofPage(kShow, QStringLiteral("Page 1")).path();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(settings);
        state.ResumeTiming();
        d.pageTabs->cmdPages_Click(1);
        benchmark::DoNotOptimize(d.currentPageButtonCount);
    }
    if (d.currentPageButtonCount != 300)
        state.SkipWithError("the page did not load its 300 buttons");
    finish(state);
}
BENCHMARK(BM_DeskPageLoadOnTheGrid)->Unit(benchmark::kMillisecond);

// The start-up's share of a desk of 300 pages of 30 buttons, each page with its own key
// binding and a status file that records its buttons off: the tabs are made from the
// folder names and the binding files, the restore walks no page (none has a button to
// press again), and only the first page's folder is read when it is shown. Target: within
// 0.5 s of a one-page desk (BM_DeskStartupTabs/1).
void BM_DeskStartupTabs(benchmark::State &state)
{
    const auto pageCount = static_cast<int32_t>(state.range(0));
    resetDesk();
    desk().currentShowName = kShow;
    const QString show = deskPages::showFolder(kShow);
    QDir(show).removeRecursively();
    QString keys;
    for (int32_t p = 1; p <= pageCount; ++p) {
        const QString page = QStringLiteral("Page %1").arg(p, 3, 10, QLatin1Char('0'));
        const QString folder = deskPages::pageFolder(kShow, page);
        QDir().mkpath(folder);
        for (int32_t i = 1; i <= 30; ++i) {
            QFile f(QDir(folder).filePath(QStringLiteral("Sequence %1.QSQ").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        keys += QStringLiteral("[%1]\r\n%1=%2\r\n").arg(page).arg(QChar(u'A' + p % 26));
    }
    QString status = QStringLiteral("[Sequence 1]\r\n");
    for (int32_t p = 1; p <= pageCount; ++p)
        status += QStringLiteral("Page %1=off\r\n").arg(p, 3, 10, QLatin1Char('0'));
    QFile statusFile(QDir(show).filePath(QStringLiteral("shortcutsStatus.ini")));
    statusFile.open(QIODevice::WriteOnly);
    statusFile.write(status.toLatin1());
    statusFile.close();
    QFile keyFile(deskPages::keyboardShortcutsFile(kShow));
    keyFile.open(QIODevice::WriteOnly);
    keyFile.write(keys.toLatin1());
    keyFile.close();
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    d.setGeometry(0, 0, 1920, 700);
    d.show();
    for (auto _ : state) {
        // The tabs, the restore walk, and the first page shown.
        d.startUpSequencesFromIniFile();
        benchmark::DoNotOptimize(d.currentPageButtonCount);
    }
    if (d.pages.size() != pageCount || d.currentPageButtonCount != 30)
        state.SkipWithError("the desk did not show its pages");
    state.counters["pages"] = static_cast<double>(d.pages.size());
    finish(state);
}
BENCHMARK(BM_DeskStartupTabs)->ArgName("pages")->Arg(1)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<quill::bench::BenchDialogs>(DialogAnswer::Ok);
    gDialogs = dialogs.get();
    return quill::bench::runDeskBenchmarks(argc, argv, std::move(dialogs));
}

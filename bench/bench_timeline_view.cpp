// The timeline view of a large schedule: its loading and its painting, on the offscreen
// platform. Rows start one second apart, so the 20-second bars lie some twenty deep, as a
// dense show's do. BM_TimelineLoad: the file read and a bar made per row.
// BM_TimelinePaint: a scroll of the track by one page at 1920 pixels, with its paint (the track paints the
// bars the page shows, each where no later bar lies over it): what the operator's scrolling costs the GUI
// thread, between the output ticks. Target: under 2 ms at 32,767 rows.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "platform/model/ProgramFolder.h"
#include "scheduler/frmTimeLine.h"
#include "scheduler/model/ScheduleFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

QString writeSchedule(int32_t rows)
{
    std::vector<schedule::ScheduleRow> table(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        schedule::ScheduleRow &row = table[static_cast<size_t>(r)];
        row[schedule::kColEventType] = schedule::event::kSequenceButton;
        row[schedule::kColEventToExecute] = QStringLiteral("Page 1 Button %1").arg(r % 48 + 1);
        row[schedule::kColTrigger] = QStringLiteral("Relative Time");
        row[schedule::kColStart] = QStringLiteral("%1:%2:%3").arg(r / 3600).arg((r / 60) % 60).arg(r % 60);
        row[schedule::kColLength] = QStringLiteral("20");
    }
    const QString path = programFolder() + QStringLiteral("/bench-timeline.qsc");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(schedule::encodeSchedule(table));
    return path;
}

frmTimeLine &shownTimeline(const QString &path)
{
    frmTimeLine &w = frmTimeLine::instance();
    w.resize(1920, w.height());
    w.show();
    QCoreApplication::processEvents();
    w.loadschedule(path);
    QCoreApplication::processEvents();
    return w;
}

void BM_TimelineLoad(benchmark::State &state)
{
    const QString path = writeSchedule(static_cast<int32_t>(state.range(0)));
    frmTimeLine &w = shownTimeline(path);
    for (auto _ : state) {
        w.loadschedule(path);
        benchmark::ClobberMemory();
    }
    state.counters["bars"] = double(w.cmdTrack().size() - 1);
    w.close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TimelineLoad)->ArgName("rows")->Arg(1000)->Arg(8192)->Unit(benchmark::kMillisecond);

void BM_TimelinePaint(benchmark::State &state)
{
    const QString path = writeSchedule(static_cast<int32_t>(state.range(0)));
    frmTimeLine &w = shownTimeline(path);
    QScrollBar *bar = w.track->horizontalScrollBar();
    for (auto _ : state) {
        bar->setValue((bar->value() + bar->pageStep()) % std::max(1, bar->maximum()));
        w.track->viewport()->repaint();
        benchmark::ClobberMemory();
    }
    w.close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TimelinePaint)->ArgName("rows")->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return quill::bench::runDeskBenchmarks(argc, argv, std::make_unique<quill::bench::BenchDialogs>());
}

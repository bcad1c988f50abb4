// The scheduler's 71 ms tick over a schedule of 1,024 rows while a run goes: every row's
// trigger is tested against the clocks and none falls due (all wait for a later Start), so
// each tick does the whole scan. Rows cycle through Relative Time, System Time, System
// Day/Time, Media Time, MIDI Time and Manual. Prints the rows scanned per second; the tick
// must stay far below its 71 ms.
#include "BenchMain.h"
#include "scheduler/model/ScheduleRunner.h"

#include "platform/model/Clock.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace quill;
using namespace quill::schedule;

namespace {

class StillClock final : public Clock {
public:
    QDateTime now() const override { return now_; }
    int64_t elapsedMs() const override { return ms_; }
    void advance(int64_t ms)
    {
        ms_ += ms;
        now_ = now_.addMSecs(ms);
    }

private:
    QDateTime now_ {QDate(2026, 1, 5), QTime(8, 0, 0)};
    int64_t ms_ = 1000;
};

// A desk that does nothing: only the scan is measured.
class IdleDesk final : public SchedulePort {
public:
    int32_t playbackCount() override { return 8; }
    int32_t currentPlayback() override { return 1; }
    void setCurrentPlayback(int32_t) override { }
    bool playSequence(int32_t, const QString &) override { return true; }
    void stopPlayback(int32_t) override { }
    void togglePlaybackPause(int32_t) override { }
    bool playbackRunning(int32_t) override { return false; }
    void blackOutPlayback(int32_t, bool, bool) override { }
    void stopChase(int32_t) override { }
    void pressPanelStop() override { }
    bool fileExists(const QString &) override { return false; }
    void startMultiButton(const QString &) override { }
    void releaseMultiButtons() override { }
    void refreshDeskPage() override { }
    bool mediaPlaying(int player) override { return player == 1; }
    bool mediaFinished(int) override { return false; }
    double mediaPosition(int) override { return 12.34; }
    void setMediaPosition(int, double) override { }
    void startMedia(int, const QString &) override { }
    void pauseMedia(int) override { }
    void resumeMedia(int) override { }
    void stopMedia(int) override { }
    bool soundInputListening() override { return false; }
    void restartSoundInput() override { }
    void message(const QString &) override { }
    void notice(const QString &) override { }
    void closeScheduler() override { }
    void timeCodeOff() override { }
};

void BM_ScheduleTick1024Rows(benchmark::State &state)
{
    constexpr int kRows = 1024;
    StillClock clock;
    IdleDesk desk;
    ScheduleModel model;
    const QString triggers[] = {trigger::kRelativeTime, trigger::kSystemTime, trigger::kSystemDayTime,
        trigger::kMediaTime, trigger::kMidiTime, trigger::kManual};
    for (int r = 1; r <= kRows; ++r) {
        if (r > 1)
            model.addRow();
        ScheduleRow &row = model.row(r);
        row[kColEventType] = event::kStopPlayback;
        row[kColEventToExecute] = kNotApplicable;
        row[kColTrigger] = triggers[r % 6];
        row[kColDay] = QStringLiteral("Sunday");
        row[kColStart] = QStringLiteral("23:%1:00.00").arg(r % 60, 2, 10, QLatin1Char('0'));
        row[kColPlayback] = QStringLiteral("1");
    }
    ScheduleRunner runner(model, desk, clock);
    runner.scheduleMediaPlayer = 1;
    runner.Command2_Click(0);
    runner.setTimeCode(false);
    for (auto _ : state) {
        clock.advance(ScheduleRunner::kTickMs);
        runner.tick();
    }
    state.counters["rows/s"]
        = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    if (model.row(1).fired)
        state.SkipWithError("a row fired: the scan is not what is measured");
}
BENCHMARK(BM_ScheduleTick1024Rows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}

// The desk's schedule engine with no scheduler window ever made: on the output clock, its
// tick switched on by a fresh start, a run that fires each row on the first output tick at
// or after its time through the desk's port, the notice after each tick, the boxes of a
// row's event kept out of the output tick, and a fresh start that drops the rows and the run.
#include "scheduler/model/ScheduleEngine.h"

#include "FakeSchedulePort.h"
#include "engine/model/DmxOutputs.h"
#include "platform/model/DialogService.h"
#include "support/CoreDeskFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quill::schedule {
namespace {

using test::FakeSchedulePort;

class ScheduleEngineTest : public test::CoreDeskFixture {
protected:
    FakeSchedulePort port;

    static void put(ScheduleEngine &e, int r, const QString &type, const QString &trig, const QString &start,
        const QString &playback)
    {
        while (e.model().rowCount() < r)
            e.model().addRow();
        ScheduleRow &row = e.model().row(r);
        row[kColEventType] = type;
        row[kColEventToExecute] = kNotApplicable;
        row[kColTrigger] = trig;
        row[kColStart] = start;
        row[kColPlayback] = playback;
    }
    // The output clock's ticks for ms of the manual clock, one per output interval.
    void run(int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += kIntervalMs) {
            clock().advanceMs(kIntervalMs);
            output.tick();
        }
    }
    static constexpr int kIntervalMs = OutputClock::kDesignIntervalMs;
    OutputClock output {dmxOutputs()};
};

TEST_F(ScheduleEngineTest, ItTicksOnTheOutputClockOnceAFreshStartSwitchesItsTickOn)
{
    {
        ScheduleEngine e(port, output);
        EXPECT_EQ(output.engineCount(), 1u) << "registered once, when it is made";
        EXPECT_FALSE(e.ticking());
        run(10 * kIntervalMs);
        EXPECT_EQ(e.ticks(), 0) << "nothing ticks before a scheduler is opened";
        e.startAfresh();
        EXPECT_TRUE(e.ticking());
        run(10 * kIntervalMs);
        EXPECT_EQ(e.ticks(), 10) << "one runner tick per output tick";
        e.setTicking(false);
        run(10 * kIntervalMs);
        EXPECT_EQ(e.ticks(), 10) << "the scheduler closed: its tick is off";
    }
    EXPECT_EQ(output.engineCount(), 0u) << "it leaves the clock when it goes";
}

TEST_F(ScheduleEngineTest, ARunFiresEachRowOnceAtItsTickAndEveryTickIsAnnounced)
{
    ScheduleEngine e(port, output);
    e.startAfresh();
    put(e, 1, event::kStopPlayback, trigger::kRelativeTime, QStringLiteral("00:00:01.00"),
        QStringLiteral("3"));
    put(e, 2, event::kPausePlayback, trigger::kRelativeTime, QStringLiteral("00:00:02.00"),
        QStringLiteral("4"));
    int announced = 0;
    bool rowsChanged = true;
    QObject::connect(&e, &ScheduleEngine::ticked, [&](bool changed) {
        ++announced;
        rowsChanged = changed;
    });
    e.runner().Command2_Click(0);
    port.log.clear();

    struct Step {
        int64_t ms; // output ticks that many milliseconds long
        QStringList fired;
    };
    const Step steps[] = {
        {950, {}}, // 950 ms into the run
        {50, {QStringLiteral("stop 3")}}, // 1,000 ms: the tick at row 1's start
        {950, {}}, // 1,950 ms
        {50, {QStringLiteral("pause 4")}}, // 2,000 ms
        {60000, {}}, // each row fired once
    };
    int64_t ticks = 0;
    for (const Step &s : steps) {
        run(s.ms);
        ticks += s.ms / kIntervalMs;
        EXPECT_EQ(port.log.filter(QRegularExpression(QStringLiteral("^(stop|pause) "))), s.fired) << s.ms;
        port.log.clear();
    }
    EXPECT_EQ(e.ticks(), ticks);
    EXPECT_EQ(announced, ticks);
    EXPECT_FALSE(rowsChanged);
    EXPECT_TRUE(e.runner().scheduleRunning);

    // A fresh start: the rows of a new schedule, the run stopped, and the ticks go on with nothing to fire.
    e.startAfresh();
    EXPECT_EQ(e.model().rowCount(), ScheduleModel().rowCount());
    EXPECT_TRUE(e.model().row(1)[kColEventType].isEmpty());
    EXPECT_FALSE(e.runner().scheduleRunning);
    port.log.clear();
    run(5000);
    EXPECT_TRUE(port.log.isEmpty());
}

// The desk's port shows its boxes through the desk's OK message, as the scheduler's does.
struct BoxShowingPort final : FakeSchedulePort {
    void message(const QString &text) override { showMessage(text); }
};

TEST_F(ScheduleEngineTest, ABoxARowSetsOffInsideTheOutputTickIsShownOnceTheTickIsOver)
{
    BoxShowingPort boxes;
    ScheduleEngine e(boxes, output);
    e.startAfresh();
    // A playback number that is no number: carrying the row out fails with a box.
    put(e, 1, event::kStopPlayback, trigger::kRelativeTime, QStringLiteral("00:00:00.10"),
        QStringLiteral("abc"));
    e.runner().Command2_Click(0);
    dialogs().clearRecord();

    run(2 * kIntervalMs);
    EXPECT_TRUE(dialogs().messages().empty()) << "no box waits inside the output tick";
    ASSERT_EQ(output.queuedNotices().size(), 1);
    EXPECT_TRUE(output.queuedNotices().front().startsWith(
        QStringLiteral("Execute Event:  Problem found in schedule")))
        << output.queuedNotices().front().toStdString();
    EXPECT_FALSE(e.runner().relativetimego) << "the failed run stopped before its box";

    // Outside the output tick (the window's own calls) the box is shown at once.
    dialogs().ok();
    e.runner().executeEvent(1);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages().front().startsWith(QStringLiteral("Execute Event:")));
}

} // namespace
} // namespace quill::schedule

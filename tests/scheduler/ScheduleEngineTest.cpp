// The desk's schedule engine with no scheduler window ever made: its 71 ms precise timer,
// a run that fires its rows tick by tick through the desk's port, the notice after each
// tick, and a fresh start that drops the rows and the run.
#include "scheduler/model/ScheduleEngine.h"

#include "FakeSchedulePort.h"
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
    // The engine's ticks for ms of the manual clock, one per 71 ms.
    void run(ScheduleEngine &e, int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += ScheduleRunner::kTickMs) {
            clock().advanceMs(ScheduleRunner::kTickMs);
            e.tick();
        }
    }
};

TEST_F(ScheduleEngineTest, ItsTimerIsThePreciseSeventyOneMillisecondTickOnFromAFreshStart)
{
    ScheduleEngine e(port);
    EXPECT_EQ(e.timer().interval(), ScheduleRunner::kTickMs);
    EXPECT_EQ(e.timer().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(e.timer().objectName(), QStringLiteral("Scheduletimer"));
    EXPECT_FALSE(e.timer().isActive()) << "nothing ticks before a scheduler is opened";
    e.startAfresh();
    EXPECT_TRUE(e.timer().isActive());
}

TEST_F(ScheduleEngineTest, ARunFiresEachRowOnceAtItsTickAndEveryTickIsAnnounced)
{
    ScheduleEngine e(port);
    e.startAfresh();
    put(e, 1, event::kStopPlayback, trigger::kRelativeTime, QStringLiteral("00:00:01.00"), QStringLiteral("3"));
    put(e, 2, event::kPausePlayback, trigger::kRelativeTime, QStringLiteral("00:00:02.00"), QStringLiteral("4"));
    int announced = 0;
    bool rowsChanged = true;
    QObject::connect(&e, &ScheduleEngine::ticked, [&](bool changed) {
        ++announced;
        rowsChanged = changed;
    });
    e.runner().Command2_Click(0);
    port.log.clear();

    struct Step {
        int64_t ms; // ticks of 71 ms that many milliseconds long
        QStringList fired;
    };
    const Step steps[] = {
        {994, {}}, // 994 ms into the run
        {71, {QStringLiteral("stop 3")}}, // 1,065 ms: the first tick past row 1's start
        {923, {}}, // 1,988 ms
        {71, {QStringLiteral("pause 4")}}, // 2,059 ms
        {60000, {}}, // each row fired once
    };
    int64_t ticks = 0;
    for (const Step &s : steps) {
        run(e, s.ms);
        ticks += (s.ms + ScheduleRunner::kTickMs - 1) / ScheduleRunner::kTickMs;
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
    run(e, 5000);
    EXPECT_TRUE(port.log.isEmpty());
}

} // namespace
} // namespace quill::schedule

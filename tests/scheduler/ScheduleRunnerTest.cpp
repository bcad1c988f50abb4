// The schedule runner on the manual clock: every trigger, the wraps, pause, stepping, the
// execution of each event type through the desk's port, recording and MIDI time code.
#include "scheduler/model/ScheduleRunner.h"

#include "FakeSchedulePort.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include "core/SafeFile.h"

#include <QDir>

namespace quill::schedule {
namespace {

using test::FakeSchedulePort;

// The runner is driven without a window or timer: a test fills model, moves the manual clock
// through run() and reads what the runner asked of the desk in port. The port keeps that as text
// in log, in order, and takeLog() hands the entries over and empties it, so each check sees what
// came since the last one.
class ScheduleRunnerTest : public test::CoreDeskFixture {
protected:
    ScheduleModel model;
    FakeSchedulePort port;
    // Built over model and port, so rows and port settings changed after SetUp still reach it.
    // Declared after both, it is destroyed before them.
    std::unique_ptr<ScheduleRunner> runner;

    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        // The base fixture is set up first because the runner is given its clock().
        runner = std::make_unique<ScheduleRunner>(model, port, clock());
    }

    // Row r (appended as needed) with its event, target, trigger, start and playback.
    ScheduleRow &put(int r, const QString &type, const QString &target, const QString &trig,
        const QString &start = {}, const QString &playback = QStringLiteral("1"))
    {
        // Rows count from 1 and missing ones are appended blank, so put(4, ...) on a one-row grid
        // makes rows 2 to 4. A row that is already there has these five columns overwritten and
        // keeps its Day and its fired flag.
        while (model.rowCount() < r)
            model.addRow();
        ScheduleRow &row = model.row(r);
        row[kColEventType] = type;
        row[kColEventToExecute] = target;
        row[kColTrigger] = trig;
        row[kColStart] = start;
        row[kColPlayback] = playback;
        return row;
    }
    // Ticks of 71 ms until ms have passed.
    void run(int64_t ms)
    {
        // The time is rounded up to whole ticks: run(1000) makes 15 ticks and moves the clock 1065
        // ms, run(71) makes exactly one. The clock moves before each tick, so the first tick
        // already sees 71 ms. tick() is called whether or not the runner's timer is on.
        for (int64_t t = 0; t < ms; t += ScheduleRunner::kTickMs) {
            clock().advanceMs(ScheduleRunner::kTickMs);
            runner->tick();
        }
    }
    void start()
    {
        // Presses the run's start button. Whatever the start itself logs is dropped, so a test
        // that looks for an entry made by the start has to call Command2_Click(0) itself. Notices
        // and messages are kept.
        runner->Command2_Click(0);
        port.log.clear();
    }
    // A sequence file of the Sequences folder, by its grid text.
    QString sequence(const QString &relative)
    {
        // The file has to exist for a row naming it to play, but its content is not read here, so
        // one letter will do. The grid text keeps its backslashes; the path on disk gets slashes.
        test::writeFile(
            programPath(QStringLiteral("Sequences/") + QString(relative).replace('\\', '/')), "x");
        return relative;
    }
};

TEST_F(ScheduleRunnerTest, RelativeTimeFiresOnceAtTheFirstTickPastItsStart)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:05.00"), "3");
    start();
    // 4970 ms are exactly 70 ticks, 30 ms short of the Start. The 71st tick stands at 5041 ms and
    // is the first one past 5000.
    run(4970);
    EXPECT_TRUE(port.log.isEmpty());
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 3"});
    EXPECT_EQ(runner->display().status, QStringLiteral("Event 1 Active"));
    run(60000);
    EXPECT_TRUE(port.log.isEmpty());
    // Start again during the run re-times only rows not yet fired.
    runner->Command2_Click(0);
    // 85 ticks, 6035 ms: longer than the row's 5 seconds, so a row wrongly timed anew by the
    // second start would fire in here.
    run(6000);
    EXPECT_TRUE(port.log.isEmpty());
    // Stop and start: it fires again.
    runner->Command2_Click(1);
    start();
    run(5041);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 3"});
}

TEST_F(ScheduleRunnerTest, RowsDueDuringAPauseFireOnResume)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:01.00"), "4");
    // The playbacks the port reports as running; these are the ones a pause reaches.
    port.running = {1, 2};
    start();
    runner->pauseSchedule();
    EXPECT_FALSE(runner->timerOn());
    EXPECT_EQ(port.takeLog(), (QStringList {"pause 1", "pause 2"}));
    EXPECT_EQ(runner->display().pauseColour, ScheduleRunner::kRed);
    // The clock goes on 3053 ms, past the row's 1 second, and the ticks are still made by hand.
    // With the timer off they must do nothing.
    run(3000);
    EXPECT_TRUE(port.log.isEmpty());
    runner->pauseSchedule();
    // Pausing and resuming use the same port call, a toggle, so the resume logs the same two
    // entries again.
    EXPECT_EQ(port.takeLog(), (QStringList {"pause 1", "pause 2"}));
    // One tick is enough: the relative clock was not held by the pause, so the row is already more
    // than 2 seconds overdue.
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 4"});
    // Only what the pause paused is resumed.
    port.running.erase(2);
    runner->pauseSchedule();
    runner->pauseSchedule();
    // Both calls are read in one go: the first entry is the pause of playback 1, the second its
    // resume. Playback 2 no longer runs and appears in neither.
    EXPECT_EQ(port.takeLog(), (QStringList {"pause 1", "pause 1"}));
}

TEST_F(ScheduleRunnerTest, RelativeClockRunsAcrossTheTickCountsWrap)
{
    // 2 s before the 32-bit millisecond count wraps.
    clock().advanceMs((int64_t(1) << 32) - 2000);
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:05.00"), "2");
    start();
    // The count wraps 2 seconds into these ticks. The elapsed time must be the 32-bit difference:
    // at 5041 ms the count reads 3041, and 3041 less the start's 4294965296, modulo 2^32, is 5041
    // again.
    run(4970);
    EXPECT_TRUE(port.log.isEmpty());
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 2"});
    EXPECT_EQ(runner->display().relative.left(8), QStringLiteral("00:00:05"));
}

TEST_F(ScheduleRunnerTest, AfterTwentyFourHoursEveryRowFiresAgain)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:01.00"), "1");
    // Already past when the run starts (the clock shows 20:00).
    put(2, event::kStopPlayback, kNotApplicable, trigger::kSystemTime, QStringLiteral("19:00:00.00"), "2");
    start();
    run(1065);
    // Row 2 comes first although it stands second: its time of day is past at the first tick,
    // while row 1 needs the 15th tick, at 1065 ms.
    EXPECT_EQ(port.takeLog(), (QStringList {"stop 2", "stop 1"}));
    // The run now stands at a day less 935 ms (1065 - 2000), so the single tick below must not
    // wrap yet.
    clock().advanceMs(int64_t(ScheduleRunner::kDayMs) - 2000);
    runner->tick();
    EXPECT_TRUE(port.log.isEmpty());
    // 15 ticks; the 14th, 994 ms on, is the first past the full day.
    run(1000);
    // The wrap clears the fired rows: the System Time row at once, the relative one a
    // second later.
    EXPECT_EQ(port.takeLog(), QStringList {"stop 2"});
    run(1065);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 1"});
}

TEST_F(ScheduleRunnerTest, SystemTimeAcrossMidnightAndAClockSetBack)
{
    clock().set(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 50)));
    put(1, event::kStopPlayback, kNotApplicable, trigger::kSystemTime, QStringLiteral("23:59:59.00"), "5");
    start();
    // 113 ticks take the clock to 23:59:58.023, just under a second before the Start.
    run(8000);
    EXPECT_TRUE(port.log.isEmpty());
    run(1100);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 5"});
    // Past midnight, and then the clock set back an hour: fired once is fired.
    run(10000);
    clock().set(QDateTime(QDate(2026, 1, 5), QTime(23, 0, 0)));
    // From 23:00:00 the clock passes 23:59:59 and midnight a second time. The run is not 24 hours
    // old, so the row's fired flag still stands and holds it back.
    run(3600 * 1000 + 5000);
    EXPECT_TRUE(port.log.isEmpty());
}

TEST_F(ScheduleRunnerTest, SystemDayTimeOnlyOnItsWeekday)
{
    // The manual clock starts on Monday 5 January 2026 at 20:00.
    put(1, event::kStopPlayback, kNotApplicable, trigger::kSystemDayTime, QStringLiteral("20:00:01.00"),
        "1")[kColDay]
        = QStringLiteral("Monday");
    put(2, event::kStopPlayback, kNotApplicable, trigger::kSystemDayTime, QStringLiteral("20:00:01.00"),
        "2")[kColDay]
        = QStringLiteral("Tuesday");
    put(3, event::kStopPlayback, kNotApplicable, trigger::kSystemDayTime, QStringLiteral("20:00:01.00"), "3");
    // A Start that is no time of day fires never and holds back no row after it.
    put(4, event::kStopPlayback, kNotApplicable, trigger::kSystemTime, QStringLiteral("xx:yy"), "4");
    put(5, event::kStopPlayback, kNotApplicable, trigger::kSystemTime, QStringLiteral("20:00:00.00"), "6");
    start();
    run(1100);
    // Row 5, which names playback 6, is due at the first tick and row 1 a second later. That row 5
    // fires at all shows that the unreadable Start of row 4 did not end the pass over the rows.
    EXPECT_EQ(port.takeLog(), (QStringList {"stop 6", "stop 1"}));
    // Tuesday comes: row 2 fires, row 3 (no day) never.
    clock().advanceMs(24LL * 3600 * 1000 - 5000);
    runner->tick();
    EXPECT_EQ(runner->display().day, QStringLiteral("Tuesday"));
    port.log.clear();
    model.row(2).fired = false;
    // These ticks also carry the run past its 24 hours, which lets fired rows fire again. Row 5
    // can therefore add its own entry, so the log is searched for two entries and not compared
    // whole.
    run(6000);
    EXPECT_TRUE(port.log.contains("stop 2"));
    EXPECT_FALSE(port.log.contains("stop 3"));
}

TEST_F(ScheduleRunnerTest, LoopRestartsTheRunOnceADayWhateverTheClockSays)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:01.00"), "7");
    put(2, event::kLoop, kNotApplicable, trigger::kLoop);
    port.playbacks = 3;
    start();
    run(1065);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 7"});
    // The time of day set back by hand holds the day back no more than it moves it on.
    clock().set(clock().now().addSecs(-7200));
    // Day length is counted from elapsed milliseconds and not from the time of day. The run now
    // stands 3935 ms short of a day (1065 - 5000), although the clock shows two hours less.
    clock().advanceMs(int64_t(ScheduleRunner::kDayMs) - 5000);
    runner->tick();
    port.log.clear();
    // 55 ticks, 3905 ms: 30 ms short of the day.
    run(3900);
    EXPECT_TRUE(port.log.isEmpty());
    // The first of these ticks passes the day and restarts the run; the relative row then needs
    // its own second again, which the 2201 ms cover.
    run(2200);
    // Stopped (every playback, the multis) and started again; the relative row fires anew.
    EXPECT_EQ(port.takeLog(),
        (QStringList {"stopchase 3", "stopchase 2", "stopchase 1", "release multis", "stop 7"}));
    EXPECT_TRUE(runner->scheduleRunning);
}

TEST_F(ScheduleRunnerTest, MediaTimeAgainstThePlayersPosition)
{
    put(1, event::kStartMediaFile, QStringLiteral("/m/a.mp3"), trigger::kRelativeTime, kZeroTime);
    put(2, event::kStopPlayback, kNotApplicable, trigger::kMediaTime, QStringLiteral("00:00:10.50"), "2");
    // Waits for row 2: 5 s into the file is long past, yet row 2 is not fired.
    put(3, event::kStopPlayback, kNotApplicable, trigger::kMediaTime, QStringLiteral("00:01:05.00"), "3");
    start();
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"media 1 /m/a.mp3"});
    EXPECT_EQ(runner->scheduleMediaPlayer, 1);
    // 10,490 ms, 10 ms before row 2's Start.
    port.position[1] = 10.49;
    run(71);
    EXPECT_TRUE(port.log.isEmpty());
    // One number: 10.50 s is 10,500 ms, whatever the text of the fraction.
    port.position[1] = 10.5;
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 2"});
    EXPECT_EQ(runner->display().mediaTime, QStringLiteral("00:10")); // 10.5 s rounds to the even second
    // Past the minute: seconds and minutes compare as one number too.
    port.position[1] = 65.0;
    // 65,000 ms is exactly row 3's one minute and five seconds; reaching the Start is enough, it
    // need not be passed.
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 3"});
    EXPECT_EQ(runner->display().mediaTime, QStringLiteral("01:05"));
}

TEST_F(ScheduleRunnerTest, MediaTimeWaitsWhileBothPlayersPlay)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kMediaTime, QStringLiteral("00:00:01.00"), "2");
    // No media row has run in this test, so the player whose position counts is named by hand.
    runner->scheduleMediaPlayer = 1;
    port.playing[1] = port.playing[2] = true;
    // Already past the row's 1 second, so what holds the row is the two playing players. Freeing
    // player 2 below is the one change that lets it fire.
    port.position[1] = 2;
    start();
    run(71);
    EXPECT_TRUE(port.log.isEmpty());
    port.playing[2] = false;
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 2"});
}

TEST_F(ScheduleRunnerTest, MediaPlaylistPlaysOneAfterAnother)
{
    put(1, event::kStartMediaFile, QStringLiteral("/m/a.mp3"), trigger::kRelativeTime, kZeroTime);
    put(2, event::kStartMediaFile, QStringLiteral("/m/b.mp3"), trigger::kMediaPlaylist);
    put(3, event::kStartMediaFile, QStringLiteral("/m/c.mp3"), trigger::kMediaPlaylist);
    start();
    // Two ticks: the first starts a.mp3, the second shows that the playlist rows wait while it
    // plays.
    run(142);
    EXPECT_EQ(port.takeLog(), QStringList {"media 1 /m/a.mp3"});
    port.playing[1] = false;
    port.finished[1] = true;
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"media 1 /m/b.mp3"});
    // Eight more ticks with b.mp3 playing: one file's end starts one playlist row, and row 3 has
    // to wait for the next end.
    run(500);
    EXPECT_TRUE(port.log.isEmpty());
    port.playing[1] = false;
    port.finished[1] = true;
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"media 1 /m/c.mp3"});
}

TEST_F(ScheduleRunnerTest, StartMediaFileTakesAnIdlePlayer)
{
    for (int r = 1; r <= 3; ++r)
        put(r, event::kStartMediaFile, QStringLiteral("/m/%1.mp3").arg(r), trigger::kManual);
    runner->executeEvent(1);
    runner->executeEvent(2);
    EXPECT_EQ(port.takeLog(), (QStringList {"media 1 /m/1.mp3", "media 2 /m/2.mp3"}));
    EXPECT_EQ(runner->scheduleMediaPlayer, 2);
    // Both players are busy. The row plays nothing and is not marked as fired, so it is not used
    // up.
    runner->executeEvent(3);
    EXPECT_TRUE(port.log.isEmpty());
    EXPECT_FALSE(model.row(3).fired);
    // A URL is no local file: nothing plays.
    put(4, event::kStartMediaFile, QStringLiteral("http://host/x.mp3"), trigger::kManual);
    // Both players are freed first, so it is the URL that keeps row 4 from playing and not a lack
    // of players.
    port.playing[1] = port.playing[2] = false;
    runner->executeEvent(4);
    EXPECT_TRUE(port.log.isEmpty());
    EXPECT_EQ(port.notices.size(), 1);
}

// Quarter frames of one whole time code, pieces 0 to 7.
void sendTimeCode(ScheduleRunner &r, int h, int m, int s, int f, int rate)
{
    // Each value is split into a low and a high nibble, in the order frames, seconds, minutes,
    // hours; the last piece also carries the rate in bits 1 and 2. The piece number goes in the
    // upper half of the byte. 00:00:05 frame 12 at rate 1 is sent as 0C 10 25 30 40 50 60 72.
    const int nibbles[8] = {f & 15, f >> 4, s & 15, s >> 4, m & 15, m >> 4, h & 15, (h >> 4) | (rate << 1)};
    for (int piece = 0; piece < 8; ++piece)
        r.quarterFrame(uint8_t(piece << 4 | nibbles[piece]));
}

TEST_F(ScheduleRunnerTest, MidiTimeFiresOnTheTimeCodeAtEveryRate)
{
    // The rate as the time code's last piece carries it, the highest frame of a second at that
    // rate (frames count from 0, so 24 a second end at 23) and the name the runner gives it.
    const struct {
        int rate;
        int topFrame;
        const char *text;
    } rates[] = {{0, 23, "SMPTE 24"}, {1, 24, "SMPTE 25"}, {2, 29, "SMPTE 30(Drop-Frame)"},
        {3, 29, "SMPTE 30(Non-Drop)"}};
    for (const auto &rate : rates) {
        SCOPED_TRACE(rate.text);
        model.clear();
        put(1, event::kStopPlayback, kNotApplicable, trigger::kMidiTime, QStringLiteral("00:00:05.12"), "1");
        // A frame above every frame the rate has: it fires at the next second.
        put(2, event::kStopPlayback, kNotApplicable, trigger::kMidiTime, QStringLiteral("00:00:06.50"), "2");
        runner->setTimeCode(true);
        runner->quarterFrame(0x30); // a break: the rate is taken from the next cycle
        // Frame 11 is one before row 1's frame 12, so the rate is known by now but nothing is due.
        sendTimeCode(*runner, 0, 0, 5, 11, rate.rate);
        EXPECT_EQ(runner->timeCode().rate(), QString::fromLatin1(rate.text));
        runner->tick();
        EXPECT_TRUE(port.log.isEmpty());
        sendTimeCode(*runner, 0, 0, 5, 12, rate.rate);
        runner->tick();
        EXPECT_EQ(port.takeLog(), QStringList {"stop 1"});
        EXPECT_EQ(runner->display().relative, QStringLiteral("00:00:05.12"));
        // The last frame of second 6 is still below row 2's frame 50 at each of these rates.
        sendTimeCode(*runner, 0, 0, 6, rate.topFrame, rate.rate);
        runner->tick();
        EXPECT_TRUE(port.log.isEmpty());
        sendTimeCode(*runner, 0, 0, 7, 0, rate.rate);
        runner->tick();
        EXPECT_EQ(port.takeLog(), QStringList {"stop 2"});
        runner->setTimeCode(false);
    }
}

TEST_F(ScheduleRunnerTest, StepsFromTheSelectionRow)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kManual, {}, "1");
    put(2, event::kStopPlayback, kNotApplicable, trigger::kManual, {}, "2");
    put(3, event::kRestartRelativeTime, kNotApplicable, trigger::kManual);
    put(4, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:01:00.00"), "4");
    start();
    // With false as its first argument the call is a beat, which must not step a run whose next
    // row is Manual.
    runner->callTheTrigger(false, 1); // a beat
    EXPECT_TRUE(port.log.isEmpty());
    runner->callTheTrigger(true, 1);
    runner->callTheTrigger(true, 1);
    EXPECT_EQ(port.takeLog(), (QStringList {"stop 1", "stop 2"}));
    EXPECT_EQ(runner->selectedRow, 2);
    // Onto the restart row: row 1 instead.
    runner->callTheTrigger(true, 1);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 1"});
    // A relative row is stepped to by moving the clock: the next tick fires it.
    runner->selectedRow = 3;
    runner->callTheTrigger(true, 1);
    EXPECT_TRUE(port.log.isEmpty());
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 4"});
    // Past the last row: row 1 again, nothing cleared.
    runner->callTheTrigger(true, 1);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 1"});
    // Back from row 1 reaches the title row: nothing.
    runner->callTheTrigger(true, -1);
    EXPECT_TRUE(port.log.isEmpty());
}

TEST_F(ScheduleRunnerTest, EachEventTypeThroughTheDesk)
{
    port.playbacks = 12;
    port.current = 5;
    const QString seq = sequence(QStringLiteral("Show\\Page 1\\a.qsq"));
    const QString mul = sequence(QStringLiteral("Show\\Page 1\\m.mul"));
    // Each case gives a row, the port calls expected from it, whether it counts as fired and the
    // current playback afterwards. A numbered playback becomes the current one, even when the
    // sequence file is missing. "All Playbacks" makes a sequence play on the current playback, but
    // makes Stop Playback go from the highest number down to 1. A missing file still uses the row
    // up; a Loop row or a blank one is not marked.
    const struct {
        QString type, target, playback;
        QStringList log;
        bool fired;
        int current;
    } cases[] = {
        {event::kSequenceButton, seq, "3", {"play 3 a.qsq"}, true, 3},
        {event::kSequenceButton, seq, kAllPlaybacks, {"play 5 a.qsq"}, true, 5},
        {event::kSequenceButton, QStringLiteral("Show\\Page 1\\gone.qsq"), "3", {}, true, 3},
        {event::kSequenceButton, QStringLiteral("..\\..\\quillmora.ini"), "3", {}, true, 3},
        {event::kMultiButton, mul, "N/A", {"multi m.mul"}, true, 5},
        {event::kStopPlayback, kNotApplicable, "4", {"stop 4"}, true, 4},
        {event::kStopPlayback, kNotApplicable, "", {"stop 1"}, true, 5},
        {event::kStopPlayback, kNotApplicable, kAllPlaybacks,
            {"stop 12", "stop 11", "stop 10", "stop 9", "stop 8", "stop 7", "stop 6", "stop 5", "stop 4",
                "stop 3", "stop 2", "stop 1"},
            true, 5},
        {event::kPausePlayback, kNotApplicable, "2", {"pause 2"}, true, 2},
        {event::kBlackoutPlayback, kNotApplicable, kAllPlaybacks, {"blackout 1 all"}, true, 5},
        {event::kRestoreBlackout, kNotApplicable, "4", {"restore 4"}, true, 4},
        {event::kStopAllPlaybacks, kNotApplicable, "",
            {"stopchase 1", "stopchase 2", "stopchase 3", "stopchase 4", "stopchase 5", "stopchase 6",
                "stopchase 7", "stopchase 8", "stopchase 9", "stopchase 10", "stopchase 11", "stopchase 12"},
            true, 12},
        {event::kPauseAllPlaybacks, kNotApplicable, "", {"panel stop"}, true, 5},
        {event::kPauseAllChasers, kNotApplicable, "", {"panel stop"}, true, 5},
        {event::kSetVolumeLevel, "50", "", {}, true, 5},
        {event::kLoop, kNotApplicable, "", {}, false, 5},
        {QString(), QString(), "", {}, false, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.type + " " + c.target + " " + c.playback).toStdString());
        model.clear();
        // A filler in row 1, so that the row under test is row 2 and selectedRow has to follow the
        // row that was executed.
        put(1, kNotApplicable, kNotApplicable, trigger::kManual);
        put(2, c.type, c.target, trigger::kManual, {}, c.playback);
        // Put back for each case, since the case before may have left another playback current. 5
        // is not used as a row's own number, so a changed value shows.
        port.current = 5;
        port.log.clear();
        runner->executeEvent(2);
        EXPECT_EQ(port.log, c.log);
        EXPECT_EQ(model.row(2).fired, c.fired);
        EXPECT_EQ(port.current, c.current);
        EXPECT_EQ(runner->selectedRow, 2);
    }
    EXPECT_EQ(port.notices.size(), 1); // the path that leaves the Sequences folder
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(ScheduleRunnerTest, ASequenceForAPlaybackThatCannotBeMadeIsNotLost)
{
    const QString seq = sequence(QStringLiteral("Show\\Page 1\\a.qsq"));
    put(1, event::kSequenceButton, seq, trigger::kRelativeTime, kZeroTime, "40");
    port.unmakeable = {40};
    start();
    // Ten ticks, ten chances for the due row. It stays unfired so that it is tried again, but the
    // operator is told once and not at each tick.
    run(710);
    EXPECT_FALSE(model.row(1).fired);
    EXPECT_EQ(port.notices.size(), 1);
    port.unmakeable.clear();
    run(71);
    EXPECT_EQ(port.takeLog(), QStringList {"play 40 a.qsq"});
    EXPECT_TRUE(model.row(1).fired);
}

TEST_F(ScheduleRunnerTest, AWordForAPlaybackStopsTheRunBeforeItsMessage)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, kZeroTime, "four");
    start();
    run(71);
    EXPECT_EQ(port.messages, QStringList {"Execute Event:  Problem found in scheduleType mismatch"});
    EXPECT_FALSE(runner->timerOn());
    EXPECT_FALSE(runner->relativetimego);
    EXPECT_TRUE(port.closed);
    // Ten more ticks: the timer is already off, so the faulty row is not tried again and no second
    // message comes up.
    run(710);
    EXPECT_EQ(port.messages.size(), 1);
}

TEST_F(ScheduleRunnerTest, RestartAndLoadScheduleRestartTheRun)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, kZeroTime, "1");
    put(2, event::kRestartRelativeTime, kNotApplicable, trigger::kRelativeTime,
        QStringLiteral("00:00:01.00"));
    start();
    run(1065);
    // The restart falls on the 15th tick, at 1065 ms. Row 1 does not fire again within that tick
    // but on the next one, when the new run's clock has moved.
    EXPECT_EQ(port.takeLog(), (QStringList {"stop 1"}));
    EXPECT_EQ(runner->display().status, QStringLiteral("Event 2 Active"));
    EXPECT_EQ(runner->selectedRow, 1);
    run(71);
    EXPECT_EQ(port.takeLog(), (QStringList {"stop 1"}));
    // A Load Schedule row: the file's rows replace the grid and run from zero.
    const QString other = programPath(QStringLiteral("Sequences/other.qsc"));
    ScheduleRow row;
    row[kColEventType] = event::kStopPlayback;
    row[kColTrigger] = trigger::kRelativeTime;
    row[kColStart] = QStringLiteral("00:00:00.50");
    row[kColPlayback] = QStringLiteral("9");
    test::writeFile(other, encodeSchedule({row}));
    model.clear();
    put(1, event::kLoadSchedule, other, trigger::kManual);
    runner->executeEvent(1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(runner->currentScheduleFile, other);
    EXPECT_TRUE(runner->scheduleRunning);
    port.log.clear();
    // Eight ticks, 568 ms; the seventh, at 497 ms, is still before the loaded row's half second.
    // This holds only if loading restarted the clock from zero.
    run(568);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 9"});
}

TEST_F(ScheduleRunnerTest, AStartWithABadTimeStartsNothing)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:01.00"), "1");
    put(2, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:zz:01.00"), "2");
    runner->Command2_Click(0);
    EXPECT_EQ(port.messages,
        QStringList {"Error starting or stopping schedule, please check format and try again Type mismatch"});
    EXPECT_FALSE(runner->scheduleRunning);
    EXPECT_FALSE(runner->relativetimego);
    // Row 1's time is good and was read before row 2's bad one, yet nothing of it is stored: the
    // start takes all the rows' times or none.
    EXPECT_EQ(model.row(1).startMs, 0);
    run(2000);
    EXPECT_TRUE(port.log.isEmpty());
}

TEST_F(ScheduleRunnerTest, RowsPastTheThousandAndTwentyFourthRun)
{
    for (int r = 1; r <= 1500; ++r)
        put(r, event::kSetVolumeLevel, QStringLiteral("10"), trigger::kRelativeTime,
            QStringLiteral("00:00:01.00"));
    // Overwrites the last volume row. Volume rows make no entry in the port's log, so the one stop
    // shows that the final row was reached.
    put(1500, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QStringLiteral("00:00:01.00"),
        "6");
    start();
    run(1065);
    EXPECT_EQ(port.takeLog(), QStringList {"stop 6"});
    EXPECT_TRUE(model.row(1024).fired);
    EXPECT_TRUE(model.row(1499).fired);
}

TEST_F(ScheduleRunnerTest, RecordingWritesDeskActionsAsRows)
{
    port.current = 2;
    runner->recordEvent(kNotApplicableRecorded, event::kStopPlayback); // record mode off
    // An empty grid still has its one blank row.
    EXPECT_EQ(model.rowCount(), 1);
    runner->cmdRealTimeRecord_Click();
    clock().advanceMs(2500);
    runner->recordEvent(kNotApplicableRecorded, event::kStopPlayback);
    runner->recordEvent(QStringLiteral("Show\\Page 1\\a.qsq"), QStringLiteral("Sequence"));
    runner->recordEvent(QStringLiteral("ignored"), event::kStrobeAll);
    runner->recordEvent(QString(), QStringLiteral("MotionFade On"));
    // Each of the four recorded events fills the last row and appends a blank one: 1 + 4 = 5. An
    // event type that is not recorded, such as the last, uses up its row too and leaves it blank.
    ASSERT_EQ(model.rowCount(), 5);
    const ScheduleRow &first = model.row(1);
    EXPECT_EQ(first[kColEventType], event::kStopPlayback);
    EXPECT_EQ(first[kColEventToExecute], kNotApplicableRecorded);
    EXPECT_EQ(first[kColTrigger], trigger::kRelativeTime);
    // The 2500 ms since recording began, with the fraction in hundredths.
    EXPECT_EQ(first[kColStart], QStringLiteral("00:00:02.50"));
    EXPECT_EQ(first[kColPlayback], QStringLiteral("2"));
    EXPECT_EQ(model.row(2)[kColEventType], event::kSequenceButton);
    // The text passed with this event is dropped; its row is left without a target.
    EXPECT_EQ(model.row(3)[kColEventToExecute], QString());
    EXPECT_TRUE(model.row(4).blank());
    EXPECT_TRUE(model.row(5).blank());
    EXPECT_FALSE(model.changed);
    EXPECT_EQ(runner->topRow, 5);
    // Starting a run ends recording.
    runner->Command2_Click(0);
    EXPECT_FALSE(runner->myRecordMode);
    runner->recordEvent(kNotApplicableRecorded, event::kStopPlayback);
    EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(ScheduleRunnerTest, TheFirstRecordingAfterALoadGoesBelowTheLastRow)
{
    const QString file = programPath(QStringLiteral("Sequences/s.qsc"));
    ScheduleRow row;
    row[kColEventType] = event::kStopPlayback;
    test::writeFile(file, encodeSchedule({row, row}));
    ASSERT_TRUE(runner->loadschedule(file));
    runner->cmdRealTimeRecord_Click();
    runner->recordEvent(kNotApplicableRecorded, event::kPausePlayback);
    // Two loaded rows, the recorded one below them and the blank row after it.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.row(2)[kColEventType], event::kStopPlayback);
    EXPECT_EQ(model.row(3)[kColEventType], event::kPausePlayback);
}

TEST_F(ScheduleRunnerTest, ADamagedFileIsRefusedAndChangesNothing)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kManual);
    const QString file = programPath(QStringLiteral("Sequences/cut.qsc"));
    // A one-row schedule saves as 358 bytes, so 400 bytes are neither one row nor two.
    test::writeFile(file, QByteArray(400, ' '));
    EXPECT_FALSE(runner->loadschedule(file));
    ASSERT_EQ(port.messages.size(), 1);
    EXPECT_TRUE(port.messages[0].startsWith(QStringLiteral("The schedule file ")))
        << port.messages[0].toStdString();
    EXPECT_EQ(model.row(1)[kColEventType], event::kStopPlayback);
    EXPECT_TRUE(runner->currentScheduleFile.isEmpty());
    EXPECT_TRUE(runner->timerOn());
    // A file that is not there is refused too, but without a message: the count below stays at
    // one.
    EXPECT_FALSE(runner->loadschedule(programPath(QStringLiteral("Sequences/none.qsc"))));
    EXPECT_EQ(port.messages.size(), 1);
}

TEST_F(ScheduleRunnerTest, AFailedSaveKeepsTheChangedFlagAndTheOldFile)
{
    const QString file = programPath(QStringLiteral("Sequences/s.qsc"));
    test::writeFile(file, "old");
    put(1, event::kStopPlayback, kNotApplicable, trigger::kManual);
    model.changed = true;
    // The hook makes every file change fail with this text. It is process-wide, so it is taken out
    // again straight after the failed save; the checks in between are EXPECTs, which do not leave
    // the test early.
    safefile::setFaultHook(
        [](safefile::FileChange, const QString &) -> QString { return QStringLiteral("disk full"); });
    QString error;
    EXPECT_FALSE(runner->saveschedule(file, error));
    safefile::setFaultHook(nullptr);
    EXPECT_TRUE(model.changed);
    EXPECT_EQ(test::readFile(file), QByteArray("old"));
    EXPECT_TRUE(runner->saveschedule(file, error));
    EXPECT_FALSE(model.changed);
    EXPECT_EQ(test::readFile(file).size(), 358);
    // An empty grid saves as an empty file.
    model.clear();
    EXPECT_TRUE(runner->saveschedule(file, error));
    EXPECT_TRUE(test::readFile(file).isEmpty());
}

TEST_F(ScheduleRunnerTest, StopEndsTimeCodeAndClearsTheClocks)
{
    runner->setTimeCode(true);
    start();
    run(1000);
    runner->Command2_Click(1);
    EXPECT_FALSE(runner->timeCodeOn());
    // start() emptied the log after the run began, so this entry comes from the ticks or the stop.
    EXPECT_TRUE(port.log.contains("time code off"));
    EXPECT_EQ(runner->display().relative, kZeroTime);
    EXPECT_EQ(runner->display().status, QStringLiteral("All Events Stopped"));
    EXPECT_EQ(runner->display().startColour, ScheduleRunner::kRed);
    EXPECT_EQ(runner->relativeStartTick(), 0u);
}

} // namespace
} // namespace quill::schedule

namespace quill::schedule {
namespace {

// The run's start: a sound input being listened to starts afresh with it, one nobody
// listens to stays closed; rows whose trigger waits for a missing Start are said, not
// skipped in silence. A row's own restart of the run does neither again.
TEST_F(ScheduleRunnerTest, TheRunsStartRestartsAListenedSoundInputAndSaysRowsWithoutAStart)
{
    put(1, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, kZeroTime, "2");
    put(2, event::kStopPlayback, kNotApplicable, trigger::kRelativeTime, QString(), "3");
    put(3, event::kPausePlayback, kNotApplicable, trigger::kSystemTime, QString(), "4");
    put(4, event::kStopPlayback, kNotApplicable, trigger::kManual, QString(), "5");
    put(5, event::kLoop, QString(), trigger::kLoop, QString(), QString());
    put(6, event::kRestartRelativeTime, QString(), trigger::kRelativeTime, QStringLiteral("00:00:01.00"),
        QString());
    // Called directly and not through start(), which would clear the log entry this test is about.
    runner->Command2_Click(0);
    EXPECT_FALSE(port.log.contains(QStringLiteral("sound input restart")))
        << "nobody listens: nothing opened";
    // Rows 4 and 5 have no Start either, but Manual and Loop do not wait for one and are left out.
    EXPECT_EQ(
        port.notices, QStringList {QStringLiteral("Schedule rows 2, 3 have no Start and will not fire")});

    runner->Command2_Click(1);
    port.log.clear();
    port.notices.clear();
    port.listening = true;
    runner->Command2_Click(0);
    EXPECT_EQ(
        port.log.filter(QStringLiteral("sound input")), QStringList {QStringLiteral("sound input restart")});
    model.row(3)[kColStart] = QStringLiteral("23:00:00.00");
    port.log.clear();
    port.notices.clear();
    // 16 ticks; the 15th, at 1065 ms, reaches row 6. Row 2 still has no Start and the sound input
    // is still listened to, so a restart that repeated either step would show in the two checks
    // below.
    run(1100); // row 6 restarts the run
    EXPECT_TRUE(port.log.filter(QStringLiteral("sound input")).isEmpty());
    EXPECT_TRUE(port.notices.isEmpty());
}

} // namespace
} // namespace quill::schedule

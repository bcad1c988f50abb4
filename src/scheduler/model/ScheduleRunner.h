#pragma once

#include "masters/model/MidiTimeCode.h"
#include "scheduler/model/ScheduleModel.h"
#include "scheduler/model/SchedulePort.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace quill {
class Clock;
}

namespace quill::schedule {

// Plays a schedule: start, stop, pause, step, and at every tick the trigger test of all rows
// against the clocks (the run's relative clock, the time of day and weekday, the position of
// the player the schedule last started, the received MIDI time code), carrying out each row
// that falls due once through the desk's port. It also records desk actions as rows.
//
// Times: the relative clock is the clock's monotonic milliseconds taken as a 32-bit tick
// count, so it wraps at 2^32 ms as the system's tick count does and a clock set back by hand
// does not move it; elapsed times are differences modulo 2^32. The time of day and weekday
// come from the clock's date and time. The Loop's day is counted on the monotonic clock too:
// setting the clock back or forward neither holds nor hurries it.
//
// A plain class on the GUI thread: the window feeds it its buttons and clicks, and shows
// the texts and colours it keeps. Its ticks come from the output clock (ScheduleEngine.h):
// nothing it decides counts ticks, so any cadence at least as quick as its old timer's
// fires every row as early as that did.
class ScheduleRunner {
public:
    // The interval of the scheduler's own timer of old, the slowest cadence it was timed for.
    static constexpr int kTickMs = 71;
    static constexpr uint32_t kDayMs = 86400000u;

    // Theme colours (red + 256 x green + 65536 x blue).
    static constexpr uint32_t kGreen = 65280;
    static constexpr uint32_t kRed = 255;
    static constexpr uint32_t kBlack = 0;
    static constexpr uint32_t kLightGrey = 14737632;
    static constexpr uint32_t kOrange = 33023;

    ScheduleRunner(ScheduleModel &model, SchedulePort &port, const Clock &clock);

    ScheduleModel &model() { return model_; }
    const ScheduleModel &model() const { return model_; }

    // ---- state others read ----
    bool scheduleRunning = false;
    bool relativetimego = false;
    bool myRecordMode = false;
    QString currentScheduleFile;
    // 1 or 2: the player the schedule last started a file in; 0 before any.
    int32_t scheduleMediaPlayer = 0;
    // The grid's selection end row: stepping goes on from it, execution sets it.
    int32_t selectedRow = 0;
    // The grid's top visible row, as execution and recording scroll it.
    int32_t topRow = 1;
    // The schedule timer is on (off while paused, and while a file is read).
    bool timerOn() const { return timerOn_; }
    uint32_t relativeStartTick() const { return relativeStartTick_; }
    bool timeCodeOn() const { return timeCodeOn_; }
    // The playback the last executed row acted on, and whether it acted on all.
    int32_t eventPlayback = 1;
    bool eventAllPlaybacks = false;

    // ---- the window's texts and colours ----
    struct Display {
        QString systemTime; // " hh:mm:ss." and two digits of the tick count
        QString day; // today's weekday name
        QString relative = QStringLiteral("00:00:00.00"); // or the time code while it is on
        QString status = QStringLiteral("No Events Active");
        QString mediaTime = QStringLiteral("00:00");
        QString mediaHundredths = QStringLiteral(".00");
        uint32_t startColour = kRed;
        uint32_t stopColour = kBlack;
        uint32_t pauseColour = kOrange;
    };
    const Display &display() const { return display_; }

    // ---- the file ----
    // Reads the schedule file into the rows and makes it the current one. A file that does
    // not exist changes nothing; a damaged one is refused with a message and changes
    // nothing. The timer is off while the file is read and on again afterwards.
    bool loadschedule(const QString &path);
    // Writes the rows through a temporary file; the changed flag is cleared only when the
    // file was written. False with the reason in error.
    bool saveschedule(const QString &path, QString &error);

    // ---- the transport ----
    // Index 0 starts the run, 1 stops it. A start whose Start texts do not all convert is
    // refused with a message and leaves the run as it was.
    void Command2_Click(int32_t index);
    void pauseSchedule();
    // The step buttons (clickArg true, +1 or -1); a beat (clickArg false) does nothing.
    void callTheTrigger(bool clickArg, int32_t direction);
    // One tick (the output clock's, while the schedule's tick is on).
    void tick();
    // Carries out row r (below 1: row 1).
    void executeEvent(int32_t r);

    // ---- recording ----
    // The record button: on sets the relative clock to zero.
    void cmdRealTimeRecord_Click();
    void recordEvent(const QString &fileName, const QString &state);

    // ---- MIDI time code ----
    // While time code is on every tick scans the rows and "MIDI Time" rows fire against the
    // time code received; switching either way clears every fired flag.
    void setTimeCode(bool on);
    // One quarter-frame data byte as the MIDI input delivered it.
    void quarterFrame(uint8_t dataByte);
    const MidiTimeCodeDecoder &timeCode() const { return decoder_; }

    // The clocks' texts, as a tick writes them (the window calls it once when it opens).
    void updateClockTexts();

private:
    uint32_t tickCount() const;
    uint32_t elapsed() const;
    bool startRun();
    void stopRun();
    void fire(int32_t r);
    void testRow(int32_t r, int32_t timeOfDay, int32_t weekday, bool relativeRows);
    void updateRelativeClock();
    void updateMediaDisplay();
    void writeStatus(int32_t a);
    void failExecution(const QString &description);
    double mediaMs() const;

    ScheduleModel &model_;
    SchedulePort &port_;
    const Clock &clock_;
    Display display_;
    bool timerOn_ = true;
    bool timeCodeOn_ = false;
    uint32_t relativeStartTick_ = 0;
    // Monotonic milliseconds at the last start or stop, for the Loop's day.
    int64_t scheduleStartMs_ = 0;
    bool playlistAdvance = false;
    std::vector<bool> pausedPlaybacks;
    bool mediaPlayerPaused_[2] = {false, false};
    double mediaPositionSeconds_ = -1;
    QString recordTrigger = QStringLiteral("Relative Time");
    MidiTimeCodeDecoder decoder_;
    // The run state was changed by a row's own event (Load Schedule, Restart, Loop): the
    // scan of the rows as they stood ends.
    bool restarted_ = false;
};

} // namespace quill::schedule

#pragma once

#include "desk/model/ButtonTimers.h"
#include "engine/model/OutputClock.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <cstdint>

namespace quill {

class frmSequenceShortcuts;

// The desk's daily button timers: the clock check every 26th output tick, the press or
// release it hands on, and the timer mark of the buttons that have a switch-on time. The
// file and the rule of when an action is due are ButtonTimers'; the check reads the file
// as ButtonTimerSchedule holds it in memory, never the disk.
class DeskButtonTimers {
public:
    explicit DeskButtonTimers(frmSequenceShortcuts &desk);
    DeskButtonTimers(const DeskButtonTimers &) = delete;
    DeskButtonTimers &operator=(const DeskButtonTimers &) = delete;

    // Every 26th output tick: the show's button timer of the current minute (Daily first,
    // else today's weekday) is carried out once in that minute, right after the tick, by
    // fireButtonTimerEvent; the same action the next day fires again.
    void checkTimers();
    // The timer's button of its own page is clicked when it is off and the flag says on, or
    // on and the flag says off; its page is shown first. A page or button that is not
    // there, or a sequence file that has gone, is said once on the status line.
    void fireButtonTimerEvent(const QString &page, const QString &button, bool switchOn);
    // The button of the shown page has a switch-on time: its face carries the timer mark.
    bool hasTimerMark(const QString &name) const;
    // The marks are read from the file again at the next face drawn.
    void forgetTimerMarks() { timerMarks_.read = false; }
    const QString &lastTimerEventKey() const { return timerFiring_.lastTimerEventKey(); }
    // The last problem of the timers said on the status line.
    const QString &lastTimerProblem() const { return lastTimerProblem_; }
    // The show's timer file as checkTimers reads it: in memory, read again on change.
    ButtonTimerSchedule &buttonTimerSchedule() { return timerSchedule_; }
    // The show's timer file is the one the schedule follows (read when the show's pages are
    // loaded, so that the first check finds it).
    void followTimerFile(const QString &show);

private:
    // The timers' own state: said once on the status line, never as a box from the tick.
    void reportTimerProblem(const QString &text);

    frmSequenceShortcuts &desk_;
    ButtonTimerSchedule timerSchedule_;
    QString timerScheduleShow_; // the show whose file timerSchedule_ follows
    TimerFiring timerFiring_;
    QString lastTimerProblem_;
    struct TimerMarks {
        bool read = false;
        QString file;
        QString page;
        QDateTime modified;
        qint64 size = -1;
        QSet<QString> names; // lower case
    };
    mutable TimerMarks timerMarks_;
    // Last member: the clock stops calling before anything else of the timers goes.
    ClockChore<DeskButtonTimers> timerCheck_ {
        outputClock(), OutputClock::Stage::SlowChores, *this, &DeskButtonTimers::checkTimers};
};

} // namespace quill

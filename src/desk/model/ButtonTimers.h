#pragma once

#include "core/IniFile.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quill {

// The show's button timers, "buttonTimers.ini" in the show's sequence folder: at most one
// switch-on and one switch-off time of day per button, each on every day or on chosen
// weekdays. The one reader and writer of the file; no widget, no dialog.
//
// The file holds two kinds of sections:
//   [<time>,<day word>]  one action of the clock at that minute on that day:
//                        PageName = page, Button = button, Status = "ON" or "OFF"
//   [<page>,<button>]    what the Add Timer dialog shows of a button:
//                        TimeOn<day word> / TimeOff<day word> = the action's section name,
//                        Active = "True" while the button has a switch-on time
// <time> is "hh:mm AM" (12-hour clock, two-digit hour and minute, "AM" or "PM"); the day
// words are "Daily" and "Sunday" to "Saturday", in English whatever the system's language.
// Only the action sections make the clock act; the record sections serve the dialog and the
// timer mark on the button's face.
namespace buttonTimers {

// The day words in the order of the dialog's boxes: 0 "Daily", 1 "Sunday" .. 7 "Saturday".
inline constexpr int kDayCount = 8;
const QStringList &dayWords();
// "Sunday" .. "Saturday" of a date, counted from Sunday whatever the system's week.
QString weekdayWord(const QDate &date);
// The minute as the file writes it: "08:15 PM".
QString timeText(const QTime &time);
// A time as stored: "hh:mm" with "AM"/"PM" in any case (or the system's own designators),
// or a 24-hour "hh:mm" without one. Nothing when the text is not a time of day.
std::optional<QTime> parseTimeText(const QString &text);
QString actionSection(const QTime &time, const QString &dayWord);
QString recordSection(const QString &page, const QString &button);
// Daily shares every minute with each weekday.
bool daysOverlap(const QString &a, const QString &b);

} // namespace buttonTimers

// One side (switch-on or switch-off) of a button's timers: one time for all its days.
struct TimerSide {
    std::array<bool, buttonTimers::kDayCount> days {}; // by day word index; 0 is Daily
    QTime time;
    bool any() const;
    // The day words that are written: Daily alone when it is checked (weekdays beside it
    // add nothing), else the checked weekdays.
    QStringList writtenDays() const;
};

struct ButtonTimerSettings {
    TimerSide on;
    TimerSide off;
};

// One action of the clock.
struct TimerEvent {
    QString section; // "08:15 PM,Daily"
    QString page;
    QString button;
    bool switchOn = false; // Status is exactly "ON"
};

class ButtonTimers {
public:
    // The show's file, Sequences\<show>\buttonTimers.ini below the program folder.
    static QString fileOfShow(const QString &show);
    // Counts the saves of any timer file this class made since the program started: what
    // holds a file in memory reads it again when the count moved.
    static uint64_t savesMade();
    explicit ButtonTimers(QString path);
    const QString &path() const { return path_; }

    // ---- the dialog ----
    struct Loaded {
        ButtonTimerSettings settings;
        // One line per entry of the button's record that could not be read; that entry is
        // left out and the others are shown.
        QStringList brokenEntries;
        // The file itself could not be read: nothing is shown and a save is refused.
        QString fileError;
    };
    Loaded load(const QString &page, const QString &button) const;

    // A minute and day that another action holds already.
    struct Conflict {
        QString section; // the section the save would write
        QString heldBy; // the section that holds the minute (the same, or Daily / the weekday)
        QString page;
        QString button;
        QString status;
        bool ownOtherSide = false; // the button's own switch-on and switch-off meet
    };
    // What a save of these settings would collide with, after the button's own entries are
    // taken out; empty when the minute and day of every action are free.
    std::vector<Conflict> conflicts(
        const QString &page, const QString &button, const ButtonTimerSettings &settings) const;
    static QString conflictText(const Conflict &conflict);

    // Writes the button's timers as the settings say, in one save through a temporary file:
    // first every entry of the button goes (its record and every action section that
    // switches it, whatever day or time an older save left), then the actions of the
    // checked days and the record are written. An empty button name writes nothing. Refused
    // (nothing written) with the reason when the file cannot be read or saved, or when an
    // action would share its minute and day with another (see conflicts).
    QString save(const QString &page, const QString &button, const ButtonTimerSettings &settings) const;
    // Every entry of the button goes; the error of the save, else empty.
    QString remove(const QString &page, const QString &button) const;
    // The button's record and the actions that switch it follow a rename on its page, or a
    // move to another page (under the name it has there); the error of the save, else empty.
    QString rename(const QString &page, const QString &oldName, const QString &newName) const;
    QString move(
        const QString &page, const QString &name, const QString &newPage, const QString &newName) const;
    // The same on a copy of the file held in memory, for an edit that saves several files
    // together.
    static void moveButton(IniFile &ini, const QString &page, const QString &name, const QString &newPage,
        const QString &newName);
    // Every entry of the button goes: its record and every action section that switches it,
    // whatever day or time an older save left.
    static void removeButton(IniFile &ini, const QString &page, const QString &button);

    // ---- the desk ----
    // The buttons of the page whose record reads Active True, in lower case (the file's
    // section names match without regard to case): they show the timer mark.
    QSet<QString> activeButtons(const QString &page) const;
    // The action of the minute of now: the Daily section's when it names a page or a button,
    // else the section of today's weekday; nothing when neither names both a page and a
    // button. Errors reading the file are in error.
    std::optional<TimerEvent> dueEvent(const QDateTime &now, QString *error = nullptr) const;
    static std::optional<TimerEvent> dueEvent(const IniFile &ini, const QDateTime &now);

private:
    static std::vector<Conflict> findConflicts(
        const IniFile &ini, const QString &page, const QString &button, const ButtonTimerSettings &settings);

    QString path_;
};

// The clock check's memory: each action is carried out once within its minute. The key
// holds the date and the minute with the page, the button and the on/off flag, so a daily
// action fires again the next day, and the operator's own press or release inside that
// minute is not undone by the clock.
class TimerFiring {
public:
    struct Decision {
        std::optional<TimerEvent> fire; // carry this out now
        QString problem; // why an action of this minute does nothing (said once)
    };
    // What the check at now does with the due event, given the pages of the show.
    Decision decide(const std::optional<TimerEvent> &due, const QDateTime &now, const QStringList &pages);
    const QString &lastTimerEventKey() const { return lastTimerEventKey_; }

private:
    QString lastTimerEventKey_;
};

// The show's timer file as the clock reads it every 26th output tick: held in memory, read
// once and again whenever it changed (a save of ButtonTimers, or a change the file system
// reports on the file or its folder: a restore, a copy, an edit by hand), and always read
// on a worker thread: the check inside the tick only looks at what the last read found, so
// the output never waits for the disk. A check before the first read of a file has come
// back finds nothing; the clock looks again 1.3 s later, many times within each minute.
// Lives on the GUI thread; the reads' results come back to it as queued calls.
class ButtonTimerSchedule {
public:
    ButtonTimerSchedule();
    ~ButtonTimerSchedule();
    ButtonTimerSchedule(const ButtonTimerSchedule &) = delete;
    ButtonTimerSchedule &operator=(const ButtonTimerSchedule &) = delete;

    // The file to follow from now on (the current show's); a file not followed before is
    // read afresh, and one saved since the last read is read again.
    void follow(const QString &path);
    const QString &path() const { return path_; }
    // The action of the minute of now in the file as last read, as ButtonTimers::dueEvent
    // finds it; error holds why the last read failed.
    std::optional<TimerEvent> dueEvent(const QDateTime &now, QString *error = nullptr) const;

    // Reads the file again: what a change notice of the file system starts.
    void reread();
    // Waits until the reads under way are done and takes what they found. For tests and the
    // end of the desk; the tick never calls it.
    void settle();
    // Reads whose result was taken.
    uint64_t reads() const { return reads_; }
    // What the file system watches for changes: the file and its folder while they exist.
    QStringList watched() const;

private:
    struct Mailbox;
    void startRead();
    void take(uint64_t request, IniFile ini, QString error);
    void watch();

    QString path_;
    uint64_t savesSeen_ = 0;
    uint64_t request_ = 0;
    uint64_t reads_ = 0;
    IniFile ini_;
    QString error_;
    std::shared_ptr<Mailbox> mailbox_;
    // What the reads' results and the deferred starts are posted to: they go with it.
    QObject context_;
    // Its notices arrive in the GUI thread's event loop, never inside a tick.
    QFileSystemWatcher watcher_;
};

} // namespace quill

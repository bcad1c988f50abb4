#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

class QTimer;

namespace quill {

// INI keys written behind: a value that changes many times a second (a group dimmer dragged
// with the mouse, a wing fader sending hundreds of MIDI messages) is kept here and only its
// latest value reaches the file, in one read-modify-write a little later, instead of one
// fsync'd save per value on the GUI thread, which also drives the output ticks.
//
// The file must never be read or edited past a pending value, nor may a later edit be
// overwritten by an older one. So the file edge flushes: every read, write, rename, copy
// and removal through safefile, and IniFile's load, exists and readString, first write
// what is pending for their file (flushPendingWrites). Commands that work on whole
// folders (page rename, duplicate, delete, show save and load, backup, desk reset,
// program end) call flushUnder or flushAll before they start.
//
// Timing: the first value after a quiet spell arms a single-shot timer of kDelayMs; a
// value arriving while it is armed does not push it back. A stream of values thus costs
// one write per file every kDelayMs however long it lasts, and the file never lags the
// desk by more than that: a debounce that waited for the stream to end would leave a fader
// held moving for a minute unstored for that minute. The drag's end flushes at once.
//
// A write that fails is reported once (notices::report, with the text writeIniString
// gives); the value is dropped, as a failed immediate write left the file as it was, and
// the same file is not reported again until one of its writes lands.
//
// GUI thread only. A worker thread's file access (backup, restore) passes by without
// looking: the command that starts the worker flushes first.
class IniWriteBehind {
public:
    static constexpr int kDelayMs = 300;

    // The value that [section] key of the file is to hold. Keys match without regard to
    // case, as the file's own do; the latest value of a key wins.
    void setValue(const QString &path, const QString &section, const QString &key, const QString &value);

    // Writes what is pending for the file in one edit. True when nothing was pending or the
    // write landed.
    bool flush(const QString &path);
    // Every file below the folder (a page folder, a show folder).
    void flushUnder(const QString &folder);
    void flushAll();

    bool hasPending(const QString &path) const;
    bool anyPending() const { return !files_.empty(); }
    // Whether the timer is armed; what it runs when it fires is timerFired().
    bool timerArmed() const { return armed_; }
    void timerFired();
    // The reset of the desk: everything pending is written, the timer is off.
    void reset();

    // What flushPendingWrites calls: cheap when nothing is pending, a no-op off the GUI
    // thread.
    void flushBeforeAccess(const QString &path);

private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    struct File {
        QString path; // as the first caller gave it, for the edit and the message
        std::vector<Entry> entries; // in the order the keys first changed
    };

    static QString keyOf(const QString &path);
    bool write(const QString &key, File file);
    void arm();

    std::map<QString, File> files_; // by keyOf
    QStringList failing_; // keys of files whose last write failed and was reported
    bool armed_ = false;
    QPointer<QTimer> timer_;
    std::atomic<bool> pending_ {false};
    std::atomic<std::thread::id> owner_ {};
};

// The desk's one write-behind.
IniWriteBehind &iniWriteBehind();

// Called by the file edge before it reads or changes the file: what is pending for it is
// written first.
void flushPendingWrites(const QString &path);

} // namespace quill

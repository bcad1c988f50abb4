#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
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
// and removal through safefile, and IniFile's load and exists, first write what is pending
// for their file (flushPendingWrites). A read of one key (IniFile::readString) waits for
// nothing: a key still waiting is read from here (valueWaitingToBeWritten), and any other
// key from the file as it is, since the waiting values change only their own keys. Windows
// read quillmora.ini as they open, and a flush there would hold the output for the very
// write this class takes off the GUI thread. Commands that work on whole
// folders (page rename, duplicate, delete, show save and load, backup, desk reset,
// program end) call flushUnder or flushAll before they start.
//
// Timing: the first value after a quiet spell arms a single-shot timer of kDelayMs; a
// value arriving while it is armed does not push it back. A stream of values thus costs
// one write per file every kDelayMs however long it lasts, and the file never lags the
// desk by more than that: a debounce that waited for the stream to end would leave a fader
// held moving for a minute unstored for that minute. The drag's end flushes at once.
//
// The timer's writes go to a thread of the write-behind's own: each write is synced to the
// disk, and on a slow medium (a USB stick, an SD card, a network folder) a sync can take
// hundreds of milliseconds, which on the GUI thread held the output ticks, so a fade stood
// still at every button press. The flushes above stay on the calling thread and first wait
// for the thread's write of the same file (only that file's), so the order of values and
// edits holds as before.
//
// A write that fails is reported once (notices::report, with the text writeIniString
// gives; from the thread's writes on the GUI thread, a little later); the value is dropped,
// as a failed immediate write left the file as it was, and the same file is not reported
// again until one of its writes lands.
//
// GUI thread only. A worker thread's file access (backup, restore) passes by without
// looking: the command that starts the worker flushes first.
class IniWriteBehind {
public:
    static constexpr int kDelayMs = 300;

    IniWriteBehind() = default;
    ~IniWriteBehind();
    IniWriteBehind(const IniWriteBehind &) = delete;
    IniWriteBehind &operator=(const IniWriteBehind &) = delete;

    // The value that [section] key of the file is to hold. Keys match without regard to
    // case, as the file's own do; the latest value of a key wins.
    void setValue(const QString &path, const QString &section, const QString &key, const QString &value);

    // Writes what is pending for the file in one edit. True when nothing was pending or the
    // write landed.
    bool flush(const QString &path);
    // Hands what is pending for the file to the thread now, without the timer's wait and
    // without waiting for the disk (a drag's end: where the hand let go is stored at once).
    void startWrite(const QString &path);
    // The same for every file (a page change: what the page before was given goes to the
    // disk now, and the new page's reads wait only for a write of a file they read).
    void startWriteAll();
    // Every file below the folder (a page folder, a show folder).
    void flushUnder(const QString &folder);
    void flushAll();

    // Values not written yet, kept here or handed to the thread.
    bool hasPending(const QString &path) const;
    // The latest value waiting to be written for [section] key of the file (kept here,
    // handed to the thread or being written), as given to setValue; nothing when the key is
    // not waiting, or off the GUI thread, whose accesses pass by.
    std::optional<QString> waitingValue(
        const QString &path, const QString &section, const QString &key) const;
    bool anyPending() const;
    // Whether the timer is armed; what it runs when it fires is timerFired(): the values
    // go to the thread.
    bool timerArmed() const { return armed_; }
    void timerFired();
    // Waits until the thread has written what it was handed, and reports what failed.
    void settle();
    // The same wait without the report: the one part of settle() another thread may run
    // (a save waits on it while the GUI thread runs the output's ticks).
    void waitForWrites();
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

    struct Job {
        QString key;
        File file;
        bool saved = false;
        QString error;
    };

    static QString keyOf(const QString &path);
    static bool writeFile(const File &file, QString *error);
    bool write(const QString &key, File file);
    void noteOutcome(const QString &key, const File &file, bool saved, const QString &error);
    void arm();
    // The thread's side.
    void handOver(std::map<QString, File> files);
    void waitForThread(const std::function<bool(const QString &key)> &matches);
    void takeResults();
    void runThread();

    std::map<QString, File> files_; // by keyOf
    QStringList failing_; // keys of files whose last write failed and was reported
    bool armed_ = false;
    QPointer<QTimer> timer_;
    std::atomic<bool> pending_ {false};
    std::atomic<std::thread::id> owner_ {};

    mutable std::mutex lock_; // guards what follows
    std::condition_variable changed_;
    std::deque<Job> queue_; // handed over, not written yet
    QString writing_; // the key being written, empty when none
    File writingFile_; // its values
    std::vector<Job> results_; // written (or failed), not yet taken by the GUI thread
    bool stop_ = false;
    std::atomic<int> outstanding_ {0}; // queued and being written
    std::thread thread_;
};

// The desk's one write-behind.
IniWriteBehind &iniWriteBehind();

// Called by the file edge before it reads or changes the file: what is pending for it is
// written first.
void flushPendingWrites(const QString &path);
// What IniFile::readString asks first: iniWriteBehind().waitingValue.
std::optional<QString> valueWaitingToBeWritten(
    const QString &path, const QString &section, const QString &key);

} // namespace quill

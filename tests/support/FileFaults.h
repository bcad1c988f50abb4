#pragma once

#include "core/IniWriteBehind.h"
#include "core/SafeFile.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quill::test {

// What the file system refuses, for the life of the object, in the desk's safe-file
// writes, renames and deletions: a disk that is full (now, or after a number of writes
// that still fit), a folder that is read-only, or a process that stops dead at its n-th
// change. The tests run as root, for whom neither a full disk nor a read-only folder can be
// made for real.
class FileFaults {
public:
    // Thrown at the change a stop was set for: nothing after it runs, as when the desk is
    // killed there.
    struct Stopped : std::runtime_error {
        Stopped()
            : std::runtime_error("stopped at a file change")
        {
        }
    };

    // The write-behind's thread asks the hook too: its writes are done before the hook
    // changes, and what waits to be written from before (a show's start-up entry) lands
    // first, so that only what the test does meets the faults, whenever the timer fires.
    FileFaults()
    {
        iniWriteBehind().flushAll();
        iniWriteBehind().settle();
        safefile::setFaultHook(
            [this](safefile::FileChange change, const QString &path) { return answer(change, path); });
    }
    ~FileFaults()
    {
        iniWriteBehind().settle();
        safefile::setFaultHook(nullptr);
    }
    FileFaults(const FileFaults &) = delete;
    FileFaults &operator=(const FileFaults &) = delete;

    // Writes fail with "No space left on device" once `fit` more have been made; renames
    // and deletions still work, as they do on a full disk.
    void fullDisk(int fit = 0) { writesLeft_ = fit; }
    // Every change inside the folder fails with "Permission denied".
    void readOnly(const QString &folder) { readOnly_ = QDir::cleanPath(folder); }
    // The n-th change from now on (1 = the next) throws Stopped.
    void stopAt(int n) { stopAt_ = changes_ + n; }
    // Off again.
    void clear()
    {
        writesLeft_ = -1;
        readOnly_.clear();
        stopAt_ = -1;
    }

    int changes() const { return changes_; } // every change asked about
    QStringList refused; // "<change> <path>" of every change refused

private:
    QString answer(safefile::FileChange change, const QString &path)
    {
        ++changes_;
        if (changes_ == stopAt_)
            throw Stopped();
        const char *what = change == safefile::FileChange::Write ? "write"
            : change == safefile::FileChange::Remove             ? "remove"
                                                                 : "rename";
        QString reason;
        if (!readOnly_.isEmpty() && QDir::cleanPath(path).startsWith(readOnly_ + QLatin1Char('/')))
            reason = QStringLiteral("Permission denied");
        else if (change == safefile::FileChange::Write && writesLeft_ == 0)
            reason = QStringLiteral("No space left on device"); // and stays full
        else if (change == safefile::FileChange::Write && writesLeft_ > 0)
            --writesLeft_;
        if (!reason.isEmpty())
            refused << QLatin1String(what) + QLatin1Char(' ') + path;
        return reason;
    }

    int changes_ = 0;
    int writesLeft_ = -1; // -1: room enough
    int stopAt_ = -1;
    QString readOnly_;
};

// Which threads write a file, for the life of the object: a change the desk makes while the
// show runs must leave the synced write to the write-behind's thread, never hold the thread
// that ticks the output. Lets every change through.
class FileWriters {
public:
    explicit FileWriters(const QString &path)
        : path_(QDir::cleanPath(path))
    {
        iniWriteBehind().settle();
        safefile::setFaultHook([this](safefile::FileChange change, const QString &written) {
            if (change == safefile::FileChange::Write && QDir::cleanPath(written) == path_) {
                std::lock_guard lk(lock_);
                writers_.push_back(std::this_thread::get_id());
            }
            return QString();
        });
    }
    ~FileWriters()
    {
        iniWriteBehind().settle();
        safefile::setFaultHook(nullptr);
    }
    FileWriters(const FileWriters &) = delete;
    FileWriters &operator=(const FileWriters &) = delete;

    // Writes of the file so far, and how many of them the calling thread made itself.
    int writes() const
    {
        std::lock_guard lk(lock_);
        return int(writers_.size());
    }
    int writesOnThisThread() const
    {
        std::lock_guard lk(lock_);
        int n = 0;
        for (const std::thread::id &writer : writers_)
            n += writer == std::this_thread::get_id() ? 1 : 0;
        return n;
    }

private:
    const QString path_;
    mutable std::mutex lock_;
    std::vector<std::thread::id> writers_;
};

// A disk that holds the writes of one file until the test lets them go (a USB stick or a
// network folder taking its time): the writing thread waits in the safe-file hook, never
// longer than 10 s, so that a fault shows as a failure, not a hung suite. Let go, its
// write done and the hook off when the object goes.
class HeldWrite {
public:
    explicit HeldWrite(const QString &path)
        : path_(QDir::cleanPath(path))
    {
        iniWriteBehind().settle();
        safefile::setFaultHook([this](safefile::FileChange change, const QString &written) {
            if (change == safefile::FileChange::Write && QDir::cleanPath(written) == path_) {
                std::unique_lock lk(lock_);
                writer_ = std::this_thread::get_id();
                held_ = true;
                changed_.notify_all();
                timedOut_ = !changed_.wait_for(lk, kPatience, [this] { return letGo_; });
            }
            return QString();
        });
    }
    ~HeldWrite()
    {
        letGo();
        iniWriteBehind().settle();
        safefile::setFaultHook(nullptr);
    }
    HeldWrite(const HeldWrite &) = delete;
    HeldWrite &operator=(const HeldWrite &) = delete;

    // Until a write of the file is held; false when none came within 10 s.
    bool waitHeld()
    {
        std::unique_lock lk(lock_);
        return changed_.wait_for(lk, kPatience, [this] { return held_; });
    }
    // The thread the held write came from.
    std::thread::id writer() const
    {
        std::lock_guard lk(lock_);
        return writer_;
    }
    bool letGoYet() const
    {
        std::lock_guard lk(lock_);
        return letGo_;
    }
    // Whether the held write waited out the 10 s: what the test did meanwhile waited for it.
    bool timedOut() const
    {
        std::lock_guard lk(lock_);
        return timedOut_;
    }
    void letGo()
    {
        std::lock_guard lk(lock_);
        letGo_ = true;
        changed_.notify_all();
    }

private:
    static constexpr std::chrono::seconds kPatience {10};
    const QString path_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool held_ = false;
    bool letGo_ = false;
    bool timedOut_ = false;
    std::thread::id writer_;
};

} // namespace quill::test

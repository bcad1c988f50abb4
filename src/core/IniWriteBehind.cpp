#include "core/IniWriteBehind.h"

#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <exception>
#include <pthread.h>
#include <utility>

namespace quill {
namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString IniWriteBehind::keyOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(paths::resolve(path)).absoluteFilePath());
}

void IniWriteBehind::setValue(
    const QString &path, const QString &section, const QString &key, const QString &value)
{
    owner_.store(std::this_thread::get_id());
    File &file = files_[keyOf(path)];
    if (file.entries.empty())
        file.path = path;
    bool found = false;
    for (Entry &e : file.entries) {
        if (sameName(e.section, section) && sameName(e.key, key)) {
            e.value = value;
            found = true;
            break;
        }
    }
    if (!found)
        file.entries.push_back({section, key, value});
    pending_.store(true);
    arm();
}

void IniWriteBehind::arm()
{
    if (armed_)
        return;
    armed_ = true;
    // Without an event loop (a tool, a plain test) the values wait for the next flush.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (!timer_) {
        timer_ = new QTimer(app);
        timer_->setSingleShot(true);
        QObject::connect(timer_, &QTimer::timeout, app, [this] { timerFired(); });
    }
    timer_->start(kDelayMs);
}

void IniWriteBehind::timerFired()
{
    armed_ = false;
    startWriteAll();
}

void IniWriteBehind::startWriteAll()
{
    // The landings since the last time, so that they do not gather while no flush comes.
    takeResults();
    handOver(std::exchange(files_, {}));
    pending_.store(false);
}

bool IniWriteBehind::hasPending(const QString &path) const
{
    const QString key = keyOf(path);
    if (files_.count(key) > 0)
        return true;
    if (outstanding_.load() == 0)
        return false;
    std::lock_guard lk(lock_);
    if (writing_ == key)
        return true;
    for (const Job &job : queue_) {
        if (job.key == key)
            return true;
    }
    return false;
}

std::optional<QString> IniWriteBehind::waitingValue(
    const QString &path, const QString &section, const QString &key) const
{
    if (!pending_.load() && outstanding_.load() == 0)
        return std::nullopt;
    if (owner_.load() != std::this_thread::get_id())
        return std::nullopt;
    // The last entry of the key in a file is the one its write leaves, and the files kept
    // here are newer than those handed over, the queue's last newer than its first.
    const auto latestIn = [&](const File &file) {
        std::optional<QString> found;
        for (const Entry &e : file.entries) {
            if (sameName(e.section, section) && sameName(e.key, key))
                found = e.value;
        }
        return found;
    };
    const QString fileKey = keyOf(path);
    if (const auto kept = files_.find(fileKey); kept != files_.end()) {
        if (std::optional<QString> value = latestIn(kept->second))
            return value;
    }
    if (outstanding_.load() == 0)
        return std::nullopt;
    std::lock_guard lk(lock_);
    for (auto job = queue_.rbegin(); job != queue_.rend(); ++job) {
        if (job->key == fileKey) {
            if (std::optional<QString> value = latestIn(job->file))
                return value;
        }
    }
    if (writing_ == fileKey)
        return latestIn(writingFile_);
    return std::nullopt;
}

bool IniWriteBehind::anyPending() const
{
    return !files_.empty() || outstanding_.load() > 0;
}

bool IniWriteBehind::flush(const QString &path)
{
    const QString key = keyOf(path);
    waitForThread([&key](const QString &k) { return k == key; });
    if (files_.empty())
        return true;
    const auto found = files_.find(key);
    if (found == files_.end())
        return true;
    // Out of the table before the write: the write reads and saves the same file through
    // the file edge, which asks here again and must find nothing.
    File file = std::move(found->second);
    files_.erase(found);
    pending_.store(!files_.empty());
    return write(key, std::move(file));
}

void IniWriteBehind::startWrite(const QString &path)
{
    const auto found = files_.find(keyOf(path));
    if (found == files_.end())
        return;
    std::map<QString, File> one;
    one.insert(files_.extract(found));
    pending_.store(!files_.empty());
    handOver(std::move(one));
}

void IniWriteBehind::flushUnder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString prefix = keyOf(folder) + QLatin1Char('/');
    waitForThread([&prefix](const QString &k) { return k.startsWith(prefix); });
    QStringList below;
    for (const auto &[key, file] : files_) {
        if (key.startsWith(prefix))
            below << file.path;
    }
    for (const QString &path : below)
        flush(path);
}

void IniWriteBehind::flushAll()
{
    waitForThread([](const QString &) { return true; });
    // All taken at once: a value that arrives while a failed write's message is shown
    // waits for the next flush instead of extending this one.
    std::map<QString, File> all = std::exchange(files_, {});
    pending_.store(false);
    for (auto &[key, file] : all)
        write(key, std::move(file));
}

void IniWriteBehind::waitForWrites()
{
    waitForThread([](const QString &) { return true; });
}

void IniWriteBehind::settle()
{
    waitForWrites();
    takeResults();
}

void IniWriteBehind::reset()
{
    if (timer_)
        timer_->stop();
    armed_ = false;
    flushAll();
    takeResults();
    failing_.clear();
}

void IniWriteBehind::flushBeforeAccess(const QString &path)
{
    if (!pending_.load() && outstanding_.load() == 0)
        return;
    if (owner_.load() != std::this_thread::get_id())
        return;
    flush(path);
}

bool IniWriteBehind::writeFile(const File &file, QString *error)
{
    return IniFile::editFile(
        file.path,
        [&](IniFile &ini) {
            for (const Entry &e : file.entries)
                ini.setValue(e.section, e.key, e.value);
        },
        error);
}

bool IniWriteBehind::write(const QString &key, File file)
{
    QString error;
    const bool saved = writeFile(file, &error);
    noteOutcome(key, file, saved, error);
    return saved;
}

void IniWriteBehind::noteOutcome(const QString &key, const File &file, bool saved, const QString &error)
{
    if (saved) {
        failing_.removeAll(key);
        return;
    }
    if (failing_.contains(key))
        return;
    failing_ << key;
    QStringList where;
    for (const Entry &e : file.entries)
        where << QStringLiteral("[%1] \"%2\"").arg(e.section, e.key);
    notices::report(QStringLiteral("The settings could not be saved in %1 (%2): %3")
                        .arg(safefile::shownPath(file.path), where.join(QStringLiteral(", ")), error));
}

void IniWriteBehind::handOver(std::map<QString, File> files)
{
    if (files.empty())
        return;
    std::lock_guard lk(lock_);
    for (auto &[key, file] : files) {
        queue_.push_back({key, std::move(file), false, {}});
        outstanding_.fetch_add(1);
    }
    if (!thread_.joinable())
        thread_ = std::thread(&IniWriteBehind::runThread, this);
    changed_.notify_all();
}

void IniWriteBehind::waitForThread(const std::function<bool(const QString &key)> &matches)
{
    if (outstanding_.load() > 0) {
        std::unique_lock lk(lock_);
        changed_.wait(lk, [&] {
            if (!writing_.isEmpty() && matches(writing_))
                return false;
            for (const Job &job : queue_) {
                if (matches(job.key))
                    return false;
            }
            return true;
        });
    }
    // The thread's failures are told where the event loop hands them out (or at a settle),
    // never from inside a file access that had to wait: a message box there would run
    // events in the middle of whatever the access was part of.
}

void IniWriteBehind::takeResults()
{
    std::vector<Job> done;
    {
        std::lock_guard lk(lock_);
        done.swap(results_);
    }
    // In the order written, so that a file's failure and its next landing are seen in turn.
    for (const Job &job : done)
        noteOutcome(job.key, job.file, job.saved, job.error);
}

void IniWriteBehind::runThread()
{
    (void)pthread_setname_np(pthread_self(), "ini writer");
    std::unique_lock lk(lock_);
    for (;;) {
        changed_.wait(lk, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty())
            break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = job.key;
        writingFile_ = job.file;
        lk.unlock();
        // Nothing may end this thread: an exception left here would end the desk.
        try {
            job.saved = writeFile(job.file, &job.error);
        } catch (const std::exception &e) {
            job.saved = false;
            job.error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            job.saved = false;
            job.error = QStringLiteral("unknown error");
        }
        lk.lock();
        writing_.clear();
        writingFile_ = {};
        const bool report = !job.saved;
        results_.push_back(std::move(job));
        outstanding_.fetch_sub(1);
        changed_.notify_all();
        // A failure is told on the GUI thread, as a message box; landings are only
        // bookkeeping and wait for the timer's next hand-over.
        if (report) {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [this] { takeResults(); }, Qt::QueuedConnection);
        }
    }
}

IniWriteBehind::~IniWriteBehind()
{
    {
        std::lock_guard lk(lock_);
        stop_ = true;
        changed_.notify_all();
    }
    // The program's end flushed; a queue left here is written before the thread ends.
    if (thread_.joinable())
        thread_.join();
}

IniWriteBehind &iniWriteBehind()
{
    static IniWriteBehind writeBehind;
    return writeBehind;
}

void flushPendingWrites(const QString &path)
{
    iniWriteBehind().flushBeforeAccess(path);
}

std::optional<QString> valueWaitingToBeWritten(
    const QString &path, const QString &section, const QString &key)
{
    return iniWriteBehind().waitingValue(path, section, key);
}

} // namespace quill

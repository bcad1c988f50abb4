#include "platform/model/SettingsWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>

namespace quill {
namespace {

// The key as QSettings keeps it (no empty parts between, before or after the slashes), so
// that a value read back from the file is found under the name it was stored with.
QString storeKey(const QString &section, const QString &key)
{
    const QStringList parts = QString(section + u'/' + key).split(u'/', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

class QSettingsFile final : public SettingsFile {
public:
    explicit QSettingsFile(QString iniPath)
        : iniPath_(std::move(iniPath))
        , application_(iniPath_.isEmpty()
                  ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                  : QString())
    {
    }
    std::map<QString, QString> readAll() override
    {
        const std::unique_ptr<QSettings> s = open();
        std::map<QString, QString> all;
        for (const QString &key : s->allKeys())
            all[key] = s->value(key).toString();
        return all;
    }
    bool write(const std::map<QString, QString> &changes) override
    {
        // Made on the writing thread and kept there: QSettings is not for two threads.
        if (!settings_)
            settings_ = open();
        for (const auto &[key, value] : changes)
            settings_->setValue(key, value);
        settings_->sync();
        return settings_->status() == QSettings::NoError;
    }

private:
    std::unique_ptr<QSettings> open() const
    {
        if (!iniPath_.isEmpty())
            return std::make_unique<QSettings>(iniPath_, QSettings::IniFormat);
        return std::make_unique<QSettings>(QStringLiteral("Quillmora"), application_);
    }

    const QString iniPath_;
    const QString application_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace

struct SettingsWriter::Shared {
    std::unique_ptr<SettingsFile> file; // the writer's alone once it runs
    std::mutex lock;
    std::condition_variable changed; // to the writer: changes, a sync, the end
    std::condition_variable done; // from the writer: a write ended, or the thread did
    std::map<QString, QString> pending;
    uint64_t changes = 0; // setValue calls that changed a value
    uint64_t changesTried = 0; // how many of them the last write took
    uint64_t syncAsked = 0;
    uint64_t syncAnswered = 0; // the last sync a write (or nothing to write) answered
    bool writing = false;
    bool stop = false;
    bool ended = false;
};

SettingsWriter::SettingsWriter(std::unique_ptr<SettingsFile> file)
    : shared_(std::make_shared<Shared>())
{
    values_ = file->readAll();
    shared_->file = std::move(file);
}

SettingsWriter::~SettingsWriter()
{
    if (!thread_.joinable())
        return;
    std::unique_lock lk(shared_->lock);
    shared_->stop = true;
    shared_->changed.notify_all();
    // What is pending is written first; a home folder that never answers is left to the
    // thread, which keeps what it works on alive.
    const bool ended = shared_->done.wait_for(
        lk, std::chrono::milliseconds(kSyncWaitMs), [this] { return shared_->ended; });
    lk.unlock();
    if (ended) {
        thread_.join();
    } else {
        std::fprintf(stderr,
            "Quillmora: the window places could not be written in time; the desk ends without them.\n");
        thread_.detach();
    }
}

QString SettingsWriter::value(const QString &section, const QString &key) const
{
    const auto found = values_.find(storeKey(section, key));
    return found == values_.end() ? QString() : found->second;
}

void SettingsWriter::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString k = storeKey(section, key);
    const auto found = values_.find(k);
    if (found != values_.end() && found->second == value)
        return;
    values_[k] = value;
    {
        std::lock_guard lk(shared_->lock);
        shared_->pending[k] = value;
        ++shared_->changes;
    }
    if (!thread_.joinable())
        thread_ = std::thread(&SettingsWriter::run, shared_);
    shared_->changed.notify_all();
}

void SettingsWriter::sync()
{
    if (!thread_.joinable())
        return;
    std::unique_lock lk(shared_->lock);
    const uint64_t ticket = ++shared_->syncAsked;
    shared_->changed.notify_all();
    const bool answered = shared_->done.wait_for(lk, std::chrono::milliseconds(kSyncWaitMs),
        [&] { return shared_->ended || shared_->syncAnswered >= ticket; });
    if (!answered)
        std::fprintf(stderr, "Quillmora: the window places are still being written.\n");
}

bool SettingsWriter::allWritten() const
{
    std::lock_guard lk(shared_->lock);
    return shared_->pending.empty() && !shared_->writing;
}

void SettingsWriter::run(std::shared_ptr<Shared> s)
{
    (void)pthread_setname_np(pthread_self(), "settings writer");
    bool failing = false;
    bool triedSinceStop = false;
    std::unique_lock lk(s->lock);
    for (;;) {
        // A failed write is tried again with the next change or a sync, not at once: a
        // folder that refuses would otherwise be asked without end.
        s->changed.wait(lk, [&] {
            return s->stop || s->syncAsked != s->syncAnswered
                || (!s->pending.empty() && s->changes != s->changesTried);
        });
        if (s->pending.empty() || (s->stop && triedSinceStop)) {
            s->syncAnswered = s->syncAsked;
            s->done.notify_all();
            if (s->stop)
                break;
            continue;
        }
        // A mode switch stores the places of many windows one after another: one write.
        if (!s->stop && s->syncAsked == s->syncAnswered)
            s->changed.wait_for(lk, std::chrono::milliseconds(kGatherMs),
                [&] { return s->stop || s->syncAsked != s->syncAnswered; });
        triedSinceStop = s->stop;
        const uint64_t ticket = s->syncAsked;
        std::map<QString, QString> batch = std::exchange(s->pending, {});
        s->changesTried = s->changes;
        s->writing = true;
        lk.unlock();
        const bool ok = s->file->write(batch);
        lk.lock();
        s->writing = false;
        if (!ok) {
            // Kept for the next write, under any newer value of the same key.
            for (auto &[key, value] : batch)
                s->pending.try_emplace(key, std::move(value));
            if (!failing)
                std::fprintf(stderr,
                    "Quillmora: the window places could not be written; they are tried again at the next "
                    "change.\n");
        }
        failing = !ok;
        s->syncAnswered = ticket;
        s->done.notify_all();
    }
    // The file's own end (QSettings writes what it holds) on the thread that used it, not
    // in the program's static end.
    lk.unlock();
    s->file.reset();
    lk.lock();
    s->ended = true;
    s->done.notify_all();
}

std::unique_ptr<SettingsFile> makeQSettingsFile(const QString &iniPath)
{
    return std::make_unique<QSettingsFile>(iniPath);
}

} // namespace quill

#include "maintenance/model/BackupJob.h"

#include "core/IniWriteBehind.h"

#include <QMetaObject>
#include <QPointer>

namespace quill {

BackupJob::BackupJob(Work work, QObject *parent)
    : QObject(parent)
    , work_(std::move(work))
{
}

BackupJob::~BackupJob()
{
    wait();
}

void BackupJob::start()
{
    // The worker copies the files as they lie on the disk; the levels still written behind
    // land first (the worker's own reads do not look for them).
    iniWriteBehind().flushAll();
    QPointer<BackupJob> self(this);
    thread_.reset(QThread::create([this, self] {
        backup::Progress progress;
        progress.step = [self](const QString &text) {
            QMetaObject::invokeMethod(
                self,
                [self, text] {
                    if (self)
                        emit self->step(text);
                },
                Qt::QueuedConnection);
        };
        // About two hundred counts however many files: the GUI thread paints them, it does
        // not queue one per file.
        progress.files = [self](int done, int total) {
            const int every = std::max(1, total / 200);
            if (done % every != 0 && done != total)
                return;
            QMetaObject::invokeMethod(
                self,
                [self, done, total] {
                    if (self)
                        emit self->files(done, total);
                },
                Qt::QueuedConnection);
        };
        const backup::Outcome outcome = work_(progress);
        QMetaObject::invokeMethod(
            self,
            [self, outcome] {
                if (self)
                    emit self->finished(outcome);
            },
            Qt::QueuedConnection);
    }));
    thread_->setObjectName(QStringLiteral("backup"));
    thread_->start(QThread::LowPriority);
}

void BackupJob::wait()
{
    if (thread_)
        thread_->wait();
}

} // namespace quill

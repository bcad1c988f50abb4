#pragma once

#include "maintenance/model/BackupRunner.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace quill {

// Runs a backup or a restore on a worker thread, so that the GUI thread, and with it the
// output clock, never waits for a disk. The work shares nothing with the desk: its steps
// and file counts come back as queued signals, its outcome as finished, all on the thread
// that started it.
class BackupJob : public QObject {
    Q_OBJECT
public:
    using Work = std::function<backup::Outcome(const backup::Progress &)>;
    explicit BackupJob(Work work, QObject *parent = nullptr);
    ~BackupJob() override;

    void start();
    bool running() const { return thread_ && thread_->isRunning(); }
    // Waits for the work to end (the program closing mid-copy, and the tests).
    void wait();

signals:
    void step(const QString &text);
    void files(int done, int total);
    void finished(const quill::backup::Outcome &outcome);

private:
    Work work_;
    std::unique_ptr<QThread> thread_;
};

} // namespace quill

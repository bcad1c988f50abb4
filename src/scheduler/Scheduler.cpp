#include "scheduler/Scheduler.h"

#include "core/DeskState.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <QLabel>

#include <QStringList>

namespace quill {

Scheduler &Scheduler::instance()
{
    return singletonWindow<Scheduler>();
}

Scheduler::Scheduler()
{
    setObjectName(QStringLiteral("Scheduler"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
}

void Scheduler::setRecordMode(bool on)
{
    myRecordMode = on;
    if (on)
        recordStart_ = clock().now();
}

void Scheduler::recordEvent(const QString &text, const QString &eventKind)
{
    if (!myRecordMode)
        return;
    static const QStringList known {QStringLiteral("Sequence Button"), QStringLiteral("Start Media File"),
        QStringLiteral("Stop Playback"), QStringLiteral("Pause Playback"),
        QStringLiteral("Blackout Playback"), QStringLiteral("Restore Blackout"), QStringLiteral("Strobe All"),
        QStringLiteral("Strobe All Off"), QStringLiteral("Strobe Chase Off")};
    EventRow row;
    if (known.contains(eventKind)) {
        row.text = text;
        row.kind = eventKind;
        row.trigger = QStringLiteral("Relative Time");
        row.startTime = recordStart_;
        row.playback = desk().currentPlayback;
    } else {
        row.empty = true;
    }
    rows_.push_back(row);
}

void Scheduler::loadschedule(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        FileDialogRequest request;
        request.title = QStringLiteral("Open Schedule File");
        request.folder = QDir(programFolder()).filePath(QStringLiteral("Sequences"));
        request.filter = QStringLiteral("(*.QSC)|*.QSC");
        const std::optional<QString> chosen = dialogs().openFile(request);
        if (!chosen || chosen->isEmpty())
            return;
        file = *chosen;
    }
    // The schedule's events are read into the grid here once the scheduler has its reader.
    currentSchedule = file;
}

void Scheduler::Command2_Click(int32_t Index)
{
    if (Index == 1) {
        scheduleRunning = false;
        relativetimego = false;
        lblStatus->setText(QStringLiteral("All Events Stopped"));
        // Each through the panel's stop of the current playback, which also hands the
        // playback's held channels back.
        for (int32_t p = 1; p <= 8; ++p) {
            desk().currentPlayback = p;
            Main::instance().stopchase(1, true);
        }
        return;
    }
    // The scheduler's other buttons come with the scheduler.
    if (Index != 0)
        return;
    scheduleRunning = true;
    lblStatus->setText(QStringLiteral("No Events Active"));
}

} // namespace quill

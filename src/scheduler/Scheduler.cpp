#include "scheduler/Scheduler.h"

#include "core/DeskState.h"
#include "core/WindowRegistry.h"
#include "platform/Clock.h"

#include <QStringList>

namespace quill {

Scheduler &Scheduler::instance()
{
    return singletonWindow<Scheduler>();
}

Scheduler::Scheduler()
{
    setObjectName(QStringLiteral("Scheduler"));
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

} // namespace quill

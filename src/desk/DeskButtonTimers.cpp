// The desk's daily button timers: the clock check every 26th output tick, the press or
// release it hands on, and the timer mark of the buttons that have a switch-on time. The
// file and the rule of when an action is due are ButtonTimers'; the check reads the file
// as ButtonTimerSchedule holds it in memory, never the disk.
#include "desk/DeskButtonTimers.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeskPages.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Clock.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

namespace quill {

DeskButtonTimers::DeskButtonTimers(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskButtonTimers::reportTimerProblem(const QString &text)
{
    // The check runs every 1.3 s on the output tick: a box there would hold the output, and
    // one failure would come back box after box.
    if (text == lastTimerProblem_)
        return;
    lastTimerProblem_ = text;
    miscGlobalFunctions::showStatusText(text);
}

void DeskButtonTimers::followTimerFile(const QString &show)
{
    // The path is made again only for another show; a save of the desk's own since the last
    // look is read again.
    if (show != timerScheduleShow_) {
        timerScheduleShow_ = show;
        timerSchedule_.follow(ButtonTimers::fileOfShow(show));
    } else {
        timerSchedule_.follow(timerSchedule_.path());
    }
}

void DeskButtonTimers::checkTimers()
{
    const QString &show = desk().currentShowName;
    if (show.isEmpty())
        return;
    followTimerFile(show);
    const QDateTime now = clock().now();
    QString error;
    const std::optional<TimerEvent> due = timerSchedule_.dueEvent(now, &error);
    if (!error.isEmpty()) {
        reportTimerProblem(QStringLiteral("Button timers: %1").arg(error));
        return;
    }
    const TimerFiring::Decision decision = timerFiring_.decide(due, now, desk_.pages);
    if (!decision.problem.isEmpty())
        reportTimerProblem(decision.problem);
    if (!decision.fire)
        return;
    // The press runs once the tick is over: loading a sequence, or a message it gives, must
    // never hold the output step.
    const TimerEvent e = *decision.fire;
    QMetaObject::invokeMethod(
        &desk_, [this, e] { fireButtonTimerEvent(e.page, e.button, e.switchOn); }, Qt::QueuedConnection);
}

void DeskButtonTimers::fireButtonTimerEvent(const QString &page, const QString &button, bool switchOn)
{
    try {
        if (page != desk_.currentPage) {
            int32_t tab = 0;
            for (size_t i = 1; i < desk_.pageTabs->cmdPages.size() && tab == 0; ++i)
                if (desk_.pageTabs->cmdPages[i]->toolTip() == page)
                    tab = int32_t(i);
            if (tab == 0) {
                reportTimerProblem(QStringLiteral(
                    "Button timer: the show has no page \"%1\"; button \"%2\" was not switched.")
                                       .arg(page, button));
                return;
            }
            desk_.pageTabs->cmdPages_Click(tab);
            if (desk_.currentPage != page)
                return; // the page could not be shown; it said why
        }
        int32_t index = 0;
        for (int32_t i = 1;
             i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()) && index == 0; ++i)
            if (desk_.buttonName(i) == button)
                index = i;
        if (index == 0) {
            reportTimerProblem(
                QStringLiteral("Button timer: page \"%1\" has no button \"%2\"; nothing was switched.")
                    .arg(page, button));
            return;
        }
        const QString state = desk_.buttonState(index);
        const bool off = state.right(3) == QStringLiteral("off");
        if (off != switchOn)
            return;
        if (switchOn && deskPages::kindOfState(state) == deskPages::ButtonKind::Sequence) {
            const QString file
                = QDir(desk_.pageFolder(page)).filePath(button.trimmed() + QStringLiteral(".QSQ"));
            if (!QFileInfo::exists(file)) {
                reportTimerProblem(
                    QStringLiteral("Button timer: the sequence of button \"%1\" is missing: %2")
                        .arg(button, file));
                return;
            }
        }
        // A click at the button's top-left corner, as every input presses a button.
        desk_.buttonPress->cmdSequence_MouseUp(index, 1, 0, 0, 0);
    } catch (const std::exception &e) {
        reportTimerProblem(QStringLiteral("Button timer: ") + describeError(e));
    }
}

bool DeskButtonTimers::hasTimerMark(const QString &name) const
{
    const QString show = desk().currentShowName;
    if (show.isEmpty() || name.isEmpty())
        return false;
    const QString file = ButtonTimers::fileOfShow(show);
    const QFileInfo info(file);
    if (!info.exists())
        return false;
    TimerMarks &m = timerMarks_;
    if (!m.read || m.file != file || m.page != desk_.currentPage || m.modified != info.lastModified()
        || m.size != info.size()) {
        m.names = ButtonTimers(file).activeButtons(desk_.currentPage);
        m.file = file;
        m.page = desk_.currentPage;
        m.modified = info.lastModified();
        m.size = info.size();
        m.read = true;
    }
    return m.names.contains(name.toLower());
}

} // namespace quill

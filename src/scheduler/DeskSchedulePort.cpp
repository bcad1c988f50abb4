#include "scheduler/DeskSchedulePort.h"

#include "core/DeskState.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "programming/PanelTransport.h"
#include "scheduler/Scheduler.h"
#include "show/DeskComposition.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QFileInfo>
#include <QTimer>

namespace quill {

void DeskSchedulePort::stopChase(int32_t playback)
{
    desk().currentPlayback = static_cast<int16_t>(playback);
    Main::instance().stopchase(1, true);
}

void DeskSchedulePort::pressPanelStop()
{
    // Not the left button: the panel's stop then leaves the schedule running.
    Main::instance().transport().BT_OFf_MouseDown(Qt::RightButton, 0, 0, 0);
}

bool DeskSchedulePort::fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

void DeskSchedulePort::startMultiButton(const QString &path)
{
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    deskWindow.clearMultiCollection();
    deskWindow.loadMultiButton(0, path);
    deskWindow.executeMulti(0, true);
}

void DeskSchedulePort::releaseMultiButtons()
{
    frmSequenceShortcuts::instance().clearMultiCollection();
}

bool DeskSchedulePort::soundInputListening()
{
    return tickEngines().soundInput.listening();
}

void DeskSchedulePort::restartSoundInput()
{
    // Through the Audio Trigger window, whose device box names the device to listen to; a
    // stop first, so that the start button's toggle starts it whatever state it was left in.
    BeatDetect &window = BeatDetect::instance();
    window.showWindow();
    window.DoStop();
    window.StartButton_Click();
}

void DeskSchedulePort::message(const QString &text)
{
    showMessage(text);
}

void DeskSchedulePort::notice(const QString &text)
{
    miscGlobalFunctions::showStatusText(text);
}

void DeskSchedulePort::closeScheduler()
{
    // Closed once the row's execution has returned: the runner is still on the stack.
    if (Scheduler::isLoaded())
        QTimer::singleShot(
            0, &Scheduler::instance(), [w = &Scheduler::instance()] { w->exitschedulerclick_Click(); });
}

void DeskSchedulePort::timeCodeOff()
{
    // The time code comes in through the window's MIDI input; without the window there is none.
    if (Scheduler::isLoaded())
        Scheduler::instance().switchTimeCodeOff();
}

} // namespace quill

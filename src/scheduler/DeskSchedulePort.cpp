#include "scheduler/DeskSchedulePort.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "show/DeskComposition.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QFileInfo>
#include <QTimer>

namespace quill {

namespace {

frmMediaPlayer::MediaPlayerControl &player(int n)
{
    frmMediaPlayer &media = frmMediaPlayer::instance();
    return n == 2 ? media.MediaPlayer2 : media.MediaPlayer1;
}

} // namespace

int32_t DeskSchedulePort::playbackCount()
{
    // The highest playback number: windows are numbered as they were asked for, so
    // playback 12 may exist beside four windows in all.
    const frmPlayBackManager &manager = frmPlayBackManager::instance();
    int32_t highest = manager.DocumentCount;
    for (const QPointer<frmPlayBackControl> &w : manager.playbackWindows)
        if (w)
            highest = std::max(highest, w->myPlaybackNumber);
    return highest;
}

int32_t DeskSchedulePort::currentPlayback()
{
    return desk().currentPlayback;
}

void DeskSchedulePort::setCurrentPlayback(int32_t playback)
{
    desk().currentPlayback = static_cast<int16_t>(playback);
}

bool DeskSchedulePort::playSequence(int32_t playback, const QString &path)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // A playback without a window gets one first, so that the sequence plays on this very
    // row instead of on its next run.
    if (!manager.findOrCreatePlayback(playback, false, true))
        return false;
    int32_t doc = playback;
    manager.loadSequenceInDoc(doc, path, false, true, 100);
    manager.playLoadedSequence(static_cast<int16_t>(playback), true, false, false);
    return true;
}

void DeskSchedulePort::stopPlayback(int32_t playback)
{
    frmPlayBackManager::instance().stopLoadedSequence(static_cast<int16_t>(playback));
}

void DeskSchedulePort::togglePlaybackPause(int32_t playback)
{
    frmPlayBackManager::instance().setTimerStatus(playback, false);
}

bool DeskSchedulePort::playbackRunning(int32_t playback)
{
    return frmPlayBackManager::instance().getChaserFlag(playback);
}

void DeskSchedulePort::blackOutPlayback(int32_t playback, bool restore, bool all)
{
    // The state handed over is the lit flag the playback is taken to have, which the call
    // then flips: a blackout takes it as lit, so it ends dark; a restore as dark, so it ends
    // lit, whatever it was before.
    frmPlayBackManager::instance().blackOutPlaybacks(playback, !restore, all, false, false);
}

void DeskSchedulePort::stopChase(int32_t playback)
{
    desk().currentPlayback = static_cast<int16_t>(playback);
    Main::instance().stopchase(1, true);
}

void DeskSchedulePort::pressPanelStop()
{
    // Not the left button: the panel's stop then leaves the schedule running.
    Main::instance().BT_OFf_MouseDown(Qt::RightButton, 0, 0, 0);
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

void DeskSchedulePort::refreshDeskPage()
{
    frmSequenceShortcuts::instance().refreshPageOnly();
}

bool DeskSchedulePort::mediaPlaying(int n)
{
    return player(n).playing;
}

bool DeskSchedulePort::mediaFinished(int n)
{
    return player(n).atEnd();
}

double DeskSchedulePort::mediaPosition(int n)
{
    // A player with no backend (the window never opened) cannot tell.
    const frmMediaPlayer::MediaPlayerControl &p = player(n);
    return p.backend() ? p.currentPosition() : -1;
}

void DeskSchedulePort::setMediaPosition(int n, double seconds)
{
    player(n).setCurrentPosition(seconds);
}

void DeskSchedulePort::startMedia(int n, const QString &path)
{
    frmMediaPlayer &media = frmMediaPlayer::instance();
    // A schedule's file plays once, so that a playlist row can follow its end.
    media.MediaPlayer1.setPlayCount(1);
    frmMediaPlayer::MediaPlayerControl &p = player(n);
    p.pause();
    p.playing = false;
    p.URL = path;
    p.play();
    media.show();
}

void DeskSchedulePort::pauseMedia(int n)
{
    frmMediaPlayer::MediaPlayerControl &p = player(n);
    p.pause();
    p.playing = false;
}

void DeskSchedulePort::resumeMedia(int n)
{
    player(n).play();
}

void DeskSchedulePort::stopMedia(int n)
{
    player(n).stop();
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
        QTimer::singleShot(0, &Scheduler::instance(), [w = &Scheduler::instance()] { w->exitschedulerclick_Click(); });
}

void DeskSchedulePort::timeCodeOff()
{
    // The time code comes in through the window's MIDI input; without the window there is none.
    if (Scheduler::isLoaded())
        Scheduler::instance().switchTimeCodeOff();
}

} // namespace quill

#include "cuelist/DeskPlaybackVerbs.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackChaseMode.h"
#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryClaims.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "programming/Main.h"

#include <QPushButton>

namespace quill {

void setDeskChaseMode(PlaybackSet::Entry &playback, int32_t mode, bool save)
{
    const float detected = BeatDetect::instance().getBpm();
    chasemode::set(playback, mode, detected);
    QString error;
    if (save && !chasemode::save(playback, detected, &error))
        frmPlayBackManager::instance().reportToOperator(error);
}

bool loadDeskSequence(PlaybackSet::Entry &playback, const QString &path, int32_t crossFade)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    QString error;
    QStringList told;
    // A copy: the load names the playback's file anew.
    const bool loaded = playbackSet().loadSequence(playback, QString(path), crossFade, &error, &told);
    for (const QString &text : told)
        manager.reportToOperator(text);
    if (!loaded) {
        if (!error.isEmpty())
            manager.reportToOperator(error);
        return false;
    }
    // The load itself took the grand blackout as it stands.
    if (playback.transportView)
        transport::sequenceLoaded(playback);
    else
        showSequenceName(playback);
    return true;
}

void showSequenceName(PlaybackSet::Entry &playback)
{
    Main &panel = Main::instance();
    panel.cmdAllPlaybacks->setText(panel.returnSequenceNameForCurrentChaser());
    playbackentry::takeActiveCaption(playback);
}

namespace {

frmMediaPlayer::MediaPlayerControl &player(int n)
{
    frmMediaPlayer &media = frmMediaPlayer::instance();
    return n == 2 ? media.MediaPlayer2 : media.MediaPlayer1;
}

} // namespace

int32_t DeskPlaybackVerbs::playbackCount()
{
    // The highest playback number: windows are numbered as they were asked for, so
    // playback 12 may exist beside four windows in all.
    int32_t highest = frmPlayBackManager::instance().DocumentCount;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) { highest = std::max(highest, p.number); });
    return highest;
}

int32_t DeskPlaybackVerbs::currentPlayback()
{
    return desk().currentPlayback;
}

void DeskPlaybackVerbs::setCurrentPlayback(int32_t playback)
{
    desk().currentPlayback = static_cast<int16_t>(playback);
}

bool DeskPlaybackVerbs::playSequence(int32_t playback, const QString &path)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // A missing playback is made first, shown, so that the sequence plays on this very
    // row instead of on its next run.
    if (!manager.findOrCreatePlayback(playback, false, true))
        return false;
    int32_t doc = playback;
    manager.loadSequenceInDoc(doc, path, false, true, 100);
    manager.playLoadedSequence(static_cast<int16_t>(playback), true, false, false);
    return true;
}

void DeskPlaybackVerbs::stopPlayback(int32_t playback)
{
    frmPlayBackManager::instance().stopLoadedSequence(static_cast<int16_t>(playback));
}

void DeskPlaybackVerbs::togglePlaybackPause(int32_t playback)
{
    frmPlayBackManager::instance().setTimerStatus(playback, false);
}

bool DeskPlaybackVerbs::playbackRunning(int32_t playback)
{
    return frmPlayBackManager::instance().getChaserFlag(playback);
}

void DeskPlaybackVerbs::blackOutPlayback(int32_t playback, bool restore, bool all)
{
    // The state handed over is the lit flag the playback is taken to have, which the call
    // then flips: a blackout takes it as lit, so it ends dark; a restore as dark, so it ends
    // lit, whatever it was before.
    frmPlayBackManager::instance().blackOutPlaybacks(playback, !restore, all, false, false);
}

void DeskPlaybackVerbs::refreshDeskPage()
{
    frmSequenceShortcuts::instance().refreshPageOnly();
}

bool DeskPlaybackVerbs::mediaPlaying(int n)
{
    return player(n).playing;
}

bool DeskPlaybackVerbs::mediaFinished(int n)
{
    return player(n).atEnd();
}

double DeskPlaybackVerbs::mediaPosition(int n)
{
    // A player with no backend (the window never opened) cannot tell.
    const frmMediaPlayer::MediaPlayerControl &p = player(n);
    return p.backend() ? p.currentPosition() : -1;
}

void DeskPlaybackVerbs::setMediaPosition(int n, double seconds)
{
    player(n).setCurrentPosition(seconds);
}

void DeskPlaybackVerbs::startMedia(int n, const QString &path)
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

void DeskPlaybackVerbs::pauseMedia(int n)
{
    frmMediaPlayer::MediaPlayerControl &p = player(n);
    p.pause();
    p.playing = false;
}

void DeskPlaybackVerbs::resumeMedia(int n)
{
    player(n).play();
}

void DeskPlaybackVerbs::stopMedia(int n)
{
    player(n).stop();
}

} // namespace quill

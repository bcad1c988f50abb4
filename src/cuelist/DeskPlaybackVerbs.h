#pragma once

#include "cuelist/model/PlaybackSet.h"
#include "cuelist/model/PlaybackVerbs.h"

namespace quill {

// The playback's chase mode (see chasemode::set) with the beat detector's tempo; with
// save its loaded file keeps the new trigger, and what failed is told to the operator.
void setDeskChaseMode(PlaybackSet::Entry &playback, int32_t mode, bool save);
// The sequence file loads into the playback (see PlaybackSet::loadSequence) and the
// operator is told what the load found; its channels then stand under the desk's grand
// blackout and what shows the playback names the sequence. False when the file was
// refused: the playback keeps what it had.
bool loadDeskSequence(PlaybackSet::Entry &playback, const QString &path, int32_t crossFade);
// The programming panel's playback button and the playback's caption name the sequence it
// holds now (its window, when it has one, shows the caption).
void showSequenceName(PlaybackSet::Entry &playback);

// The playbacks and the video window's players on the desk: the playback manager's load,
// play, stop, pause and blackout, the button desk's page faces and the media window's two
// players, each through the operation the desk's own windows call. The schedule's and the
// step commands' desk ports take these verbs from here, so both act alike.
class DeskPlaybackVerbs : public virtual PlaybackVerbs {
public:
    int32_t playbackCount() override;
    int32_t currentPlayback() override;
    void setCurrentPlayback(int32_t playback) override;
    bool playSequence(int32_t playback, const QString &path) override;
    void stopPlayback(int32_t playback) override;
    void togglePlaybackPause(int32_t playback) override;
    bool playbackRunning(int32_t playback) override;
    void blackOutPlayback(int32_t playback, bool restore, bool all) override;
    void refreshDeskPage() override;
    bool mediaPlaying(int player) override;
    bool mediaFinished(int player) override;
    double mediaPosition(int player) override;
    void setMediaPosition(int player, double seconds) override;
    void startMedia(int player, const QString &path) override;
    void pauseMedia(int player) override;
    void resumeMedia(int player) override;
    void stopMedia(int player) override;
};

} // namespace quill

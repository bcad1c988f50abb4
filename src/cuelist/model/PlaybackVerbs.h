#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// The playbacks and the video window's two players as the desk's automatic callers drive
// them: the schedule runner and the cuelist step commands. One port for both, so that a
// stop, a pause or a media start from a schedule row and from a cuelist step is the same
// operation; each caller's own verbs stay on its own port (schedule::SchedulePort,
// StepCommandDesk), which extends this one. The desk's own (engine/DeskPlaybackVerbs.h)
// calls the operations its windows call; tests use recording fakes. Playback numbers run
// from 1 to playbackCount(); players are 1 and 2. GUI thread only.
class PlaybackVerbs {
public:
    virtual ~PlaybackVerbs() = default;

    // ---- playbacks ----
    // The highest playback number the desk has.
    virtual int32_t playbackCount() = 0;
    virtual int32_t currentPlayback() = 0;
    virtual void setCurrentPlayback(int32_t playback) = 0;
    // Loads the sequence file into the playback, creating the playback when it has none,
    // and plays it with a fade from the current look at dimmer 100. False, after nothing
    // was started, when the playback cannot be made.
    virtual bool playSequence(int32_t playback, const QString &path) = 0;
    // Clears the playback unless it stands at priority 10.
    virtual void stopPlayback(int32_t playback) = 0;
    // Toggles the playback's run and pause (the playback window's own pause).
    virtual void togglePlaybackPause(int32_t playback) = 0;
    // The playback's step timer runs.
    virtual bool playbackRunning(int32_t playback) = 0;
    // Blacks out (restore false) or restores the playback, or with all every shown one.
    virtual void blackOutPlayback(int32_t playback, bool restore, bool all) = 0;
    // The button desk's page faces follow what runs now.
    virtual void refreshDeskPage() = 0;

    // ---- the video window's players ----
    virtual bool mediaPlaying(int player) = 0;
    // The player has played its file to the end.
    virtual bool mediaFinished(int player) = 0;
    // Position in seconds; negative when the player cannot tell.
    virtual double mediaPosition(int player) = 0;
    virtual void setMediaPosition(int player, double seconds) = 0;
    // Pauses the player, gives it the file and plays it once, and shows the video window.
    virtual void startMedia(int player, const QString &path) = 0;
    virtual void pauseMedia(int player) = 0;
    // The player plays on with the file it has.
    virtual void resumeMedia(int player) = 0;
    virtual void stopMedia(int player) = 0;
};

} // namespace quill

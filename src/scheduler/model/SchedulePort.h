#pragma once

#include <QString>
#include <cstdint>

namespace quill::schedule {

// What the schedule runner needs of the desk: the operations the desk's own windows call
// (the playback manager's, the programming panel's stop, the button desk's multi buttons
// and page) and the video window's two players. The desk's adapter (DeskSchedulePort)
// calls those operations; tests use a recording fake. Playback numbers run from 1 to
// playbackCount(); players are 1 and 2.
class SchedulePort {
public:
    virtual ~SchedulePort() = default;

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
    // The programming panel's stop of the current playback (which also hands its held
    // channels back), for the playback made current first.
    virtual void stopChase(int32_t playback) = 0;
    // The programming panel's stop control pressed with a button other than the left one:
    // it leaves the schedule running.
    virtual void pressPanelStop() = 0;

    // ---- the button desk ----
    virtual bool fileExists(const QString &path) = 0;
    // Releases the page's multi buttons that are on, reads the .MUL file's members and
    // turns them on.
    virtual void startMultiButton(const QString &path) = 0;
    virtual void releaseMultiButtons() = 0;
    // The page's faces follow what runs now.
    virtual void refreshDeskPage() = 0;

    // ---- the video window's players ----
    virtual bool mediaPlaying(int player) = 0;
    // The player has played its file to the end.
    virtual bool mediaFinished(int player) = 0;
    // Position in seconds; negative when the player cannot tell.
    virtual double mediaPosition(int player) = 0;
    virtual void setMediaPosition(int player, double seconds) = 0;
    // Pauses the player, gives it the file and plays it, and shows the video window.
    virtual void startMedia(int player, const QString &path) = 0;
    virtual void pauseMedia(int player) = 0;
    virtual void resumeMedia(int player) = 0;
    virtual void stopMedia(int player) = 0;

    // ---- the sound input ----
    // The desk's sound input is being listened to.
    virtual bool soundInputListening() = 0;
    // The sound input starts afresh: its window shown, the capture stopped and started again.
    virtual void restartSoundInput() = 0;

    // ---- the scheduler's own window ----
    // A box with an OK button. The runner has stopped its timer before it asks.
    virtual void message(const QString &text) = 0;
    // One line on the desk's status line, for what a run cannot do and must not stop for.
    virtual void notice(const QString &text) = 0;
    // A failed event closes the scheduler window.
    virtual void closeScheduler() = 0;
    // The run stopped while time code was on: the MIDI input goes back to the desk.
    virtual void timeCodeOff() = 0;
};

} // namespace quill::schedule

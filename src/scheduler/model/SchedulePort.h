#pragma once

#include "cuelist/model/PlaybackVerbs.h"

#include <QString>
#include <cstdint>

namespace quill::schedule {

// What the schedule runner needs of the desk: the playbacks and the video window's two
// players it shares with the step commands (PlaybackVerbs), and its own: the programming
// panel's stop, the button desk's multi buttons, the sound input and the scheduler window.
// The desk's adapter (DeskSchedulePort) calls the operations the desk's own windows call;
// tests use a recording fake.
class SchedulePort : public virtual PlaybackVerbs {
public:
    // ---- the programming panel ----
    // The panel's stop of the current playback (which also hands its held channels back),
    // for the playback made current first.
    virtual void stopChase(int32_t playback) = 0;
    // The panel's stop control pressed with a button other than the left one: it leaves
    // the schedule running.
    virtual void pressPanelStop() = 0;

    // ---- the button desk ----
    virtual bool fileExists(const QString &path) = 0;
    // Releases the page's multi buttons that are on, reads the .MUL file's members and
    // turns them on.
    virtual void startMultiButton(const QString &path) = 0;
    virtual void releaseMultiButtons() = 0;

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

#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>

// The scenes of one playback as the desk records, programs, copies, inserts and deletes
// them, the same whether a window shows the playback or not. What follows in a window (the
// grid shown again, the step entered) is the window's; the desk's commands call these on
// the playback's entry.
namespace quill::playbackentry {

// Every table of the playback for steps 0..n + 5 and the desk's channels, recording
// nothing however empty the cuelist is. A table that cannot grow is told; false then.
bool growStepTables(PlaybackSet::Entry &playback, int32_t n);
// Room for the step in every table; false, with nothing grown, outside 0..32767.
bool makeRoomForStep(PlaybackSet::Entry &playback, int32_t step);

// The level becomes the channel's level in that step where the priorities let the playback
// have the channel; a step past the tables ends the cuelist there, one past its last step
// lengthens it. A loaded playback so changed is altered and named by its file's base name.
// A channel outside 1..channelCount or a step outside 0..32767 changes nothing.
void takeChaserValue(PlaybackSet::Entry &playback, int32_t channel, int32_t step, int32_t value);
// The channel's level in that step (0 outside the tables); a step at or past the last one
// makes the cuelist end there.
int32_t chaserValue(PlaybackSet::Entry &playback, int32_t channel, int32_t step);

// The live output of the channels the playback owns goes into its current step, with the
// panel's times; nothing while it records with "record plus last". False with the reason
// in error when the current step lies outside the cuelist's range.
bool updateCurrentScene(PlaybackSet::Entry &playback, QString *error = nullptr);

// The desk's scene clipboard takes the levels of the playback's current step.
void copyScene(const PlaybackSet::Entry &playback);
// The clipboard's levels into the current step (step 1 before the first), each only where
// the playback may take its channel.
void pasteSceneLevels(PlaybackSet::Entry &playback);
// A scene is inserted at the current step: the steps from there move one on with their
// preset events, and the clipboard takes the look the new scene gets (the live levels, or
// with blackoutScene dark intensity and colour over the current step's other levels), for
// the caller to paste. False, with nothing changed, when the cuelist cannot take a step
// more or its current step lies outside it.
bool insertScene(PlaybackSet::Entry &playback, bool blackoutScene);
// The current scene goes: the later steps move down with their preset events. False, with
// nothing changed, for an empty cuelist.
bool deleteScene(PlaybackSet::Entry &playback);

// The operations of the scene clipboard as the desk's Edit menu runs them on a playback,
// shown or not. The clipboard's source is the playback and step it was copied from (0 for
// none: the times then become 0).
// The times of the source step go into the current step of the playback; an error is told.
void takeSourceTimes(PlaybackSet::Entry &playback, int32_t sourcePlayback, int32_t sourceStep);
// Paste: the clipboard's levels and the source's times into the current step, which the
// playback then enters again (one step back and forward). False, told, when it fails.
bool pasteScene(PlaybackSet::Entry &playback, int32_t sourcePlayback, int32_t sourceStep);
// Insert Scene: a scene inserted at the current step (insertScene) and the clipboard pasted
// into it. False with nothing changed when no scene can be inserted.
bool insertAndPasteScene(
    PlaybackSet::Entry &playback, bool blackoutScene, int32_t sourcePlayback, int32_t sourceStep);
// Delete Scene: the current scene goes and the playback steps back; what shows its steps
// shows them again. False with nothing changed for an empty cuelist.
bool deleteSceneAndStepBack(PlaybackSet::Entry &playback);

// Everything the playback held of its sequence goes: no steps, no file, no preset events,
// blackout released, priority 5, neither live nor altered. A stand-alone channel keeps its
// levels.
void clearSequence(PlaybackSet::Entry &playback);

// The loaded file; empty while the playback fades out to clear (it counts as free then)
// unless overRide.
QString currentSequence(const PlaybackSet::Entry &playback, bool overRide);
// The name the control palette lists a live or altered playback under; "No" for one that
// is neither.
QString liveAlias(const PlaybackSet::Entry &playback);

} // namespace quill::playbackentry

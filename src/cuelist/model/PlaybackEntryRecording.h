#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>

// A scene recorded into a playback, its tables sized and its step count set, the same
// whether the playback window's Rec and Rec+ buttons ask or a desk command does, and with
// no window at all.
namespace quill {

// What shows a playback's scenes (its window, while one is made around the entry); told
// after the operation changed them. None of it changes the entry.
class PlaybackSceneView {
public:
    // The recorded scene is the current step: the step display and the panel's time boxes
    // show it (told only while no scene is being added).
    virtual void sceneTaken() = 0;
    // A scene was recorded (added: as a new step): the grid shows the steps again, and a
    // hidden window that now holds its first added scene is shown.
    virtual void sceneRecorded(bool added) = 0;
    // Steps were removed: the grid shows the steps again.
    virtual void stepsChanged() = 0;
    // The loaded sequence was forgotten: the grid is emptied.
    virtual void sequenceCleared() { }

protected:
    ~PlaybackSceneView() = default;
};

namespace playbackentry {

// The live output of the channels the playback owns becomes the current step with the
// panel's times (and the step's name "Scene n" when it has none), and the playback moves
// on to the next step; on step 0 it goes to step 1 on Auto Trigger first, and the scene
// recorded over an empty cuelist is its first. addScene (Rec+) records into the step after
// the current one, as a new step after the last when it stands on the last, and holds
// there with "record plus last". False, told to the operator, with nothing recorded for a
// cuelist full at 32767 steps or a step outside its range.
bool recordScene(PlaybackSet::Entry &playback, bool addScene);
// Why Rec+ cannot record into this playback now, empty when it can: while a chase of
// several steps runs, the scene after the current one would be written over with the look
// of a fade half-way through.
QString recordAndAddRefusal(const PlaybackSet::Entry &playback);

// Every table of the playback for n + 5 steps; n comes back increased by 5. An empty
// cuelist then records the current output into its first scene's place (its step count
// stays 0).
void sizeForSteps(PlaybackSet::Entry &playback, int32_t &n);
// The cuelist ends at that step count, its tables sized for it.
void setStepCount(PlaybackSet::Entry &playback, int32_t steps);

// The command of the step ("type,param1,param2,notes"): a step of the cuelist or the one
// after its last (the grid's rows; a later step changes nothing), or the current step for
// 0, a scene recorded first with Rec+ when the playback stands before its first step. The
// playback becomes the desk's current one either way. A step outside the tables throws
// RangeError.
void setStepCommand(PlaybackSet::Entry &playback, const QString &command, int32_t step);

} // namespace playbackentry
} // namespace quill

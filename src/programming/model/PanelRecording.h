#pragma once

#include <cstdint>

// The rules of the programming panel's recording, apart from the windows they act on.
namespace quill::panelrecording {

// What the priority check decides for one channel.
struct PriorityDecision {
    bool granted = false;
    // The desk's current playback afterwards.
    int32_t currentPlayback = 0;
};

// owner 0 is a free channel; a priority is 0 for a playback that has no window. The
// answer is taken before the current playback may move to the owner: a hand change to
// another playback's channel, while the current playback holds a sequence, goes to that
// owner whether or not the current playback could have taken the channel, so the change
// is recorded into the owner's scene. An empty programming playback stays current.
PriorityDecision checkPriority(int32_t owner, int32_t ownerPriority, int32_t currentPlayback,
    int32_t currentPriority, bool currentHoldsSequence);

// Live recording folds the output into a one-step look or a stopped cuelist; a running
// chase of several steps is left alone.
bool mayRecordLive(bool running, int32_t stepCount);

// The step whose preset events of the active palette category a live recording replaces:
// at the last step with record-plus-last on the recording goes to the step after it.
int32_t stepOfReplacedEvents(int32_t currentStep, int32_t stepCount, bool recordPlusLast);

// Save Multi needs more than one shown playback.
bool maySaveMulti(int32_t shownPlaybacks);

} // namespace quill::panelrecording

/*
 * Holds the recording rules as functions without state of their own; the priority rule is passed
 * on to ChannelClaims::decide, of whose answer the grant and the resulting current playback are
 * kept.
 */
#include "programming/model/PanelRecording.h"

#include "core/ChannelClaims.h"

namespace quill::panelrecording {

PriorityDecision checkPriority(int32_t owner, int32_t ownerPriority, int32_t currentPlayback,
    int32_t currentPriority, bool currentHoldsSequence)
{
    const ChannelClaims::Decision d
        = ChannelClaims::decide(owner, ownerPriority, currentPlayback, currentPriority, currentHoldsSequence);
    return {d.granted, d.currentPlayback};
}

bool mayRecordLive(bool running, int32_t stepCount)
{
    return !running || stepCount == 1;
}

int32_t stepOfReplacedEvents(int32_t currentStep, int32_t stepCount, bool recordPlusLast)
{
    // At step 4 of 4 the flag gives 5; at step 3 of 4 it changes nothing.
    return currentStep == stepCount && recordPlusLast ? currentStep + 1 : currentStep;
}

bool maySaveMulti(int32_t shownPlaybacks)
{
    return shownPlaybacks >= 2;
}

} // namespace quill::panelrecording

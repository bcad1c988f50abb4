#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

class PlaybackSet;
struct DeskState;

// A channel fader of the control palette in the operator's hand: the fader's channel, the
// fixture and channel type it belongs to, and its new value.
struct HandFaderMove {
    int32_t channel = 0;
    int32_t fixture = 0;
    QString channelName;
    int32_t value = 0;
    // Whether the current playback's steps are running, and the palette's live mode.
    bool playbackRunning = false;
    bool liveMode = false;
};

// The fader's value into the output and straight into the desk's current playback in the
// set, as the priority rule leaves it for each channel (core/ChannelClaims.h: asking
// about another playback's channel may make that one current): its own channel while it is
// stopped, and the same-named channel of every other fixture in `selected`, which then
// belongs to the fader channel's owner (and is held apart from the chase while it runs,
// outside live mode). A channel a higher playback holds keeps its level. Returns the other
// fixtures' channels that took the value, for the palette to show their owner.
std::vector<int32_t> moveHandFader(
    DeskState &d, PlaybackSet &set, const HandFaderMove &move, const std::vector<int32_t> &selected);

} // namespace quill

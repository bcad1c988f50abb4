#pragma once

#include <cstdint>

namespace quill {

class PlaybackSet;

// The grand master as a level the operator sets by hand meets it (masters/model/GrandMaster.h):
// before the level goes into a playback, output the grand master dimmed itself gets its
// base level back; afterwards a hand level on a dimmer channel goes out under the fader.
class HandLevelMaster {
public:
    virtual void undimOwnOutput(int32_t channel) = 0;
    virtual void holdHandLevel(int32_t channel) = 0;

protected:
    ~HandLevelMaster() = default;
};

// Bound once when the desk is put together; nullptr: no grand master (the levels go in as
// the output holds them).
void bindHandLevelMaster(HandLevelMaster *master);

// A level the operator has just put into the output by hand goes straight into playback
// number `playback` of the set (PlaybackSet::takeHandLevel): as the output holds it once
// the grand master has taken its own dimming back there, or `value` for a channel beyond
// the output. A number the set does not hold takes nothing. An error is told to the
// operator (after the tick, inside one).
void handLevelToPlayback(PlaybackSet &set, int32_t playback, int32_t channel, int32_t value);

} // namespace quill

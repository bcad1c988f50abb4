#pragma once

#include <cstdint>

namespace quill {

// The steps of the desk's playbacks as the generators that write into them see them:
// presets replayed into steps, movement shapes and waves, matrix frames. Each call names the
// playback by number; a number that names no playback reads as no steps, not running, level
// 0, and takes no write. The desk's own (engine/DeskPlaybackSteps.h) is the playback
// manager; tests put a table of levels in its place. Everything is called on the GUI thread.
class PlaybackSteps {
public:
    virtual ~PlaybackSteps() = default;

    virtual int32_t getMaxSteps(int32_t playback) const = 0;
    // The playback is that many steps long from now on (a shorter one drops its last steps).
    virtual void setMaxStepsValue(int32_t playback, int32_t steps) = 0;
    // The playback runs its steps as a chase.
    virtual bool getChaserFlag(int32_t playback) const = 0;
    // The level becomes the channel's level in that step; the playback stores it only where
    // it may take the channel, and a step past its last one lengthens it.
    virtual void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t playback) = 0;
    virtual int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t playback) = 0;
};

// A desk without playbacks: what the foundation meets before the desk library gives its own.
PlaybackSteps &noPlaybackSteps();

} // namespace quill

#pragma once

#include "core/DeskError.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quill {

// The stored level of every channel (1..channels) in every step (0..steps) of a cuelist.
// Kept step by step, so that the engine's tick reads one step's levels as one contiguous
// row. Debug builds check every index.
class StepLevels {
public:
    int32_t channels() const { return channels_; }
    int32_t upperStep() const { return steps_; }

    // Steps 0..upperStep for channels 1..channels. The levels are kept while the channel
    // count stays; a new channel count starts every level at 0.
    void resize(int32_t channels, int32_t upperStep)
    {
        channels = std::max(channels, 0);
        upperStep = std::max(upperStep, 0);
        const size_t rowLength = static_cast<size_t>(channels) + 1;
        if (channels != channels_) {
            levels_.assign(rowLength * (static_cast<size_t>(upperStep) + 1), 0);
        } else {
            levels_.resize(rowLength * (static_cast<size_t>(upperStep) + 1), 0);
        }
        channels_ = channels;
        steps_ = upperStep;
    }

    int32_t &operator()(int32_t channel, int32_t step)
    {
        check(channel, step);
        return levels_[index(channel, step)];
    }
    int32_t operator()(int32_t channel, int32_t step) const
    {
        check(channel, step);
        return levels_[index(channel, step)];
    }

    // Entries 0..channels of one step; entry 0 is unused.
    int32_t *row(int32_t step)
    {
        check(1, step);
        return levels_.data() + index(0, step);
    }
    const int32_t *row(int32_t step) const
    {
        check(1, step);
        return levels_.data() + index(0, step);
    }

private:
    size_t index(int32_t channel, int32_t step) const
    {
        return static_cast<size_t>(step) * (static_cast<size_t>(channels_) + 1)
            + static_cast<size_t>(channel);
    }
    void check([[maybe_unused]] int32_t channel, [[maybe_unused]] int32_t step) const
    {
#ifdef QUILL_CHECKED_TABLES
        if (channel < 0 || channel > channels_ || step < 0 || step > steps_)
            throw RangeError(QStringLiteral("Subscript out of range (channel %1 of 1..%2, step %3 of 0..%4)")
                                 .arg(channel)
                                 .arg(channels_)
                                 .arg(step)
                                 .arg(steps_));
#endif
    }

    std::vector<int32_t> levels_;
    int32_t channels_ = -1;
    int32_t steps_ = -1;
};

} // namespace quill

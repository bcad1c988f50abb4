#pragma once

#include "cuelist/PlaybackSteps.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace quill::test {

// The steps of playbacks as a table of levels, written and read as the playback manager
// does: a refused channel keeps its level, a write past the last step lengthens the
// playback.
class RecordingPlaybackSteps : public PlaybackSteps {
public:
    std::set<int32_t> refused; // channels the playback does not take
    std::map<int32_t, int32_t> steps; // playback -> step count
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> levels; // playback, channel, step
    bool running = false;
    int32_t writes = 0;

    int32_t getMaxSteps(int32_t n) const override { return steps.count(n) ? steps.at(n) : 0; }
    void setMaxStepsValue(int32_t n, int32_t count) override { steps[n] = count; }
    bool getChaserFlag(int32_t) const override { return running; }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t n) override
    {
        ++writes;
        if (refused.count(channel))
            return;
        levels[{n, channel, step}] = value;
        steps[n] = std::max(getMaxSteps(n), step);
    }
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n) override
    {
        const auto it = levels.find({n, channel, step});
        return it == levels.end() ? 0 : it->second;
    }

    int32_t level(int32_t channel, int32_t step, int32_t n = 1)
    {
        return sendChaserValueFromPlayback(channel, step, n);
    }
};

} // namespace quill::test

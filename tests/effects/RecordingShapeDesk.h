#pragma once

#include "effects/shapes/ShapeSteps.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace quill::test {

// The steps of playbacks as a table of levels, written and read as the playback manager
// does: a refused channel keeps its level.
class RecordingShapeDesk final : public shapesteps::ShapeDesk {
public:
    std::set<int32_t> selected;
    std::set<int32_t> refused;
    std::map<int32_t, int32_t> steps; // playback -> step count
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> levels; // playback, channel, step
    bool running = false;
    int32_t keptX = 0, keptY = 0;
    std::vector<int32_t> filledOthers;
    int32_t reDims = 0;
    std::vector<std::pair<int32_t, bool>> fadeTimes;
    int32_t writes = 0;

    bool isSelected(int32_t f) const override { return selected.count(f) > 0; }
    bool checkPriorities(int32_t &channel) override { return refused.count(channel) == 0; }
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
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t k) override { filledOthers.push_back(k); }
    void localCentre(int32_t, int32_t &x, int32_t &y) const override
    {
        x = keptX;
        y = keptY;
    }
    std::map<int32_t, std::pair<int32_t, int32_t>> movementCentres; // fixture -> pan, tilt
    void returnXYCenter(int32_t, int32_t k, int32_t &x, int32_t &y) const override
    {
        const auto it = movementCentres.find(k);
        x = it == movementCentres.end() ? 0 : it->second.first;
        y = it == movementCentres.end() ? 0 : it->second.second;
    }
    void reDimForLongestSequence() override { ++reDims; }
    void SendMefadeTimeFromMain(int32_t n, bool allSteps) override { fadeTimes.emplace_back(n, allSteps); }

    int32_t level(int32_t channel, int32_t step, int32_t n = 1)
    {
        return sendChaserValueFromPlayback(channel, step, n);
    }
};

} // namespace quill::test

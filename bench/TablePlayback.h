#pragma once

#include "core/DeskSelection.h"
#include "effects/shapes/model/MovementEngine.h"

#include <cstdint>
#include <vector>

namespace quill::bench {

// One playback's steps as a table of levels per step and channel, grown on write as the
// playback manager's are; every fixture selected (the desk's selection while it stands) and
// every channel the playback's to take. What the shape generators write into, without a
// desk around them.
class TablePlayback final : public shapesteps::ShapeDesk, public PlaybackSteps, public DeskSelection {
public:
    explicit TablePlayback(int32_t channels)
        : channels_(channels)
    {
        bindDeskSelection(this);
    }
    ~TablePlayback() override { bindDeskSelection(nullptr); }
    TablePlayback(const TablePlayback &) = delete;
    TablePlayback &operator=(const TablePlayback &) = delete;
    bool isSelected(int32_t) const override { return true; }
    PlaybackSteps &playbackSteps() override { return *this; }
    int32_t getMaxSteps(int32_t) const override { return steps_; }
    void setMaxStepsValue(int32_t, int32_t steps) override
    {
        steps_ = steps;
        levels_.resize(size_t(steps + 1) * size_t(channels_ + 1), 0);
    }
    bool running = false;
    bool getChaserFlag(int32_t) const override { return running; }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t) override
    {
        if (step > steps_)
            setMaxStepsValue(0, step);
        levels_[index(channel, step)] = value;
    }
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t) override
    {
        return step >= 1 && step <= steps_ ? levels_[index(channel, step)] : 0;
    }
    void fillInOtherActiveFixturesOnCurrentPlayback(int32_t) override { }
    void localCentre(int32_t, int32_t &x, int32_t &y) const override { x = y = 0; }
    void returnXYCenter(int32_t, int32_t, int32_t &x, int32_t &y) const override { x = y = 127; }
    void reDimForLongestSequence() override { }
    void SendMefadeTimeFromMain(int32_t, bool) override { }

private:
    size_t index(int32_t channel, int32_t step) const
    {
        return size_t(step) * size_t(channels_ + 1) + size_t(channel);
    }
    int32_t channels_;
    int32_t steps_ = 0;
    std::vector<int32_t> levels_;
};

} // namespace quill::bench

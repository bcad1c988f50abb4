// A 64-step movement generated for 64 selected moving heads into a playback's steps: the
// operator's "Select Shapes" on a full rig. Target well under 50 ms, so that dragging the
// centre or a size fader, which makes the shape again on every move, stays fluid.
// BM_Movement64x64: a circle on a stopped playback. BM_Wave64x64: an RGB wave on the same
// rig. BM_Rotate64x64: the rotation of the whole movement.
#include "BenchMain.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "effects/shapes/model/MovementEngine.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace quill;

namespace {

constexpr int32_t kHeads = 64;
constexpr int32_t kSteps = 64;
constexpr int32_t kHeadChannels = 8; // pan, pan fine, tilt, tilt fine, red, green, blue, dimmer

// One playback's steps as a table of levels per step and channel, grown on write as the
// playback manager's are; every head selected (the desk's selection while it stands) and
// every channel the playback's to take.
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

void buildRig()
{
    resetDeskState();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, DeskState::kUniverseSize);
    d.setProfileSlotCount(1);
    ClsFixture &p = d.profile(1);
    p.ChannelsUsed = kHeadChannels;
    const QStringList names {"pan", "panfine", "tilt", "tiltfine", "red", "green", "blue", "dimmer"};
    for (int c = 1; c <= kHeadChannels; ++c)
        p.setChannel_prop(c, names[c - 1]);
    for (int32_t f = 1; f <= kHeads; ++f) {
        const int32_t start = (f - 1) * kHeadChannels + 1;
        d.fixtureProfileSlot[f] = 1;
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixturePanChannel[f] = static_cast<int16_t>(start);
        d.fixtureTiltChannel[f] = static_cast<int16_t>(start + 2);
        for (int c = 0; c < kHeadChannels; ++c)
            d.setChannelAttribute(start + c, names[c]);
        // A lit dimmer this playback owns: the fill of the other channels has work to do.
        d.dmxLevels[start + 7] = 200;
        d.channelOwnerPlayback[start + 7] = 1;
        d.dmxLevels[start] = 100;
        d.dmxLevels[start + 2] = 140;
    }
    d.fixtureCount = kHeads;
    d.currentPlayback = 1;
}

void BM_Movement64x64(benchmark::State &state)
{
    buildRig();
    shapesteps::MovementRequest r;
    r.sizeX = r.sizeY = 100;
    for (auto _ : state) {
        TablePlayback playback(desk().channelCount);
        playback.setMaxStepsValue(1, kSteps);
        benchmark::DoNotOptimize(shapesteps::drawMovement(desk(), playback, r));
    }
    state.counters["fixtures"] = kHeads;
    state.counters["steps"] = kSteps;
}
BENCHMARK(BM_Movement64x64)->Unit(benchmark::kMillisecond);

void BM_Wave64x64(benchmark::State &state)
{
    buildRig();
    shapesteps::WaveRequest r;
    r.channelType = QStringLiteral("RGB");
    for (auto _ : state) {
        TablePlayback playback(desk().channelCount);
        playback.running = true; // a stopped one would stop for the advice first
        playback.setMaxStepsValue(1, kSteps);
        benchmark::DoNotOptimize(shapesteps::createWave(desk(), playback, r));
    }
}
BENCHMARK(BM_Wave64x64)->Unit(benchmark::kMillisecond);

void BM_Rotate64x64(benchmark::State &state)
{
    buildRig();
    TablePlayback playback(desk().channelCount);
    playback.setMaxStepsValue(1, kSteps);
    shapesteps::MovementRequest shape;
    shape.sizeX = shape.sizeY = 100;
    shapesteps::drawMovement(desk(), playback, shape);
    shapesteps::RotateRequest r;
    r.panDegrees = r.tiltDegrees = 1;
    for (auto _ : state)
        shapesteps::rotateMovement(desk(), playback, r);
}
BENCHMARK(BM_Rotate64x64)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runDeskBenchmarks(argc, argv, std::make_unique<bench::BenchDialogs>());
}

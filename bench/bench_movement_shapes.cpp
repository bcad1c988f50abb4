// A 64-step movement generated for 64 selected moving heads into a playback's steps: the
// operator's "Select Shapes" on a full rig. Target well under 50 ms, so that dragging the
// centre or a size fader, which makes the shape again on every move, stays fluid.
// BM_Movement64x64: a circle on a stopped playback. BM_Wave64x64: an RGB wave on the same
// rig. BM_Rotate64x64: the rotation of the whole movement.
#include "BenchMain.h"
#include "TablePlayback.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "effects/shapes/model/MovementEngine.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace quill;

namespace {

using bench::TablePlayback;

constexpr int32_t kHeads = 64;
constexpr int32_t kSteps = 64;
constexpr int32_t kHeadChannels = 8; // pan, pan fine, tilt, tilt fine, red, green, blue, dimmer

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

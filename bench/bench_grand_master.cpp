// The grand master's rescale over a full desk of 64 universes (32,768 channels), on the
// user-interface thread: every move of its fader, and every 50 ms tick of its timed fade
// that moves the fader, writes the dimmer channel of every fixture from its base level;
// every activation of its window takes the base levels of all 32,768 channels anew.
//
// Rig: 32,767 one-channel dimmers on channels 1-32,767 (the most fixtures the desk
// takes), channel 32,768 a colour channel; the odd channels owned by playback 1 at a dimmer
// of 80 %, the even ones by none.
// BM_GrandMasterRescale: the fader moved by one (50 <-> 51), all dimmers rewritten.
// BM_GrandMasterFadeTick: a 20 s fade-out running, one tick (the fader moves every fourth).
// BM_GrandMasterTakeBaseLevels: the window made active after the playbacks changed every
// channel. Each prints the channels it covered per second.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "masters/model/GrandMaster.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <optional>

using namespace quill;

namespace {

constexpr int32_t kChannels = 64 * DeskState::kUniverseSize;
constexpr int32_t kDimmers = 32767;

class Playbacks final : public GrandMaster::Playbacks {
public:
    std::optional<double> levelFactor(int32_t playback) const override
    {
        if (playback == 1)
            return 0.8;
        return std::nullopt;
    }
};

void buildRig()
{
    resetDeskState();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kChannels);
    for (int32_t f = 1; f <= kDimmers; ++f) {
        d.setChannelAttribute(f, QStringLiteral("dimmer"));
        d.fixtureStartChannel[f] = static_cast<int16_t>(f);
        d.fixtureDimmerChannel[f] = static_cast<int16_t>(f);
        d.channelFixtureNumber[f] = static_cast<int16_t>(f);
        d.channelOwnerPlayback[f] = static_cast<int16_t>(f % 2);
    }
    d.setChannelAttribute(kChannels, QStringLiteral("red"));
    d.fixtureCount = static_cast<int16_t>(kDimmers);
    for (int32_t c = 1; c <= kChannels; ++c)
        d.dmxLevels[c] = c % 256;
}

void BM_GrandMasterRescale(benchmark::State &state)
{
    buildRig();
    DeskState &d = desk();
    const Playbacks playbacks;
    GrandMaster gm;
    gm.takeBaseLevels(d, playbacks);
    int32_t position = 50;
    for (auto _ : state) {
        position = position == 50 ? 51 : 50;
        gm.faderChanged(position, d, playbacks);
        benchmark::DoNotOptimize(d.dmxLevels[kDimmers]);
    }
    state.counters["channels"] = kChannels;
    state.counters["dimmers/s"]
        = benchmark::Counter(double(kDimmers), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GrandMasterRescale)->Unit(benchmark::kMicrosecond);

void BM_GrandMasterFadeTick(benchmark::State &state)
{
    buildRig();
    DeskState &d = desk();
    const Playbacks playbacks;
    GrandMaster gm;
    gm.takeBaseLevels(d, playbacks);
    gm.setFadeTime(20, 0);
    for (auto _ : state) {
        if (!gm.timerRunning()) {
            state.PauseTiming();
            // The fade reached the bottom: back to the top and out again.
            (void)gm.clickFadeButton(false, d, playbacks); // Fade Up
            while (gm.timerRunning())
                (void)gm.fadeTick(false, d, playbacks);
            (void)gm.clickFadeButton(false, d, playbacks); // Fade Out
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(gm.fadeTick(false, d, playbacks));
    }
    state.counters["channels"] = kChannels;
}
BENCHMARK(BM_GrandMasterFadeTick)->Unit(benchmark::kMicrosecond);

void BM_GrandMasterTakeBaseLevels(benchmark::State &state)
{
    buildRig();
    DeskState &d = desk();
    const Playbacks playbacks;
    GrandMaster gm;
    gm.takeBaseLevels(d, playbacks);
    gm.faderChanged(50, d, playbacks);
    int32_t shift = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The playbacks put out new levels on every channel.
        ++shift;
        for (int32_t c = 1; c <= kChannels; ++c)
            d.dmxLevels[c] = (c + shift) % 256;
        state.ResumeTiming();
        gm.takeBaseLevels(d, playbacks);
        benchmark::DoNotOptimize(gm.myValuemem(kDimmers));
    }
    state.counters["channels/s"]
        = benchmark::Counter(double(kChannels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GrandMasterTakeBaseLevels)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The grand master needs Qt Core only.
    QCoreApplication app(argc, argv);
    const int result = bench::runBenchmarks(argc, argv);
    resetDeskState();
    return result;
}

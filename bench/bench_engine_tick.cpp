// The engine ticks of one output tick: every running playback's PlaybackEngine::tick, as
// the output tick calls them one after another (the output step itself is measured in
// bench_output). The engines run on their cuelists and the desk tables alone: no window,
// no GUI application.
//
// Scene: every channel of the desk is patched as a faded intensity channel and is in
// every playback's cuelist, and every playback fades every channel (0 <-> 255 over a
// long fade, so no step change falls into the measurement). Every channel is owned, the
// channels being shared out among the playbacks, so each playback writes its share and
// moves the running levels of all the others: the realistic worst case of many cuelists
// holding the whole rig at different priorities.
// BM_EngineTick patches no fixtures and interleaves the owners (channel c belongs to
// playback (c - 1) mod P + 1, the hardest pattern for the ownership test).
// BM_EngineTickRgbFixtures patches every channel as RGB fixtures of three channels, adding
// the fine-channel and colour-mixer passes; there each playback owns one contiguous block
// of fixtures, as claiming by priority hands out whole fixtures.
// BM_EngineTickUnderTheGrandMaster patches every channel as a one-channel dimmer fixture
// (the most fixtures the desk takes) with the grand master window's fader at 50 %, so
// every write also finds its fixture's dimmer channel and goes out under the fader.
#include "BenchMain.h"
#include "FadingPlayback.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace quill;

namespace {

using Playbacks = std::vector<std::unique_ptr<bench::FadingPlayback>>;

Playbacks buildDesk(int32_t channels, int32_t playbacks, bool rgbFixtures, int32_t dimmer, int32_t master)
{
    resetDeskState();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, channels);
    for (int32_t c = 1; c <= channels; ++c) {
        d.setChannelAttribute(c, QStringLiteral("dimmer"));
        d.channelFade[c] = true;
        d.channelFadeOut[c] = true;
        const int32_t owner
            = rgbFixtures ? int32_t(int64_t(c - 1) * playbacks / channels) + 1 : (c - 1) % playbacks + 1;
        d.channelOwnerPlayback[c] = static_cast<int16_t>(owner);
    }
    if (rgbFixtures) {
        d.setProfileSlotCount(1);
        ClsFixture &profile = d.profile(1);
        profile.set_rgbFixture(true);
        profile.set_redChannel(1);
        profile.set_greenChannel(2);
        profile.set_blueChannel(3);
        const int32_t fixtures = channels / 3;
        for (int32_t f = 1; f <= fixtures; ++f) {
            d.fixtureStartChannel[f] = static_cast<int16_t>(3 * (f - 1) + 1);
            d.fixtureProfileSlot[f] = 1;
        }
        d.fixtureCount = static_cast<int16_t>(fixtures);
    } else if (master < 100) {
        const int32_t fixtures = std::min(channels, int32_t(INT16_MAX));
        for (int32_t f = 1; f <= fixtures; ++f) {
            d.fixtureStartChannel[f] = static_cast<int16_t>(f);
            d.fixtureDimmerChannel[f] = static_cast<int16_t>(f);
            d.channelFixtureNumber[f] = static_cast<int16_t>(f);
        }
        d.fixtureCount = static_cast<int16_t>(fixtures);
    }

    Playbacks running;
    for (int32_t n = 1; n <= playbacks; ++n) {
        running.push_back(bench::makeFadingPlayback(n, channels, dimmer));
        running.back()->engine.masterDimmerMoved(master);
    }
    return running;
}

void restartTransitions(const Playbacks &running, int32_t channels)
{
    for (const auto &p : running) {
        p->engine.restartTransition();
        for (int32_t c = 1; c <= channels; ++c)
            p->engine.takeLevel(c, static_cast<float>(p->cuelist.level(c, 1)));
    }
}

void runTicks(benchmark::State &state, bool rgbFixtures, int32_t dimmer = 100, int32_t master = 100)
{
    const auto channels = static_cast<int32_t>(state.range(0));
    const auto playbacks = static_cast<int32_t>(state.range(1));
    const Playbacks running = buildDesk(channels, playbacks, rgbFixtures, dimmer, master);
    for (auto _ : state) {
        for (const auto &p : running)
            benchmark::DoNotOptimize(p->engine.tick());
        benchmark::DoNotOptimize(desk().dmxLevels.data());
        benchmark::ClobberMemory();
        // Keep every playback inside its fade (a step change is not what is measured).
        if (running.front()->engine.counter(Transition::FadeUp).count > 30000) {
            state.PauseTiming();
            restartTransitions(running, channels);
            state.ResumeTiming();
        }
    }
    if (running.front()->cuelist.currentStep() != 1)
        state.SkipWithError("a step change fell into the measurement");
    const double work = double(channels) * double(playbacks);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(work));
    // Seconds per channel and playback (shown in ns).
    state.counters["per_channel_playback"] = benchmark::Counter(
        work, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    resetDeskState();
}

void BM_EngineTick(benchmark::State &state)
{
    runTicks(state, false);
}
BENCHMARK(BM_EngineTick)
    ->ArgNames({"channels", "playbacks"})
    ->ArgsProduct({{512, 4096, 32768}, {1, 8, 32}})
    ->Unit(benchmark::kMicrosecond);

// The same at a playback dimmer of 50 %: every write goes through the dimmer factor.
void BM_EngineTickDimmed(benchmark::State &state)
{
    runTicks(state, false, 50);
}
BENCHMARK(BM_EngineTickDimmed)
    ->ArgNames({"channels", "playbacks"})
    ->ArgsProduct({{512, 32768}, {1, 32}})
    ->Unit(benchmark::kMicrosecond);

void BM_EngineTickUnderTheGrandMaster(benchmark::State &state)
{
    runTicks(state, false, 100, 50);
}
BENCHMARK(BM_EngineTickUnderTheGrandMaster)
    ->ArgNames({"channels", "playbacks"})
    ->ArgsProduct({{512, 32768}, {1, 32}})
    ->Unit(benchmark::kMicrosecond);

void BM_EngineTickRgbFixtures(benchmark::State &state)
{
    runTicks(state, true);
}
BENCHMARK(BM_EngineTickRgbFixtures)
    ->ArgNames({"channels", "playbacks"})
    ->ArgsProduct({{32768}, {1, 8, 32}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The engines need Qt Core only.
    QCoreApplication app(argc, argv);
    const int result = quill::bench::runBenchmarks(argc, argv);
    resetDeskState();
    return result;
}

// The output step at 1, 16 and 64 universes, a whole tick of the output clock with its
// heap allocations, the full tick with playbacks mid-fade, and a tick while the interfaces
// are being searched: one USB-DMX interface per universe on an in-memory port, and Art-Net
// to a receiver on 127.0.0.1 only.
#include "AllocationCount.h"
#include "BenchMain.h"
#include "FadingPlayback.h"
#include "OutputRig.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"
#include "engine/InterfaceSearch.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/OutputStep.h"
#include "engine/model/clsBrevaneDongle.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Levels in every channel of the universes, every seventh channel inverted.
void fillLevels(int32_t universes)
{
    quill::DeskState &d = quill::desk();
    int32_t channels = universes * 512;
    quill::tables::redimForMoreUniverses(d, channels);
    for (int c = 1; c <= d.channelCount; ++c) {
        d.dmxLevels[c] = c & 0xFF;
        d.channelInvert[c] = c % 7 == 0;
    }
}

void BM_OutputStep(benchmark::State &state)
{
    const int32_t universes = int32_t(state.range(0));
    fillLevels(universes);
    quill::bench::OutputRig rig(universes);
    if (!rig.ok()) {
        state.SkipWithError("no Art-Net output on the loopback");
        return;
    }
    quill::DeskState &d = quill::desk();
    quill::OutputStep step;
    const int64_t bytesBefore = rig.usbBytes();
    for (auto _ : state) {
        step.run(d, quill::dmxOutputs());
        benchmark::DoNotOptimize(d.previousDmxLevels.data());
        state.PauseTiming();
        rig.drain();
        state.ResumeTiming();
    }
    state.counters["usb bytes/step"]
        = benchmark::Counter(double(rig.usbBytes() - bytesBefore) / double(state.iterations()));
    state.counters["artnet failed"] = double(rig.artNetFailed());
    state.SetItemsProcessed(state.iterations() * universes);
}
BENCHMARK(BM_OutputStep)->ArgName("universes")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// A whole tick of the output clock without engines: the output step, then listeners in
// every stage as the subsystems register them, the slow chores on every 26th tick.
// Reports the heap allocations per tick, which should be 0 (the Art-Net sender's own are
// counted too: with "artnet" 0 its part is left out).
void BM_OutputClockTick(benchmark::State &state)
{
    const int32_t universes = int32_t(state.range(0));
    fillLevels(universes);
    quill::bench::OutputRig rig(universes);
    if (!rig.ok()) {
        state.SkipWithError("no Art-Net output on the loopback");
        return;
    }
    struct Chores {
        int64_t calls = 0;
        void chore() { ++calls; }
    } chores;
    using Stage = quill::OutputClock::Stage;
    quill::OutputClock clock(quill::dmxOutputs());
    quill::ClockChore<Chores> follow(clock, Stage::FollowOutput, chores, &Chores::chore);
    quill::ClockChore<Chores> matrix(clock, Stage::PixelMatrix, chores, &Chores::chore);
    quill::ClockChore<Chores> slow(clock, Stage::SlowChores, chores, &Chores::chore);
    quill::ClockChore<Chores> every(clock, Stage::EveryTick, chores, &Chores::chore);
    quill::dmxOutputs().artNetEnabled = state.range(1) != 0;
    // Past the first tick, whose sends may set up what the socket keeps.
    clock.tick();
    rig.drain();

    int64_t allocations = 0;
    for (auto _ : state) {
        quill::bench::g_allocations = 0;
        quill::bench::g_countAllocations = true;
        clock.tick();
        quill::bench::g_countAllocations = false;
        allocations += quill::bench::g_allocations;
        state.PauseTiming();
        rig.drain();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(chores.calls);
    state.counters["allocs/tick"] = double(allocations) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutputClockTick)
    ->ArgNames({"universes", "artnet"})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({64, 1})
    ->Unit(benchmark::kMicrosecond);

// The full output tick: P playbacks mid-fade ticked through the clock's engine runner,
// then the output step to one USB-DMX interface per universe and to Art-Net on
// 127.0.0.1, then the listeners. Every channel is a faded intensity channel in every
// playback's cuelist, half fading up and half down over a long fade, and owned by
// playback (c - 1) mod P + 1. Reports the heap allocations per steady tick (should be 0)
// and the median tick, timed tick by tick without the receiver's draining.
class FadingPlaybacks final : public quill::OutputClock::Engine {
public:
    FadingPlaybacks(int32_t channels, int32_t playbacks)
        : channels_(channels)
    {
        quill::bench::makeFadedIntensityChannels(quill::desk(), channels, playbacks);
        for (int32_t n = 1; n <= playbacks; ++n)
            running_.push_back(quill::bench::makeFadingPlayback(n, channels, 100));
    }

    void runTick() override
    {
        for (const auto &p : running_)
            benchmark::DoNotOptimize(p->engine.tick());
    }

    // Back to the start of the fades before one could end: a step change is not what is
    // measured.
    void keepInsideTheFade()
    {
        if (running_.front()->engine.counter(quill::Transition::FadeUp).count <= 30000)
            return;
        for (const auto &p : running_) {
            p->engine.restartTransition();
            for (int32_t c = 1; c <= channels_; ++c)
                p->engine.takeLevel(c, static_cast<float>(p->cuelist.level(c, 1)));
        }
    }
    bool stillInFirstStep() const { return running_.front()->cuelist.currentStep() == 1; }

private:
    int32_t channels_;
    std::vector<std::unique_ptr<quill::bench::FadingPlayback>> running_;
};

void BM_FullOutputTick(benchmark::State &state)
{
    const int32_t universes = int32_t(state.range(0));
    const int32_t playbacks = int32_t(state.range(1));
    fillLevels(universes);
    quill::bench::OutputRig rig(universes);
    if (!rig.ok()) {
        state.SkipWithError("no Art-Net output on the loopback");
        return;
    }
    FadingPlaybacks engines(quill::desk().channelCount, playbacks);
    struct Chores {
        int64_t calls = 0;
        void chore() { ++calls; }
    } chores;
    using Stage = quill::OutputClock::Stage;
    quill::OutputClock clock(quill::dmxOutputs());
    clock.addEngine(&engines);
    quill::ClockChore<Chores> follow(clock, Stage::FollowOutput, chores, &Chores::chore);
    quill::ClockChore<Chores> slow(clock, Stage::SlowChores, chores, &Chores::chore);
    quill::ClockChore<Chores> every(clock, Stage::EveryTick, chores, &Chores::chore);
    // Past the first tick, whose sends may set up what the socket keeps.
    clock.tick();
    rig.drain();

    std::vector<double> tickSeconds;
    tickSeconds.reserve(1 << 16);
    int64_t allocations = 0;
    const int64_t failedBefore = rig.artNetFailed();
    for (auto _ : state) {
        quill::bench::g_allocations = 0;
        quill::bench::g_countAllocations = true;
        const auto start = std::chrono::steady_clock::now();
        clock.tick();
        const auto end = std::chrono::steady_clock::now();
        quill::bench::g_countAllocations = false;
        allocations += quill::bench::g_allocations;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        if (tickSeconds.size() < tickSeconds.capacity())
            tickSeconds.push_back(seconds);
        rig.drain();
        engines.keepInsideTheFade();
    }
    clock.removeEngine(&engines);
    if (!engines.stillInFirstStep()) {
        state.SkipWithError("a step change fell into the measurement");
        return;
    }
    std::vector<double> sorted = tickSeconds;
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    state.counters["allocs/tick"] = double(allocations) / double(state.iterations());
    state.counters["median ms"] = sorted.empty() ? 0.0 : *middle * 1e3;
    state.counters["artnet failed"] = double(rig.artNetFailed() - failedBefore);
    benchmark::DoNotOptimize(chores.calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullOutputTick)
    ->ArgNames({"universes", "playbacks"})
    ->Args({16, 8})
    ->Args({64, 32})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One tick of the output clock while a search of the interfaces is under way: 16
// interfaces, the search between two of its steps with half of them searched again (the
// others still serving with their old ports), Art-Net on. Reports the heap allocations per
// tick and how long one search step took on this in-memory bus; no target is asserted.
void BM_TickDuringSearch(benchmark::State &state)
{
    fillLevels(16);
    quill::bench::OutputRig rig(16);
    if (!rig.ok()) {
        state.SkipWithError("no Art-Net output on the loopback");
        return;
    }
    struct Chores {
        int64_t calls = 0;
        void chore() { ++calls; }
    } chores;
    using Stage = quill::OutputClock::Stage;
    quill::OutputClock clock(quill::dmxOutputs());
    quill::ClockChore<Chores> follow(clock, Stage::FollowOutput, chores, &Chores::chore);
    quill::ClockChore<Chores> every(clock, Stage::EveryTick, chores, &Chores::chore);

    quill::InterfaceSearch &search = quill::InterfaceSearch::instance();
    search.begin();
    const auto stepStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i)
        search.step();
    const double stepMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart).count() / 8;
    clock.tick();
    rig.drain();

    const int64_t usbBefore = rig.usbBytes();
    int64_t allocations = 0;
    for (auto _ : state) {
        quill::bench::g_allocations = 0;
        quill::bench::g_countAllocations = true;
        clock.tick();
        quill::bench::g_countAllocations = false;
        allocations += quill::bench::g_allocations;
        state.PauseTiming();
        rig.drain();
        state.ResumeTiming();
    }
    const bool searching = search.active();
    search.abandon();
    if (!searching) {
        state.SkipWithError("the search ended before the ticks");
        return;
    }
    benchmark::DoNotOptimize(chores.calls);
    state.counters["allocs/tick"] = double(allocations) / double(state.iterations());
    state.counters["frames/tick"] = double(rig.usbBytes() - usbBefore)
        / double(quill::clsBrevaneDongle::kFrameSize) / double(state.iterations());
    state.counters["step ms"] = stepMs;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TickDuringSearch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The outputs and the step are plain classes: no window, no GUI application.
    QCoreApplication app(argc, argv);
    return quill::bench::runBenchmarks(argc, argv);
}

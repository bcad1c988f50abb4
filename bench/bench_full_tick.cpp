// BM_FullTick: the whole output tick as the running desk has it: the main window's
// playback windows ticked by the output clock (their engines, and what each tick leaves
// for the windows to show), the output step to one USB-DMX interface per universe on an
// in-memory port and to Art-Net on 127.0.0.1, then the clock's chores (the panel, the top
// bar's clock, the button desk). Every playback runs a looping two-step chase whose fades
// last 20 ticks, so each playback changes step every 20 ticks, with the step command,
// the step display and the panel's mirror of the current playback.
//
// Each channel is a faded intensity channel in every playback's cuelist, owned by playback
// (c - 1) mod P + 1; half of them fade up, half down. Targets: 16 universes x 8 playbacks
// under 0.2 ms a tick, 64 x 32 under 3 ms. Reported, not asserted: the median, mean and
// longest tick, the ticks' heap allocations (those between step changes should be 0), the
// step changes seen, and what the display refresh that follows in the event loop costs.
#include "AllocationCount.h"
#include "BenchMain.h"
#include "FadingPlayback.h"
#include "OutputRig.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/DisplayRefresh.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "masters/frmTop.h"
#include "programming/Main.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

using namespace quill;

namespace {

constexpr int32_t kIntervalMs = 25;
constexpr int32_t kTicksPerStep = 20;
// 20 ticks of 25 ms.
constexpr float kStepFadeSeconds = float(kTicksPerStep * kIntervalMs) / 1000.0f;

// Playback n of P: a two-step chase over every channel, looping, each step fading in 20
// ticks, started on its first step as GO starts it.
frmPlayBackControl &makeChase(int32_t n, int32_t channels)
{
    auto &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(n, false, false, false);
    frmPlayBackControl &p = *manager.playbackWithNumber(n);
    Cuelist &cuelist = p.cuelist();
    cuelist.setStepCount(2);
    int32_t steps = 3;
    p.reDimForStepCount(0, steps);
    for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
        cuelist.setFadeUpTime(s, kStepFadeSeconds);
        cuelist.setStoredFadeUpTime(s, kStepFadeSeconds);
        cuelist.setFadeDownTime(s, kStepFadeSeconds);
        cuelist.setStoredFadeDownTime(s, kStepFadeSeconds);
    }
    for (int32_t c = 1; c <= channels; ++c) {
        const bool up = (c & 1) != 0;
        cuelist.setLevel(c, 1, up ? 0 : 255);
        cuelist.setLevel(c, 2, up ? 255 : 0);
        cuelist.setInSequence(c, true);
        p.engine().takeLevel(c, float(cuelist.level(c, 1)));
    }
    cuelist.setCurrentStep(1);
    cuelist.setNextStep(2);
    p.engine().restartTransition();
    p.calculateStepFadeValues();
    p.engine().resume();
    return p;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    const auto middle = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

void BM_FullTick(benchmark::State &state)
{
    const int32_t universes = int32_t(state.range(0));
    const int32_t playbacks = int32_t(state.range(1));
    resetDesk();
    DeskState &d = desk();
    int32_t channels = universes * DeskState::kUniverseSize;
    tables::redimForMoreUniverses(d, channels);
    bench::makeFadedIntensityChannels(d, channels, playbacks);
    bench::OutputRig outputs(universes);
    if (!outputs.ok()) {
        state.SkipWithError("no Art-Net output on the loopback");
        return;
    }
    // The windows whose chores the clock runs, as a running desk has them.
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.HiResTimer1.stop();
    manager.HiResTimer1.setInterval(kIntervalMs);
    Main::instance();
    frmTop::instance();
    std::vector<frmPlayBackControl *> chases;
    for (int32_t n = 1; n <= playbacks; ++n)
        chases.push_back(&makeChase(n, channels));
    d.currentPlayback = 1;
    DisplayRefresh &refresh = displayRefresh();

    // Past the first ticks, whose sends and first step change set up what they keep.
    for (int i = 0; i < 2 * kTicksPerStep; ++i) {
        manager.HiResTimer1_Timer();
        refresh.refresh();
    }
    outputs.drain();

    std::vector<double> tickSeconds;
    std::vector<double> refreshSeconds;
    tickSeconds.reserve(1 << 16);
    refreshSeconds.reserve(1 << 16);
    int64_t steadyTicks = 0;
    int64_t steadyAllocations = 0;
    int64_t changeAllocations = 0;
    int64_t stepChanges = 0;
    int64_t choreTicks = 0;
    int64_t choreAllocations = 0;
    for (auto _ : state) {
        const int32_t stepBefore = chases.front()->cuelist().currentStep();
        bench::g_allocations = 0;
        bench::g_countAllocations = true;
        const auto start = std::chrono::steady_clock::now();
        manager.HiResTimer1_Timer();
        const auto end = std::chrono::steady_clock::now();
        bench::g_countAllocations = false;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        const bool changed = chases.front()->cuelist().currentStep() != stepBefore;
        if (changed) {
            ++stepChanges;
            changeAllocations += bench::g_allocations;
        } else if (outputClock().choreTickCount() == 0) {
            ++choreTicks;
            choreAllocations += bench::g_allocations;
        } else {
            ++steadyTicks;
            steadyAllocations += bench::g_allocations;
        }
        // What the event loop does between two ticks: the displays catch up.
        const auto refreshStart = std::chrono::steady_clock::now();
        refresh.refresh();
        const auto refreshEnd = std::chrono::steady_clock::now();
        if (tickSeconds.size() < tickSeconds.capacity()) {
            tickSeconds.push_back(seconds);
            refreshSeconds.push_back(std::chrono::duration<double>(refreshEnd - refreshStart).count());
        }
        outputs.drain();
    }

    const double total = std::accumulate(tickSeconds.begin(), tickSeconds.end(), 0.0);
    const double longest
        = tickSeconds.empty() ? 0.0 : *std::max_element(tickSeconds.begin(), tickSeconds.end());
    state.counters["median ms"] = median(tickSeconds) * 1e3;
    state.counters["mean ms"] = tickSeconds.empty() ? 0.0 : total / double(tickSeconds.size()) * 1e3;
    state.counters["max ms"] = longest * 1e3;
    state.counters["refresh median ms"] = median(refreshSeconds) * 1e3;
    state.counters["steady allocs/tick"]
        = steadyTicks ? double(steadyAllocations) / double(steadyTicks) : 0.0;
    state.counters["allocs/chore tick"] = choreTicks ? double(choreAllocations) / double(choreTicks) : 0.0;
    state.counters["allocs/step change"]
        = stepChanges ? double(changeAllocations) / double(stepChanges) : 0.0;
    state.counters["step changes"] = double(stepChanges);
    state.SetItemsProcessed(state.iterations());

    for (frmPlayBackControl *p : chases)
        p->engine().pause();
    resetDesk();
}
BENCHMARK(BM_FullTick)
    ->ArgNames({"universes", "playbacks"})
    ->Args({16, 8})
    ->Args({64, 32})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runDeskBenchmarks(argc, argv, std::make_unique<bench::BenchDialogs>());
}

// The control palette's live fader display on the output tick
// (frmPalettes::updateDMXValueDisplay from the tick, then the faders shown in the event
// loop). The tick itself must cost next to nothing; the target for the whole of it, the
// display afterwards included, is well under 1 ms.
//
// Rig: 64 selected fixtures of 8 channels, each of its own profile, so that the Faders page
// holds one set per fixture: 512 faders. BM_FaderFollowStatic: no level moves (one
// comparison per fader), a whole tick of the output clock and the event loop after it.
// BM_FaderFollowTickOnly: the tick's share while every fader moves. BM_FaderFollowChanging:
// every channel of the given number of fixtures moves every tick, as a chase over them
// does, and the faders show the levels in the event loop (painting offscreen included).
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/model/OutputClock.h"
#include "layout/fixture.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/model/DialogService.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

bench::BenchDialogs *gDialogs = nullptr;

constexpr int32_t kFixtures = 64;
constexpr int32_t kChannelsEach = 8;

void buildRig()
{
    resetDesk();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 2 * DeskState::kUniverseSize);
    static const char *names[kChannelsEach]
        = {"dimmer", "red", "green", "blue", "shutter", "strobe", "pan", "tilt"};
    d.setProfileSlotCount(kFixtures);
    fixture &layout = fixture::instance();
    for (int32_t n = 1; n <= kFixtures; ++n) {
        ClsFixture &p = d.profile(n);
        p.Name = QStringLiteral("Type %1").arg(n);
        p.ChannelsUsed = kChannelsEach;
        for (int c = 1; c <= kChannelsEach; ++c)
            p.setChannel_prop(c, QLatin1String(names[c - 1]));
        p.setProperties(1, 6, QStringLiteral("Open"));
        p.setFrom(1, 6, 0);
        p.setToo(1, 6, 9);
        p.setProperties(2, 6, QStringLiteral("Strobe slow to fast"));
        p.setFrom(2, 6, 10);
        p.setToo(2, 6, 255);
        const int32_t start = (n - 1) * kChannelsEach + 1;
        d.fixtureStartChannel[n] = static_cast<int16_t>(start);
        d.fixtureProfileSlot[n] = static_cast<int16_t>(n);
        for (int c = 0; c < kChannelsEach; ++c)
            d.setChannelAttribute(start + c, QLatin1String(names[c]));
        layout.ensureIcon(n).isSelected(true);
    }
    d.fixtureCount = kFixtures;
    d.profileCount = kFixtures;
    frmPalettes &palette = frmPalettes::instance();
    palette.resize(1200, 900);
    palette.show();
    palette.cmdUser_Click();
    // The page's first showing is not what is measured.
    QCoreApplication::processEvents();
}

void finish(benchmark::State &state)
{
    if (gDialogs->count > 0)
        state.SkipWithError("the palette reported a failure");
    state.counters["faders"] = frmPalettes::instance().fadersPage->faderCount();
    resetDesk();
}

// The levels of the first `moving` fixtures' channels as they stand at this phase.
void moveLevels(DeskState &d, int32_t moving, int32_t phase)
{
    for (int32_t c = 1; c <= moving * kChannelsEach; ++c)
        d.dmxLevels[c] = (phase + c) % 256;
}

void BM_FaderFollowStatic(benchmark::State &state)
{
    buildRig();
    OutputClock &clock = outputClock();
    for (auto _ : state) {
        clock.tick();
        QCoreApplication::processEvents();
        benchmark::ClobberMemory();
    }
    finish(state);
}
BENCHMARK(BM_FaderFollowStatic)->Unit(benchmark::kMicrosecond);

void BM_FaderFollowChanging(benchmark::State &state)
{
    const auto moving = static_cast<int32_t>(state.range(0));
    buildRig();
    DeskState &d = desk();
    frmPalettes &palette = frmPalettes::instance();
    int32_t phase = 0;
    for (auto _ : state) {
        moveLevels(d, moving, ++phase);
        // The tick's share, then the faders shown as the event loop shows them.
        palette.updateDMXValueDisplay(false);
        QCoreApplication::processEvents();
        benchmark::ClobberMemory();
    }
    finish(state);
}
// The tick's share alone: the comparison of every fader and the marks of those behind.
void BM_FaderFollowTickOnly(benchmark::State &state)
{
    const auto moving = static_cast<int32_t>(state.range(0));
    buildRig();
    DeskState &d = desk();
    frmPalettes &palette = frmPalettes::instance();
    int32_t phase = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moveLevels(d, moving, ++phase);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        palette.updateDMXValueDisplay(false);
        benchmark::ClobberMemory();
    }
    finish(state);
}
// The timed share is a small part of each iteration (the event loop painting the faders
// is not timed), so the library's own stopping rule would run it for minutes: a fixed count
// measures the tick as well and finishes in seconds.
BENCHMARK(BM_FaderFollowTickOnly)->ArgName("moving")->Arg(64)->Iterations(300)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_FaderFollowChanging)->ArgName("moving")->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<quill::bench::BenchDialogs>(DialogAnswer::Ok);
    gDialogs = dialogs.get();
    return quill::bench::runDeskBenchmarks(argc, argv, std::move(dialogs));
}

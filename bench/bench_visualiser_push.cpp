// The visualiser's live push on a large rig: 512 moving heads (pan, tilt, dimmer, shutter,
// colour wheel, gobo wheel and gobo rotation on channels one head after another), every
// level changing on every tick, so every head sends every value on every tick.
// BM_PushIntoRecordingScene: one tick into the tests' recording scene, which logs each
// operation as a line of text (its log cleared after each tick): the target is a tick
// well under 5 ms, a ninth of the 45 ms between ticks.
// BM_PushIntoKeptScene: one tick into the scene that keeps the values and logs nothing;
// it prints the heap allocations a tick makes (the push itself makes none).
#include "AllocationCount.h"
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/RecordingVisualiser.h"
#include "visualiser/model/LivePushEngine.h"
#include "visualiser/model/SceneBuild.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

constexpr int kHeads = 512;
constexpr int kChannelsPerHead = 7;

void buildRig()
{
    resetDeskState();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kHeads * kChannelsPerHead);
    d.setProfileSlotCount(1);
    d.profileCount = 1;
    ClsFixture &p = d.profile(1);
    p.setFixtureType(QStringLiteral("Moving Yoke"));
    const QStringList names {"pan", "tilt", "dimmer", "shutter", "color", "gobo", "gobo rotation"};
    p.ChannelsUsed = static_cast<int16_t>(names.size());
    for (int c = 1; c <= names.size(); ++c)
        p.setChannel_prop(c, names[c - 1]);
    for (int r = 1; r <= 5; ++r) {
        const auto from = static_cast<int16_t>((r - 1) * 51);
        const auto too = static_cast<int16_t>(from + 50);
        p.setProperties(r, 6, QString::number(0x10101 * r * 40));
        p.setFrom(r, 6, from);
        p.setToo(r, 6, too);
        p.setProperties(r, 7, QStringLiteral("gobo%1.bmp").arg(r));
        p.setFrom(r, 7, from);
        p.setToo(r, 7, too);
    }
    d.fixtureCount = kHeads;
    for (int f = 1; f <= kHeads; ++f) {
        const int s = 1 + (f - 1) * kChannelsPerHead;
        d.fixtureProfileSlot[f] = 1;
        d.fixtureStartChannel[f] = static_cast<int16_t>(s);
        d.fixturePanChannel[f] = static_cast<int16_t>(s);
        d.fixtureTiltChannel[f] = static_cast<int16_t>(s + 1);
        d.fixtureDimmerChannel[f] = static_cast<int16_t>(s + 2);
        d.fixtureShutterChannel[f] = s + 3;
        d.fixtureGoboRotChannel[f] = s + 6;
    }
}

// Every level moves by one step of a ramp that skips no value between two ticks.
void moveLevels(int tick)
{
    DeskState &d = desk();
    for (int c = 1; c <= d.channelCount; ++c)
        d.dmxLevels[c] = 1 + (c + tick) % 250;
}

template<class Scene> void runPush(benchmark::State &state, Scene &scene, bool clearLog)
{
    buildRig();
    const SceneBuild built = scene::build(desk(), scene);
    LivePushEngine push(desk(), built);
    int tick = 0;
    int64_t sent = 0;
    bench::g_allocations = 0;
    for (auto _ : state) {
        moveLevels(++tick);
        bench::g_countAllocations = !clearLog;
        push.copyLevels(desk());
        const LivePushEngine::TickResult r = push.tick(desk(), scene);
        bench::g_countAllocations = false;
        sent += r.sent;
        if constexpr (std::is_same_v<Scene, test::RecordingVisualiser>) {
            if (clearLog)
                scene.log.clear();
        }
    }
    state.counters["sent_per_tick"] = static_cast<double>(sent) / static_cast<double>(std::max(tick, 1));
    if (!clearLog)
        state.counters["allocations_per_tick"]
            = static_cast<double>(bench::g_allocations) / static_cast<double>(std::max(tick, 1));
}

void BM_PushIntoRecordingScene(benchmark::State &state)
{
    test::RecordingVisualiser scene;
    runPush(state, scene, true);
}

void BM_PushIntoKeptScene(benchmark::State &state)
{
    KeptScene scene;
    runPush(state, scene, false);
}

BENCHMARK(BM_PushIntoRecordingScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushIntoKeptScene)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}

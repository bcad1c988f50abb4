// The sound input's work on the user-interface thread, with the allocations each makes:
// BM_SoundBlock: one 512-sample block of a click track copied, transformed (1,024 points)
// and its band tested for a beat, as a poll that finds a new block does (about every
// 46.4 ms while listening).
// BM_SoundPollNoBlock: a poll between blocks: the band energy and the beat test only
// (every 3 to 30 ms by the response setting).
// BM_SoundToMatrix32: one block drawn by a sound-to-matrix effect on a 32 x 32 matrix of
// RGB cells (1,024 fixtures, 3,072 channels), for each renderer; it prints the cells a
// second.
#include "AllocationCount.h"
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "effects/audio/model/BeatDetectEngine.h"
#include "effects/audio/model/SoundToMatrixEngine.h"
#include "fixtures/model/ClsFixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace quill;

namespace {

std::vector<BeatDetectEngine::Block> clicks()
{
    std::vector<BeatDetectEngine::Block> blocks(64);
    for (size_t b = 0; b < blocks.size(); ++b)
        for (size_t i = 0; i < 512; ++i) {
            const double t = double(b * 512 + i) / 11025.0;
            const double beat = std::fmod(t, 60.0 / 128.0);
            const double thump
                = beat < 0.06 ? 20000.0 * (1.0 - beat / 0.06) * std::sin(2 * M_PI * 100 * beat) : 0.0;
            blocks[b][i] = int16_t(std::lround(thump + double(int(i * 7919 % 61) - 30)));
        }
    return blocks;
}

void countAllocations(benchmark::State &state, int64_t iterations)
{
    state.counters["allocations/iteration"]
        = double(bench::g_allocations) / double(std::max<int64_t>(1, iterations));
}

void BM_SoundBlock(benchmark::State &state)
{
    const auto blocks = clicks();
    BeatDetectEngine engine;
    BeatClock tempo;
    int64_t now = 0;
    size_t i = 0;
    bench::g_allocations = 0;
    bench::g_countAllocations = true;
    for (auto _ : state) {
        engine.takeBlock(blocks[i++ % blocks.size()]);
        now += 46;
        benchmark::DoNotOptimize(engine.pollTick(now, tempo, true));
    }
    bench::g_countAllocations = false;
    countAllocations(state, int64_t(state.iterations()));
}
BENCHMARK(BM_SoundBlock)->Unit(benchmark::kMicrosecond);

void BM_SoundPollNoBlock(benchmark::State &state)
{
    const auto blocks = clicks();
    BeatDetectEngine engine;
    BeatClock tempo;
    engine.takeBlock(blocks[1]);
    int64_t now = 0;
    bench::g_allocations = 0;
    bench::g_countAllocations = true;
    for (auto _ : state) {
        now += 15;
        benchmark::DoNotOptimize(engine.pollTick(now, tempo, true));
    }
    bench::g_countAllocations = false;
    countAllocations(state, int64_t(state.iterations()));
}
BENCHMARK(BM_SoundPollNoBlock)->Unit(benchmark::kNanosecond);

void buildMatrix()
{
    resetDeskState();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 8 * DeskState::kUniverseSize);
    d.setProfileSlotCount(1);
    ClsFixture &rgb = d.profile(1);
    rgb.set_redChannel(1);
    rgb.set_greenChannel(2);
    rgb.set_blueChannel(3);
    for (int32_t f = 1; f <= 32 * 32; ++f) {
        d.fixtureProfileSlot[f] = 1;
        d.fixtureStartChannel[f] = int16_t(3 * (f - 1) + 1);
        d.fixtureLayer[f] = QStringLiteral("Wall");
        d.fixtureMatrixFlag[f] = QStringLiteral("YesMatrix");
        d.fixtureMatrixX[f] = (f - 1) % 32 + 1;
        d.fixtureMatrixY[f] = (f - 1) / 32 + 1;
    }
    d.fixtureCount = 32 * 32;
}

void BM_SoundToMatrix32(benchmark::State &state)
{
    buildMatrix();
    DeskState &d = desk();
    BeatDetectEngine engine;
    const auto blocks = clicks();
    std::vector<std::vector<float>> spectra;
    for (size_t b = 0; b < 8; ++b) {
        engine.takeBlock(blocks[b]);
        spectra.emplace_back(engine.spectrum().begin(), engine.spectrum().end());
    }
    SoundToMatrixEngine matrix;
    matrix.setMatrix(QStringLiteral("Wall"), d);
    matrix.setMode(int32_t(state.range(0)));
    matrix.setFrontColor(0x00FF00);
    size_t i = 0;
    bench::g_allocations = 0;
    bench::g_countAllocations = true;
    for (auto _ : state) {
        matrix.receive(spectra[i++ % spectra.size()], 15, d.dmxLevels);
        benchmark::DoNotOptimize(d.dmxLevels[3072]);
    }
    bench::g_countAllocations = false;
    countAllocations(state, int64_t(state.iterations()));
    state.counters["cells/s"] = benchmark::Counter(1024.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SoundToMatrix32)->DenseRange(9, 16)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The sound input's engines need Qt Core only.
    QCoreApplication app(argc, argv);
    const int result = bench::runBenchmarks(argc, argv);
    resetDeskState();
    return result;
}

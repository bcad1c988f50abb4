// The pixel matrix's work that has a time budget.
// BM_MatrixMirrorTick: the live mirror of a 2,000-fixture matrix (50 x 40 RGB pixels), one
// output tick's cells from the colour texts, with a tenth of the colours changing every
// tick; it runs inside the output tick, so the target is under 2 ms at 40 Hz, and it must
// allocate nothing ("allocations" per tick).
// BM_WriteFramesAsSteps: 100 frames of a 32 x 32 matrix written as steps of a real playback
// (the sequence sized once, then 100 x 1,024 x 3 level writes); printed, no target.
// BM_TextScroll: a message drawn and scrolled across a 32 x 8 matrix.
// BM_Rotation: 20 rotation frames of a 64 x 64 picture on a 32 x 32 matrix.
#include "AllocationCount.h"
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/frmPlayBackControl.h"
#include "effects/matrix/MatrixPictures.h"
#include "effects/matrix/model/MatrixCells.h"
#include "effects/matrix/model/MatrixMirror.h"
#include "effects/matrix/model/MatrixSteps.h"
#include "effects/matrix/model/PictureFrames.h"
#include "effects/matrix/model/TextFrames.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "show/WindowRegistry.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

constexpr int32_t kChannels = 12 * DeskState::kUniverseSize;

// A matrix "Wall" of w x h RGB pixels from channel 1, each pixel's colour text set.
void buildMatrix(int32_t w, int32_t h)
{
    resetDesk();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kChannels);
    ClsFixture &cell = d.profile(1);
    cell.ChannelsUsed = 3;
    cell.setRole(ClsFixture::Role::redChannel, 1);
    cell.setRole(ClsFixture::Role::greenChannel, 2);
    cell.setRole(ClsFixture::Role::blueChannel, 3);
    int32_t n = 0;
    for (int32_t y = 1; y <= h; ++y) {
        for (int32_t x = 1; x <= w; ++x) {
            ++n;
            const int32_t start = 3 * (n - 1) + 1;
            d.fixtureStartChannel[n] = static_cast<int16_t>(start);
            d.fixtureProfileSlot[n] = 1;
            d.fixtureMatrixFlag[n] = matrix::kMatrixFlag;
            d.fixtureLayer[n] = QStringLiteral("Wall");
            d.fixtureMatrixX[n] = x;
            d.fixtureMatrixY[n] = y;
            d.channelColorText[start] = QString::number(x * 8 + y * 2048);
        }
    }
    d.fixtureCount = static_cast<int16_t>(n);
    d.profileCount = 1;
}

void BM_MatrixMirrorTick(benchmark::State &state)
{
    buildMatrix(50, 40);
    DeskState &d = desk();
    const QString wall = QStringLiteral("Wall");
    const QString colours[2] = {QStringLiteral("255"), QStringLiteral("16711680")};
    matrix::MatrixMirror mirror;
    mirror.tick(d, wall, 1);
    int64_t ticks = 0;
    bench::g_allocations = 0;
    for (auto _ : state) {
        // A running chase changes a tenth of the pixels every tick (shared texts: the
        // assignment itself allocates nothing).
        for (int32_t n = int32_t(ticks % 10) + 1; n <= d.fixtureCount; n += 10)
            d.channelColorText[3 * (n - 1) + 1] = colours[ticks % 2];
        bench::g_countAllocations = true;
        mirror.tick(d, wall, 1);
        bench::g_countAllocations = false;
        benchmark::DoNotOptimize(mirror.cells().data());
        ++ticks;
    }
    state.counters["fixtures"] = d.fixtureCount;
    state.counters["allocations"]
        = benchmark::Counter(double(bench::g_allocations) / double(std::max<int64_t>(1, ticks)));
    if (bench::g_allocations != 0)
        state.SkipWithError("the mirror allocated in the tick");
    resetDesk();
}
BENCHMARK(BM_MatrixMirrorTick)->Unit(benchmark::kMicrosecond);

void BM_WriteFramesAsSteps(benchmark::State &state)
{
    buildMatrix(32, 32);
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    desk().currentPlayback = 1;
    manager.findOrCreatePlayback(1, false, false);
    ClsMatrix store;
    for (int32_t f = 0; f < 100; ++f) {
        auto frame = std::make_shared<ClsColours>();
        for (int32_t c = 0; c < 1024; ++c)
            frame->SetColor(c, (c * 97 + f * 31) % 16777216);
        store.SetFrame(f, frame);
    }
    const std::vector<matrix::MatrixFixture> fixtures
        = matrix::matrixFixtures(desk(), QStringLiteral("Wall"));
    for (auto _ : state) {
        manager.setMaxStepsValue(1, 1);
        matrix::writeFrames(deskPlaybackSteps(), 1, store, 32, fixtures);
    }
    state.counters["frames"] = store.Count();
    state.counters["steps"] = manager.getMaxSteps(1);
    state.counters["writes"] = double(store.Count()) * double(fixtures.size()) * 3;
    resetDesk();
}
BENCHMARK(BM_WriteFramesAsSteps)->Unit(benchmark::kMillisecond);

void BM_TextScroll(benchmark::State &state)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    int32_t frames = 0;
    for (auto _ : state) {
        const matrix::Raster work
            = matrix::drawTextWork(QStringLiteral("QUILLMORA PIXEL MATRIX"), font, 16777215, 0, 32, 8, 0);
        frames = matrix::buildTextFrames(work, 32, 8, matrix::TextDirection::Left, true)->Count();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TextScroll)->Unit(benchmark::kMillisecond);

void BM_Rotation(benchmark::State &state)
{
    matrix::Raster source(64, 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            source.setPixel(x, y, matrix::rgb(x * 4, y * 4, 128));
    matrix::PictureOptions o;
    o.rotationFrames = 20;
    o.rotationEndAngle = 360;
    int32_t frames = 0;
    for (auto _ : state)
        frames = matrix::buildPictureFrames(source, 32, 32, o).frames->Count();
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Rotation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The playback window and the text's font need the GUI application.
    return quill::bench::runDeskBenchmarks(
        argc, argv, std::make_unique<quill::bench::BenchDialogs>(DialogAnswer::Ok));
}

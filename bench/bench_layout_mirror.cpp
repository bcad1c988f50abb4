// One tick of the fixture layout's live level mirror (fixture::Simulation_timer_Timer),
// which runs every 65 ms on the user-interface thread between the output ticks: it must
// stay far below that (the target is well under 5 ms).
//
// Rig: 32 universes. 1,000 moving heads of 13 channels (dimmer, shutter, colour wheel and
// gobo wheel with named ranges, pan/tilt with fine channels, an RGB mixer, strobe and
// speed), every one a colour mixer whose mixed colour is refreshed each tick; and a pixel
// matrix of 32 x 32 RGB cells on the shown view, painted each tick.
// BM_MirrorTickStatic: no level moves (the cost of the comparisons, the colour mixers, the
// matrix cells and the snapshot). BM_MirrorTickChanging: the given number of heads move
// dimmer, colour wheel, pan and tilt every tick, as a running chase does.
// BM_MirrorTick: a dimmer rig of the given size (one-channel dimmers whose channel has the
// one range "Dimmer 0-100%", no shutter, no colour mixer) where the given number change
// every tick, as a looping chase over the rig does. Target: under 0.3 ms with 1,000
// changing of 8,192 (16 universes). BM_LayoutHeapPerFixture: the heap the layout keeps per
// fixture of a dimmer rig, beyond the desk tables. Target: at most 1 KiB.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "layout/fixture.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "show/WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace quill;

namespace {

// A failure box would be a failure of the set-up: it is counted and answered Retry.
bench::BenchDialogs *gDialogs = nullptr;

constexpr int32_t kChannels = 32 * DeskState::kUniverseSize;
constexpr int32_t kHeads = 1000;
constexpr int32_t kHeadChannels = 13;
constexpr int32_t kMatrixSide = 32;
constexpr int32_t kCellTwips = 255;

void rangeOf(ClsFixture &p, int channel, int r, const QString &name, int from, int too)
{
    p.setProperties(r, channel + 1, name);
    p.setFrom(r, channel + 1, static_cast<int16_t>(from));
    p.setToo(r, channel + 1, static_cast<int16_t>(too));
}

ClsFixture &makeProfile(int slot, const QStringList &names)
{
    ClsFixture &p = desk().profile(slot);
    p.ChannelsUsed = static_cast<int16_t>(names.size());
    for (int c = 1; c <= names.size(); ++c)
        p.setChannel_prop(c, names[c - 1]);
    return p;
}

void buildRig()
{
    resetDesk();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kChannels);
    for (int32_t c = 1; c <= kChannels; ++c)
        d.channelColorText[c] = QStringLiteral("0");

    ClsFixture &head = makeProfile(1,
        {"dimmer", "shutter", "color", "gobo", "pan", "panfine", "tilt", "tiltfine", "red", "green", "blue",
            "strobe", "speed"});
    for (int r = 1; r <= 8; ++r) {
        rangeOf(head, 3, r, QString::number(0x1F1F1Fu * r), (r - 1) * 32, r * 32 - 1);
        rangeOf(head, 4, r, QStringLiteral("gobo%1.png").arg(r), (r - 1) * 32, r * 32 - 1);
    }
    rangeOf(head, 12, 1, QStringLiteral("Open"), 0, 9);
    rangeOf(head, 12, 2, QStringLiteral("Strobe slow to fast"), 10, 255);
    ClsFixture &cell = makeProfile(2, {"red", "green", "blue"});

    fixture &window = fixture::instance();
    int32_t f = 0;
    for (; f < kHeads; ++f) {
        const int32_t n = f + 1;
        const int32_t start = f * kHeadChannels + 1;
        d.fixtureStartChannel[n] = static_cast<int16_t>(start);
        d.fixtureProfileSlot[n] = 1;
        d.fixtureShutterChannel[n] = start + 1;
        d.colorMixChannel[n] = true;
        d.channelColorText[start + head.redChannel() - 1] = QString::number(0x00FF80 + f);
        d.dmxLevels[start] = (f * 7) % 256;
        d.dmxLevels[start + 1] = 255;
        d.dmxLevels[start + 2] = (f * 13) % 256;
        d.dmxLevels[start + 4] = 128;
        d.dmxLevels[start + 6] = 128;
        window.ensureIcon(n);
    }
    const int32_t matrixStart = kHeads * kHeadChannels + 1;
    for (int32_t y = 1; y <= kMatrixSide; ++y) {
        for (int32_t x = 1; x <= kMatrixSide; ++x, ++f) {
            const int32_t n = f + 1;
            const int32_t start = matrixStart + ((y - 1) * kMatrixSide + (x - 1)) * 3;
            d.fixtureStartChannel[n] = static_cast<int16_t>(start);
            d.fixtureProfileSlot[n] = 2;
            d.fixtureMatrixFlag[n] = QStringLiteral("YesMatrix");
            d.fixtureLayer[n] = QStringLiteral("Wall");
            d.fixtureView[n] = QStringLiteral("Wall");
            d.fixtureMatrixX[n] = x;
            d.fixtureMatrixY[n] = y;
            d.channelColorText[start + cell.redChannel() - 1] = QString::number(x * 8 + y * 2048);
            window.ensureIcon(n).placeInMatrixPixelMode();
        }
    }
    d.fixtureCount = static_cast<int16_t>(f);
    d.profileCount = 2;
    window.currentFixtureLayer = QStringLiteral("Wall");
    window.pctMatrix.Visible = true;
    window.pctMatrix.Width = kMatrixSide * (kCellTwips + 45);
    window.pctMatrix.Height = kMatrixSide * (kCellTwips + 45);
    window.matrixCellWidth = kCellTwips;
    window.matrixCellHeight = kCellTwips;
    window.shutterShown.assign(static_cast<size_t>(f) + 1, false);
    // The first tick draws everything; what is measured starts from a drawn rig.
    window.Simulation_timer_Timer();
}

void finish(benchmark::State &state)
{
    QCoreApplication::sendPostedEvents(&fixture::instance(), QEvent::MetaCall);
    if (gDialogs->count > 0)
        state.SkipWithError("the mirror reported a failure");
    state.counters["fixtures"] = desk().fixtureCount;
    resetDesk();
}

void BM_MirrorTickStatic(benchmark::State &state)
{
    buildRig();
    fixture &window = fixture::instance();
    for (auto _ : state) {
        window.Simulation_timer_Timer();
        benchmark::ClobberMemory();
    }
    finish(state);
}
BENCHMARK(BM_MirrorTickStatic)->Unit(benchmark::kMicrosecond);

void BM_MirrorTickChanging(benchmark::State &state)
{
    const auto moving = static_cast<int32_t>(state.range(0));
    buildRig();
    fixture &window = fixture::instance();
    DeskState &d = desk();
    int32_t phase = 0;
    for (auto _ : state) {
        // Spread over the rig: every (kHeads / moving)-th head moves.
        const int32_t step = kHeads / moving;
        for (int32_t h = 0; h < moving; ++h) {
            const int32_t start = h * step * kHeadChannels + 1;
            d.dmxLevels[start] = (phase + h) % 256;
            d.dmxLevels[start + 2] = (phase * 5 + h) % 256;
            d.dmxLevels[start + 4] = (phase * 3 + h) % 256;
            d.dmxLevels[start + 6] = (phase * 2 + h) % 256;
        }
        ++phase;
        window.Simulation_timer_Timer();
        benchmark::ClobberMemory();
    }
    finish(state);
}
BENCHMARK(BM_MirrorTickChanging)
    ->ArgName("moving")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// A new desk with its tables sized and the dimmers' profile in slot 1.
fixture &dimmerDesk()
{
    resetDesk();
    tables::redimForMoreUniverses(desk(), kChannels);
    ClsFixture &dimmer = makeProfile(1, {"dimmer"});
    rangeOf(dimmer, 1, 1, QStringLiteral("Dimmer 0-100%"), 0, 255);
    return fixture::instance();
}

void buildDimmerRig(int32_t dimmers)
{
    fixture &window = dimmerDesk();
    DeskState &d = desk();
    for (int32_t n = 1; n <= dimmers; ++n) {
        d.fixtureStartChannel[n] = static_cast<int16_t>(n);
        d.fixtureProfileSlot[n] = 1;
        window.ensureIcon(n);
    }
    d.fixtureCount = static_cast<int16_t>(dimmers);
    d.profileCount = 1;
    window.shutterShown.assign(static_cast<size_t>(dimmers) + 1, false);
    window.Simulation_timer_Timer();
}

void BM_MirrorTick(benchmark::State &state)
{
    const auto changing = static_cast<int32_t>(state.range(0));
    const auto dimmers = static_cast<int32_t>(state.range(1));
    buildDimmerRig(dimmers);
    fixture &window = fixture::instance();
    DeskState &d = desk();
    int32_t phase = 0;
    for (auto _ : state) {
        ++phase;
        for (int32_t c = 1; c <= changing; ++c)
            d.dmxLevels[c] = (phase + c) % 256;
        window.Simulation_timer_Timer();
        benchmark::ClobberMemory();
    }
    finish(state);
}
BENCHMARK(BM_MirrorTick)
    ->ArgNames({"changing", "fixtures"})
    ->Args({1000, 1000})
    ->Args({1000, 8192})
    ->Unit(benchmark::kMicrosecond);

// One pass of the mirror with its drawing, as the operator's layout shows it, on the
// offscreen platform: 8,192 one-channel dimmers (16 universes); each iteration moves the
// given number of them (spread over the rig) to a new percentage, runs the pass and paints
// what it asked for (counter paint_ms: the paint alone).
// layout 0: as the patch places them (4,000 twips apart, seven to a row, rows 900 twips
// apart) in the layout window at the size the desk gives it on a 1920 x 1080 screen (the
// right half, half the height): the rows squeezed into the window lie over each other.
// layout 1: every icon shown whole, a fifth of its size, side by side in a 1920 x 1080
// window: the most drawing a pass can meet.
// Target: the pass with its drawing well inside the time left before the next output tick
// (20 ms ticks: under 5 ms with every dimmer changing, under 0.5 ms with 10).
void buildShownDimmerLayout(int32_t dimmers, bool tiled)
{
    fixture &window = dimmerDesk();
    DeskState &d = desk();
    for (int32_t n = 1; n <= dimmers; ++n) {
        d.fixtureStartChannel[n] = static_cast<int16_t>(n);
        d.fixtureProfileSlot[n] = 1;
        d.fixtureDimmerChannel[n] = static_cast<int16_t>(n);
        d.fixtureIconLeft[n] = 100 + ((n - 1) % 7) * 4000;
        d.fixtureIconTop[n] = ((n - 1) / 7) * 900;
        FixtureIcon &icon = window.ensureIcon(n);
        icon.setFixtureName(QStringLiteral("Dimmer %1").arg(n));
        icon.setBackcolor(0xFFFFFF);
    }
    d.fixtureCount = static_cast<int16_t>(dimmers);
    d.profileCount = 1;
    window.shutterShown.assign(static_cast<size_t>(dimmers) + 1, false);
    window.resize(tiled ? QSize(1920, 1080) : QSize(960, 540));
    window.show();
    window.setFixturePosition();
    // The platform exposes the window from its event queue (and the layout places the
    // icons for its size).
    QCoreApplication::processEvents();
    if (tiled) {
        const int32_t across = 1920 / 17;
        for (int32_t n = 1; n <= dimmers; ++n) {
            FixtureIcon &icon = window.Flable[static_cast<size_t>(n)];
            icon.changesize(0.2, 0.2);
            icon.Left = ((n - 1) % across) * 17 * 15;
            icon.Top = ((n - 1) / across) * 13 * 15;
        }
    }
    window.Simulation_timer_Timer();
    window.repaint();
}

void BM_MirrorPassDrawn(benchmark::State &state)
{
    const auto changing = static_cast<int32_t>(state.range(0));
    const bool tiled = state.range(1) != 0;
    constexpr int32_t kDimmers = 8192;
    buildShownDimmerLayout(kDimmers, tiled);
    fixture &window = fixture::instance();
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        state.SkipWithError("the layout window is not shown");
        return;
    }
    DeskState &d = desk();
    const int32_t step = kDimmers / changing;
    int32_t phase = 0;
    qint64 paintNs = 0;
    const LayoutCanvas::Counts before = window.picture().canvas().counts();
    for (auto _ : state) {
        // Three levels apart is at least one percent apart: every moved dimmer shows anew.
        phase += 3;
        for (int32_t k = 0; k < changing; ++k) {
            const int32_t c = 1 + k * step;
            d.dmxLevels[c] = (phase + c) % 256;
        }
        window.Simulation_timer_Timer();
        QElapsedTimer painting;
        painting.start();
        window.repaint(window.picture().lastRepaint());
        paintNs += painting.nsecsElapsed();
        benchmark::ClobberMemory();
    }
    state.counters["paint_ms"] = double(paintNs) / 1e6 / double(state.iterations());
    const LayoutCanvas::Counts &after = window.picture().canvas().counts();
    const auto perPass = [&](uint64_t a, uint64_t b) { return double(a - b) / double(state.iterations()); };
    state.counters["drawn"] = perPass(after.iconsDrawn, before.iconsDrawn);
    state.counters["covered"] = perPass(after.hiddenSkipped, before.hiddenSkipped);
    state.counters["rebuilds"] = perPass(after.rebuilds, before.rebuilds);

    window.hide();
    finish(state);
}
BENCHMARK(BM_MirrorPassDrawn)
    ->ArgNames({"changing", "layout"})
    ->Args({8192, 0})
    ->Args({10, 0})
    ->Args({8192, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

// The heap the layout keeps per patched fixture: its icon (with its name and tool tip) and
// the window's per-fixture tables, over 8,192 one-channel dimmers, after the desk tables
// were sized. Target: at most 1 KiB a fixture (counter bytes_per_fixture).
void BM_LayoutHeapPerFixture(benchmark::State &state)
{
    constexpr int32_t kDimmers = 8192;
    double perFixture = 0;
    for (auto _ : state) {
        fixture &window = dimmerDesk();
        DeskState &d = desk();
        const size_t before = mallinfo2().uordblks;
        // As the layout's build makes them: the array is sized once.
        window.Flable.reserve(static_cast<size_t>(kDimmers) + 1);
        for (int32_t n = 1; n <= kDimmers; ++n) {
            d.fixtureStartChannel[n] = static_cast<int16_t>(n);
            d.fixtureProfileSlot[n] = 1;
            FixtureIcon &icon = window.ensureIcon(n);
            icon.setFixtureName(QStringLiteral("Dimmer %1").arg(n));
            icon.toolTip = icon.myFixtureName;
        }
        d.fixtureCount = static_cast<int16_t>(kDimmers);
        d.profileCount = 1;
        window.shutterShown.assign(static_cast<size_t>(kDimmers) + 1, false);
        window.Simulation_timer_Timer();
        const size_t after = mallinfo2().uordblks;
        perFixture = double(after - before) / kDimmers;
        benchmark::DoNotOptimize(perFixture);
    }
    state.counters["bytes_per_fixture"] = perFixture;
    finish(state);
}
BENCHMARK(BM_LayoutHeapPerFixture)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The layout is a window.
    auto dialogs = std::make_unique<quill::bench::BenchDialogs>(DialogAnswer::Retry);
    gDialogs = dialogs.get();
    return quill::bench::runDeskBenchmarks(argc, argv, std::move(dialogs));
}

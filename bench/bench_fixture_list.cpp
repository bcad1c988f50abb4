// The fixture list over a rig of 16 universes of one-channel dimmers (8,192 fixtures).
// BM_FixtureListHeapPerFixture: the heap the list keeps per fixture once its rows are built,
// all selected and drawn, beyond the desk tables (counter bytes_per_fixture; the desk's
// target for all the per-fixture memory together is at most 1 KiB a fixture).
// BM_FixtureListRows: the rows built again and drawn, as after a show load.
// BM_FixtureListSelectAll: every row selected one by one with the list on the screen, as the
// layout does for a rubber band across the whole rig.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "layout/frmFixtureList.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace quill;

namespace {

constexpr int32_t kUniverses = 16;
constexpr int32_t kDimmers = kUniverses * DeskState::kUniverseSize;
// The rows the list is first built with, so that its font, style and first drawing are
// made outside the figure.
constexpr int32_t kFew = 16;

bench::BenchDialogs *gDialogs = nullptr;

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

FixtureList &dimmerList()
{
    resetDesk();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kDimmers);
    for (int32_t n = 1; n <= kDimmers; ++n) {
        d.fixtureAlias[n] = QStringLiteral("Dimmer %1").arg(n);
        d.fixtureStartChannel[n] = static_cast<int16_t>(n);
        d.fixtureProfileSlot[n] = 1;
    }
    FixtureList &list = FixtureList::instance();
    list.show();
    return list;
}

void buildRows(FixtureList &list, int32_t count, bool selectAll)
{
    desk().fixtureCount = static_cast<int16_t>(count);
    list.showFixtureRows();
    if (selectAll)
        for (int row = 0; row < count; ++row)
            list.setRowSelected(row, true);
    list.grab();
}

void finish(benchmark::State &state)
{
    if (gDialogs->count > 0)
        state.SkipWithError("the desk reported a failure");
    state.counters["fixtures"] = desk().fixtureCount;
    resetDesk();
}

void BM_FixtureListHeapPerFixture(benchmark::State &state)
{
    double perFixture = 0;
    for (auto _ : state) {
        FixtureList &list = dimmerList();
        buildRows(list, kFew, true);
        const double before = heapInUse();
        buildRows(list, kDimmers, true);
        perFixture = (heapInUse() - before) / (kDimmers - kFew);
        benchmark::DoNotOptimize(perFixture);
    }
    state.counters["bytes_per_fixture"] = perFixture;
    finish(state);
}
BENCHMARK(BM_FixtureListHeapPerFixture)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FixtureListRows(benchmark::State &state)
{
    FixtureList &list = dimmerList();
    for (auto _ : state)
        buildRows(list, kDimmers, false);
    finish(state);
}
BENCHMARK(BM_FixtureListRows)->Unit(benchmark::kMillisecond);

void BM_FixtureListSelectAll(benchmark::State &state)
{
    FixtureList &list = dimmerList();
    for (auto _ : state) {
        state.PauseTiming();
        desk().fixtureCount = static_cast<int16_t>(kDimmers);
        list.showFixtureRows();
        list.grab();
        state.ResumeTiming();
        for (int row = 0; row < kDimmers; ++row)
            list.setRowSelected(row, true);
        QCoreApplication::processEvents();
    }
    finish(state);
}
BENCHMARK(BM_FixtureListSelectAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<bench::BenchDialogs>(DialogAnswer::Retry);
    gDialogs = dialogs.get();
    return bench::runDeskBenchmarks(argc, argv, std::move(dialogs));
}

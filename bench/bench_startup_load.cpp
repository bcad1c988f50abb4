// The start-up load of a large dimmer rig: the show file read (Main.loadConfiguration)
// and the rebuild of the layout and the type detection around it (rebuildAroundShow), as
// the start-up road runs them. Target: a 16-universe show in under 1 s, a 64-universe one
// in under 4 s.
//
// Rig: one-channel dimmers on every channel of the universes, patched as the patch writes
// them (label on the fixture's channel, profile name on every channel, alias, view), of one
// profile whose channel has the range "Dimmer 0-100%"; written by the desk's show writer.
// The largest rig is one fixture short of 64 full universes: fixture numbers are 16-bit.
#include "BenchMain.h"
#include "DimmerShow.h"
#include "core/DeskState.h"
#include "programming/Main.h"
#include "show/ShowManagement.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

bench::BenchDialogs *gDialogs = nullptr;
QString gFolder; // the program folder

QString showPath()
{
    return QDir(gFolder).filePath(QStringLiteral("Configurations/dimmers.QCF"));
}

void BM_StartupLoad(benchmark::State &state)
{
    const auto universes = static_cast<int32_t>(state.range(0));
    const int32_t fixtures = std::min<int32_t>(universes * DeskState::kUniverseSize, INT16_MAX);
    if (!bench::writeDimmerShow(showPath(), universes, fixtures, false)) {
        state.SkipWithError(gDialogs->shown.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // Every load meets a desk as a start does: no windows, no icons.
        state.PauseTiming();
        resetDesk();
        state.ResumeTiming();
        showmanagement::loadConfiguration(showPath(), 0);
        if (!desk().showLoadOk) {
            state.SkipWithError(gDialogs->shown.toStdString().c_str());
            break;
        }
        showmanagement::rebuildAroundShow();
    }
    if (gDialogs->count > 0)
        state.SkipWithError(gDialogs->shown.toStdString().c_str());
    state.counters["fixtures"] = desk().fixtureCount;
    resetDesk();
}
BENCHMARK(BM_StartupLoad)->ArgName("universes")->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    auto dialogs = std::make_unique<bench::BenchDialogs>();
    gDialogs = dialogs.get();
    return bench::runDeskBenchmarks(argc, argv, std::move(dialogs), &gFolder);
}

// The XY pad page's marker refresh, which every output tick (25 to 50 ms) runs while the
// page shows: target well under 1 ms for 64 selected moving heads.
// BM_MarkerRefreshStatic: no head moves (the cost of the comparisons). BM_MarkerRefreshMoving:
// every head's pan and tilt change every tick, as a running movement does. BM_PadDrag: one
// drag step of the pad writing 16-bit pan and tilt to the 64 heads.
#include "BenchMain.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "palettes/JoystickPage.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace quill;

namespace {

constexpr int32_t kHeads = 64;
constexpr int32_t kHeadChannels = 5; // pan, pan fine, tilt, tilt fine, dimmer

// Every head selected (the desk's selection while it stands); the playbacks and the panel
// take no part.
class AllSelected final : public palettemotion::MotionDesk, public DeskSelection {
public:
    AllSelected() { bindDeskSelection(this); }
    ~AllSelected() { bindDeskSelection(nullptr); }
    AllSelected(const AllSelected &) = delete;
    AllSelected &operator=(const AllSelected &) = delete;
    bool isSelected(int32_t) const override { return true; }
    void adjustPlayBackValuesInRealTime(int32_t, int32_t, int32_t) override { }
    bool getChaserFlag(int32_t) const override { return false; }
    void movePanAndTilt(int32_t, int32_t) override { }
    void returnXYCenter(int32_t, int32_t, int32_t &x, int32_t &y) const override { x = y = 127; }
    void setPlaybackAlias(const QString &, int32_t &, const QString &) override { }
    void updatePlaybacksColorMixers(int32_t) override { }
    void updateColorMixerChannels() override { }
    void autoRecord() override { }
    void highlightOnly(int32_t, bool) override { }
};

void buildRig()
{
    resetDesk();
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, DeskState::kUniverseSize);
    ClsFixture &p = d.profile(1);
    p.ChannelsUsed = kHeadChannels;
    const QStringList names {"pan", "panfine", "tilt", "tiltfine", "dimmer"};
    for (int c = 1; c <= kHeadChannels; ++c)
        p.setChannel_prop(c, names[c - 1]);
    for (int32_t f = 1; f <= kHeads; ++f) {
        const int32_t start = (f - 1) * kHeadChannels + 1;
        d.fixtureProfileSlot[f] = 1;
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixturePanChannel[f] = static_cast<int16_t>(start);
        d.fixturePanFineChannel[f] = static_cast<int16_t>(start + 1);
        d.fixtureTiltChannel[f] = static_cast<int16_t>(start + 2);
        d.fixtureTiltFineChannel[f] = static_cast<int16_t>(start + 3);
        for (int c = 0; c < kHeadChannels; ++c)
            d.setChannelAttribute(start + c, names[c]);
    }
    d.fixtureCount = kHeads;
}

struct Page {
    AllSelected motion;
    JoystickPage page {desk(), motion};
    Page()
    {
        page.resize(1200, 640);
        page.show();
        page.showForSelection();
    }
};

void BM_MarkerRefreshStatic(benchmark::State &state)
{
    buildRig();
    Page p;
    for (auto _ : state)
        p.page.refreshFromOutput();
    state.counters["markers"] = static_cast<double>(p.page.pctPosition.size() - 1);
}
BENCHMARK(BM_MarkerRefreshStatic)->Unit(benchmark::kMicrosecond);

void BM_MarkerRefreshMoving(benchmark::State &state)
{
    buildRig();
    Page p;
    DeskState &d = desk();
    int32_t level = 0;
    for (auto _ : state) {
        level = (level + 1) & 0xFF;
        for (int32_t f = 1; f <= kHeads; ++f) {
            d.dmxLevels[d.fixturePanChannel[f]] = level;
            d.dmxLevels[d.fixtureTiltChannel[f]] = 255 - level;
        }
        p.page.refreshFromOutput();
    }
}
BENCHMARK(BM_MarkerRefreshMoving)->Unit(benchmark::kMicrosecond);

void BM_PadDrag(benchmark::State &state)
{
    buildRig();
    Page p;
    const double side = p.page.pageLayout().padSide;
    double x = 0;
    for (auto _ : state) {
        x = x > side - 400 ? 20 : x + 7;
        palettemotion::applyJoystickPosition(desk(), p.motion, 0, x, side - x, side, side, {});
    }
}
BENCHMARK(BM_PadDrag)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runDeskBenchmarks(argc, argv, std::make_unique<bench::BenchDialogs>());
}

// The control palette's wheel strip under a drag: each mouse move walks every channel of
// the desk once (the attribute first, the selection only for a channel of the wheel's
// type) and writes every channel of the wheel again. The target at 32 universes is well
// under 1 ms a move, so that a drag never lags the pointer.
//
// Rig: 32 universes (16,384 channels) of RGB pars with a dimmer and a shutter (5 channels
// each, 3,276 pars), every other par selected; the Color page's wheels. BM_WheelDrag: one
// move of the red wheel (its level written to 1,638 reds). BM_WheelShiftStep: one Shift
// step of the green wheel. BM_WheelValues: the wheels filled from the selection.
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "palettes/WheelStrip.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace quill;

namespace {

class BenchSelection final : public DeskSelection {
public:
    std::vector<char> selected;
    bool isSelected(int32_t f) const override
    {
        return f >= 0 && size_t(f) < selected.size() && selected[size_t(f)];
    }
};

BenchSelection &benchSelection()
{
    static BenchSelection selection;
    return selection;
}

class BenchMotion final : public palettemotion::MotionDesk {
public:
    int64_t recorded = 0;
    void adjustPlayBackValuesInRealTime(int32_t, int32_t, int32_t) override { ++recorded; }
    bool getChaserFlag(int32_t) const override { return false; }
    void movePanAndTilt(int32_t, int32_t) override { }
    void returnXYCenter(int32_t, int32_t, int32_t &, int32_t &) const override { }
    void setPlaybackAlias(const QString &, int32_t &, const QString &) override { }
    void updatePlaybacksColorMixers(int32_t) override { }
    void updateColorMixerChannels() override { }
    void autoRecord() override { }
    void highlightOnly(int32_t, bool) override { }
};

constexpr int32_t kUniverses = 32;
constexpr int32_t kParChannels = 5;

struct Rig {
    BenchMotion motion;
    wheelstrip::WheelNames names;
};

Rig &rig()
{
    static Rig r = [] {
        Rig made;
        bindDeskSelection(&benchSelection());
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, kUniverses * DeskState::kUniverseSize);
        static const char *channels[kParChannels] = {"dimmer", "red", "green", "blue", "shutter"};
        d.setProfileSlotCount(1);
        ClsFixture &p = d.profile(1);
        p.ChannelsUsed = kParChannels;
        for (int c = 1; c <= kParChannels; ++c)
            p.setChannel_prop(c, QLatin1String(channels[c - 1]));
        const int32_t pars = d.channelCount / kParChannels;
        benchSelection().selected.assign(size_t(pars) + 1, 0);
        for (int32_t f = 1; f <= pars; ++f) {
            const int32_t start = (f - 1) * kParChannels + 1;
            d.fixtureProfileSlot[f] = 1;
            d.fixtureStartChannel[f] = static_cast<int16_t>(start);
            for (int c = 0; c < kParChannels; ++c) {
                d.setChannelAttribute(start + c, QLatin1String(channels[c]));
                d.channelFixtureNumber[start + c] = static_cast<int16_t>(f);
            }
            benchSelection().selected[size_t(f)] = f % 2;
        }
        d.fixtureCount = static_cast<int16_t>(pars);
        wheelstrip::namesForCategory(QStringLiteral("Color"), made.names);
        return made;
    }();
    return r;
}

void BM_WheelDrag(benchmark::State &state)
{
    Rig &r = rig();
    int32_t level = 0;
    for (auto _ : state) {
        wheelstrip::applyWheelValue(desk(), r.motion, r.names, 0, level);
        level = (level + 1) & 255;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WheelDrag)->Unit(benchmark::kMicrosecond);

void BM_WheelShiftStep(benchmark::State &state)
{
    Rig &r = rig();
    int32_t direction = 1;
    for (auto _ : state) {
        wheelstrip::stepWheelChannels(desk(), r.motion, r.names, 1, direction);
        direction = -direction;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WheelShiftStep)->Unit(benchmark::kMicrosecond);

void BM_WheelValues(benchmark::State &state)
{
    Rig &r = rig();
    std::array<QString, wheelstrip::kWheels> tags;
    bool alt = false;
    for (auto _ : state) {
        wheelstrip::takeWheelValues(desk(), r.names, tags, alt);
        benchmark::DoNotOptimize(tags);
    }
}
BENCHMARK(BM_WheelValues)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Strobe All without its window: which channels strobe (flags, selection, "none", priority
// 10), at which level (the rate within each channel's range, the intensity), the holds
// against the playbacks, and the end that gives exactly the channels it wrote their saved
// levels back.
#include "masters/model/StrobeAll.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"
#include "support/DeskPortStands.h"

#include <map>
#include <set>

namespace quill::test {
namespace {

struct FakeNeighbours final : StrobeAll::Neighbours, SelectionStand {
    std::map<int32_t, int32_t> priorities; // by playback; a number not listed has no window
    QStringList events;
    int32_t priorityOf(int32_t playback) const override
    {
        const auto it = priorities.find(playback);
        return it == priorities.end() ? 0 : it->second;
    }
    void recordEvent(const QString &event) override { events << event; }
};

// Six fixtures of three channels: strobe intensity, strobe rate, pan.
class StrobeAllTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        DeskState &d = desk();
        d.fixtureCount = 6;
        for (int f = 1; f <= 6; ++f) {
            const int first = 3 * (f - 1) + 1;
            patch(first, f, QStringLiteral("strobe intensity"));
            d.strobeIntensityFlag[first] = true;
            patch(first + 1, f, QStringLiteral("strobe rate"));
            d.strobeRateFlag[first + 1] = true;
            d.strobeLowValue[first + 1] = 16;
            d.strobeHighValue[first + 1] = 255;
            patch(first + 2, f, QStringLiteral("pan"));
        }
        for (int ch = 1; ch <= 18; ++ch)
            d.dmxLevels[ch] = 10 + ch;
    }
    static void patch(int ch, int fixture, const QString &attribute)
    {
        desk().setChannelAttribute(ch, attribute);
        desk().channelFixtureNumber[ch] = static_cast<int16_t>(fixture);
    }
    static int out(int ch) { return desk().dmxLevels[ch]; }
    static int intensityOf(int f) { return 3 * (f - 1) + 1; }
    static int rateOf(int f) { return 3 * (f - 1) + 2; }

    StrobeAll strobe;
    FakeNeighbours n;
};

TEST_F(StrobeAllTest, WhatStrobesAndAtWhichLevel)
{
    DeskState &d = desk();
    strobe.setRate(50);
    // Fixture 3's rate channel strobes inside its own range; fixture 4's intensity channel
    // is "none" whatever its flag; fixture 6 belongs to a locked playback.
    d.strobeRangeChannel[rateOf(3)] = true;
    d.strobeLowValue[rateOf(3)] = 100;
    d.strobeHighValue[rateOf(3)] = 200;
    d.setChannelAttribute(intensityOf(4), QStringLiteral("none"));
    d.channelOwnerPlayback[intensityOf(6)] = 7;
    d.channelOwnerPlayback[rateOf(6)] = 8;
    n.priorities = {{7, 10}, {8, 9}};
    strobe.on(d, n);

    EXPECT_EQ(out(intensityOf(1)), 100) << "the intensity of quillmora.ini's default";
    EXPECT_EQ(out(rateOf(1)), 136) << "16 + 0.5 x 239 = 135.5, halves to even";
    EXPECT_EQ(out(rateOf(3)), 150) << "inside its own range";
    EXPECT_EQ(out(intensityOf(4)), 10 + intensityOf(4)) << "\"none\" is skipped";
    EXPECT_EQ(out(intensityOf(6)), 10 + intensityOf(6)) << "priority 10 keeps its level";
    EXPECT_EQ(out(rateOf(6)), 136) << "priority 9 strobes";
    EXPECT_EQ(out(3), 13) << "pan is no strobe channel";
    EXPECT_TRUE(d.loneChannel[rateOf(1)] && d.spotlightChannel[rateOf(1)]) << "held against the playbacks";
    EXPECT_FALSE(d.loneChannel[intensityOf(6)]);
    EXPECT_TRUE(strobe.holds(rateOf(6)));
    EXPECT_FALSE(strobe.holds(intensityOf(6)));
    EXPECT_EQ(d.strobePanTiltLevels[3], 13) << "the pan snapshot";
    EXPECT_EQ(n.events, QStringList {QStringLiteral("Strobe All")});
}

TEST_F(StrobeAllTest, WithASelectionOnlyItsFixturesStrobeAndTheEndRestoresExactlyThose)
{
    DeskState &d = desk();
    n.selected = {2, 5};
    strobe.setIntensity(255);
    strobe.on(d, n);
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE(f);
        const bool strobing = f == 2 || f == 5;
        EXPECT_EQ(out(intensityOf(f)), strobing ? 255 : 10 + intensityOf(f));
    }
    // Meanwhile a playback moves an unselected strobe channel, and one that strobes is
    // held: the end must not put the old level over the first.
    d.dmxLevels[intensityOf(1)] = 99;
    strobe.off(d, n);
    EXPECT_EQ(out(intensityOf(1)), 99) << "Strobe All did not write it, so it does not restore it";
    EXPECT_EQ(out(intensityOf(2)), 10 + intensityOf(2));
    EXPECT_EQ(out(rateOf(5)), 10 + rateOf(5));
    EXPECT_FALSE(d.loneChannel[intensityOf(2)] || d.spotlightChannel[intensityOf(2)]) << "free again";
    EXPECT_FALSE(strobe.isOn());
    EXPECT_EQ(n.events, (QStringList {QStringLiteral("Strobe All"), QStringLiteral("Strobe All Off")}));
}

TEST_F(StrobeAllTest, TheEndGivesBackTheHoldsItFoundAndKeepsAPlaybackBlackoutsHold)
{
    DeskState &d = desk();
    // A channel held by hand before Strobe All, and one a playback blackout darkens while
    // it strobes.
    d.loneChannel[intensityOf(1)] = true;
    strobe.on(d, n);
    d.loneChannel[intensityOf(2)] = false; // the blackout: stand-alone, not held
    strobe.off(d, n);
    EXPECT_TRUE(d.loneChannel[intensityOf(1)]);
    EXPECT_FALSE(d.spotlightChannel[intensityOf(1)]);
    EXPECT_TRUE(d.spotlightChannel[intensityOf(2)]) << "the playback blackout still holds it";
    EXPECT_FALSE(d.loneChannel[intensityOf(3)] || d.spotlightChannel[intensityOf(3)]);
}

TEST_F(StrobeAllTest, AnEndWithoutAStartAndASecondStartChangeNoLevel)
{
    DeskState &d = desk();
    d.strobeChannelLevel.fill(0); // what an earlier Strobe All might have left
    strobe.off(d, n);
    EXPECT_EQ(out(intensityOf(1)), 10 + intensityOf(1)) << "nothing was saved, nothing is restored";
    strobe.on(d, n);
    // Space's key repeat or a second press: the levels saved at the first stay.
    strobe.on(d, n);
    strobe.off(d, n);
    for (int ch = 1; ch <= 18; ++ch)
        EXPECT_EQ(out(ch), 10 + ch) << ch;
}

} // namespace
} // namespace quill::test

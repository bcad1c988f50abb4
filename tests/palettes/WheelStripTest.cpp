// The control palette's wheel strip on the desk's tables, with the neighbours (selection,
// playbacks, recording) replaced by a recorder: the channel types of each page's wheels,
// which channels a wheel drives, the values taken from the selection, a wheel's level
// written with the ownership rule, the Shift relative step, a drag's step and a typed
// value.
#include "palettes/WheelStrip.h"
#include "RecordingMotion.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"

#include <QStringList>

namespace quill::test {
namespace {

using namespace wheelstrip;

class WheelStripTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        desk().setProfileSlotCount(4);
        ASSERT_TRUE(namesForCategory(QStringLiteral("Color"), names));
    }

    void makeProfile(int slot, const QStringList &channels)
    {
        ClsFixture &p = desk().profile(slot);
        p.ChannelsUsed = static_cast<int16_t>(channels.size());
        for (int c = 1; c <= channels.size(); ++c)
            p.setChannel_prop(c, channels[c - 1]);
    }

    void addFixture(int32_t f, int slot, int32_t start, bool selected = true)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(std::max<int32_t>(d.fixtureCount, f));
        d.fixtureProfileSlot[f] = static_cast<int16_t>(slot);
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        const ClsFixture &p = d.profile(slot);
        for (int c = 1; c <= p.ChannelsUsed; ++c) {
            d.setChannelAttribute(start + c - 1, p.Channel_prop(c));
            d.channelFixtureNumber[start + c - 1] = static_cast<int16_t>(f);
        }
        if (selected)
            motion.selected.insert(f);
    }

    // Three RGB pars (dimmer, red, green, blue) from channel 1 and a CMY wash (cyan,
    // magenta, yellow, dimmer) as fixture 4.
    void rig()
    {
        makeProfile(1, {"dimmer", "red", "green", "blue"});
        makeProfile(2, {"cyan", "magenta", "yellow", "dimmer"});
        for (int f = 1; f <= 3; ++f)
            addFixture(f, 1, 1 + (f - 1) * 4);
        addFixture(4, 2, 13);
    }

    int32_t &level(int32_t c) { return desk().dmxLevels[c]; }

    WheelNames names;
    RecordingMotion motion;
};

TEST_F(WheelStripTest, EachPageGivesItsWheelsTheirChannelTypes)
{
    struct Case {
        const char *category;
        std::array<const char *, kWheels> wheels;
        std::array<const char *, 3> alt;
    };
    const Case cases[] = {
        {"Color", {"red", "green", "blue", "color", "color1", "white", "white1", "amber", "", "pan", "tilt"},
            {"cyan", "magenta", "yellow"}},
        {"Shutter",
            {"shutter", "strobe rate", "strobe intensity", "focus", "zoom", "dimmer", "", "", "", "pan",
                "tilt"},
            {"", "", ""}},
        // The motor speed wheel serves the channel profiles call "m speed".
        {"Speed", {"m speed", "", "", "focus", "zoom", "", "", "", "", "pan", "tilt"}, {"", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        WheelNames n;
        ASSERT_TRUE(namesForCategory(QLatin1String(c.category), n));
        for (int i = 0; i < kWheels; ++i)
            EXPECT_EQ(n.wheelChannelName[size_t(i)], QLatin1String(c.wheels[size_t(i)])) << "wheel " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(n.wheelAltChannelName[size_t(i)], QLatin1String(c.alt[size_t(i)])) << "wheel " << i;
        EXPECT_TRUE(n.wheelChannelName[11].isEmpty());
    }
    // Pages without a row of their own keep the names of the page before.
    WheelNames kept = names;
    for (const char *page : {"Position", "Groups", "m-fx", "color"})
        EXPECT_FALSE(namesForCategory(QLatin1String(page), kept)) << page;
    EXPECT_EQ(kept.wheelChannelName[0], QStringLiteral("red"));
    EXPECT_EQ(kept.wheelAltChannelName[0], QStringLiteral("cyan"));
}

TEST_F(WheelStripTest, AWheelDrivesItsTypeAndItsSecondTypeOnTheSelectedFixturesOnly)
{
    rig();
    DeskState &d = desk();
    d.setChannelAttribute(6, QStringLiteral(" red ")); // fixture 2's red, with blanks round it
    motion.selected.erase(3);
    struct Case {
        int wheel;
        int32_t channel;
        bool drives;
    };
    const Case cases[] = {
        {0, 2, true}, // red of fixture 1
        {0, 6, true}, // red of fixture 2, its blanks trimmed
        {0, 10, false}, // red of fixture 3, not selected
        {0, 13, true}, // cyan of the wash: wheel 0's second type
        {1, 14, true}, // magenta
        {0, 14, false}, // magenta is wheel 1's
        {0, 1, false}, // dimmer
        {8, 1, false}, // the empty wheel drives nothing, not even an empty name
        {0, 200, false}, // no fixture uses it
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesWheel(d, names, c.wheel, c.channel), c.drives)
            << "wheel " << c.wheel << " channel " << c.channel;
}

TEST_F(WheelStripTest, TheWheelsTakeTheLevelsOfTheHighestSelectedFixture)
{
    rig();
    DeskState &d = desk();
    level(2) = 40; // red of fixture 1
    level(6) = 200; // red of fixture 2
    level(10) = 90; // red of fixture 3
    level(13) = 77; // cyan of the wash
    std::array<QString, kWheels> tags;
    tags.fill(QStringLiteral("-1"));
    bool alt = false;

    motion.selected = {1, 2};
    takeWheelValues(d, names, tags, alt);
    EXPECT_EQ(tags[0], QStringLiteral("200"));
    EXPECT_EQ(tags[1], QStringLiteral("0"));
    EXPECT_TRUE(tags[3].isEmpty()) << "no fixture has a colour wheel";
    EXPECT_TRUE(tags[9].isEmpty());
    EXPECT_FALSE(alt);

    // The wash last in the scan: wheel 0 shows its cyan and is labelled with second names.
    motion.selected = {1, 4};
    takeWheelValues(d, names, tags, alt);
    EXPECT_EQ(tags[0], QStringLiteral("77"));
    EXPECT_TRUE(alt);

    // A red par after a cyan one in the scan turns the second names off again.
    d.fixtureProfileSlot[4] = 0;
    makeProfile(3, {"cyan"});
    addFixture(5, 3, 20);
    addFixture(6, 1, 21);
    motion.selected = {5, 6};
    level(22) = 12;
    takeWheelValues(d, names, tags, alt);
    EXPECT_EQ(tags[0], QStringLiteral("12"));
    EXPECT_FALSE(alt);

    motion.selected.clear();
    takeWheelValues(d, names, tags, alt);
    for (int i = 0; i < kWheels; ++i)
        EXPECT_TRUE(tags[size_t(i)].isEmpty()) << "wheel " << i;
    EXPECT_FALSE(alt) << "no match leaves the label names as they were";
}

TEST_F(WheelStripTest, AWheelsLevelGoesToRedAndCyanAndIntoTheCurrentStep)
{
    rig();
    DeskState &d = desk();
    d.currentPlayback = 2;
    d.channelOwnerPlayback[6] = 2;
    applyWheelValue(d, motion, names, 0, 180);
    for (int32_t c : {2, 6, 10, 13})
        EXPECT_EQ(level(c), 180) << "channel " << c;
    for (int32_t c : {2, 6, 10, 13})
        EXPECT_EQ(d.channelOwnerPlayback[c], 2) << "channel " << c;
    EXPECT_EQ(level(3), 0) << "green is another wheel's";
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> recorded {
        {2, 2, 180}, {2, 6, 180}, {2, 10, 180}, {2, 13, 180}};
    EXPECT_EQ(motion.adjusted, recorded);

    // A level out of range (the wheels show -1 until they first take values) stays in it.
    motion.adjusted.clear();
    applyWheelValue(d, motion, names, 0, -1);
    EXPECT_EQ(level(2), 0);
    applyWheelValue(d, motion, names, 0, 300);
    EXPECT_EQ(level(2), 255);
    // A wheel without a type writes nothing.
    motion.adjusted.clear();
    applyWheelValue(d, motion, names, 8, 99);
    EXPECT_TRUE(motion.adjusted.empty());
}

TEST_F(WheelStripTest, TakingAChannelOwnedByPlaybackThreeMakesItCurrentBeforeTheStepTakesIt)
{
    rig();
    DeskState &d = desk();
    d.currentPlayback = 1;
    d.channelOwnerPlayback[6] = 3;
    motion.selected = {2};
    applyWheelValue(d, motion, names, 0, 64);
    EXPECT_EQ(d.currentPlayback, 3);
    EXPECT_EQ(d.channelOwnerPlayback[6], 3);
    EXPECT_EQ(motion.adjusted, (std::vector<std::tuple<int32_t, int32_t, int32_t>> {{3, 6, 64}}));

    // A free channel goes to the playback that is current now.
    d.channelOwnerPlayback[7] = 0;
    stepWheelChannels(d, motion, names, 1, 1);
    EXPECT_EQ(d.channelOwnerPlayback[7], 3);
}

TEST_F(WheelStripTest, AShiftStepMovesEachFurtherChannelOneMore)
{
    rig();
    DeskState &d = desk();
    motion.selected = {1, 2, 3};
    struct Case {
        std::array<int32_t, 3> before;
        int32_t direction;
        std::array<int32_t, 3> after;
    };
    const Case cases[] = {
        {{100, 100, 100}, 1, {102, 103, 104}}, {{254, 252, 0}, 1, {255, 255, 4}},
        {{100, 100, 100}, -1, {98, 97, 96}}, {{1, 3, 255}, 0, {0, 0, 251}}, // a direction below 1 steps down
    };
    for (const Case &c : cases) {
        for (int f = 0; f < 3; ++f)
            level(3 + 4 * f) = c.before[size_t(f)]; // green
        stepWheelChannels(d, motion, names, 1, c.direction);
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(level(3 + 4 * f), c.after[size_t(f)])
                << "fixture " << f + 1 << " from " << c.before[size_t(f)];
    }
}

TEST_F(WheelStripTest, ADragStepsTheValueByOneWithinItsRange)
{
    struct Case {
        int32_t value, delta, lastDelta;
        WheelDrag result;
    };
    const Case cases[] = {
        {100, -3, -2, {101, 1}}, // moved up
        {100, 5, 4, {99, -1}}, // moved down
        {100, 4, 4, {100, 0}}, // sideways only
        {255, -6, -5, {255, 0}}, // up at the top stays (and is written again)
        {0, 3, 2, {0, 0}}, {-1, -1, 0, {0, 1}}, // the value shown before the first values
    };
    for (const Case &c : cases) {
        const WheelDrag d = dragWheel(c.value, c.delta, c.lastDelta);
        EXPECT_EQ(d.value, c.result.value) << c.value << " " << c.delta << " " << c.lastDelta;
        EXPECT_EQ(d.step, c.result.step) << c.value << " " << c.delta << " " << c.lastDelta;
    }
}

TEST_F(WheelStripTest, ATypedValueIsKeptInRangeAndTextThatIsNoNumberIsRefused)
{
    struct Case {
        const char *typed;
        bool accepted;
        int32_t level;
    };
    const Case cases[] = {
        {"300", true, 255},
        {"-5", true, 0},
        {"128", true, 128},
        {" 42 ", true, 42},
        {"12.5", true, 12},
        {"13.5", true, 14},
        {"255.6", true, 255},
        {"abc", false, 0},
        {"", false, 0},
        {"12abc", false, 0},
        {"inf", false, 0},
    };
    for (const Case &c : cases) {
        const DirectValue v = directWheelValue(QLatin1String(c.typed));
        EXPECT_EQ(v.accepted, c.accepted) << '"' << c.typed << '"';
        if (c.accepted) {
            EXPECT_EQ(v.level, c.level) << '"' << c.typed << '"';
        }
    }
    EXPECT_EQ(wheelLevel(QStringLiteral("-1")), 0);
    EXPECT_EQ(wheelLevel(QStringLiteral("77")), 77);
}

TEST_F(WheelStripTest, LongLabelsTakeTwoLinesAndTheLastSelectedFixtureIsTheHighest)
{
    EXPECT_EQ(labelLines(QStringLiteral("shutter")), QStringList {QStringLiteral("shutter")});
    EXPECT_EQ(labelLines(QStringLiteral("strobe intensity")),
        (QStringList {QStringLiteral("strobe"), QStringLiteral("intensity")}));
    EXPECT_EQ(labelLines(QStringLiteral("gobo2 rotation x")),
        (QStringList {QStringLiteral("gobo2"), QStringLiteral("rotation")}));

    rig();
    DeskState &d = desk();
    motion.selected = {2, 4};
    EXPECT_EQ(lastSelectedFixture(d), 4) << "the highest patched fixture counts too";
    motion.selected = {1};
    EXPECT_EQ(lastSelectedFixture(d), 1);
    motion.selected.clear();
    EXPECT_EQ(lastSelectedFixture(d), 0);
}

} // namespace
} // namespace quill::test

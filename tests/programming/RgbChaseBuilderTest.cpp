// The RGB editor's colour chase on the desk's tables, with a recording stand-in for the
// playbacks around it: the colour split, the phase walk the editor's offsets give, the
// fixture kinds (RGB with white and amber, cells, CMY), the live fills, and the faults a
// build must not have (colours dropped, cells read past the list, half-written chases,
// a chase spread over two playbacks).
#include "programming/model/RgbChaseBuilder.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "fixtures/model/ClsFixture.h"
#include "support/CoreDeskFixture.h"
#include "support/DeskPortStands.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace quill::test {
namespace {

using rgbchase::ChaseColour;
using rgbchase::ChaseRequest;
using rgbchase::RgbChaseBuilder;

// The playbacks as a table of (playback, channel, step) levels; what is written and
// started is recorded.
class RecordingChaseDesk final : public rgbchase::RgbChaseDesk, public PlaybackSteps, public SelectionStand {
public:
    std::set<int32_t> refused; // channels the priority check keeps from the chase's playback
    std::set<int32_t> running; // playbacks whose chase runs
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> levels;
    int32_t stores = 0;
    int32_t maxSteps = 0;
    std::vector<QString> calls;
    int32_t throwOnFixture = 0; // channelNamed fails for this fixture
    // A store moves the desk's current playback, as the panel's check does for an owner.
    int32_t moveCurrentTo = 0;

    bool priorityAllows(int32_t channel, int32_t) const override { return refused.count(channel) == 0; }
    int32_t storedLevel(int32_t channel, int32_t step, int32_t playback) const override
    {
        const auto it = levels.find({playback, channel, step});
        return it == levels.end() ? 0 : it->second;
    }
    int32_t getMaxSteps(int32_t) const override { return maxSteps; }
    bool getChaserFlag(int32_t playback) const override { return running.count(playback) != 0; }
    int32_t channelNamed(const QString &name, int32_t fixture) const override
    {
        if (fixture == throwOnFixture)
            throw std::runtime_error("Subscript out of range");
        return clsPalettePresetChannel(name, fixture);
    }
    PlaybackSteps &playbackSteps() override { return *this; }
    void preparePlayback(int32_t playback) override
    {
        calls.push_back(QStringLiteral("prepare %1").arg(playback));
    }
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t playback) override
    {
        return storedLevel(channel, step, playback);
    }
    void setMaxStepsValue(int32_t playback, int32_t steps) override
    {
        maxSteps = steps;
        calls.push_back(QStringLiteral("steps %1 %2").arg(playback).arg(steps));
    }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t level, int32_t playback) override
    {
        ++stores;
        if (refused.count(channel))
            return;
        levels[{playback, channel, step}] = level;
        desk().channelOwnerPlayback[channel] = static_cast<int16_t>(playback);
        if (moveCurrentTo)
            desk().currentPlayback = moveCurrentTo;
    }
    void SendMefadeTimeFromMain(int32_t playback, bool all) override
    {
        calls.push_back(QStringLiteral("fade times %1 %2").arg(playback).arg(all));
    }
    void setCurrentStep(int32_t playback, int32_t step) override
    {
        calls.push_back(QStringLiteral("current step %1 %2").arg(playback).arg(step));
    }
    void playLoadedSequence(int32_t playback, bool fadeFrom, bool autoMode, bool fromStack) override
    {
        calls.push_back(
            QStringLiteral("play %1 %2 %3 %4").arg(playback).arg(fadeFrom).arg(autoMode).arg(fromStack));
    }

private:
    // The desk's lookup by name: the profile's channel of that name, lower case.
    static int32_t clsPalettePresetChannel(const QString &name, int32_t fixture)
    {
        const DeskState &d = desk();
        const ClsFixture &p = *d.fixtureProfiles[size_t(d.fixtureProfileSlot[fixture])];
        for (int c = 1; c <= p.ChannelsUsed; ++c)
            if (p.Channel_prop(c).trimmed().toLower() == name)
                return d.fixtureStartChannel[fixture] + c - 1;
        return 0;
    }
};

// Profiles by slot:
//   1 RGB wash:  dimmer, pan, tilt, red, green, blue, white, amber    (8 channels)
//   2 CMY spot:  dimmer, cyan, magenta, yellow                        (4)
//   3 cell bar:  red, green, blue, red1, green1, blue1, red2, green2, blue2, red3, green3, blue3 (12)
//   4 cells only: red1, green1, blue1, red2, green2, blue2            (6)
//   5 dimmer:    dimmer                                                (1)
class RgbChaseBuilderTest : public CoreDeskFixture {
protected:
    static constexpr int32_t kPlayback = 3;

    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        d.setProfileSlotCount(6);
        makeProfile(1, {"dimmer", "pan", "tilt", "red", "green", "blue", "white", "amber"});
        makeProfile(2, {"dimmer", "cyan", "magenta", "yellow"});
        makeProfile(3,
            {"red", "green", "blue", "red1", "green1", "blue1", "red2", "green2", "blue2", "red3", "green3",
                "blue3"});
        makeProfile(4, {"red1", "green1", "blue1", "red2", "green2", "blue2"});
        makeProfile(5, {"dimmer"});
        d.currentPlayback = kPlayback;
    }

    void makeProfile(int slot, const std::vector<const char *> &names)
    {
        ClsFixture &p = desk().profile(slot);
        p.taken = true;
        p.Name = QStringLiteral("Type %1").arg(slot);
        p.ChannelsUsed = static_cast<int16_t>(names.size());
        for (size_t c = 1; c <= names.size(); ++c)
            p.setChannel_prop(int(c), QString::fromLatin1(names[c - 1]));
        p.findColorGoboDimmerChannels();
        desk().profileCount = std::max<int32_t>(desk().profileCount, slot);
    }

    // Fixture f of profile slot from channel start; returns its start.
    int32_t addFixture(int32_t f, int slot, int32_t start)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(std::max<int32_t>(d.fixtureCount, f));
        d.fixtureProfileSlot[f] = static_cast<int16_t>(slot);
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        const ClsFixture &p = d.profile(slot);
        bool mixes = false;
        for (int c = 1; c <= p.ChannelsUsed; ++c) {
            const QString a = p.Channel_prop(c);
            d.setChannelAttribute(start + c - 1, a);
            mixes = mixes || QStringList {"red", "green", "blue", "cyan", "magenta", "yellow"}.contains(a);
        }
        d.colorMixChannel[f] = mixes;
        return start;
    }

    bool build(
        const std::vector<int32_t> &colours, int32_t steps, int32_t phase = 1, int32_t fixtureOffset = 1)
    {
        ChaseRequest r;
        r.colours = colours;
        r.steps = steps;
        r.phaseOffset = phase;
        r.fixtureOffset = fixtureOffset;
        return RgbChaseBuilder::buildRgbChase(desk(), m, kPlayback, r);
    }

    int32_t level(int32_t channel, int32_t step) const { return m.storedLevel(channel, step, kPlayback); }
    std::vector<int32_t> run(int32_t channel, int32_t steps) const
    {
        std::vector<int32_t> out;
        for (int32_t s = 1; s <= steps; ++s)
            out.push_back(level(channel, s));
        return out;
    }

    RecordingChaseDesk m;
};

// Four colours whose red components name them: colour k has red k x 10.
const std::vector<int32_t> kFour {10, 20, 30, 40};

TEST_F(RgbChaseBuilderTest, ThePhaseWalkGivesEachSelectedFixtureItsStart)
{
    struct Case {
        int32_t fixtures, steps, phase, fixtureOffset;
        std::vector<int32_t> phases;
    };
    const Case cases[] = {
        {3, 4, 1, 1, {1, 2, 3}},
        {4, 4, 1, 2, {1, 1, 2, 2}},
        {6, 4, 3, 1, {1, 4, 3, 1, 4, 3}}, // 4 + 3 - 4 = 3; 3 + 3 = 6 passes 4 and falls back to 1
        {3, 4, 0, 1, {1, 1, 1}},
        {3, 4, 1, 0, {1, 2, 3}}, // 0 moves after every fixture, as 1 does
        {5, 3, 2, 3, {1, 1, 1, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixtures << " fixtures, N " << c.steps << ", phase " << c.phase
                                        << ", fixture offset " << c.fixtureOffset);
        EXPECT_EQ(rgbchase::fixturePhases(c.fixtures, c.steps, c.phase, c.fixtureOffset), c.phases);
    }
    // A phase p plays the captured step ((s - 1 + p) mod N) + 1.
    EXPECT_EQ(rgbchase::shiftedStep(1, 1, 4), 2);
    EXPECT_EQ(rgbchase::shiftedStep(4, 1, 4), 1);
    EXPECT_EQ(rgbchase::shiftedStep(3, 4, 4), 3);
    EXPECT_EQ(rgbchase::shiftedStep(2, 0, 4), 2);
}

TEST_F(RgbChaseBuilderTest, ColourNumbersSplitIntoTheLevelsOfEveryColourChannel)
{
    EXPECT_EQ(rgbchase::splitColour(33023), (ChaseColour {255, 128, 0, 0, 255}));
    EXPECT_EQ(rgbchase::splitColour(0xC8B4A0), (ChaseColour {0xA0, 0xB4, 0xC8, 0xA0, 0xA0}));
    const std::vector<int32_t> orange {33023};
    const std::pair<const char *, int32_t> expected[] = {{"red", 255}, {"green", 128}, {"blue", 0},
        {"white", 0}, {"white1", 0}, {"amber", 255}, {"cyan", 0}, {"magenta", 127}, {"yellow", 255}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(rgbchase::chaseLevel(QLatin1String(name), orange, 1), value) << name;
    EXPECT_EQ(rgbchase::chaseLevel(QStringLiteral("dimmer"), orange, 1), std::nullopt);
    // An empty list: every colour channel dark, the subtractive ones full.
    EXPECT_EQ(rgbchase::chaseLevel(QStringLiteral("red"), {}, 3), 0);
    EXPECT_EQ(rgbchase::chaseLevel(QStringLiteral("cyan"), {}, 3), 255);
}

TEST_F(RgbChaseBuilderTest, TheListRepeatsForTheStepsAndNoColourIsDropped)
{
    // Two colours over five steps: 1, 2, 1, 2, 1.
    std::vector<int32_t> reds;
    for (int32_t j = 1; j <= 5; ++j)
        reds.push_back(rgbchase::chaseColourAt({10, 20}, j).red);
    EXPECT_EQ(reds, (std::vector<int32_t> {10, 20, 10, 20, 10}));

    // Seven colours over three steps are built (they used to build nothing at all): the
    // steps take the first three, moved one step on by the phase pass.
    const int32_t red = addFixture(1, 1, 1) + 3;
    m.selected = {1};
    EXPECT_TRUE(build({10, 20, 30, 40, 50, 60, 70}, 3));
    EXPECT_EQ(run(red, 3), (std::vector<int32_t> {20, 30, 10}));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
}

// Four colours, N = 4, phase offset 1: fixture f's red, green and amber over steps 1..4.
TEST_F(RgbChaseBuilderTest, EachFixtureRunsTheChaseAStepAheadOfTheOneBefore)
{
    for (int32_t f = 1; f <= 3; ++f) {
        addFixture(f, 1, 1 + 10 * (f - 1));
        m.selected.insert(f);
    }
    ASSERT_TRUE(build(kFour, 4, 1, 1));
    const std::vector<std::vector<int32_t>> reds {{20, 30, 40, 10}, {30, 40, 10, 20}, {40, 10, 20, 30}};
    for (int32_t f = 1; f <= 3; ++f) {
        const int32_t start = 1 + 10 * (f - 1);
        EXPECT_EQ(run(start + 3, 4), reds[size_t(f - 1)]) << "red of fixture " << f;
        // White is the smallest component (0 here), amber the red one.
        EXPECT_EQ(run(start + 6, 4), std::vector<int32_t>(4, 0)) << "white of fixture " << f;
        EXPECT_EQ(run(start + 7, 4), reds[size_t(f - 1)]) << "amber of fixture " << f;
    }
    // The playback made ready, written, then the step count, the panel's fade times, the
    // start with the automatic trigger and no fade from the current look.
    EXPECT_EQ(m.calls,
        (std::vector<QString> {QStringLiteral("prepare 3"), QStringLiteral("steps 3 4"),
            QStringLiteral("fade times 3 1"), QStringLiteral("current step 3 0"),
            QStringLiteral("play 3 0 1 0")}));
}

TEST_F(RgbChaseBuilderTest, AFixtureOffsetOfTwoKeepsPairsOnOnePhase)
{
    for (int32_t f = 1; f <= 4; ++f) {
        addFixture(f, 1, 1 + 10 * (f - 1));
        m.selected.insert(f);
    }
    ASSERT_TRUE(build(kFour, 4, 1, 2));
    const std::vector<std::vector<int32_t>> reds {
        {20, 30, 40, 10}, {20, 30, 40, 10}, {30, 40, 10, 20}, {30, 40, 10, 20}};
    for (int32_t f = 1; f <= 4; ++f)
        EXPECT_EQ(run(1 + 10 * (f - 1) + 3, 4), reds[size_t(f - 1)]) << "red of fixture " << f;
}

TEST_F(RgbChaseBuilderTest, CmyFixturesTakeTheComplementAndCellsTheColoursAhead)
{
    const int32_t cmy = addFixture(1, 2, 1);
    const int32_t bar = addFixture(2, 3, 11);
    m.selected = {1, 2};
    // Phase 0 keeps every fixture one step ahead of the list, so the cells show plainly.
    ASSERT_TRUE(build({33023, 0xFF0000}, 2, 0, 1));
    // Step 1 shows colour 2 (blue), step 2 colour 1 (orange).
    EXPECT_EQ(run(cmy + 1, 2), (std::vector<int32_t> {255, 0})) << "cyan";
    EXPECT_EQ(run(cmy + 2, 2), (std::vector<int32_t> {255, 127})) << "magenta";
    EXPECT_EQ(run(cmy + 3, 2), (std::vector<int32_t> {0, 255})) << "yellow";
    // Two steps and cells three ahead: the list goes round instead of reading past it.
    EXPECT_EQ(run(bar + 0, 2), (std::vector<int32_t> {0, 255})) << "red";
    EXPECT_EQ(run(bar + 3, 2), (std::vector<int32_t> {255, 0})) << "red1";
    EXPECT_EQ(run(bar + 6, 2), (std::vector<int32_t> {0, 255})) << "red2";
    EXPECT_EQ(run(bar + 9, 2), (std::vector<int32_t> {255, 0})) << "red3";
    EXPECT_EQ(run(bar + 11, 2), (std::vector<int32_t> {0, 255})) << "blue3";
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
}

TEST_F(RgbChaseBuilderTest, AFixtureOfNumberedCellsAloneGetsNothing)
{
    addFixture(1, 4, 1);
    m.selected = {1};
    ASSERT_TRUE(build(kFour, 4));
    EXPECT_EQ(m.stores, 0);
}

TEST_F(RgbChaseBuilderTest, AnEmptyListDarkensRgbAndFillsCmy)
{
    const int32_t wash = addFixture(1, 1, 1);
    const int32_t cmy = addFixture(2, 2, 11);
    m.selected = {1, 2};
    ASSERT_TRUE(build({}, 3));
    for (int32_t c = wash + 3; c <= wash + 7; ++c)
        EXPECT_EQ(run(c, 3), (std::vector<int32_t> {0, 0, 0})) << "channel " << c;
    for (int32_t c = cmy + 1; c <= cmy + 3; ++c)
        EXPECT_EQ(run(c, 3), (std::vector<int32_t> {255, 255, 255})) << "channel " << c;
}

TEST_F(RgbChaseBuilderTest, LiveLevelsFillOnlyTheEmptyEntries)
{
    DeskState &d = desk();
    const int32_t wash = addFixture(1, 1, 1);
    const int32_t spot = addFixture(2, 1, 11); // selected, its head held by a running chase
    const int32_t other = addFixture(3, 5, 21); // not selected, lit, owned by the playback
    const int32_t stranger = addFixture(4, 5, 22); // not selected, lit, owned by another
    m.selected = {1, 2};
    d.dmxLevels[wash] = 200; // dimmer: lit, step 2 already holds a level for it
    d.dmxLevels[wash + 1] = 90; // pan: its owner playback 5 is stopped
    d.dmxLevels[wash + 2] = 0; // tilt: dark, stays empty
    d.channelOwnerPlayback[wash + 1] = 5;
    d.dmxLevels[spot] = 150;
    d.dmxLevels[spot + 1] = 60; // pan held by the running playback 6
    d.channelOwnerPlayback[spot + 1] = 6;
    m.running = {6};
    d.dmxLevels[other] = 77;
    d.channelOwnerPlayback[other] = kPlayback;
    d.dmxLevels[stranger] = 66;
    d.channelOwnerPlayback[stranger] = 4;
    m.levels[{kPlayback, wash, 2}] = 33;
    m.refused = {spot}; // another playback of higher priority holds the spot's dimmer

    ASSERT_TRUE(build(kFour, 3));
    EXPECT_EQ(run(wash, 3), (std::vector<int32_t> {200, 33, 200})) << "a step's own level stays";
    EXPECT_EQ(run(wash + 1, 3), (std::vector<int32_t> {90, 90, 90})) << "pan of a stopped playback";
    EXPECT_EQ(run(wash + 2, 3), (std::vector<int32_t> {0, 0, 0})) << "a dark channel is not filled";
    EXPECT_EQ(run(spot, 3), (std::vector<int32_t> {0, 0, 0})) << "refused by the priority check";
    EXPECT_EQ(run(spot + 1, 3), (std::vector<int32_t> {0, 0, 0})) << "pan of a running chase";
    EXPECT_EQ(run(other, 3), (std::vector<int32_t> {77, 77, 77})) << "the playback's other lit fixture";
    EXPECT_EQ(run(stranger, 3), (std::vector<int32_t> {0, 0, 0})) << "another playback's fixture";
}

TEST_F(RgbChaseBuilderTest, WithoutASelectionThePlaybackKeepsItsLookAndStarts)
{
    DeskState &d = desk();
    const int32_t wash = addFixture(1, 1, 1);
    d.dmxLevels[wash] = 120;
    d.channelOwnerPlayback[wash] = kPlayback;
    ASSERT_TRUE(build(kFour, 2));
    EXPECT_EQ(run(wash, 2), (std::vector<int32_t> {120, 120}));
    EXPECT_EQ(run(wash + 3, 2), (std::vector<int32_t> {0, 0}));
    ASSERT_FALSE(m.calls.empty());
    EXPECT_EQ(m.calls.back(), QStringLiteral("play 3 0 1 0"));

    // Fewer than one step builds nothing.
    m.calls.clear();
    m.stores = 0;
    EXPECT_FALSE(build(kFour, 0));
    EXPECT_EQ(m.stores, 0);
    EXPECT_TRUE(m.calls.empty());
}

TEST_F(RgbChaseBuilderTest, AFailureHalfWayWritesNothingAndSaysWhy)
{
    addFixture(1, 1, 1);
    addFixture(2, 1, 11);
    m.selected = {1, 2};
    m.throwOnFixture = 2; // the first fixture's steps are built before the second fails
    dialogs().ok();
    EXPECT_FALSE(build(kFour, 4));
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(" Error in RGB CHase Create: Subscript out of range")});
    EXPECT_EQ(m.stores, 0);
    EXPECT_TRUE(m.calls.empty()) << "not started";
}

TEST_F(RgbChaseBuilderTest, TheChaseStaysOnThePlaybackItWasBuiltFor)
{
    // Every store makes playback 7 current, as the panel's priority check does when it
    // meets a channel of another playback: the chase goes on writing into playback 3.
    const int32_t red = addFixture(1, 1, 1) + 3;
    addFixture(2, 1, 11);
    m.selected = {1, 2};
    m.moveCurrentTo = 7;
    ASSERT_TRUE(build(kFour, 4));
    EXPECT_EQ(run(red, 4), (std::vector<int32_t> {20, 30, 40, 10}));
    EXPECT_EQ(run(11 + 3, 4), (std::vector<int32_t> {30, 40, 10, 20}));
    for (const auto &[key, value] : m.levels)
        EXPECT_EQ(std::get<0>(key), kPlayback)
            << "channel " << std::get<1>(key) << " step " << std::get<2>(key);
    EXPECT_EQ(m.calls.back(), QStringLiteral("play 3 0 1 0"));
}

} // namespace
} // namespace quill::test

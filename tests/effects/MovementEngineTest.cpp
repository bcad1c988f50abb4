// The movement effect generator on the desk's tables with a recording stand-in for the
// playbacks: the movements, waves, chases, shifts, rotation and resize written into the
// current playback's steps, and the faults they must not have.
#include "effects/shapes/model/MovementEngine.h"
#include "RecordingShapeDesk.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"
#include "support/ScriptedDialogService.h"

#include <algorithm>

namespace quill::test {
namespace {

using namespace shapesteps;

// Counts the channels ahead of the dimmer, so it is also the dimmer's offset from a head's first
// channel. A head therefore takes 7 channels in all.
constexpr int32_t kHeadChannels = 6; // pan, panfine, tilt, red, green, blue, dimmer below
const QStringList kChannels {"pan", "panfine", "tilt", "red", "green", "blue"};

// Lays the same four heads before each test, so a test sets just its steps, its selection and the
// centres or levels it needs, then calls the engine and reads the stand.
class MovementEngineTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        // Slot 1 is shared by the four heads. Slot 2 stays free until the chase list test gives
        // fixture 4 a profile of its own.
        d.setProfileSlotCount(2);
        ClsFixture &p = d.profile(1);
        p.ChannelsUsed = int16_t(kChannels.size() + 1);
        for (int c = 1; c <= kChannels.size(); ++c)
            p.setChannel_prop(c, kChannels[c - 1]);
        p.setChannel_prop(kHeadChannels + 1, QStringLiteral("dimmer"));
        // Each attribute is entered twice, in the profile above and per desk channel here. The two
        // can differ: the RGB test renames one desk channel, leaves the profile alone, and the
        // wave follows the channel.
        for (int32_t f = 1; f <= 4; ++f) {
            const int32_t start = first(f);
            d.fixtureCount = int16_t(f);
            d.fixtureProfileSlot[f] = 1;
            d.fixtureStartChannel[f] = int16_t(start);
            for (int c = 0; c < kChannels.size(); ++c)
                d.setChannelAttribute(start + c, kChannels[c]);
            d.setChannelAttribute(dimmer(f), QStringLiteral("dimmer"));
            d.fixturePanChannel[f] = int16_t(start);
            d.fixtureTiltChannel[f] = int16_t(start + 2);
        }
        // The stand keeps steps and levels under the playback number, which is why the tests fill
        // steps[1] and levels[{1, channel, step}].
        d.currentPlayback = 1;
        // A stopped playback behaves differently: a movement centres on the live levels and a wave
        // shows an advice message. Tests of those cases turn this off themselves.
        stand.running = true;
    }

    // Fixtures count from 1. Fixture 3 starts at 1 + 2 x 7 = 15, which puts its tilt on 17, its
    // red on 18 and its dimmer on 21.
    static int32_t first(int32_t f) { return 1 + (f - 1) * (kHeadChannels + 1); }
    static int32_t pan(int32_t f) { return first(f); }
    static int32_t tilt(int32_t f) { return first(f) + 2; }
    static int32_t red(int32_t f) { return first(f) + 3; }
    static int32_t dimmer(int32_t f) { return first(f) + kHeadChannels; }

    // Reads as many steps as playback 1 has at the time of the call, so comparing the result with
    // a vector of fixed length checks the step count as well as the levels.
    std::vector<int32_t> stepsOf(int32_t channel)
    {
        std::vector<int32_t> v;
        for (int32_t s = 1; s <= stand.getMaxSteps(1); ++s)
            v.push_back(stand.level(channel, s));
        return v;
    }

    // GoogleTest builds a new fixture object for each test, so no record carries over. Tests that
    // loop over cases assign a new stand and must then set running again, because SetUp's value
    // goes with the old one.
    RecordingShapeDesk stand;
};

// Twenty steps are 18 degrees apart, so step s stands at (s - 1) x 18 degrees. Pan follows 127 -
// 128 cos and tilt 127 - 128 sin, and a value below 0 is reflected: step 1 gives |127 - 128| = 1.
// Step 20, at 342 degrees, gives 127 - 121.7 = 5 for the pan and 127 + 39.6 = 167 for the tilt.
TEST_F(MovementEngineTest, ATwentyStepCircleGoesRoundEachFixturesCentre)
{
    stand.steps[1] = 20;
    stand.selected = {1, 2};
    stand.movementCentres[1] = {127, 127};
    stand.movementCentres[2] = {0, 0}; // no movement yet: the middle of the range
    // Fixture 3 is not in the shape; its dimmer that this playback lights stays lit.
    desk().dmxLevels[dimmer(3)] = 200;
    // The level alone does not tell which playback lights the dimmer. This entry names playback 1,
    // the one being written, so 200 is expected in all twenty steps, while the unlit pan of the
    // same head stays at 0.
    desk().channelOwnerPlayback[dimmer(3)] = 1;
    MovementRequest r;
    r.sizeX = r.sizeY = 128;
    const MovementResult result = drawMovement(desk(), stand, r);
    EXPECT_EQ(result.written, 20);
    struct Point {
        int32_t step, pan, tilt;
    };
    const Point points[] = {{1, 1, 127}, {6, 127, 1}, {11, 255, 127}, {16, 127, 255}, {20, 5, 167}};
    // One table serves both fixtures because the 0/0 centre of fixture 2 is replaced by 127/127,
    // the centre fixture 1 has been given.
    for (int32_t f : {1, 2})
        for (const Point &p : points) {
            EXPECT_EQ(stand.level(pan(f), p.step), p.pan) << "fixture " << f << " step " << p.step;
            EXPECT_EQ(stand.level(tilt(f), p.step), p.tilt) << "fixture " << f << " step " << p.step;
        }
    EXPECT_EQ(stepsOf(dimmer(3)), std::vector<int32_t>(20, 200));
    EXPECT_EQ(stepsOf(pan(3)), std::vector<int32_t>(20, 0));
}

TEST_F(MovementEngineTest, AMovementsCentreByHowThePlaybackStands)
{
    // The live, kept and given positions are 60, 90 and 200 in each case, so the centre that comes
    // out shows which of the three the engine used.
    struct Case {
        const char *what;
        bool running, moving;
        int32_t live, kept, given, centre;
    };
    const Case cases[] = {
        {"stopped: the live position", false, false, 60, 90, 200, 60},
        {"running: the middle of its movement", true, false, 60, 90, 200, 90},
        {"running, centre dragged: the centre given", true, true, 60, 90, 200, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stand = RecordingShapeDesk();
        stand.steps[1] = 20;
        stand.selected = {1};
        stand.running = c.running;
        stand.movementCentres[1] = {c.kept, c.kept};
        desk().dmxLevels[pan(1)] = c.live;
        desk().dmxLevels[tilt(1)] = c.live;
        MovementRequest r;
        r.sizeX = r.sizeY = 0; // the path stands on its centre
        r.useSetCenter = r.movingCenter = c.moving;
        r.centreX = r.centreY = c.given;
        const MovementResult result = drawMovement(desk(), stand, r);
        // The centre is checked as reported and as written. With a size of 0 the path never leaves
        // it, so step 7 stands for any other step.
        EXPECT_EQ(result.centreX, c.centre);
        EXPECT_EQ(stand.level(pan(1), 7), c.centre);
    }
}

TEST_F(MovementEngineTest, ALongPlaybackStillMovesAndIsCutToOneTurn)
{
    // 360 / 800 is 0.45 degrees, which would round to a step of 0 and a movement standing still.
    // The step is held at 1 degree instead, so one turn fills 360 steps and the playback is
    // shortened to that.
    stand.steps[1] = 800;
    stand.selected = {1};
    stand.movementCentres[1] = {127, 127};
    MovementRequest r;
    r.sizeX = r.sizeY = 100;
    EXPECT_EQ(drawMovement(desk(), stand, r).written, 360);
    EXPECT_EQ(stand.getMaxSteps(1), 360);
    // Steps 1 and 91 are 90 degrees apart: the pan goes from 127 - 100 = 27 to the centre at 127.
    EXPECT_NE(stand.level(pan(1), 1), stand.level(pan(1), 91));
}

TEST_F(MovementEngineTest, TheWaveIsTheMagnitudeOfItsCurveWithinTheLevels)
{
    // The arguments are steps, peak, base, multiplier and sine or cosine. At 18 degrees a point,
    // the second is 255 x sin 18 = 79 and the sixth, at 90 degrees, 255. Past 180 degrees the sine
    // is negative, but its magnitude is taken, so the twelfth point is 79 again.
    const std::vector<int32_t> sine = wavePoints(20, 255, 0, 1, true);
    ASSERT_EQ(sine.size(), 20u);
    const std::vector<int32_t> first {0, 79, 150, 206, 243, 255, 243, 206, 150, 79, 0, 79};
    EXPECT_EQ(std::vector<int32_t>(sine.begin(), sine.begin() + 12), first);
    // The cosine starts at its full swing, where the sine starts at the base.
    EXPECT_EQ(wavePoints(20, 255, 0, 1, false).front(), 255);
    // With peak and base equal there is no swing left, so the multiplier of 3 changes nothing.
    EXPECT_EQ(wavePoints(20, 90, 90, 3, true), std::vector<int32_t>(20, 90));
    // A base above the peak swings past it; the levels stop at 255 and 0.
    for (int32_t v : wavePoints(20, 0, 200, 1, false)) {
        EXPECT_GE(v, 200);
        EXPECT_LE(v, 255);
    }
    // The swing from 200 to 0 is added as a magnitude: 200 + 200 = 400 at the first cosine point,
    // held at 255.
    EXPECT_EQ(wavePoints(20, 0, 200, 1, false).front(), 255);
    // 100 steps of 4 degrees make 91 points.
    EXPECT_EQ(wavePoints(100, 255, 0, 1, true).size(), 91u);
    // One degree a point from 0 to 360 makes 361 points, fewer than the steps asked for. With 20
    // steps the limit is the other way round: 20 points come back, without the closing one.
    EXPECT_EQ(wavePoints(800, 255, 0, 1, true).size(), 361u) << "never a step of 0 degrees";
}

// The type is trimmed before it is looked up, but attributes are compared with their case. Fixture
// 3 therefore gets the wave on green and blue while its "Red" channel stays at 0.
TEST_F(MovementEngineTest, RgbPutsTheWaveOnEveryColourChannel)
{
    stand.steps[1] = 20;
    stand.selected = {1, 2, 3};
    desk().setChannelAttribute(red(3), QStringLiteral("Red")); // another case: not a colour
    WaveRequest r;
    r.peak = 255;
    r.base = 0;
    r.sine = true;
    r.channelType = QStringLiteral(" RGB ");
    EXPECT_EQ(createWave(desk(), stand, r), 20);
    const std::vector<int32_t> wave = wavePoints(20, 255, 0, 1, true);
    for (int32_t f : {1, 2, 3}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(stepsOf(red(f) + 1), wave) << "green";
        EXPECT_EQ(stepsOf(red(f) + 2), wave) << "blue";
        EXPECT_EQ(stepsOf(dimmer(f)), std::vector<int32_t>(20, 0));
        EXPECT_EQ(stepsOf(pan(f)), std::vector<int32_t>(20, 0));
    }
    EXPECT_EQ(stepsOf(red(1)), wave);
    EXPECT_EQ(stepsOf(red(3)), std::vector<int32_t>(20, 0));
    EXPECT_EQ(stepsOf(red(4)), std::vector<int32_t>(20, 0)) << "not selected";
    // The pair is the playback number and the all-steps flag: after the wave, the fade time is
    // sent once more for the whole of playback 1.
    EXPECT_EQ(stand.fadeTimes.back(), std::make_pair(1, true));
    // Writing the wave also enters playback 1 as the owner of the channel.
    EXPECT_EQ(desk().channelOwnerPlayback[red(2)], 1);
}

TEST_F(MovementEngineTest, AWaveOnAStoppedPlaybackAdvisesAndWritesAllTheSame)
{
    stand.running = false;
    stand.steps[1] = 20;
    stand.selected = {1};
    // The answer is lined up before the call because createWave shows its advice while it runs.
    dialogs().ok();
    WaveRequest r;
    r.channelType = QStringLiteral("dimmer");
    createWave(desk(), stand, r);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kChaseFxAdvice});
    // The request sets no peak, base or curve, so this also pins the defaults: 255, 0 and cosine.
    EXPECT_EQ(stepsOf(dimmer(1)), wavePoints(20, 255, 0, 1, false));
}

// Each fixture takes the same block turned towards earlier steps by its place in the selection.
// Fixture 1 is turned by one, so 200 moves from step 1 round to step 4. Fixture 4 is turned by
// four, a whole round, and shows the block as laid.
TEST_F(MovementEngineTest, TheChaseRunsItsTwoValuesAcrossTheFixtures)
{
    stand.steps[1] = 4;
    stand.selected = {1, 2, 3, 4};
    ChaseRequest r;
    r.channelName = QStringLiteral("dimmer");
    r.value1 = 200;
    r.value2 = 100;
    EXPECT_EQ(createChannelChase(desk(), stand, r), 4);
    // 200 100 0 0 rotated by 1, 2, 3 and 4 steps.
    const std::vector<std::vector<int32_t>> expected
        = {{100, 0, 0, 200}, {0, 0, 200, 100}, {0, 200, 100, 0}, {200, 100, 0, 0}};
    for (int32_t f = 1; f <= 4; ++f)
        EXPECT_EQ(stepsOf(dimmer(f)), expected[size_t(f - 1)]) << "fixture " << f;
}

TEST_F(MovementEngineTest, TheChaseBlockRepeatsAndNeverCollapses)
{
    struct Case {
        const char *what;
        std::set<int32_t> selected;
        int32_t stepsBefore, stepsAfter;
    };
    // The block has one step per selected fixture but at least two, so that both values find room.
    // A playback shorter than the block is lengthened to it: 1 becomes 2 for one fixture, 2
    // becomes 3 for three.
    const Case cases[] = {
        {"one fixture: still two steps", {2}, 1, 2},
        {"more fixtures than steps: lengthened", {1, 2, 3}, 2, 3},
        {"none selected: nothing written", {}, 5, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stand = RecordingShapeDesk();
        stand.running = true;
        stand.steps[1] = c.stepsBefore;
        stand.selected = c.selected;
        ChaseRequest r;
        r.channelName = QStringLiteral(" dimmer ");
        r.value1 = 255;
        r.value2 = 10;
        r.stepOffset = 0; // no travel: the block as laid
        createChannelChase(desk(), stand, r);
        EXPECT_EQ(stand.getMaxSteps(1), c.stepsAfter);
        for (int32_t f : c.selected) {
            const std::vector<int32_t> got = stepsOf(dimmer(f));
            // Just the presence of both values is checked, since their places depend on the
            // fixture.
            EXPECT_NE(std::find(got.begin(), got.end(), 255), got.end());
            EXPECT_NE(std::find(got.begin(), got.end(), 10), got.end());
        }
        if (c.selected.empty()) {
            EXPECT_EQ(stand.writes, 0);
        }
    }
    // A block of four repeats through twelve steps.
    stand = RecordingShapeDesk();
    stand.running = true;
    stand.steps[1] = 12;
    stand.selected = {1, 2, 3, 4};
    ChaseRequest r;
    r.channelName = QStringLiteral("dimmer");
    r.value1 = 200;
    r.value2 = 100;
    r.stepOffset = 0;
    createChannelChase(desk(), stand, r);
    const std::vector<int32_t> got = stepsOf(dimmer(1));
    // Starts at the second block, so that s - 4 never goes below 0 in the unsigned index. The
    // message adds 1 because steps count from 1.
    for (size_t s = 4; s < got.size(); ++s)
        EXPECT_EQ(got[s], got[s - 4]) << "step " << s + 1;
    EXPECT_EQ(chaseBlock(0), 2);
}

TEST_F(MovementEngineTest, AChannelShiftOutsideItsRangeIsRefusedAndWrapsInside)
{
    stand.steps[1] = 4;
    stand.selected = {1, 2};
    for (int32_t f : {1, 2})
        for (int32_t s = 1; s <= 4; ++s)
            stand.levels[{1, dimmer(f), s}] = 10 * s;
    ChannelShiftRequest r;
    r.channelType = QStringLiteral("dimmer");
    // A start after the end is an empty range: the call returns false before it writes a level.
    r.stepStart = 3;
    r.stepEnd = 2;
    EXPECT_FALSE(shiftChannelSteps(desk(), stand, r));
    EXPECT_EQ(stand.writes, 0);
    // A step offset far past the range and a partial range: every level written is one of
    // the pattern's, within the range.
    for (double offset : {9.0, -9.0, 1000.0}) {
        SCOPED_TRACE(offset);
        r.stepStart = 2;
        r.stepEnd = 3;
        r.stepOffset = offset;
        stand.writes = 0;
        EXPECT_TRUE(shiftChannelSteps(desk(), stand, r));
        // Two fixtures times the two steps 2 and 3. Steps 1 and 4 lie outside the range and cost
        // no write, however large the offset is.
        EXPECT_EQ(stand.writes, 4);
        for (int32_t f : {1, 2})
            for (int32_t s = 1; s <= 4; ++s)
                EXPECT_EQ(stand.level(dimmer(f), s) % 10, 0);
        EXPECT_EQ(stand.getMaxSteps(1), 4);
    }
}

// The angle is the fixture's number times the degrees asked for, except that the first fixture is
// not turned. Points turn about 128/128: for fixture 2 at 180 degrees, pan 255 becomes 128 - 127 =
// 1 and tilt 200 becomes 128 - 72 = 56.
TEST_F(MovementEngineTest, RotationTurnsEachFixtureByItsNumber)
{
    stand.steps[1] = 2;
    stand.selected = {1, 2};
    for (int32_t f : {1, 2}) {
        stand.levels[{1, pan(f), 1}] = 255;
        stand.levels[{1, tilt(f), 1}] = 128;
        stand.levels[{1, pan(f), 2}] = 128;
        stand.levels[{1, tilt(f), 2}] = 200;
    }
    RotateRequest r;
    r.panDegrees = r.tiltDegrees = 90;
    rotateMovement(desk(), stand, r);
    EXPECT_EQ(stepsOf(pan(1)), (std::vector<int32_t> {255, 128})) << "the first keeps angle 0";
    EXPECT_EQ(stepsOf(tilt(1)), (std::vector<int32_t> {128, 200}));
    // Fixture 2 by 2 x 90 degrees.
    EXPECT_EQ(stepsOf(pan(2)), (std::vector<int32_t> {1, 128}));
    EXPECT_EQ(stepsOf(tilt(2)), (std::vector<int32_t> {128, 56}));
}

TEST_F(MovementEngineTest, RotationTakesEveryStepOfALongSequence)
{
    // More steps than the desk has channels.
    const int32_t steps = desk().channelCount + 88;
    stand.steps[1] = steps;
    stand.selected = {1, 2};
    for (int32_t s = 1; s <= steps; ++s) {
        stand.levels[{1, pan(2), s}] = 200;
        stand.levels[{1, tilt(2), s}] = 128;
    }
    RotateRequest r;
    r.panDegrees = r.tiltDegrees = 90;
    rotateMovement(desk(), stand, r);
    // The last step is checked first because it lies past the channel count, where a buffer sized
    // by channels would end. At 180 degrees, 200 becomes 128 - 72 = 56.
    EXPECT_EQ(stand.level(pan(2), steps), 56);
    EXPECT_EQ(stand.level(pan(2), 1), 56);
    EXPECT_EQ(stand.level(tilt(2), steps), 128);
}

TEST_F(MovementEngineTest, ResizeScalesAboutTheMiddleWithinTheLevels)
{
    // The level is 127 + (v - 127) x percent / 100, rounded and held within 0 to 255. 150 at 200 %
    // gives 127 + 46 = 173, and 200 at 50 % gives 163.5, rounded to 164. 50 at 200 % would be -27
    // and stops at 0; it is not reflected as a shape's points are.
    const std::tuple<int32_t, double, int32_t> cases[] = {{127, 200, 127}, {150, 200, 173}, {200, 200, 255},
        {50, 200, 0}, {100, 200, 73}, {200, 100, 200}, {200, 50, 164}, {200, 0, 127}};
    for (const auto &[v, percent, level] : cases)
        EXPECT_EQ(resizedLevel(v, percent), level) << v << " at " << percent << " %";

    stand.steps[1] = 2;
    stand.selected = {1};
    for (int32_t s = 1; s <= 2; ++s) {
        stand.levels[{1, pan(1), s}] = 150;
        stand.levels[{1, pan(1) + 1, s}] = 150; // the fine channel
        stand.levels[{1, tilt(1), s}] = 150;
    }
    // The flags choose pan and tilt separately. The fine channel lies right after the pan and
    // starts with the same 150, so a resize that spilled over to it would show.
    resizeMovement(desk(), stand, {200, true, false});
    EXPECT_EQ(stepsOf(pan(1)), (std::vector<int32_t> {173, 173}));
    EXPECT_EQ(stepsOf(pan(1) + 1), (std::vector<int32_t> {150, 150}));
    EXPECT_EQ(stepsOf(tilt(1)), (std::vector<int32_t> {150, 150}));
}

TEST_F(MovementEngineTest, ASizeBoxKeepsWithinTheLevels)
{
    // Values are rounded to a whole level and held within 0 to 255, so -5 gives 0 and 300 gives
    // 255.
    const std::pair<double, int32_t> cases[] = {{-5, 0}, {0, 0}, {128, 128}, {300, 255}, {127.5, 128}};
    for (const auto &[value, size] : cases)
        EXPECT_EQ(boxSize(value), size) << value;
}

TEST_F(MovementEngineTest, TheTypeOfAChannelNamesItsAttributes)
{
    EXPECT_EQ(attributesOfType(QStringLiteral("CMY")).size(), 6);
    EXPECT_EQ(attributesOfType(QStringLiteral(" gobo ")), QStringList {QStringLiteral("gobo")});
    // Slots count from 1, which leaves 0 free to mean that the profile has no such channel. Spaces
    // around the name are ignored, its case is not.
    EXPECT_EQ(channelSlotForName(desk(), 1, QStringLiteral(" dimmer ")), kHeadChannels + 1);
    EXPECT_EQ(channelSlotForName(desk(), 1, QStringLiteral("Dimmer")), 0);
}

TEST_F(MovementEngineTest, TheChaseListsOfferWhatEverySelectedFixtureHas)
{
    DeskState &d = desk();
    // Fixture 4 gets a profile of its own: pan, tilt and a dimmer with other ranges.
    ClsFixture &other = d.profile(2);
    other.ChannelsUsed = 3;
    other.setChannel_prop(1, QStringLiteral("tilt"));
    other.setChannel_prop(2, QStringLiteral("dimmer"));
    other.setChannel_prop(3, QStringLiteral("pan"));
    d.fixtureProfileSlot[4] = 2;
    ClsFixture &head = d.profile(1);
    // Range names and starts are stored one column after the channel's slot: the dimmer is slot 7
    // here and uses column 8. In the other profile it is slot 2 and uses column 3.
    const int dim = kHeadChannels + 1;
    head.setProperties(1, dim + 1, QStringLiteral("Open"));
    head.setFrom(1, dim + 1, 200);
    head.setProperties(2, dim + 1, QStringLiteral("Closed"));
    head.setFrom(2, dim + 1, 5);
    other.setProperties(1, 3, QStringLiteral("OPEN"));
    other.setFrom(1, 3, 180);

    stand.selected = {1, 2};
    EXPECT_EQ(commonChannelTypes(d), kChannels + QStringList {QStringLiteral("dimmer")});
    EXPECT_EQ(commonRangeNames(d, QStringLiteral("dimmer")),
        (QStringList {QStringLiteral("open"), QStringLiteral("closed")}));
    stand.selected = {1, 4};
    // The order is that of fixture 1's profile, not of fixture 4's, which lists tilt, dimmer, pan.
    EXPECT_EQ(commonChannelTypes(d),
        (QStringList {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")}));
    // Names are compared and returned in lower case, so "Open" and "OPEN" meet as "open". "closed"
    // drops out because fixture 4 has no such range.
    EXPECT_EQ(commonRangeNames(d, QStringLiteral("dimmer")), QStringList {QStringLiteral("open")});
    EXPECT_EQ(valueForRangeName(d, 1, QStringLiteral(" OPEN "), QStringLiteral("dimmer")), 200);
    // The same name gives each fixture the start of its own range, 200 for fixture 1 and 180 for
    // fixture 4. An unknown or empty name gives 0.
    EXPECT_EQ(valueForRangeName(d, 4, QStringLiteral("open"), QStringLiteral("dimmer")), 180);
    EXPECT_EQ(valueForRangeName(d, 1, QStringLiteral("strobe"), QStringLiteral("dimmer")), 0);
    EXPECT_EQ(valueForRangeName(d, 1, QString(), QStringLiteral("dimmer")), 0);
    // Nothing selected: empty lists, no division by the count.
    stand.selected.clear();
    EXPECT_TRUE(commonChannelTypes(d).isEmpty());
    EXPECT_TRUE(commonRangeNames(d, QStringLiteral("dimmer")).isEmpty());
}

} // namespace
} // namespace quill::test

// The control palette's live pan and tilt and its fixture commands on the desk's tables,
// with the neighbours (selection, priority check, playbacks, recording) replaced by one
// that records what it was asked: the XY pad's points to 16-bit pan and tilt, the fan
// spread and the fine/coarse carry of the nudge, the 360 flip, release, lamp and init.
#include "palettes/PaletteMotion.h"
#include "RecordingMotion.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"

#include <QStringList>
#include <set>
#include <tuple>
#include <vector>

namespace quill::test {
namespace {

using namespace palettemotion;

// A range of a profile channel: its name and lowest value.
struct Range {
    int32_t slot; // 1..50
    QString name;
    int16_t from;
};

// Heads are selected through motion.selected. That set also steers initFan, applyFanSpread and
// flipPan360, although these are handed only the desk, so a test that forgets to fill it sees no
// head move.
class PaletteMotionTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next two calls size tables of the desk it
        // provides. Both sizes must be in place before makeProfile and addFixture, which index
        // those tables by profile slot and by channel number without checking them.
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        desk().setProfileSlotCount(8);
    }

    // A profile in table slot `slot` with these channel names; ranges by channel position.
    void makeProfile(int slot, const QStringList &channels, int16_t panRange = 540,
        const std::vector<std::pair<int, Range>> &ranges = {})
    {
        ClsFixture &p = desk().profile(slot);
        p.ChannelsUsed = static_cast<int16_t>(channels.size());
        p.setPanRange(panRange);
        // Profile channels count from 1 while the list counts from 0, so the name at list index 0
        // becomes channel 1.
        for (int c = 1; c <= channels.size(); ++c)
            p.setChannel_prop(c, channels[c - 1]);
        for (const auto &[channel, r] : ranges) {
            // A range's column is one past its channel's position: ranges of the channel in
            // position 4 go to column 5. Tests that set a range's highest value themselves with
            // setToo must add the same one.
            p.setProperties(r.slot, channel + 1, r.name);
            p.setFrom(r.slot, channel + 1, r.from);
        }
    }

    // Fixture f of the profile in slot from channel start, with its role channels found as
    // the patch finds them.
    void addFixture(int32_t f, int slot, int32_t start)
    {
        DeskState &d = desk();
        // The count follows the highest fixture number given so far, so fixtures may be added in
        // any order and with gaps: adding 2 after 5 leaves it at 5.
        d.fixtureCount = static_cast<int16_t>(std::max<int32_t>(d.fixtureCount, f));
        d.fixtureProfileSlot[f] = static_cast<int16_t>(slot);
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixtureAlias[f] = QStringLiteral("Head %1").arg(f);
        // Slot 0 stands for a fixture without a profile. It keeps its number, start channel and
        // alias but gets no attributes and no role channels, and the return keeps profile(0) from
        // being read.
        if (slot < 1)
            return;
        const ClsFixture &p = d.profile(slot);
        for (int c = 1; c <= p.ChannelsUsed; ++c) {
            // The start channel is itself the first channel of the fixture: a head starting at 6
            // has its third channel at 6 + 3 - 1 = 8.
            const int32_t ch = start + c - 1;
            const QString a = p.Channel_prop(c);
            d.setChannelAttribute(ch, a);
            d.channelFixtureNumber[ch] = static_cast<int16_t>(f);
            const auto ch16 = static_cast<int16_t>(ch);
            // Only these exact lower-case names give a role. Another name, such as "control", is
            // stored as the channel's attribute and nothing more. If a profile repeats a role
            // name, the later channel replaces the earlier one.
            if (a == u"pan")
                d.fixturePanChannel[f] = ch16;
            else if (a == u"panfine")
                d.fixturePanFineChannel[f] = ch16;
            else if (a == u"tilt")
                d.fixtureTiltChannel[f] = ch16;
            else if (a == u"tiltfine")
                d.fixtureTiltFineChannel[f] = ch16;
            else if (a == u"dimmer")
                d.fixtureDimmerChannel[f] = ch16;
            else if (a == u"shutter")
                d.fixtureShutterChannel[f] = ch;
        }
    }

    // count moving heads (pan, panfine, tilt, tiltfine, dimmer) from fixture 1, all selected.
    void movingHeads(int count, bool fine = true)
    {
        makeProfile(1,
            fine ? QStringList {"pan", "panfine", "tilt", "tiltfine", "dimmer"}
                 : QStringList {"pan", "tilt", "dimmer"});
        const int width = fine ? 5 : 3;
        // Heads are packed without gaps, so with fine channels fixture 3 starts at 1 + 2 * 5 = 11
        // and without them at 1 + 2 * 3 = 7. A count of 0 still leaves the profile in slot 1 but
        // adds and selects nothing, which one test below relies on.
        for (int f = 1; f <= count; ++f) {
            addFixture(f, 1, 1 + (f - 1) * width);
            motion.selected.insert(f);
        }
    }

    // These accessors return references into the level table, so a test both sets and reads levels
    // through them. The channel number is used as found, so ask only for an axis the head has.
    int32_t &level(int32_t channel) { return desk().dmxLevels[channel]; }
    int32_t &pan(int32_t f) { return level(desk().fixturePanChannel[f]); }
    int32_t &panFine(int32_t f) { return level(desk().fixturePanFineChannel[f]); }
    int32_t &tilt(int32_t f) { return level(desk().fixtureTiltChannel[f]); }

    // GoogleTest builds a new fixture object for each test, so the recorded lists and counters
    // begin afresh there. Within one test they add up, and a test that makes several calls clears
    // the lists it wants to compare.
    RecordingMotion motion;
};

// ---- the XY pad ----

// A pad whose usable side is 4,096 twips: 16 twips to a 16-bit step.
constexpr double kSide = 4096 + kMarkerTwips;

// The axis runs backwards: the value is (4096 - pointer) * 16. Pointers 0 and -500 are first moved
// to 20, giving 4076 * 16 = 65216, which is 254 * 256 + 192. Pointer 1 is inside the pad and is
// not moved to 20, so it gives the higher value 65520. Beyond the usable end the value stays 0.
TEST_F(PaletteMotionTest, PadCornersAndCentreGiveSixteenBitPanAndTilt)
{
    struct Case {
        double pointer;
        int32_t value16, coarse, fine;
    };
    const Case cases[] = {
        {0, 65216, 254, 192}, // at or before the left edge the pad takes 20 twips
        {-500, 65216, 254, 192}, {1, 65520, 255, 240}, {2048, 32768, 128, 0}, // the middle
        {2047, 32784, 128, 16}, {4096, 0, 0, 0}, // the usable end: pan 0, tilt 0
        {9000, 0, 0, 0}, // past it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pointer);
        const PadAxis a = padAxis(clampPadPointer(c.pointer, kSide), kSide);
        EXPECT_EQ(a.value16, c.value16);
        EXPECT_EQ(a.coarse, c.coarse);
        EXPECT_EQ(a.fine, c.fine);
    }
    EXPECT_EQ(panReadout(padAxis(2048, kSide)), QStringLiteral("128 :PAN: 32768"));
    EXPECT_EQ(tiltReadout(padAxis(4096, kSide)), QStringLiteral("0 :TILT: 0"));
}

// One centre level is 16 twips here, again counted from the far end. Position 2064 gives (4096 -
// 2064) / 16 = 127. Position 0 would give 256 and is held at 255, as is -800, while 6000 would
// fall below zero and is held at 0.
TEST_F(PaletteMotionTest, TheCentreCrossGivesTheMovementCentreWithinTheLevels)
{
    const std::pair<double, int32_t> cases[]
        = {{0, 255}, {16, 255}, {2048, 128}, {2064, 127}, {4096, 0}, {-800, 255}, {6000, 0}};
    for (const auto &[position, centre] : cases)
        EXPECT_EQ(centreOfCross(position, kSide), centre) << "at " << position;
    // No room for the cross: the middle, never a division by nothing.
    EXPECT_EQ(centreOfCross(100, kMarkerTwips), 127);
    // A side of 0 is shorter than the cross itself, so the usable length is negative here, where
    // it was exactly zero in the call above. Both must fall back to 127.
    EXPECT_EQ(centreOfCross(100, 0), 127);
    // The cross placed for a centre gives that centre back.
    for (const int32_t c : {1, 64, 127, 200, 255})
        EXPECT_EQ(centreOfCross(centreLeft(c, kSide), kSide), c);
}

// Across the whole pad the 16-bit level never steps back: coarse and fine come from one
// value, so the fine level cannot wrap before the coarse one has moved.
TEST_F(PaletteMotionTest, PadLevelNeverJumpsAtACoarseBoundary)
{
    const double side = 2775; // the pad's design size
    int32_t previous = padAxis(20, side).value16;
    // The walk starts at 20, the smallest position the pad substitutes at its edge, and ends at
    // the last usable one. A step of 0.25 is exact in binary, so x gathers no rounding error on
    // the way.
    for (double x = 20; x <= side - kMarkerTwips; x += 0.25) {
        const PadAxis a = padAxis(x, side);
        const int32_t combined = a.coarse * 256 + a.fine;
        ASSERT_EQ(combined, a.value16);
        ASSERT_LE(combined, previous) << "at x " << x;
        // A fine level that wrapped ahead of its coarse one would make the combined value jump by
        // about 256, so a limit of 30 catches that and still leaves ample room for the usual 7
        // steps and rounding.
        ASSERT_GE(combined, previous - 30) << "at x " << x; // a quarter twip moves ~7 steps
        previous = combined;
    }
}

TEST_F(PaletteMotionTest, PadPositionGoesToTheSelectedHeadsAndTheirStep)
{
    movingHeads(3);
    motion.selected.erase(2);
    DeskState &d = desk();
    d.currentPlayback = 4;
    // The 0 after motion means no head is grabbed, so the whole selection moves. Horizontal 2048
    // is the middle, 32768 or 128/0, and vertical 4096 is the usable end, 0/0. Playback 4, current
    // at this moment, becomes the owner of the channels written.
    applyJoystickPosition(d, motion, 0, 2048, 4096, kSide, kSide, {});
    for (int32_t f : {1, 3}) {
        EXPECT_EQ(pan(f), 128);
        EXPECT_EQ(panFine(f), 0);
        EXPECT_EQ(tilt(f), 0);
        EXPECT_EQ(d.channelOwnerPlayback[d.fixturePanChannel[f]], 4);
        EXPECT_EQ(d.channelOwnerPlayback[d.fixtureTiltFineChannel[f]], 4);
        EXPECT_FALSE(d.loneChannel[d.fixturePanChannel[f]]) << "a stopped playback holds nothing";
    }
    EXPECT_EQ(d.channelOwnerPlayback[d.fixturePanChannel[2]], 0) << "an unselected head is left alone";
    // Pan, pan fine, tilt, tilt fine of each head into the current step.
    ASSERT_EQ(motion.adjusted.size(), 8u);
    // An entry holds playback, channel and level. Two selected heads with four channels each give
    // the eight entries, and the first is head 1's coarse pan at the level just written.
    EXPECT_EQ(motion.adjusted[0], std::make_tuple(4, d.fixturePanChannel[1], 128));

    // The grabbed head alone, held by hand while the playback runs.
    motion.running = true;
    // A fixture number in place of 0 moves that head alone, though heads 1 and 3 are both
    // selected. Position 1 gives 65520, which is 255/240, and head 1 keeps the 128 of the earlier
    // call. With the playback running, the channels written are also marked in loneChannel.
    applyJoystickPosition(d, motion, 3, 1, 1, kSide, kSide, {});
    EXPECT_EQ(pan(3), 255);
    EXPECT_EQ(panFine(3), 240);
    EXPECT_EQ(pan(1), 128);
    EXPECT_TRUE(d.loneChannel[d.fixturePanChannel[3]]);
    EXPECT_TRUE(d.loneChannel[d.fixtureTiltFineChannel[3]]);
}

TEST_F(PaletteMotionTest, PadLocksAndARefusedPriorityLeaveTheirAxis)
{
    movingHeads(1);
    DeskState &d = desk();
    // The first lock is pan and the second is tilt. The locked pan is neither written nor given an
    // owner, which the ownership check further down depends on.
    applyJoystickPosition(d, motion, 0, 2048, 2048, kSide, kSide, PadLocks {true, false});
    EXPECT_EQ(pan(1), 0) << "pan is locked";
    EXPECT_EQ(tilt(1), 128);

    // The next position would write 0, so a level of 50 makes an unwanted write to the coarse pan
    // visible.
    pan(1) = 50;
    motion.claims.refuse(d, d.fixturePanChannel[1]);
    applyJoystickPosition(d, motion, 0, 4096, 4096, kSide, kSide, {});
    EXPECT_EQ(pan(1), 50);
    EXPECT_EQ(panFine(1), 0);
    // At this position the fine level would be written as 0, the value it already has, so the
    // level alone cannot show that the channel was skipped. Its owner can, because a written
    // channel is given the current playback.
    EXPECT_EQ(d.channelOwnerPlayback[d.fixturePanFineChannel[1]], 0)
        << "the fine channel follows the coarse check";
    EXPECT_EQ(tilt(1), 0);
}

// The middle of the pad would send pan to 128 if the axes were handled independently. A head
// lacking one of the two is passed over as a whole, so its pan stays at 0 and nothing goes into
// the step.
TEST_F(PaletteMotionTest, HeadWithoutTiltNeverMoves)
{
    makeProfile(1, {"pan", "dimmer"});
    addFixture(1, 1, 1);
    motion.selected.insert(1);
    applyJoystickPosition(desk(), motion, 0, 2048, 2048, kSide, kSide, {});
    EXPECT_EQ(level(1), 0);
    EXPECT_TRUE(motion.adjusted.empty());
}

// A marker stands at (side - 300) * (256 - level) / 256, rounded. For level 128 across 2775 this
// is 2475 * 128 / 256 = 1237.5, so 1238. The centre cross follows the same line: 127 gives 2475 *
// 129 / 256 = 1247, and 256 lands exactly on the edge.
TEST_F(PaletteMotionTest, MarkersStandByTheirCoarseLevels)
{
    const double w = 2775;
    const double h = 2340;
    EXPECT_EQ(markerLeft(255, w), 10); // (w - 300) / 256, rounded
    EXPECT_EQ(markerTop(255, h), 8);
    EXPECT_EQ(markerLeft(0, w), 2475); // 300 from the right edge
    EXPECT_EQ(markerTop(0, h), 2040);
    EXPECT_EQ(markerLeft(128, w), 1238);
    EXPECT_EQ(centreLeft(127, w), 1247);
    EXPECT_EQ(centreTop(256, h), 0);
}

// ---- nudge and fan ----

TEST_F(PaletteMotionTest, FanAnchorsComeFromTheSelection)
{
    movingHeads(10);
    motion.selected = {2, 5, 9};
    FanAnchors a;
    initFan(desk(), a);
    EXPECT_EQ(a.firstFixture, 2);
    EXPECT_EQ(a.lastFixture, 9);
    EXPECT_EQ(a.selectedCount, 3);
    EXPECT_FLOAT_EQ(a.centerIndex, 2.8f);
    motion.selected.clear();
    // With nothing selected only the count changes. First and last keep the values of the earlier
    // selection, so a caller has to look at selectedCount before trusting them as describing what
    // is selected now.
    initFan(desk(), a);
    EXPECT_EQ(a.firstFixture, 2) << "no selection keeps the anchors";
    EXPECT_EQ(a.lastFixture, 9);
    EXPECT_EQ(a.selectedCount, 0);
}

// Right and Down lower the coarse level and Left and Up raise it, in line with the pad, whose
// levels fall toward the far edge. Each expected change is for one tick and belongs to the fixture
// at the same index.
TEST_F(PaletteMotionTest, FanModesSpreadTheNudgeOverTheSelection)
{
    struct Case {
        FanMode mode;
        Nudge arrow;
        std::vector<int32_t> fixtures;
        std::vector<int32_t> change; // of each fixture's coarse pan or tilt per tick
    };
    // For Right, with i counting the selected heads from 0: Off gives -1 to each head. Center
    // gives (n - 1) / 2 - i in whole numbers, so four heads get 1, 0, -1, -2 and the second stands
    // still. Start gives -2 - i. End gives i minus the distance between the first and last fixture
    // numbers, so 5 to 8 get -3 up to 0. Left turns the signs round.
    const Case cases[] = {
        {FanMode::Off, Nudge::Right, {1}, {-1}},
        {FanMode::Off, Nudge::Right, {1, 2}, {-1, -1}},
        {FanMode::Off, Nudge::Left, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
        {FanMode::Off, Nudge::Up, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {FanMode::Center, Nudge::Right, {1}, {0}},
        {FanMode::Center, Nudge::Right, {1, 2}, {0, -1}},
        {FanMode::Center, Nudge::Right, {1, 2, 3, 4}, {1, 0, -1, -2}},
        {FanMode::Center, Nudge::Right, {1, 2, 3, 4, 5}, {2, 1, 0, -1, -2}},
        {FanMode::Center, Nudge::Right, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 0, -1, -2, -3, -4}},
        {FanMode::Center, Nudge::Left, {1, 2, 3, 4}, {-1, 0, 1, 2}},
        {FanMode::Start, Nudge::Right, {1}, {-2}},
        {FanMode::Start, Nudge::Right, {1, 2}, {-2, -3}},
        {FanMode::Start, Nudge::Right, {1, 2, 3}, {-2, -3, -4}},
        {FanMode::Start, Nudge::Down, {1, 2, 3, 4, 5}, {-2, -3, -4, -5, -6}},
        {FanMode::Start, Nudge::Right, {1, 2, 3, 4, 5, 6, 7, 8}, {-2, -3, -4, -5, -6, -7, -8, -9}},
        {FanMode::End, Nudge::Right, {1}, {0}},
        {FanMode::End, Nudge::Right, {1, 2}, {-1, 0}},
        {FanMode::End, Nudge::Right, {5, 6, 7, 8}, {-3, -2, -1, 0}},
        {FanMode::End, Nudge::Right, {1, 2, 3, 4, 5}, {-4, -3, -2, -1, 0}},
        // The end counts fixture numbers, not the selection: 10 - 2 = 8.
        {FanMode::End, Nudge::Right, {2, 4, 6, 8, 10}, {-8, -7, -6, -5, -4}},
        {FanMode::End, Nudge::Left, {1, 2, 3, 4, 5, 6, 7, 8}, {7, 6, 5, 4, 3, 2, 1, 0}},
    };
    // Heads without fine channels take the whole change in the coarse level, so the spread can be
    // read directly, with no carry to account for. All ten are patched once, and each case then
    // replaces the selection.
    movingHeads(10, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", arrow " << int(c.arrow) << ", "
                                        << c.fixtures.size() << " fixtures");
        // A set is ordered by fixture number, which is the order the spread counts in, so the case
        // lists must be ascending for fixtures and change to match by index.
        motion.selected = std::set<int32_t>(c.fixtures.begin(), c.fixtures.end());
        const bool onTilt = c.arrow == Nudge::Up || c.arrow == Nudge::Down;
        // Each case starts again from 100 on both axes. The largest change is 9, so no level comes
        // near 0 or 255, where a coarse-only head would refuse the step.
        for (int32_t f = 1; f <= 10; ++f) {
            pan(f) = 100;
            tilt(f) = 100;
        }
        NudgeRequest r {c.arrow, c.mode, 255, {}};
        // The anchors have to be taken after the selection is set, since End works from the first
        // and last fixture numbers. In a request built with empty anchors they describe no
        // selection.
        initFan(desk(), r.anchors);
        applyFanSpread(desk(), r);
        for (size_t i = 0; i < c.fixtures.size(); ++i) {
            const int32_t f = c.fixtures[i];
            EXPECT_EQ((onTilt ? tilt(f) : pan(f)) - 100, c.change[i]) << "fixture " << f;
            EXPECT_EQ(onTilt ? pan(f) : tilt(f), 100) << "fixture " << f << ": the other axis";
        }
    }
}

TEST_F(PaletteMotionTest, NudgeCarriesBetweenFineAndCoarseAtTheFineRangesEnds)
{
    struct Case {
        int32_t step;
        Nudge arrow;
        int32_t coarse, fine;
        int32_t coarseAfter, fineAfter;
    };
    // Going down, a fine level that would reach 0 or less becomes 255 and the coarse level drops
    // by one: 33 - 32 = 1 stays, 32 - 32 = 0 carries. Going up, only a sum above 255 carries, to
    // fine 0: 223 + 32 = 255 stays, 224 + 32 = 256 carries. What is left over is dropped, so 255 +
    // 255 gives 0, not 254. Where the coarse level cannot move further, the fine one stops at its
    // end.
    const Case cases[] = {
        {255, Nudge::Right, 100, 0, 99, 255},
        {255, Nudge::Right, 99, 255, 98, 255},
        {255, Nudge::Left, 100, 0, 100, 255},
        {255, Nudge::Left, 100, 255, 101, 0},
        {32, Nudge::Right, 100, 33, 100, 1},
        {32, Nudge::Right, 100, 32, 99, 255}, // the fine level would reach 0: the coarse one steps
        {32, Nudge::Left, 100, 223, 100, 255},
        {32, Nudge::Left, 100, 224, 101, 0},
        {127, Nudge::Right, 100, 128, 100, 1},
        {127, Nudge::Left, 100, 129, 101, 0},
        {127, Nudge::Down, 100, 127, 99, 255},
        {127, Nudge::Up, 100, 128, 100, 255},
        // At the ends of the whole range the levels stay in 0..255.
        {255, Nudge::Right, 0, 0, 0, 0},
        {32, Nudge::Right, 0, 10, 0, 0},
        {255, Nudge::Left, 255, 255, 255, 255},
        {32, Nudge::Up, 255, 240, 255, 255},
    };
    movingHeads(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
            << "step " << c.step << ", arrow " << int(c.arrow) << " from " << c.coarse << "/" << c.fine);
        const bool onTilt = c.arrow == Nudge::Up || c.arrow == Nudge::Down;
        const int32_t coarse = onTilt ? desk().fixtureTiltChannel[1] : desk().fixturePanChannel[1];
        const int32_t fine = onTilt ? desk().fixtureTiltFineChannel[1] : desk().fixturePanFineChannel[1];
        level(coarse) = c.coarse;
        level(fine) = c.fine;
        // Empty anchors are enough with the fan off, because the change does not depend on a
        // head's place in the selection.
        NudgeRequest r {c.arrow, FanMode::Off, c.step, {}};
        applyFanSpread(desk(), r);
        EXPECT_EQ(level(coarse), c.coarseAfter);
        EXPECT_EQ(level(fine), c.fineAfter);
    }
}

// From 255 seven ticks go down to 255 - 7 * 32 = 31. The eighth would pass 0, so it carries: fine
// returns to 255 and pan drops from 100 to 99. The ninth starts the next round at 223.
TEST_F(PaletteMotionTest, StepOf32TakesEightTicksForEachCoarseStep)
{
    movingHeads(1);
    pan(1) = 100;
    panFine(1) = 255;
    std::vector<int32_t> fines;
    for (int t = 0; t < 9; ++t) {
        applyFanSpread(desk(), NudgeRequest {Nudge::Right, FanMode::Off, 32, {}});
        fines.push_back(panFine(1));
    }
    EXPECT_EQ(fines, (std::vector<int32_t> {223, 191, 159, 127, 95, 63, 31, 255, 223}));
    EXPECT_EQ(pan(1), 99);
}

// Without a fine channel a tick moves the coarse level by one whole step even at step size 32. A
// step that would leave 0..255 is not taken: head 1 stays at 0 and then rises to 2 over two ticks,
// while head 2 goes 255, 254, 255 and is held there.
TEST_F(PaletteMotionTest, CoarseOnlyHeadKeepsItsLevelWhenAStepWouldLeaveTheRange)
{
    movingHeads(2, false);
    pan(1) = 0;
    pan(2) = 255;
    applyFanSpread(desk(), NudgeRequest {Nudge::Right, FanMode::Off, 32, {}});
    EXPECT_EQ(pan(1), 0);
    EXPECT_EQ(pan(2), 254);
    applyFanSpread(desk(), NudgeRequest {Nudge::Left, FanMode::Off, 32, {}});
    applyFanSpread(desk(), NudgeRequest {Nudge::Left, FanMode::Off, 32, {}});
    EXPECT_EQ(pan(1), 2);
    EXPECT_EQ(pan(2), 255);
}

// Head 1's channels have no owner and go to playback 1, current at that time. Head 2's pan belongs
// to playback 3, which then becomes the current one, so head 2's tilt, unowned until now, also
// goes to 3. The order in which heads are visited therefore decides the result, and the change of
// current playback outlasts the call.
TEST_F(PaletteMotionTest, SpreadGivesTheHeadsToThePlaybackThatOwnedThem)
{
    movingHeads(2);
    DeskState &d = desk();
    d.currentPlayback = 1;
    d.channelOwnerPlayback[d.fixturePanChannel[2]] = 3;
    applyFanSpread(d, NudgeRequest {Nudge::Left, FanMode::Off, 255, {}});
    EXPECT_EQ(d.currentPlayback, 3) << "the owner of the nudged pan became the current playback";
    EXPECT_EQ(d.channelOwnerPlayback[d.fixturePanChannel[1]], 1);
    EXPECT_EQ(d.channelOwnerPlayback[d.fixtureTiltChannel[2]], 3);
}

TEST_F(PaletteMotionTest, TickShiftsTheOwningPlaybacksMovesTheCrossAndRecords)
{
    makeProfile(2, {"dimmer"});
    addFixture(1, 2, 40); // selected first, without pan and tilt
    // A count of 0 only creates the five-channel profile in slot 1. The heads are then patched by
    // hand as 2 and 3, leaving number 1 to the dimmer-only fixture.
    movingHeads(0);
    addFixture(2, 1, 1);
    addFixture(3, 1, 6);
    motion.selected = {1, 2, 3};
    std::vector<int32_t> centres;
    NudgeRequest r {Nudge::Up, FanMode::Off, 255, {}};
    // The shift is reported as change and channel, tilt before pan, with 0 for the axis the arrow
    // leaves alone. Fixture 1 has neither axis and causes no shift, yet the callback names it
    // because it is first in the selection. Up takes the fine tilt from 0 to 255, which does not
    // carry, so the coarse tilt stays at 0.
    nudgeTick(desk(), motion, r, [&](int32_t f) { centres.push_back(f); });
    const DeskState &d = desk();
    EXPECT_EQ(motion.moved,
        (std::vector<std::pair<int32_t, int32_t>> {{1, d.fixtureTiltChannel[2]}, {0, d.fixturePanChannel[2]},
            {1, d.fixtureTiltChannel[3]}, {0, d.fixturePanChannel[3]}}));
    EXPECT_EQ(centres, std::vector<int32_t> {1}) << "the first selected fixture has the cross";
    EXPECT_EQ(tilt(2), 0);
    EXPECT_EQ(level(d.fixtureTiltFineChannel[2]), 255);
    EXPECT_EQ(motion.autoRecords, 1);

    motion.selected.clear();
    motion.moved.clear();
    nudgeTick(desk(), motion, r, nullptr);
    EXPECT_TRUE(motion.moved.empty());
    EXPECT_EQ(motion.autoRecords, 2) << "with no selection the tick only records";
}

TEST_F(PaletteMotionTest, WingStepMovesOnceAndHoldsTheChannelOfARunningPlayback)
{
    movingHeads(2);
    FanAnchors anchors;
    joystickMove(desk(), motion, 0, 0, FanMode::Off, 255, anchors);
    EXPECT_EQ(pan(1), 0);
    EXPECT_EQ(tilt(1), 0);
    EXPECT_EQ(motion.autoRecords, 1) << "(0, 0) only records";

    motion.running = true;
    desk().currentPlayback = 2;
    // A pan step of -1 acts like the Left arrow: the fine level goes from 0 to 255 and the coarse
    // one does not move. That is why the entry recorded for head 1's pan carries the level 0. The
    // anchors are filled in by the call itself, as the count of 2 shows.
    joystickMove(desk(), motion, 0, -1, FanMode::Off, 255, anchors);
    EXPECT_EQ(panFine(1), 255);
    EXPECT_EQ(panFine(2), 255) << "the spread moves every selected head";
    const int32_t p1 = desk().fixturePanChannel[1];
    EXPECT_TRUE(desk().loneChannel[p1]);
    EXPECT_FALSE(desk().loneChannel[desk().fixturePanChannel[2]])
        << "only the deciding head's channel is held";
    ASSERT_EQ(motion.adjusted.size(), 1u);
    EXPECT_EQ(motion.adjusted[0], std::make_tuple(2, p1, 0));
    EXPECT_EQ(anchors.selectedCount, 2);
    EXPECT_EQ(motion.autoRecords, 2);
}

TEST_F(PaletteMotionTest, FanButtonCyclesItsFourCaptions)
{
    QString caption = QStringLiteral("Fan Off");
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        caption = nextFanCaption(caption);
        seen << caption;
    }
    EXPECT_EQ(seen, (QStringList {"Fan Center", "Fan Start", "Fan End", "Fan Off"}));
    // A caption outside the cycle is handed back unchanged, so pressing the button cannot lead out
    // of it, and as a mode it counts as Off.
    EXPECT_EQ(nextFanCaption(QStringLiteral("Fan")), QStringLiteral("Fan"));
    EXPECT_EQ(fanModeOfCaption(QStringLiteral("Fan")), FanMode::Off);
}

// ---- 360 flip ----

// The pan is read as the 16-bit value the fixture takes (coarse x 256 + fine) and turned by
// exactly one turn in those units. Read as coarse x 255 + fine in whole degrees, 200/0 on
// 540 degrees would go to 30/57, which the fixture takes as 358.1 degrees away, and back
// to 200/57, not 200/0; 0/0 would go to 170/0, 358.6 degrees away, which then had no
// flip back at all.
TEST_F(PaletteMotionTest, FlipTurnsAPanRangeAbove360ByOneExactTurn)
{
    struct Case {
        int32_t range;
        int32_t coarse, fine;
        bool hasFine;
        bool flips;
        int32_t coarseAfter, fineAfter;
    };
    // One turn on 540 degrees is 65535 * 360 / 540 = 43690 steps. 200/0 is 51200, less 43690 is
    // 7510, or 29/86. 0/0 goes up to 43690, or 170/170. 100/0 is 25600, and both directions leave
    // 0..65535, so there is no flip. Without a fine channel the result is rounded to the nearest
    // coarse level: 7510 / 256 = 29.3 gives 29, and 43690 / 256 = 170.7 gives 171.
    const Case cases[] = {
        {540, 200, 0, true, true, 29, 86}, // 421.9 degrees to 61.9
        {540, 20, 0, true, true, 190, 170}, // 42.2 to 402.2
        {540, 0, 0, true, true, 170, 170}, // 0 to 360
        {540, 255, 255, true, true, 85, 85}, // 540 to 180
        {540, 100, 0, true, false, 0, 0}, // 210.9: no equivalent inside 0..540
        {540, 200, 0, false, true, 29, 0}, // coarse only: the nearest coarse level
        {540, 0, 0, false, true, 171, 0}, {360, 0, 0, true, false, 0, 0}, // one turn or less is never flipped
        {720, 64, 0, true, true, 192, 0}, // 180 to 540
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " degrees at " << c.coarse << "/" << c.fine);
        int32_t coarse = -1;
        int32_t fine = -1;
        ASSERT_EQ(flippedPan(c.coarse, c.fine, c.hasFine, c.range, coarse, fine), c.flips);
        if (!c.flips)
            continue;
        EXPECT_EQ(coarse, c.coarseAfter);
        EXPECT_EQ(fine, c.fineAfter);
        // One full turn in degrees, to the 16-bit resolution.
        const double before = (c.coarse * 256 + (c.hasFine ? c.fine : 0)) * c.range / 65535.0;
        const double after = (coarse * 256 + fine) * c.range / 65535.0;
        // A coarse step on 540 degrees is 256 * 540 / 65535, about 2.1 degrees, so rounding to the
        // nearest one is off by up to 1.05 and the limit is 1.1. With a fine channel half a step
        // is under 0.006 degrees, even at 720.
        EXPECT_NEAR(std::abs(before - after), 360.0, c.hasFine ? 0.01 : 1.1);
    }
}

// The turn is a whole number of steps, added one way and subtracted the other, so no rounding
// builds up. In these ranges it is at least half of the scale, which leaves a position at most one
// partner: on 540, values up to 21845 go up by 43690, values from 43690 go down, and those between
// have none.
TEST_F(PaletteMotionTest, FlipTwiceGivesEveryPositionBack)
{
    for (int32_t range : {540, 630, 720}) {
        int32_t flipped = 0;
        for (int32_t v = 0; v <= 65535; ++v) {
            int32_t c1 = 0, f1 = 0, c2 = 0, f2 = 0;
            if (!flippedPan(v >> 8, v & 255, true, range, c1, f1))
                continue;
            ++flipped;
            ASSERT_TRUE(flippedPan(c1, f1, true, range, c2, f2)) << range << " at " << v;
            ASSERT_EQ(c2 * 256 + f2, v) << range << " degrees";
        }
        // Positions without a flip are skipped above, so a function that refused them all would
        // get through the loop. This count rules that out.
        EXPECT_GT(flipped, 0);
    }
}

TEST_F(PaletteMotionTest, FlipWritesOnlyTheLiveLevelsOfSelectedWideHeads)
{
    makeProfile(1, {"pan", "panfine", "tilt", "tiltfine"}, 540);
    makeProfile(2, {"pan", "panfine", "tilt", "tiltfine"}, 360);
    addFixture(1, 1, 1);
    addFixture(2, 2, 5);
    addFixture(3, 1, 9);
    motion.selected = {1, 2};
    for (int32_t f : {1, 2, 3})
        pan(f) = 200;
    flipPan360(desk());
    EXPECT_EQ(pan(1), 29);
    EXPECT_EQ(panFine(1), 86);
    EXPECT_EQ(pan(2), 200) << "a 360-degree head";
    EXPECT_EQ(pan(3), 200) << "not selected";
    // The flip is a change of the live output only: it takes no ownership, here of fixture 1's pan
    // on channel 1, and puts nothing into the step.
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0);
    EXPECT_TRUE(motion.adjusted.empty());
}

// ---- release, lamp and init ----

TEST_F(PaletteMotionTest, ReleaseCentresPanAndTiltAndFreesEveryOtherChannel)
{
    makeProfile(1, {"pan", "panfine", "tilt", "dimmer"});
    addFixture(1, 1, 1);
    addFixture(2, 1, 5);
    addFixture(3, 0, 9); // a slot without profile
    motion.selected = {1, 3};
    DeskState &d = desk();
    d.currentPlayback = 2;
    for (int32_t c = 1; c <= 9; ++c) {
        // 77 is neither the centre 128 nor 0, so a channel that was touched can be told from one
        // that was not. All nine channels start held and owned by playback 2.
        d.dmxLevels[c] = 77;
        d.loneChannel[c] = true;
        d.channelOwnerPlayback[c] = 2;
    }
    d.spotlightChannel[4] = true; // fixture 1's dimmer is in stand-alone mode
    releaseSelectedChannels(d, motion);
    // Pan and tilt go to 128 and the fine pan to 0, and these three lose both their hold and their
    // owner. Channel 4 keeps its level, hold and owner because it is in stand-alone mode.
    const int32_t levels[] = {128, 0, 128, 77};
    for (int32_t c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(d.dmxLevels[c], levels[c - 1]);
        EXPECT_EQ(d.loneChannel[c], c == 4);
        EXPECT_EQ(d.channelOwnerPlayback[c], c == 4 ? 2 : 0);
    }
    for (int32_t c = 5; c <= 9; ++c) {
        EXPECT_EQ(d.dmxLevels[c], 77) << "channel " << c << " of an unselected or empty fixture";
        EXPECT_EQ(d.channelOwnerPlayback[c], 2);
    }
    EXPECT_EQ(d.currentPlayback, 2);
    EXPECT_EQ(motion.mixerRefreshes, 1);
    EXPECT_EQ(motion.swatchRefreshes, 1);
}

TEST_F(PaletteMotionTest, LampRangesByOwnerAndPriority)
{
    struct Case {
        int16_t owner;
        bool allowed;
        bool written;
    };
    const Case cases[] = {
        {0, true, true}, {1, true, true}, // the current playback's
        {3, true, false}, // another playback's channel is left alone
        {4, false, false}, // the priority check refuses: playback 4 outranks the current
    };
    makeProfile(1, {"dimmer", "control"}, 0,
        {{2, Range {3, QStringLiteral("Lamp On"), 220}}, {2, Range {4, QStringLiteral("lamp off"), 240}}});
    addFixture(1, 1, 1);
    motion.selected = {1};
    DeskState &d = desk();
    d.currentPlayback = 1;
    // The cases share one desk, so level, owner, priority and recorded entries are put back before
    // each. The range matched is "Lamp On", whatever its capitals, and its lowest value 220 is
    // what gets written, together with the current playback as the new owner.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << (c.allowed ? "" : ", refused"));
        d.dmxLevels[2] = 9;
        d.channelOwnerPlayback[2] = c.owner;
        motion.claims.priorities[c.owner] = c.allowed ? 0 : 10;
        motion.adjusted.clear();
        setLampProperty(d, motion, kLampOn);
        EXPECT_EQ(d.dmxLevels[2], c.written ? 220 : 9);
        EXPECT_EQ(d.channelOwnerPlayback[2], c.written ? 1 : c.owner);
        EXPECT_EQ(motion.adjusted.size(), c.written ? 1u : 0u);
        EXPECT_FALSE(d.loneChannel[2]);
    }
}

// Profile 1 matches in ranges 2, 36 and 40. The scan ends at 36, so 150 replaces the 100 found
// earlier and 200 is not reached. Fixtures with no match in reach keep their level, and no message
// is shown.
TEST_F(PaletteMotionTest, LampLooksAtTheFirst36RangesAndTheLastMatchWins)
{
    makeProfile(1, {"control"}, 0,
        {{1, Range {2, QStringLiteral("lamp on"), 100}}, {1, Range {36, QStringLiteral("LAMP ON"), 150}},
            {1, Range {40, QStringLiteral("lamp on"), 200}}});
    makeProfile(2, {"control"}, 0, {{1, Range {40, QStringLiteral("lamp on"), 200}}});
    makeProfile(3, {"dimmer"});
    addFixture(1, 1, 1);
    addFixture(2, 1, 2);
    addFixture(3, 2, 3);
    addFixture(4, 3, 4);
    motion.selected = {1, 2, 3, 4};
    setLampProperty(desk(), motion, kLampOn);
    EXPECT_EQ(level(1), 150);
    EXPECT_EQ(level(2), 150) << "both fixtures of the profile";
    EXPECT_EQ(level(3), 0) << "range 40 is not looked at";
    EXPECT_EQ(level(4), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PaletteMotionTest, LampOffAsksFirst)
{
    makeProfile(1, {"control"}, 0, {{1, Range {1, QStringLiteral("lamp off"), 250}}});
    addFixture(1, 1, 1);
    motion.selected = {1};
    // The answer has to be given before the click, because the question is asked inside
    // lampOffClick. After a No the level stays at 0, and the second click asks again instead of
    // remembering the answer.
    dialogs().answer(DialogAnswer::No);
    lampOffClick(desk(), motion);
    EXPECT_EQ(level(1), 0);
    dialogs().answer(DialogAnswer::Yes);
    lampOffClick(desk(), motion);
    EXPECT_EQ(level(1), 250);
    const auto shown = dialogs().messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], kLampOffQuestion);
}

TEST_F(PaletteMotionTest, InitOpensDimsUpCentresFreeHeadsAndSetsInitRanges)
{
    makeProfile(1, {"pan", "tilt", "dimmer", "shutter", "control"}, 540,
        {{3, Range {1, QStringLiteral("full on"), 255}}, {4, Range {1, QStringLiteral("closed"), 0}},
            {4, Range {2, QStringLiteral("Open"), 8}}, {5, Range {1, QStringLiteral("Init"), 12}},
            {5, Range {2, QStringLiteral("allon"), 14}}});
    // The "Open" range's value is its highest: 8..15 gives 15.
    desk().profile(1).setToo(2, 5, 15);
    // Column 4 belongs to the dimmer in position 3. Its highest value is deliberately set to 250,
    // below the lowest of 255, so the level written shows which of the two was used.
    desk().profile(1).setToo(1, 4, 250);
    addFixture(1, 1, 1);
    addFixture(2, 1, 6);
    motion.selected = {1, 2};
    DeskState &d = desk();
    d.currentPlayback = 1;
    d.channelOwnerPlayback[6] = 3; // fixture 2's pan belongs to playback 3
    d.dmxLevels[6] = 40;
    // Fixture 1 has no owner and is centred at 128. Fixture 2's pan on channel 6 belongs to
    // playback 3 and keeps its 40. In the control channel both "Init" with 12 and "allon" with 14
    // count as init ranges, and the later one decides.
    initClick(d, motion);
    EXPECT_EQ(motion.aliases, std::vector<QString> {QStringLiteral("Init")});
    EXPECT_EQ(d.dmxLevels[1], 128);
    EXPECT_EQ(d.dmxLevels[2], 128);
    EXPECT_EQ(d.channelOwnerPlayback[1], 1);
    EXPECT_EQ(d.dmxLevels[3], 250) << "the dimmer's full-on value";
    EXPECT_EQ(d.dmxLevels[4], 15) << "the shutter's open value";
    EXPECT_EQ(d.dmxLevels[5], 14) << "the last init range wins";
    EXPECT_EQ(d.dmxLevels[6], 40) << "an owned head keeps its pan";
    for (const auto &[playback, channel, value] : motion.adjusted)
        EXPECT_TRUE(channel != 1 && channel != 2 && channel != 6) << "centring is not recorded unless forced";

    motion.adjusted.clear();
    // The forced form also takes channel 6 from playback 3, gives it to the current playback and
    // records the centring. The list was emptied just before, so the entry found can only come
    // from this call.
    releaseToInit(d, motion);
    EXPECT_EQ(d.dmxLevels[6], 128) << "release to init centres every head";
    EXPECT_EQ(d.channelOwnerPlayback[6], 1);
    EXPECT_NE(std::find(motion.adjusted.begin(), motion.adjusted.end(), std::make_tuple(1, 6, 128)),
        motion.adjusted.end());
}

} // namespace
} // namespace quill::test

// The auto-pilot's stepper on the manual clock: when a timed step is due (also across the
// point where a 32-bit millisecond tick wraps after 49.7 days), when beats end a step, the
// list running in a loop, and that a list no auto-pilot button runs never steps.
#include "desk/model/AutoPilot.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

using namespace quill;

namespace {

clsSequence item(const char *name, bool release, bool timed, float length)
{
    clsSequence s;
    s.setTheName(QString::fromLatin1(name));
    s.setMyPage(QStringLiteral("Page 1"));
    s.setReleaseActive(release);
    if (timed) {
        s.setTimeBool(true);
        s.setTheTime(length);
    } else {
        s.setBeatBool(true);
        s.setTheBeat(length);
    }
    return s;
}

class AutoPilotTest : public ::testing::Test {
protected:
    // The first step taken as a click on the button does it: the item's unit and length go
    // into the boxes, a releasing click renews the step's start.
    const clsSequence *step(int32_t position = 0)
    {
        const clsSequence *next = pilot.beginStep(position);
        if (next) {
            pilot.takeItemLength(*next);
            pilot.stepClicked(next->releaseActive(), clock.elapsedMs());
        }
        return next;
    }
    test::ManualClock clock;
    AutoPilot pilot;
};

TEST_F(AutoPilotTest, ATimedStepIsDueItsMinutesAfterTheLastReleasingStep)
{
    pilot.autoPilotCollection = {item("A", true, true, 1), item("B", true, true, 2)};
    pilot.selectAutoPilotUnit(true);
    clock.advanceMs(5000);
    pilot.start(clock.elapsedMs());
    EXPECT_EQ(pilot.lastStepTick, 5000 - 60000) << "a start counts the step as begun a minute ago";
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true)) << "a one-minute step is due at the first check";

    pilot.autoPilotIndex = 0;
    ASSERT_EQ(step()->theName(), "A");
    clock.advanceMs(59999);
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true));
    clock.advanceMs(1);
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true));

    ASSERT_EQ(step()->theName(), "B");
    EXPECT_EQ(pilot.txtTime, "2") << "B lasts two minutes";
    clock.advanceMs(119999);
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true));
    clock.advanceMs(1);
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true));
    EXPECT_EQ(step()->theName(), "A") << "after the last item comes the first";
}

// The old 32-bit tick ran from 0 to 4,294,967,295 ms and then started again at 0, so a step
// begun before the wrap was never due after it; and a single-precision start lost whole
// half-seconds at that size. Both must hold to the millisecond on either side of the wrap.
TEST_F(AutoPilotTest, TimedStepsKeepComingAcrossTheWrapOfAThirtyTwoBitTick)
{
    constexpr int64_t kWrap = int64_t(1) << 32;
    pilot.autoPilotCollection = {item("A", true, true, 1), item("B", true, true, 1)};
    pilot.selectAutoPilotUnit(true);
    clock.advanceMs(kWrap - 30000);
    pilot.start(clock.elapsedMs());
    pilot.autoPilotIndex = 0;
    ASSERT_EQ(step()->theName(), "A");

    clock.advanceMs(59999); // past the wrap
    ASSERT_GT(clock.elapsedMs(), kWrap);
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true));
    clock.advanceMs(1);
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true)) << "the step is due a minute later, wrap or not";
    ASSERT_EQ(step()->theName(), "B");

    // Long after: the desk has run for 100 days.
    clock.advanceMs(100LL * 24 * 3600 * 1000);
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true));
    step();
    clock.advanceMs(59999);
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true));
    clock.advanceMs(1);
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true));
}

TEST_F(AutoPilotTest, BeatsEndAStepAtTheCheckOnceTheCountReachesTheBoxAndAtOnceOncePastIt)
{
    pilot.autoPilotCollection = {item("A", true, false, 32), item("B", false, false, 16)};
    pilot.start(clock.elapsedMs());
    pilot.autoPilotIndex = 0;
    ASSERT_TRUE(pilot.beatsChosen()) << "beats are the unit of a new desk";
    step();
    EXPECT_EQ(pilot.txtBeats, "32");
    for (int b = 1; b <= 31; ++b)
        EXPECT_FALSE(pilot.recieveBeat());
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true));
    EXPECT_FALSE(pilot.recieveBeat()) << "the 32nd beat itself does not step";
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true)) << "the next check does";
    EXPECT_EQ(pilot.checkPeriodMs(), AutoPilot::kCheckPeriodMs);
    EXPECT_TRUE(pilot.recieveBeat()) << "the 33rd beat steps at once";
    EXPECT_EQ(pilot.checkPeriodMs(), AutoPilot::kBeatPeriodMs) << "the check timer keeps a one-second period";

    ASSERT_EQ(step()->theName(), "B");
    EXPECT_EQ(pilot.beatCount, 0) << "a step starts the count again";
    EXPECT_EQ(pilot.txtBeats, "16");
}

TEST_F(AutoPilotTest, WithTimeChosenBeatsCountButDoNotStep)
{
    pilot.autoPilotCollection = {item("A", true, true, 5)};
    pilot.selectAutoPilotUnit(true);
    pilot.start(clock.elapsedMs());
    pilot.autoPilotIndex = 0;
    step();
    for (int b = 0; b < 100; ++b)
        EXPECT_FALSE(pilot.recieveBeat());
    EXPECT_EQ(pilot.beatCount, 100);
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true));
}

TEST_F(AutoPilotTest, AListThatNoAutoPilotButtonRunsNeverSteps)
{
    pilot.autoPilotCollection = {item("A", true, true, 1)};
    pilot.selectAutoPilotUnit(true);
    pilot.start(clock.elapsedMs());
    clock.advanceMs(3600000);
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true));
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), false));
}

TEST_F(AutoPilotTest, StackedStepsCountFromTheLastReleasingStep)
{
    pilot.autoPilotCollection = {item("A", true, true, 1), item("B", false, true, 1),
        item("C", false, true, 1), item("D", true, true, 1)};
    pilot.selectAutoPilotUnit(true);
    pilot.start(clock.elapsedMs());
    pilot.autoPilotIndex = 0;
    step(); // A releases at 0
    clock.advanceMs(60000);
    ASSERT_TRUE(pilot.stepDue(clock.elapsedMs(), true));
    EXPECT_EQ(step()->theName(), "B");
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true)) << "C follows at the next check";
    EXPECT_EQ(step()->theName(), "C");
    EXPECT_TRUE(pilot.stepDue(clock.elapsedMs(), true));
    EXPECT_EQ(step()->theName(), "D");
    EXPECT_FALSE(pilot.stepDue(clock.elapsedMs(), true)) << "D released: its minute starts now";
}

TEST_F(AutoPilotTest, PositionsTheUnitAndTheBoxes)
{
    // A one-item list takes its item at every step.
    pilot.autoPilotCollection = {item("Only", true, true, 1)};
    pilot.start(0);
    pilot.autoPilotIndex = 0;
    EXPECT_EQ(pilot.beginStep(0)->theName(), "Only");
    EXPECT_EQ(pilot.beginStep(0)->theName(), "Only");
    EXPECT_EQ(pilot.autoPilotIndex, 1);
    // An empty list clicks nothing; the position still moves.
    pilot.autoPilotCollection.clear();
    EXPECT_EQ(pilot.beginStep(0), nullptr);
    EXPECT_EQ(pilot.autoPilotIndex, 1);

    // Two toggles leave the unit where it was; a toggle with beats chosen chooses time.
    const bool before = pilot.timeChosen();
    pilot.toggleAutoPilotUnit();
    pilot.toggleAutoPilotUnit();
    EXPECT_EQ(pilot.timeChosen(), before);
    pilot.selectAutoPilotUnit(false);
    pilot.toggleAutoPilotUnit();
    EXPECT_TRUE(pilot.timeChosen());

    // A beats box without a number never ends a step; an emptied minutes box is 0 minutes.
    pilot.selectAutoPilotUnit(false);
    pilot.txtBeats = QStringLiteral("lots");
    pilot.autoPilotCollection = {item("A", true, false, 4)};
    pilot.start(0);
    EXPECT_FALSE(pilot.stepDue(0, true));
    for (int b = 0; b < 10; ++b)
        EXPECT_FALSE(pilot.recieveBeat());
    pilot.selectAutoPilotUnit(true);
    pilot.txtTime.clear();
    pilot.lastStepTick = 1000;
    EXPECT_TRUE(pilot.stepDue(1000, true)) << "0 minutes: every check steps";

    // The arrows store the box into the current item; removing and the list's lines.
    pilot.autoPilotCollection = {item("A", true, false, 4), item("B", false, false, 8)};
    pilot.autoPilotIndex = 2;
    pilot.txtBeats = QStringLiteral("48");
    pilot.storeAutoPilotStepLength(false);
    EXPECT_EQ(pilot.autoPilotCollection[1].theBeat(), 48.0f);
    EXPECT_EQ(pilot.listLines(), (std::vector<QString> {"A  Release: True", "B  Release: False"}));
    EXPECT_FALSE(pilot.removeAutoPilotItem(3));
    EXPECT_TRUE(pilot.removeAutoPilotItem(1));
    EXPECT_EQ(pilot.listLines(), (std::vector<QString> {"B  Release: False"}));
}

TEST_F(AutoPilotTest, AnInsertedItemGoesAfterItsLineAndTheCurrentItemStaysCurrent)
{
    pilot.autoPilotCollection
        = {item("A", true, true, 1), item("B", true, true, 1), item("C", true, true, 1)};
    pilot.autoPilotIndex = 2; // B
    const struct {
        int32_t after;
        std::vector<QString> names;
        int32_t current;
    } cases[] {
        {1, {"A", "New", "B", "C"}, 3}, // before the current item: it moves on with B
        {2, {"A", "B", "New", "C"}, 2},
        {3, {"A", "B", "C", "New"}, 2},
        {0, {"A", "B", "C", "New"}, 2}, // no line selected: at the end
        {9, {"A", "B", "C", "New"}, 2},
    };
    const std::vector<clsSequence> list = pilot.autoPilotCollection;
    for (const auto &c : cases) {
        pilot.autoPilotCollection = list;
        pilot.autoPilotIndex = 2;
        pilot.insertAutoPilotItem(c.after, item("New", true, true, 1));
        std::vector<QString> names;
        for (const clsSequence &s : pilot.autoPilotCollection) {
            names.push_back(s.theName());
            EXPECT_EQ(s.myIndex(), int32_t(names.size())) << "after " << c.after;
        }
        EXPECT_EQ(names, c.names) << "after " << c.after;
        EXPECT_EQ(pilot.autoPilotIndex, c.current) << "after " << c.after;
    }
}

TEST_F(AutoPilotTest, AListOnBeatsThatHearsNoneWaitsInVainAfterFiveSeconds)
{
    pilot.autoPilotCollection = {item("A", true, false, 32)};
    pilot.selectAutoPilotUnit(false);
    clock.advanceMs(1000);
    pilot.start(clock.elapsedMs());
    clock.advanceMs(AutoPilot::kBeatSilenceMs);
    EXPECT_FALSE(pilot.beatsSilent(clock.elapsedMs(), true));
    clock.advanceMs(1);
    EXPECT_TRUE(pilot.beatsSilent(clock.elapsedMs(), true));
    EXPECT_FALSE(pilot.beatsSilent(clock.elapsedMs(), false)) << "no auto-pilot button runs";
    pilot.lastBeatTick = clock.elapsedMs();
    EXPECT_FALSE(pilot.beatsSilent(clock.elapsedMs() + 2000, true)) << "a beat came";
    pilot.selectAutoPilotUnit(true);
    EXPECT_FALSE(pilot.beatsSilent(clock.elapsedMs() + 60000, true)) << "minutes need no beats";
    pilot.selectAutoPilotUnit(false);
    pilot.stop();
    EXPECT_FALSE(pilot.beatsSilent(clock.elapsedMs() + 60000, true)) << "a stopped list waits for nothing";
}

} // namespace

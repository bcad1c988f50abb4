/*
 * Checks the tap tempo: the time between two presses becomes a tempo of 60000 / ms in a ring of
 * eight slots, and the timer's tempo is the rounded mean of the ring. The tests drive the
 * fixture's clock by hand, so intervals are exact. A first press stores just its tick, so a test
 * needs one press before the first interval.
 */
#include "cuelist/model/clsBpmTimer.h"
#include "support/CoreDeskFixture.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

class BpmTimerTest : public CoreDeskFixture {
protected:
    // A press after `ms` milliseconds.
    void pressAfter(int64_t ms)
    {
        clock().advanceMs(ms);
        timer.beatPressed();
    }
    void expectRing(float value) const
    {
        for (int slot = 0; slot < 8; ++slot)
            EXPECT_FLOAT_EQ(timer.tapBpm(slot), value) << "slot " << slot;
    }

    clsBpmTimer timer;
};

TEST_F(BpmTimerTest, NewTimerHasTempoOneAndRingSeededAt120)
{
    EXPECT_EQ(timer.myBpm(), 1);
    EXPECT_EQ(timer.tapCount(), 0);
    EXPECT_EQ(timer.tapIndex(), 0);
    EXPECT_EQ(timer.lastTapTick(), 0);
    expectRing(120);
}

TEST_F(BpmTimerTest, FirstPressOnlyStartsTheClockEvenAtTickZero)
{
    // The desk's clock reads 0 here: the first press must still count as made.
    timer.beatPressed();
    EXPECT_EQ(timer.tapCount(), 0);
    EXPECT_EQ(timer.myBpm(), 1);

    pressAfter(500);
    EXPECT_EQ(timer.tapCount(), 1);
    EXPECT_EQ(timer.tapIndex(), 1);
    // 60000 / 500 = 120. The index moves before the slot is written, so the first interval lands
    // in slot 1 and slot 0 is filled last.
    EXPECT_FLOAT_EQ(timer.tapBpm(1), 120);
    EXPECT_EQ(timer.myBpm(), 120);
    EXPECT_EQ(timer.lastTapTick(), 500);
}

TEST_F(BpmTimerTest, PressInTheSameMillisecondMeasuresNothing)
{
    pressAfter(100);
    pressAfter(400); // 150 BPM
    const int32_t before = timer.myBpm();
    // An interval of 0 ms has no tempo; the press must leave 124, from (7 x 120 + 150) / 8 =
    // 123.75, in place.
    timer.beatPressed(); // same millisecond
    EXPECT_EQ(timer.tapCount(), 1);
    EXPECT_EQ(timer.tapIndex(), 1);
    EXPECT_EQ(timer.myBpm(), before);
}

// Before eight intervals the tempo is the mean of all eight slots, seeds included.
struct EarlyTap {
    int64_t intervalMs;
    int32_t bpm;
};

class BpmTimerEarlyTapTest : public BpmTimerTest, public ::testing::WithParamInterface<EarlyTap> { };

TEST_P(BpmTimerEarlyTapTest, OneIntervalMovesTheTempoAnEighthOfTheWay)
{
    pressAfter(10);
    pressAfter(GetParam().intervalMs);
    EXPECT_EQ(timer.myBpm(), GetParam().bpm);
}

INSTANTIATE_TEST_SUITE_P(Cases, BpmTimerEarlyTapTest,
    ::testing::Values(EarlyTap {250, 135}, // (7 x 120 + 240) / 8
        EarlyTap {300, 130}, // (7 x 120 + 200) / 8
        EarlyTap {1000, 112}, // 112.5, half to even
        EarlyTap {500, 120}));

TEST_F(BpmTimerTest, SteadyTapsConvergeAndTheCountStopsAtEight)
{
    pressAfter(10);
    // Ten intervals of 300 ms are ten tempos of 200: eight overwrite the seeds, two go round
    // again, and the index ends at 2.
    for (int i = 0; i < 10; ++i)
        pressAfter(300);
    EXPECT_EQ(timer.tapCount(), 8);
    EXPECT_EQ(timer.tapIndex(), 10 % 8);
    expectRing(200);
    EXPECT_EQ(timer.myBpm(), 200);
}

TEST_F(BpmTimerTest, AMeanBelowHalfABeatPerMinuteReadsOne)
{
    // Zero seeds leave a mean of 0.1 / 8 = 0.0125, which rounds to 0; the timer reads 1 instead.
    timer.resetBPM(0);
    pressAfter(10);
    pressAfter(600000); // 0.1 BPM
    EXPECT_EQ(timer.myBpm(), 1);
}

TEST_F(BpmTimerTest, ResetSeedsTempoAndRingAndKeepsCountsAndPendingFirstPress)
{
    timer.resetBPM(150);
    EXPECT_EQ(timer.myBpm(), 150);
    expectRing(150);
    EXPECT_EQ(timer.lastTapTick(), 0);

    // Nothing was pressed before the reset: the next press is still the first.
    pressAfter(700);
    EXPECT_EQ(timer.tapCount(), 0);
    EXPECT_EQ(timer.myBpm(), 150);

    pressAfter(500);
    // The reset refills the ring and the tempo but not the index, count or last tick, here 700 +
    // 500 = 1200.
    timer.resetBPM(100.5f);
    EXPECT_EQ(timer.myBpm(), 100); // half to even
    expectRing(100.5f);
    EXPECT_EQ(timer.tapCount(), 1);
    EXPECT_EQ(timer.tapIndex(), 1);
    EXPECT_EQ(timer.lastTapTick(), 1200);
}

TEST_F(BpmTimerTest, TempoWrittenAsWholeNumberReadsBack)
{
    timer.setMyBpm(97);
    EXPECT_EQ(timer.myBpm(), 97);
}

} // namespace
} // namespace quill::test

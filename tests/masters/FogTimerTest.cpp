// The fog control's timing without its window, on the test clock: timed bursts and their
// pauses second by second (one running across midnight), the switch off in the middle of
// a burst, the progress bar, the labels; and the fog panel's levels on the fog and
// haze-fan channels with their holds.
#include "masters/model/FogTimer.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"

namespace quill::test {
namespace {

class FogTimerTest : public CoreDeskFixture {
protected:
    int64_t now() { return clock().elapsedMs(); }
    // Half a second on and one tick; what the tick said.
    FogTimer::Events step(FogTimer &t)
    {
        clock().advanceMs(FogTimer::kTickMs);
        return t.tick(now());
    }
    // Ticks until the next hit or release (at most limit); the ticks it took.
    int ticksUntil(FogTimer &t, bool hit, int limit = 10000)
    {
        for (int i = 1; i <= limit; ++i) {
            const FogTimer::Events e = step(t);
            if (hit ? e.hit : e.release)
                return i;
        }
        return -1;
    }
};

TEST_F(FogTimerTest, ATimedCycleBurstsForItsDurationAndPausesForItsFrequency)
{
    FogTimer t(now());
    t.durationChanged(3);
    t.frequencyChanged(10, now());
    EXPECT_EQ(t.switchTimedFog(now()).hit, false);
    EXPECT_EQ(t.switchCaption(), QStringLiteral("Disable Timed Fog / Haze"));
    EXPECT_EQ(t.switchColour(), FogTimer::kGreen);
    // The first burst at the first tick whose second is past the switch's: 1 s here.
    EXPECT_EQ(ticksUntil(t, true), 2);
    EXPECT_TRUE(t.timedFogOn());
    EXPECT_EQ(t.fogButtonColour(), FogTimer::kRed);
    // It ends at the first tick whose second is past its start plus 3 s.
    EXPECT_EQ(ticksUntil(t, false), 8);
    EXPECT_FALSE(t.timedFogOn());
    EXPECT_EQ(t.fogButtonColour(), FogTimer::kOrange);
    // Then the pause of 10 s, plus the second it waits to be passed.
    EXPECT_EQ(ticksUntil(t, true), 22);
    EXPECT_EQ(t.progressMaximum(), 10);
}

TEST_F(FogTimerTest, ADurationOfZeroFogsUntilTheNextSecond)
{
    FogTimer t(now());
    t.durationChanged(0);
    t.switchTimedFog(now());
    ASSERT_EQ(ticksUntil(t, true), 2);
    EXPECT_EQ(ticksUntil(t, false), 2);
}

TEST_F(FogTimerTest, ABurstAcrossMidnightEnds)
{
    clock().set(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 57)));
    FogTimer t(now());
    t.durationChanged(5);
    t.frequencyChanged(20, now());
    t.switchTimedFog(now());
    ASSERT_EQ(ticksUntil(t, true), 2);
    EXPECT_EQ(clock().now().time(), QTime(23, 59, 58));
    // 23:59:58 + 5 s is 00:00:03: it ends at the first tick past that second.
    const int ticks = ticksUntil(t, false, 100);
    EXPECT_EQ(ticks, 12);
    EXPECT_EQ(clock().now(), QDateTime(QDate(2026, 1, 6), QTime(0, 0, 4)));
    // And the pause after it runs its 20 s, not at once.
    EXPECT_EQ(ticksUntil(t, true), 42);
}

TEST_F(FogTimerTest, SwitchingTimedFogOffDuringABurstEndsIt)
{
    FogTimer t(now());
    t.durationChanged(30);
    t.switchTimedFog(now());
    ASSERT_EQ(ticksUntil(t, true), 2);
    step(t);
    const FogTimer::Events e = t.switchTimedFog(now());
    EXPECT_TRUE(e.release) << "the fog stops with the timer";
    EXPECT_FALSE(t.timedFogOn());
    EXPECT_FALSE(t.timerRunning());
    EXPECT_EQ(t.switchCaption(), QStringLiteral("Enable Timed Fog / Haze"));
    EXPECT_EQ(t.switchColour(), FogTimer::kRed);
    // Switched off while it waits for its first burst, nothing is released.
    t.switchTimedFog(now());
    EXPECT_FALSE(t.switchTimedFog(now()).release);
}

TEST_F(FogTimerTest, MovingTheFrequencyWhileWaitingBringsTheNextBurstWithinASecond)
{
    FogTimer t(now());
    t.durationChanged(1);
    t.frequencyChanged(600, now());
    t.switchTimedFog(now());
    ASSERT_EQ(ticksUntil(t, true), 2);
    ASSERT_EQ(ticksUntil(t, false), 4);
    for (int i = 0; i < 20; ++i)
        ASSERT_FALSE(step(t).hit);
    t.frequencyChanged(300, now());
    EXPECT_LE(ticksUntil(t, true), 2);
}

TEST_F(FogTimerTest, TheProgressBarCountsDownThePhase)
{
    FogTimer t(now());
    t.durationChanged(4);
    t.frequencyChanged(6, now());
    t.switchTimedFog(now());
    ASSERT_EQ(ticksUntil(t, true), 2);
    EXPECT_EQ(t.progressMaximum(), 6) << "raised to the duration only when the duration is longer";
    EXPECT_EQ(t.progressValue(), 4);
    step(t);
    step(t);
    EXPECT_EQ(t.progressValue(), 3);
    ticksUntil(t, false);
    EXPECT_EQ(t.progressMaximum(), 6);
    EXPECT_EQ(t.progressValue(), 6);
}

TEST_F(FogTimerTest, TheFadersLabelsShowMinutes)
{
    EXPECT_EQ(FogTimer::minutesText(200), QStringLiteral("03.33"));
    EXPECT_EQ(FogTimer::minutesText(2400), QStringLiteral("40.00"));
    EXPECT_EQ(FogTimer::minutesText(30), QStringLiteral("00.50"));
    EXPECT_EQ(FogTimer::minutesText(0), QStringLiteral("00.00"));
}

TEST_F(FogTimerTest, AHitFogsEveryFogAndFanChannelAndHoldsThemUntilTheRelease)
{
    tables::redimForMoreUniverses(desk(), 512);
    DeskState &d = desk();
    d.fixtureCount = 3;
    d.fixtureFogChannel[1] = 5; // a fog machine
    d.fixtureFogChannel[2] = 9; // a hazer with its fan
    d.fixtureHazeFanChannel[2] = 10;
    d.dmxLevels[5] = 40; // whatever it had before
    d.dmxLevels[11] = 77; // fixture 3 has neither
    d.channelOwnerPlayback[5] = 2;
    FogChannels fog;
    fog.redimFoggers(d.channelCount);
    fog.hit(d, 180, 90);
    EXPECT_EQ(d.dmxLevels[5], 180);
    EXPECT_EQ(d.dmxLevels[9], 180);
    EXPECT_EQ(d.dmxLevels[10], 90);
    EXPECT_EQ(d.dmxLevels[11], 77);
    EXPECT_TRUE(d.loneChannel[5] && d.loneChannel[9] && d.loneChannel[10]);
    EXPECT_EQ(d.channelOwnerPlayback[5], 2) << "owners stay";
    fog.release(d);
    EXPECT_EQ(d.dmxLevels[5], 0) << "at rest, whatever it had before the hit";
    EXPECT_EQ(d.dmxLevels[9], 0);
    EXPECT_EQ(d.dmxLevels[10], 0);
    EXPECT_FALSE(d.loneChannel[5] || d.loneChannel[9] || d.loneChannel[10]);
}

} // namespace
} // namespace quill::test

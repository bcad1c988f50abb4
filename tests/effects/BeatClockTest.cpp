// The desk's one tempo: beats taken into it (a ring of eight averaged over the slots it
// has, the first beat and one after a long pause only starting the clock), its sag in a
// silence, and the emulator's beats at it, ticked as its 60 ms timer ticks, including
// late ticks and tempos it gives no beat at.
#include "effects/model/BeatClock.h"

#include <gtest/gtest.h>
#include <vector>

namespace quill {
namespace {

// The ticks (1-based) at which beats fire over n ticks of kTickMs from the start.
std::vector<int> beatTicks(BeatClock &beats, int64_t start, int n)
{
    std::vector<int> at;
    for (int t = 1; t <= n; ++t)
        if (beats.tick(start + int64_t(t) * BeatClock::kTickMs).beat)
            at.push_back(t);
    return at;
}

TEST(BeatClockTest, TapsReadTheirOwnTempoFromTheFirstIntervalOn)
{
    BeatClock beats;
    EXPECT_EQ(beats.caption(), QStringLiteral("120 BPM"));
    EXPECT_FALSE(beats.emulating());
    EXPECT_FALSE(beats.tap(1000)) << "the first tap only starts the clock";
    EXPECT_EQ(beats.wholeBpm(), 120);
    EXPECT_TRUE(beats.emulating()) << "a tap starts the emulator";

    // Taps 500 ms apart read 120 at once: the ring averages only the slots it has.
    int64_t now = 1000;
    for (int i = 0; i < 9; ++i) {
        now += 500;
        EXPECT_TRUE(beats.tap(now));
        EXPECT_EQ(beats.wholeBpm(), 120) << "tap " << i + 2;
    }
    // Taps 400 ms apart (150 BPM) move the mean of eight an eighth of the way each
    // (142.5 reads 142: halves go to the even neighbour).
    const std::vector<int> expected {124, 128, 131, 135, 139, 142, 146, 150, 150};
    for (int bpm : expected) {
        now += 400;
        EXPECT_TRUE(beats.tap(now));
        EXPECT_EQ(beats.wholeBpm(), bpm) << "tap at " << now;
    }
    EXPECT_EQ(beats.caption(), QStringLiteral("150 BPM"));

    // A tap after a pause longer than any tempo starts again and leaves the tempo.
    now += BeatClock::kLongestTapMs + 1;
    EXPECT_FALSE(beats.tap(now));
    EXPECT_EQ(beats.wholeBpm(), 150);
    now += 500;
    EXPECT_TRUE(beats.tap(now));
    EXPECT_NEAR(beats.currentBpm(), (7 * 150.0 + 120.0) / 8, 0.01);
    // Two taps in one millisecond measure nothing.
    EXPECT_FALSE(beats.tap(now));

    // The tempo slider sets the tempo and the whole ring.
    beats.setTempo(100);
    EXPECT_EQ(beats.caption(), QStringLiteral("100 BPM"));
    now += 600;
    beats.tap(now);
    EXPECT_EQ(beats.wholeBpm(), 100);
    beats.setTempo(0);
    EXPECT_EQ(beats.wholeBpm(), 100) << "no tempo of 0";
}

TEST(BeatClockTest, ASilenceSagsTheTempoATenthATickAndTheNextBeatBringsTheMeanBack)
{
    BeatClock beats;
    beats.takeBeat(0);
    beats.takeBeat(500);
    EXPECT_EQ(beats.msSinceBeat(1150), 650);
    // 24 ticks of sag from 120 stop at about 9.57: at 10 or less it stays.
    for (int i = 0; i < 30; ++i)
        beats.decay();
    EXPECT_NEAR(beats.currentBpm(), 9.57, 0.01);
    EXPECT_EQ(beats.caption(), QStringLiteral("120 BPM")) << "the caption keeps the beats' tempo";
    beats.setTempo(250);
    beats.decay();
    EXPECT_EQ(beats.wholeBpm(), 250) << "200 or more does not sag";
    // After the sag, a beat within the longest tap restores the ring's mean.
    BeatClock sagged;
    sagged.takeBeat(0);
    sagged.takeBeat(500);
    sagged.decay();
    sagged.takeBeat(1000);
    EXPECT_EQ(sagged.wholeBpm(), 120);
    // A day of uptime and more keeps the milliseconds.
    BeatClock late;
    const int64_t fiftyDays = int64_t(50) * 24 * 3600 * 1000;
    late.takeBeat(fiftyDays);
    EXPECT_TRUE(late.takeBeat(fiftyDays + 469));
    EXPECT_EQ(late.wholeBpm(), 128);
}

TEST(BeatClockTest, TheEmulatorKeepsTheTempoOnItsTicksAndLightsTheLampForThreeTicks)
{
    BeatClock beats;
    EXPECT_TRUE(beatTicks(beats, 0, 30).empty()) << "off until started";
    beats.startEmulating(0);
    // 120 BPM: the beats are due every 500 ms and fire on the first tick of 60 ms at or
    // after each, so the ninth, seventeenth and twenty-fifth ticks: 120 a minute, not 111.
    EXPECT_EQ(beatTicks(beats, 0, 25), (std::vector<int> {9, 17, 25}));
    EXPECT_TRUE(beats.lampLit());
    EXPECT_FALSE(beats.tick(25 * 60 + 60).lampOut);
    EXPECT_FALSE(beats.tick(25 * 60 + 120).lampOut);
    EXPECT_TRUE(beats.tick(25 * 60 + 180).lampOut) << "out on the third tick after the beat";
    EXPECT_FALSE(beats.lampLit());

    // 100 BPM every tenth tick, 60 BPM every seventeenth.
    for (const auto &[bpm, every] : {std::pair {100.0f, 10}, std::pair {60.0f, 17}}) {
        BeatClock b;
        b.setTempo(bpm);
        b.startEmulating(0);
        EXPECT_EQ(beatTicks(b, 0, every * 2), (std::vector<int> {every, every * 2})) << bpm;
    }

    // A minute of ticks plays the tempo, whole or not.
    for (float bpm : {120.0f, 128.0f, 96.0f}) {
        BeatClock b;
        b.setTempo(bpm);
        b.startEmulating(0);
        EXPECT_EQ(int(beatTicks(b, 0, 60000 / BeatClock::kTickMs).size()), int(bpm)) << bpm;
    }

    // A tap puts the beat on itself: the next one a beat after the tap.
    BeatClock tapped;
    tapped.tap(0);
    EXPECT_EQ(beatTicks(tapped, 0, 9), (std::vector<int> {9}));

    // A tick that comes seconds late gives one beat, not the ones it missed.
    beats.stopEmulating();
    beats.startEmulating(100000);
    EXPECT_TRUE(beats.tick(110000).beat);
    EXPECT_FALSE(beats.tick(110060).beat);
    EXPECT_TRUE(beats.tick(110540).beat);
    beats.stopEmulating();
    EXPECT_FALSE(beats.tick(200000).beat);
}

TEST(BeatClockTest, NoBeatsAtFiveHundredBeatsAMinuteOrAbove)
{
    for (float bpm : {500.0f, 900.0f}) {
        BeatClock beats;
        beats.setTempo(bpm);
        beats.startEmulating(0);
        EXPECT_TRUE(beatTicks(beats, 0, 50).empty()) << bpm;
    }
    BeatClock fast;
    fast.setTempo(499);
    fast.startEmulating(0);
    EXPECT_EQ(beatTicks(fast, 0, 6), (std::vector<int> {3, 5}))
        << "due every 120.24 ms, fired on the tick after";
}

} // namespace
} // namespace quill

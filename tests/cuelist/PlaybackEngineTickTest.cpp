// The playback engine of a playback in a plain set, with no window: tick timing,
// per-channel fades and their writes into dmxLevels, step order, cuts, ownership, fine
// channels, colour mixers and the step fade computation, at 20 ticks a second unless a
// case says otherwise.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/PlaybackSet.h"
#include "fixtures/model/ClsFixture.h"
#include "support/CoreDeskFixture.h"
#include "support/PlaybackEngineBuilder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quill::test {
namespace {

class PlaybackEngineTickTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
    }

    PlaybackEngineBuilder playback(int32_t number, int32_t steps)
    {
        return PlaybackEngineBuilder(set, number, steps);
    }
    void tick(PlaybackSet::Entry &p, int32_t n = 1) { test::tick(set, p, n); }
    static void presetOutput(int32_t first, int32_t last, int32_t level)
    {
        for (int32_t c = first; c <= last; ++c)
            desk().dmxLevels[c] = level;
    }
    static int32_t dmx(int32_t c) { return desk().dmxLevels[c]; }

    PlaybackSet set;
};

// ---- fade traces ----------------------------------------------------------------------

struct FadeCase {
    const char *name;
    int32_t intervalMs;
    float seconds;
    int32_t from;
    int32_t to;
    int32_t dimmer; // playback dimmer, grand master full
    bool intensity; // channelFadeOut: written times the dimmer factor
    int32_t ticks; // length of the fade
    std::vector<std::pair<int32_t, int32_t>> written; // (tick, level written)
};

void PrintTo(const FadeCase &c, std::ostream *os)
{
    *os << c.name;
}

class FadeTraceTest : public PlaybackEngineTickTest, public ::testing::WithParamInterface<FadeCase> { };

TEST_P(FadeTraceTest, WritesEachTickAndAdvancesOnTheLastTick)
{
    const FadeCase &fc = GetParam();
    patchChannels(1, 1, fc.intensity ? QStringLiteral("dimmer") : QStringLiteral("pan"), true, fc.intensity);
    PlaybackSet::Entry &p = playback(1, 2)
                                .tickInterval(fc.intervalMs)
                                .owns(1, 1)
                                .levels(1, {{1, fc.from}})
                                .levels(2, {{1, fc.to}})
                                .fadeTimes(fc.seconds, fc.seconds)
                                .dimmer(fc.dimmer)
                                .runningFrom(1, 2)
                                .build();
    ASSERT_FLOAT_EQ(fc.from < fc.to ? p.engine.fadeUpTicks() : p.engine.fadeDownTicks(), float(fc.ticks));

    size_t next = 0;
    for (int32_t t = 1; t <= fc.ticks; ++t) {
        tick(p);
        if (next < fc.written.size() && fc.written[next].first == t) {
            EXPECT_EQ(dmx(1), fc.written[next].second) << "tick " << t;
            ++next;
        }
        if (t < fc.ticks) {
            ASSERT_EQ(p.cuelist.currentStep(), 1) << "advanced early on tick " << t;
        }
    }
    EXPECT_EQ(next, fc.written.size());
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(p.cuelist.nextStep(), 1);
}

INSTANTIATE_TEST_SUITE_P(Traces, FadeTraceTest,
    ::testing::Values(
        // 200/20 = 10 a tick.
        FadeCase {"up_50ms_1s", 50, 1.0f, 0, 200, 100, true, 20, {{1, 10}, {10, 100}, {19, 190}, {20, 200}}},
        // The same at a dimmer of 50 %: written halved; the end is 100.
        FadeCase {
            "up_50ms_1s_dimmer50", 50, 1.0f, 0, 200, 50, true, 20, {{1, 5}, {10, 50}, {19, 95}, {20, 100}}},
        // A pan channel at 50 %: unscaled during the fade and at its end.
        FadeCase {"pan_50ms_dimmer50", 50, 1.0f, 0, 200, 50, false, 20, {{1, 10}, {19, 190}, {20, 200}}},
        // 255/80 = 3.1875 down a tick; the integer part is written.
        FadeCase {"down_25ms_2s", 25, 2.0f, 255, 0, 100, true, 80, {{1, 251}, {40, 127}, {79, 3}, {80, 0}}},
        // 127 x 0.5 = 63.5 goes to the even 64; 251 x 0.5 = 125.5 to 126.
        FadeCase {"down_25ms_2s_dimmer50", 25, 2.0f, 255, 0, 50, true, 80, {{1, 126}, {40, 64}, {80, 0}}},
        // 30 ticks a second at 33 ms: 2.5 s are 75 ticks, 2 a tick.
        FadeCase {"up_33ms_2_5s", 33, 2.5f, 0, 150, 100, true, 75, {{1, 2}, {37, 74}, {74, 148}, {75, 150}}},
        // A zero fade time lasts one second.
        FadeCase {"zero_time_is_one_second", 50, 0.0f, 100, 0, 100, true, 20, {{1, 95}, {20, 0}}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- timing of follow, delays and fades -----------------------------------------------

struct TimingCase {
    const char *name;
    float follow, delayUp, delayDown, fadeUp, fadeDown; // seconds, at 20 ticks a second
    int32_t firstUpWrite, firstDownWrite, firstSteadyWrite, advanceTick;
};

void PrintTo(const TimingCase &c, std::ostream *os)
{
    *os << c.name;
}

class TimingTest : public PlaybackEngineTickTest, public ::testing::WithParamInterface<TimingCase> { };

TEST_P(TimingTest, FollowDelaysAndFadesCountInTicks)
{
    const TimingCase &tc = GetParam();
    patchChannels(1, 3);
    // Channel 1 goes up, channel 2 down, channel 3 stays.
    PlaybackSet::Entry &p = playback(1, 2)
                                .owns(1, 3)
                                .levels(1, {{1, 0}, {2, 200}, {3, 50}})
                                .levels(2, {{1, 200}, {2, 0}, {3, 50}})
                                .build();
    p.cuelist.setFadeUpTime(1, tc.fadeUp);
    p.cuelist.setFadeDownTime(1, tc.fadeDown);
    p.cuelist.setDelayUpTime(1, tc.delayUp);
    p.cuelist.setDelayDownTime(1, tc.delayDown);
    p.cuelist.setFollowTime(1, tc.follow);
    startFrom(p, 1, 2);
    presetOutput(1, 3, 77); // a level no trace passes through

    int32_t firstWrite[4] = {0, 0, 0, 0};
    int32_t advanced = 0;
    for (int32_t t = 1; t <= 200 && advanced == 0; ++t) {
        tick(p);
        for (int32_t c = 1; c <= 3; ++c) {
            if (firstWrite[c] == 0 && dmx(c) != 77)
                firstWrite[c] = t;
        }
        if (p.cuelist.currentStep() != 1)
            advanced = t;
    }
    EXPECT_EQ(firstWrite[1], tc.firstUpWrite);
    EXPECT_EQ(firstWrite[2], tc.firstDownWrite);
    EXPECT_EQ(firstWrite[3], tc.firstSteadyWrite);
    EXPECT_EQ(advanced, tc.advanceTick);
}

INSTANTIATE_TEST_SUITE_P(Rules, TimingTest,
    ::testing::Values(TimingCase {"no_times", 0, 0, 0, 1, 1, 1, 1, 1, 20},
        // A follow time of 10 ticks holds everything for 10 ticks.
        TimingCase {"follow_10_ticks", 0.5f, 0, 0, 1, 1, 11, 11, 11, 30},
        // 2.5 ticks count as 3.
        TimingCase {"follow_2_5_ticks", 0.125f, 0, 0, 1, 1, 4, 4, 4, 23},
        // A delay-up holds the rising and the steady channel; the falling one goes at once.
        TimingCase {"delay_up_10_ticks", 0, 0.5f, 0, 1, 1, 11, 1, 11, 30},
        // A delay-down holds only the falling channel.
        TimingCase {"delay_down_10_ticks", 0, 0, 0.5f, 1, 1, 1, 11, 1, 30},
        TimingCase {"delay_up_2_5_ticks", 0, 0.125f, 0, 1, 1, 4, 1, 4, 23},
        // The advance waits for the last counter: a 40-tick fade-up after a 5-tick delay.
        TimingCase {"long_fade_up_wins", 0, 0.25f, 0, 2, 1, 6, 1, 6, 45}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlaybackEngineTickTest, FadeCountsRunPastTheirLengthUntilTheTransitionEnds)
{
    patchChannels(1, 2);
    PlaybackSet::Entry &p = playback(1, 2)
                                .owns(1, 2)
                                .levels(1, {{1, 0}, {2, 200}})
                                .levels(2, {{1, 200}, {2, 0}})
                                .fadeTimes(2.0f, 1.0f) // up 40 ticks, down 20
                                .runningFrom(1, 2)
                                .build();
    TickResult last;
    for (int32_t t = 0; t < 30; ++t)
        last = p.engine.tick();
    EXPECT_EQ(p.engine.counter(Transition::FadeDown).count, 30);
    EXPECT_EQ(dmx(2), 0); // the fade-down has ended and holds its target
    EXPECT_EQ(dmx(1), 150);
    // What the sliders are given: the counts as they stand.
    EXPECT_TRUE(last.fadesMoved);
    EXPECT_EQ(last.fadeDownShown, 30);
    EXPECT_EQ(last.fadeUpShown, 30);
    tick(p, 10);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(p.engine.counter(Transition::FadeUp).count, 0);
    EXPECT_EQ(p.engine.counter(Transition::FadeDown).count, 0);
}

TEST_F(PlaybackEngineTickTest, ManualCrossfadeAndStoppedEngineDoNothing)
{
    patchChannels(1, 1);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 1).levels(2, {{1, 200}}).runningFrom(1, 2).build();
    presetOutput(1, 1, 77);
    p.engine.holdUnderCrossfader(true);
    tick(p, 5);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(p.engine.counter(Transition::FadeUp).count, 0);
    p.engine.holdUnderCrossfader(false);
    p.engine.pause();
    tick(p, 5);
    EXPECT_EQ(dmx(1), 77);
    p.engine.resume();
    tick(p, 1);
    EXPECT_EQ(dmx(1), 10);
}

TEST_F(PlaybackEngineTickTest, HoldTimeIsGivenForTheCurrentPlaybackOnly)
{
    PlaybackSet::Entry &p
        = playback(1, 2).stepTimes(1, 0.5f, 0.0f, 0.0f).runningFrom(1, 2).build(); // 10 ticks
    desk().currentPlayback = 1;
    TickResult r;
    for (int32_t t = 0; t < 3; ++t)
        r = p.engine.tick();
    EXPECT_TRUE(r.followShown);
    EXPECT_EQ(r.followPercent, 30);
    for (int32_t t = 0; t < 7; ++t)
        r = p.engine.tick();
    EXPECT_EQ(r.followPercent, 100);
    desk().currentPlayback = 2;
    startFrom(p, 1, 2);
    EXPECT_FALSE(p.engine.tick().followShown);
}

// ---- step order ------------------------------------------------------------------------

struct OrderCase {
    const char *name;
    int32_t steps;
    std::vector<std::pair<int32_t, int32_t>> nextScene; // (step, target)
    int32_t startStep;
    std::vector<int32_t> current; // current step after each advance
    std::vector<int32_t> next; // next step after each advance
};

void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class StepOrderTest : public PlaybackEngineTickTest, public ::testing::WithParamInterface<OrderCase> { };

TEST_P(StepOrderTest, AdvancesFollowJumpsAndWrap)
{
    const OrderCase &oc = GetParam();
    PlaybackSet::Entry &p = playback(1, oc.steps).build();
    for (const auto &[step, target] : oc.nextScene)
        p.cuelist.setNextScene(step, target);
    startFrom(p, oc.startStep, 0);
    for (size_t i = 0; i < oc.current.size(); ++i) {
        tick(p, 20); // every fade lasts a second
        EXPECT_EQ(p.cuelist.currentStep(), oc.current[i]) << "advance " << i + 1;
        EXPECT_EQ(p.cuelist.nextStep(), oc.next[i]) << "advance " << i + 1;
        EXPECT_EQ(p.cuelist.previousStep(), i == 0 ? oc.startStep : oc.current[i - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, StepOrderTest,
    ::testing::Values(OrderCase {"plain_wrap", 4, {}, 0, {1, 2, 3, 4, 1, 2}, {2, 3, 4, 1, 2, 3}},
        OrderCase {"jump_2_to_5", 5, {{2, 5}}, 0, {1, 2, 5, 1}, {2, 5, 1, 2}},
        // A target beyond the step count counts as none, also on the last step.
        OrderCase {"target_beyond_count", 6, {{3, 9}, {6, 9}}, 2, {3, 4, 5, 6, 1}, {4, 5, 6, 1, 2}},
        OrderCase {"single_step", 1, {}, 0, {1, 1, 1}, {1, 1, 1}},
        OrderCase {"last_step_names_another", 3, {{3, 2}}, 2, {3, 2, 3}, {2, 3, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlaybackEngineTickTest, StepChangeCutsOwnedChannelsAndStartsTheNextFadeFromTheNewStep)
{
    patchChannels(1, 3);
    patchChannels(4, 4, QStringLiteral("none"));
    desk().channelOwnerPlayback[3] = 2; // another playback's
    PlaybackSet::Entry &p = playback(1, 3)
                                .owns(1, 2)
                                .levels(2, {{1, 200}, {2, 40}, {3, 90}, {4, 60}})
                                .dimmer(50)
                                .runningFrom(1, 2)
                                .build();
    presetOutput(1, 4, 77);
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    tick(p, 1);
    ASSERT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(dmx(1), 100);
    EXPECT_EQ(dmx(2), 20);
    EXPECT_EQ(dmx(3), 77); // another playback's
    EXPECT_EQ(dmx(4), 77); // free
    // Owned or not, the running levels start the next fade from the new step.
    EXPECT_FLOAT_EQ(p.engine.runningLevel(3), 90.0f);
    EXPECT_FLOAT_EQ(p.engine.runningLevel(4), 0.0f);
}

TEST_F(PlaybackEngineTickTest, AStepLevelBeyondSixteenBitsStillGoesOutAsAFullSlot)
{
    patchChannels(1, 3);
    PlaybackSet::Entry &p
        = playback(1, 3).owns(1, 3).levels(2, {{1, 200}, {2, 40000}, {3, 90}}).runningFrom(1, 2).build();
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    tick(p, 1);
    // The engine's own advance writes the step; the memories' range check is the desk's.
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(dmx(1), 200);
    EXPECT_EQ(dmx(2), 255);
    EXPECT_EQ(dmx(3), 90);
    EXPECT_EQ(p.engine.timerStatus(), -1);
}

TEST_F(PlaybackEngineTickTest, WaitForGoStopsTheEngineOnThatStep)
{
    patchChannels(1, 1);
    PlaybackSet::Entry &p = playback(1, 3).owns(1, 1).levels(3, {{1, 200}}).build();
    p.cuelist.setWaitForGo(2, true);
    startFrom(p, 1, 2);
    tick(p, 20);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(p.engine.timerStatus(), 0);
    tick(p, 40);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(dmx(1), 0);
    p.engine.go();
    tick(p, 1);
    EXPECT_EQ(dmx(1), 10);
    tick(p, 19);
    EXPECT_EQ(p.cuelist.currentStep(), 3);
    EXPECT_EQ(p.engine.timerStatus(), -1);
}

TEST_F(PlaybackEngineTickTest, PlayTriggerAndBackForwardStopAfterEveryStep)
{
    PlaybackOptions playTrigger;
    playTrigger.autoAdvance = false;
    PlaybackSet::Entry &p = playback(1, 4).options(playTrigger).runningFrom(1, 2).build();
    tick(p, 20);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(p.engine.timerStatus(), 0);

    p.engine.applyOptions(PlaybackOptions {});
    p.engine.holdAfterOneStep();
    p.engine.resume();
    tick(p, 20);
    EXPECT_EQ(p.cuelist.currentStep(), 3);
    EXPECT_EQ(p.engine.timerStatus(), 0);
}

// ---- cuts ------------------------------------------------------------------------------

TEST_F(PlaybackEngineTickTest, RunOutCutsEvenAVeryLongFadeOnTheNextTick)
{
    patchChannels(1, 2);
    PlaybackSet::Entry &p = playback(1, 2)
                                .tickInterval(25) // 40 ticks a second
                                .owns(1, 2)
                                .levels(1, {{1, 0}, {2, 255}})
                                .levels(2, {{1, 255}, {2, 0}})
                                .fadeTimes(1000.0f, 1000.0f) // 40,000 ticks
                                .runningFrom(1, 2)
                                .build();
    ASSERT_FLOAT_EQ(p.engine.fadeUpTicks(), 40000.0f);
    tick(p, 12000); // well past 10,000 ticks
    EXPECT_EQ(dmx(1), 76);
    EXPECT_EQ(dmx(2), 178);
    // The fade-up cut: its channel is at its target at once, the fade-down runs on.
    p.engine.markRunOut(Transition::FadeUp);
    tick(p, 1);
    EXPECT_EQ(dmx(1), 255);
    EXPECT_EQ(dmx(2), 178);
    EXPECT_EQ(p.cuelist.currentStep(), 1);
    p.engine.markRunOut(Transition::FadeDown);
    tick(p, 1);
    EXPECT_EQ(dmx(2), 0);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    // The next transition counts from 0 again.
    EXPECT_FALSE(p.engine.counter(Transition::FadeUp).runOut);
    EXPECT_EQ(p.engine.counter(Transition::FadeUp).count, 0);
}

TEST_F(PlaybackEngineTickTest, RunOutCountsShowTheirEnd)
{
    patchChannels(1, 2);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 2).levels(2, {{1, 255}}).fadeTimes(3.0f, 3.0f).build();
    p.cuelist.setDelayDownTime(1, 2.0f); // 40 ticks
    startFrom(p, 1, 2);
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::DelayDown);
    const TickResult r = p.engine.tick();
    EXPECT_TRUE(r.fadesMoved);
    EXPECT_EQ(r.fadeUpShown, INT32_MAX); // a slider shows it at its end
    EXPECT_FALSE(r.delayDownMoved); // not counted this tick
    EXPECT_EQ(dmx(1), 255);
    EXPECT_FALSE(r.transitionEnded); // the fade-down (60 ticks) still runs
}

// ---- range: levels beyond a slot --------------------------------------------------------

TEST_F(PlaybackEngineTickTest, OvershootingLevelsAreWrittenClampedAndKeepRunning)
{
    patchChannels(1, 1);
    patchChannels(2, 2, QStringLiteral("pan"), true, false);
    // A capture at a dimmer of 50 % stores 510 for a full channel.
    PlaybackSet::Entry &p = playback(1, 2)
                                .owns(1, 2)
                                .levels(1, {{1, 0}, {2, 0}})
                                .levels(2, {{1, 510}, {2, 300}})
                                .dimmer(50)
                                .runningFrom(1, 2) // 25.5 and 15 a tick
                                .build();
    int32_t highest = 0;
    for (int32_t t = 1; t <= 19; ++t) {
        tick(p);
        highest = std::max({highest, dmx(1), dmx(2)});
        if (t == 12) {
            EXPECT_FLOAT_EQ(p.engine.runningLevel(1), 306.0f);
            EXPECT_EQ(dmx(1), 153); // 306 x 0.5
        }
        if (t == 18) {
            EXPECT_FLOAT_EQ(p.engine.runningLevel(2), 270.0f);
            EXPECT_EQ(dmx(2), 255);
        }
    }
    EXPECT_LE(highest, 255);
    EXPECT_FLOAT_EQ(p.engine.fadeUpIncrement(1), -25.5f); // not recomputed
    tick(p, 1);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(dmx(1), 255);
    EXPECT_EQ(dmx(2), 255);
    EXPECT_FLOAT_EQ(p.engine.runningLevel(1), 510.0f);
}

TEST_F(PlaybackEngineTickTest, NegativeRunningLevelsWriteZero)
{
    patchChannels(1, 1);
    PlaybackSet::Entry &p
        = playback(1, 2).owns(1, 1).levels(1, {{1, 100}}).runningFrom(1, 2).build(); // 5 a tick down
    p.engine.takeLevel(1, 3.0f); // the output was moved under the fade
    tick(p, 1);
    EXPECT_FLOAT_EQ(p.engine.runningLevel(1), -2.0f);
    EXPECT_EQ(dmx(1), 0);
}

// ---- which channels are written ---------------------------------------------------------

TEST_F(PlaybackEngineTickTest, ChannelsHeldByHandAreNeverWritten)
{
    patchChannels(1, 3);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 3).levels(2, {{1, 200}, {2, 200}, {3, 200}}).build();
    desk().loneChannel[1] = true;
    desk().spotlightChannel[2] = true;
    startFrom(p, 1, 2);
    presetOutput(1, 3, 77);
    for (int32_t t = 1; t <= 20; ++t) {
        tick(p);
        EXPECT_EQ(dmx(1), 77);
        EXPECT_EQ(dmx(2), 77);
    }
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(dmx(3), 200);
}

TEST_F(PlaybackEngineTickTest, ChannelOfAnotherPlaybackMovesButIsNotWritten)
{
    patchChannels(1, 1);
    desk().channelOwnerPlayback[1] = 2;
    PlaybackSet::Entry &p = playback(1, 2).levels(2, {{1, 200}}).runningFrom(1, 2).build();
    presetOutput(1, 1, 77);
    tick(p, 5);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_FLOAT_EQ(p.engine.runningLevel(1), 50.0f);
    // Taken over mid-fade, the channel continues from where this playback's fade is.
    desk().channelOwnerPlayback[1] = 1;
    tick(p, 1);
    EXPECT_EQ(dmx(1), 60);
}

TEST_F(PlaybackEngineTickTest, FreeAndNonFadeChannelsAreLeftAlone)
{
    patchChannels(1, 1, QStringLiteral("none"));
    patchChannels(2, 2, QStringLiteral("dimmer"), false, true);
    PlaybackSet::Entry &p
        = playback(1, 2).owns(1, 2).levels(2, {{1, 200}, {2, 200}}).runningFrom(1, 2).build();
    presetOutput(1, 2, 77);
    tick(p, 19);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(dmx(2), 77);
    // A non-fade channel cuts at the step change.
    tick(p, 1);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(dmx(2), 200);
}

TEST_F(PlaybackEngineTickTest, MotionfadeClearedWritesOnlyAtStepChanges)
{
    patchChannels(1, 1);
    PlaybackOptions cuts;
    cuts.useMotionfade = false;
    PlaybackSet::Entry &p
        = playback(1, 2).owns(1, 1).levels(2, {{1, 200}}).options(cuts).runningFrom(1, 2).build();
    presetOutput(1, 1, 77);
    tick(p, 19);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(p.engine.counter(Transition::FadeUp).count, 19); // the transition still counts
    tick(p, 1);
    EXPECT_EQ(dmx(1), 200);
}

// Inside a wait (an operator's save on a slow disk) a fade goes on to its end and holds
// there: the step's advance, which may run its command or end the playback, waits until
// the wait is over, and the next transition starts from there.
TEST_F(PlaybackEngineTickTest, AStepThatEndsInsideAWaitHoldsItsLevelsAndAdvancesOnceTheWaitIsOver)
{
    patchChannels(1, 1);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 1).levels(2, {{1, 200}}).runningFrom(1, 2).build();
    presetOutput(1, 1, 0);
    set.runTick();
    ASSERT_EQ(dmx(1), 10);
    // 19 ticks end the fade; the 6 after it hold.
    for (int i = 0; i < 25; ++i) {
        set.runTickInWait();
        ASSERT_EQ(dmx(1), std::min(10 + 10 * (i + 1), 200)) << "wait tick " << i + 1;
        ASSERT_EQ(p.cuelist.currentStep(), 1) << "the step advanced inside the wait, tick " << i + 1;
    }
    ASSERT_TRUE(p.keptInWait && p.keptInWait->transitionEnded);
    EXPECT_TRUE(set.hasWork()) << "what the wait kept is work for the clock";

    set.carryOutWait();
    EXPECT_FALSE(p.keptInWait);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(p.cuelist.nextStep(), 1);
    // Back down to step 1 over 20 ticks: its first tick, not a later one.
    set.runTick();
    EXPECT_EQ(dmx(1), 190);
}

TEST_F(PlaybackEngineTickTest, TwoPlaybacksOnTheSameChannelsOnlyTheOwnerWrites)
{
    patchChannels(1, 4);
    PlaybackSet::Entry &low = playback(1, 2).owns(1, 4).build();
    // The higher priority holds the channels.
    PlaybackSet::Entry &high = playback(2, 2).owns(1, 4).fadeTimes(2.0f, 2.0f).build();
    for (int32_t c = 1; c <= 4; ++c) {
        low.cuelist.setLevel(c, 2, 200); // low: 0 -> 200 in 20 ticks
        high.cuelist.setLevel(c, 1, 255); // high: 255 -> 55 in 40 ticks (5 a tick)
        high.cuelist.setLevel(c, 2, 55);
    }
    startFrom(low, 1, 2);
    startFrom(high, 1, 2);
    for (int32_t t = 1; t <= 10; ++t) {
        // Registry order, as the output tick runs them.
        set.runTick();
        for (int32_t c = 1; c <= 4; ++c)
            ASSERT_EQ(dmx(c), 255 - 5 * t) << "tick " << t << " channel " << c;
    }
    // The high playback lets channels 3 and 4 go: the low one writes them from its own
    // running levels on the next tick.
    for (int32_t c = 3; c <= 4; ++c)
        desk().channelOwnerPlayback[c] = 1;
    set.runTick();
    EXPECT_EQ(dmx(1), 200);
    EXPECT_EQ(dmx(3), 110);
    EXPECT_EQ(dmx(4), 110);
}

// ---- fine channels ---------------------------------------------------------------------

TEST_F(PlaybackEngineTickTest, FineChannelsCarryTheFractionOfTheCoarseLevel)
{
    patchChannels(1, 1, QStringLiteral("pan"), true, false);
    patchChannels(3, 3, QStringLiteral("tilt"), true, false);
    DeskState &d = desk();
    d.fixtureCount = 2;
    d.fixturePanChannel[1] = 1;
    d.fixturePanFineChannel[1] = 2;
    d.fixtureTiltChannel[1] = 3;
    d.fixtureTiltFineChannel[1] = 4;
    // A second fixture without a tilt-fine channel is skipped.
    d.fixturePanChannel[2] = 5;
    d.fixturePanFineChannel[2] = 6;
    patchChannels(5, 5, QStringLiteral("pan"), true, false);
    PlaybackSet::Entry &p = playback(1, 2)
                                .owns(1, 1)
                                .owns(3, 3)
                                .owns(5, 5)
                                .levels(1, {{1, 100}, {3, 100}, {5, 100}})
                                .levels(2, {{1, 110}, {3, 100}, {5, 110}}) // pan 0.5 a tick, tilt stays
                                .runningFrom(1, 2)
                                .build();
    presetOutput(1, 6, 77);
    tick(p, 1);
    EXPECT_FLOAT_EQ(p.engine.runningLevel(1), 100.5f);
    EXPECT_EQ(dmx(2), 128);
    EXPECT_EQ(d.channelOwnerPlayback[2], 1);
    // A whole coarse level leaves the fine channel, but its ownership is taken.
    EXPECT_EQ(dmx(4), 77);
    EXPECT_EQ(d.channelOwnerPlayback[4], 1);
    EXPECT_EQ(dmx(6), 77);
    EXPECT_EQ(d.channelOwnerPlayback[6], 0);
    tick(p, 1); // pan 101.0: the fine channel keeps 128
    EXPECT_EQ(dmx(2), 128);
}

TEST_F(PlaybackEngineTickTest, FineChannelsHeldByHandAreLeftAlone)
{
    patchChannels(1, 1, QStringLiteral("pan"), true, false);
    patchChannels(3, 3, QStringLiteral("tilt"), true, false);
    DeskState &d = desk();
    d.fixtureCount = 1;
    d.fixturePanChannel[1] = 1;
    d.fixturePanFineChannel[1] = 2;
    d.fixtureTiltChannel[1] = 3;
    d.fixtureTiltFineChannel[1] = 4;
    d.loneChannel[4] = true;
    PlaybackSet::Entry &p = playback(1, 2)
                                .owns(1, 1)
                                .owns(3, 3)
                                .levels(1, {{1, 100}, {3, 100}})
                                .levels(2, {{1, 105}, {3, 105}}) // 0.25 a tick
                                .runningFrom(1, 2)
                                .build();
    presetOutput(1, 4, 77);
    tick(p, 1);
    EXPECT_EQ(dmx(2), 64);
    EXPECT_EQ(dmx(4), 77);
    EXPECT_EQ(d.channelOwnerPlayback[4], 0);
    // The spotlight test on the pan-fine channel covers the whole fixture.
    d.spotlightChannel[2] = true;
    presetOutput(1, 4, 77);
    tick(p, 1); // pan 100.5 would give 128
    EXPECT_EQ(dmx(2), 77);
}

// ---- colour mixers ---------------------------------------------------------------------

class ColorMixerTest : public PlaybackEngineTickTest {
protected:
    // Fixture f at start channel with a profile in slot f.
    static ClsFixture &patchFixture(int32_t f, int32_t start)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(std::max<int32_t>(d.fixtureCount, f));
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixtureProfileSlot[f] = static_cast<int16_t>(f);
        return d.profile(f);
    }
    static ClsFixture &rgb(int32_t f, int32_t start)
    {
        ClsFixture &pr = patchFixture(f, start);
        pr.set_rgbFixture(true);
        pr.set_redChannel(1);
        pr.set_greenChannel(2);
        pr.set_blueChannel(3);
        return pr;
    }
    static QString text(int32_t c) { return desk().channelColorText[c]; }
};

TEST_F(ColorMixerTest, RgbColourComesFromTheLiveLevelsOnce)
{
    rgb(1, 1);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 3).build();
    presetOutput(1, 1, 255);
    presetOutput(2, 3, 0);
    p.engine.updateColorMixers();
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_EQ(text(c), QStringLiteral("255"));
    // The tick writes red at a dimmer of 50 % as 128; the colour is that level, not
    // dimmed a second time.
    patchChannels(1, 3);
    p.cuelist.setLevel(1, 2, 255);
    p.engine.dimmerMoved(50);
    startFrom(p, 2, 2);
    tick(p, 1);
    ASSERT_EQ(dmx(1), 128);
    EXPECT_EQ(text(2), QStringLiteral("128"));
    presetOutput(1, 3, 255);
    p.engine.updateColorMixers();
    EXPECT_EQ(text(3), QStringLiteral("16777215"));
}

TEST_F(ColorMixerTest, ColourTextSitsAtEachRoleChannelsOwnNumber)
{
    // Red, green and blue behind a dimmer and pan/tilt: positions 4 to 6 of a fixture at 101,
    // so channels 104 to 106; and a fixture whose blue is the last channel of the universe.
    ClsFixture &pr = patchFixture(1, 101);
    pr.set_rgbFixture(true);
    pr.set_redChannel(4);
    pr.set_greenChannel(5);
    pr.set_blueChannel(6);
    rgb(2, 510);
    PlaybackSet::Entry &p = playback(1, 2).owns(101, 106).owns(510, 512).build();
    for (int32_t c : {103, 107, 509})
        desk().channelColorText[c] = QStringLiteral("x");
    presetOutput(101, 106, 0);
    presetOutput(104, 104, 255);
    presetOutput(510, 512, 255);
    p.engine.updateColorMixers();
    EXPECT_EQ(text(103), QStringLiteral("x"));
    for (int32_t c = 104; c <= 106; ++c)
        EXPECT_EQ(text(c), QStringLiteral("255")) << c;
    EXPECT_EQ(text(107), QStringLiteral("x"));
    EXPECT_EQ(text(509), QStringLiteral("x"));
    for (int32_t c = 510; c <= 512; ++c)
        EXPECT_EQ(text(c), QStringLiteral("16777215")) << c;
}

TEST_F(ColorMixerTest, CmyColourIsTheComplement)
{
    ClsFixture &pr = patchFixture(1, 11);
    pr.set_cmyFixture(true);
    pr.set_cyanChannel(1);
    pr.set_magentaChannel(2);
    pr.set_YellowChannel(3);
    PlaybackSet::Entry &p = playback(1, 2).owns(12, 12).build(); // one owned channel is enough
    presetOutput(11, 13, 0);
    p.engine.updateColorMixers();
    EXPECT_EQ(text(11), QStringLiteral("16777215"));
    EXPECT_EQ(text(13), QStringLiteral("16777215"));
    presetOutput(11, 11, 255);
    p.engine.updateColorMixers();
    EXPECT_EQ(text(12), QStringLiteral("16776960"));
}

TEST_F(ColorMixerTest, MultiCellSetsWithoutRedChannelAreSkipped)
{
    ClsFixture &pr = patchFixture(1, 1);
    pr.set_rgbMulti(true);
    pr.set_redChannel1(1);
    pr.set_greenChannel1(2);
    pr.set_blueChannel1(3);
    pr.set_redChannel2(0);
    pr.set_greenChannel2(5);
    pr.set_blueChannel2(6);
    pr.set_redChannel3(7);
    pr.set_greenChannel3(8);
    pr.set_blueChannel3(9);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 9).build();
    for (int32_t c = 1; c <= 9; ++c)
        desk().channelColorText[c] = QStringLiteral("x");
    presetOutput(1, 9, 0);
    desk().dmxLevels[3] = 255; // cell 1 blue
    desk().dmxLevels[8] = 255; // cell 3 green
    p.engine.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("16711680"));
    EXPECT_EQ(text(5), QStringLiteral("x"));
    EXPECT_EQ(text(6), QStringLiteral("x"));
    EXPECT_EQ(text(9), QStringLiteral("65280"));
}

TEST_F(ColorMixerTest, OwnershipDecidesWhichPlaybackColours)
{
    rgb(1, 1);
    rgb(2, 4);
    PlaybackSet::Entry &p = playback(1, 2).build();
    playback(2, 2).owns(1, 3).owns(5, 6).build();
    // Fixture 2: red free, green and blue another's: the first block still goes on.
    for (int32_t c = 1; c <= 6; ++c)
        desk().channelColorText[c] = QStringLiteral("x");
    presetOutput(1, 6, 255);
    p.engine.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("x"));
    EXPECT_EQ(text(4), QStringLiteral("16777215"));
    EXPECT_EQ(text(6), QStringLiteral("16777215"));
}

TEST_F(ColorMixerTest, RoleChannelOutsideTheTablesEndsThePassSilently)
{
    rgb(1, 1);
    ClsFixture &bad = rgb(2, 511);
    bad.set_blueChannel(3); // 513: beyond one universe
    rgb(3, 20);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 3).owns(511, 512).owns(20, 22).build();
    presetOutput(1, 512, 255);
    for (int32_t c : {1, 20, 511})
        desk().channelColorText[c] = QStringLiteral("x");
    p.engine.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("16777215"));
    EXPECT_EQ(text(511), QStringLiteral("x"));
    EXPECT_EQ(text(20), QStringLiteral("x")); // not reached
    // A profile slot beyond the table ends the pass the same way.
    desk().fixtureProfileSlot[1] = 999;
    desk().channelColorText[1] = QStringLiteral("x");
    p.engine.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("x"));
}

// ---- step fade computation --------------------------------------------------------------

TEST_F(PlaybackEngineTickTest, TicksPerSecondFollowTheOutputClock)
{
    const std::pair<int32_t, int32_t> table[] = {{50, 20}, {40, 25}, {37, 27}, {33, 30}, {30, 33}, {25, 40}};
    PlaybackSet::Entry &p = playback(1, 2).build();
    for (const auto &[ms, perSecond] : table) {
        p.engine.takeClockInterval(ms);
        const StepFades fades = p.engine.calculateStepFadeValues();
        EXPECT_EQ(p.engine.ticksPerSecond(), perSecond) << ms << " ms";
        EXPECT_FLOAT_EQ(p.engine.fadeUpTicks(), float(perSecond)) << "a zero fade lasts a second";
        EXPECT_TRUE(fades.lengthsComputed);
        EXPECT_FLOAT_EQ(fades.fadeUpTicks, float(perSecond));
    }
    p.engine.takeClockInterval(33);
    for (int32_t s = 0; s <= p.cuelist.upperStep(); ++s) {
        p.cuelist.setFadeUpTime(s, 2.5f);
        p.cuelist.setFadeDownTime(s, 0.0f);
    }
    const StepFades fades = p.engine.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(p.engine.fadeUpTicks(), 75.0f);
    EXPECT_FLOAT_EQ(p.engine.fadeDownTicks(), 30.0f);
    EXPECT_FLOAT_EQ(fades.fadeUpTicks, 75.0f); // what the fade-up slider spans
}

TEST_F(PlaybackEngineTickTest, StepTimesGiveLengthsAndIncrements)
{
    patchChannels(1, 3);
    patchChannels(4, 4, QStringLiteral("none"));
    PlaybackSet::Entry &p = playback(1, 2)
                                .levels(1, {{1, 100}, {2, 100}, {3, 0}, {4, 100}})
                                .levels(2, {{1, 40}, {2, 100}, {3, 50}, {4, 180}})
                                .fadeTimes(2.0f, 2.0f)
                                .stepTimes(1, 0.25f, 1.0f, 0.5f)
                                .build();
    p.cuelist.setCurrentStep(1);
    p.cuelist.setNextStep(2);
    // Channel 4 went up before it was freed: a free channel keeps what it had.
    desk().channelFree[4] = false;
    p.engine.calculateStepFadeValues();
    ASSERT_FLOAT_EQ(p.engine.fadeUpIncrement(4), -2.0f);
    desk().channelFree[4] = true;
    p.cuelist.setLevel(4, 2, 0);
    p.engine.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(p.engine.delayUpTicks(), 20.0f);
    EXPECT_FLOAT_EQ(p.engine.delayDownTicks(), 10.0f);
    EXPECT_FLOAT_EQ(p.engine.followTicks(), 5.0f);
    EXPECT_FLOAT_EQ(p.engine.fadeDownIncrement(1), 1.5f);
    EXPECT_FLOAT_EQ(p.engine.fadeUpIncrement(1), 0.0f);
    EXPECT_FLOAT_EQ(p.engine.fadeUpIncrement(2), 0.0f);
    EXPECT_FLOAT_EQ(p.engine.fadeDownIncrement(2), 0.0f);
    EXPECT_FLOAT_EQ(p.engine.fadeUpIncrement(3), -1.25f);
    EXPECT_FLOAT_EQ(p.engine.fadeUpIncrement(4), -2.0f);
    // The sequence's own times off: no delays and no follow.
    p.engine.changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    p.engine.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(p.engine.delayUpTicks(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine.delayDownTicks(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine.followTicks(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine.fadeUpTicks(), 40.0f);
}

TEST(PlaybackEngineRoundDown, CutsTowardZero)
{
    const std::pair<float, float> table[] = {{12.75f, 12.0f}, {0.4f, 0.0f}, {-0.5f, 0.0f}, {255.99f, 255.0f},
        {-0.99f, 0.0f}, {7.0f, 7.0f}, {-3.5f, -3.0f}};
    for (const auto &[in, out] : table) {
        EXPECT_EQ(PlaybackEngine::roundDown(in), out) << in;
        EXPECT_FALSE(std::signbit(PlaybackEngine::roundDown(in)) && out == 0.0f) << in;
    }
}

// ---- failures --------------------------------------------------------------------------

TEST_F(PlaybackEngineTickTest, FadeLoopErrorIsReportedAndTheTickGoesOn)
{
    patchChannels(1, 1);
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 1).runningFrom(1, 2).build();
    p.cuelist.setNextStep(500); // beyond the cuelist's tables
    TickResult r;
    for (int32_t t = 0; t < 2; ++t)
        r = p.engine.tick();
    EXPECT_EQ(r.error, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(r.errorSource, QStringLiteral("frmPlayBackControl.applyFadeTick"));
    EXPECT_EQ(p.engine.counter(Transition::FadeUp).count, 2); // the transition still counts
    EXPECT_EQ(p.engine.timerStatus(), -1);
    p.cuelist.setNextStep(2); // the fault clears
    EXPECT_TRUE(p.engine.tick().error.isEmpty());
}

TEST_F(PlaybackEngineTickTest, StepFadeErrorIsReported)
{
    PlaybackSet::Entry &p = playback(1, 2).tickInterval(0).build();
    p.cuelist.setCurrentStep(1);
    p.cuelist.setNextStep(2);
    const StepFades fades = p.engine.calculateStepFadeValues();
    EXPECT_FALSE(fades.lengthsComputed);
    EXPECT_EQ(fades.error, QStringLiteral("Division by zero"));
    EXPECT_EQ(fades.errorSource, QStringLiteral("frmPlayBackControl.calculateStepFadeValues"));
}

TEST_F(PlaybackEngineTickTest, StepErrorInsideTheTickStopsThePlayback)
{
    PlaybackSet::Entry &p = playback(1, 3).runningFrom(1, 2).build();
    p.cuelist.setCurrentStep(50); // beyond the step tables: the advance cannot pick a step
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    ASSERT_TRUE(p.engine.tick().transitionEnded);
    const StepAdvance a = p.engine.advanceStep(0);
    EXPECT_EQ(a.error, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(p.engine.timerStatus(), 0);
    // Ticked by its set, the playback stops there too.
    startFrom(p, 1, 2);
    p.cuelist.setCurrentStep(50);
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    dialogs().ok();
    tick(p, 1);
    EXPECT_EQ(p.engine.timerStatus(), 0);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {"Error in Sequence Step, Sequence Data has an ErrorSubscript out of range"})
        << "told as a window's advance tells it";
}

} // namespace
} // namespace quill::test

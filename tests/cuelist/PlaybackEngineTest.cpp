// The playback engine: tick timing, per-channel fades and their writes into dmxLevels,
// step order, cuts, ownership, fine channels, fade-out-and-clear, colour mixers, the
// fade computation and its error log.
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "masters/Submaster.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"
#include "support/PlaybackStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <cmath>
#include <ostream>
#include <vector>

namespace quill::test {
namespace {

class PlaybackEngineTest : public PlaybackFixture {
protected:
    // The playback leaves `current` toward `next` from a standstill, as GO starts it:
    // running levels at the current step, counters at 0, lengths computed, engine on.
    static void start(frmPlayBackControl &p, int32_t current, int32_t next)
    {
        for (int32_t c = 1; c <= desk().channelCount; ++c)
            p.engine().takeLevel(c, static_cast<float>(p.cuelist().level(c, current)));
        startFrom(p, current, next);
    }
    static void presetOutput(int32_t first, int32_t last, int32_t level)
    {
        for (int32_t c = first; c <= last; ++c)
            desk().dmxLevels[c] = level;
    }
    static int32_t dmx(int32_t c) { return desk().dmxLevels[c]; }
    QString fadeLog() const
    {
        QFile f(programPath(QStringLiteral("fadeErrorLog.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll());
    }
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

class FadeTraceTest : public PlaybackEngineTest, public ::testing::WithParamInterface<FadeCase> { };

TEST_P(FadeTraceTest, WritesEachTickAndAdvancesOnTheLastTick)
{
    const FadeCase &fc = GetParam();
    setTickInterval(fc.intervalMs);
    patchChannels(1, 1, fc.intensity ? QStringLiteral("dimmer") : QStringLiteral("pan"), true, fc.intensity);
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    setLevels(p, 1, {{1, fc.from}});
    setLevels(p, 2, {{1, fc.to}});
    setFadeTimes(p, fc.seconds, fc.seconds);
    p.sliderDimmer->setValueTo(fc.dimmer);
    start(p, 1, 2);
    ASSERT_FLOAT_EQ(fc.from < fc.to ? p.engine().fadeUpTicks() : p.engine().fadeDownTicks(), float(fc.ticks));

    size_t next = 0;
    for (int32_t t = 1; t <= fc.ticks; ++t) {
        p.tmrPlayBackEvent_Timer();
        if (next < fc.written.size() && fc.written[next].first == t) {
            EXPECT_EQ(dmx(1), fc.written[next].second) << "tick " << t;
            ++next;
        }
        if (t < fc.ticks) {
            ASSERT_EQ(p.cuelist().currentStep(), 1) << "advanced early on tick " << t;
        }
    }
    EXPECT_EQ(next, fc.written.size());
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.cuelist().nextStep(), 1);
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

class TimingTest : public PlaybackEngineTest, public ::testing::WithParamInterface<TimingCase> { };

TEST_P(TimingTest, FollowDelaysAndFadesCountInTicks)
{
    const TimingCase &tc = GetParam();
    patchChannels(1, 3);
    auto &p = makePlayback(1, 2);
    own(p, 1, 3);
    // Channel 1 goes up, channel 2 down, channel 3 stays.
    setLevels(p, 1, {{1, 0}, {2, 200}, {3, 50}});
    setLevels(p, 2, {{1, 200}, {2, 0}, {3, 50}});
    p.cuelist().setFadeUpTime(1, tc.fadeUp);
    p.cuelist().setFadeDownTime(1, tc.fadeDown);
    p.cuelist().setDelayUpTime(1, tc.delayUp);
    p.cuelist().setDelayDownTime(1, tc.delayDown);
    p.cuelist().setFollowTime(1, tc.follow);
    start(p, 1, 2);
    presetOutput(1, 3, 77); // a level no trace passes through

    int32_t firstWrite[4] = {0, 0, 0, 0};
    int32_t advanced = 0;
    for (int32_t t = 1; t <= 200 && advanced == 0; ++t) {
        p.tmrPlayBackEvent_Timer();
        for (int32_t c = 1; c <= 3; ++c) {
            if (firstWrite[c] == 0 && dmx(c) != 77)
                firstWrite[c] = t;
        }
        if (p.cuelist().currentStep() != 1)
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

TEST_F(PlaybackEngineTest, FadeCountsRunPastTheirLengthUntilTheTransitionEnds)
{
    patchChannels(1, 2);
    auto &p = makePlayback(1, 2);
    own(p, 1, 2);
    setLevels(p, 1, {{1, 0}, {2, 200}});
    setLevels(p, 2, {{1, 200}, {2, 0}});
    setFadeTimes(p, 2.0f, 1.0f); // up 40 ticks, down 20
    start(p, 1, 2);
    tick(p, 30);
    showDisplays();
    EXPECT_EQ(p.engine().counter(Transition::FadeDown).count, 30);
    EXPECT_EQ(dmx(2), 0); // the fade-down has ended and holds its target
    EXPECT_EQ(dmx(1), 150);
    // The slider stays at its end while the count runs past it.
    EXPECT_EQ(p.pbFadeOut->Value(), 20);
    EXPECT_EQ(p.pbFadeIn->Value(), 30);
    tick(p, 10);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 0);
    EXPECT_EQ(p.engine().counter(Transition::FadeDown).count, 0);
}

TEST_F(PlaybackEngineTest, ManualCrossfadeAndStoppedEngineDoNothing)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    setLevels(p, 2, {{1, 200}});
    start(p, 1, 2);
    presetOutput(1, 1, 77);
    p.engine().holdUnderCrossfader(true);
    tick(p, 5);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 0);
    p.engine().holdUnderCrossfader(false);
    p.engine().pause();
    tick(p, 5);
    EXPECT_EQ(dmx(1), 77);
    p.engine().resume();
    tick(p, 1);
    EXPECT_EQ(dmx(1), 10);
}

TEST_F(PlaybackEngineTest, HoldTimeShowsOnThePanelForTheCurrentPlayback)
{
    auto &p = makePlayback(1, 2);
    desk().currentPlayback = 1;
    p.cuelist().setFollowTime(1, 0.5f); // 10 ticks
    start(p, 1, 2);
    Main &panel = Main::instance();
    tick(p, 3);
    showDisplays();
    EXPECT_EQ(panel.pBar[4]->value(), 30);
    tick(p, 7);
    showDisplays();
    EXPECT_EQ(panel.pBar[4]->value(), 100);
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

class StepOrderTest : public PlaybackEngineTest, public ::testing::WithParamInterface<OrderCase> { };

TEST_P(StepOrderTest, AdvancesFollowJumpsAndWrap)
{
    const OrderCase &oc = GetParam();
    auto &p = makePlayback(1, oc.steps);
    for (const auto &[step, target] : oc.nextScene)
        p.cuelist().setNextScene(step, target);
    start(p, oc.startStep, 0);
    for (size_t i = 0; i < oc.current.size(); ++i) {
        tick(p, 20); // every fade lasts a second
        EXPECT_EQ(p.cuelist().currentStep(), oc.current[i]) << "advance " << i + 1;
        EXPECT_EQ(p.cuelist().nextStep(), oc.next[i]) << "advance " << i + 1;
        EXPECT_EQ(p.cuelist().previousStep(), i == 0 ? oc.startStep : oc.current[i - 1]);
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

TEST_F(PlaybackEngineTest, StepChangeCutsOwnedChannelsAndFillsTheMasterMemories)
{
    patchChannels(1, 3);
    patchChannels(4, 4, QStringLiteral("none"));
    auto &p = makePlayback(1, 3);
    own(p, 1, 2);
    auto &other = makePlayback(2, 1);
    own(other, 3, 3);
    setLevels(p, 2, {{1, 200}, {2, 40}, {3, 90}, {4, 60}});
    p.sliderDimmer->setValueTo(50);
    start(p, 1, 2);
    presetOutput(1, 4, 77);
    p.engine().markRunOut(Transition::FadeUp);
    p.engine().markRunOut(Transition::FadeDown);
    tick(p, 1);
    ASSERT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(dmx(1), 100);
    EXPECT_EQ(dmx(2), 20);
    EXPECT_EQ(dmx(3), 77); // another playback's
    EXPECT_EQ(dmx(4), 77); // free
    // Owned or not, the running levels start the next fade from the new step.
    EXPECT_FLOAT_EQ(p.engine().runningLevel(3), 90.0f);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(4), 0.0f);
    // The memories take every channel, whatever its flags.
    EXPECT_EQ(Submaster::instance().myValuemem(4), 60);
    EXPECT_EQ(MasterFader::instance().myValuemem(1), 200);
    EXPECT_EQ(p.lblStepNumber->text(), QStringLiteral("2:3"));
}

TEST_F(PlaybackEngineTest, AStepLevelBeyondSixteenBitsFailsTheStepChangeAfterThePanelMemoryTookTheLevelsBeforeIt)
{
    patchChannels(1, 3);
    auto &p = makePlayback(1, 3);
    own(p, 1, 3);
    setLevels(p, 2, {{1, 200}, {2, 40000}, {3, 90}});
    start(p, 1, 2);
    p.engine().markRunOut(Transition::FadeUp);
    p.engine().markRunOut(Transition::FadeDown);
    for (int16_t ch = 1; ch <= 3; ++ch) {
        Submaster::instance().setMyValuemem(5, ch);
        MasterFader::instance().setMyValuemem(5, ch);
    }
    frmPlayBackManager::instance().HiResTimer1_Timer();
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(Submaster::instance().myValuemem(1), 200);
    // A failed step change gives the grand master no base level at all.
    EXPECT_EQ(MasterFader::instance().myValuemem(1), 5);
    // From the level beyond on, the memories keep what they held.
    EXPECT_EQ(Submaster::instance().myValuemem(2), 5);
    EXPECT_EQ(MasterFader::instance().myValuemem(2), 5);
    EXPECT_EQ(Submaster::instance().myValuemem(3), 5);
    EXPECT_EQ(MasterFader::instance().myValuemem(3), 5);
    dialogs().ok();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0],
        QStringLiteral("Error in Sequence Step, Sequence Data has an ErrorOverflow"));
}

TEST_F(PlaybackEngineTest, StepNumberShowsOnThePanelForTheCurrentPlayback)
{
    auto &p = makePlayback(1, 12);
    desk().currentPlayback = 1;
    start(p, 2, 3);
    tick(p, 20);
    EXPECT_EQ(Main::instance().stepNumber->text(), QStringLiteral("3:12"));
}

TEST_F(PlaybackEngineTest, WaitForGoStopsTheEngineOnThatStep)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 3);
    own(p, 1, 1);
    p.cuelist().setWaitForGo(2, true);
    setLevels(p, 3, {{1, 200}});
    start(p, 1, 2);
    tick(p, 20);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    tick(p, 40);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(dmx(1), 0);
    p.engine().resume(); // GO
    tick(p, 1);
    EXPECT_EQ(dmx(1), 10);
    tick(p, 19);
    EXPECT_EQ(p.cuelist().currentStep(), 3);
    EXPECT_EQ(p.engine().timerStatus(), -1);
}

TEST_F(PlaybackEngineTest, PlayTriggerAndBackForwardStopAfterEveryStep)
{
    auto &p = makePlayback(1, 4);
    p.engine().changeOption(&PlaybackOptions::autoAdvance, false);
    start(p, 1, 2);
    tick(p, 20);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.engine().timerStatus(), 0);

    p.engine().changeOption(&PlaybackOptions::autoAdvance, true);
    p.engine().holdAfterOneStep();
    p.engine().resume();
    tick(p, 20);
    EXPECT_EQ(p.cuelist().currentStep(), 3);
    EXPECT_EQ(p.engine().timerStatus(), 0);
}

// ---- cuts ------------------------------------------------------------------------------

TEST_F(PlaybackEngineTest, RunOutCutsEvenAVeryLongFadeOnTheNextTick)
{
    setTickInterval(25); // 40 ticks a second
    patchChannels(1, 2);
    auto &p = makePlayback(1, 2);
    own(p, 1, 2);
    setLevels(p, 1, {{1, 0}, {2, 255}});
    setLevels(p, 2, {{1, 255}, {2, 0}});
    setFadeTimes(p, 1000.0f, 1000.0f); // 40,000 ticks
    start(p, 1, 2);
    ASSERT_FLOAT_EQ(p.engine().fadeUpTicks(), 40000.0f);
    tick(p, 12000); // well past 10,000 ticks
    EXPECT_EQ(dmx(1), 76);
    EXPECT_EQ(dmx(2), 178);
    // The fade-up cut: its channel is at its target at once, the fade-down runs on.
    p.engine().markRunOut(Transition::FadeUp);
    tick(p, 1);
    EXPECT_EQ(dmx(1), 255);
    EXPECT_EQ(dmx(2), 178);
    EXPECT_EQ(p.cuelist().currentStep(), 1);
    p.engine().markRunOut(Transition::FadeDown);
    tick(p, 1);
    EXPECT_EQ(dmx(2), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    // The next transition counts from 0 again.
    EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);
    EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 0);
}

TEST_F(PlaybackEngineTest, RunOutSlidersShowTheirEnd)
{
    patchChannels(1, 2);
    auto &p = makePlayback(1, 2);
    own(p, 1, 2);
    setLevels(p, 2, {{1, 255}});
    p.cuelist().setDelayDownTime(1, 2.0f); // 40 ticks
    setFadeTimes(p, 3.0f, 3.0f);
    start(p, 1, 2);
    p.engine().markRunOut(Transition::FadeUp);
    p.engine().markRunOut(Transition::DelayDown);
    tick(p, 1);
    showDisplays();
    EXPECT_EQ(p.pbFadeIn->Value(), p.pbFadeIn->Max());
    EXPECT_EQ(p.pbDelayOut->Value(), 0); // not counted this tick
    EXPECT_EQ(dmx(1), 255);
    EXPECT_EQ(p.cuelist().currentStep(), 1); // the fade-down (60 ticks) still runs
}

// ---- range: levels beyond a slot --------------------------------------------------------

TEST_F(PlaybackEngineTest, OvershootingLevelsAreWrittenClampedAndKeepRunning)
{
    patchChannels(1, 1);
    patchChannels(2, 2, QStringLiteral("pan"), true, false);
    auto &p = makePlayback(1, 2);
    own(p, 1, 2);
    // A capture at a dimmer of 50 % stores 510 for a full channel.
    setLevels(p, 1, {{1, 0}, {2, 0}});
    setLevels(p, 2, {{1, 510}, {2, 300}});
    p.sliderDimmer->setValueTo(50);
    start(p, 1, 2); // 25.5 and 15 a tick
    int32_t highest = 0;
    for (int32_t t = 1; t <= 19; ++t) {
        p.tmrPlayBackEvent_Timer();
        highest = std::max({highest, dmx(1), dmx(2)});
        if (t == 12) {
            EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 306.0f);
            EXPECT_EQ(dmx(1), 153); // 306 x 0.5
        }
        if (t == 18) {
            EXPECT_FLOAT_EQ(p.engine().runningLevel(2), 270.0f);
            EXPECT_EQ(dmx(2), 255);
        }
    }
    EXPECT_LE(highest, 255);
    EXPECT_FLOAT_EQ(p.engine().fadeUpIncrement(1), -25.5f); // not recomputed
    tick(p, 1);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(dmx(1), 255);
    EXPECT_EQ(dmx(2), 255);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 510.0f);
}

TEST_F(PlaybackEngineTest, NegativeRunningLevelsWriteZero)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    setLevels(p, 1, {{1, 100}});
    start(p, 1, 2); // 5 a tick down
    p.engine().takeLevel(1, 3.0f); // the output was moved under the fade
    tick(p, 1);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), -2.0f);
    EXPECT_EQ(dmx(1), 0);
}

// ---- which channels are written ---------------------------------------------------------

TEST_F(PlaybackEngineTest, ChannelsHeldByHandAreNeverWritten)
{
    patchChannels(1, 3);
    auto &p = makePlayback(1, 2);
    own(p, 1, 3);
    setLevels(p, 2, {{1, 200}, {2, 200}, {3, 200}});
    desk().loneChannel[1] = true;
    desk().spotlightChannel[2] = true;
    start(p, 1, 2);
    presetOutput(1, 3, 77);
    for (int32_t t = 1; t <= 20; ++t) {
        p.tmrPlayBackEvent_Timer();
        EXPECT_EQ(dmx(1), 77);
        EXPECT_EQ(dmx(2), 77);
    }
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(dmx(3), 200);
}

TEST_F(PlaybackEngineTest, ChannelOfAnotherPlaybackMovesButIsNotWritten)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 2);
    auto &other = makePlayback(2, 2);
    own(other, 1, 1);
    setLevels(p, 2, {{1, 200}});
    start(p, 1, 2);
    presetOutput(1, 1, 77);
    tick(p, 5);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 50.0f);
    // Taken over mid-fade, the channel continues from where this playback's fade is.
    own(p, 1, 1);
    tick(p, 1);
    EXPECT_EQ(dmx(1), 60);
}

TEST_F(PlaybackEngineTest, FreeAndNonFadeChannelsAreLeftAlone)
{
    patchChannels(1, 1, QStringLiteral("none"));
    patchChannels(2, 2, QStringLiteral("dimmer"), false, true);
    auto &p = makePlayback(1, 2);
    own(p, 1, 2);
    setLevels(p, 2, {{1, 200}, {2, 200}});
    start(p, 1, 2);
    presetOutput(1, 2, 77);
    tick(p, 19);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(dmx(2), 77);
    // A non-fade channel cuts at the step change.
    tick(p, 1);
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(dmx(2), 200);
}

TEST_F(PlaybackEngineTest, MotionfadeClearedWritesOnlyAtStepChanges)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    setLevels(p, 2, {{1, 200}});
    p.engine().changeOption(&PlaybackOptions::useMotionfade, false);
    start(p, 1, 2);
    presetOutput(1, 1, 77);
    tick(p, 19);
    showDisplays();
    EXPECT_EQ(dmx(1), 77);
    EXPECT_EQ(p.pbFadeIn->Value(), 19);
    tick(p, 1);
    EXPECT_EQ(dmx(1), 200);
}

TEST_F(PlaybackEngineTest, TwoPlaybacksOnTheSameChannelsOnlyTheOwnerWrites)
{
    patchChannels(1, 4);
    auto &low = makePlayback(1, 2);
    auto &high = makePlayback(2, 2);
    low.setPriority(5);
    high.setPriority(8);
    own(low, 1, 4);
    own(high, 1, 4); // the higher priority holds the channels
    for (int32_t c = 1; c <= 4; ++c) {
        low.cuelist().setLevel(c, 2, 200); // low: 0 -> 200 in 20 ticks
        high.cuelist().setLevel(c, 1, 255); // high: 255 -> 55 in 40 ticks (5 a tick)
        high.cuelist().setLevel(c, 2, 55);
    }
    setFadeTimes(high, 2.0f, 2.0f);
    start(low, 1, 2);
    start(high, 1, 2);
    for (int32_t t = 1; t <= 10; ++t) {
        // Registry order, as the output tick runs them.
        low.tmrPlayBackEvent_Timer();
        high.tmrPlayBackEvent_Timer();
        for (int32_t c = 1; c <= 4; ++c)
            ASSERT_EQ(dmx(c), 255 - 5 * t) << "tick " << t << " channel " << c;
    }
    // The high playback lets channels 3 and 4 go: the low one writes them from its own
    // running levels on the next tick.
    for (int32_t c = 3; c <= 4; ++c)
        desk().channelOwnerPlayback[c] = 1;
    low.tmrPlayBackEvent_Timer();
    high.tmrPlayBackEvent_Timer();
    EXPECT_EQ(dmx(1), 200);
    EXPECT_EQ(dmx(3), 110);
    EXPECT_EQ(dmx(4), 110);
}

// ---- fine channels ---------------------------------------------------------------------

TEST_F(PlaybackEngineTest, FineChannelsCarryTheFractionOfTheCoarseLevel)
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
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    own(p, 3, 3);
    own(p, 5, 5);
    setLevels(p, 1, {{1, 100}, {3, 100}, {5, 100}});
    setLevels(p, 2, {{1, 110}, {3, 100}, {5, 110}}); // pan 0.5 a tick, tilt stays
    start(p, 1, 2);
    presetOutput(1, 6, 77);
    tick(p, 1);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 100.5f);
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

TEST_F(PlaybackEngineTest, FineChannelsHeldByHandAreLeftAlone)
{
    patchChannels(1, 1, QStringLiteral("pan"), true, false);
    patchChannels(3, 3, QStringLiteral("tilt"), true, false);
    DeskState &d = desk();
    d.fixtureCount = 1;
    d.fixturePanChannel[1] = 1;
    d.fixturePanFineChannel[1] = 2;
    d.fixtureTiltChannel[1] = 3;
    d.fixtureTiltFineChannel[1] = 4;
    auto &p = makePlayback(1, 2);
    // Held by hand once the window exists: a new window's Clear frees every channel that
    // nobody owns.
    d.loneChannel[4] = true;
    own(p, 1, 1);
    own(p, 3, 3);
    setLevels(p, 1, {{1, 100}, {3, 100}});
    setLevels(p, 2, {{1, 105}, {3, 105}}); // 0.25 a tick
    start(p, 1, 2);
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

// ---- fade-out and clear ----------------------------------------------------------------

TEST_F(PlaybackEngineTest, FadeOutAndClearWritesUnscaledAndEndsTheSequence)
{
    patchChannels(1, 1);
    patchChannels(2, 2, QStringLiteral("pan"), true, false);
    patchChannels(3, 3, QStringLiteral("gobo"), true, false);
    auto &keep = makePlayback(2, 1);
    // The other playback holds the pan at 20 in its current step.
    keep.cuelist().setInSequence(2, true);
    keep.cuelist().setCurrentStep(1);
    setLevels(keep, 1, {{2, 20}});
    keep.show();
    auto &p = makePlayback(1, 2);
    p.show();
    own(p, 1, 3);
    setLevels(p, 1, {{1, 200}, {2, 200}, {3, 200}});
    p.sliderDimmer->setValueTo(50);
    p.cuelist().setFollowTime(1, 5.0f); // not waited
    p.theSequenceFilename = QStringLiteral("C:\\Quillmora\\Sequences\\Page1\\Wash.QSQ");
    p.playbackPriority = 9;
    start(p, 1, 2);
    // The desk's fade-out times: the fade-down ends half way through the transition.
    frmPlayBackManager::instance().setfadeInStatusfadeTimes(2.0f, 1.0f, 1);
    presetOutput(1, 3, 200); // the stage as the playback holds it
    bool realFade = true;
    p.fadeOutFromCurrent(realFade, 0);
    ASSERT_TRUE(realFade);
    ASSERT_TRUE(p.engine().stopAndClearAfterFadeOut());
    ASSERT_TRUE(p.engine().stacked(2)); // another playback holds a level for channel 2
    ASSERT_FALSE(p.engine().stacked(3));
    presetOutput(1, 3, 77);
    const QString key = libParsePath::getPathPart(p.theSequenceFilename, 6);

    tick(p, 10);
    showDisplays();
    EXPECT_EQ(dmx(1), 100); // unscaled running level, towards 0
    EXPECT_EQ(dmx(2), 110); // towards the other playback's 20
    EXPECT_EQ(dmx(3), 77); // nobody else holds it: left for now
    EXPECT_EQ(frmSequenceShortcuts::instance().fadeOutPercent(key), 50);

    tick(p, 10); // the fade-down has ended, the fade-up runs on
    EXPECT_EQ(dmx(1), 0);
    EXPECT_EQ(dmx(2), 20);
    EXPECT_EQ(dmx(3), 0); // the end of a fade writes every channel
    EXPECT_TRUE(p.engine().stopAndClearAfterFadeOut());
    EXPECT_TRUE(p.Visible());

    const int32_t refreshes = frmSequenceShortcuts::instance().pageRefreshCount();
    tick(p, 20);
    EXPECT_EQ(frmSequenceShortcuts::instance().pageRefreshCount(), refreshes + 1);
    EXPECT_FALSE(p.engine().stopAndClearAfterFadeOut());
    EXPECT_EQ(p.playbackPriority, 5);
    EXPECT_FALSE(p.Visible());
    EXPECT_EQ(desk().currentPlayback, 2);
    // Cleared, not advanced: no steps are left and the released pan rests in the centre.
    EXPECT_EQ(p.cuelist().stepCount(), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(dmx(2), 128);
    EXPECT_EQ(dmx(3), 0);
    EXPECT_EQ(desk().channelOwnerPlayback[2], 0);
    EXPECT_EQ(desk().channelOwnerPlayback[3], 0);
}

// ---- colour mixers ---------------------------------------------------------------------

class ColorMixerTest : public PlaybackEngineTest {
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
    auto &p = makePlayback(1, 2);
    own(p, 1, 3);
    presetOutput(1, 1, 255);
    presetOutput(2, 3, 0);
    p.updateColorMixers();
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_EQ(text(c), QStringLiteral("255"));
    // The tick writes red at a dimmer of 50 % as 128; the colour is that level, not
    // dimmed a second time.
    patchChannels(1, 3);
    setLevels(p, 2, {{1, 255}});
    p.sliderDimmer->setValueTo(50);
    start(p, 2, 2);
    tick(p, 1);
    ASSERT_EQ(dmx(1), 128);
    EXPECT_EQ(text(2), QStringLiteral("128"));
    presetOutput(1, 3, 255);
    p.updateColorMixers();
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
    auto &p = makePlayback(1, 2);
    own(p, 101, 106);
    own(p, 510, 512);
    for (int32_t c : {103, 107, 509})
        desk().channelColorText[c] = QStringLiteral("x");
    presetOutput(101, 106, 0);
    presetOutput(104, 104, 255);
    presetOutput(510, 512, 255);
    p.updateColorMixers();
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
    auto &p = makePlayback(1, 2);
    own(p, 12, 12); // one owned channel is enough
    presetOutput(11, 13, 0);
    p.updateColorMixers();
    EXPECT_EQ(text(11), QStringLiteral("16777215"));
    EXPECT_EQ(text(13), QStringLiteral("16777215"));
    presetOutput(11, 11, 255);
    p.updateColorMixers();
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
    auto &p = makePlayback(1, 2);
    own(p, 1, 9);
    for (int32_t c = 1; c <= 9; ++c)
        desk().channelColorText[c] = QStringLiteral("x");
    presetOutput(1, 9, 0);
    desk().dmxLevels[3] = 255; // cell 1 blue
    desk().dmxLevels[8] = 255; // cell 3 green
    p.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("16711680"));
    EXPECT_EQ(text(5), QStringLiteral("x"));
    EXPECT_EQ(text(6), QStringLiteral("x"));
    EXPECT_EQ(text(9), QStringLiteral("65280"));
}

TEST_F(ColorMixerTest, OwnershipDecidesWhichPlaybackColours)
{
    rgb(1, 1);
    rgb(2, 4);
    auto &p = makePlayback(1, 2);
    auto &other = makePlayback(2, 2);
    own(other, 1, 3);
    // Fixture 2: red free, green and blue another's: the first block still goes on.
    own(other, 5, 6);
    for (int32_t c = 1; c <= 6; ++c)
        desk().channelColorText[c] = QStringLiteral("x");
    presetOutput(1, 6, 255);
    p.updateColorMixers();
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
    auto &p = makePlayback(1, 2);
    own(p, 1, 3);
    own(p, 511, 512);
    own(p, 20, 22);
    presetOutput(1, 512, 255);
    for (int32_t c : {1, 20, 511})
        desk().channelColorText[c] = QStringLiteral("x");
    p.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("16777215"));
    EXPECT_EQ(text(511), QStringLiteral("x"));
    EXPECT_EQ(text(20), QStringLiteral("x")); // not reached
    // A profile slot beyond the table ends the pass the same way.
    desk().fixtureProfileSlot[1] = 999;
    desk().channelColorText[1] = QStringLiteral("x");
    p.updateColorMixers();
    EXPECT_EQ(text(1), QStringLiteral("x"));
}

// ---- step fade computation --------------------------------------------------------------

TEST_F(PlaybackEngineTest, TicksPerSecondFollowTheOutputClock)
{
    const std::pair<int32_t, int32_t> table[] = {{50, 20}, {40, 25}, {37, 27}, {33, 30}, {30, 33}, {25, 40}};
    auto &p = makePlayback(1, 2);
    for (const auto &[ms, perSecond] : table) {
        setTickInterval(ms);
        p.calculateStepFadeValues();
        EXPECT_EQ(p.engine().ticksPerSecond(), perSecond) << ms << " ms";
        EXPECT_FLOAT_EQ(p.engine().fadeUpTicks(), float(perSecond)) << "a zero fade lasts a second";
    }
    setTickInterval(33);
    setFadeTimes(p, 2.5f, 0.0f);
    p.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(p.engine().fadeUpTicks(), 75.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeDownTicks(), 30.0f);
    EXPECT_EQ(p.pbFadeIn->Max(), 75);
    EXPECT_EQ(p.pbFadeIn->Value(), 0);
}

TEST_F(PlaybackEngineTest, StepTimesGiveLengthsAndIncrements)
{
    patchChannels(1, 3);
    patchChannels(4, 4, QStringLiteral("none"));
    auto &p = makePlayback(1, 2);
    setLevels(p, 1, {{1, 100}, {2, 100}, {3, 0}, {4, 100}});
    setLevels(p, 2, {{1, 40}, {2, 100}, {3, 50}, {4, 0}});
    setFadeTimes(p, 2.0f, 2.0f);
    p.cuelist().setDelayUpTime(1, 1.0f);
    p.cuelist().setDelayDownTime(1, 0.5f);
    p.cuelist().setFollowTime(1, 0.25f);
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    // Channel 4 went up before it was freed: a free channel keeps what it had.
    desk().channelFree[4] = false;
    setLevels(p, 2, {{4, 180}});
    p.calculateStepFadeValues();
    ASSERT_FLOAT_EQ(p.engine().fadeUpIncrement(4), -2.0f);
    desk().channelFree[4] = true;
    setLevels(p, 2, {{4, 0}});
    p.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(p.engine().delayUpTicks(), 20.0f);
    EXPECT_FLOAT_EQ(p.engine().delayDownTicks(), 10.0f);
    EXPECT_FLOAT_EQ(p.engine().followTicks(), 5.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeDownIncrement(1), 1.5f);
    EXPECT_FLOAT_EQ(p.engine().fadeUpIncrement(1), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeUpIncrement(2), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeDownIncrement(2), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeUpIncrement(3), -1.25f);
    EXPECT_FLOAT_EQ(p.engine().fadeUpIncrement(4), -2.0f);
    // The sequence's own times off: no delays and no follow.
    p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    p.calculateStepFadeValues();
    EXPECT_FLOAT_EQ(p.engine().delayUpTicks(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().delayDownTicks(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().followTicks(), 0.0f);
    EXPECT_FLOAT_EQ(p.engine().fadeUpTicks(), 40.0f);
}

TEST_F(PlaybackEngineTest, RoundDownCutsTowardZero)
{
    auto &p = makePlayback(1, 1);
    const std::pair<float, float> table[] = {{12.75f, 12.0f}, {0.4f, 0.0f}, {-0.5f, 0.0f}, {255.99f, 255.0f},
        {-0.99f, 0.0f}, {7.0f, 7.0f}, {-3.5f, -3.0f}};
    for (const auto &[in, out] : table) {
        EXPECT_EQ(p.roundDown(in), out) << in;
        EXPECT_FALSE(std::signbit(p.roundDown(in)) && out == 0.0f) << in;
    }
}

// ---- failures --------------------------------------------------------------------------

TEST_F(PlaybackEngineTest, FadeLoopErrorIsLoggedAndTheTickGoesOn)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    p.theSequenceFilename = QStringLiteral("C:\\Shows\\Chase.QSQ");
    start(p, 1, 2);
    p.cuelist().setNextStep(500); // beyond the cuelist's tables
    p.sliderDimmer->setValueTo(80);
    tick(p, 2);
    const QString line = QStringLiteral("1 ,C:\\Shows\\Chase.QSQ,Subscript out of range,80,"
                                        "frmPlayBackControl.applyFadeTick\r\n");
    EXPECT_EQ(fadeLog(), line); // the second tick's same line is counted, not written
    EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 2); // the transition still counts
    EXPECT_EQ(p.engine().timerStatus(), -1);
}

TEST_F(PlaybackEngineTest, PersistentFadeErrorIsCountedNotRewrittenEachTick)
{
    patchChannels(1, 1);
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    p.theSequenceFilename = QStringLiteral("C:\\Shows\\Chase.QSQ");
    start(p, 1, 2);
    p.cuelist().setNextStep(500); // beyond the cuelist's tables
    p.sliderDimmer->setValueTo(80);
    const QString line = QStringLiteral("1 ,C:\\Shows\\Chase.QSQ,Subscript out of range,80,"
                                        "frmPlayBackControl.applyFadeTick");
    tick(p, 5);
    EXPECT_EQ(fadeLog(), line + QStringLiteral("\r\n"));

    p.cuelist().setNextStep(2); // the fault clears: the repeats are told once
    tick(p, 3);
    EXPECT_EQ(fadeLog(), line + QStringLiteral("\r\n") + line + QStringLiteral(" (repeated 4 times)\r\n"));

    p.cuelist().setNextStep(500); // a new fault after a clean tick is a new line
    tick(p, 1);
    EXPECT_EQ(fadeLog().count(QStringLiteral("\r\n")), 3);
}

TEST_F(PlaybackEngineTest, FadeErrorLogStopsGrowingAtItsCap)
{
    patchChannels(1, 1);
    {
        QFile f(programPath(QStringLiteral("fadeErrorLog.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024 * 1024 - 10, 'x'));
    }
    auto &p = makePlayback(1, 2);
    own(p, 1, 1);
    start(p, 1, 2);
    p.cuelist().setNextStep(500);
    tick(p, 2);
    p.cuelist().setNextStep(2);
    tick(p, 1);
    EXPECT_EQ(fadeLog(), QString(1024 * 1024 - 10, QLatin1Char('x')));
}

TEST_F(PlaybackEngineTest, StepFadeErrorIsLogged)
{
    auto &p = makePlayback(1, 2);
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    setTickInterval(0);
    p.calculateStepFadeValues();
    EXPECT_EQ(
        fadeLog(), QStringLiteral("1 ,,Division by zero,100,frmPlayBackControl.calculateStepFadeValues\r\n"));
}

TEST_F(PlaybackEngineTest, StepErrorInsideTheOutputTickIsQueuedAndStopsThePlayback)
{
    auto &p = makePlayback(1, 3);
    start(p, 1, 2);
    p.cuelist().setCurrentStep(50); // beyond the step tables: the advance cannot pick a step
    p.engine().markRunOut(Transition::FadeUp);
    p.engine().markRunOut(Transition::FadeDown);
    frmPlayBackManager::instance().HiResTimer1_Timer();
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_TRUE(dialogs().messages().empty()); // nothing waits inside the tick
    dialogs().ok();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0],
        QStringLiteral("Error in Sequence Step, Sequence Data has an ErrorSubscript out of range"));
}

} // namespace
} // namespace quill::test

// The playback engine without a window: a cuelist, the desk tables and the engine, ticked
// by hand at 20 ticks a second.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"
#include "support/CoreDeskFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace quill {

// The channel pass is held to its rules for every pair of increments, also those no step
// fade computation leaves (both directions at once, -0, NaN, a negative fade-down): its
// sixteen-at-a-time walk must answer as the one-by-one walk for any bits in the tables.
struct ChannelPassProbe {
    static void putIncrements(PlaybackEngine &engine, int32_t channel, float up, float down)
    {
        engine.fadeUpIncrements_.set(channel, up);
        engine.fadeDownIncrements_.set(channel, down);
    }
};

namespace test {
namespace {

constexpr int32_t kMe = 1;

class PlaybackEngineUnitTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        cuelist.resize(10, 512);
        engine.resizeChannels(512);
        engine.renumber(kMe);
        engine.dimmerMoved(100);
        engine.grandMasterMoved(100);
        engine.takeClockInterval(50);
        cuelist.setStepCount(2);
    }

    // Channel c: the attribute, faded, scaled by the masters when intensity, owned by owner.
    static void patch(int32_t c, const char *attribute, bool intensity = true, int16_t owner = kMe)
    {
        DeskState &d = desk();
        d.setChannelAttribute(c, QString::fromLatin1(attribute));
        d.channelFade[c] = true;
        d.channelFadeOut[c] = intensity;
        d.channelOwnerPlayback[c] = owner;
    }

    // Step 1 stands on stage (running levels and output), the transition to step 2 is
    // computed and the engine runs.
    void startAtStepOne(float fadeSeconds = 1.0f)
    {
        for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
            cuelist.setFadeUpTime(s, fadeSeconds);
            cuelist.setFadeDownTime(s, fadeSeconds);
        }
        cuelist.setCurrentStep(1);
        cuelist.setNextStep(2);
        for (int32_t c = 1; c <= 8; ++c) {
            engine.takeLevel(c, float(cuelist.level(c, 1)));
            if (desk().channelOwnerPlayback[c] == kMe)
                desk().dmxLevels[c] = cuelist.level(c, 1);
        }
        const StepFades fades = engine.calculateStepFadeValues();
        ASSERT_TRUE(fades.lengthsComputed);
        ASSERT_TRUE(fades.error.isEmpty()) << fades.error.toStdString();
        engine.resume();
    }

    TickResult tick(int32_t n = 1)
    {
        TickResult r;
        for (int32_t i = 0; i < n; ++i)
            r = engine.tick();
        return r;
    }

    static int32_t out(int32_t c) { return desk().dmxLevels[c]; }

    Cuelist cuelist;
    PlaybackEngine engine {cuelist};
};

TEST_F(PlaybackEngineUnitTest, ATwoStepCrossfadeMovesBothWaysAndEndsOnTheTarget)
{
    patch(1, "dimmer");
    patch(2, "dimmer");
    cuelist.setLevel(1, 1, 0);
    cuelist.setLevel(2, 1, 200);
    cuelist.setLevel(1, 2, 100);
    cuelist.setLevel(2, 2, 0);
    startAtStepOne();
    EXPECT_FLOAT_EQ(engine.fadeUpTicks(), 20.0f);
    EXPECT_FLOAT_EQ(engine.fadeUpIncrement(1), -5.0f);
    EXPECT_FLOAT_EQ(engine.fadeDownIncrement(2), 10.0f);

    TickResult r = tick(10);
    EXPECT_EQ(out(1), 50);
    EXPECT_EQ(out(2), 100);
    EXPECT_TRUE(r.fadesMoved);
    EXPECT_EQ(r.fadeUpShown, 10);
    EXPECT_EQ(r.fadeDownShown, 10);
    EXPECT_FALSE(r.transitionEnded);
    EXPECT_TRUE(r.error.isEmpty());

    r = tick(9);
    EXPECT_FALSE(r.transitionEnded);
    r = tick();
    EXPECT_TRUE(r.transitionEnded);
    EXPECT_EQ(out(1), 100);
    EXPECT_EQ(out(2), 0);

    const StepAdvance a = engine.advanceStep(0);
    EXPECT_TRUE(a.error.isEmpty());
    EXPECT_TRUE(a.levelsWritten);
    engine.finishTransition();
    EXPECT_EQ(cuelist.currentStep(), 2);
    EXPECT_EQ(cuelist.nextStep(), 1);
    EXPECT_EQ(cuelist.previousStep(), 1);
    EXPECT_EQ(engine.counter(Transition::FadeUp).count, 0);
    EXPECT_EQ(engine.timerStatus(), -1) << "auto advance runs on";
}

TEST_F(PlaybackEngineUnitTest, TheFollowHoldsThenTheDelayUpHoldsOnlyTheChannelsGoingUp)
{
    patch(1, "dimmer");
    patch(2, "dimmer");
    cuelist.setLevel(2, 1, 200);
    cuelist.setLevel(1, 2, 100);
    cuelist.setFollowTime(1, 0.5f); // 10 ticks
    cuelist.setDelayUpTime(1, 0.25f); // 5 ticks
    desk().currentPlayback = kMe;
    startAtStepOne();

    TickResult r = tick(5);
    EXPECT_TRUE(r.followShown);
    EXPECT_EQ(r.followPercent, 50);
    EXPECT_FALSE(r.fadesMoved) << "nothing fades while the follow holds";
    r = tick(5);
    EXPECT_EQ(r.followPercent, 100);
    EXPECT_EQ(out(1), 0);
    EXPECT_EQ(out(2), 200);

    r = tick(5);
    EXPECT_FALSE(r.followShown);
    EXPECT_TRUE(r.delayUpMoved);
    EXPECT_EQ(r.delayUpShown, 5);
    EXPECT_FALSE(r.delayDownMoved) << "no delay down";
    EXPECT_EQ(out(1), 0) << "the delay up holds the channel going up";
    EXPECT_EQ(out(2), 150) << "the channel going down moves at once";
    tick();
    EXPECT_EQ(out(1), 5);
    EXPECT_EQ(out(2), 140);
}

TEST_F(PlaybackEngineUnitTest, RunOutCountsCutToTheTargetInOneTick)
{
    patch(1, "dimmer");
    cuelist.setLevel(1, 2, 180);
    startAtStepOne(10.0f);
    engine.markRunOut(Transition::FadeUp);
    engine.markRunOut(Transition::FadeDown);
    EXPECT_EQ(engine.counter(Transition::FadeUp).shown(), INT32_MAX);
    const TickResult r = tick();
    EXPECT_EQ(out(1), 180);
    EXPECT_TRUE(r.transitionEnded);
    EXPECT_EQ(r.fadeUpShown, INT32_MAX);
}

TEST_F(PlaybackEngineUnitTest, TheMastersScaleIntensityChannelsOnly)
{
    patch(1, "dimmer", true);
    patch(2, "pan", false);
    cuelist.setLevel(1, 2, 200);
    cuelist.setLevel(2, 2, 200);
    struct Case {
        int32_t dimmer;
        int32_t grandMaster;
        int32_t intensity;
    };
    for (const Case c : {Case {100, 100, 200}, Case {50, 100, 100}, Case {100, 25, 50}, Case {50, 50, 50}}) {
        SCOPED_TRACE(testing::Message() << c.dimmer << " x " << c.grandMaster);
        engine.dimmerMoved(c.dimmer);
        engine.grandMasterMoved(c.grandMaster);
        startAtStepOne();
        engine.markRunOut(Transition::FadeUp);
        engine.markRunOut(Transition::FadeDown);
        tick();
        EXPECT_EQ(out(1), c.intensity);
        EXPECT_EQ(out(2), 200) << "a movement channel goes out as stored";
        EXPECT_FLOAT_EQ(engine.runningLevel(1), 0.0f)
            << "a cut writes the stored level, the running level stays";
        engine.resetCounts();
    }
}

// The master dimmer (the grand master window's fader) over the fixtures' dimmer channels.
// Channel 1 is fixture 1's dimmer, channel 20 fixture 2's (among the sixteen-channel
// blocks of a crossfade), channel 21 fixture 3's dimmer of no intensity ("strobe
// intensity"), channel 2 a colour scaled by the dimmer factor alone, channel 3 a pan, and
// channel 4 a channel of no master at all carrying the same levels: what the chase shows.
class MasterDimmerTest : public PlaybackEngineUnitTest {
protected:
    void SetUp() override
    {
        PlaybackEngineUnitTest::SetUp();
        patch(1, "dimmer");
        patch(2, "red");
        patch(3, "pan", false);
        patch(4, "gobo", false);
        patch(20, "dimmer");
        patch(21, "strobe intensity", false);
        DeskState &d = desk();
        d.fixtureCount = 3;
        const int16_t dimmers[] = {0, 1, 20, 21};
        for (int16_t f = 1; f <= 3; ++f) {
            d.fixtureDimmerChannel[f] = dimmers[f];
            d.channelFixtureNumber[dimmers[f]] = f;
        }
        d.channelFixtureNumber[2] = 1;
        d.channelFixtureNumber[3] = 1;
    }
    static constexpr int32_t kChannels[] = {1, 2, 3, 4, 20, 21};
    void stepLevels(int32_t step, int32_t level)
    {
        for (int32_t c : kChannels)
            cuelist.setLevel(c, step, level);
    }
    // A level of the chase times a factor that is exact in binary, halves to even.
    static int32_t times(int32_t level, double factor)
    {
        return static_cast<int32_t>(std::nearbyint(level * factor));
    }
};

TEST_F(MasterDimmerTest, EveryTickOfACrossfadeScalesTheFixturesDimmerChannelsOnce)
{
    struct Case {
        const char *name;
        int32_t dimmer, master;
        int32_t from, to;
        float delayUp; // a delay makes the ticks before it take the engine's general loop
    };
    const Case cases[] = {
        {"master 50 going up", 100, 50, 0, 201, 0.0f},
        {"master 50 and dimmer 50 going up", 50, 50, 0, 201, 0.0f},
        {"master 25 going down while a delay-up holds", 100, 25, 203, 0, 0.25f},
        {"master 0 going down while a delay-up holds", 100, 0, 203, 1, 0.25f},
        {"dimmer 50 and the master at full", 50, 100, 0, 201, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine.restartTransition();
        engine.dimmerMoved(c.dimmer);
        engine.masterDimmerMoved(c.master);
        stepLevels(1, c.from);
        stepLevels(2, c.to);
        for (int32_t s = 0; s <= cuelist.upperStep(); ++s)
            cuelist.setDelayUpTime(s, c.delayUp);
        for (int32_t ch : kChannels)
            engine.takeLevel(ch, float(c.from));
        startAtStepOne();
        const double factor = c.dimmer / 100.0;
        const double master = c.master / 100.0;
        for (int32_t t = 1; t <= 26; ++t) {
            SCOPED_TRACE(testing::Message() << "tick " << t);
            tick();
            const int32_t shown = out(4);
            EXPECT_EQ(out(1), times(shown, factor * master)) << "the dimmer of fixture 1";
            EXPECT_EQ(out(20), times(shown, factor * master)) << "the dimmer of fixture 2";
            EXPECT_EQ(out(21), times(shown, master)) << "a dimmer channel of no intensity: the master alone";
            EXPECT_EQ(out(2), times(shown, factor)) << "a colour: the playback's masters alone";
            EXPECT_EQ(out(3), shown) << "the pan";
        }
        EXPECT_EQ(out(4), c.to) << "the crossfade ended on its target";
    }
}

TEST_F(MasterDimmerTest, TheStepAdvanceAndTheRescaleKeepTheMasterDimmer)
{
    stepLevels(1, 0);
    stepLevels(2, 201);
    cuelist.setCurrentStep(1);
    engine.masterDimmerMoved(50);
    EXPECT_EQ(engine.advanceStep(0).error, QString());
    // 201 x 0.5 = 100.5, halves to even, as the grand master window writes it.
    EXPECT_EQ(out(1), 100);
    EXPECT_EQ(out(20), 100);
    EXPECT_EQ(out(21), 100);
    EXPECT_EQ(out(2), 201);
    EXPECT_EQ(out(3), 201);
    EXPECT_FLOAT_EQ(engine.runningLevel(1), 201.0f) << "the running level stays before the masters";

    // The playback's dimmer moves: the rescale writes under the master still.
    engine.dimmerMoved(50);
    engine.rescaleOwnedOutput();
    EXPECT_EQ(out(1), 50); // 201 x 0.25 = 50.25
    EXPECT_EQ(out(20), 50);
    EXPECT_FLOAT_EQ(engine.outputFactor(1), 0.25f);
    EXPECT_FLOAT_EQ(engine.outputFactor(21), 0.5f);
    EXPECT_FLOAT_EQ(engine.outputFactor(2), 0.5f);
    EXPECT_FLOAT_EQ(engine.outputFactor(3), 1.0f);
    EXPECT_FLOAT_EQ(engine.dimmerFactor(), 0.5f) << "the master is no part of the factor the window asks for";

    engine.masterDimmerMoved(100);
    engine.rescaleOwnedOutput();
    EXPECT_EQ(out(1), 100);
    EXPECT_FLOAT_EQ(engine.outputFactor(1), 0.5f);
}

TEST_F(MasterDimmerTest, ACaptureOfTheLiveOutputTakesTheMasterOutSoItScalesOnce)
{
    engine.masterDimmerMoved(50);
    DeskState &d = desk();
    // On stage: the grand master window put the dimmers out at half of 200.
    for (int32_t c : kChannels)
        d.dmxLevels[c] = 100;
    stepLevels(1, 0);
    cuelist.setCurrentStep(1);
    const LiveFade fade = engine.fadeFromCurrent(1, false, 0, true);
    ASSERT_TRUE(fade.error.isEmpty()) << fade.error.toStdString();
    EXPECT_EQ(cuelist.level(1, 0), 200) << "the dimmer's level before the master";
    EXPECT_EQ(cuelist.level(20, 0), 200);
    EXPECT_EQ(cuelist.level(21, 0), 200);
    EXPECT_EQ(cuelist.level(2, 0), 100) << "a colour has no master to take out";
    EXPECT_EQ(cuelist.level(3, 0), 100);

    // Into the current step, as a recording of the live output does it.
    for (int32_t c : kChannels)
        d.dmxLevels[c] = 60;
    cuelist.setCurrentStep(2);
    engine.takeLiveOutputIntoCurrentStep();
    EXPECT_EQ(cuelist.level(1, 2), 120);
    EXPECT_EQ(cuelist.level(21, 2), 120);
    EXPECT_EQ(cuelist.level(2, 2), 60);
    EXPECT_FLOAT_EQ(engine.runningLevel(20), 120.0f);
    // Written again under the master, the output stands where it was.
    engine.rescaleOwnedOutput();
    EXPECT_EQ(out(1), 60);
    EXPECT_EQ(out(20), 60);
}

TEST_F(MasterDimmerTest, AFadeOutFadesFromTheOutputAsItStandsUnderTheMaster)
{
    // No other playback holds anything: every channel fades out to 0.
    struct NoOthers final : OtherPlaybacks {
        int32_t levelHeldFor(int32_t, bool &stacked) const override
        {
            stacked = false;
            return -1;
        }
        int32_t priorityOf(int32_t) const override { return 5; }
    } others;
    engine.masterDimmerMoved(50);
    DeskState &d = desk();
    for (int32_t c : kChannels)
        d.dmxLevels[c] = 100; // the dimmers at half of 200, the rest at 100
    stepLevels(1, 200);
    cuelist.setCurrentStep(1);
    for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
        cuelist.setFadeUpTime(s, 1.0f);
        cuelist.setFadeDownTime(s, 1.0f);
    }
    engine.changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 1.0f);
    engine.changeOption(&PlaybackOptions::overRideCrossFadeTimes, true);
    bool realFade = true;
    const LiveFade fade = engine.fadeOutFromCurrent(realFade, -1, others);
    ASSERT_TRUE(fade.error.isEmpty()) << fade.error.toStdString();
    ASSERT_TRUE(realFade);
    // Half way: intensity and colour at half of what they showed, the dimmers not halved
    // again; the channels of no intensity, which nobody else holds, are left as they stand.
    tick(10);
    for (int32_t c : {1, 2, 20})
        EXPECT_EQ(out(c), 50) << "channel " << c;
    for (int32_t c : {3, 4, 21})
        EXPECT_EQ(out(c), 100) << "channel " << c;
}

TEST_F(PlaybackEngineUnitTest, AChannelOwnedByAnotherPlaybackMovesButIsNotWritten)
{
    patch(1, "dimmer");
    patch(3, "dimmer", true, 2);
    desk().dmxLevels[3] = 7;
    cuelist.setLevel(1, 2, 100);
    cuelist.setLevel(3, 2, 100);
    startAtStepOne();
    tick(10);
    EXPECT_EQ(out(1), 50);
    EXPECT_EQ(out(3), 7) << "the other playback's output stays";
    EXPECT_FLOAT_EQ(engine.runningLevel(3), 50.0f);
}

TEST_F(PlaybackEngineUnitTest, AFixtureMovedInTheMiddleOfAFadeFinishesItOnItsNewChannels)
{
    patch(1, "dimmer");
    patch(2, "dimmer");
    cuelist.setLevel(1, 1, 0);
    cuelist.setLevel(2, 1, 200);
    cuelist.setLevel(1, 2, 100);
    cuelist.setLevel(2, 2, 0);
    startAtStepOne();
    tick(10);
    ASSERT_EQ(out(1), 50);
    ASSERT_EQ(out(2), 100);

    // The patch moves the fixture to 101 (the desk's owner and live level go with it, as
    // the move does), then the cuelist and the engine follow.
    DeskState &d = desk();
    for (int32_t c : {1, 2}) {
        patch(c + 100, "dimmer");
        d.setChannelAttribute(c, QStringLiteral("none"));
        d.channelOwnerPlayback[c] = 0;
        d.dmxLevels[c + 100] = d.dmxLevels[c];
        d.dmxLevels[c] = 0;
    }
    cuelist.moveChannels(1, 101, 2);
    engine.moveChannels(1, 101, 2);
    EXPECT_FLOAT_EQ(engine.runningLevel(101), 50.0f);
    EXPECT_FLOAT_EQ(engine.fadeUpIncrement(101), -5.0f);
    EXPECT_FLOAT_EQ(engine.fadeDownIncrement(102), 10.0f);
    EXPECT_FLOAT_EQ(engine.runningLevel(1), 0.0f);
    EXPECT_FLOAT_EQ(engine.fadeDownIncrement(2), 0.0f);

    tick();
    EXPECT_EQ(out(101), 55) << "the fade goes on from where it stood";
    EXPECT_EQ(out(102), 90);
    EXPECT_TRUE(tick(9).transitionEnded);
    EXPECT_EQ(out(101), 100);
    EXPECT_EQ(out(102), 0);
    EXPECT_EQ(out(1), 0);
    EXPECT_EQ(out(2), 0);
}

// The middle of a crossfade walks the desk sixteen channels at a time and the last few
// one by one: a channel follows the same rules in either, to the last bit of its running
// level. Each case stands at channel 5, once among sixteen channels and once among five.
TEST_F(PlaybackEngineUnitTest, AChannelInTheMiddleOfACrossfadeMovesByTheSameRulesWhereverItStands)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr int32_t kUntouched = 77;
    constexpr int32_t kAt = 5;
    struct Case {
        const char *name;
        float down, up;
        float runningAfter; // from 100 unless from says otherwise
        int32_t written; // kUntouched: not written
        bool intensity = false;
        int16_t owner = kMe;
        const char *attribute = "pan";
        bool fade = true, lone = false, spotlight = false;
        float from = 100.0f;
    };
    const Case cases[] = {
        {"goes down", 2.5f, 0.0f, 97.5f, 97},
        {"goes up by the size of its increment", 0.0f, -3.25f, 103.25f, 103},
        {"goes up by a positive increment too", 0.0f, 1.5f, 101.5f, 101},
        {"a down of -0 goes up", -0.0f, -1.5f, 101.5f, 101},
        {"going down wins over going up", 2.0f, -5.0f, 98.0f, 98},
        {"a negative down holds", -1.0f, -5.0f, 100.0f, kUntouched},
        {"a NaN down holds", kNaN, -5.0f, 100.0f, kUntouched},
        {"a NaN up goes out as 0", 0.0f, kNaN, kNaN, 0},
        {"intensity at half the dimmer", 2.0f, 0.0f, 98.0f, 49, true},
        {"another playback's channel moves unwritten", 2.0f, 0.0f, 98.0f, kUntouched, false, kMe + 1},
        {"a lone channel holds", 2.0f, 0.0f, 100.0f, kUntouched, false, kMe, "pan", true, true},
        {"a spotlight channel holds", 2.0f, 0.0f, 100.0f, kUntouched, false, kMe, "pan", true, false, true},
        {"a free channel holds", 2.0f, 0.0f, 100.0f, kUntouched, false, kMe, "none"},
        {"a channel that does not fade holds", 2.0f, 0.0f, 100.0f, kUntouched, false, kMe, "pan", false},
        {"beyond a slot goes out as the last level", 0.0f, -1.0f, 301.0f, 255, false, kMe, "pan", true, false,
            false, 300.0f},
        {"beyond a slot at half the dimmer", 0.0f, -1.0f, 301.0f, 150, true, kMe, "pan", true, false, false,
            300.0f},
        {"just below 0 goes out as 0", 0.25f, 0.0f, -0.75f, 0, false, kMe, "pan", true, false, false, -0.5f},
    };
    for (const int32_t channels : {16, kAt}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", among " << channels << " channels");
            resetDeskState();
            tables::redimForMoreUniverses(desk(), 512);
            engine.restartTransition();
            DeskState &d = desk();
            // The neighbours fade, but hold still, for another playback.
            for (int32_t n = 1; n <= 16; ++n)
                patch(n, "dimmer", true, kMe + 1);
            patch(kAt, c.attribute, c.intensity, c.owner);
            d.channelFade[kAt] = c.fade;
            d.loneChannel[kAt] = c.lone;
            d.spotlightChannel[kAt] = c.spotlight;
            engine.dimmerMoved(50);
            startAtStepOne();
            d.channelCount = channels;
            for (int32_t n = 1; n <= 16; ++n) {
                engine.takeLevel(n, 10.0f);
                ChannelPassProbe::putIncrements(engine, n, 0.0f, 0.0f);
                d.dmxLevels[n] = kUntouched;
            }
            engine.takeLevel(kAt, c.from);
            ChannelPassProbe::putIncrements(engine, kAt, c.up, c.down);

            tick();
            ASSERT_TRUE(engine.delayUpDone() && engine.delayDownDone());
            ASSERT_TRUE(engine.counter(Transition::FadeUp).pending(engine.fadeUpTicks())
                && engine.counter(Transition::FadeDown).pending(engine.fadeDownTicks()))
                << "in the middle of the crossfade";
            const float running = engine.runningLevel(kAt);
            if (std::isnan(c.runningAfter)) {
                EXPECT_TRUE(std::isnan(running)) << running;
            } else {
                EXPECT_EQ(running, c.runningAfter);
                EXPECT_EQ(std::signbit(running), std::signbit(c.runningAfter));
            }
            EXPECT_EQ(out(kAt), c.written);
            // The neighbours stay where they were.
            for (int32_t n = 1; n <= channels; ++n) {
                if (n != kAt) {
                    EXPECT_EQ(engine.runningLevel(n), 10.0f) << "channel " << n;
                    EXPECT_EQ(out(n), kUntouched) << "channel " << n;
                }
            }
        }
    }
}

TEST_F(PlaybackEngineUnitTest, EveryDifferenceOfLevelsGetsItsIncrementFromTheFadeLength)
{
    // Channel c goes by c - 256 (-255 going up to 255 going down), channel 512 down by 400.
    auto differenceOf = [](int32_t c) { return c == 512 ? 400 : c - 256; };
    for (int32_t c = 1; c <= 512; ++c) {
        patch(c, "dimmer");
        const int32_t d = differenceOf(c);
        cuelist.setLevel(c, 1, std::max(d, 0));
        cuelist.setLevel(c, 2, std::max(-d, 0));
    }
    engine.takeClockInterval(33); // 30 ticks a second: a fade-up of 75 ticks, a fade-down of 11.1
    for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
        cuelist.setFadeUpTime(s, 2.5f);
        cuelist.setFadeDownTime(s, 0.37f);
    }
    cuelist.setCurrentStep(1);
    cuelist.setNextStep(2);
    ASSERT_TRUE(engine.calculateStepFadeValues().error.isEmpty());
    ASSERT_EQ(engine.fadeUpTicks(), 75.0f);
    const double upTicks = engine.fadeUpTicks();
    const double downTicks = engine.fadeDownTicks();
    for (int32_t c = 1; c <= 512; ++c) {
        const int32_t d = differenceOf(c);
        SCOPED_TRACE(testing::Message() << "difference " << d);
        EXPECT_EQ(engine.fadeUpIncrement(c), d < 0 ? static_cast<float>(d / upTicks) : 0.0f);
        EXPECT_EQ(engine.fadeDownIncrement(c), d > 0 ? static_cast<float>(d / downTicks) : 0.0f);
    }
}

TEST_F(PlaybackEngineUnitTest, AFreeChannelIsSkipped)
{
    patch(1, "dimmer");
    patch(4, "none");
    cuelist.setLevel(1, 2, 100);
    cuelist.setLevel(4, 2, 100);
    startAtStepOne();
    desk().dmxLevels[4] = 9;
    EXPECT_FLOAT_EQ(engine.fadeUpIncrement(4), 0.0f) << "no increment for a free channel";
    tick(10);
    EXPECT_EQ(out(1), 50);
    EXPECT_EQ(out(4), 9);
    EXPECT_FLOAT_EQ(engine.runningLevel(4), 0.0f);
}

TEST_F(PlaybackEngineUnitTest, AStoppedOrManualEngineDoesNotTick)
{
    patch(1, "dimmer");
    cuelist.setLevel(1, 2, 100);
    startAtStepOne();
    engine.pause();
    TickResult r = tick(5);
    EXPECT_FALSE(r.fadesMoved);
    EXPECT_EQ(out(1), 0);
    engine.resume();
    engine.holdUnderCrossfader(true);
    r = tick(5);
    EXPECT_FALSE(r.fadesMoved);
    EXPECT_EQ(engine.counter(Transition::FadeUp).count, 0);
}

TEST_F(PlaybackEngineUnitTest, AStepThatWaitsForGoAndPlayTriggerStopTheEngine)
{
    patch(1, "dimmer");
    cuelist.setLevel(1, 2, 100);
    cuelist.setWaitForGo(2, true);
    startAtStepOne();
    ASSERT_TRUE(tick(20).transitionEnded);
    engine.advanceStep(0);
    engine.finishTransition();
    EXPECT_EQ(engine.timerStatus(), 0);

    engine.changeOption(&PlaybackOptions::autoAdvance, false);
    cuelist.setWaitForGo(2, false);
    startAtStepOne();
    ASSERT_TRUE(tick(20).transitionEnded);
    engine.advanceStep(0);
    EXPECT_EQ(engine.timerStatus(), 0) << "Play Trigger: one step per GO";
}

TEST_F(PlaybackEngineUnitTest, AZeroTickIntervalFailsTheFadeComputationWithoutThrowing)
{
    engine.takeClockInterval(0);
    cuelist.setCurrentStep(1);
    const StepFades r = engine.calculateStepFadeValues();
    EXPECT_FALSE(r.lengthsComputed);
    EXPECT_EQ(r.error, u"Division by zero");
    EXPECT_FALSE(r.errorSource.isEmpty());
}

} // namespace
} // namespace test
} // namespace quill

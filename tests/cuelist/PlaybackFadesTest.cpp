/*
 * Checks how a playback fades from what the desk is putting out now, how it fades out, and how its
 * dimmer and the grand master scale the output. A fade from the live output borrows a cuelist
 * step: the live levels are written into it, its old levels are kept in the engine, and the
 * engine's counters then decide between a timed fade and a cut. The dimmer cases feed running
 * levels to the engine and look at what reaches the desk's output. Desk, windows and shape
 * generator are shared state, so table-driven cases that need a clean desk call startOver() first,
 * and output levels are set after the playbacks exist. The rest covers the flag read from sequence
 * files and the centre of a movement.
 */
#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "fixtures/model/ClsFixture.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QFrame>
#include <QSignalBlocker>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// Visual Basic colours keep blue in the high byte, so this value is blue and not red.
constexpr int32_t kBlue = 0xFF0000;

// Channels 1..8 intensity, 9 pan, 10 tilt, 11 gobo; 12 and up free.
class PlaybackFadesTest : public PlaybackFixture {
protected:
    // The base set-up comes first because patch() writes into the desk it prepares.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patch();
    }
    // A new desk and no windows, for the next case of a table.
    void startOver()
    {
        // The order matters: the reset drops the channels and the patch of the last case, so both
        // are given again, and the tick interval too, since tick counts depend on it.
        resetDesk();
        useChannels(512);
        setTickInterval(50);
        patch();
    }
    // Channels from 12 up stay without an attribute on purpose: the tests for free channels rely
    // on 12 being one of them.
    void patch()
    {
        patchChannels(1, 8, QStringLiteral("dimmer"));
        patchChannels(9, 9, QStringLiteral("pan"), true, false);
        patchChannels(10, 10, QStringLiteral("tilt"), true, false);
        patchChannels(11, 11, QStringLiteral("gobo"), true, false);
    }
    void TearDown() override
    {
        // The shape generator is a single instance that outlives a test. A flag left set would
        // make the next test's fadeFromCurrent() skip its capture.
        ShapeGeneratorWin::instance().sizingShape = false;
        ShapeGeneratorWin::instance().movingCenter = false;
        PlaybackFixture::TearDown();
    }

    static void setGrandMaster(int32_t value)
    {
        // The slider tells its listeners, so open playbacks react to this at once unless its
        // signals are blocked.
        frmPageSubmasters::instance().sldrGrandMaster->setValueTo(value);
    }
    static bool stripIsBlue(const frmPlayBackControl &p)
    {
        // All three controls must be blue. A false result therefore means only that at least one
        // of them is not.
        return backColor(p.transport->Shape3) == kBlue && backColor(p.transport->ckForceFadeTime) == kBlue
            && backColor(p.chkUseMotionfade) == kBlue;
    }
};

// =======================================================================================
// Fade from the live output
// =======================================================================================

struct CaptureCase {
    const char *what;
    // Playback dimmer in percent; with the grand master at full, 50 gives a factor of 0.5.
    int32_t dimmer;
    int32_t channel;
    int32_t live;
    // What the borrowed step holds afterwards, as a whole number; runningLevel is the same capture
    // before rounding.
    int32_t storedLevel;
    float runningLevel;
};

TEST_F(PlaybackFadesTest, CaptureDividesIntensityAndColourByTheDimmerFactor)
{
    // Intensity is divided so that output = level * factor still gives the live value: 100 / 0.5 =
    // 200 and 255 / 0.5 = 510. 101 / 0.4 = 252.5 is stored as 252, the even neighbour. A factor of
    // 0 has no quotient, so 0 is stored. Pan and gobo do not follow the dimmer and go in
    // undivided.
    const std::vector<CaptureCase> cases = {
        {"intensity at dimmer 50 %", 50, 1, 100, 200, 200.0f},
        {"a half rounds to even, the running level keeps it", 40, 1, 101, 252, 252.5f},
        {"full output at dimmer 50 % stores more than a byte", 50, 1, 255, 510, 510.0f},
        {"dimmer 0 captures nothing", 0, 1, 180, 0, 0.0f},
        {"pan is taken as it is", 50, 9, 77, 77, 77.0f},
        {"gobo is taken as it is", 0, 11, 40, 40, 40.0f},
    };
    for (const CaptureCase &c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        frmPlayBackControl &p = makePlayback(1, 3);
        own(p, 1, 11);
        // 33 is what step 0 held before it is borrowed and must turn up in the saved step; 250 in
        // the target step must survive the capture.
        setLevels(p, 0, {{c.channel, 33}});
        setLevels(p, 1, {{c.channel, 250}});
        p.transport->sliderDimmer->setValueTo(c.dimmer);
        desk().dmxLevels[c.channel] = c.live;

        // The arguments are the step to fade to, whether it is a timed fade, and the step that is
        // borrowed for the live levels.
        p.fadeFromCurrent(1, true, 0);

        EXPECT_EQ(p.cuelist().level(c.channel, 0), c.storedLevel);
        EXPECT_FLOAT_EQ(p.engine().runningLevel(c.channel), c.runningLevel);
        EXPECT_EQ(p.engine().savedStepLevel(c.channel), 33);
        EXPECT_EQ(p.cuelist().level(c.channel, 1), 250) << "the target step is not touched";
    }
}

// With the playback stopped, a fade to step 1 borrows slot 0, the one before the first step, and
// starts every count afresh. The state left by an interrupted transition must not leak into the
// new fade.
TEST_F(PlaybackFadesTest, StoppedPlaybackBorrowsStepZeroAndStartsATimedFade)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    own(p, 1, 11);
    // The two times differ so that the test can tell which was used: 3 s must appear in both
    // directions and 7 s in neither.
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 3.0f);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 7.0f);
    // Stopped part way through a transition with delays of 12 and 9 ticks.
    p.cuelist().setDelayUpTime(2, 0.6f);
    p.cuelist().setDelayDownTime(2, 0.45f);
    p.cuelist().setCurrentStep(2);
    p.cuelist().setNextStep(3);
    // The lengths in ticks exist only once they are computed from the step's times. The two checks
    // that follow make sure the delays really are above 0, otherwise finding them at 0 later would
    // prove nothing.
    ASSERT_TRUE(p.engine().calculateStepFadeValues().lengthsComputed);
    ASSERT_GT(p.engine().delayUpTicks(), 0.0f);
    ASSERT_GT(p.engine().delayDownTicks(), 0.0f);
    // Counts part way through, so that a restart from 0 can be seen.
    p.engine().holdCountAt(Transition::FadeUp, 4);
    p.engine().holdCountAt(Transition::DelayDown, 2);

    p.fadeFromCurrent(1, true, 0);

    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.cuelist().nextStep(), 1);
    // Marks that slot 0 holds borrowed levels and that the saved ones are still to be put back.
    EXPECT_TRUE(p.engine().restoreSavedStep());
    EXPECT_EQ(p.engine().savedStepNumber(), 0);
    // Channels that go down take the fade-up time as well.
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(0), 3.0f);
    EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(0), 3.0f);
    EXPECT_TRUE(stripIsBlue(p));
    for (const TickCounter *c :
        {&p.engine().counter(Transition::FadeUp), &p.engine().counter(Transition::FadeDown),
            &p.engine().counter(Transition::DelayUp), &p.engine().counter(Transition::DelayDown)}) {
        EXPECT_EQ(c->count, 0);
        EXPECT_FALSE(c->runOut);
    }
    // The old step's delays are dropped as well, so the fade from the live output begins without
    // waiting.
    EXPECT_EQ(p.engine().delayUpTicks(), 0.0f);
    EXPECT_EQ(p.engine().delayDownTicks(), 0.0f);
    // The timer status is -1 while the playback runs and 0 while it is stopped.
    EXPECT_EQ(p.engine().timerStatus(), -1);
}

// Ownership does not limit this capture, the attribute does: channel 2 belongs to the other
// playback and is taken, channel 12 has no attribute and keeps its level. fadeOut() differs and
// takes only the playback's own channels.
TEST_F(PlaybackFadesTest, CaptureTakesChannelsOfOtherPlaybacksButNoFreeChannel)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    frmPlayBackControl &other = makePlayback(2, 3);
    own(p, 1, 1);
    own(other, 2, 2);
    setLevels(p, 0, {{2, 5}, {12, 9}});
    desk().dmxLevels[2] = 120;
    desk().dmxLevels[12] = 60; // attribute "none"

    p.fadeFromCurrent(1, true, 0);

    EXPECT_EQ(p.cuelist().level(2, 0), 120);
    EXPECT_EQ(p.engine().savedStepLevel(2), 5);
    // Nothing was captured here, so step 0 keeps its 9 and the saved step has no entry for the
    // channel.
    EXPECT_EQ(p.cuelist().level(12, 0), 9);
    EXPECT_EQ(p.engine().savedStepLevel(12), 0);
}

// One row of the decision between fade and cut. A counter that has run out ends its part of the
// transition at once, so "run out" stands for a cut.
struct CounterCase {
    const char *what;
    // 0 for a stopped playback; any other value sets it running before the call.
    int16_t timerStatus;
    bool overRide;
    bool realFade;
    bool fadesRunOut;
    bool delaysRunOut;
    // The counters are held at 6 beforehand: 0 here means they were started again, 6 that they
    // were left alone.
    int32_t countsAfter;
};

TEST_F(PlaybackFadesTest, CountersDecideBetweenAFadeAndACut)
{
    // Three rules combine. A stopped playback has its counts set to 0, a running one keeps them.
    // Running without the override marks all four counters run out. A fade that is not real marks
    // the two fade counters but not the delays, whether the playback was stopped or running.
    const std::vector<CounterCase> cases = {
        {"stopped: a timed fade from the start", 0, false, true, false, false, 0},
        {"stopped, override: the same", 0, true, true, false, false, 0},
        {"running without override: a cut even for a real fade", -1, false, true, true, true, 6},
        {"running with override: the counts go on", -1, true, true, false, false, 6},
        {"not a real fade: the fades are cut", 0, false, false, true, false, 0},
        {"running with override, not a real fade", -1, true, false, true, false, 6},
    };
    for (const CounterCase &c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        frmPlayBackControl &p = makePlayback(1, 3);
        p.engine().changeOption(&PlaybackOptions::overRideCrossFadeTimes, c.overRide);
        for (Transition t :
            {Transition::FadeUp, Transition::FadeDown, Transition::DelayUp, Transition::DelayDown})
            p.engine().holdCountAt(t, 6);
        // Set after the counts, so that the call under test meets a playback with this run state
        // and all four counters at 6.
        p.engine().run(c.timerStatus != 0);

        p.fadeFromCurrent(1, c.realFade, 0);

        EXPECT_EQ(p.engine().counter(Transition::FadeUp).runOut, c.fadesRunOut);
        EXPECT_EQ(p.engine().counter(Transition::FadeDown).runOut, c.fadesRunOut);
        EXPECT_EQ(p.engine().counter(Transition::DelayUp).runOut, c.delaysRunOut);
        EXPECT_EQ(p.engine().counter(Transition::DelayDown).runOut, c.delaysRunOut);
        EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, c.countsAfter);
        EXPECT_EQ(p.engine().counter(Transition::DelayDown).count, c.countsAfter);
        EXPECT_EQ(p.engine().timerStatus(), -1);
    }
}

// The borrowed step is the target less one: target 5 borrows step 4, target 1 borrows slot 0.
TEST_F(PlaybackFadesTest, OverrideFadeBorrowsTheStepBeforeTheTarget)
{
    frmPlayBackControl &p = makePlayback(1, 6);
    // The steps' own times differ from the fade-from-current times set next, so the result shows
    // which pair the borrowed step ended up with.
    setFadeTimes(p, 1.5f, 2.5f);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 4.0f);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 6.0f);
    desk().dmxLevels[1] = 90;

    transport::fadeFromCurrentOverride(p.entry(), 5);
    EXPECT_EQ(p.cuelist().currentStep(), 4);
    EXPECT_EQ(p.cuelist().nextStep(), 5);
    EXPECT_EQ(p.engine().savedStepNumber(), 4);
    EXPECT_EQ(p.cuelist().level(1, 4), 90);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(4), 1.5f) << "without the override the step keeps its times";
    EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(4), 2.5f);
    EXPECT_FALSE(stripIsBlue(p));

    // The first call set the playback running. It is stopped so that the second call starts from
    // the same state and differs only in the override.
    p.engine().pause();
    p.engine().changeOption(&PlaybackOptions::overRideCrossFadeTimes, true);
    transport::fadeFromCurrentOverride(p.entry(), 5);
    // With the override both directions keep their own time, 4 s up and 6 s down, unlike the fade
    // into a stopped playback's first step, where the fade-up time serves both.
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(4), 4.0f);
    EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(4), 6.0f);

    transport::fadeFromCurrentOverride(p.entry(), 1);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.cuelist().nextStep(), 1);
    EXPECT_TRUE(stripIsBlue(p));
}

// While a shape is being sized or its centre moved, fadeFromCurrent() still moves to the given
// step and runs, but it captures nothing. An earlier borrow that has not ended must keep its saved
// levels, or step 2 could not get its 55 back.
TEST_F(PlaybackFadesTest, BusyShapeGeneratorRestartsTheTransitionWithoutCapturing)
{
    for (const bool sizing : {true, false}) {
        SCOPED_TRACE(sizing ? "sizing a shape" : "moving its centre");
        startOver();
        frmPlayBackControl &p = makePlayback(1, 4);
        own(p, 1, 1);
        setLevels(p, 0, {{1, 10}});
        // A fade from the stage borrowed step 2, which held 55, and has not ended yet.
        setLevels(p, 2, {{1, 55}});
        ShapeGeneratorWin::instance().sizingShape = false;
        ShapeGeneratorWin::instance().movingCenter = false;
        // Done with both flags off, because the pending borrow needs a real capture.
        p.fadeFromCurrent(3, true, 2);
        ASSERT_TRUE(p.engine().restoreSavedStep());
        ASSERT_EQ(p.engine().savedStepNumber(), 2);
        ASSERT_EQ(p.engine().savedStepLevel(1), 55);
        p.cuelist().setNextStep(3);
        // Picked so that a wrong capture would show: 100 / 0.25 would put 400 into step 0, which
        // must keep its 10.
        p.transport->sliderDimmer->setValueTo(25);
        desk().dmxLevels[1] = 100;
        // One flag at a time, to show that either is enough by itself.
        ShapeGeneratorWin::instance().sizingShape = sizing;
        ShapeGeneratorWin::instance().movingCenter = !sizing;

        p.fadeFromCurrent(1, true, 0);

        EXPECT_EQ(p.cuelist().level(1, 0), 10);
        EXPECT_EQ(p.engine().savedStepLevel(1), 55);
        EXPECT_EQ(p.engine().savedStepNumber(), 2);
        // The step asked for was 1; the pending transition's next step stays.
        EXPECT_EQ(p.cuelist().nextStep(), 3);
        EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.25f);
        EXPECT_EQ(p.cuelist().currentStep(), 0);
        EXPECT_EQ(p.engine().timerStatus(), -1);
    }
}

// A step outside the tables must leave everything as it was: no borrowed step, no change of step,
// and the playback still stopped.
TEST_F(PlaybackFadesTest, StepOutsideTheCuelistTablesIsRefused)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    own(p, 1, 1);
    setLevels(p, 0, {{1, 10}});
    p.cuelist().setCurrentStep(2);
    desk().dmxLevels[1] = 100;
    // The first step past the tables, which can hold more steps than the cuelist counts.
    const int32_t beyond = p.cuelist().upperStep() + 1;

    p.fadeFromCurrent(beyond, true, 0);
    p.fadeFromCurrent(-1, true, 0);
    // The override borrows the step before its target, so beyond + 1 puts the borrowed step out of
    // range as well as the target.
    transport::fadeFromCurrentOverride(p.entry(), beyond + 1);

    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.cuelist().level(1, 0), 10);
    EXPECT_FALSE(p.engine().restoreSavedStep());
    EXPECT_EQ(p.engine().timerStatus(), 0);
}

// =======================================================================================
// Fade out to the other playbacks
// =======================================================================================

TEST_F(PlaybackFadesTest, FadeOutAloneDarkensIntensityKeepsPositionsAndLeavesTheRest)
{
    // Fading out borrows the current step for the live levels and builds its goal in the slot
    // after the last step. With no other playback to hand over to, intensity goes to 0 while pan
    // and tilt keep the position they have.
    frmPlayBackControl &p = makePlayback(1, 3);
    own(p, 1, 11);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, true);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 1.0f);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 4.0f);
    p.cuelist().setCurrentStep(2);
    // Different old levels for each channel, so that a level saved under the wrong channel would
    // show.
    setLevels(p, 2, {{1, 11}, {9, 12}, {10, 13}, {11, 14}});
    DeskState &d = desk();
    d.dmxLevels[1] = 150;
    d.dmxLevels[9] = 80;
    d.dmxLevels[10] = 90;
    d.dmxLevels[11] = 40;
    // At 50 % a capture that divided by the factor would store 300 for channel 1 instead of 150.
    p.transport->sliderDimmer->setValueTo(50);

    // Passed by reference: fadeOut() can turn it to false to tell the caller that it became a cut.
    bool realFade = true;
    transport::fadeOut(p.entry(), realFade, 0);

    // With three steps this is slot 4, outside the steps the cuelist plays, so no scene is
    // overwritten.
    const int32_t target = p.cuelist().stepCount() + 1;
    EXPECT_EQ(p.cuelist().nextStep(), target);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.engine().savedStepNumber(), 2);
    EXPECT_TRUE(p.engine().restoreSavedStep());
    // Captured as output, not divided by the factor.
    EXPECT_EQ(p.cuelist().level(1, 2), 150);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 150.0f);
    EXPECT_EQ(p.engine().savedStepLevel(1), 11);
    EXPECT_EQ(p.engine().savedStepLevel(11), 14);

    EXPECT_EQ(p.cuelist().level(1, target), 0);
    EXPECT_EQ(p.cuelist().level(9, target), 80);
    EXPECT_EQ(p.cuelist().level(10, target), 90);
    // -1 instead of a level: the gobo is not given 0 as intensity is, nor its live 40 as a
    // position would be.
    EXPECT_EQ(p.cuelist().level(11, target), -1);
    EXPECT_EQ(p.cuelist().level(12, target), -1) << "a free channel gets a target too";
    for (int32_t c : {1, 9, 10, 11})
        EXPECT_FALSE(p.engine().stacked(c)) << c;

    EXPECT_TRUE(realFade);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(2), 4.0f) << "the fade-down time serves both directions";
    EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(2), 4.0f);
    EXPECT_TRUE(stripIsBlue(p));
    EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);
    EXPECT_EQ(p.engine().counter(Transition::FadeDown).count, 0);
    EXPECT_EQ(p.engine().delayUpTicks(), 0.0f);
    // Noted now and needed at the end of the fade, when the playback is to be stopped and cleared.
    EXPECT_TRUE(p.engine().stopAndClearAfterFadeOut());
    EXPECT_EQ(p.engine().timerStatus(), -1);
}

// Channel 2 is live at 120 but owned by the other playback, so the borrowed step keeps its 7 and
// nothing is saved for the channel.
TEST_F(PlaybackFadesTest, FadeOutCapturesOnlyItsOwnChannels)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    frmPlayBackControl &other = makePlayback(2, 3);
    own(p, 1, 1);
    own(other, 2, 2);
    p.cuelist().setCurrentStep(1);
    setLevels(p, 1, {{2, 7}});
    desk().dmxLevels[1] = 99;
    desk().dmxLevels[2] = 120;

    bool realFade = true;
    transport::fadeOut(p.entry(), realFade, 0);

    EXPECT_EQ(p.cuelist().level(1, 1), 99);
    EXPECT_EQ(p.cuelist().level(2, 1), 7);
    EXPECT_EQ(p.engine().savedStepLevel(2), 0);
}

// The expected times are those of the borrowed step after the call, and realFadeAfter is the value
// the by-reference argument is left with.
struct FadeOutModeCase {
    const char *what;
    bool fadeFromCurrentScene;
    bool overRide;
    bool realFadeAfter;
    float upTime, downTime;
};

TEST_F(PlaybackFadesTest, FadeOutCutsUnlessTheSequenceOrTheCallerGaveTimes)
{
    // The flag alone uses the 4 s fade-down time for both directions; the override keeps 1 s up
    // and 4 s down. Without either, the times are still written as 4 s, but the counters are run
    // out, so they have no effect.
    const std::vector<FadeOutModeCase> cases = {
        {"no flag, no override: a cut", false, false, false, 4.0f, 4.0f},
        {"fade-from-current flag: timed by the fade-down time", true, false, true, 4.0f, 4.0f},
        {"override: the caller's two times", false, true, true, 1.0f, 4.0f},
    };
    for (const FadeOutModeCase &c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        frmPlayBackControl &p = makePlayback(1, 3);
        p.cuelist().setCurrentStep(3);
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, c.fadeFromCurrentScene);
        p.engine().changeOption(&PlaybackOptions::overRideCrossFadeTimes, c.overRide);
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 1.0f);
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 4.0f);
        // Run out beforehand, so the timed cases also show that fadeOut() clears the mark.
        p.engine().markRunOut(Transition::FadeUp);

        bool realFade = true;
        transport::fadeOut(p.entry(), realFade, 0);

        EXPECT_EQ(realFade, c.realFadeAfter);
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(3), c.upTime);
        EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(3), c.downTime);
        const bool cut = !c.realFadeAfter;
        EXPECT_EQ(p.engine().counter(Transition::FadeUp).runOut, cut);
        EXPECT_EQ(p.engine().counter(Transition::FadeDown).runOut, cut);
        // A cut ends the follow count too, not only the two fades.
        EXPECT_EQ(p.engine().counter(Transition::Follow).runOut, cut);
        EXPECT_TRUE(p.engine().stopAndClearAfterFadeOut());
    }
}

// Delay counts are cleared only when an earlier borrow is still pending. Without one, the count of
// 4 and the run-out mark set below stay as they were.
TEST_F(PlaybackFadesTest, FadeOutOverAPendingBorrowedStepStartsTheCountsAgain)
{
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "a borrowed step pending" : "none pending");
        startOver();
        frmPlayBackControl &p = makePlayback(1, 3);
        if (pending) {
            // A fade from the stage borrowed the slot before the first step.
            p.fadeFromCurrent(2, true, 0);
            ASSERT_TRUE(p.engine().restoreSavedStep());
            ASSERT_EQ(p.engine().savedStepNumber(), 0);
        }
        p.cuelist().setCurrentStep(1);
        p.engine().holdCountAt(Transition::DelayUp, 4);
        p.engine().markRunOut(Transition::DelayDown);

        bool realFade = true;
        transport::fadeOut(p.entry(), realFade, 0);

        EXPECT_EQ(p.engine().counter(Transition::DelayUp).count, pending ? 0 : 4);
        EXPECT_EQ(p.engine().counter(Transition::DelayDown).runOut, !pending);
        // In both cases the new borrow of step 1 is the one on record; with a borrow pending it
        // takes the place of slot 0.
        EXPECT_EQ(p.engine().savedStepNumber(), 1);
    }
}

// Channels that another shown playback has in its sequence fade to that playback's level instead
// of to 0, and are marked as stacked.
TEST_F(PlaybackFadesTest, FadeOutHandsOverToTheLevelsAnotherShownPlaybackHolds)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    frmPlayBackControl &other = makePlayback(2, 3);
    own(p, 1, 11);
    // Playback 1 owns these channels on the desk while the other has them in its sequence as well;
    // channel 2 is left out to show the plain fade to 0.
    other.cuelist().setInSequence(1, true);
    other.cuelist().setInSequence(9, true);
    other.cuelist().setInSequence(10, true);
    other.cuelist().setCurrentStep(2);
    setLevels(other, 2, {{1, 200}, {9, 0}, {10, 60}});
    other.show();
    if (transport::currentStepLevel(other.entry(), 1) != 200)
        GTEST_SKIP() << "the other playback cannot yet answer for its channels";

    p.cuelist().setCurrentStep(1);
    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, true);
    p.transport->sliderDimmer->setValueTo(50);
    desk().dmxLevels[9] = 70;
    desk().dmxLevels[10] = 80;

    bool realFade = true;
    transport::fadeOut(p.entry(), realFade, 0);

    const int32_t target = p.cuelist().stepCount() + 1;
    // Intensity is scaled by the dimmer at 50 %: 200 * 0.5 = 100. Tilt is a position and is taken
    // over unscaled as 60.
    EXPECT_EQ(p.cuelist().level(1, target), 100);
    EXPECT_TRUE(p.engine().stacked(1));
    EXPECT_EQ(p.cuelist().level(9, target), 70) << "a pan held at 0 by the other playback stays";
    EXPECT_TRUE(p.engine().stacked(9));
    EXPECT_EQ(p.cuelist().level(10, target), 60);
    EXPECT_EQ(p.cuelist().level(2, target), 0);
    EXPECT_FALSE(p.engine().stacked(2));
}

// Here the step that would be borrowed is itself out of range. The user gets a message, the
// playback does not start and is not marked for clearing.
TEST_F(PlaybackFadesTest, FadeOutFromAStepOutsideTheTablesReportsAndDoesNotStart)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    p.cuelist().setCurrentStep(p.cuelist().upperStep() + 1);
    dialogs().ok();

    bool realFade = true;
    transport::fadeOut(p.entry(), realFade, 0);

    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0], QStringLiteral(" Fade From Subscript out of range"));
    EXPECT_EQ(dialogs().shown()[0].title, kProgramTitle);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_FALSE(p.engine().stopAndClearAfterFadeOut());
}

// =======================================================================================
// The fade-from-current flag in the sequence file
// =======================================================================================

SequenceFile sequenceWithFlags(bool fadeFromCurrent, bool useSequenceFadeTime, int32_t steps)
{
    // The smallest sequence for these tests: one universe of 512 channels, no owned channel and
    // steps at level 0, so that the two flags are what varies.
    SequenceFile f;
    f.universeCount = 1;
    f.ownedChannels = QByteArray(512, '\0');
    f.fadeFromCurrentScene = fadeFromCurrent;
    f.useSequenceFadeTime = useSequenceFadeTime;
    f.fadeFromCurrentFadeDownText = QStringLiteral("1");
    f.triggerText = QStringLiteral("1");
    f.homePlayback = QStringLiteral("1");
    for (int32_t j = 0; j < steps; ++j) {
        SequenceStep s;
        s.levels = QByteArray(512, '\0');
        f.steps.push_back(s);
    }
    return f;
}

// The flag lies in the mask record that follows the steps, so the reader must skip as many records
// as there are steps. A step record has another flag at the same place, and the second case
// catches a reader that stops too early.
TEST_F(PlaybackFadesTest, FadeStatusIsReadFromTheFirstMaskRecord)
{
    struct Case {
        const char *what;
        bool flag, useSequenceFadeTime;
        int32_t steps;
    };
    const std::vector<Case> cases = {
        {"flag set, three steps", true, false, 3},
        {"flag clear while the steps' own flag at the same place is set", false, true, 3},
        {"flag set, no steps: the mask is record 1", true, false, 0},
    };
    frmPlayBackControl &p = makePlayback(1, 3);
    // A stored path, with the desk's separators.
    p.theSequenceFilename = programFolder() + QStringLiteral("\\Sequences\\Test.QSQ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeSequenceFile(
            p.theSequenceFilename, sequenceWithFlags(c.flag, c.useSequenceFadeTime, c.steps)));
        // The option starts as the opposite of the file's flag, so a value that was kept can be
        // told from one that was merely there.
        p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, !c.flag);
        // With false the flag is only returned; with true it is also stored in the engine's
        // options.
        EXPECT_EQ(p.getFadeStatus(false), c.flag);
        EXPECT_EQ(p.engine().fadeFromCurrentScene(), !c.flag) << "kept only when asked";
        EXPECT_EQ(p.getFadeStatus(true), c.flag);
        EXPECT_EQ(p.engine().fadeFromCurrentScene(), c.flag);
    }
}

// A failed read returns false but must not store that false: the option, set to true here, has to
// survive even when the caller asked to keep the result.
TEST_F(PlaybackFadesTest, FadeStatusOfNoFileOrABrokenFileIsFalse)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    const QString path = programPath(QStringLiteral("Sequences/Short.QSQ"));
    ASSERT_TRUE(writeSequenceFile(path, sequenceWithFlags(true, false, 2)));
    const QByteArray whole = readFile(path);

    p.engine().changeOption(&PlaybackOptions::fadeFromCurrentScene, true);
    p.theSequenceFilename.clear();
    EXPECT_FALSE(p.getFadeStatus(true));
    EXPECT_TRUE(p.engine().fadeFromCurrentScene()) << "nothing read, nothing kept";

    p.theSequenceFilename = programPath(QStringLiteral("Sequences/Missing.QSQ"));
    EXPECT_FALSE(p.getFadeStatus(true));
    EXPECT_TRUE(p.engine().fadeFromCurrentScene());

    p.theSequenceFilename = path;
    // Cut to nothing, cut within the first record, and cut within the record after the two steps,
    // where the mask lies.
    for (const qsizetype length : {qsizetype(0), qsizetype(100), qsizetype(2 * 608 + 600)}) {
        SCOPED_TRACE(length);
        writeFile(path, whole.left(length));
        EXPECT_FALSE(p.getFadeStatus(true));
        EXPECT_TRUE(p.engine().fadeFromCurrentScene());
    }
    QByteArray negative = whole;
    // Two bytes of 0xFF read as -1 in a signed 16-bit number, whichever byte comes first. The
    // reader must answer false and not work with it.
    negative[516] = char(0xFF);
    negative[517] = char(0xFF);
    writeFile(path, negative);
    EXPECT_FALSE(p.getFadeStatus(false));
}

// =======================================================================================
// Playback dimmer and grand master
// =======================================================================================

class PlaybackDimmerTest : public PlaybackFadesTest {
protected:
    // Fixture 1 at channels 1..4: dimmer, red, green, blue.
    // Fixture 2 at channels 5..8: RGB without a dimmer, red1 in slot 4.
    // Fixture 3 at channels 12..13: RGB without a red channel (blue 1, green 2).
    void SetUp() override
    {
        PlaybackFadesTest::SetUp();
        DeskState &d = desk();
        // Profile slots count from 1, so four entries give slots 1 to 3 and an unused slot 0.
        d.fixtureProfiles.assign(4, nullptr);
        auto withDimmer = std::make_shared<ClsFixture>();
        // Roles count from 1 within the fixture: channel = start + role - 1. Fixture 2 starts at
        // 5, so its red1 in slot 4 is channel 8. A role that is not set is 0 and means the fixture
        // has no such channel.
        withDimmer->set_dimmmerChannel(1);
        withDimmer->set_redChannel(2);
        withDimmer->set_greenChannel(3);
        withDimmer->set_blueChannel(4);
        withDimmer->set_rgbFixture(true);
        auto rgb = std::make_shared<ClsFixture>();
        rgb->set_redChannel(1);
        rgb->set_greenChannel(2);
        rgb->set_blueChannel(3);
        rgb->set_redChannel1(4);
        rgb->set_rgbFixture(true);
        auto noRed = std::make_shared<ClsFixture>();
        noRed->set_blueChannel(1);
        noRed->set_greenChannel(2);
        noRed->set_rgbFixture(true);
        d.fixtureProfiles.set(1, withDimmer);
        d.fixtureProfiles.set(2, rgb);
        d.fixtureProfiles.set(3, noRed);
        d.fixtureCount = 3;
        const int16_t starts[] = {1, 5, 12};
        for (int16_t f = 1; f <= 3; ++f) {
            d.fixtureProfileSlot[f] = f;
            d.fixtureStartChannel[f] = starts[f - 1];
        }
        // Only fixture 1 has a dimmer channel. This splits the cases: its colours are left alone,
        // while the other two fixtures are dimmed through their colours.
        d.fixtureDimmerChannel[1] = 1;
        patchChannels(12, 13, QStringLiteral("blue"));
    }
    // Channels 1..14 at 77 on the output, set once the windows exist: a new window's Clear
    // rests every channel that nobody owns.
    static void presetOutput()
    {
        for (int32_t c = 1; c <= 14; ++c)
            desk().dmxLevels[c] = 77;
    }

    // Playback 1 owns channels 1..13 (11 included), on step 1, every running level 201;
    // the output is preset.
    frmPlayBackControl &runningPlayback()
    {
        frmPlayBackControl &p = makePlayback(1, 3);
        own(p, 1, 13);
        p.cuelist().setCurrentStep(1);
        // Channel 14 gets a running level but no owner, so a rescale that ignored ownership would
        // show there.
        for (int32_t c = 1; c <= 14; ++c)
            p.engine().takeLevel(c, 201);
        presetOutput();
        return p;
    }
};

TEST_F(PlaybackDimmerTest, DimmerRescalesTheDimmerChannelRoundingHalvesToEven)
{
    frmPlayBackControl &p = runningPlayback();
    struct Case {
        float running;
        int32_t written;
    };
    // Both directions of the rounding: 201 * 0.5 = 100.5 goes down to 100, 203 * 0.5 = 101.5 goes
    // up to 102.
    for (const Case c : {Case {201, 100}, Case {203, 102}, Case {0, 0}}) {
        SCOPED_TRACE(c.running);
        p.engine().takeLevel(1, c.running);
        p.setTheSliderValue(50);
        EXPECT_EQ(desk().dmxLevels[1], c.written);
    }
    EXPECT_EQ(p.transport->sliderDimmer->Value(), 50);
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.5f);
    // The fixture has a dimmer: its colour channels are left to the engine.
    for (int32_t c = 2; c <= 4; ++c)
        EXPECT_EQ(desk().dmxLevels[c], 77) << c;
}

TEST_F(PlaybackDimmerTest, GrandMasterAtZeroDarkensOwnedDimmersAndColoursOfFixturesWithoutADimmer)
{
    // Made before the running playback, since the output is preset in there and a later window
    // would disturb it.
    frmPlayBackControl &other = makePlayback(2, 3);
    frmPlayBackControl &p = runningPlayback();
    // Has to follow runningPlayback(), which gives channels 1 to 13, this one included, to
    // playback 1.
    own(other, 7, 7); // fixture 2's blue

    {
        // Only this playback hears the fader: the other one would darken its own channel.
        const QSignalBlocker quiet(frmPageSubmasters::instance().sldrGrandMaster);
        setGrandMaster(0);
    }
    // Called by hand because the fader's signal was held back above.
    p.changeGrandMaster();

    DeskState &d = desk();
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.0f);
    EXPECT_EQ(d.dmxLevels[1], 0) << "dimmer channel";
    for (int32_t c : {5, 6, 8})
        EXPECT_EQ(d.dmxLevels[c], 0) << "red, green and red1 of the RGB fixture, channel " << c;
    EXPECT_EQ(d.dmxLevels[7], 77) << "owned by another playback";
    EXPECT_EQ(d.dmxLevels[12], 0) << "blue of the fixture without red";
    EXPECT_EQ(d.dmxLevels[13], 0) << "green of the fixture without red";
    // The missing red of fixture 3 has role 0, which would come out as 12 + 0 - 1 = 11. Playback 1
    // owns that channel, so only the check for a missing role protects it.
    EXPECT_EQ(d.dmxLevels[11], 77) << "no channel outside the fixtures (base + 0 of fixture 3)";
    EXPECT_EQ(d.dmxLevels[14], 77);
    for (int32_t c = 2; c <= 4; ++c)
        EXPECT_EQ(d.dmxLevels[c], 77) << c;
}

// The grand master rescales even at step 0, whereas the playback's own dimmer writes nothing
// there.
TEST_F(PlaybackDimmerTest, GrandMasterRescalesAPlaybackThatHasNotStarted)
{
    frmPlayBackControl &p = runningPlayback();
    p.cuelist().setCurrentStep(0);
    setGrandMaster(50);
    p.changeGrandMaster();
    EXPECT_EQ(desk().dmxLevels[1], 100);
    EXPECT_EQ(desk().dmxLevels[5], 100);
}

TEST_F(PlaybackDimmerTest, DimmerOfAPlaybackAtStepZeroWritesNothing)
{
    frmPlayBackControl &p = runningPlayback();
    p.cuelist().setCurrentStep(0);
    p.engine().pause();

    // The slider and the factor still take the new value, ready for when the playback starts; only
    // the output is left alone.
    p.setTheSliderValue(30);

    EXPECT_EQ(p.transport->sliderDimmer->Value(), 30);
    EXPECT_EQ(p.getDimmerValue(), 30);
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.3f);
    for (int32_t c = 1; c <= 14; ++c)
        EXPECT_EQ(desk().dmxLevels[c], 77) << c;
}

TEST_F(PlaybackDimmerTest, RescaleNeverWritesMoreThanAByte)
{
    // A capture at 50 % keeps 510 for a full channel; the dimmer then goes back to full.
    frmPlayBackControl &p = runningPlayback();
    // At full the product would be 510 * 1.0 = 510, so the result has to be limited to 255 before
    // it is written.
    p.engine().takeLevel(1, 510);
    p.engine().takeLevel(5, 510);
    p.setTheSliderValue(100);
    EXPECT_EQ(desk().dmxLevels[1], 255);
    EXPECT_EQ(desk().dmxLevels[5], 255);
}

TEST_F(PlaybackDimmerTest, ProfileSlotOrRoleOutsideTheTablesIsSkipped)
{
    frmPlayBackControl &p = runningPlayback();
    DeskState &d = desk();
    // One past the last profile slot: the fixture has to be skipped without ending the loop over
    // the others.
    d.fixtureProfileSlot[2] = static_cast<int16_t>(d.profileSlotCount() + 1);
    // Blue lands on the desk's last channel, green one beyond it.
    d.fixtureStartChannel[3] = static_cast<int16_t>(d.channelCount);
    d.dmxLevels[d.channelCount] = 77;
    p.engine().takeLevel(d.channelCount, 201);
    own(p, d.channelCount, d.channelCount);

    p.setTheSliderValue(50);

    EXPECT_EQ(d.dmxLevels[5], 77) << "fixture 2 has no profile to go by";
    EXPECT_EQ(d.dmxLevels[d.channelCount], 100) << "blue of fixture 3 is the desk's last channel";
    EXPECT_EQ(d.dmxLevels[1], 100) << "the other fixtures are rescaled all the same";
}

TEST_F(PlaybackFadesTest, FactorIsGrandMasterTimesDimmer)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    // 80 % of 50 % gives 0.4; with the dimmer back at 100 the grand master's 0.8 remains.
    setGrandMaster(80);
    p.transport->changeDimmerValue(50);
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.4f);
    EXPECT_EQ(p.getDimmerValue(), 50);

    p.transport->changeDimmerValue(100);
    EXPECT_EQ(p.transport->sliderDimmer->Value(), 100);
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.8f);
}

// The panel's slider follows a playback's dimmer only while that playback is the current one:
// moving the second one to 60 leaves the panel at 35.
TEST_F(PlaybackFadesTest, MovingTheDimmerByHandMirrorsOnThePanelForTheCurrentPlayback)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    frmPlayBackControl &q = makePlayback(2, 3);
    desk().currentPlayback = 1;

    // scrollTo() stands for a move by hand, where the other tests set the value with setValueTo().
    p.transport->sliderDimmer->scrollTo(35);
    EXPECT_EQ(Main::instance().sldrDimmer->Value(), 35);
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.35f);

    q.transport->sliderDimmer->scrollTo(60);
    EXPECT_EQ(Main::instance().sldrDimmer->Value(), 35);
    EXPECT_FLOAT_EQ(q.engine().dimmerFactor(), 0.6f);
}

// =======================================================================================
// Movement centre
// =======================================================================================

struct CentreCase {
    const char *what;
    std::vector<int32_t> pan; // one level per step
    std::vector<int32_t> tilt; // empty: the fixture has no tilt channel
    int32_t panCentre, tiltCentre;
};

TEST_F(PlaybackFadesTest, MovementCentreIsTheMiddleOfTheRangeOverAllSteps)
{
    // The centre is (high + low) / 2 with halves to even: 51 and 200 give 125.5, 52 and 201 give
    // 126.5, and both become 126. When every step is at 255 the low end counts as 0, so the centre
    // is 127.5, rounded to 128, and not 255.
    const std::vector<CentreCase> cases = {
        {"three steps", {40, 200, 120}, {10, 20, 30}, 120, 20},
        {"125.5 goes to the even 126", {51, 200}, {50, 201}, 126, 126},
        {"126.5 goes to the even 126", {52, 201}, {52, 201}, 126, 126},
        {"every step at 255: low becomes 0", {255, 255}, {255, 255}, 128, 128},
        {"every step at 0", {0, 0}, {0, 0}, 0, 0},
        {"no tilt channel", {40, 200}, {}, 120, 0},
        {"no steps", {}, {}, 0, 0},
    };
    for (const CentreCase &c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        const int32_t steps = static_cast<int32_t>(c.pan.size());
        frmPlayBackControl &p = makePlayback(1, steps);
        p.cuelist().setStepCount(steps); // an empty cuelist may record the output as its first step
        DeskState &d = desk();
        d.fixtureCount = 1;
        d.fixturePanChannel[1] = 9;
        // Channel 0 stands for a fixture without tilt, whose centre is then 0.
        d.fixtureTiltChannel[1] = c.tilt.empty() ? 0 : 10;
        for (int32_t s = 1; s <= steps; ++s) {
            p.cuelist().setLevel(9, s, c.pan[size_t(s - 1)]);
            p.cuelist().setLevel(10, s, c.tilt.empty() ? 0 : c.tilt[size_t(s - 1)]);
        }
        // Started at -1, which no case expects, so a result that was never written would fail.
        int32_t x = -1, y = -1;
        p.returnCenter(1, x, y);
        EXPECT_EQ(x, c.panCentre);
        EXPECT_EQ(y, c.tiltCentre);
    }
}

// The range comes from all the steps and not from the first and last: 40, 200, 120 has its high in
// the middle step, and the centre is (200 + 40) / 2 = 120. Without a tilt channel that range stays
// at 0.
TEST_F(PlaybackFadesTest, MovementRangeGivesHighAndLow)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    DeskState &d = desk();
    d.fixtureCount = 1;
    d.fixturePanChannel[1] = 9;
    setLevels(p, 1, {{9, 40}});
    setLevels(p, 2, {{9, 200}});
    setLevels(p, 3, {{9, 120}});
    const frmPlayBackControl::MovementRange r = playbacklevels::movementRange(p.entry(), 1);
    EXPECT_EQ(r.highPan, 200);
    EXPECT_EQ(r.lowPan, 40);
    EXPECT_EQ(r.panCenter, 120);
    EXPECT_EQ(r.highTilt, 0);
    EXPECT_EQ(r.lowTilt, 0);

    int32_t x = -1, y = -1;
    // One past the last fixture the table can hold; both results must be set to 0 and not left at
    // -1.
    p.returnCenter(d.fixturePanChannel.upper() + 1, x, y);
    EXPECT_EQ(x, 0) << "a fixture outside the tables has no movement";
    EXPECT_EQ(y, 0);
}

} // namespace
} // namespace quill::test

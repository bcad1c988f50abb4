/*
 * Checks how a playback window's transport, grid and tempo controls work with its cuelist, its
 * engine and the programming panel. Step times become tick counts in the engine, these set the
 * ranges of the transition sliders, and the sliders are mirrored on the panel only for the desk's
 * current playback. In the other direction, scrubbing a slider pauses the engine and writes
 * levels, and the fade-time slider and the tap tempo write step times. The current and next step
 * and the times have to be set before the engine calculates a transition, and the sliders are
 * updated after that. Singletons such as the panel are shared, so flags set on them are put back.
 */
#include "core/DeskState.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/clsBpmTimer.h"
#include "desk/frmSequenceShortcuts.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/FakeMidiOutput.h"
#include "support/PlaybackFixture.h"
#include "support/PlaybackStart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

class PlaybackDisplayTest : public PlaybackFixture {
protected:
    // Makes the playback and also the desk's current one. Without the second step the panel would
    // ignore its sliders, times and labels.
    frmPlayBackControl &current(int32_t number, int32_t steps)
    {
        frmPlayBackControl &p = makePlayback(number, steps);
        desk().currentPlayback = number;
        return p;
    }
    static Main &panel() { return Main::instance(); }
};

// ---------------------------------------------------------------------------------------
// Transition sliders and the panel's bars
// ---------------------------------------------------------------------------------------

TEST_F(PlaybackDisplayTest, SliderRangesFollowTheTransitionAndPanelBarsGetOneMore)
{
    frmPlayBackControl &p = current(1, 4);
    // At 20 ticks a second: fades of 40 and 20 ticks, delays of 6 and 3.
    setFadeTimes(p, 2.0f, 1.0f);
    // The delays are set on step 1 alone, which is the step made current below. 0.3 s and 0.15 s
    // at 20 ticks a second give the 6 and 3 ticks.
    p.cuelist().setDelayUpTime(1, 0.3f);
    p.cuelist().setDelayDownTime(1, 0.15f);
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    ASSERT_TRUE(p.engine().calculateStepFadeValues().lengthsComputed);
    // Gives the delay slider an old range and an old position, so that the update has to replace
    // both: the maximum becomes 6 and the value goes back to 0.
    p.transport->pbDelayIn->setMinMax(0, 10);
    p.transport->pbDelayIn->setValueTo(5);
    p.transport->updateProgressBars();

    EXPECT_EQ(p.transport->pbFadeIn->Max(), 40);
    EXPECT_EQ(p.transport->pbFadeOut->Max(), 20);
    EXPECT_EQ(p.transport->pbDelayIn->Max(), 6);
    EXPECT_EQ(p.transport->pbDelayOut->Max(), 3);
    EXPECT_EQ(p.transport->pbDelayIn->Value(), 0);
    EXPECT_EQ(p.transport->pbDelayOut->Value(), 0);
    // Each panel bar gets the slider's maximum plus one, so 40, 20, 6 and 3 become 41, 21, 7 and
    // 4. A count may therefore go one tick past the length before the bar refuses it.
    EXPECT_EQ(panel().pBar[0]->maximum(), 41);
    EXPECT_EQ(panel().pBar[1]->maximum(), 21);
    EXPECT_EQ(panel().pBar[2]->maximum(), 7);
    EXPECT_EQ(panel().pBar[3]->maximum(), 4);
    EXPECT_EQ(panel().pBar[4]->value(), 0);
}

TEST_F(PlaybackDisplayTest, ABarRefusingAValueGrowsToHoldTheNext)
{
    frmPlayBackControl &p = current(1, 4);
    setFadeTimes(p, 2.0f, 1.0f); // 40 and 20 ticks
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    ASSERT_TRUE(p.engine().calculateStepFadeValues().lengthsComputed);
    p.transport->updateProgressBars();

    // The bar goes up to 20 + 1 = 21, so 21 is the last value that fits.
    p.transport->pbFadeOut_ValueChanged(21);
    EXPECT_EQ(panel().pBar[1]->value(), 21);
    // The fade-down count runs on past its length until the fade-up ends.
    p.transport->pbFadeOut_ValueChanged(22);
    // The refused 22 is not shown; it only raises the maximum to 23. The bar stays at 21 until the
    // next count, 23, which then fits without a further rise.
    EXPECT_EQ(panel().pBar[1]->maximum(), 23);
    EXPECT_EQ(panel().pBar[1]->value(), 21);
    p.transport->pbFadeOut_ValueChanged(23);
    EXPECT_EQ(panel().pBar[1]->value(), 23);
    EXPECT_EQ(panel().pBar[1]->maximum(), 23);
}

TEST_F(PlaybackDisplayTest, EachSliderMirrorsOnItsOwnColumnOnlyForTheCurrentPlayback)
{
    frmPlayBackControl &p = current(1, 4);
    frmPlayBackControl &other = makePlayback(2, 4);
    // A common maximum of 100 lets every value below through. It also differs from what an update
    // would set, so an update by the wrong playback would be noticed.
    for (DisplayBar *bar : panel().pBar)
        bar->setMaximum(100);
    p.transport->pbFadeIn_ValueChanged(11);
    p.transport->pbFadeOut_ValueChanged(12);
    p.transport->pbDelayIn_ValueChanged(13);
    p.transport->pbDelayOut_ValueChanged(14);
    // Comes from playback 2 while 1 is current. Bar 0 has to keep its 11, or two running playbacks
    // would overwrite each other on the panel.
    other.transport->pbFadeIn_ValueChanged(50);
    EXPECT_EQ(panel().pBar[0]->value(), 11);
    EXPECT_EQ(panel().pBar[1]->value(), 12);
    EXPECT_EQ(panel().pBar[2]->value(), 13);
    EXPECT_EQ(panel().pBar[3]->value(), 14);

    other.transport->updateProgressBars();
    EXPECT_EQ(panel().pBar[0]->maximum(), 100);
}

// ---------------------------------------------------------------------------------------
// Scrubbing by hand
// ---------------------------------------------------------------------------------------

struct ScrubCase {
    const char *name;
    bool fadeOutChannel; // intensity or colour: scaled by the dimmer factor
    // From 0 to 1; the test turns it into a percentage for the dimmer slider.
    float dimmerFactor;
    // The DMX level expected half way, which is the running level of 100 times the dimmer factor
    // for an intensity channel and the plain 100 for any other.
    int32_t written;
};

class PlaybackScrubTest : public PlaybackDisplayTest, public ::testing::WithParamInterface<ScrubCase> { };

TEST_P(PlaybackScrubTest, HalfWayUpAChannelGoingFrom0To200Over40Ticks)
{
    const ScrubCase &c = GetParam();
    frmPlayBackControl &p = current(1, 4);
    patchChannels(1, 1, QStringLiteral("dimmer"), true, c.fadeOutChannel);
    own(p, 1, 1);
    setLevels(p, 1, {{1, 0}});
    setLevels(p, 2, {{1, 200}});
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    setFadeTimes(p, 2.0f, 2.0f); // 40 ticks: 5 a tick
    ASSERT_TRUE(p.engine().calculateStepFadeValues().lengthsComputed);
    // The increment is the old level minus the new one, divided by the ticks: (0 - 200) / 40 = -5.
    // A rising channel therefore has a negative increment and a falling one a positive.
    ASSERT_FLOAT_EQ(p.engine().fadeUpIncrement(1), -200.0f / 40.0f);
    p.transport->sliderDimmer->setValueTo(static_cast<int32_t>(std::lround(c.dimmerFactor * 100)));
    // A fade already marked as run out and an engine that runs: scrubbing has to clear the mark
    // and pause the engine.
    p.engine().markRunOut(Transition::FadeUp);
    p.transport->pbFadeIn->setMinMax(0, 40);
    p.engine().resume();

    p.transport->pbFadeIn->dragStart();
    EXPECT_EQ(p.engine().timerStatus(), 0) << "the engine pauses while the fade is held";
    // At tick 20 the level is 0 + 20 * 5 = 100. With the dimmer at half, 50 goes to the output for
    // an intensity channel.
    p.transport->pbFadeIn->scrollTo(20);

    EXPECT_EQ(desk().dmxLevels[1], c.written);
    // The running level is kept without the dimmer factor, so it is 100 in all three cases. If it
    // held the scaled value, the factor would be applied a second time later on.
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 100);
    EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 20);
    EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);
}

// The case names become part of the test names, for which GoogleTest allows only letters, digits
// and underscores. The third case shows that a channel which is not faded out ignores the dimmer.
INSTANTIATE_TEST_SUITE_P(Cases, PlaybackScrubTest,
    ::testing::Values(ScrubCase {"intensityFull", true, 1.0f, 100},
        ScrubCase {"intensityHalf", true, 0.5f, 50}, ScrubCase {"otherChannelHalf", false, 0.5f, 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlaybackDisplayTest, ScrubbingWritesOnlyOwnedFadedChannelsThatMoveThatWay)
{
    frmPlayBackControl &p = current(1, 4);
    patchChannels(1, 6);
    own(p, 1, 5);
    // 1 goes down; 2 goes up; 3 is held lone by the desk; 4 is owned by another playback
    // (below); 5 is in the same place in both steps; 6 is not owned.
    setLevels(p, 1, {{1, 200}, {2, 0}, {3, 200}, {4, 200}, {5, 80}, {6, 200}});
    setLevels(p, 2, {{1, 0}, {2, 100}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    setFadeTimes(p, 2.0f, 2.0f); // 40 ticks: 5 a tick down, 2.5 up
    ASSERT_TRUE(p.engine().calculateStepFadeValues().lengthsComputed);
    // The increments are worked out before the lone and owner marks are set, so these channels
    // would move if scrubbing did not check the marks itself. The same goes for channel 6, which
    // has an increment without being owned.
    for (int32_t ch : {1, 3, 4, 6})
        ASSERT_FLOAT_EQ(p.engine().fadeDownIncrement(ch), 5.0f) << ch;
    ASSERT_FLOAT_EQ(p.engine().fadeUpIncrement(2), -2.5f);
    // Step 2 edited since: channel 5 keeps its increment but stays where it is.
    setLevels(p, 2, {{5, 80}});
    // Channel 5 still has (80 - 0) / 40 = 2 from the first calculation. It must nevertheless stay,
    // because its levels in the two steps are now equal, so the increment alone does not decide.
    ASSERT_GT(p.engine().fadeDownIncrement(5), 0.0f);
    desk().loneChannel[3] = true;
    desk().channelOwnerPlayback[4] = 7;
    // A level of 17 is neither a start nor an end level, so any write to a channel that should be
    // left alone is seen.
    for (int32_t ch = 1; ch <= 6; ++ch)
        desk().dmxLevels[ch] = 17;
    // The pair of steps is set again after the edit of step 2, so that the scrub certainly goes
    // from 1 to 2.
    p.cuelist().setCurrentStep(1);
    p.cuelist().setNextStep(2);
    p.transport->pbFadeOut->setMinMax(0, 40);
    p.engine().resume();

    p.transport->pbFadeOut->dragStart();
    // 30 ticks down at 5 each: 200 - 150 = 50 for channel 1. Channel 2 has an increment too, but
    // it rises and belongs to the other slider.
    p.transport->pbFadeOut->scrollTo(30);

    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(desk().dmxLevels[1], 50);
    EXPECT_FLOAT_EQ(p.engine().runningLevel(1), 50);
    EXPECT_EQ(p.engine().counter(Transition::FadeDown).count, 30);
    for (int32_t ch : {2, 3, 4, 5, 6})
        EXPECT_EQ(desk().dmxLevels[ch], 17) << "channel " << ch;
}

TEST_F(PlaybackDisplayTest, ScrubbingADelaySetsItsCountAndPausesTheEngine)
{
    frmPlayBackControl &p = current(1, 4);
    p.transport->pbDelayIn->setMinMax(0, 10);
    p.transport->pbDelayOut->setMinMax(0, 10);
    p.engine().resume();
    p.engine().markRunOut(Transition::DelayUp);
    // No dragStart comes first: for a delay, scrolling alone pauses the engine, sets the count and
    // clears the run-out mark.
    p.transport->pbDelayIn->scrollTo(3);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(p.engine().counter(Transition::DelayUp).count, 3);
    EXPECT_FALSE(p.engine().counter(Transition::DelayUp).runOut);

    // Started again because the first scrub stopped the engine; otherwise the pause by the second
    // slider would prove nothing.
    p.engine().resume();
    p.transport->pbDelayOut->scrollTo(7);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(p.engine().counter(Transition::DelayDown).count, 7);
}

// ---------------------------------------------------------------------------------------
// Trigger mode
// ---------------------------------------------------------------------------------------

TEST_F(PlaybackDisplayTest, PlayTriggerStopsAutoAdvanceAndTheOtherTwoRestoreIt)
{
    frmPlayBackControl &p = current(1, 4);
    p.optMode[1]->click();
    EXPECT_FALSE(p.engine().autoAdvance());
    p.optMode[2]->click();
    EXPECT_TRUE(p.engine().autoAdvance());
    // Back to option 1, so that option 0 also has to restore the advance from off and does not
    // simply find it on.
    p.optMode[1]->click();
    p.optMode[0]->click();
    EXPECT_TRUE(p.engine().autoAdvance());
}

TEST_F(PlaybackDisplayTest, GridMouseDownSelectsCellsFreely)
{
    frmPlayBackControl &p = current(1, 4);
    // Starts from whole rows and a single selection, the opposite of what the mouse press has to
    // set, so that both changes are visible.
    p.msfgSequenceDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.msfgSequenceDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    p.grid->msfgSequenceDetail_MouseDown();
    EXPECT_EQ(p.msfgSequenceDetail->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_EQ(p.msfgSequenceDetail->selectionMode(), QAbstractItemView::ContiguousSelection);
}

// ---------------------------------------------------------------------------------------
// The current playback on the programming panel
// ---------------------------------------------------------------------------------------

class PanelDisplayTest : public PlaybackDisplayTest {
protected:
    void SetUp() override
    {
        PlaybackDisplayTest::SetUp();
        auto midi = std::make_unique<FakeMidiOutput>();
        // The plain pointer is taken before ownership moves to the installed output. It serves
        // only to read the messages and is valid as long as that output exists.
        midi_ = midi.get();
        installMidiOutput(std::move(midi));
        frmTop::instance().QuillmoraControlWing = true;
    }
    // Step 3 of 12 with distinct times.
    frmPlayBackControl &stepThreeOfTwelve(int32_t number)
    {
        // The times differ from each other and the delay down is 0, so each box of the panel can
        // be traced to its table and a zero is seen to be shown as "0".
        frmPlayBackControl &p = current(number, 12);
        p.cuelist().setCurrentStep(3);
        p.cuelist().setFadeUpTime(3, 0.6f);
        p.cuelist().setFadeDownTime(3, 1.5f);
        p.cuelist().setDelayUpTime(3, 0.25f);
        p.cuelist().setDelayDownTime(3, 0);
        p.cuelist().setFollowTime(3, 2);
        p.cuelist().setNextScene(3, 5);
        // A new window's Clear switches the wing's indicators off; only what the display
        // sends counts here.
        midi_->messages.clear();
        return p;
    }
    // Reads the boxes in their panel order: fade up, fade down, delay up, delay down, follow time
    // and next scene.
    std::vector<QString> timeBoxes() const
    {
        std::vector<QString> texts;
        for (QLineEdit *box : panel().txtfadeTime)
            texts.push_back(box->text());
        return texts;
    }
    FakeMidiOutput *midi_ = nullptr;
};

TEST_F(PanelDisplayTest, MainPlaybackShowsStepTimesAndAutoGoRunningOnByItself)
{
    frmPlayBackControl &p = stepThreeOfTwelve(2);
    p.showFadetimeOnMain();

    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("3:12"));
    EXPECT_EQ(panel().stepNumber->text(), QStringLiteral("3:12"));
    const std::vector<QString> expected {QStringLiteral("0.6"), QStringLiteral("1.5"), QStringLiteral("0.25"),
        QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5")};
    EXPECT_EQ(timeBoxes(), expected);
    // A step that does not wait for GO lights the auto-go button, and its next scene 5 appears in
    // the last box.
    EXPECT_EQ(panel().cmdAutoFollow->themeColor(), 255);
    ASSERT_EQ(midi_->messages.size(), 1u);
    // 0x90 is the MIDI status byte for note on, channel 1. The wing gets exactly one message for
    // one display.
    EXPECT_EQ(midi_->messages[0][0], 0x90);
}

TEST_F(PanelDisplayTest, StepWaitingForGoDarkensAutoGo)
{
    frmPlayBackControl &p = stepThreeOfTwelve(2);
    p.cuelist().setWaitForGo(3, true);
    p.cuelist().setNextScene(3, 0);
    p.showFadetimeOnMain();
    // The dark button goes with 0x80 below, the MIDI note off on the same channel. A next scene of
    // 0 is shown as "0" and does not leave the box blank.
    EXPECT_EQ(panel().cmdAutoFollow->themeColor(), 0);
    EXPECT_EQ(panel().txtfadeTime[5]->text(), QStringLiteral("0"));
    ASSERT_EQ(midi_->messages.size(), 1u);
    EXPECT_EQ(midi_->messages[0][0], 0x80);
}

TEST_F(PanelDisplayTest, PlaybackNineUpdatesItsLabelsButNotTheTimeBoxes)
{
    // Read before the playback is made, so the comparison also covers anything its creation might
    // write to the boxes.
    const std::vector<QString> before = timeBoxes();
    frmPlayBackControl &p = stepThreeOfTwelve(9);
    p.showFadetimeOnMain();
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("3:12"));
    EXPECT_EQ(panel().stepNumber->text(), QStringLiteral("3:12"));
    // Playback 9 is not a main playback, so both step labels follow it but the boxes and the wing
    // stay as they were, without any message.
    EXPECT_EQ(timeBoxes(), before);
    EXPECT_TRUE(midi_->messages.empty());
}

TEST_F(PanelDisplayTest, RecordingAndStepsOutsideTheCuelistLeaveTheTimeBoxes)
{
    const std::vector<QString> before = timeBoxes();
    frmPlayBackControl &p = stepThreeOfTwelve(2);
    // The step is valid here, so only the recording keeps the times away from the boxes.
    p.engine().beginSceneRecording();
    p.showFadetimeOnMain();
    EXPECT_EQ(timeBoxes(), before);

    p.engine().endSceneRecording();
    // One past the last of the 12 steps. The label still shows the number as it is, 13:12, while
    // the boxes are not filled from a slot outside the cuelist.
    p.cuelist().setCurrentStep(13);
    p.showFadetimeOnMain();
    EXPECT_EQ(timeBoxes(), before);
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("13:12"));
}

TEST_F(PanelDisplayTest, APlaybackThatIsNotCurrentShowsNothing)
{
    frmPlayBackControl &p = stepThreeOfTwelve(2);
    // The helper has just made playback 2 current, so this has to come after it. Both labels then
    // stay at their starting "0", the playback's own label included.
    desk().currentPlayback = 1;
    p.showFadetimeOnMain();
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(panel().stepNumber->text(), QStringLiteral("0"));
}

TEST_F(PanelDisplayTest, PriorityTenLocksTheThirteenControlsAndLowerPriorityUnlocks)
{
    Main &m = panel();
    // Of the two create buttons only the second is locked; the first stays enabled and is checked
    // apart from the list. A control added to the lock has to be added here too.
    const std::vector<QWidget *> locked {m.BT_OFf, m.cmdCreateNew[1], m.cmdPause, m.cmdAutoFollow,
        m.cmdSaveChanges, m.StepFoward, m.StepPrevious, m.bt_store, m.cmdRecordAndAddScene, m.cmdSceneList,
        m.cmdEdit, m.cmdShowProperties, m.BTON};

    frmPlayBackControl &ten = stepThreeOfTwelve(1);
    ten.playbackPriority = 10;
    ten.showFadetimeOnMain();
    for (QWidget *w : locked)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(m.cmdCreateNew[0]->isEnabled());
    EXPECT_EQ(m.printedText, QStringLiteral("LOCKED"));

    // A second playback with the default priority becomes current. Its display must enable the
    // controls again and remove the printed text, or the panel would stay locked by a playback
    // that is no longer current.
    frmPlayBackControl &five = current(2, 4);
    five.cuelist().setCurrentStep(1);
    five.showFadetimeOnMain();
    for (QWidget *w : locked)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(m.printedText.isEmpty());
}

TEST_F(PanelDisplayTest, CommandCaptionAndSceneName)
{
    frmPlayBackControl &p = current(1, 6);
    p.cuelist().setCurrentStep(4);
    p.showFadetimeOnMain();
    EXPECT_EQ(panel().cmdShowProperties->text(), QStringLiteral("Command"));
    // A step without a name is shown under its number, and a step without a command gives the
    // general caption.
    EXPECT_EQ(panel().txtSequenceDetails->text(), QStringLiteral("Scene 4"));

    // The command on the current step changes the caption to "Goto Step". The blanks around the
    // scene name are trimmed for the display.
    p.cuelist().setCommand(4, QStringLiteral("4,2,,"));
    p.cuelist().setSceneName(4, QStringLiteral("  Chorus   "));
    p.showFadetimeOnMain();
    EXPECT_EQ(panel().cmdShowProperties->text(), QStringLiteral("Goto Step"));
    EXPECT_EQ(panel().txtSequenceDetails->text(), QStringLiteral("Chorus"));
}

// ---------------------------------------------------------------------------------------
// Master fade-time slider
// ---------------------------------------------------------------------------------------

struct FadeTimeCase {
    const char *name;
    int32_t value;
    // The engine's timer interval. The rows for 1000 at 50 and 25 ms give the same results, which
    // shows that the slider stands for time and not for ticks.
    int32_t intervalMs;
    float seconds;
    const char *secondsText;
    // The slider writes the tempo with a leading blank, which the comparison includes.
    const char *bpmText;
    int32_t tapTempo; // the tap tempo after the move; 1 = never reset
};

class FadeTimeSliderTest : public PlaybackDisplayTest, public ::testing::WithParamInterface<FadeTimeCase> { };

TEST_P(FadeTimeSliderTest, ValueGivesFadeTimeAndTempo)
{
    const FadeTimeCase &c = GetParam();
    setTickInterval(c.intervalMs);
    frmPlayBackControl &p = current(1, 4);
    // A step has to be current, because a playback still at step 0 ignores the slider.
    p.cuelist().setCurrentStep(1);
    // One unit is 0.6 ms, so 1000 gives 0.6 s and 60 / 0.6 = 100 BPM. For 833 the product is
    // 0.4998 s, which comes out as 0.5 s and 120 BPM.
    p.transport->vsliderFadeTime->scrollTo(c.value);

    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), c.seconds);
    EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(1), c.seconds);
    EXPECT_EQ(panel().txtfadeTime[0]->text(), QLatin1String(c.secondsText));
    EXPECT_EQ(panel().txtfadeTime[1]->text(), QLatin1String(c.secondsText));
    EXPECT_EQ(p.transport->lblBPM->text(), QLatin1String(c.bpmText));
    EXPECT_EQ(p.bpmTimer().myBpm(), c.tapTempo);
}

// The ends of the range are included. At 0 the time is 0 and the label shows a very high tempo,
// but the tap tempo keeps its starting 1. At 5000 the time is 3 s and the tempo 20.
INSTANTIATE_TEST_SUITE_P(Cases, FadeTimeSliderTest,
    ::testing::Values(FadeTimeCase {"v1000at50ms", 1000, 50, 0.6f, "0.6", " 100", 100},
        FadeTimeCase {"v1000at25ms", 1000, 25, 0.6f, "0.6", " 100", 100},
        FadeTimeCase {"v833at33ms", 833, 33, 0.5f, "0.5", " 120", 120},
        FadeTimeCase {"zero", 0, 50, 0.0f, "0", " 600000", 1},
        FadeTimeCase {"v5000", 5000, 50, 3.0f, "3", " 20", 20}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlaybackDisplayTest, FadeTimeOfAnotherPlaybackLeavesThePanelBoxes)
{
    frmPlayBackControl &p = makePlayback(2, 4);
    desk().currentPlayback = 1;
    p.cuelist().setCurrentStep(1);
    panel().txtfadeTime[0]->setText(QStringLiteral("kept"));
    // 3000 units are 1.8 s. The playback's own step takes the time although it is not the current
    // playback; only the panel's box is left alone.
    p.transport->vsliderFadeTime->scrollTo(3000);
    EXPECT_EQ(panel().txtfadeTime[0]->text(), QStringLiteral("kept"));
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 1.8f);
}

TEST_F(PlaybackDisplayTest, PlaybackThatHasNotStartedIgnoresTheSlider)
{
    frmPlayBackControl &p = current(1, 4);
    setFadeTimes(p, 1.0f, 1.0f);
    // No current step was set, so the playback counts as not started: neither the times nor the
    // tempo label may change.
    p.transport->vsliderFadeTime->scrollTo(4000);
    for (int s = 0; s <= p.cuelist().upperStep(); ++s)
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(s), 1.0f);
    EXPECT_EQ(p.transport->lblBPM->text(), QStringLiteral("60"));
}

TEST_F(PlaybackDisplayTest, StoppedPlaybackGetsTheTimeForItsCurrentStepOnly)
{
    frmPlayBackControl &p = current(1, 4);
    setFadeTimes(p, 1.0f, 1.0f);
    p.cuelist().setCurrentStep(2);
    p.transport->vsliderFadeTime->scrollTo(1500); // 0.9 s
    // Goes through every slot, entry 0 and the spare ones included, so a write beyond step 2 would
    // be caught. The stored times have to stay at 1.0 as well.
    for (int s = 0; s <= p.cuelist().upperStep(); ++s) {
        const float expected = s == 2 ? 0.9f : 1.0f;
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(s), expected) << "step " << s;
        EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(s), expected) << "step " << s;
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(s), 1.0f) << "step " << s;
    }
    // A stopped playback keeps its counts: its next GO fades with the new time.
    EXPECT_FALSE(p.engine().counter(Transition::FadeUp).runOut);
    EXPECT_FALSE(p.engine().counter(Transition::FadeDown).runOut);
}

TEST_F(PlaybackDisplayTest, RunningPlaybackGetsTheTimeForEveryStepAndTheSlotAfterTheLast)
{
    frmPlayBackControl &p = current(1, 4);
    setFadeTimes(p, 1.0f, 1.0f);
    p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    // Fades of 1 s last 20 ticks, so after 5 ticks the transition is well under way when the
    // slider moves.
    startFrom(p, 2, 3); // fades of 20 ticks
    tick(p, 5);
    ASSERT_EQ(p.engine().counter(Transition::FadeUp).count, 5);
    p.transport->vsliderFadeTime->scrollTo(1500);
    for (int s = 0; s <= p.cuelist().upperStep(); ++s) {
        // With 4 steps the slots 1 to 5 get 1500 * 0.6 ms = 0.9 s. Entry 0 and the slots after 5
        // stay at 1.0.
        const float expected = s >= 1 && s <= 5 ? 0.9f : 1.0f;
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(s), expected) << "step " << s;
        EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(s), expected) << "step " << s;
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(s), 1.0f) << "step " << s;
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(s), 1.0f) << "step " << s;
    }
    // The running fades end on the next tick; the next transition takes the new time.
    EXPECT_TRUE(p.engine().counter(Transition::FadeUp).runOut);
    EXPECT_TRUE(p.engine().counter(Transition::FadeDown).runOut);
    // Only the two fades are cut short; the delay keeps its state.
    EXPECT_FALSE(p.engine().counter(Transition::DelayUp).runOut);
}

TEST_F(PlaybackDisplayTest, HoldingThePanelFadeWritesTheStoredTimesOfEveryStepToo)
{
    frmPlayBackControl &p = current(1, 4);
    setFadeTimes(p, 1.0f, 1.0f);
    p.cuelist().setCurrentStep(1);
    p.engine().resume();
    // The panel outlives this playback, so the flag is set back right after the move. Left on, it
    // would make later slider moves overwrite stored times too.
    panel().mouseDownOnFade = true;
    p.transport->vsliderFadeTime->scrollTo(500); // 0.3 s
    panel().mouseDownOnFade = false;
    for (int s = 1; s <= 5; ++s) {
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(s), 0.3f) << "step " << s;
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(s), 0.3f) << "step " << s;
    }
    // Entry 0 and slot 6 lie on either side of the written range 1 to 5 and keep their 1.0.
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(0), 1.0f);
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(6), 1.0f);
}

// ---------------------------------------------------------------------------------------
// Tempo to slider
// ---------------------------------------------------------------------------------------

TEST_F(PlaybackDisplayTest, SlowTempoOnAudioGivesTheLongestFade)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    // Option 2 is the audio trigger, with which a tempo reaches the playback without the global
    // option.
    p.optMode[2]->setChecked(true);
    int32_t bpm = 15;
    p.setFadeTimeSlider(bpm);
    // 15 BPM would need 4 s, or about 6667 units, so the slider stops at 5000 and the steps get 3
    // s. The tap tempo still ends at the requested 15, not at the 20 that a slider at 5000 gives
    // by itself.
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 5000);
    EXPECT_FALSE(p.engine().useSequenceFadeTime());
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 3.0f);
    EXPECT_EQ(p.bpmTimer().myBpm(), 15);
}

TEST_F(PlaybackDisplayTest, TempoReachesANonAudioPlaybackOnlyWithGlobal)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    int32_t bpm = 120;
    p.setFadeTimeSlider(bpm);
    // The playback is not on audio and the global option is off, so the tempo is dropped
    // completely: the slider, the sequence times and the tap tempo keep their starting values.
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 1000);
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_EQ(p.bpmTimer().myBpm(), 1);

    frmSequenceShortcuts::instance().optAllGlobal = true;
    p.setFadeTimeSlider(bpm);
    // 100000 / 120 is 833.3, cut to 833, which stands for 0.5 s and is shown as 120 again.
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 833);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 0.5f);
    EXPECT_EQ(p.transport->lblBPM->text(), QStringLiteral(" 120"));
    EXPECT_EQ(p.bpmTimer().myBpm(), 120);
    // The option sits on a shared window and has to be off for the tests that follow. The checks
    // above are EXPECTs, so this line is reached even if one of them fails.
    frmSequenceShortcuts::instance().optAllGlobal = false;
}

TEST_F(PlaybackDisplayTest, SameTempoTwiceOnlyResetsTheTapTempoUnlessJustSwitchedToAudio)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    p.optMode[2]->setChecked(true);
    int32_t bpm = 120;
    p.setFadeTimeSlider(bpm);
    ASSERT_EQ(p.transport->vsliderFadeTime->Value(), 833);

    // The option, the time and the tap tempo are all moved away from what 120 BPM would give. The
    // same tempo then brings back only the tap tempo and leaves the other two.
    p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, true);
    p.cuelist().setFadeUpTime(1, 2.0f);
    p.bpmTimer().resetBPM(90);
    p.setFadeTimeSlider(bpm);
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 2.0f);
    EXPECT_EQ(p.bpmTimer().myBpm(), 120);

    // The flag asks for the tempo to be applied once, even though the slider is already at 833. It
    // is used up by the call, so a further equal tempo would again reset the tap tempo only.
    p.applyBpmFadeTime = true;
    p.setFadeTimeSlider(bpm);
    EXPECT_FALSE(p.engine().useSequenceFadeTime());
    EXPECT_FALSE(p.applyBpmFadeTime);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 0.5f);
}

TEST_F(PlaybackDisplayTest, TempoZeroChangesNothing)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    p.optMode[2]->setChecked(true);
    // The playback is on audio, so a tempo would normally get through. With 0 there is no fade
    // time to work out, and even the tap tempo keeps its 77.
    p.bpmTimer().resetBPM(77);
    int32_t bpm = 0;
    p.setFadeTimeSlider(bpm);
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 1000);
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_EQ(p.bpmTimer().myBpm(), 77);
}

// ---------------------------------------------------------------------------------------
// Scene-name box and shortcut frame
// ---------------------------------------------------------------------------------------

TEST_F(PlaybackDisplayTest, EnterNamesTheCurrentStepWhicheverRowShowsTheBox)
{
    frmPlayBackControl &p = current(1, 6);
    p.msfgSequenceDetail->setRowCount(7);
    p.msfgSequenceDetail->setColumnCount(4);
    // The current cell is in row 5 while step 3 is current, so the two targets can be told apart:
    // the name goes to step 3 and the text to the cell.
    p.msfgSequenceDetail->setCurrentCell(5, 2);
    p.cuelist().setCurrentStep(3);
    p.txtSceneName->setText(QStringLiteral("Finale"));
    p.txtSceneName->show();

    // 65 is the key code of the letter A and 13 that of Enter. Only Enter takes over the text and
    // hides the box.
    p.grid->txtSceneName_KeyUp(65);
    EXPECT_TRUE(p.cuelist().sceneName(3).isEmpty());
    EXPECT_FALSE(p.txtSceneName->isHidden());

    p.grid->txtSceneName_KeyUp(13);
    EXPECT_EQ(p.cuelist().sceneName(3), QStringLiteral("Finale"));
    // A table cell that was never written has no item, so this has to stop the test before the
    // text is read through a null pointer.
    ASSERT_NE(p.msfgSequenceDetail->item(5, 2), nullptr);
    EXPECT_EQ(p.msfgSequenceDetail->item(5, 2)->text(), QStringLiteral("Finale"));
    EXPECT_TRUE(p.txtSceneName->isHidden());
}

TEST_F(PlaybackDisplayTest, EnterOnAGridWithoutCurrentCellStillNamesTheStep)
{
    frmPlayBackControl &p = current(1, 6);
    p.cuelist().setCurrentStep(2);
    p.txtSceneName->setText(QStringLiteral("Intro"));
    // There is no cell to write the text to, since none is current. The name has to reach the
    // cuelist all the same.
    p.grid->txtSceneName_KeyUp(13);
    EXPECT_EQ(p.cuelist().sceneName(2), QStringLiteral("Intro"));
}

TEST_F(PlaybackDisplayTest, DeskKeysAreNotPreviewedWhileTheNameBoxHasTheFocus)
{
    frmPlayBackControl &p = current(1, 4);
    // While the box has the focus, letters belong to the scene name, so the window's key preview
    // is off and comes back when the focus leaves.
    p.grid->txtSceneName_GotFocus();
    EXPECT_FALSE(p.KeyPreview);
    p.grid->txtSceneName_LostFocus();
    EXPECT_TRUE(p.KeyPreview);
}

TEST_F(PlaybackDisplayTest, ShortcutBarMovesTheShortcutButtonsAndHidesTheHorizontalBar)
{
    frmPlayBackControl &p = current(1, 4);
    auto *shortcut = new QPushButton(p.frmShorstcuts);
    // The Tag marks a button as one that scrolls. The second button has none and must stay in
    // place.
    shortcut->setProperty("Tag", QStringLiteral("Shortcut"));
    shortcut->move(10, 100);
    auto *other = new QPushButton(p.frmShorstcuts);
    other->move(10, 100);

    // At 15 twips to a pixel, 150 twips are 10 pixels, so the button moves from 100 to 90.
    p.VScroll1->setValue(150); // twips
    EXPECT_EQ(shortcut->y(), 90);
    EXPECT_EQ(other->y(), 100);
    EXPECT_TRUE(p.HScroll1->isHidden());
}

// ---------------------------------------------------------------------------------------
// Tap tempo on the playback
// ---------------------------------------------------------------------------------------

TEST_F(PlaybackDisplayTest, FirstTapGoesToTheLongestFadeAndShowsItsTempo)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    clock().advanceMs(1000);
    // The first press has no earlier tap to measure against, so the tempo is still its starting 1.
    // That asks for a fade far beyond the range, the slider stops at 5000, and this move sets the
    // tempo to 20 and fills all eight ring slots with it.
    p.transport->cmbBeatSync_Click();
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 5000);
    EXPECT_EQ(p.transport->lblBPM->text(), QStringLiteral(" 20"));
    EXPECT_EQ(p.bpmTimer().myBpm(), 20);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_FLOAT_EQ(p.bpmTimer().tapBpm(slot), 20);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 3.0f);
}

TEST_F(PlaybackDisplayTest, OneTapAt200FromAFullRingAt120Gives130)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    clsBpmTimer &timer = p.bpmTimer();
    // lastTapTick reads 0 as long as nothing was tapped, so the clock is moved on before the first
    // tap. That tap measures nothing; the eight that follow, 500 ms apart, fill the ring with 120
    // BPM.
    clock().advanceMs(10);
    timer.beatPressed();
    for (int i = 0; i < 8; ++i) {
        clock().advanceMs(500);
        timer.beatPressed();
    }
    ASSERT_EQ(timer.tapCount(), 8);
    p.transport->vsliderFadeTime->scrollTo(833);
    ASSERT_EQ(p.transport->lblBPM->text(), QStringLiteral(" 120"));

    // 300 ms are 200 BPM. It replaces one of the eight slots: (7 * 120 + 200) / 8 = 130, and
    // 100000 / 130 is 769 on the slider.
    clock().advanceMs(300);
    p.transport->cmbBeatSync_Click();
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 769);
    EXPECT_EQ(p.transport->lblBPM->text(), QStringLiteral(" 130"));
}

TEST_F(PlaybackDisplayTest, TapWithTempoZeroLeavesTheSlider)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    // With the usual starting tempo of 1 a first press would send the slider to 5000, as in
    // FirstTapGoesToTheLongestFadeAndShowsItsTempo. A tempo of 0 leaves it at 1000.
    p.bpmTimer().resetBPM(0);
    p.transport->cmbBeatSync_Click(); // a first press measures nothing: the tempo stays 0
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 1000);
    EXPECT_EQ(p.transport->lblBPM->text(), QStringLiteral("0"));
}

TEST_F(PlaybackDisplayTest, RightButtonHoldsTheEngineAndItsReleaseRestartsItOnATap)
{
    frmPlayBackControl &p = current(1, 4);
    p.cuelist().setCurrentStep(1);
    p.engine().resume();
    // Button 1 is the left one and does nothing on its press; button 2, the right one, stops the
    // engine.
    p.transport->cmbBeatSync_MouseDown(1);
    EXPECT_EQ(p.engine().timerStatus(), -1);
    p.transport->cmbBeatSync_MouseDown(2);
    EXPECT_EQ(p.engine().timerStatus(), 0);

    clock().advanceMs(400);
    // Releasing the left button neither starts the engine nor counts as a tap, so the last tap
    // tick is still 0.
    p.transport->cmbBeatSync_MouseUp(1);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(p.bpmTimer().lastTapTick(), 0);

    p.transport->cmbBeatSync_MouseUp(2);
    EXPECT_EQ(p.engine().timerStatus(), -1);
    EXPECT_EQ(p.bpmTimer().lastTapTick(), 400) << "the release counts as a tap";
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 5000);
}

} // namespace
} // namespace quill::test

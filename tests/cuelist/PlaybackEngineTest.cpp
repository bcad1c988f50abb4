// The playback engine as the playback window runs it: what its ticks leave for the window
// to show (the transition sliders, the panel's step display and hold bar, the shortcut
// buttons' fade-out), the submaster panel's memories of a step change, the end of a
// fade-out with the windows it hides, the output clock's interval on the sliders and the
// step fade error the transport pane logs. The engine itself is tested without a window
// in PlaybackEngineTickTest and, ticked through the desk's set, in PlaybackSetEngineTest.
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "masters/Submaster.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"
#include "support/PlaybackStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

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
    EXPECT_EQ(p.transport->pbFadeOut->Value(), 20);
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 30);
    tick(p, 10);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.engine().counter(Transition::FadeUp).count, 0);
    EXPECT_EQ(p.engine().counter(Transition::FadeDown).count, 0);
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

// ---- step changes ----------------------------------------------------------------------

TEST_F(PlaybackEngineTest, StepChangeCutsOwnedChannelsAndFillsTheMasterMemories)
{
    patchChannels(1, 3);
    patchChannels(4, 4, QStringLiteral("none"));
    auto &p = makePlayback(1, 3);
    own(p, 1, 2);
    auto &other = makePlayback(2, 1);
    own(other, 3, 3);
    setLevels(p, 2, {{1, 200}, {2, 40}, {3, 90}, {4, 60}});
    p.transport->sliderDimmer->setValueTo(50);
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
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("2:3"));
}

TEST_F(
    PlaybackEngineTest, AStepLevelBeyondSixteenBitsFailsTheStepChangeAfterThePanelMemoryTookTheLevelsBeforeIt)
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

// ---- cuts ------------------------------------------------------------------------------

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
    EXPECT_EQ(p.transport->pbFadeIn->Value(), p.transport->pbFadeIn->Max());
    EXPECT_EQ(p.transport->pbDelayOut->Value(), 0); // not counted this tick
    EXPECT_EQ(dmx(1), 255);
    EXPECT_EQ(p.cuelist().currentStep(), 1); // the fade-down (60 ticks) still runs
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
    p.transport->sliderDimmer->setValueTo(50);
    p.cuelist().setFollowTime(1, 5.0f); // not waited
    p.theSequenceFilename = QStringLiteral("C:\\Quillmora\\Sequences\\Page1\\Wash.QSQ");
    p.playbackPriority = 9;
    start(p, 1, 2);
    // The desk's fade-out times: the fade-down ends half way through the transition.
    frmPlayBackManager::instance().setfadeInStatusfadeTimes(2.0f, 1.0f, 1);
    presetOutput(1, 3, 200); // the stage as the playback holds it
    bool realFade = true;
    transport::fadeOut(p.entry(), realFade, 0);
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
    EXPECT_EQ(p.transport->pbFadeIn->Max(), 75);
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 0);
}

// ---- failures --------------------------------------------------------------------------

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

} // namespace
} // namespace quill::test

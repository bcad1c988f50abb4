// The playback window's transport (GO, pause, Back, Forward, Clear), the playback
// blackout and its restore, the control wing's indicators, the trigger type, the release
// of the playback's channels, and what the panel does when a playback starts or stops.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/MidiOutput.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "support/FakeMidiOutput.h"
#include "support/PlaybackFixture.h"
#include "support/PlaybackStart.h"
#include "support/SequenceSamples.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// The two colours of the window's blackout button after a press: white while the playback is dark,
// black once it is released.
constexpr int32_t kWhite = rgbNumber(255, 255, 255);
constexpr int32_t kBlack = rgbNumber(0, 0, 0);

// Drives playbacks through their button handlers, the transport functions and the manager's
// commands, then compares the desk's output, the per-channel flags, the engine's running levels
// and the cuelist's step numbers. A test patches channels, gives some of them to a playback and
// puts levels on stage before it presses anything, because most handlers act only on channels the
// playback owns. The desk, the panel and the scheduler are shared between playbacks, so loops take
// a new playback number or set the shared state again for each case.
class PlaybackTransportTest : public PlaybackFixture {
protected:
    // Patches fixture f from start with one channel per attribute, its profile in slot f.
    // The shutter, pan, tilt and fine channels are found by attribute; intensity and
    // colour channels are scaled by the masters.
    static void patchFixture(int16_t f, int32_t start, const QStringList &attributes)
    {
        DeskState &d = desk();
        // The count is only ever raised, so fixtures can be patched in any order. A test that
        // needs a smaller count has to reset it first.
        d.fixtureCount = std::max(d.fixtureCount, f);
        d.profile(f).ChannelsUsed = static_cast<int16_t>(attributes.size());
        d.fixtureProfileSlot[f] = f;
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        for (int i = 0; i < attributes.size(); ++i) {
            const int32_t c = start + i;
            const QString &a = attributes[i];
            d.setChannelAttribute(c, a);
            d.channelFade[c] = true;
            // The comparison is exact: "dimmer" and the three colours are marked, while "gobo" or
            // "STROBE intensity" is not. The release test relies on this when the gobo comes back
            // unscaled.
            d.channelFadeOut[c] = a == "dimmer" || a == "red" || a == "green" || a == "blue";
            const auto channel = static_cast<int16_t>(c);
            if (a == "shutter")
                d.fixtureShutterChannel[f] = c;
            else if (a == "pan")
                d.fixturePanChannel[f] = channel;
            else if (a == "tilt")
                d.fixtureTiltChannel[f] = channel;
            else if (a == "panfine")
                d.fixturePanFineChannel[f] = channel;
            else if (a == "tiltfine")
                d.fixtureTiltFineChannel[f] = channel;
        }
    }
    // The playback stands on step 1 with these levels, which are also on stage.
    static void standOnStep1(frmPlayBackControl &p, std::initializer_list<std::pair<int32_t, int32_t>> levels)
    {
        p.cuelist().setCurrentStep(1);
        // The same level goes into step 1, the desk's output and the engine's running level. A
        // test can then tell a restored channel from one that was never touched, and later
        // differences come from the press alone.
        setLevels(p, 1, levels);
        for (const auto &[c, level] : levels) {
            desk().dmxLevels[c] = level;
            p.engine().takeLevel(c, float(level));
        }
    }
    static std::vector<int32_t> output(int32_t first, int32_t last)
    {
        std::vector<int32_t> v;
        for (int32_t c = first; c <= last; ++c)
            v.push_back(desk().dmxLevels[c]);
        return v;
    }
    static std::vector<bool> flags(const Table<bool> &t, int32_t first, int32_t last)
    {
        // Both ends of the range are included, so the expected list for channels 11 to 19 has nine
        // entries.
        std::vector<bool> v;
        for (int32_t c = first; c <= last; ++c)
            v.push_back(t[c]);
        return v;
    }
    static std::vector<bool> waitFlags(const Cuelist &cuelist)
    {
        std::vector<bool> v;
        // Step 0 is included, so the list is one longer than the highest step number.
        for (int32_t s = 0; s <= cuelist.upperStep(); ++s)
            v.push_back(cuelist.waitForGo(s));
        return v;
    }
    static std::vector<QString> recordedKinds()
    {
        std::vector<QString> kinds;
        for (const schedule::ScheduleRow &row : Scheduler::instance().schedule().rows()) {
            if (row.blank())
                continue;
            // Runs in the helper, so every test that reads the recorded kinds also checks this
            // column. A mismatch is reported without ending the test.
            EXPECT_EQ(row[schedule::kColEventToExecute], QStringLiteral("Not Apllicable"));
            kinds.push_back(row[schedule::kColEventType]);
        }
        return kinds;
    }

    // Patched from channel 1 this gives dimmer 1, shutter 2, pan 3 and tilt 4.
    const QStringList shutterFixture {"dimmer", "shutter", "pan", "tilt"};
    // Patched from channel 11 this gives dimmer 11, pan 12 and 13, tilt 14 and 15, the strobe
    // channels 16 and 17, red 18 and gobo 19. The strobe names differ in case and both must stay
    // lit in a blackout.
    const QStringList plainFixture {
        "dimmer", "pan", "panfine", "tilt", "tiltfine", "Strobe Rate", "STROBE intensity", "red", "gobo"};
};

// ---- GO, pause, Forward, Back ----

TEST_F(PlaybackTransportTest, GoRunsTheEngineContinuouslyFromAnyStep)
{
    // Before the first step, in the middle and on the last of three steps. The playback number is
    // step + 1, so each pass gets its own playback.
    for (int32_t step : {0, 2, 3}) {
        SCOPED_TRACE(step);
        frmPlayBackControl &p = makePlayback(step + 1, 3);
        p.cuelist().setCurrentStep(step);
        // Sets the one-step hold that GO has to lift. Without it the stopAfterStep check would
        // pass on a playback that was never held.
        p.engine().holdAfterOneStep();
        p.recordPlusLast = true;
        p.cmdGo_Click();
        EXPECT_EQ(p.engine().timerStatus(), -1);
        EXPECT_FALSE(p.engine().stopAfterStep());
        EXPECT_FALSE(p.recordPlusLast);
    }
}

// The playback starts out stopped, so the first press sets it running (timer status -1) and the
// second stops it (0). Both presses are recorded under the same kind.
TEST_F(PlaybackTransportTest, PauseFlipsTheEngineAndIsRecorded)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    Scheduler::instance().setRecordMode(true);
    p.transport->cmdPause_Click();
    EXPECT_EQ(p.engine().timerStatus(), -1);
    p.transport->cmdPause_Click();
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(recordedKinds(), std::vector<QString>({"Pause Playback", "Pause Playback"}));
}

TEST_F(PlaybackTransportTest, BackSetsTheStepToAdvanceFrom)
{
    // Back sets the step to advance from (the previous step after the advance), then the
    // step advance moves on from it.
    struct Case {
        const char *name;
        // jumpOf2 is the next scene stored on step 2, with 0 for none.
        int32_t current, previous, jumpOf2;
        // wantFrom is read back as the previous step, because the advance leaves the step it
        // started from there.
        int32_t wantFrom, wantCurrent, wantNext;
    };
    // From the last step, 3, Back chooses 2 to advance from, so the playback arrives at 3 again
    // and the next step wraps to 1. If step 2 names scene 1, the same press arrives at 1 with 2
    // next. Step 0 and a step above the count both count as standing on step 1.
    const Case cases[] = {
        {"from step 1", 1, 0, 0, 1, 2, 3},
        {"from step 0", 0, 0, 0, 1, 2, 3},
        {"from above the step count", 5, 0, 0, 1, 2, 3},
        {"from the last step", 3, 3, 0, 2, 3, 1},
        {"from the last step, the step before names a next scene", 3, 3, 1, 2, 1, 2},
    };
    int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(++number, 3);
        p.cuelist().setCurrentStep(c.current);
        p.cuelist().setPreviousStep(c.previous);
        p.cuelist().setNextScene(2, c.jumpOf2);
        p.cmdBack_Click();
        EXPECT_EQ(p.cuelist().previousStep(), c.wantFrom);
        EXPECT_EQ(p.cuelist().currentStep(), c.wantCurrent);
        EXPECT_EQ(p.cuelist().nextStep(), c.wantNext);
    }
}

TEST_F(PlaybackTransportTest, BackButtonOnTheFirstSceneStepsOnToTheSecond)
{
    // Back on step 1 keeps step 1 as the step to advance from, and the advance moves on
    // from it: the operator lands on scene 2, not on the last scene.
    frmPlayBackControl &p = makePlayback(1, 3);
    p.show();
    p.cuelist().setCurrentStep(1);
    p.cuelist().setPreviousStep(3); // step 1 reached by the wrap from the last step
    // A real click on the shown button, where the table above calls the handler directly. The
    // label reads current step, colon, next step.
    QTest::mouseClick(p.transport->cmdBack, Qt::LeftButton);
    EXPECT_EQ(p.cuelist().previousStep(), 1);
    EXPECT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.cuelist().nextStep(), 3);
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("2:3"));
    EXPECT_EQ(p.engine().timerStatus(), 0);
}

TEST_F(PlaybackTransportTest, ForwardAndBackStopAfterOneStepChangeUntilGo)
{
    using Button = void (PlaybackTransportPane::*)();
    int32_t number = 0;
    // Both buttons must leave the same state behind, so one body runs for each through a pointer
    // to the handler.
    for (Button press : {&PlaybackTransportPane::cmdFoward_Click, &PlaybackTransportPane::cmdBack_Click}) {
        frmPlayBackControl &p = makePlayback(++number, 3);
        p.recordPlusLast = true;
        // Part way through a transition with a follow and both delays: every count moved.
        p.cuelist().setFollowTime(1, 0.1f); // 2 ticks
        p.cuelist().setDelayUpTime(1, 0.1f); // 2 ticks
        p.cuelist().setDelayDownTime(1, 0.15f); // 3 ticks
        startFrom(p, 1, 2);
        // The eight ticks match 2 of follow, 2 of delay up and 4 of fade up, which are the counts
        // asserted below. Delay down stops at its own 3.
        tick(p, 8);
        // Sets the run-out flag on one counter by hand, so the check that the press clears these
        // flags has something to clear.
        p.engine().markRunOut(Transition::FadeDown);
        // These are assertions because the zeros expected after the press would prove nothing if
        // the counts had not moved first.
        ASSERT_EQ(p.engine().counter(Transition::FadeUp).count, 4);
        ASSERT_EQ(p.engine().counter(Transition::DelayUp).count, 2);
        ASSERT_EQ(p.engine().counter(Transition::DelayDown).count, 3);
        ASSERT_GT(p.engine().followTicks(), 0.0f);
        ASSERT_GT(p.engine().delayUpTicks(), 0.0f);
        ASSERT_GT(p.engine().delayDownTicks(), 0.0f);
        ASSERT_EQ(p.engine().timerStatus(), -1);

        ((*p.transport).*press)();

        EXPECT_EQ(p.engine().timerStatus(), 0);
        // The timer is stopped and the one-step hold is set as well. The hold stays until
        // something lifts it, and GO does so at the end of this loop.
        EXPECT_TRUE(p.engine().stopAfterStep());
        EXPECT_FALSE(p.recordPlusLast);
        for (const TickCounter *t :
            {&p.engine().counter(Transition::FadeUp), &p.engine().counter(Transition::FadeDown),
                &p.engine().counter(Transition::DelayUp), &p.engine().counter(Transition::DelayDown)}) {
            EXPECT_EQ(t->count, 0);
            EXPECT_FALSE(t->runOut);
        }
        EXPECT_EQ(p.engine().delayUpTicks(), 0.0f);
        EXPECT_EQ(p.engine().delayDownTicks(), 0.0f);
        EXPECT_EQ(p.engine().followTicks(), 0.0f);

        p.cmdGo_Click();
        EXPECT_FALSE(p.engine().stopAfterStep());
    }
}

// ---- Clear ----

TEST_F(PlaybackTransportTest, ClearPutsTheOwnedOutputToRestAndKeepsTheCuelist)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    patchChannels(1, 1, QStringLiteral("pan"));
    patchChannels(2, 2, QStringLiteral("panfine"));
    patchChannels(3, 3, QStringLiteral("Pan"));
    patchChannels(4, 4, QStringLiteral("tilt"));
    patchChannels(5, 7, QStringLiteral("dimmer"));
    own(p, 1, 6);
    desk().channelOwnerPlayback[7] = 2;
    desk().spotlightChannel[5] = true;
    for (int32_t c = 1; c <= 7; ++c) {
        desk().dmxLevels[c] = 200;
        p.engine().takeLevel(c, 200.0f);
        desk().loneChannel[c] = true;
        // Each channel gets its own level, 51 to 57, so a level lost or moved to another channel
        // would show in the loop at the end.
        p.cuelist().setLevel(c, 2, 50 + c);
    }
    p.theSequenceFilename = QStringLiteral("Intro.QSQ");
    p.cuelist().setCurrentStep(2);
    p.cuelist().setNextStep(3);
    // The playback is running with the one-step hold set, so Clear has both a running timer and a
    // hold to undo.
    p.engine().holdAfterOneStep();
    p.engine().resume();
    p.recordPlusLast = true;
    p.transport->lblStepNumber->setText(QStringLiteral("2:3"));
    Main::instance().stepNumber->setText(QStringLiteral("5:9"));
    Scheduler::instance().setRecordMode(true);

    p.cmdClear_Click();

    EXPECT_EQ(output(1, 7), std::vector<int32_t>({128, 0, 0, 128, 200, 0, 200}));
    EXPECT_EQ(p.engine().runningLevel(1), 128.0f);
    EXPECT_EQ(p.engine().runningLevel(3), 0.0f);
    EXPECT_EQ(p.engine().runningLevel(5), 200.0f) << "a stand-alone channel keeps its level";
    EXPECT_EQ(
        flags(desk().loneChannel, 1, 7), std::vector<bool>({false, false, false, false, true, false, true}));
    // Step 0 with next step 1 means the playback stands before its first step.
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.cuelist().nextStep(), 1);
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(Main::instance().stepNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_FALSE(p.engine().stopAfterStep());
    EXPECT_FALSE(p.recordPlusLast);
    // Exactly one row: the stop is recorded once, although Clear also resets the steps and the
    // output.
    EXPECT_EQ(recordedKinds(), std::vector<QString>({"Stop Playback"}));
    // The cuelist, its file and the claims stay.
    EXPECT_EQ(p.cuelist().stepCount(), 3);
    EXPECT_EQ(p.theSequenceFilename, QStringLiteral("Intro.QSQ"));
    for (int32_t c = 1; c <= 6; ++c) {
        EXPECT_EQ(p.cuelist().level(c, 2), 50 + c);
        EXPECT_EQ(desk().channelOwnerPlayback[c], 1);
    }
}

TEST_F(PlaybackTransportTest, ClearSwitchesTheWingIndicatorsOffOnlyWithTheWing)
{
    for (bool wing : {true, false}) {
        SCOPED_TRACE(wing);
        frmPlayBackControl &p = makePlayback(wing ? 1 : 2, 3);
        auto fake = std::make_unique<FakeMidiOutput>();
        // The installed output takes ownership, so a plain pointer is kept for reading the
        // messages. Each pass installs a new one and its list starts empty.
        FakeMidiOutput *midi = fake.get();
        installMidiOutput(std::move(fake));
        frmTop::instance().QuillmoraControlWing = wing;

        p.cmdClear_Click();

        std::vector<std::array<uint8_t, 3>> expected;
        if (wing) {
            // Notes 52, 57 and so on up to 87 make eight messages. Status 0x81 is a MIDI note-off
            // on the second channel.
            for (uint8_t note = 52; note <= 87; note += 5)
                expected.push_back({0x81, note, 0});
        }
        EXPECT_EQ(midi->messages, expected);
    }
}

// ---- playback blackout ----

TEST_F(PlaybackTransportTest, BlackoutClosesTheShutterAloneAndRestoresItsStepLevel)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchFixture(1, 1, shutterFixture);
    own(p, 1, 4);
    standOnStep1(p, {{1, 200}, {2, 255}, {3, 100}, {4, 90}});
    desk().loneChannel[2] = true;
    // A new window starts with this false, and then the first press would release instead of
    // darkening. The blackout tests set it so that their first press goes dark.
    p.blackoutReleased = true;

    p.transport->cmdBlackOut_Click();

    EXPECT_FALSE(p.blackoutReleased);
    EXPECT_EQ(backColor(p.transport->cmdBlackOut), kWhite);
    // With a shutter in the fixture only that channel closes. Dimmer, pan and tilt keep their
    // levels, so the light comes back in the same place.
    EXPECT_EQ(output(1, 4), std::vector<int32_t>({200, 0, 100, 90}));
    EXPECT_EQ(p.engine().runningLevel(2), 0.0f);
    EXPECT_EQ(flags(desk().playbackBlackoutFlag, 1, 4), std::vector<bool>({false, true, false, false}));
    // The darkened channel is also marked stand-alone for as long as the blackout lasts, and the
    // release takes the mark away again.
    EXPECT_EQ(flags(desk().spotlightChannel, 1, 4), std::vector<bool>({false, true, false, false}));
    EXPECT_FALSE(desk().loneChannel[2]);

    p.transport->cmdBlackOut_Click();

    EXPECT_TRUE(p.blackoutReleased);
    EXPECT_EQ(backColor(p.transport->cmdBlackOut), kBlack);
    // The 255 comes from the level of step 1, the step the playback stands on.
    EXPECT_EQ(output(1, 4), std::vector<int32_t>({200, 255, 100, 90}));
    EXPECT_EQ(p.engine().runningLevel(2), 255.0f);
    EXPECT_EQ(flags(desk().playbackBlackoutFlag, 1, 4), std::vector<bool>(4, false));
    EXPECT_EQ(flags(desk().spotlightChannel, 1, 4), std::vector<bool>(4, false));
}

TEST_F(PlaybackTransportTest, BlackoutWithoutShutterKeepsMovementAndStrobeLit)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchFixture(1, 11, plainFixture); // channels 11..19
    own(p, 11, 18);
    desk().channelOwnerPlayback[19] = 2; // the gobo belongs to another playback
    standOnStep1(
        p, {{11, 200}, {12, 100}, {13, 10}, {14, 90}, {15, 20}, {16, 30}, {17, 40}, {18, 150}, {19, 60}});
    p.blackoutReleased = true;

    p.transport->cmdBlackOut_Click();

    EXPECT_EQ(output(11, 19), std::vector<int32_t>({0, 100, 10, 90, 20, 30, 40, 0, 60}));
    // Only the dimmer (11) and the red (18) go dark. Movement and strobe are passed over, and the
    // gobo is left alone because playback 2 owns it.
    const std::vector<bool> darkened {true, false, false, false, false, false, false, true, false};
    EXPECT_EQ(flags(desk().playbackBlackoutFlag, 11, 19), darkened);
    EXPECT_EQ(flags(desk().spotlightChannel, 11, 19), darkened);
    EXPECT_EQ(p.engine().runningLevel(18), 0.0f);

    p.transport->cmdBlackOut_Click();

    EXPECT_EQ(output(11, 19), std::vector<int32_t>({200, 100, 10, 90, 20, 30, 40, 150, 60}));
    EXPECT_EQ(flags(desk().playbackBlackoutFlag, 11, 19), std::vector<bool>(9, false));
    EXPECT_EQ(flags(desk().spotlightChannel, 11, 19), std::vector<bool>(9, false));
}

// The blackout marks channels stand-alone itself, so it has to remember which ones were so before.
// After the release channel 18 is stand-alone again and channel 11, marked only by the blackout,
// is not.
TEST_F(PlaybackTransportTest, BlackoutGivesStandAloneChannelsBackTheirState)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchFixture(1, 1, shutterFixture);
    patchFixture(2, 11, plainFixture);
    own(p, 1, 4);
    own(p, 11, 19);
    standOnStep1(p, {{2, 255}, {11, 200}, {18, 150}});
    desk().spotlightChannel[2] = true; // the shutter is held stand-alone
    desk().spotlightChannel[18] = true; // and so is the red of the plain fixture
    p.blackoutReleased = true;

    p.transport->cmdBlackOut_Click();

    EXPECT_EQ(desk().dmxLevels[2], 255) << "a stand-alone shutter is left alone";
    EXPECT_FALSE(desk().playbackBlackoutFlag[2]);
    EXPECT_EQ(desk().dmxLevels[18], 0) << "without a shutter a stand-alone channel is darkened too";
    EXPECT_TRUE(desk().playbackBlackoutFlag[18]);

    p.transport->cmdBlackOut_Click();

    EXPECT_EQ(desk().dmxLevels[18], 150);
    EXPECT_EQ(flags(desk().spotlightChannel, 1, 4), std::vector<bool>({false, true, false, false}));
    EXPECT_TRUE(desk().spotlightChannel[18]);
    EXPECT_FALSE(desk().spotlightChannel[11]);
}

TEST_F(PlaybackTransportTest, TopPriorityPlaybackDarkensNothingButSwitchesItsState)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchFixture(1, 1, shutterFixture);
    patchFixture(2, 11, plainFixture);
    own(p, 1, 4);
    own(p, 11, 19);
    standOnStep1(p, {{2, 255}, {11, 200}, {18, 150}});
    // At priority 10 the press still changes the flag, the button's colour and the schedule, but
    // no channel level or flag. Channels 1, 3 and 4 read 0 because no level was ever put on them.
    p.playbackPriority = 10;
    p.blackoutReleased = true;
    Scheduler::instance().setRecordMode(true);

    p.transport->cmdBlackOut_Click();

    EXPECT_FALSE(p.blackoutReleased);
    EXPECT_EQ(backColor(p.transport->cmdBlackOut), kWhite);
    EXPECT_EQ(recordedKinds(), std::vector<QString>({"Blackout Playback"}));
    EXPECT_EQ(output(1, 4), std::vector<int32_t>({0, 255, 0, 0}));
    EXPECT_EQ(desk().dmxLevels[11], 200);
    EXPECT_EQ(desk().dmxLevels[18], 150);
    EXPECT_EQ(flags(desk().playbackBlackoutFlag, 1, 19), std::vector<bool>(19, false));
    EXPECT_EQ(flags(desk().spotlightChannel, 1, 19), std::vector<bool>(19, false));
}

TEST_F(PlaybackTransportTest, SchedulerRecordsGoingDarkThenComingBack)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    p.blackoutReleased = true;
    p.transport->cmdBlackOut_Click();
    EXPECT_TRUE(recordedKinds().empty()) << "nothing is recorded outside record mode";
    // The second press returns the playback to released before recording starts, so the recorded
    // pair begins with going dark.
    p.transport->cmdBlackOut_Click();

    Scheduler::instance().setRecordMode(true);
    p.transport->cmdBlackOut_Click(); // dark
    p.transport->cmdBlackOut_Click(); // lit again
    // Each row is named for what was pressed, and plays back as that.
    EXPECT_EQ(recordedKinds(), std::vector<QString>({"Blackout Playback", "Restore Blackout"}));
}

TEST_F(PlaybackTransportTest, ForcedBlackoutOfADarkPlaybackKeepsWhatItRemembered)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchFixture(1, 1, shutterFixture);
    own(p, 1, 4);
    standOnStep1(p, {{2, 255}});
    p.blackoutReleased = true;
    p.transport->cmdBlackOut_Click();
    ASSERT_TRUE(desk().spotlightChannel[2]);

    // The two direct calls differ only in their second flag: true makes the playback dark, even if
    // it already is, and false releases it.
    transport::blackout(p.entry(), true, true, false, false);

    EXPECT_FALSE(p.blackoutReleased);
    EXPECT_EQ(desk().dmxLevels[2], 0);
    EXPECT_TRUE(desk().playbackBlackoutFlag[2]);
    // Channel 2 is marked stand-alone by now, but only through the first blackout. Saving that
    // mark as the earlier state would leave the channel stand-alone after the release, which the
    // last check rules out.
    EXPECT_FALSE(p.cuelist().spotlightBeforeBlackout(2));

    transport::blackout(p.entry(), true, false, false, false);

    EXPECT_TRUE(p.blackoutReleased);
    EXPECT_EQ(desk().dmxLevels[2], 255);
    EXPECT_FALSE(desk().spotlightChannel[2]);
}

TEST_F(PlaybackTransportTest, NewWindowsFirstBlackoutPressReleasesAndTheSecondDarkens)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchFixture(1, 1, shutterFixture);
    own(p, 1, 4);
    standOnStep1(p, {{1, 200}, {2, 255}});
    // States the starting point: a new window is not marked released, although nothing is dark.
    // The first press therefore changes only the flag, and the levels stay at 200 and 255.
    ASSERT_FALSE(p.blackoutReleased);

    p.transport->cmdBlackOut_Click();
    EXPECT_TRUE(p.blackoutReleased);
    EXPECT_EQ(output(1, 2), std::vector<int32_t>({200, 255}));

    p.transport->cmdBlackOut_Click();
    EXPECT_FALSE(p.blackoutReleased);
    EXPECT_EQ(output(1, 2), std::vector<int32_t>({200, 0}));
}

// The panel takes the colour of the state before the press. After dark and release it shows white,
// and after the next press, which goes dark, it shows black.
TEST_F(PlaybackTransportTest, PanelBlackoutButtonFollowsTheCurrentPlaybackOneCallBehind)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    frmPlayBackControl &other = makePlayback(2, 2);
    ButtonPlus *panel = Main::instance().cmdBlackOut;
    desk().currentPlayback = 1;
    p.blackoutReleased = true;

    p.transport->cmdBlackOut_Click(); // dark
    p.transport->cmdBlackOut_Click(); // released
    EXPECT_EQ(panel->themeColor(), kWhite);
    p.transport->cmdBlackOut_Click(); // dark
    EXPECT_EQ(panel->themeColor(), kBlack);

    other.blackoutReleased = true;
    other.transport->cmdBlackOut_Click();
    // Two presses are needed: one call behind, a first press would give the panel black anyway,
    // and only the second would turn it white if this playback reached it.
    other.transport->cmdBlackOut_Click();
    EXPECT_EQ(panel->themeColor(), kBlack) << "a playback that is not current leaves the panel alone";
}

TEST_F(PlaybackTransportTest, PauseAndTheLoadsBlackoutColourThePanelAndTheWindowWhenEverItIsMade)
{
    // Two loads take the grand blackout (each a switch), then Pause twice holds the
    // playback. The panel's buttons and the window's follow the playback's state, whether
    // its window was there all along or is made only afterwards.
    constexpr int32_t kRed = rgbNumber(255, 0, 0);
    // A colour that no state uses, so a panel button that was never updated cannot pass by chance.
    constexpr int32_t kMarker = rgbNumber(1, 2, 3);
    const QString path = programPath(QStringLiteral("Sequences/PanelColours.QSQ"));
    ASSERT_TRUE(writeSequenceFile(path, oneStepLook(1, 200)));
    struct Case {
        bool grandBlackout;
        bool windowFirst;
    };
    for (const Case c : {Case {false, false}, Case {false, true}, Case {true, false}, Case {true, true}}) {
        SCOPED_TRACE(
            testing::Message() << "grand blackout " << c.grandBlackout << ", window first " << c.windowFirst);
        Main &panel = Main::instance();
        panel.cmdBlackOut->setThemeColor(kMarker);
        setBackColor(panel.cmdPause, kMarker);
        desk().grandBlackout = c.grandBlackout;
        desk().currentPlayback = 5;
        std::shared_ptr<PlaybackSet::Entry> p = playbackSet().create(5, {});
        // The window is held by pointer because half of the cases make it only after the loads and
        // pauses. It must then take its colours from the entry, having missed the changes.
        std::unique_ptr<frmPlayBackControl> window;
        const auto makeWindow = [&] {
            window = std::make_unique<frmPlayBackControl>(p, frmPlayBackManager::instance().workspace());
        };
        if (c.windowFirst)
            makeWindow();

        QString error;
        ASSERT_TRUE(playbackSet().loadSequence(*p, path, 0, &error)) << error.toStdString();
        EXPECT_EQ(panel.cmdBlackOut->themeColor(), rgbNumber(0x40, 0x40, 0x40))
            << "before the first switch the playback's button has the window's background";
        // The same file is loaded twice because the panel shows the colour one switch late. The
        // second load brings it to the state taken from the grand blackout.
        ASSERT_TRUE(playbackSet().loadSequence(*p, path, 0, &error)) << error.toStdString();
        const int32_t switched = c.grandBlackout ? kWhite : kBlack;
        EXPECT_EQ(p->blackoutReleased, !c.grandBlackout);
        EXPECT_EQ(panel.cmdBlackOut->themeColor(), switched);

        transport::pause(*p);
        EXPECT_EQ(backColor(panel.cmdPause), rgbNumber(128, 128, 128)) << "running";
        transport::pause(*p);
        EXPECT_EQ(backColor(panel.cmdPause), kRed) << "held";

        if (!c.windowFirst)
            makeWindow();
        EXPECT_EQ(backColor(window->transport->cmdBlackOut), switched);
        EXPECT_EQ(backColor(window->transport->cmdPause), kRed);

        // GO lets go of the hold, on the panel too while the playback is current.
        transport::go(*p);
        EXPECT_EQ(backColor(window->transport->cmdPause), rgbNumber(128, 128, 128));
        EXPECT_EQ(backColor(panel.cmdPause), rgbNumber(128, 128, 128));
        // The window is dropped before its entry leaves the set, and number 5 is then free for the
        // next case.
        window.reset();
        playbackSet().remove(p.get());
    }
    desk().grandBlackout = false;
}

// Levels come back as level * dimmer / 100. With the dimmer at 50, 201 gives 100.5 and becomes
// 100, while 203 gives 101.5 and becomes 102, so halves go to the even number. The gobo is neither
// intensity nor colour and returns at 201 whatever the masters say.
TEST_F(PlaybackTransportTest, BlackoutReleaseWritesIntensityAndColourThroughTheMasters)
{
    struct Case {
        const char *name;
        int32_t grandMaster, dimmer;
        std::vector<int32_t> restored; // dimmer 201, red 203, gobo 201
    };
    const Case cases[] = {
        {"grand master at 0", 0, 100, {0, 0, 201}},
        {"dimmer at 50", 100, 50, {100, 102, 201}},
        {"both full", 100, 100, {201, 203, 201}},
    };
    int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(++number, 2);
        desk().fixtureCount = 0;
        patchFixture(1, 11, plainFixture);
        own(p, 11, 19);
        standOnStep1(p, {{11, 201}, {18, 203}, {19, 201}});
        p.blackoutReleased = true;
        p.transport->cmdBlackOut_Click();
        // Both masters move while the playback is dark, so the release has to use their present
        // values and not those from the time of the blackout.
        frmPageSubmasters::instance().sldrGrandMaster->setValueTo(c.grandMaster);
        p.transport->sliderDimmer->setValueTo(c.dimmer);

        p.transport->cmdBlackOut_Click();

        EXPECT_EQ(std::vector<int32_t>({desk().dmxLevels[11], desk().dmxLevels[18], desk().dmxLevels[19]}),
            c.restored);
        EXPECT_EQ(p.engine().runningLevel(11), 201.0f) << "the playback keeps its level before the masters";
        EXPECT_EQ(p.engine().runningLevel(18), 203.0f);
    }
}

// Four channels from 510 run to 513, one past the last of 512. Channels 510 to 512 are darkened
// before the fourth one raises the error, and the playback still counts as dark afterwards.
TEST_F(PlaybackTransportTest, BlackoutErrorIsReportedAndKeepsTheSwitch)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    DeskState &d = desk();
    d.fixtureCount = 1;
    d.profile(1).ChannelsUsed = 4; // from 510 on it runs past the last channel
    d.fixtureProfileSlot[1] = 1;
    d.fixtureStartChannel[1] = 510;
    patchChannels(510, 512);
    own(p, 510, 512);
    for (int32_t c = 510; c <= 512; ++c)
        d.dmxLevels[c] = 200;
    p.blackoutReleased = true;
    dialogs().ok();

    p.transport->cmdBlackOut_Click();

    EXPECT_EQ(dialogs().messages(), std::vector<QString> {" Error in blackout: Subscript out of range"});
    EXPECT_FALSE(p.blackoutReleased);
    EXPECT_EQ(output(510, 512), std::vector<int32_t>({0, 0, 0})) << "the channels before the error are dark";
}

// ---- trigger type, motion fade, wait for GO ----

TEST_F(PlaybackTransportTest, TriggerTypeCodesSelectTheOptionAndAdvanceMode)
{
    struct Case {
        int32_t code;
        int option;
        bool autoAdvance;
        int16_t reported;
    };
    int32_t number = 0;
    // The code passed in is not always the one read back: 0 selects option 1 and reads as 3, while
    // 1 and 2 read as themselves.
    for (const Case &c : {Case {1, 0, true, 1}, Case {0, 1, false, 3}, Case {2, 2, true, 2}}) {
        SCOPED_TRACE(c.code);
        frmPlayBackControl &p = makePlayback(++number, 2);
        // Code 1 starts from type 0 and the others from type 1, so each case has to change the
        // option.
        p.setTriggerType(c.code == 1 ? 0 : 1); // start from another type
        p.applyBpmFadeTime = false;
        p.engine().changeOption(&PlaybackOptions::useSequenceFadeTime, true);

        p.setTriggerType(c.code);

        EXPECT_TRUE(p.optMode[size_t(c.option)]->isChecked());
        EXPECT_EQ(p.engine().autoAdvance(), c.autoAdvance);
        EXPECT_EQ(PlaybackSet::triggerType(p.entry()), c.reported);
        EXPECT_EQ(p.engine().useSequenceFadeTime(), c.code != 2) << "Audio runs on the tempo's fade time";
        EXPECT_EQ(p.applyBpmFadeTime, c.code == 2);
    }
}

TEST_F(PlaybackTransportTest, UnknownTriggerTypeChangesNothingAndDisagreementReadsZero)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    p.setTriggerType(0);
    p.setTriggerType(7);
    EXPECT_TRUE(p.optMode[1]->isChecked());
    EXPECT_FALSE(p.engine().autoAdvance());
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3);

    // The type is worked out from the option and the advance mode together. Play Trigger goes with
    // auto advance off, so turning it on behind the option's back leaves a pair that fits no type,
    // and 0 is reported.
    p.engine().changeOption(&PlaybackOptions::autoAdvance, true); // the option says Play Trigger
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 0);
}

TEST_F(PlaybackTransportTest, MotionFadeBoxSetsTheCurrentPlaybackToo)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    frmPlayBackControl &current = makePlayback(2, 2);
    desk().currentPlayback = 2;

    p.chkUseMotionfade->setChecked(false);
    // The box belongs to playback 1 while playback 2 is current. The handler passes the box's
    // state to both engines and also sets the current window's box.
    p.transport->chkUseMotionfade_Click();

    EXPECT_FALSE(p.engine().useMotionfade());
    EXPECT_FALSE(current.engine().useMotionfade());
    EXPECT_FALSE(current.chkUseMotionfade->isChecked());
}

TEST_F(PlaybackTransportTest, WaitForGoIsSetOnTheCurrentStepOnly)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    playbackentry::setCurrentWaitForGo(p.entry(), true);
    // The current step is still 0 here, so the call marks nothing, not even step 0.
    EXPECT_EQ(waitFlags(p.cuelist()), std::vector<bool>(size_t(p.cuelist().upperStep()) + 1, false));
    p.cuelist().setCurrentStep(2);
    playbackentry::setCurrentWaitForGo(p.entry(), true);
    EXPECT_TRUE(p.cuelist().waitForGo(2));
    playbackentry::setCurrentWaitForGo(p.entry(), false);
    EXPECT_FALSE(p.cuelist().waitForGo(2));
}

// ---- releasing the playback's channels ----

TEST_F(PlaybackTransportTest, ReleaseCentresMovementDarkensTheRestAndKeepsFormerStandAlones)
{
    frmPlayBackControl &p = makePlayback(4, 2);
    patchChannels(1, 1, QStringLiteral("pan"));
    patchChannels(2, 2, QStringLiteral("tilt"));
    patchChannels(3, 3, QStringLiteral("Pan"));
    patchChannels(4, 7, QStringLiteral("dimmer"));
    own(p, 1, 6);
    desk().channelOwnerPlayback[7] = 3;
    for (int32_t c = 1; c <= 7; ++c)
        desk().dmxLevels[c] = 200;
    // 5: made stand-alone by the blackout; 6: stand-alone before the blackout.
    desk().spotlightChannel[5] = desk().playbackBlackoutFlag[5] = true;
    desk().spotlightChannel[6] = desk().playbackBlackoutFlag[6] = true;
    p.cuelist().setSpotlightBeforeBlackout(6, true);
    p.iAmLivePlayback = p.alteredPlayback = true;
    p.livePlaybackName = QStringLiteral("Intro");

    p.releaseMyChannels();

    EXPECT_EQ(output(1, 7), std::vector<int32_t>({128, 128, 0, 0, 0, 200, 200}));
    for (int32_t c = 1; c <= 5; ++c) {
        EXPECT_EQ(desk().channelOwnerPlayback[c], 0) << c;
        EXPECT_FALSE(p.cuelist().inSequence(c)) << c;
    }
    EXPECT_FALSE(desk().spotlightChannel[5]);
    EXPECT_EQ(desk().channelOwnerPlayback[6], 4) << "a former stand-alone channel stays";
    EXPECT_TRUE(desk().spotlightChannel[6]);
    EXPECT_TRUE(p.cuelist().inSequence(6));
    EXPECT_EQ(desk().channelOwnerPlayback[7], 3);
    EXPECT_FALSE(p.iAmLivePlayback);
    EXPECT_FALSE(p.alteredPlayback);
    EXPECT_EQ(p.livePlaybackName, QString());
    EXPECT_EQ(p.originalHeading, QStringLiteral("Playback : 4"));
}

// Unlike Clear, which keeps the file name and the claims, this empties the file name and gives the
// channels back as well. The tilt is centred at 128 and the dimmer goes to 0.
TEST_F(PlaybackTransportTest, ClearSequenceStopsClearsAndReleases)
{
    frmPlayBackControl &p = makePlayback(1, 3);
    patchChannels(1, 1, QStringLiteral("tilt"));
    patchChannels(2, 2, QStringLiteral("dimmer"));
    own(p, 1, 2);
    desk().dmxLevels[1] = desk().dmxLevels[2] = 200;
    p.theSequenceFilename = QStringLiteral("Intro.QSQ");
    p.cuelist().setCurrentStep(2);
    p.engine().resume();

    p.clearsequence();

    EXPECT_EQ(p.engine().timerStatus(), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.theSequenceFilename, QString());
    EXPECT_EQ(output(1, 2), std::vector<int32_t>({128, 0}));
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0);
    EXPECT_EQ(desk().channelOwnerPlayback[2], 0);
}

// ---- shortcut marking ----

TEST_F(PlaybackTransportTest, ShortcutMarkingNeedsALoadedFile)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    auto *b = new QPushButton(p.frmShorstcuts);
    // The tooltip holds the file's path below the Sequences folder, and the button is matched by
    // it. The full name set further down is the program folder, then Sequences, then this same
    // text.
    b->setToolTip(QStringLiteral("Show\\Intro.QSQ"));
    p.shortcutButtons.push_back(b);
    setBackColor(b, rgbNumber(1, 2, 3));
    // Running before the first refresh, so the unchanged colour there is due to the empty file
    // name and not to a stopped playback.
    p.engine().resume();

    p.refreshPlaybackStatusOnShortcuts();
    EXPECT_EQ(backColor(b), rgbNumber(1, 2, 3));

    p.theSequenceFilename = programFolder() + QStringLiteral("\\Sequences\\Show\\Intro.QSQ");
    p.refreshPlaybackStatusOnShortcuts();
    EXPECT_EQ(backColor(b), rgbNumber(0, 0, 255));
}

// ---- the panel as playbacks start and stop ----

TEST_F(PlaybackTransportTest, GoOnAMainPlaybackRefreshesThePanel)
{
    frmPlayBackControl &outside = makePlayback(9, 2);
    desk().currentPlayback = 9;
    // Each playback is made current before its button is released, so for playback 9 the number
    // alone keeps the panel unchanged. Playback 2 then takes the same path and does reach it.
    outside.transport->cmdGo_MouseUp();
    EXPECT_FALSE(Main::instance().playing) << "playbacks from 9 on do not reach the panel";

    frmPlayBackControl &p = makePlayback(2, 2);
    desk().currentPlayback = 2;
    p.transport->cmdGo_MouseUp();
    EXPECT_TRUE(Main::instance().playing);
    EXPECT_EQ(Main::instance().stepNumber->palette().color(QPalette::WindowText), QColor(0, 192, 0));
}

TEST_F(PlaybackTransportTest, PanelStopGivesHeldChannelsBackAndPauseShowsOnTheStopButton)
{
    frmPlayBackControl &p = makePlayback(4, 2);
    patchChannels(1, 4);
    own(p, 1, 3);
    desk().channelOwnerPlayback[4] = 2;
    desk().spotlightChannel[3] = true;
    for (int32_t c = 1; c <= 4; ++c)
        desk().loneChannel[c] = true;
    desk().currentPlayback = 4;
    Main &panel = Main::instance();

    panel.stopchase(3, false);
    EXPECT_EQ(flags(desk().loneChannel, 1, 4), std::vector<bool>(4, true)) << "other buttons do nothing";

    panel.stopchase(1, false);
    // Button 1 clears the flag on channels 1 and 2. Channel 3 is stand-alone and channel 4 belongs
    // to playback 2, so both keep theirs.
    EXPECT_EQ(flags(desk().loneChannel, 1, 4), std::vector<bool>({false, false, true, true}));

    panel.stopchase(2, false);
    // The text depends on the state the press finds: a stopped playback gives "Resumed" and a
    // running one "Paused". The engine is resumed in between to make sure of the second case.
    EXPECT_EQ(panel.BT_OFf->toolTip(), QStringLiteral("Sequence Resumed"));
    p.engine().resume();
    panel.stopchase(2, false);
    EXPECT_EQ(panel.BT_OFf->toolTip(), QStringLiteral("Sequence Paused"));
}

TEST_F(PlaybackTransportTest, ClearOnAMainPlaybackReachesThePanelsStop)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    patchChannels(1, 1);
    own(p, 1, 1);
    desk().loneChannel[1] = true;
    desk().currentPlayback = 1;
    // Only the button's release is called, not the click, so the cleared flag comes from the
    // mouse-up path alone.
    p.transport->cmdClear_MouseUp();
    EXPECT_FALSE(desk().loneChannel[1]);
}

// ---- the main window's commands on a playback of the set that no window shows ----

TEST_F(PlaybackTransportTest, TheMainWindowsTransportCommandsReachAPlaybackWithoutAWindow)
{
    patchChannels(1, 3);
    const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().add(7);
    p->engine.renumber(7);
    p->cuelist.resize(7, 512);
    p->engine.resizeChannels(512);
    p->cuelist.setStepCount(2);
    // Step 1 lights channel 1 and step 2 lights channel 2, each with a fade of 0.05 seconds. At 20
    // ticks a second that is one tick, so a single tick brings the full 200. Channel 3 is owned
    // but has no level.
    for (const auto &[step, channel] : {std::pair {1, 1}, std::pair {2, 2}}) {
        p->cuelist.setLevel(channel, step, 200);
        p->cuelist.setFadeUpTime(step, 0.05f);
        p->cuelist.setFadeDownTime(step, 0.05f);
    }
    for (int32_t c = 1; c <= 3; ++c) {
        p->cuelist.setInSequence(c, true);
        desk().channelOwnerPlayback[c] = 7;
    }
    p->blackoutReleased = true;
    frmPlayBackManager &m = frmPlayBackManager::instance();
    const auto tick = [&m](int n) {
        for (int i = 0; i < n; ++i)
            m.HiResTimer1_Timer();
    };
    Scheduler::instance().setRecordMode(true);

    m.playLoadedSequence(7, false, false, false);
    EXPECT_TRUE(m.getChaserFlag(7));
    tick(1);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({200, 0, 0}));

    // Each call flips the state, so the same call stops the playback here and starts it again
    // below.
    m.setPause(7, false);
    EXPECT_FALSE(m.getChaserFlag(7));
    m.masterPause();
    EXPECT_FALSE(m.getChaserFlag(7)) << "Master Pause starts nothing it did not pause";
    m.setPause(7, false);
    EXPECT_TRUE(m.getChaserFlag(7));
    // The first call stops the running playback and the next one starts it again. Before this,
    // with the playback paused on its own, Master Pause left it alone.
    m.masterPause();
    EXPECT_FALSE(m.getChaserFlag(7));
    m.masterPause();
    EXPECT_TRUE(m.getChaserFlag(7));

    m.StepFoward(7);
    EXPECT_EQ(m.thecurrentStep(7), 2);
    EXPECT_FALSE(m.getChaserFlag(7));
    // The running flag is already off after the step, yet these ticks still carry the change
    // through to step 2's levels.
    tick(2);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 200, 0}));
    m.stepBackWards(7);
    EXPECT_EQ(m.thecurrentStep(7), 1);
    m.setCurrentStep(7, 2);
    EXPECT_EQ(m.thecurrentStep(7), 2);

    m.blackOutPlaybacks(7, true, false, false, false);
    // The reported status is true for a released playback and false for a dark one.
    EXPECT_FALSE(m.reportBlackoutStatus(7));
    m.blackOutPlaybacks(7, false, false, false, false);
    EXPECT_TRUE(m.reportBlackoutStatus(7));

    m.stopLoadedSequence(7);
    EXPECT_FALSE(m.getChaserFlag(7));
    EXPECT_EQ(m.thecurrentStep(7), 0);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 0, 0}));

    m.playLoadedSequence(7, false, false, false);
    tick(1);
    m.fadeOutSequence(7);
    EXPECT_TRUE(m.returnFadeOutStatus(7));
    // 40 ticks are two seconds at the rate above, enough for the fade-out to finish and clear its
    // own status.
    tick(40);
    EXPECT_FALSE(m.returnFadeOutStatus(7));
    EXPECT_FALSE(m.getChaserFlag(7));
    // The fade-out's end lets the sequence go as a window's does: cleared (recorded as a
    // stop), no file held, priority 5.
    int32_t number = 0;
    EXPECT_TRUE(m.getCurrentSequence(7, number).isEmpty());
    EXPECT_EQ(m.reportPlayBackPriority(7), 5);

    EXPECT_EQ(m.playbackWithNumber(7), nullptr) << "no window was made for the playback";
    // Four rows for the whole run: the two blackout commands, the stop, and the end of the
    // fade-out as a second stop. Playing, pausing and stepping through the manager leave no row
    // here.
    EXPECT_EQ(recordedKinds(),
        std::vector<QString>({"Blackout Playback", "Restore Blackout", "Stop Playback", "Stop Playback"}));
}

} // namespace
} // namespace quill::test

// Recording and editing a cuelist from the desk: the window's start-up defaults, recording
// the live levels into the current step or a new one, the panel's times, programming and
// reading single values with their range checks, and emptying the cuelist.
#include "core/DeskState.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

namespace quill::test {
namespace {

// Patches two ranges for all recording tests: channels 1 to 20 with the fixture's defaults, and 21
// to 30 as gobo with both flags off. The dimmer test relies on the difference, as only the first
// range is scaled by the dimmer.
class PlaybackRecordingTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 20);
        patchChannels(21, 30, QStringLiteral("gobo"), false, false);
    }
    // The panel's six time boxes: fade up, fade down, delay up, delay down, hold, next scene.
    static void setDeskTimes(const std::array<const char *, 6> &texts)
    {
        // Text i goes into box i, counted from 0. The panel is shared, so the texts stay until the
        // next call or until the code under test changes them.
        Main &panel = Main::instance();
        for (size_t i = 0; i < texts.size(); ++i)
            panel.txtfadeTime[i]->setText(QString::fromLatin1(texts[i]));
    }
    // The sizes of every table, to show that a refused edit grew nothing.
    static std::vector<int> tableSizes(const frmPlayBackControl &p)
    {
        return {p.cuelist().upperStep(), p.cuelist().upperStep(), p.cuelist().upperStep(),
            p.cuelist().upperStep(), p.cuelist().upperStep(), p.cuelist().upperStep(),
            p.cuelist().upperStep(), p.cuelist().levelChannels(), p.cuelist().channels()};
    }
};

TEST_F(PlaybackRecordingTest, ANewWindowStartsWithItsDefaultsAndAFirstScene)
{
    // Goes through the manager instead of makePlayback, so that the window's own start-up runs and
    // not the fixture's set-up.
    frmPlayBackManager::instance().clkAddPlaybackControl(3, false, false, false);
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(3);
    ASSERT_NE(p, nullptr);
    // Ten steps and five of slack give the upper step 15. This is room in the tables only: the
    // cuelist itself still counts 0 steps, although scene 1 is already named.
    EXPECT_EQ(p->cuelist().upperStep(), 15) << "sized for 10 steps";
    EXPECT_EQ(p->cuelist().upperStep(), 15);
    EXPECT_EQ(p->cuelist().upperStep(), 15);
    EXPECT_EQ(p->cuelist().levelChannels(), 512);
    EXPECT_EQ(p->cuelist().stepCount(), 0);
    EXPECT_EQ(p->cuelist().sceneName(1), QStringLiteral("Scene 1"))
        << "the output recorded as its first scene";
    EXPECT_EQ(p->playbackPriority, 5);
    EXPECT_TRUE(p->engine().autoAdvance());
    EXPECT_TRUE(p->engine().useSequenceFadeTime());
    EXPECT_TRUE(p->engine().useMotionfade());
    EXPECT_EQ(p->y(), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackRecordingTest, ANewWindowLeavesChannelsNobodyHoldsAsTheyAre)
{
    // A playback made during a show (a step command, a desk button) must not darken what
    // is lit by hand on channels no playback holds.
    DeskState &d = desk();
    // Level 200 with the lone flag set and no owner stands for a channel set by hand. The start-up
    // recording must leave the level, the flag and the missing owner alone.
    d.dmxLevels[5] = 200;
    d.loneChannel[5] = true;
    frmPlayBackManager::instance().clkAddPlaybackControl(4, false, false, false);
    EXPECT_EQ(d.dmxLevels[5], 200);
    EXPECT_TRUE(d.loneChannel[5]);
    EXPECT_EQ(d.channelOwnerPlayback[5], 0);
}

TEST_F(PlaybackRecordingTest, SizingGivesFiveStepsOfSlackAndKeepsWhatItCan)
{
    frmPlayBackControl &p = makePlayback(2, 3);
    p.cuelist().setSceneName(2, QStringLiteral("Kept"));
    p.cuelist().setStoredFadeUpTime(2, 4.0f);
    setLevels(p, 2, {{1, 90}});
    // The emptied name is a probe: if sizing recorded the output, it would turn into "Scene 1".
    p.cuelist().setSceneName(1, QString());
    // The count is passed by reference and comes back enlarged: 1 goes in, and 1 + 5 = 6 comes out
    // and becomes the upper step. The cuelist had three steps, so this call also shrinks the
    // tables.
    int32_t n = 1;
    p.reDimForStepCount(0, n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(p.cuelist().upperStep(), 6);
    EXPECT_EQ(p.cuelist().upperStep(), 6);
    EXPECT_EQ(p.cuelist().upperStep(), 6);
    EXPECT_EQ(p.cuelist().level(1, 2), 90) << "the same channels: the levels stay";
    EXPECT_TRUE(p.cuelist().sceneName(1).isEmpty()) << "a cuelist with steps records nothing";

    // A universe more: the levels start again at 0, names and times stay.
    useChannels(1024);
    // Set again because the call before left 6 in it.
    n = 3;
    p.reDimForStepCount(0, n);
    EXPECT_EQ(p.cuelist().levelChannels(), 1024);
    // The 90 stored for channel 1 at the old channel count is gone. Code that changes the number
    // of channels cannot count on recorded levels surviving, only on names and times.
    EXPECT_EQ(p.cuelist().level(1, 2), 0);
    EXPECT_EQ(p.cuelist().channels(), 1024);
    EXPECT_EQ(p.cuelist().sceneName(2), QStringLiteral("Kept"));
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(2), 4.0f);

    // An empty cuelist records the output as its first scene when it is sized.
    p.cuelist().setStepCount(0);
    p.cuelist().setCurrentStep(0);
    p.cuelist().setSceneName(1, QString());
    n = 10;
    p.reDimForStepCount(0, n);
    EXPECT_EQ(p.cuelist().sceneName(1), QStringLiteral("Scene 1"));
}

// The type is the text before the first comma with its blanks trimmed, looked up as text and not
// as a number: "  16  " becomes "16" and is found, while "03" is not the same as "3". Unknown or
// empty fields give an empty name.
TEST_F(PlaybackRecordingTest, TheCommandTypeNameComesFromTheFirstField)
{
    const std::pair<const char *, const char *> cases[] = {
        {"3,Gig\\Next.QSQ,2,", "Load/Start Sequence"},
        {"  16  ,x", "Level Meter"},
        {"0,,,", "Stop Sequence"},
        {"17,,,", ""},
        {"", ""},
        {"3\t,,,", ""}, // only blanks are trimmed
        {"03,,,", ""},
    };
    frmPlayBackControl &p = makePlayback(2, 1);
    for (const auto &[command, name] : cases) {
        SCOPED_TRACE(command);
        p.cuelist().setCommand(1, QString::fromLatin1(command));
        EXPECT_EQ(p.grid->commandTypeName(1), QString::fromLatin1(name));
    }
    // Steps on either side of the tables give an empty name too, so a caller may ask for a row
    // that has no step.
    EXPECT_EQ(p.grid->commandTypeName(-1), QString());
    EXPECT_EQ(p.grid->commandTypeName(p.cuelist().upperStep() + 1), QString());
}

TEST_F(PlaybackRecordingTest, RecordingWithoutAStepRecordsStepOneFromTheLiveLevels)
{
    frmPlayBackControl &p = makePlayback(2, 4);
    // Only the channels owned by this playback are recorded: 1, 2 and 21. Channel 3 has no owner
    // and channel 4 gets another one below.
    own(p, 1, 2);
    own(p, 21, 21);
    DeskState &d = desk();
    d.dmxLevels[1] = 200;
    d.dmxLevels[2] = 0;
    d.dmxLevels[21] = 64;
    d.dmxLevels[3] = 99; // nobody's
    d.channelOwnerPlayback[4] = 7; // another playback's
    d.dmxLevels[4] = 98;
    // Different old values show what was written. Channel 2 goes from 5 to 0, so a live level of
    // zero is recorded like any other, while 6 and 8 stay on the channels that are not this
    // playback's.
    setLevels(p, 1, {{2, 5}, {3, 6}, {4, 8}});
    setDeskTimes({"2.5", "1", "0.5", "0.25", "3", "4"});
    // Step 0 means that no step is current, and the recording then goes into step 1.
    p.cuelist().setCurrentStep(0);

    p.recordScene(false);
    EXPECT_EQ(p.cuelist().level(1, 1), 200);
    EXPECT_EQ(p.cuelist().level(2, 1), 0);
    EXPECT_EQ(p.cuelist().level(21, 1), 64);
    EXPECT_EQ(p.cuelist().level(3, 1), 6) << "not recorded";
    EXPECT_EQ(p.cuelist().level(4, 1), 8) << "not recorded";
    EXPECT_EQ(p.cuelist().sceneName(1), QStringLiteral("Scene 1"));
    // The up fade is found in both the stored and the working time. The hold box ends up as the
    // follow time, and the last box as the scene to jump to.
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(1), 2.5f);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 2.5f);
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(1), 1.0f);
    EXPECT_FLOAT_EQ(p.cuelist().delayUpTime(1), 0.5f);
    EXPECT_FLOAT_EQ(p.cuelist().delayDownTime(1), 0.25f);
    EXPECT_FLOAT_EQ(p.cuelist().followTime(1), 3.0f);
    EXPECT_EQ(p.cuelist().nextScene(1), 4);
    // Recording into an existing step adds none, and neither flag of the record-and-add path is
    // set.
    EXPECT_EQ(p.cuelist().stepCount(), 4);
    EXPECT_FALSE(d.sequenceCreated);
    EXPECT_FALSE(p.recordPlusLast);
}

TEST_F(PlaybackRecordingTest, TheWindowsRecAndRecPlusButtonsRecordTheOutputAndTheGridShowsIt)
{
    frmPlayBackControl &p = makePlayback(2, 1);
    own(p, 1, 2);
    setDeskTimes({"1.5", "2", "0", "0", "0", "0"});
    p.show();
    DeskState &d = desk();
    d.dmxLevels[1] = 120;
    d.dmxLevels[2] = 30;
    // Step 1 is the last step of this cuelist, so Rec+ appends step 2 and records the output
    // there.
    p.cuelist().setCurrentStep(1);
    p.recordPlusLast = false;

    // A real click on the button, so the connection between button and recording is tested and not
    // just the method.
    QTest::mouseClick(p.cmdRecordAndAddScene, Qt::LeftButton);
    ASSERT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_EQ(p.cuelist().level(1, 2), 120);
    EXPECT_EQ(p.cuelist().level(2, 2), 30);
    EXPECT_TRUE(p.recordPlusLast);
    ASSERT_EQ(p.msfgSequenceDetail->rowCount(), 3) << "the heading and both scenes";
    // Row 0 is the heading, which puts step n in row n. The fade of 1.5 is shown padded as "01.5".
    EXPECT_EQ(p.msfgSequenceDetail->item(2, 1)->text(), QStringLiteral("[2] Scene 2"));
    EXPECT_EQ(p.msfgSequenceDetail->item(2, 2)->text(), QStringLiteral("01.5"));

    // Goes back to the first step with a new output of 60. Step 2 must keep its 120, which shows
    // that only the current step is written.
    p.cuelist().setCurrentStep(1);
    d.dmxLevels[1] = 60;
    QTest::mouseClick(p.cmdRecordScene, Qt::LeftButton);
    EXPECT_EQ(p.cuelist().level(1, 1), 60);
    EXPECT_EQ(p.cuelist().level(1, 2), 120) << "Rec records over the step shown, adds none";
    EXPECT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 3);
}

// The cuelist has three steps in both cases. From step 3 the recording needs a fourth step; from
// step 2 it goes over an existing one and the count stays 3.
TEST_F(PlaybackRecordingTest, RecordAndAddGrowsTheCuelistOnlyAtItsEnd)
{
    struct Case {
        const char *name;
        int32_t currentStep;
        int32_t stepsAfter;
    };
    const Case cases[] = {
        {"on the last step: a step is added", 3, 4},
        {"in the middle: recorded over an existing step", 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(2, 3);
        own(p, 1, 1);
        desk().dmxLevels[1] = 150;
        // Both flags are lowered before each recording, so finding them raised afterwards is the
        // work of this call and not of the previous pass.
        desk().sequenceCreated = false;
        setDeskTimes({"1.5", "2", "0", "0", "0", "0"});
        p.cuelist().setCurrentStep(c.currentStep);
        p.recordPlusLast = false;

        p.recordScene(true);
        EXPECT_EQ(p.cuelist().stepCount(), c.stepsAfter);
        // There must be room for one more step beyond the new end of the cuelist.
        EXPECT_GE(p.cuelist().upperStep(), p.cuelist().stepCount() + 1);
        EXPECT_GE(p.cuelist().upperStep(), p.cuelist().stepCount() + 1);
        EXPECT_TRUE(desk().sequenceCreated);
        EXPECT_TRUE(p.recordPlusLast);
        // Wherever the step advance left the playback, that step holds the recording.
        const int32_t at = p.cuelist().currentStep();
        // The step is used as an index below, so the test stops here if the playback was left
        // without one.
        ASSERT_GE(at, 1);
        EXPECT_EQ(p.cuelist().level(1, at), 150);
        EXPECT_EQ(p.cuelist().sceneName(at), QStringLiteral("Scene %1").arg(at));
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(at), 1.5f);
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(at), 2.0f);
    }
}

TEST_F(PlaybackRecordingTest, RecordingAStepOutsideTheCuelistsRangeGrowsNothing)
{
    frmPlayBackControl &p = makePlayback(2, 3);
    own(p, 1, 1);
    const std::vector<int> before = tableSizes(p);
    // One value below the range and one above 32767. The step is refused with a message before the
    // tables are resized, since a size taken from such a number would be useless or huge.
    for (const int32_t step : {-1, 40000}) {
        SCOPED_TRACE(step);
        p.cuelist().setCurrentStep(step);
        dialogs().clearRecord();
        // The answer has to be waiting before the recording starts, because the message is shown
        // during the call.
        dialogs().ok();
        p.recordScene(false);
        EXPECT_EQ(tableSizes(p), before);
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                QStringLiteral("Step %1 cannot be recorded: a cuelist holds the steps 0 to 32767")
                    .arg(step)});
    }
    // A step beyond the tables but within the range makes room for itself.
    p.cuelist().setCurrentStep(200);
    // Step 200 lies far beyond a cuelist of three steps, yet the tables grow to hold it and it is
    // recorded and named.
    p.recordScene(false);
    EXPECT_GE(p.cuelist().upperStep(), 200);
    EXPECT_EQ(p.cuelist().sceneName(200), QStringLiteral("Scene 200"));
}

// The output already contains the dimmer, so the scene value is output divided by factor: 100 /
// 0.5 = 200. With 1 / 0.4 = 2.5 the stored level rounds to the even 2, while the running level
// keeps 2.5. Factor 0 gives 0 instead of a division.
TEST_F(PlaybackRecordingTest, UpdatingTheSceneDividesIntensityAndColourByTheDimmerFactor)
{
    struct Case {
        const char *name;
        float factor;
        int32_t output;
        int32_t stored;
        float running;
    };
    // Channel 1 is a dimmer (scaled by the masters), channel 21 a gobo (not scaled).
    const Case dimmer[] = {
        {"dimmer at 50 %: twice the output", 0.5f, 100, 200, 200.0f},
        {"a quotient rounds half to even", 0.4f, 1, 2, 2.5f},
        {"factor 0: nothing to divide by", 0.0f, 100, 0, 0.0f},
        {"full: as on stage", 1.0f, 77, 77, 77.0f},
    };
    for (const Case &c : dimmer) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(2, 2);
        own(p, 1, 1);
        own(p, 21, 21);
        p.cuelist().setCurrentStep(2);
        // The slider takes whole percent. Rounding matters because a factor such as 0.4f times 100
        // need not be exactly 40, and a plain cast could then drop to 39.
        p.transport->sliderDimmer->setValueTo(static_cast<int32_t>(std::lround(c.factor * 100)));
        desk().dmxLevels[1] = c.output;
        desk().dmxLevels[21] = c.output;
        p.updateCurrentSceneValues();
        EXPECT_EQ(p.cuelist().level(1, 2), c.stored);
        EXPECT_FLOAT_EQ(p.engine().runningLevel(1), c.running);
        // The gobo channel ignores the dimmer, so its stored and running levels equal the output
        // for every factor.
        EXPECT_EQ(p.cuelist().level(21, 2), c.output);
        EXPECT_FLOAT_EQ(p.engine().runningLevel(21), float(c.output));
    }

    frmPlayBackControl &p = makePlayback(2, 2);
    own(p, 1, 1);
    p.cuelist().setCurrentStep(1);
    // With this flag set the call must do nothing to the scene: the stored 4 stays although the
    // output is 9.
    p.recordPlusLast = true;
    desk().dmxLevels[1] = 9;
    setLevels(p, 1, {{1, 4}});
    p.updateCurrentSceneValues();
    EXPECT_EQ(p.cuelist().level(1, 1), 4) << "while a record-and-add is pending, live edits stay out";
}

TEST_F(PlaybackRecordingTest, TheDesksTimesGoIntoTheCurrentStepOrEveryStep)
{
    frmPlayBackControl &p = makePlayback(2, 3);
    p.cuelist().setCurrentStep(2);
    // Fills the fade times with 9, a value that the panel does not use here, so an untouched step
    // is easy to tell.
    setFadeTimes(p, 9.0f, 9.0f);
    for (int j = 0; j <= 3; ++j)
        p.cuelist().setSceneName(j, QStringLiteral("kept"));
    // Step 3 alone loses its name. Writing to every step must then name it "Scene 3" but leave the
    // names that exist.
    p.cuelist().setSceneName(3, QString());
    setDeskTimes({"2", "3", "0.5", "0.75", "1.25", "2"});

    // With false only the current step 2 takes the panel's times; its neighbours 1 and 3 keep 9.
    p.setFadeTimesFromMainDesk(false);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(2), 2.0f);
    EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(2), 3.0f);
    EXPECT_FLOAT_EQ(p.cuelist().followTime(2), 1.25f);
    EXPECT_EQ(p.cuelist().nextScene(2), 2);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 9.0f);
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(3), 9.0f);

    p.setFadeTimesFromMainDesk(true);
    // The range starts at step 0 and ends at the step count 3, both included. Step 4 exists in the
    // tables but not in the cuelist, so it keeps its 9.
    for (int j = 0; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(j), 2.0f);
        EXPECT_FLOAT_EQ(p.cuelist().delayDownTime(j), 0.75f);
    }
    EXPECT_EQ(p.cuelist().sceneName(2), QStringLiteral("kept"));
    EXPECT_EQ(p.cuelist().sceneName(3), QStringLiteral("Scene 3"));
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(4), 9.0f) << "beyond the cuelist";

    // Next Scene typed as -1, or any value while the engine runs, leaves the jumps.
    for (const auto &[text, running] : {std::pair {"-1", false}, {"3", true}}) {
        SCOPED_TRACE(text);
        setDeskTimes({"2", "3", "0.5", "0.75", "1.25", text});
        // The engine state is set in each pass, as the second case needs it running: a valid 3 is
        // then ignored just like -1. The jumps keep the 2 written by the call before the loop.
        p.engine().run(running);
        p.setFadeTimesFromMainDesk(true);
        for (int j = 0; j <= 3; ++j)
            EXPECT_EQ(p.cuelist().nextScene(j), 2);
    }
}

// Starts from 10 steps each time. Step 4 changes no count, step 12 fits the tables and makes the
// cuelist end at 13, and step 100 needs larger tables and makes it end at 100.
TEST_F(PlaybackRecordingTest, ProgrammingOneValueGrowsTheCuelistAsFarAsTheStep)
{
    struct Case {
        const char *name;
        int32_t step;
        int32_t stepsAfter;
    };
    const Case cases[] = {
        {"within the cuelist", 4, 10},
        {"just beyond it: the cuelist ends one after", 12, 13},
        {"beyond the tables: the cuelist ends at the step", 100, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlayBackControl &p = makePlayback(2, 10);
        // Programming is done here on the desk's current playback, and the same number is passed
        // to the call.
        desk().currentPlayback = 2;
        // Raised first to show that programming takes the channel over: the lone flag falls,
        // playback 2 becomes the owner and the channel joins the sequence.
        desk().loneChannel[5] = true;
        p.updateChaserValue(5, c.step, 180, 2);
        EXPECT_EQ(p.cuelist().stepCount(), c.stepsAfter);
        ASSERT_GE(p.cuelist().upperStep(), c.step);
        EXPECT_EQ(p.cuelist().level(5, c.step), 180);
        EXPECT_EQ(desk().channelOwnerPlayback[5], 2);
        EXPECT_TRUE(p.cuelist().inSequence(5));
        EXPECT_FALSE(desk().loneChannel[5]);
        EXPECT_FALSE(p.alteredPlayback) << "no file loaded";
        // Reads the value back through the matching method, with the same channel, step and
        // playback number.
        EXPECT_EQ(p.sendChaserValue(5, c.step, 2), 180);
    }
}

TEST_F(PlaybackRecordingTest, ProgrammingRefusesAnotherPlaybackAChannelOrAStepOutOfRange)
{
    frmPlayBackControl &p = makePlayback(2, 10);
    desk().currentPlayback = 2;
    // Taken before any refused call, so that growth of the tables in one of the cases is noticed
    // even when no value was written.
    const std::vector<int> before = tableSizes(p);
    const struct {
        const char *name;
        int32_t channel, step, playback;
    } refused[] = {
        {"another playback's number", 5, 3, 3},
        {"channel 0", 0, 3, 2},
        {"a channel beyond the desk", 513, 3, 2},
        {"a negative step", 5, -1, 2},
        {"a step beyond 32767", 5, 32768, 2},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        p.updateChaserValue(r.channel, r.step, 50, r.playback);
        // The reading method refuses the same arguments: it returns 0 and grows nothing, although
        // it can extend the cuelist for a valid step.
        EXPECT_EQ(p.sendChaserValue(r.channel, r.step, r.playback), 0);
        EXPECT_EQ(p.cuelist().stepCount(), 10);
        EXPECT_EQ(tableSizes(p), before);
        EXPECT_EQ(desk().channelOwnerPlayback[5], 0);
    }

    // A higher playback's channel is not written, though the cuelist still grows.
    makePlayback(1, 1).setPriority(8);
    // Playback 1 holds channel 6 at priority 8, so playback 2 may not take it. The step count is
    // extended all the same, from 10 to 13 for step 12, so a caller cannot tell from the count
    // that a value was stored.
    desk().channelOwnerPlayback[6] = 1;
    p.updateChaserValue(6, 12, 50, 2);
    EXPECT_EQ(desk().channelOwnerPlayback[6], 1);
    EXPECT_EQ(p.cuelist().level(6, 12), 0);
    EXPECT_EQ(p.cuelist().stepCount(), 13);
}

TEST_F(PlaybackRecordingTest, ProgrammingALoadedSequenceMarksItAltered)
{
    frmPlayBackControl &p = makePlayback(2, 3);
    desk().currentPlayback = 2;
    // The loaded file name is what makes the difference to the earlier programming test, where the
    // altered flag stayed down. The live name is the file name without folder and extension.
    p.theSequenceFilename = programPath(QStringLiteral("Sequences/Gig/Warm Wash.QSQ"));
    p.updateChaserValue(7, 1, 20, 2);
    EXPECT_TRUE(p.alteredPlayback);
    EXPECT_EQ(p.livePlaybackName, QStringLiteral("Warm Wash"));
}

TEST_F(PlaybackRecordingTest, ReadingOneValueBeyondTheCuelistGrowsItToTheStep)
{
    frmPlayBackControl &p = makePlayback(2, 10);
    // Reading is not free of side effects: asking for step 12 of 10 returns 0 and extends the
    // cuelist to 12. Programming the same step would make it 13.
    EXPECT_EQ(p.sendChaserValue(5, 12, 2), 0);
    EXPECT_EQ(p.cuelist().stepCount(), 12);
    setLevels(p, 3, {{5, 44}});
    // Step 3 lies inside the cuelist, so this read returns the stored 44 and leaves the count at
    // 12.
    EXPECT_EQ(p.sendChaserValue(5, 3, 2), 44);
    EXPECT_EQ(p.cuelist().stepCount(), 12);
    EXPECT_EQ(p.sendChaserValue(5, 3, 9), 0) << "another playback's number";
}

// Gives every piece of state a value other than its cleared one first, so each reset below is a
// visible change. A new field that clearing must reset needs both a starting value here and a
// check after the call.
TEST_F(PlaybackRecordingTest, ClearingTheLoadedSequenceEmptiesTheCuelist)
{
    frmPlayBackControl &p = makePlayback(2, 3);
    DeskState &d = desk();
    // Marks channel 2 as the exception. In step 3 the levels are 30 and 60: after clearing,
    // channel 1 reads 0 and channel 2 still reads 60.
    d.spotlightChannel[2] = true;
    for (int j = 1; j <= 3; ++j) {
        setLevels(p, j, {{1, 10 * j}, {2, 20 * j}});
        p.cuelist().setSceneName(j, QStringLiteral("S"));
        p.cuelist().setCommand(j, QStringLiteral("0,,,"));
        p.cuelist().setWaitForGo(j, true);
        p.cuelist().setNextScene(j, 2);
        p.cuelist().setFollowTime(j, 3.0f);
        p.cuelist().setDelayUpTime(j, 3.0f);
        p.cuelist().setStepTime(j, 3.0f);
    }
    // Sets the working and the stored fade times together. Clearing separates them: the working
    // ones become 0 and the stored ones keep 4 and 5.
    setFadeTimes(p, 4.0f, 5.0f);
    p.cuelist().setCurrentStep(2);
    p.theSequenceFilename = QStringLiteral("x.QSQ");
    p.blackoutReleased = false;
    p.recordPlusLast = true;
    p.setPriority(10);
    p.iAmLivePlayback = p.alteredPlayback = true;
    p.soundToMatrix().setActive(true);
    p.soundToMatrix().setMatixName(QStringLiteral("Wall"));
    // Held across the clear, with one event in it. The entry must get a new empty collection,
    // because emptying this one would take the events from everyone who still holds it.
    const auto oldEvents = playbackentry::presetEvents(p.entry());
    oldEvents->push_back(std::make_shared<clsEvent>());
    d.currentPlayback = 5; // another playback is the desk's current one
    // The last four boxes get 7, so that the "0" found in each of them afterwards comes from the
    // clear.
    setDeskTimes({"1.0", "1", "7", "7", "7", "7"});

    p.clearLoadedSequence();
    EXPECT_EQ(p.cuelist().stepCount(), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_TRUE(p.theSequenceFilename.isEmpty());
    EXPECT_TRUE(p.blackoutReleased);
    EXPECT_EQ(p.playbackPriority, 5);
    EXPECT_FALSE(p.recordPlusLast);
    EXPECT_FALSE(p.iAmLivePlayback);
    EXPECT_FALSE(p.alteredPlayback);
    EXPECT_FALSE(p.engine().fadeFromCurrentScene());
    EXPECT_FALSE(p.soundToMatrix().isActive());
    EXPECT_TRUE(p.soundToMatrix().myMatixName().isEmpty());
    EXPECT_TRUE(playbackentry::presetEvents(p.entry())->empty());
    EXPECT_EQ(oldEvents->size(), 1u) << "the released collection is not emptied under its other holders";
    // The grid keeps two rows even with no steps left, so its row count cannot be used to count
    // scenes.
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 2);
    for (size_t box = 2; box <= 5; ++box)
        EXPECT_EQ(Main::instance().txtfadeTime[box]->text(), QStringLiteral("0"));
    // The tables keep their size after a clear, so the three old steps can still be read although
    // the step count is 0.
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(p.cuelist().level(1, j), 0);
        EXPECT_EQ(p.cuelist().level(2, j), 20 * j) << "a spotlight channel keeps its levels";
        EXPECT_TRUE(p.cuelist().sceneName(j).isEmpty());
        EXPECT_TRUE(p.cuelist().command(j).isEmpty());
        EXPECT_FALSE(p.cuelist().waitForGo(j));
        EXPECT_EQ(p.cuelist().nextScene(j), 0);
        EXPECT_FLOAT_EQ(p.cuelist().stepTime(j), 0.0f);
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(j), 0.0f);
        EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(j), 0.0f);
        EXPECT_FLOAT_EQ(p.cuelist().delayUpTime(j), 0.0f);
        EXPECT_FLOAT_EQ(p.cuelist().followTime(j), 0.0f);
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeUpTime(j), 4.0f) << "the stored fade times stay";
        EXPECT_FLOAT_EQ(p.cuelist().storedFadeDownTime(j), 5.0f);
    }
}

TEST_F(PlaybackRecordingTest, TheSoundToMatrixEffectStopsAndTheEventsAreHandedOut)
{
    frmPlayBackControl &p = makePlayback(2, 1);
    p.soundToMatrix().setActive(true);
    p.stopActiveSoundToMatrix();
    EXPECT_FALSE(p.soundToMatrix().isActive());
    // Both must be the same collection and not a copy, so an event added through one is seen
    // through the other.
    EXPECT_EQ(playbackentry::presetEvents(p.entry()), playbackentry::presets(p.entry()).myEventCollection);
}

} // namespace
} // namespace quill::test

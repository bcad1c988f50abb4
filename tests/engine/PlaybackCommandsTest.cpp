// The main window's playback commands: which windows a command reaches (the first with the
// number, every one, all, the first shown, the first by file), the commands that create a
// missing playback once and give up with a message, the chaser-value commands, the
// cross-fade times, the saves, and the tick's deferred page refresh.
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "show/WindowRegistry.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <array>
#include <functional>

namespace quill {
namespace {

// Drives the playback manager against real playback windows and reads the outcome back from the
// windows, the shared desk state and files on disk. A test builds its windows, sets the desk
// fields a command depends on, such as currentPlayback, and calls one or more manager commands. A
// window is found by its registry index, while the commands address it by playback number or file
// name, so the two must not be mixed up. Dialog answers are queued before the command that asks,
// and the recorded dialogs are checked afterwards. The desk, the main window and the shortcuts
// page are shared objects, so counters are compared with a value read beforehand.
class PlaybackCommandsTest : public test::PlaybackFixture {
protected:
    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
    // Takes the registry index, counted from 1, not the playback number: in makeSharedNumbers
    // at(3) is playback 7. The pointer is dereferenced unchecked, so the index must lie within
    // DocumentCount.
    frmPlayBackControl &at(int index) { return *manager().playbackWindow(index); }
    // Sets the cuelist's step count first and then redimensions the window for one entry more than
    // the steps: 5 steps give 6.
    static void size(frmPlayBackControl &p, int32_t steps)
    {
        p.cuelist().setStepCount(steps);
        int32_t n = steps + 1;
        p.reDimForStepCount(0, n);
    }
    QString sequencePath(const QString &name)
    {
        return programPath(QStringLiteral("Sequences/Show/") + name);
    }

    // The registry [#2 shown, #2 hidden, #7 shown]: two windows share a number, so that
    // "first" and "every" differ, and none sits at the index of its number.
    void makeSharedNumbers()
    {
        // The number asked for is 2 and the window lands at index 1. It is shown by hand below,
        // since this call leaves that to the caller.
        manager().clkAddPlaybackControl(2, false, false, false);
        at(1).show();
        // A requested number of 0 leaves the choice to the manager. It picks 2 here, which is what
        // makes the shared number, and the check on at(2) below guards that.
        manager().clkAddPlaybackControl(0, false, false, false);
        // No show() follows for this one: the true in third place is what makes playback 7 a shown
        // window.
        manager().clkAddPlaybackControl(7, false, true, false);
        // ASSERT macros return from the enclosing function, which must be void, so this helper
        // cannot hand back a value.
        ASSERT_EQ(manager().DocumentCount, 3);
        ASSERT_EQ(at(2).myPlaybackNumber, 2);
        for (int i = 1; i <= 3; ++i) {
            size(at(i), 5);
            // Switched on in all three windows, so that a command that stops the audio matrix
            // leaves a visible difference.
            at(i).soundToMatrix().setActive(true);
            at(i).theSequenceFilename = sequencePath(QStringLiteral("Show.QSQ"));
        }
    }
};

// One row of the addressing table. The three windows are built afresh, prepare changes them,
// command runs once, and reached is then asked of each window.
struct AddressingCase {
    const char *rule;
    // Receives the manager and then the windows at indexes 1, 2 and 3, in that order.
    std::function<void(
        frmPlayBackManager &, frmPlayBackControl &, frmPlayBackControl &, frmPlayBackControl &)>
        prepare;
    std::function<void(frmPlayBackManager &)> command;
    // Looks only at the state after the command, with no value from before. A condition that
    // already held therefore counts as reached, so prepare or the starting state has to make it
    // false wherever that matters.
    std::function<bool(frmPlayBackControl &)> reached;
    std::array<bool, 3> expected; // windows at indexes 1, 2, 3
};

TEST_F(PlaybackCommandsTest, CommandsReachTheWindowsTheirAddressingNames)
{
    const auto none
        = [](frmPlayBackManager &, frmPlayBackControl &, frmPlayBackControl &, frmPlayBackControl &) {};
    const QString other = sequencePath(QStringLiteral("Other.QSQ"));
    // The base name here is exactly the "S" the command is given later, so only the length of the
    // name can explain why no window is reached.
    const QString oneLetter = sequencePath(QStringLiteral("S.QSQ"));
    const QString intro = sequencePath(QStringLiteral("Intro.QSQ"));
    const std::vector<AddressingCase> cases = {
        {"first window with the number", none, [](frmPlayBackManager &m) { m.setCurrentStep(2, 3); },
            [](frmPlayBackControl &w) { return w.cuelist().currentStep() == 3; }, {true, false, false}},
        {"a number away from its index; a step beyond the cuelist is set as given", none,
            [](frmPlayBackManager &m) { m.setCurrentStep(7, 9); },
            [](frmPlayBackControl &w) { return w.cuelist().currentStep() == 9; }, {false, false, true}},
        {"every window with the number", none, [](frmPlayBackManager &m) { m.stopAudioMatrix(2); },
            [](frmPlayBackControl &w) { return !w.soundToMatrix().isActive(); }, {true, true, false}},
        {"every window of the registry", none, [](frmPlayBackManager &m) { m.resizeMyArrays(); },
            [](frmPlayBackControl &w) { return w.cuelist().upperStep() == 25; }, {true, true, true}},
        {"every window of the registry, back colours",
            [](frmPlayBackManager &, frmPlayBackControl &a, frmPlayBackControl &b, frmPlayBackControl &c) {
                // Each of the three surfaces starts at a colour other than the expected 0x404040.
                // Without this, a reset that skipped one of them could pass unnoticed.
                for (frmPlayBackControl *w : {&a, &b, &c}) {
                    setBackColor(w, 0xFF);
                    setBackColor(w->frmShorstcuts, 0xFF);
                    setBackColor(w->msfgSequenceDetail, 0xFF);
                }
            },
            [](frmPlayBackManager &m) { m.resetBackColor(); },
            [](frmPlayBackControl &w) {
                return backColor(&w) == 0x404040 && backColor(w.frmShorstcuts) == 0x404040
                    && backColor(w.msfgSequenceDetail) == 0x404040;
            },
            {true, true, true}},
        {"no window with the number", none, [](frmPlayBackManager &m) { m.setCurrentStep(4, 3); },
            [](frmPlayBackControl &w) { return w.cuelist().currentStep() == 3; }, {false, false, false}},
        {"the first shown window with the number",
            [](frmPlayBackManager &, frmPlayBackControl &a, frmPlayBackControl &b, frmPlayBackControl &) {
                // Window 1 comes first with number 2 but is hidden, so the command has to pass
                // over it and fill window 2. The grid then has 6 rows for 5 steps.
                a.hide();
                b.show();
            },
            [](frmPlayBackManager &m) { m.updateDisplayData(2); },
            [](frmPlayBackControl &w) { return w.msfgSequenceDetail->rowCount() == 6; },
            {false, true, false}},
        {"the first altered window with the file's base name",
            [](frmPlayBackManager &, frmPlayBackControl &, frmPlayBackControl &b, frmPlayBackControl &c) {
                // Both altered windows hold Show.QSQ. The command clears the flag on the first
                // match and stops, so window 3 keeps its flag.
                b.alteredPlayback = true;
                c.alteredPlayback = true;
            },
            [](frmPlayBackManager &m) { EXPECT_TRUE(m.refreshAlteredPlayback(QStringLiteral("Show"))); },
            // Window 1 was never altered; window 3 still is.
            [](frmPlayBackControl &w) { return !w.alteredPlayback; }, {true, true, false}},
        {"every window whose sequence has the base name",
            [other](frmPlayBackManager &, frmPlayBackControl &, frmPlayBackControl &b, frmPlayBackControl &) {
                // Window 2 now has the base name Other, while windows 1 and 3 keep Show. The match
                // is by file, so the shared number 2 plays no part.
                b.theSequenceFilename = other;
            },
            [](frmPlayBackManager &m) { m.setLiveCrossFadeFlag(true, QStringLiteral("Show"), 2.5f); },
            [](frmPlayBackControl &w) {
                // Exact comparison is sound because 2.5 has an exact binary form. A time such as
                // 0.1 would need care over float and double.
                return w.engine().fadeFromCurrentFadeUpTime() == 2.5f
                    && w.engine().fadeFromCurrentFadeDownTime() == 2.5f;
            },
            {true, false, true}},
        {"a sequence name of one letter reaches none",
            [oneLetter](frmPlayBackManager &, frmPlayBackControl &a, frmPlayBackControl &,
                frmPlayBackControl &) { a.theSequenceFilename = oneLetter; },
            [](frmPlayBackManager &m) { m.setLiveCrossFadeFlag(true, QStringLiteral("S"), 2.5f); },
            [](frmPlayBackControl &w) { return w.engine().fadeFromCurrentFadeUpTime() == 2.5f; },
            {false, false, false}},
        {"the first window whose file's trimmed base name is the name",
            [intro](
                frmPlayBackManager &, frmPlayBackControl &a, frmPlayBackControl &b, frmPlayBackControl &c) {
                // With window 1 moved to Intro, window 2 is the first match for Show. It is
                // reached although hidden, and window 3, which also matches, is not.
                a.theSequenceFilename = intro;
                for (frmPlayBackControl *w : {&a, &b, &c}) {
                    w->iAmLivePlayback = true;
                    // Tag holds the registry index, so the windows get a level on channels 11, 12
                    // and 13 in step 1. Separate channels let the check tell which window was
                    // refreshed, since a channel has a single owner on the desk.
                    w->cuelist().setLevel(10 + w->Tag.toInt(), 1, 100);
                }
            },
            [](frmPlayBackManager &m) { m.refreshPlaybackUsingSequence(QStringLiteral("Show")); },
            [](frmPlayBackControl &w) { return w.cuelist().inSequence(10 + w.Tag.toInt()); },
            {false, true, false}},
        {"every shown window",
            [](frmPlayBackManager &, frmPlayBackControl &a, frmPlayBackControl &b, frmPlayBackControl &c) {
                // Nothing is shown or hidden here, so the starting state decides: windows 1 and 3
                // are shown and window 2 is hidden.
                for (frmPlayBackControl *w : {&a, &b, &c}) {
                    w->iAmLivePlayback = true;
                    w->cuelist().setLevel(10 + w->Tag.toInt(), 1, 100);
                }
            },
            [](frmPlayBackManager &m) { m.refreshVisiblePlaybacks(); },
            [](frmPlayBackControl &w) { return w.cuelist().inSequence(10 + w.Tag.toInt()); },
            {true, false, true}},
    };
    for (const AddressingCase &c : cases) {
        SCOPED_TRACE(c.rule);
        // Has to come first in each round. Windows left from the previous case would break the
        // count of three and shift the indexes.
        resetDesk();
        useChannels(512);
        makeSharedNumbers();
        c.prepare(manager(), at(1), at(2), at(3));
        c.command(manager());
        EXPECT_EQ(manager().DocumentCount, 3) << "no window is created";
        // Windows count from 1 and the array from 0, so window 3 is compared with expected[2].
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(c.reached(at(i)), c.expected[size_t(i - 1)]) << "window at index " << i;
    }
}

TEST_F(PlaybackCommandsTest, QueriesOnANumberNoWindowHasAnswerEmptyAndCreateNothing)
{
    makeSharedNumbers();
    auto &m = manager();
    // Two different starting values, so that both an overwrite and a swap of the output arguments
    // would show.
    int32_t x = 11, y = 12;
    m.returnXYCenter(4, 1, x, y);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(m.getSceneName(4, 1), QString());
    EXPECT_EQ(m.getSceneStringLong(4), QString());
    EXPECT_EQ(m.getDimmerValue(4), 0);
    EXPECT_EQ(m.getSliderValue(4), 0.0);
    EXPECT_FALSE(m.getFadeInStatus(4));
    EXPECT_FALSE(m.getCurrentAutoGo(4));
    EXPECT_FALSE(m.returnGoMode(4));
    EXPECT_EQ(m.returnChaseType(4), 0);
    EXPECT_EQ(m.getMyEventCollection(4), nullptr);
    // The arguments are channel, step and playback number. On an existing playback this read can
    // lengthen the cuelist, but here there is no window to touch.
    EXPECT_EQ(m.sendChaserValueFromPlayback(5, 1, 4), 0);
    // The file name does match here. The answer is false because no window has been marked as
    // altered.
    EXPECT_FALSE(m.refreshAlteredPlayback(QStringLiteral("Show")));
    EXPECT_EQ(m.DocumentCount, 3);
    // The collection handed out is the window's own, so the panel edits the same one.
    EXPECT_EQ(m.getMyEventCollection(7), playbackentry::presets(at(3).entry()).myEventCollection);
}

// ---- creating commands ----

struct CreatingCase {
    // One row for a command that has to create its playback: the command gets the manager and the
    // number to use.
    const char *name;
    std::function<void(frmPlayBackManager &, int16_t)> command;
    bool shown; // the playback created
};

TEST_F(PlaybackCommandsTest, CreatingCommandsMakeAMissingPlaybackOnce)
{
    const std::vector<CreatingCase> cases = {
        {"step forward", [](frmPlayBackManager &m, int16_t n) { m.StepFoward(n); }, false},
        {"step back", [](frmPlayBackManager &m, int16_t n) { m.stepBackWards(n); }, false},
        {"record", [](frmPlayBackManager &m, int16_t n) { m.pressRecord(n, false); }, true},
    };
    for (const CreatingCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetDesk();
        useChannels(512);
        // Two windows exist beforehand, so the new one gets index 3 while its number is 9. That
        // keeps the Tag, which follows the index, apart from the number.
        makePlayback(1, 3);
        makePlayback(2, 3);
        c.command(manager(), 9);
        // The repeated call must find playback 9 by its number. A second creation would raise the
        // count to 4.
        c.command(manager(), 9);
        ASSERT_EQ(manager().DocumentCount, 3) << "made once, then found";
        EXPECT_EQ(at(3).myPlaybackNumber, 9);
        EXPECT_EQ(at(3).Tag, QStringLiteral("3"));
        EXPECT_EQ(at(3).Visible(), c.shown);
        EXPECT_TRUE(dialogs().messages().empty());
    }
}

TEST_F(PlaybackCommandsTest, CreatingCommandsGiveUpWithAMessageOnANumberNoPlaybackCanHave)
{
    makePlayback(1, 3);
    // One answer for each of the three messages expected below, queued before the commands run.
    dialogs().ok().ok().ok();
    manager().StepFoward(0);
    manager().stepBackWards(-2);
    // The same number as the first call but another command, so the wording is shown to depend on
    // the number and not on the command.
    manager().pressRecord(0, true);
    EXPECT_EQ(manager().DocumentCount, 1);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {QStringLiteral("Playback 0 does not exist and could not be created"),
            QStringLiteral("Playback -2 does not exist and could not be created"),
            QStringLiteral("Playback 0 does not exist and could not be created")}));
}

TEST_F(PlaybackCommandsTest, RecordMakesTheDeskCurrentPlaybackOneWhenItIsNone)
{
    makePlayback(1, 3);
    // 0 means that the desk has no current playback.
    desk().currentPlayback = 0;
    manager().pressRecord(1, false);
    EXPECT_EQ(desk().currentPlayback, 1);
}

// ---- playing the loaded sequence ----

TEST_F(PlaybackCommandsTest, PlayingAMissingNumberPlaysTheCurrentPlaybackWithTheDeskTimes)
{
    frmPlayBackControl &current = makePlayback(2, 3);
    // The desk times are written into the current step, so this decides that step 2 is the one to
    // check.
    current.cuelist().setCurrentStep(2);
    desk().currentPlayback = 2;
    // Box 0 supplies the fade-up time and box 1 the fade-down time. The values differ so that a
    // mix-up would show.
    Main::instance().txtfadeTime[0]->setText(QStringLiteral("3.5"));
    Main::instance().txtfadeTime[1]->setText(QStringLiteral("1.25"));
    // The page outlives a single command, so its counter is compared with this reading and not
    // with a fixed number.
    const int32_t refreshes = frmSequenceShortcuts::instance().pageRefreshCount();

    manager().playLoadedSequence(6, true, false, true);

    EXPECT_EQ(manager().DocumentCount, 1) << "no playback 6";
    EXPECT_EQ(current.cuelist().fadeUpTime(2), 3.5f);
    EXPECT_EQ(current.cuelist().storedFadeDownTime(2), 1.25f);
    EXPECT_EQ(frmSequenceShortcuts::instance().pageRefreshCount(), refreshes + 1);
}

TEST_F(PlaybackCommandsTest, PlayingWhileAScheduleRunsLeavesTheDeskPageAlone)
{
    makePlayback(2, 3);
    // This flag is what holds back the page refresh. Without a running schedule, the same kind of
    // call raises the counter by one, as the test above shows.
    Scheduler::instance().scheduleRunning = true;
    const int32_t refreshes = frmSequenceShortcuts::instance().pageRefreshCount();
    manager().playLoadedSequence(2, false, false, false);
    EXPECT_EQ(frmSequenceShortcuts::instance().pageRefreshCount(), refreshes);
}

TEST_F(PlaybackCommandsTest, PlayingWithoutACurrentPlaybackCreatesItOnceOrGivesUp)
{
    desk().currentPlayback = 4;
    // Neither 6 nor 4 exists. The fallback goes to the desk's current playback, so 4 is created,
    // hidden, and 6 is not.
    manager().playLoadedSequence(6, false, false, false);
    ASSERT_EQ(manager().DocumentCount, 1);
    EXPECT_EQ(at(1).myPlaybackNumber, 4);
    EXPECT_FALSE(at(1).Visible());

    // Now the fallback itself has a number no playback can have. Playback 4 exists but is not used
    // instead: the command reports 0 and leaves the registry as it was.
    desk().currentPlayback = 0;
    dialogs().ok();
    manager().playLoadedSequence(6, false, false, false);
    EXPECT_EQ(manager().DocumentCount, 1);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {QStringLiteral("Playback 0 does not exist and could not be created")}));
}

// ---- chaser values ----

TEST_F(PlaybackCommandsTest, ChaserValueForChannelZeroStoresNothingButMakesTheCurrentPlayback)
{
    desk().currentPlayback = 3;
    // The arguments are channel, step, value and playback number. The missing playback is created
    // even though channel 0 is then refused, so a refused value can still add a window.
    EXPECT_FALSE(manager().recieveChaserValueData(0, 1, 200, 3));
    ASSERT_EQ(manager().DocumentCount, 1);
    frmPlayBackControl &p = at(1);
    EXPECT_EQ(p.myPlaybackNumber, 3);
    EXPECT_EQ(p.cuelist().stepCount(), 0);
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0);
}

TEST_F(PlaybackCommandsTest, ChaserValuesProgramAndReadOneChannelOfOneStep)
{
    frmPlayBackControl &p = makePlayback(3, 10);
    desk().currentPlayback = 3;
    // Set beforehand so that its clearing below is seen to come from programming the channel.
    desk().loneChannel[5] = true;

    // The result is false although the value is stored, just as it is for the refused channel 0.
    // It cannot be read as success or failure.
    EXPECT_FALSE(manager().recieveChaserValueData(5, 2, 200, 3));
    EXPECT_EQ(p.cuelist().level(5, 2), 200);
    EXPECT_EQ(desk().channelOwnerPlayback[5], 3);
    EXPECT_TRUE(p.cuelist().inSequence(5));
    EXPECT_FALSE(desk().loneChannel[5]);
    EXPECT_EQ(manager().sendChaserValueFromPlayback(5, 2, 3), 200);
    // Step 2 lies within the 10 steps, so the length stays as it was.
    EXPECT_EQ(p.cuelist().stepCount(), 10);

    // Programming beyond the cuelist grows it to one step past; reading to the step.
    manager().recieveChaserValueData(6, 12, 90, 3);
    EXPECT_EQ(p.cuelist().stepCount(), 13);
    EXPECT_EQ(manager().sendChaserValueFromPlayback(6, 12, 3), 90);
    // A fresh playback, because the write has already grown the other one to 13 steps and would
    // hide what a read does to the length.
    frmPlayBackControl &q = makePlayback(4, 10);
    EXPECT_EQ(manager().sendChaserValueFromPlayback(6, 12, 4), 0);
    EXPECT_EQ(q.cuelist().stepCount(), 12);
    // A read has a lasting effect: asking for step 100 answers 0 and stretches the cuelist from 12
    // to 100 steps.
    EXPECT_EQ(manager().sendChaserValueFromPlayback(6, 100, 4), 0);
    EXPECT_EQ(q.cuelist().stepCount(), 100);
}

TEST_F(PlaybackCommandsTest, AProgrammedChannelMakesALoadedSequenceAltered)
{
    frmPlayBackControl &p = makePlayback(3, 4);
    desk().currentPlayback = 3;
    // A loaded file is what there is to alter. The live name and the alias are then taken from its
    // base name, without folder or extension.
    p.theSequenceFilename = sequencePath(QStringLiteral("Chase.QSQ"));
    manager().recieveChaserValueData(9, 1, 10, 3);
    EXPECT_TRUE(p.alteredPlayback);
    EXPECT_EQ(p.livePlaybackName, QStringLiteral("Chase"));
    EXPECT_EQ(manager().getPlaybackAlias(3), QStringLiteral("Chase"));
}

TEST_F(PlaybackCommandsTest, AChannelOfAHigherPriorityOwnerIsNotProgrammed)
{
    frmPlayBackControl &owner = makePlayback(1, 2);
    frmPlayBackControl &p = makePlayback(3, 2);
    // The owner gets priority 10 while the other playback keeps its starting priority, which has
    // to be lower for the refusal to be tested.
    owner.setPriority(10);
    desk().channelOwnerPlayback[5] = 1;
    desk().currentPlayback = 3;
    // Both halves of the programming must be refused together: the level stays 0 and the channel
    // keeps owner 1.
    manager().recieveChaserValueData(5, 1, 200, 3);
    EXPECT_EQ(p.cuelist().level(5, 1), 0);
    EXPECT_EQ(desk().channelOwnerPlayback[5], 1);
}

TEST_F(PlaybackCommandsTest, AChannelOutsideTheDeskIsNeitherProgrammedNorRead)
{
    frmPlayBackControl &p = makePlayback(3, 4);
    desk().currentPlayback = 3;
    manager().recieveChaserValueData(513, 1, 200, 3);
    // Here the channel is valid and the step is not. Neither this nor channel 513 may grow the
    // cuelist, which is why the count of 4 is checked at the end.
    manager().recieveChaserValueData(5, -1, 200, 3);
    EXPECT_EQ(manager().sendChaserValueFromPlayback(513, 1, 3), 0);
    EXPECT_EQ(p.cuelist().stepCount(), 4);
}

// ---- scenes ----

TEST_F(PlaybackCommandsTest, DeletingAStepMovesEveryFieldOfTheLaterStepsWithTheirLevels)
{
    frmPlayBackControl &p = makePlayback(3, 3);
    own(p, 1, 1);
    for (int s = 1; s <= 3; ++s) {
        setLevels(p, s, {{1, 10 * s}});
        p.cuelist().setSceneName(s, QStringLiteral("Look %1").arg(s));
        p.cuelist().setCommand(s, QStringLiteral("0,,%1,").arg(s));
        // Each scene jumps to itself, so the numbers must be adjusted when steps move. After step
        // 2 is deleted, scene 3 becomes step 2 and its jump changes from 3 to 2, whereas the 3
        // inside the command text stays.
        p.cuelist().setNextScene(s, s);
        p.cuelist().setStoredFadeUpTime(s, float(s));
    }
    p.cuelist().setCurrentStep(2);
    // Takes the playback number; the step deleted is the current one, 2.
    manager().deleteScene(3);
    EXPECT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_EQ(p.cuelist().level(1, 2), 30);
    // The slot behind the new last step is cleared, so the old level 30 does not remain there as
    // well as in step 2.
    EXPECT_EQ(p.cuelist().level(1, 3), 0);
    EXPECT_EQ(p.cuelist().sceneName(2), QStringLiteral("Look 3"));
    EXPECT_EQ(p.cuelist().command(2), QStringLiteral("0,,3,")) << "the command stays with its scene";
    EXPECT_EQ(p.cuelist().nextScene(2), 2) << "the scene's jump to itself follows it down";
    EXPECT_EQ(p.cuelist().storedFadeUpTime(2), 3.0f);
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 3) << "the grid shows the two steps left";

    frmPlayBackControl &empty = makePlayback(4, 0);
    manager().deleteScene(4);
    EXPECT_EQ(empty.cuelist().stepCount(), 0) << "nothing to delete";
}

TEST_F(PlaybackCommandsTest, InsertingAScenePutsTheLiveLookAtTheCurrentStepAndMovesTheRestUp)
{
    frmPlayBackControl &p = makePlayback(3, 3);
    patchChannels(1, 2);
    own(p, 1, 2);
    desk().currentPlayback = 3;
    for (int s = 1; s <= 3; ++s) {
        // Channel 1 holds the step number and channel 2 holds 100 plus it, so a level read later
        // tells which step it came from: 103 in step 4 was step 3.
        setLevels(p, s, {{1, s}, {2, 100 + s}});
        p.cuelist().setCommand(s, QStringLiteral("2,,%1,").arg(s));
    }
    p.cuelist().setCurrentStep(2);
    // The live level has a fraction, but the cuelist keeps whole levels, so 77.4 is stored as 77.
    p.engine().takeLevel(1, 77.4f);
    p.engine().takeLevel(2, 5.0f);

    manager().insertscene(3, false);

    EXPECT_EQ(p.cuelist().stepCount(), 4);
    EXPECT_EQ(p.cuelist().level(1, 2), 77);
    EXPECT_EQ(p.cuelist().level(2, 2), 5);
    EXPECT_EQ(p.cuelist().level(1, 3), 2);
    // The old step 2 is now step 3 with its command text unchanged, as a command moves with its
    // scene and is not renumbered.
    EXPECT_EQ(p.cuelist().command(3), QStringLiteral("2,,2,"));
    EXPECT_EQ(p.cuelist().level(2, 4), 103);
    EXPECT_EQ(p.cuelist().command(4), QStringLiteral("2,,3,"));
    EXPECT_EQ(p.cuelist().level(1, 1), 1) << "the steps below do not move";
}

// ---- the level another playback holds ----

TEST_F(PlaybackCommandsTest, ValueForStep1AsksNeitherTheCallerNorHiddenPlaybacks)
{
    frmPlayBackControl &caller = makePlayback(1, 2);
    makePlayback(2, 2); // hidden
    // The caller is the only shown window, so nothing but the rule against asking the caller keeps
    // it out. Playback 2 is left out for being hidden.
    caller.show();
    bool stacked = true;
    EXPECT_EQ(manager().returnValueforStep1(5, 1, stacked), -1);
    EXPECT_TRUE(stacked) << "no window was asked, the flag stays";
    // Repeated with the opposite value: the flag is passed by reference, and one value alone could
    // not tell "unchanged" from "set to true".
    stacked = false;
    EXPECT_EQ(manager().returnValueforStep1(5, 1, stacked), -1);
    EXPECT_FALSE(stacked);
}

// ---- running and loaded files ----

TEST_F(PlaybackCommandsTest, AFileLoadedInTwoPlaybacksRunsOnlyInTheOneWhoseEngineRuns)
{
    frmPlayBackControl &stopped = makePlayback(3, 2);
    frmPlayBackControl &running = makePlayback(4, 2);
    // The window holds the full path, while the queries below name the file relative to the
    // Sequences folder.
    const QString file = programFolder() + QStringLiteral("\\Sequences\\Show\\Intro.QSQ");
    stopped.theSequenceFilename = file;
    running.theSequenceFilename = file;
    // The later of the two windows is the one that runs. The running query therefore answers 4,
    // while the loaded query answers the first holder, 3.
    running.engine().resume();
    int32_t n = 0;
    EXPECT_TRUE(manager().returnIfFilenameIsRunning(QStringLiteral("Show\\Intro.QSQ"), n));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(manager().returnIfFilenameIsLoaded(QStringLiteral("Show\\Intro.QSQ"), n));
    EXPECT_EQ(n, 3);
    running.engine().pause();
    // A marker value: when nothing runs, the query returns false and must leave the caller's
    // number alone.
    n = 99;
    EXPECT_FALSE(manager().returnIfFilenameIsRunning(QStringLiteral("Show\\Intro.QSQ"), n));
    EXPECT_EQ(n, 99);
}

// ---- cross-fade times and motion fade ----

TEST_F(PlaybackCommandsTest, ACrossFadeTimeOverridesBothTimesAndNoTimeSwitchesTheOverrideOff)
{
    makeSharedNumbers();
    // Addresses by number and reaches both windows numbered 2, unlike fadeFromCurrentOverride
    // below, which stops at the first.
    manager().setCurrentCrossfadeTime(2, 4.0f);
    for (int i : {1, 2}) {
        EXPECT_EQ(at(i).engine().fadeFromCurrentFadeUpTime(), 4.0f);
        EXPECT_EQ(at(i).engine().fadeFromCurrentFadeDownTime(), 4.0f);
        EXPECT_TRUE(at(i).engine().overRideCrossFadeTimes());
    }
    EXPECT_FALSE(at(3).engine().overRideCrossFadeTimes());

    // A time of 0 switches the override off but is not stored as a time, so the earlier 4.0
    // remains in the engine.
    manager().fadeFromCurrentOverride(2, 1, 0.0f);
    EXPECT_FALSE(at(1).engine().overRideCrossFadeTimes());
    EXPECT_EQ(at(1).engine().fadeFromCurrentFadeUpTime(), 4.0f) << "the stored times stay";
    EXPECT_TRUE(at(2).engine().overRideCrossFadeTimes()) << "only the first window";

    manager().fadeFromCurrentOverride(7, 1, 1.5f);
    EXPECT_EQ(at(3).engine().fadeFromCurrentFadeDownTime(), 1.5f);
    EXPECT_TRUE(at(3).engine().overRideCrossFadeTimes());
}

TEST_F(PlaybackCommandsTest, MotionFadeIsSetWithItsBox)
{
    frmPlayBackControl &p = makePlayback(3, 2);
    // Off first and then on, so both directions are seen to move the engine setting and the check
    // box together. Either one alone would leave the window showing something the engine does not
    // do.
    manager().setUseMotionfade(3, false);
    EXPECT_FALSE(p.engine().useMotionfade());
    EXPECT_FALSE(p.chkUseMotionfade->isChecked());
    EXPECT_FALSE(manager().getUseMotionfade(3));
    manager().setUseMotionfade(3, true);
    EXPECT_TRUE(p.chkUseMotionfade->isChecked());
}

TEST_F(PlaybackCommandsTest, TheDeskTimesGoIntoTheCurrentStepOrEveryStep)
{
    frmPlayBackControl &p = makePlayback(3, 3);
    p.cuelist().setCurrentStep(2);
    Main::instance().txtfadeTime[0]->setText(QStringLiteral("2"));
    // Box 4 is the follow time and box 5, filled next, is the next scene.
    Main::instance().txtfadeTime[4]->setText(QStringLiteral("7.5"));
    Main::instance().txtfadeTime[5]->setText(QStringLiteral("1"));
    // Step argument 0 means the current step, here 2. Step 1 keeps its 0.0, which shows that the
    // times are not spread.
    manager().SendMefadeTimeFromMain(3, 0);
    EXPECT_EQ(p.cuelist().storedFadeUpTime(2), 2.0f);
    EXPECT_EQ(p.cuelist().followTime(2), 7.5f);
    EXPECT_EQ(p.cuelist().nextScene(2), 1);
    EXPECT_EQ(p.cuelist().sceneName(2), QStringLiteral("Scene 2"));
    EXPECT_EQ(p.cuelist().storedFadeUpTime(1), 0.0f);

    // In the next-scene box -1 means "leave as it is". Step 2 keeps the 1 from the first call and
    // step 3 its 0.
    Main::instance().txtfadeTime[5]->setText(QStringLiteral("-1"));
    // Step argument -1 means every step, and step 0 is included, so the loop below starts at 0.
    // Box 0 still holds 2.
    manager().SendMefadeTimeFromMain(3, -1);
    for (int s = 0; s <= 3; ++s)
        EXPECT_EQ(p.cuelist().fadeUpTime(s), 2.0f) << "step " << s;
    EXPECT_EQ(p.cuelist().nextScene(2), 1) << "-1 leaves the next scenes";
    EXPECT_EQ(p.cuelist().nextScene(3), 0);
}

// ---- saving ----

TEST_F(PlaybackCommandsTest, SavingTheSequenceWithoutAQuestionKeepsItAsTheNumberedPlaybackOwn)
{
    // The show's name gives the folder under Sequences in which its sequence files are kept.
    desk().showFileName = QStringLiteral("Show.QCF");
    QDir().mkpath(programPath(QStringLiteral("Sequences/Show")));
    frmPlayBackControl &p = makePlayback(4, 2);
    own(p, 1, 2);
    setLevels(p, 1, {{1, 255}, {2, 10}});
    p.cuelist().setCommand(2, QStringLiteral("0,,5,"));
    p.theSequenceFilename = sequencePath(QStringLiteral("Intro.QSQ"));

    manager().saveTheSequence(4, false);

    SequenceResult<SequenceFile> read = readSequenceFile(sequencePath(QStringLiteral("Intro.QSQ")));
    ASSERT_TRUE(read) << read.error.toStdString();
    EXPECT_EQ(read.value->homePlayback, QStringLiteral("4"));
    ASSERT_EQ(read.value->steps.size(), 2u);
    // Steps and channels count from 0 in the file data, so steps[0].levels[0] is step 1, channel
    // 1. The cast matters where the bytes are signed, as 255 would otherwise compare as -1.
    EXPECT_EQ(uint8_t(read.value->steps[0].levels[0]), 255);
    EXPECT_EQ(read.value->steps[1].command, QStringLiteral("0,,5,"));
    // Channels 1 and 2 are owned and sit at indexes 0 and 1. Index 2 is channel 3, the first one
    // not owned.
    EXPECT_EQ(uint8_t(read.value->ownedChannels[1]), 255);
    EXPECT_EQ(uint8_t(read.value->ownedChannels[2]), 0);
}

TEST_F(PlaybackCommandsTest, SavingTheSequenceWithTheQuestionUsesTheChosenFileWithoutAHome)
{
    desk().showFileName = QStringLiteral("Show.QCF");
    frmPlayBackControl &p = makePlayback(4, 1);
    const QString chosen = sequencePath(QStringLiteral("Named.QSQ"));
    // The file dialog's answer has to be queued before the save, which asks at once.
    dialogs().file(chosen);
    manager().saveTheSequence(4, true);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Save Sequence File"));
    SequenceResult<SequenceFile> read = readSequenceFile(chosen);
    ASSERT_TRUE(read);
    // A file saved under a chosen name belongs to no playback, so its home is 0 and not 4. The
    // playback itself takes over the new file name.
    EXPECT_EQ(read.value->homePlayback, QStringLiteral("0"));
    EXPECT_EQ(p.theSequenceFilename, chosen);
}

TEST_F(PlaybackCommandsTest, AMultiSaveWritesEveryShownPlaybackUnderItsNumber)
{
    desk().showFileName = QStringLiteral("Show.QCF");
    frmPlayBackControl &one = makePlayback(1, 1);
    makePlayback(2, 1); // hidden: not saved
    frmPlayBackControl &three = makePlayback(3, 1);
    one.show();
    three.show();
    // This playback already has a file of its own. The multi-save writes "3 Look.QSQ" beside it
    // and must not redirect the playback to that copy.
    three.theSequenceFilename = sequencePath(QStringLiteral("Own.QSQ"));

    EXPECT_TRUE(manager().saveMultiSequences(QStringLiteral("1"), QStringLiteral("Look")));

    EXPECT_TRUE(QFileInfo::exists(sequencePath(QStringLiteral("1 Look.QSQ"))));
    EXPECT_FALSE(QFileInfo::exists(sequencePath(QStringLiteral("2 Look.QSQ"))));
    EXPECT_TRUE(QFileInfo::exists(sequencePath(QStringLiteral("3 Look.QSQ"))));
    EXPECT_EQ(three.theSequenceFilename, sequencePath(QStringLiteral("Own.QSQ"))) << "a copy was saved";
    // The desk ends on the last playback saved.
    EXPECT_EQ(desk().currentPlayback, 3);
    EXPECT_TRUE(dialogs().shown().empty()) << "nothing of these names was there: no question";
    SequenceResult<SequenceFile> read = readSequenceFile(sequencePath(QStringLiteral("1 Look.QSQ")));
    ASSERT_TRUE(read);
    // The first argument of the multi-save goes into the file as its trigger text.
    EXPECT_EQ(read.value->triggerText, QStringLiteral("1"));
}

TEST_F(PlaybackCommandsTest, AMultiSaveOverAnEarlierLookAsksOnceAndNoSavesNothing)
{
    desk().showFileName = QStringLiteral("Show.QCF");
    // The desk's file dialogs have been used: the single sequence save would ask too.
    desk().currentFilePath = sequencePath(QString());
    makePlayback(1, 1).show();
    makePlayback(3, 1).show();
    // Plain text that is no sequence file. Unchanged bytes show that nothing was written, and a
    // later successful read shows that a real file took their place.
    const QByteArray earlier = "the earlier look's member";
    QDir().mkpath(QFileInfo(sequencePath(QStringLiteral("1 Look.QSQ"))).path());
    test::writeFile(sequencePath(QStringLiteral("1 Look.QSQ")), earlier);

    dialogs().answer(DialogAnswer::No);
    // The question comes before the first write. A No therefore also keeps back "3 Look", which
    // had no earlier file in its way.
    EXPECT_FALSE(manager().saveMultiSequences(QStringLiteral("1"), QStringLiteral("Look")));
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text,
        QStringLiteral("The show has a sequence named \"1 Look\" already. Replace it?"));
    EXPECT_EQ(test::readFile(sequencePath(QStringLiteral("1 Look.QSQ"))), earlier);
    EXPECT_FALSE(QFileInfo::exists(sequencePath(QStringLiteral("3 Look.QSQ")))) << "nothing is saved";

    // Both there now: one question names both, and Yes replaces them without another.
    test::writeFile(sequencePath(QStringLiteral("3 Look.QSQ")), earlier);
    // Empties the list of shown dialogs, so that the count of one below covers the second save
    // only.
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Yes);
    EXPECT_TRUE(manager().saveMultiSequences(QStringLiteral("1"), QStringLiteral("Look")));
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text,
        QStringLiteral("The show has sequences named \"1 Look\", \"3 Look\" already. Replace them?"));
    for (const char *member : {"1 Look.QSQ", "3 Look.QSQ"}) {
        EXPECT_NE(test::readFile(sequencePath(QString::fromLatin1(member))), earlier) << member;
        EXPECT_TRUE(readSequenceFile(sequencePath(QString::fromLatin1(member)))) << member;
    }
}

// ---- the output tick ----

TEST_F(PlaybackCommandsTest, EveryTickFinishesThePageRefreshTheDeskPutOff)
{
    frmSequenceShortcuts &page = frmSequenceShortcuts::instance();
    page.doneWithFade(false);
    page.doneWithFade(false); // too soon: put off
    ASSERT_TRUE(page.refreshPending());
    // Read after both calls, so that only what the tick adds is counted.
    const int32_t refreshes = page.pageRefreshCount();
    manager().HiResTimer1_Timer();
    EXPECT_FALSE(page.refreshPending());
    EXPECT_EQ(page.pageRefreshCount(), refreshes + 1);
    // The first tick has cleared the pending mark, so this one finds nothing to do and the counter
    // stays.
    manager().HiResTimer1_Timer();
    EXPECT_EQ(page.pageRefreshCount(), refreshes + 1);
}

} // namespace
} // namespace quill

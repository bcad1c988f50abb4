// The desk's scene clipboard on the playbacks: copy and paste between playbacks with their
// times and the channel priorities, inserting a scene (plain and blackout) and deleting one.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "support/PlaybackFixture.h"

#include <vector>

namespace quill::test {
namespace {

// Drives the copy, paste, insert and delete commands of the playback manager against small
// cuelists and reads the outcome back from the cuelist, the desk state and the dialog record. The
// commands take a playback number and work at that playback's current step, so a test sets the
// step, and the desk's current playback for a paste, insert or delete, before the call. One helper
// fills a cuelist with recognisable steps and another takes a snapshot of a step; comparing
// snapshots from before and after an edit shows where each step went.
class PlaybackSceneClipboardTest : public PlaybackFixture {
protected:
    // A blackout scene darkens channels 1 to 10 and the colours on 14 to 16, but not the pan, gobo
    // and none channels on 11 to 13 and 17. Changing a type or range here changes what the
    // blackout test has to expect.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 10);
        patchChannels(11, 12, QStringLiteral("pan"), false, false);
        patchChannels(13, 13, QStringLiteral("gobo"), false, false);
        patchChannels(14, 14, QStringLiteral("red"));
        patchChannels(15, 15, QStringLiteral("green"));
        patchChannels(16, 16, QStringLiteral("blue"));
        patchChannels(17, 17, QStringLiteral("none"), false, false);
    }

    // The delays are declared down before up, the reverse of the fades, and the tests fill the
    // struct by position: {1.5, 2.5, 0.5, 0.25, 3} means a down delay of 0.5 and an up delay of
    // 0.25. Reordering the members would swap values without a compile error.
    struct Times {
        float fadeUp, fadeDown, delayDown, delayUp, follow;
    };
    static void setTimes(frmPlayBackControl &p, int32_t step, const Times &t)
    {
        p.cuelist().setFadeUpTime(step, t.fadeUp);
        p.cuelist().setFadeDownTime(step, t.fadeDown);
        p.cuelist().setDelayDownTime(step, t.delayDown);
        p.cuelist().setDelayUpTime(step, t.delayUp);
        p.cuelist().setFollowTime(step, t.follow);
    }
    static void expectTimes(const frmPlayBackControl &p, int32_t step, const Times &t)
    {
        EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(step), t.fadeUp);
        EXPECT_FLOAT_EQ(p.cuelist().fadeDownTime(step), t.fadeDown);
        EXPECT_FLOAT_EQ(p.cuelist().delayDownTime(step), t.delayDown);
        EXPECT_FLOAT_EQ(p.cuelist().delayUpTime(step), t.delayUp);
        EXPECT_FLOAT_EQ(p.cuelist().followTime(step), t.follow);
    }

    // Everything a step holds, so that a whole step can be compared with another.
    struct StepContent {
        int32_t level1, level13;
        float activeUp, activeDown, storedUp, storedDown, delayUp, delayDown, follow;
        bool waitForGo;
        QString name;
        int32_t nextScene;
        QString command;
        // Floats are compared exactly, which works because the edits move values without
        // calculating with them. A new field of a step has to be added here and in content(), or
        // the tests cannot notice that it was left behind.
        bool operator==(const StepContent &) const = default;
    };
    // The braces fill StepContent by position, so the order has to follow its members. Channels 1
    // and 13 stand for the levels: the first is of a kind a blackout darkens, the second is not.
    static StepContent content(const frmPlayBackControl &p, int32_t s)
    {
        return {p.cuelist().level(1, s), p.cuelist().level(13, s), p.cuelist().fadeUpTime(s),
            p.cuelist().fadeDownTime(s), p.cuelist().storedFadeUpTime(s), p.cuelist().storedFadeDownTime(s),
            p.cuelist().delayUpTime(s), p.cuelist().delayDownTime(s), p.cuelist().followTime(s),
            p.cuelist().waitForGo(s), p.cuelist().sceneName(s), p.cuelist().nextScene(s),
            p.cuelist().command(s)};
    }
    // Step s gets content that tells it apart from every other step in every field.
    static void fillStep(frmPlayBackControl &p, int32_t s)
    {
        // Each time field has its own factor, so a mix-up of up and down or of stored and active
        // fades shows as well as a wrong step. Step 3 gets levels 30 and 103, fades 3, 6, 9 and
        // 12, delays 15 and 18 and a follow time of 21.
        p.cuelist().setLevel(1, s, 10 * s);
        p.cuelist().setLevel(13, s, 100 + s);
        p.cuelist().setFadeUpTime(s, 1.0f * s);
        p.cuelist().setFadeDownTime(s, 2.0f * s);
        p.cuelist().setStoredFadeUpTime(s, 3.0f * s);
        p.cuelist().setStoredFadeDownTime(s, 4.0f * s);
        p.cuelist().setDelayUpTime(s, 5.0f * s);
        p.cuelist().setDelayDownTime(s, 6.0f * s);
        p.cuelist().setFollowTime(s, 7.0f * s);
        p.cuelist().setWaitForGo(s, s % 2 == 0);
        p.cuelist().setSceneName(s, QStringLiteral("Look %1").arg(s));
        // Step 4 alone jumps, to step 1. The tests that compare whole steps edit behind step 1, so
        // renumbering leaves this target as it is and the comparison still holds.
        p.cuelist().setNextScene(s, s == 4 ? 1 : 0);
        // Pauses a playback nobody has: harmless when the step advance runs it.
        p.cuelist().setCommand(s, QStringLiteral("2,,9,step %1").arg(s));
    }
    frmPlayBackControl &fiveSteps(int32_t number)
    {
        frmPlayBackControl &p = makePlayback(number, 5);
        own(p, 1, 17);
        for (int32_t s = 1; s <= 5; ++s)
            fillStep(p, s);
        return p;
    }
};

TEST_F(PlaybackSceneClipboardTest, CopyOnOnePlaybackPastesLevelsAndTimesIntoAnother)
{
    DeskState &d = desk();
    frmPlayBackControl &source = makePlayback(1, 3);
    own(source, 1, 3);
    setLevels(source, 2, {{1, 100}, {2, 200}, {3, 55}});
    setTimes(source, 2, {1.5f, 2.5f, 0.5f, 0.25f, 3.0f});
    // copyscene takes the current step, so this line makes step 2 the scene that is copied.
    source.cuelist().setCurrentStep(2);
    frmPlayBackManager::instance().copyscene(source.myPlaybackNumber);

    auto &manager = frmPlayBackManager::instance();
    EXPECT_EQ(manager.sceneMemoryBelongsToPlayBackNumber, 1);
    EXPECT_EQ(manager.sceneCopiedFrom, 2);
    EXPECT_EQ(d.sceneClipboard[2], 200);

    // Channel 3 is held by a playback of priority 10: the paste must not take it.
    frmPlayBackControl &holder = makePlayback(3, 1);
    holder.playbackPriority = 10;
    d.channelOwnerPlayback[3] = 3;

    frmPlayBackControl &target = makePlayback(2, 3);
    d.currentPlayback = 2;
    target.cuelist().setCurrentStep(1);
    // 7 differs from the 55 the clipboard holds for channel 3, so the check below can tell a
    // skipped channel from a pasted one.
    setLevels(target, 1, {{3, 7}});
    frmPlayBackManager::instance().pastescene(target.myPlaybackNumber);

    EXPECT_EQ(target.cuelist().level(1, 1), 100);
    EXPECT_EQ(target.cuelist().level(2, 1), 200);
    EXPECT_EQ(target.cuelist().level(3, 1), 7) << "a higher priority keeps its channel";
    // The source playback owned channel 1 until now; the paste moves the ownership along with the
    // level.
    EXPECT_EQ(d.channelOwnerPlayback[1], 2);
    EXPECT_EQ(d.channelOwnerPlayback[3], 3);
    expectTimes(target, 1, {1.5f, 2.5f, 0.5f, 0.25f, 3.0f});
    EXPECT_EQ(target.cuelist().currentStep(), 1) << "the playback re-enters the pasted step";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackSceneClipboardTest, PasteBeforeAnyCopyTakesTheClipboardAsItIsAndZeroTimes)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    desk().currentPlayback = 1;
    own(p, 1, 2);
    setLevels(p, 1, {{1, 90}, {2, 80}});
    // Levels and times start above zero, so a paste that did nothing because no scene was copied
    // would fail the checks.
    setTimes(p, 1, {4, 4, 4, 4, 4});
    p.cuelist().setCurrentStep(0); // a paste at step 0 goes into step 1
    frmPlayBackManager::instance().pastescene(p.myPlaybackNumber);
    EXPECT_EQ(p.cuelist().level(1, 1), 0);
    EXPECT_EQ(p.cuelist().level(2, 1), 0);
    expectTimes(p, 1, {0, 0, 0, 0, 0});
}

TEST_F(PlaybackSceneClipboardTest, PastedLevelsStayInsideTheDmxRange)
{
    DeskState &d = desk();
    frmPlayBackControl &p = makePlayback(1, 2);
    d.currentPlayback = 1;
    const std::vector<std::pair<int32_t, int32_t>> cases {
        {-40, 0}, {0, 0}, {255, 255}, {256, 255}, {9000, 255}};
    // Clipboard and levels count channels from 1, so case i goes to channel i + 1: -40 lies on
    // channel 1 and comes out as 0, 256 lies on channel 4 and comes out as 255.
    for (size_t i = 0; i < cases.size(); ++i)
        d.sceneClipboard[int32_t(i) + 1] = cases[i].first;
    p.cuelist().setCurrentStep(1);
    frmPlayBackManager::instance().pastescene(p.myPlaybackNumber);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(p.cuelist().level(int32_t(i) + 1, 1), cases[i].second) << "clipboard " << cases[i].first;
}

TEST_F(PlaybackSceneClipboardTest, InsertAtStepThreeOfFiveMovesTheLaterStepsUpWhole)
{
    frmPlayBackControl &p = fiveSteps(1);
    desk().currentPlayback = 1;
    // Step 0 is included so that the index in the vector equals the step number.
    std::vector<StepContent> before;
    for (int32_t s = 0; s <= 5; ++s)
        before.push_back(content(p, s));
    // The new scene is filled from the levels the engine holds, not from the step at the insert
    // point. Step 3 has 30 and 103 on these channels, so 42 and 77 can only come from here.
    p.engine().takeLevel(1, 42.5f); // rounds to the even 42
    p.engine().takeLevel(13, 77.0f);
    p.cuelist().setCurrentStep(3);

    frmPlayBackManager::instance().insertscene(p.myPlaybackNumber, false);

    EXPECT_EQ(p.cuelist().stepCount(), 6);
    for (int32_t s = 1; s <= 2; ++s)
        EXPECT_EQ(content(p, s), before[size_t(s)]) << "step " << s << " does not move";
    for (int32_t s = 3; s <= 5; ++s)
        EXPECT_EQ(content(p, s + 1), before[size_t(s)]) << "step " << s << " moves to " << s + 1;
    EXPECT_EQ(p.cuelist().level(1, 3), 42);
    EXPECT_EQ(p.cuelist().level(13, 3), 77);
    // The new scene does not run the command or the jump of the step it pushed on.
    EXPECT_TRUE(p.cuelist().command(3).isEmpty());
    EXPECT_EQ(p.cuelist().nextScene(3), 0);
    // The playback stays at number 3, which is now the new scene; the step it stood on is number
    // 4.
    EXPECT_EQ(p.cuelist().currentStep(), 3);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackSceneClipboardTest, ABlackoutSceneDarkensIntensityAndColourAndKeepsTheRest)
{
    DeskState &d = desk();
    frmPlayBackControl &p = fiveSteps(1);
    d.currentPlayback = 1;
    p.cuelist().setCurrentStep(2);
    setLevels(
        p, 2, {{1, 200}, {10, 150}, {11, 128}, {12, 64}, {13, 33}, {14, 90}, {15, 91}, {16, 92}, {17, 5}});
    // The step itself holds 5 on this channel, so a 61 in the new scene can only come from the
    // clipboard.
    d.sceneClipboard[17] = 61; // an unpatched channel keeps what the clipboard held

    frmPlayBackManager::instance().insertscene(p.myPlaybackNumber, true);

    struct Case {
        int32_t channel;
        int32_t level;
    };
    for (const Case c : {Case {1, 0}, Case {10, 0}, Case {11, 128}, Case {12, 64}, Case {13, 33},
             Case {14, 0}, Case {15, 0}, Case {16, 0}, Case {17, 61}})
        EXPECT_EQ(p.cuelist().level(c.channel, 2), c.level) << "channel " << c.channel;
    EXPECT_EQ(p.cuelist().level(1, 3), 200) << "the step it was made from moved up";
    EXPECT_EQ(p.cuelist().stepCount(), 6);
}

TEST_F(PlaybackSceneClipboardTest, AFullCuelistTakesNoInsertAndGrowsNothing)
{
    frmPlayBackControl &p = fiveSteps(1);
    desk().currentPlayback = 1;
    p.cuelist().setStepCount(seqfile::kMaxSteps);
    p.cuelist().setCurrentStep(3);
    // Read after the count was raised, so that growth caused by raising it is not taken for growth
    // by the insert.
    const int32_t upper = p.cuelist().upperStep();
    const StepContent third = content(p, 3);
    frmPlayBackManager::instance().insertscene(p.myPlaybackNumber, false);
    EXPECT_EQ(p.cuelist().stepCount(), seqfile::kMaxSteps);
    EXPECT_EQ(p.cuelist().upperStep(), upper);
    EXPECT_EQ(p.cuelist().upperStep(), upper);
    EXPECT_EQ(content(p, 3), third);
}

TEST_F(PlaybackSceneClipboardTest, DeletingAMiddleStepMovesEveryFieldOfTheLaterSteps)
{
    frmPlayBackControl &p = fiveSteps(1);
    desk().currentPlayback = 1;
    std::vector<StepContent> before;
    for (int32_t s = 0; s <= 5; ++s)
        before.push_back(content(p, s));
    p.cuelist().setCurrentStep(2);

    frmPlayBackManager::instance().deleteScene(p.myPlaybackNumber);

    EXPECT_EQ(p.cuelist().stepCount(), 4);
    EXPECT_EQ(content(p, 1), before[1]);
    // Position s now holds the former s + 1: step 2 must show level 30 and the name Look 3.
    for (int32_t s = 2; s <= 4; ++s)
        EXPECT_EQ(content(p, s), before[size_t(s) + 1]) << "step " << s + 1 << " moves to " << s;
    // The step left beyond the cuelist: the owned levels dark, no command, name or jump.
    EXPECT_EQ(p.cuelist().level(1, 5), 0);
    EXPECT_EQ(p.cuelist().level(13, 5), 0);
    EXPECT_TRUE(p.cuelist().command(5).isEmpty());
    EXPECT_TRUE(p.cuelist().sceneName(5).isEmpty());
    EXPECT_EQ(p.cuelist().nextScene(5), 0);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackSceneClipboardTest, JumpTargetsFollowTheStepsTheyNameOverADeleteAndAnInsert)
{
    // Each case sets jumps on the five steps (index = step), runs the edit at step `at` and
    // reads every step's jump after it. A jump to the deleted step itself names nothing.
    struct Case {
        const char *name;
        bool insert;
        int32_t at;
        std::vector<int32_t> jumps;
        // Index 0 is a filler here too, so the list is one entry longer than the step count
        // expected after the edit.
        std::vector<int32_t> want;
    };
    // In the first case the jump to 5 becomes 4, the jump to the deleted step 3 becomes 0, and the
    // former steps 4 and 5 arrive as 3 and 4 with jumps to 1 and 3. In the insert case the jump to
    // 3 becomes 4: it follows the old step, not the new scene that took its number, and the new
    // scene has no jump.
    const Case cases[] = {
        {"delete a middle step", false, 3, {0, 5, 3, 0, 1, 4}, {0, 4, 0, 1, 3}},
        {"delete the first step", false, 1, {0, 5, 1, 2, 0, 0}, {0, 0, 1, 0, 0}},
        {"insert at a middle step", true, 3, {0, 5, 3, 0, 1, 4}, {0, 6, 4, 0, 0, 1, 5}},
    };
    int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A playback under a new number for each case keeps the edits of one case away from the
        // steps of the next.
        frmPlayBackControl &p = fiveSteps(++number);
        desk().currentPlayback = number;
        for (int32_t s = 1; s <= 5; ++s)
            p.cuelist().setNextScene(s, c.jumps[size_t(s)]);
        p.cuelist().setCurrentStep(c.at);
        if (c.insert)
            frmPlayBackManager::instance().insertscene(p.myPlaybackNumber, false);
        else
            frmPlayBackManager::instance().deleteScene(p.myPlaybackNumber);
        // The leading 0 lines the result up with want. Looping to the actual step count makes a
        // wrong count fail as a difference in length.
        std::vector<int32_t> got {0};
        for (int32_t s = 1; s <= p.cuelist().stepCount(); ++s)
            got.push_back(p.cuelist().nextScene(s));
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(PlaybackSceneClipboardTest, DeletingTheLastStepMovesNothing)
{
    frmPlayBackControl &p = fiveSteps(1);
    desk().currentPlayback = 1;
    std::vector<StepContent> before;
    for (int32_t s = 0; s <= 4; ++s)
        before.push_back(content(p, s));
    // No step follows number 5, so what remains of the delete is lowering the count and clearing
    // the step.
    p.cuelist().setCurrentStep(5);
    frmPlayBackManager::instance().deleteScene(p.myPlaybackNumber);
    EXPECT_EQ(p.cuelist().stepCount(), 4);
    for (int32_t s = 1; s <= 4; ++s)
        EXPECT_EQ(content(p, s), before[size_t(s)]) << "step " << s;
    EXPECT_TRUE(p.cuelist().command(5).isEmpty()) << "the deleted step's command cannot come back";
}

TEST_F(PlaybackSceneClipboardTest, DeletingFromAnEmptyCuelistDoesNothing)
{
    frmPlayBackControl &p = makePlayback(1, 0);
    desk().currentPlayback = 1;
    p.cuelist().setStepCount(0);
    p.cuelist().setCurrentStep(0);
    // Step 1 lies beyond the empty cuelist. Its command is a marker that a delete going ahead
    // regardless would clear or overwrite.
    p.cuelist().setCommand(1, QStringLiteral("0,,,"));
    frmPlayBackManager::instance().deleteScene(p.myPlaybackNumber);
    EXPECT_EQ(p.cuelist().stepCount(), 0);
    EXPECT_EQ(p.cuelist().currentStep(), 0);
    EXPECT_EQ(p.cuelist().command(1), QStringLiteral("0,,,"));
    EXPECT_TRUE(dialogs().messages().empty());
}

} // namespace
} // namespace quill::test

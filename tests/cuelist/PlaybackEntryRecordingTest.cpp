// Scenes recorded into a playback of the set with no window made: Rec and Rec+ from the
// live output, the tables sized, the step count set, a step's command, and what a view of
// the playback is told.
#include "cuelist/model/PlaybackEntryRecording.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/SequencePanel.h"
#include "support/PlaybackSetFixture.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// The programming panel's six time boxes as the operator filled them.
struct TimeBoxes final : FadeTimeDesk {
    // The recordings below read box 0 as the fade up time (1.5), box 1 as the fade down time (2)
    // and box 4 as the follow time (3).
    std::array<QString, 6> texts {QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")};
    bool panelFadeHeld() const override { return false; }
    bool tempoReachesEveryPlayback() const override { return false; }
    // The index is not checked, so a caller must stay within boxes 0 to 5.
    QString panelTimeText(int32_t box) const override { return texts[size_t(box)]; }
};

// The panel's step tables, as a recording sizes them.
struct CountingPanel final : SequencePanel {
    int32_t tablesSized = 0;
    void sizeStepTables() override { ++tablesSized; }
    void takeStepTimes(int32_t, int32_t, const DeskStepTables::StepTimes &) override { }
    void showMotionFade(bool) override { }
    void editPresetEvents(const std::shared_ptr<EventCollection> &) override { }
};

// What a window showing the playback would be told, in order.
struct RecordingView final : PlaybackSceneView {
    // Both kinds of call go into one list, so a test can compare their order as well as their
    // number.
    QStringList told;
    void sceneTaken() override { told << QStringLiteral("taken"); }
    void sceneRecorded(bool added) override
    {
        told << (added ? QStringLiteral("added") : QStringLiteral("recorded"));
    }
    void stepsChanged() override { told << QStringLiteral("steps"); }
};

class PlaybackEntryRecordingTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        patchDimmers();
        // The desk keeps pointers to members of this fixture, which is why TearDown unbinds both
        // before the members are destroyed.
        bindFadeTimeDesk(&boxes_);
        bindSequencePanel(&panel_);
        p_ = playbackSet().add(2);
        p_->engine.renumber(2);
        // Channels 1 and 2 are the playback's, 3 nobody's, 4 another playback's.
        DeskState &d = desk();
        for (int32_t c : {1, 2})
            d.channelOwnerPlayback[c] = 2;
        // Channels 3 and 4 get levels of their own, 99 and 98, so a recording that ignored
        // ownership would show them instead of 0.
        d.channelOwnerPlayback[4] = 7;
        d.dmxLevels[1] = 200;
        d.dmxLevels[2] = 40;
        d.dmxLevels[3] = 99;
        d.dmxLevels[4] = 98;
    }
    void TearDown() override
    {
        p_.reset();
        bindSequencePanel(nullptr);
        bindFadeTimeDesk(nullptr);
        PlaybackSetFixture::TearDown();
    }
    // Gives the recorded levels of channels 1 to 4 in that order; channels count from 1, so the
    // first element is channel 1.
    std::vector<int32_t> levels(int32_t step) const
    {
        std::vector<int32_t> out;
        for (int32_t c = 1; c <= 4; ++c)
            out.push_back(p_->cuelist.level(c, step));
        return out;
    }

    TimeBoxes boxes_;
    CountingPanel panel_;
    std::shared_ptr<PlaybackSet::Entry> p_;
};

TEST_F(PlaybackEntryRecordingTest, RecAndRecPlusRecordTheOwnedOutputIntoAPlaybackWithoutAWindow)
{
    PlaybackSet::Entry &p = *p_;
    // The count comes back raised by five spare steps, 10 to 15, and the highest step follows it.
    int32_t n = 10;
    playbackentry::sizeForSteps(p, n);
    EXPECT_EQ(n, 15);
    EXPECT_EQ(p.cuelist.upperStep(), 15);
    EXPECT_EQ(p.cuelist.stepCount(), 0) << "sizing records the output but makes no step of it";
    EXPECT_EQ(levels(1), std::vector<int32_t>({200, 40, 0, 0}));
    EXPECT_EQ(p.cuelist.sceneName(1), QStringLiteral("Scene 1"));

    // Rec over the empty cuelist: its first scene, on Auto Trigger.
    p.cuelist.setCurrentStep(0);
    // Sizing already stored 200 in step 1, so the change to 180 shows that Rec itself wrote the
    // scene.
    desk().dmxLevels[1] = 180;
    ASSERT_TRUE(playbackentry::recordScene(p, false));
    EXPECT_EQ(p.cuelist.stepCount(), 1);
    EXPECT_EQ(levels(1), std::vector<int32_t>({180, 40, 0, 0})) << "only the playback's own channels";
    EXPECT_FLOAT_EQ(p.cuelist.storedFadeUpTime(1), 1.5f);
    EXPECT_FLOAT_EQ(p.cuelist.storedFadeDownTime(1), 2.0f);
    EXPECT_FLOAT_EQ(p.cuelist.followTime(1), 3.0f);
    EXPECT_EQ(p.triggerOption, 0);
    EXPECT_FALSE(p.recordPlusLast);
    EXPECT_FALSE(desk().sequenceCreated);
    EXPECT_EQ(panel_.tablesSized, 1);

    // Rec+ on the last scene adds the second and holds there.
    p.cuelist.setCurrentStep(1);
    // Only channel 2 changes, from 40 to 255. Step 2 must therefore hold 180 and 255 while step 1
    // keeps 180 and 40, which proves that Rec+ wrote to the new step alone.
    desk().dmxLevels[2] = 255;
    ASSERT_TRUE(playbackentry::recordScene(p, true));
    EXPECT_EQ(p.cuelist.stepCount(), 2);
    EXPECT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(levels(2), std::vector<int32_t>({180, 255, 0, 0}));
    EXPECT_EQ(levels(1), std::vector<int32_t>({180, 40, 0, 0})) << "the scene before stays";
    EXPECT_EQ(p.cuelist.sceneName(2), QStringLiteral("Scene 2"));
    EXPECT_TRUE(p.recordPlusLast);
    EXPECT_TRUE(desk().sequenceCreated);
    EXPECT_FALSE(p.engine.recordingScene());
    EXPECT_EQ(p.presets.myPlayback, 2);
    EXPECT_EQ(panel_.tablesSized, 2);
}

TEST_F(PlaybackEntryRecordingTest, AStepOutsideTheCuelistsRangeIsRefusedWithNothingGrown)
{
    PlaybackSet::Entry &p = *p_;
    // With steps already counted, the sizing records no scene of its own, so the upper step read
    // below is a plain baseline.
    p.cuelist.setStepCount(3);
    int32_t n = 3;
    playbackentry::sizeForSteps(p, n);
    const int32_t upper = p.cuelist.upperStep();
    // One step below the range and one above its end at 32767, so both limits are tried.
    for (const int32_t step : {-1, 40000}) {
        SCOPED_TRACE(step);
        p.cuelist.setCurrentStep(step);
        // The record is emptied on each pass because the comparison below expects exactly one
        // message, the one naming this pass's step.
        dialogs().clearRecord();
        dialogs().ok();
        EXPECT_FALSE(playbackentry::recordScene(p, false));
        EXPECT_EQ(p.cuelist.upperStep(), upper);
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                QStringLiteral("Step %1 cannot be recorded: a cuelist holds the steps 0 to 32767")
                    .arg(step)});
        // A refusal must leave the recording flag down as well, just as a finished recording does.
        EXPECT_FALSE(p.engine.recordingScene());
    }
}

TEST_F(PlaybackEntryRecordingTest, TheViewIsToldOfEachRecordingInOrder)
{
    PlaybackSet::Entry &p = *p_;
    RecordingView view;
    p.sceneView = &view;
    playbackentry::setStepCount(p, 2);
    // Two steps plus the five spare ones.
    EXPECT_EQ(p.cuelist.upperStep(), 7);
    EXPECT_TRUE(view.told.isEmpty()) << "a cuelist with steps records nothing as it is sized";
    p.cuelist.setCurrentStep(1);
    playbackentry::recordScene(p, false);
    playbackentry::recordScene(p, true);
    // Each recording makes two calls: the scene is taken first, then reported with a flag that is
    // false for Rec and true for Rec+.
    EXPECT_EQ(view.told, QStringList({"taken", "recorded", "taken", "added"}))
        << "each scene shows on the panel once recorded, before the grid shows it";
    // The view is a local object and the entry outlives this test body, so the raw pointer is
    // cleared before the view is destroyed.
    p.sceneView = nullptr;
}

TEST_F(PlaybackEntryRecordingTest, RecPlusIsRefusedOnlyWhileAChaseOfSeveralStepsRuns)
{
    PlaybackSet::Entry &p = *p_;
    playbackentry::setStepCount(p, 3);
    p.cuelist.setCurrentStep(1);
    EXPECT_TRUE(playbackentry::recordAndAddRefusal(p).isEmpty()) << "stopped";
    p.engine.resume();
    // Without a sequence file the text names the playback by its number. From step 1 of 3 the
    // scene at risk is the next one, scene 2.
    EXPECT_EQ(playbackentry::recordAndAddRefusal(p),
        QStringLiteral("Playback 2 is running its chase of 3 steps: Rec+ would record the fade between two "
                       "scenes over scene 2. Pause the playback first; Rec+ then records the look into the "
                       "scene after the one shown, or adds it after the last."));
    p.cuelist.setCurrentStep(3);
    // Once a file is set, its name without folder and extension stands in for the number. At step
    // 3 of 3 there is no next scene, so the text speaks of a new one after scene 3.
    p.sequenceFile = QStringLiteral("/show/Sequences/Chase.QSQ");
    EXPECT_TRUE(playbackentry::recordAndAddRefusal(p).startsWith(
        QStringLiteral("\"Chase\" is running its chase of 3 steps: Rec+ would record the fade between two "
                       "scenes as a new scene after scene 3.")));
    // The engine is still running here; only the count has dropped from 3 to 1, so it is the
    // number of steps that lifts the refusal.
    p.cuelist.setStepCount(1);
    EXPECT_TRUE(playbackentry::recordAndAddRefusal(p).isEmpty()) << "a single scene";
}

TEST_F(PlaybackEntryRecordingTest, AStepCommandGoesToAStepOfTheCuelistOrTheCurrentStep)
{
    PlaybackSet::Entry &p = *p_;
    playbackentry::setStepCount(p, 3);
    p.cuelist.setCurrentStep(2);
    struct Case {
        int32_t step;
        int32_t storedOn; // -1: nothing stored
    };
    // With three steps, step 3 is the last, and step 4, one past the end, is still accepted. Step
    // 5 is dropped although the tables reach that far. Step 0 stands for the current step, here 2.
    for (const Case &c : {Case {3, 3}, Case {4, 4}, Case {5, -1}, Case {0, 2}}) {
        SCOPED_TRACE(c.step);
        // Clears what the previous case stored; otherwise the command left on step 3 would fail
        // the scan for step 4.
        for (int32_t s = 0; s <= p.cuelist.upperStep(); ++s)
            p.cuelist.setCommand(s, QString());
        // Set back to another playback each time, so every case shows that the call itself makes
        // playback 2 current, even when nothing is stored.
        desk().currentPlayback = 1;
        playbackentry::setStepCommand(p, QStringLiteral("4,3,0,jump"), c.step);
        // Scans the spare steps too, so a command stored on a wrong step is caught. A storedOn of
        // -1 matches no step and demands that all are empty.
        for (int32_t s = 0; s <= p.cuelist.upperStep(); ++s)
            EXPECT_EQ(p.cuelist.command(s), s == c.storedOn ? QStringLiteral("4,3,0,jump") : QString()) << s;
        EXPECT_EQ(desk().currentPlayback, 2) << "the playback becomes current in every case";
    }
    // A negative step throws; it is neither quietly dropped like step 5 nor taken as the current
    // step like 0.
    EXPECT_THROW(playbackentry::setStepCommand(p, QStringLiteral("0,,,"), -1), RangeError);

    // Before its first step the command goes to a scene recorded for it first.
    p.cuelist.setCurrentStep(0);
    // Step 0 asks for the current step, but that is 0 as well and holds no scene. The call has to
    // move the cuelist to step 1 or later before it stores the command, and the raised
    // recordPlusLast shows that the scene was added the way Rec+ does it.
    playbackentry::setStepCommand(p, QStringLiteral("0,,,"), 0);
    EXPECT_GE(p.cuelist.currentStep(), 1);
    EXPECT_EQ(p.cuelist.command(p.cuelist.currentStep()), QStringLiteral("0,,,"));
    EXPECT_TRUE(p.recordPlusLast);
}

} // namespace
} // namespace quill::test

// A playback's scenes edited on its entry of the playback set, with no window made: the
// scene clipboard, inserting and deleting scenes, programming a step's level, clearing.
#include "cuelist/model/PlaybackEntryScenes.h"

#include "cuelist/model/PlaybackEntryRecording.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/PlaybackLevels.h"
#include "support/CoreDeskFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// The programming panel's six time boxes as the operator filled them.
struct TimeBoxes final : FadeTimeDesk {
    std::array<QString, 6> texts;
    bool panelFadeHeld() const override { return false; }
    bool tempoReachesEveryPlayback() const override { return false; }
    QString panelTimeText(int32_t box) const override { return texts[size_t(box)]; }
};

// The panel is bound for the test's life only.
struct PanelBinding {
    explicit PanelBinding(const FadeTimeDesk &panel) { bindFadeTimeDesk(&panel); }
    ~PanelBinding() { bindFadeTimeDesk(nullptr); }
    PanelBinding(const PanelBinding &) = delete;
    PanelBinding &operator=(const PanelBinding &) = delete;
};

class PlaybackEntryScenesTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        int32_t channels = 512;
        tables::redimForMoreUniverses(desk(), channels);
        desk().setChannelAttribute(1, QStringLiteral("dimmer"));
        desk().setChannelAttribute(2, QStringLiteral("gobo"));
        p_ = playbackSet().add(3);
        p_->engine.renumber(3);
    }
    void TearDown() override
    {
        p_.reset();
        playbackSet().clear();
        CoreDeskFixture::TearDown();
    }

    // Scenes "A", "B", "C": channel 1 at 10, 20, 30 and channel 2 at 1, 2, 3, both owned;
    // each step runs a command and has a preset event.
    PlaybackSet::Entry &threeScenes()
    {
        PlaybackSet::Entry &p = *p_;
        p.cuelist.resize(8, 512);
        p.engine.resizeChannels(512);
        p.cuelist.setStepCount(3);
        for (int32_t s = 1; s <= 3; ++s) {
            p.cuelist.setLevel(1, s, 10 * s);
            p.cuelist.setLevel(2, s, s);
            p.cuelist.setSceneName(s, QString(QChar(u'A' + (s - 1))));
            p.cuelist.setCommand(s, QStringLiteral("4,%1,0,").arg(s));
            p.cuelist.setFollowTime(s, float(s));
            auto event = std::make_shared<clsEvent>();
            event->eventType = QStringLiteral("Gobo");
            event->eventName = QStringLiteral("Event %1").arg(s);
            event->eventStepNumber = s;
            p.presets.myEventCollection->push_back(event);
        }
        for (int32_t c : {1, 2}) {
            p.cuelist.setInSequence(c, true);
            desk().channelOwnerPlayback[c] = 3;
        }
        return p;
    }
    std::vector<int32_t> eventSteps() const
    {
        std::vector<int32_t> steps;
        for (const auto &e : *p_->presets.myEventCollection)
            steps.push_back(e->eventStepNumber);
        return steps;
    }
    std::vector<QString> names() const
    {
        std::vector<QString> n;
        for (int32_t s = 1; s <= p_->cuelist.stepCount(); ++s)
            n.push_back(p_->cuelist.sceneName(s));
        return n;
    }

    std::shared_ptr<PlaybackSet::Entry> p_;
};

TEST_F(PlaybackEntryScenesTest, ScenesAreInsertedCopiedPastedAndDeletedWithoutAWindow)
{
    PlaybackSet::Entry &p = threeScenes();
    DeskState &d = desk();

    // A dark scene before "B": intensity goes to 0, the gobo keeps B's level; the later
    // steps move on with their commands and preset events.
    p.cuelist.setCurrentStep(2);
    ASSERT_TRUE(playbackentry::insertScene(p, true));
    EXPECT_EQ(p.cuelist.stepCount(), 4);
    EXPECT_EQ(d.sceneClipboard[1], 0);
    EXPECT_EQ(d.sceneClipboard[2], 2);
    playbackentry::pasteSceneLevels(p);
    EXPECT_EQ(names(),
        (std::vector<QString> {
            QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(p.cuelist.level(1, 2), 0);
    EXPECT_EQ(p.cuelist.level(2, 2), 2);
    EXPECT_EQ(p.cuelist.level(1, 3), 20);
    EXPECT_EQ(p.cuelist.level(1, 4), 30);
    EXPECT_TRUE(p.cuelist.command(2).isEmpty()) << "the new scene does not run B's command again";
    EXPECT_EQ(p.cuelist.command(3), QStringLiteral("4,2,0,"));
    EXPECT_EQ(p.cuelist.followTime(4), 3.0f);
    EXPECT_EQ(eventSteps(), (std::vector<int32_t> {1, 3, 4}));

    // "C" copied, pasted over "A".
    p.cuelist.setCurrentStep(4);
    playbackentry::copyScene(p);
    p.cuelist.setCurrentStep(1);
    playbackentry::pasteSceneLevels(p);
    EXPECT_EQ(p.cuelist.level(1, 1), 30);
    EXPECT_EQ(p.cuelist.level(2, 1), 3);

    // The dark scene deleted: the later steps come back down with their events.
    p.cuelist.setCurrentStep(2);
    ASSERT_TRUE(playbackentry::deleteScene(p));
    EXPECT_EQ(p.cuelist.stepCount(), 3);
    EXPECT_EQ(p.cuelist.level(1, 2), 20);
    EXPECT_EQ(p.cuelist.command(2), QStringLiteral("4,2,0,"));
    EXPECT_TRUE(p.cuelist.command(4).isEmpty()) << "the step left behind carries no command";
    EXPECT_EQ(eventSteps(), (std::vector<int32_t> {1, 2, 3}));

    playbackentry::clearSequence(p);
    EXPECT_FALSE(playbackentry::deleteScene(p)) << "an empty cuelist has no scene to delete";
    EXPECT_EQ(p.cuelist.stepCount(), 0);
}

TEST_F(PlaybackEntryScenesTest, TheEditMenusPasteInsertAndDeleteTakeTheSourceTimesAndMoveThePlayback)
{
    // Step 2 of playback 3 ("B", follow 2 s) is the clipboard's source.
    PlaybackSet::Entry &p = threeScenes();
    p.cuelist.setFadeUpTime(2, 1.25f);
    p.cuelist.setCurrentStep(2);
    playbackentry::copyScene(p);

    // Pasted over "C": B's levels and times, and the playback enters step 3 again.
    p.cuelist.setCurrentStep(3);
    ASSERT_TRUE(playbackentry::pasteScene(p, 3, 2));
    EXPECT_EQ(p.cuelist.level(1, 3), 20);
    EXPECT_EQ(p.cuelist.level(2, 3), 2);
    EXPECT_FLOAT_EQ(p.cuelist.fadeUpTime(3), 1.25f);
    EXPECT_FLOAT_EQ(p.cuelist.followTime(3), 2.0f);
    EXPECT_EQ(p.cuelist.currentStep(), 3);

    // A source no playback has: the times become 0.
    p.cuelist.setCurrentStep(1);
    ASSERT_TRUE(playbackentry::pasteScene(p, 9, 2));
    EXPECT_EQ(p.cuelist.level(1, 1), 20);
    EXPECT_FLOAT_EQ(p.cuelist.followTime(1), 0.0f);

    // Inserted before "B": the new scene holds the live look with the source's times.
    p.engine.takeLevel(1, 77.0f);
    p.cuelist.setCurrentStep(2);
    ASSERT_TRUE(playbackentry::insertAndPasteScene(p, false, 3, 3));
    EXPECT_EQ(p.cuelist.stepCount(), 4);
    EXPECT_EQ(p.cuelist.level(1, 2), 77);
    EXPECT_FLOAT_EQ(p.cuelist.followTime(2), 2.0f) << "step 3 of the source: the pasted B";
    EXPECT_EQ(p.cuelist.sceneName(3), QStringLiteral("B"));

    // Deleted: the steps close up, the playback steps back and what shows it is told.
    struct StepsShown final : PlaybackSceneView {
        int32_t changes = 0;
        void sceneTaken() override { }
        void sceneRecorded(bool) override { }
        void stepsChanged() override { ++changes; }
    } view;
    p.sceneView = &view;
    p.cuelist.setCurrentStep(2);
    ASSERT_TRUE(playbackentry::deleteSceneAndStepBack(p));
    EXPECT_EQ(p.cuelist.stepCount(), 3);
    EXPECT_EQ(p.cuelist.sceneName(2), QStringLiteral("B"));
    EXPECT_EQ(view.changes, 1);
    EXPECT_EQ(p.cuelist.currentStep(), 1) << "stepped back";
    playbackentry::clearSequence(p);
    EXPECT_FALSE(playbackentry::deleteSceneAndStepBack(p));
    EXPECT_EQ(view.changes, 1) << "nothing deleted, nothing shown";
    p.sceneView = nullptr;
}

TEST_F(PlaybackEntryScenesTest, AProgrammedLevelAltersALoadedPlaybackAndLengthensItsCuelist)
{
    PlaybackSet::Entry &p = threeScenes();
    p.sequenceFile = QStringLiteral("/show/Sequences/Gig/Page 1/Warm Wash.QSQ");

    playbackentry::takeChaserValue(p, 5, 2, 99);
    EXPECT_EQ(playbackentry::chaserValue(p, 5, 2), 99);
    EXPECT_EQ(desk().channelOwnerPlayback[5], 3);
    EXPECT_TRUE(p.altered);
    EXPECT_EQ(p.liveName, QStringLiteral("Warm Wash"));
    EXPECT_EQ(playbackentry::liveAlias(p), QStringLiteral("Warm Wash"));

    // A level past the last step lengthens the cuelist; a channel or step outside the
    // desk's range changes nothing.
    playbackentry::takeChaserValue(p, 1, 6, 40);
    EXPECT_EQ(p.cuelist.stepCount(), 7);
    EXPECT_EQ(p.cuelist.level(1, 6), 40);
    for (const auto &[channel, step] :
        std::vector<std::pair<int32_t, int32_t>> {{0, 1}, {513, 1}, {1, -1}, {1, 40000}}) {
        playbackentry::takeChaserValue(p, channel, step, 7);
        EXPECT_EQ(playbackentry::chaserValue(p, channel, step), 0) << channel << "/" << step;
    }
    EXPECT_EQ(p.cuelist.stepCount(), 7);
}

TEST_F(PlaybackEntryScenesTest, ClearingForgetsEverythingTheSequenceHeld)
{
    PlaybackSet::Entry &p = threeScenes();
    p.sequenceFile = QStringLiteral("Wash.QSQ");
    p.live = p.altered = p.recordPlusLast = true;
    p.blackoutReleased = false;
    p.priority = 9;
    const std::shared_ptr<EventCollection> shownOnPanel = p.presets.myEventCollection;

    playbackentry::clearSequence(p);
    EXPECT_EQ(p.cuelist.stepCount(), 0);
    EXPECT_EQ(p.cuelist.currentStep(), 0);
    EXPECT_TRUE(p.sequenceFile.isEmpty());
    EXPECT_TRUE(playbackentry::currentSequence(p, true).isEmpty());
    EXPECT_EQ(playbackentry::liveAlias(p), QStringLiteral("No"));
    EXPECT_FALSE(p.recordPlusLast);
    EXPECT_TRUE(p.blackoutReleased);
    EXPECT_EQ(p.priority, 5);
    EXPECT_TRUE(p.presets.myEventCollection->empty());
    EXPECT_EQ(shownOnPanel->size(), 3u) << "the list the panel may still hold is not emptied";
}

TEST_F(PlaybackEntryScenesTest, TheLiveLookGoesIntoTheCurrentSceneWithThePanelsTimes)
{
    TimeBoxes panel;
    panel.texts = {QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("0.25"), QStringLiteral("0"),
        QStringLiteral("3"), QStringLiteral("1")};
    const PanelBinding binding(panel);
    PlaybackSet::Entry &p = threeScenes();
    p.cuelist.setCurrentStep(2);
    p.cuelist.setSceneName(2, QString());
    desk().dmxLevels[2] = 77;

    ASSERT_TRUE(playbackentry::updateCurrentScene(p));
    EXPECT_EQ(p.cuelist.level(2, 2), 77);
    EXPECT_EQ(p.cuelist.fadeUpTime(2), 1.5f);
    EXPECT_EQ(p.cuelist.storedFadeDownTime(2), 2.0f);
    EXPECT_EQ(p.cuelist.delayUpTime(2), 0.25f);
    EXPECT_EQ(p.cuelist.followTime(2), 3.0f);
    EXPECT_EQ(p.cuelist.nextScene(2), 1);
    EXPECT_EQ(p.cuelist.sceneName(2), QStringLiteral("Scene 2"));
    EXPECT_EQ(p.cuelist.followTime(3), 3.0f) << "only the current step";

    // Recording with "record plus last" keeps the step as it is; a step beyond the
    // cuelist's range is refused with the reason.
    p.recordPlusLast = true;
    desk().dmxLevels[2] = 10;
    EXPECT_TRUE(playbackentry::updateCurrentScene(p));
    EXPECT_EQ(p.cuelist.level(2, 2), 77);
    p.recordPlusLast = false;
    p.cuelist.setCurrentStep(40000);
    QString error;
    EXPECT_FALSE(playbackentry::updateCurrentScene(p, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace quill::test

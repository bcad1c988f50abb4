// What a playback of the set owns beside its cuelist, with no window made: its
// sound-to-matrix effect on the desk's runner, and the preset events recorded into it.
#include "cuelist/model/PlaybackEntryEffects.h"

#include "core/DeskState.h"
#include "cuelist/model/SequencePanel.h"
#include "effects/audio/model/BeatDetectEngine.h"
#include "effects/audio/model/SoundToMatrixRunner.h"
#include "support/PlaybackSetFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// The desk's runner, sound input and preset-event grid as the effects reach them.
struct EffectsDesk final : PlaybackEffectsDesk {
    BeatDetectEngine settings;
    SoundToMatrixRunner runner {outputClock(), settings};
    int32_t listens = 0;
    int32_t eventsShown = 0;
    SoundToMatrixRunner &soundToMatrixRunner() override { return runner; }
    void listenForMatrix() override { ++listens; }
    void presetEventTaken() override { ++eventsShown; }
};

// The programming panel as preset events reach it.
struct EventPanel final : SequencePanel {
    std::shared_ptr<EventCollection> edited;
    void sizeStepTables() override { }
    void takeStepTimes(int32_t, int32_t, const DeskStepTables::StepTimes &) override { }
    void showMotionFade(bool) override { }
    void editPresetEvents(const std::shared_ptr<EventCollection> &events) override { edited = events; }
};

std::shared_ptr<clsEvent> event(const char *type, const char *fixtures, int32_t step)
{
    auto e = std::make_shared<clsEvent>();
    e->eventType = QString::fromLatin1(type);
    e->eventFixtureNumbers = QString::fromLatin1(fixtures);
    e->eventStepNumber = step;
    return e;
}

class PlaybackEntryEffectsTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        desk_ = std::make_unique<EffectsDesk>();
        bindPlaybackEffectsDesk(desk_.get());
        bindSequencePanel(&panel_);
        p_ = playbackSet().add(6);
        p_->engine.renumber(6);
    }
    void TearDown() override
    {
        p_.reset();
        playbackSet().clear();
        bindSequencePanel(nullptr);
        bindPlaybackEffectsDesk(nullptr);
        desk_.reset();
        PlaybackSetFixture::TearDown();
    }

    std::unique_ptr<EffectsDesk> desk_;
    EventPanel panel_;
    std::shared_ptr<PlaybackSet::Entry> p_;
};

TEST_F(PlaybackEntryEffectsTest, TheSoundToMatrixEffectStartsAndStopsOnAPlaybackWithoutAWindow)
{
    PlaybackSet::Entry &p = *p_;
    EXPECT_FALSE(playbackentry::soundToMatrixActive(p));
    const std::vector<float> block(1025, 5000.0f);
    desk_->runner.takeBlock(block);
    EXPECT_EQ(desk_->runner.blocksWaiting(), 0u) << "no effect runs: the block is not kept";

    playbackentry::startSoundToMatrix(p, QStringLiteral("Wall"), 255, 65280, 14);
    EXPECT_TRUE(playbackentry::soundToMatrixActive(p));
    const clsSoundToMatrix &m = playbackentry::soundToMatrix(p);
    EXPECT_EQ(m.myMatixName(), QStringLiteral("Wall"));
    EXPECT_EQ(m.mode(), 14);
    EXPECT_EQ(m.frontColor(), 255);
    EXPECT_EQ(m.BackColor(), 65280);
    EXPECT_EQ(m.myPlayback(), 6);
    EXPECT_EQ(desk_->listens, 1) << "the sound input listens";
    EXPECT_EQ(desk_->runner.effectCount(), 1u) << "drawn by the desk's runner";
    desk_->runner.takeBlock(block);
    EXPECT_EQ(desk_->runner.blocksWaiting(), 1u) << "the running effect waits for the block";

    // "Random Frequency" picks its own colours: the front colour stays.
    playbackentry::startSoundToMatrix(p, QStringLiteral("Wall"), 0xFF00, 65280, 12);
    EXPECT_EQ(m.mode(), 12);
    EXPECT_EQ(m.frontColor(), 255);

    playbackentry::stopSoundToMatrix(p);
    EXPECT_FALSE(playbackentry::soundToMatrixActive(p));
    p_.reset();
    playbackSet().clear();
    EXPECT_EQ(desk_->runner.effectCount(), 0u) << "the effect ends with its playback";
}

TEST_F(PlaybackEntryEffectsTest, APresetEventReachesThePlaybacksEventsWithoutAWindow)
{
    PlaybackSet::Entry &p = *p_;
    p.presets.myPlayback = 0;
    const std::shared_ptr<EventCollection> events = playbackentry::presetEvents(p);
    EXPECT_EQ(p.presets.myPlayback, 6) << "the preset engine plays into this playback";
    *events = {event("Color", "1,2,", 2), event("Color", "1,2,", 5), event("Gobo", "1,2,", 2)};
    desk().currentPlayback = 6;

    // Stopped: the event replaces the same preset on the same step only.
    const auto incoming = event("Color", "1,2,", 2);
    playbackentry::takePresetEvent(p, incoming);
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ(events->back(), incoming);
    EXPECT_EQ((*events)[0]->eventStepNumber, 5);
    EXPECT_EQ(panel_.edited, events) << "the panel edits the playback's list";
    EXPECT_EQ(desk_->eventsShown, 1);

    // Running: one event per preset and fixtures, from the first step.
    p.engine.resume();
    const auto running = event("Color", "1,2,", 4);
    playbackentry::takePresetEvent(p, running);
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ(events->back(), running);
    EXPECT_EQ(running->eventStepNumber, 1);

    // An event without a fixture, or one that only deletes, is not kept.
    playbackentry::takePresetEvent(p, event("Gobo", "0", 1));
    EXPECT_EQ(events->size(), 2u);
    const auto deleting = event("Color", "1,2,", 1);
    deleting->justDelete = true;
    playbackentry::takePresetEvent(p, deleting);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->front()->eventType, QStringLiteral("Gobo"));
}

} // namespace
} // namespace quill::test

// The playback engine of a playback of the desk's set with no window made, ticked as the
// output clock ticks it: what a step change hands the masters and a level they refuse,
// the fade-out and clear, the fade error log and a step error inside the tick.
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "engine/model/OutputClock.h"
#include "support/PlaybackEngineBuilder.h"
#include "support/PlaybackSetFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

// What the step changes and the fade-outs hand the desk around the playback.
struct MastersDesk final : PlaybackTransportDesk {
    void recordTransport(const QString &) override { }
    bool liveLookUsable() override { return true; }
    void wingIndicatorsOff() override { }
    void fadeOutDone() override { ++fadeOutsDone; }
    // As the submaster panel's memories: they take the levels up to the first one beyond
    // 16 bits, which fails the step change.
    void takeStepMemories(const int32_t *levelRow, int32_t channels) override
    {
        const int32_t *first = levelRow + 1;
        const int32_t *last = first + channels;
        const int32_t *beyond = std::find_if(first, last, [](int32_t level) { return level > INT16_MAX; });
        memories.assign(first, beyond);
        if (beyond != last)
            throw OverflowError(QStringLiteral("Overflow"));
    }
    void takeStepBaseLevels(int32_t playback, const int32_t *levelRow) override
    {
        baseLevels.emplace_back(
            playback, std::vector<int32_t>(levelRow + 1, levelRow + 1 + desk().channelCount));
    }
    // The submaster panel's memories, channel 1 first.
    std::vector<int32_t> memories;
    // (playback, its stored levels, channel 1 first) as the grand master took them.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> baseLevels;
    int fadeOutsDone = 0;
};

// A shown window around another playback: only a shown playback's levels stack under a
// fade-out. It shows nothing and is told nothing that matters here.
struct ShownWindow final : PlaybackTransportView {
    void advanceStep(int32_t) override { }
    void stepFadesComputed(const StepFades &) override { }
    void liveFadeStarted(const LiveFade &) override { }
    void pauseReleased() override { }
    void runToggled(bool) override { }
    void cleared() override { }
    void currentStepSet() override { }
    void blackoutTaken(bool) override { }
    int32_t blackoutColour() const override { return 0; }
    bool shown() const override { return true; }
    void runningSequenceMarked(const QString &) override { }
    void sequenceLoaded() override { }
};

class PlaybackSetEngineTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        bindPlaybackTransportDesk(&desk_);
    }
    void TearDown() override
    {
        bindPlaybackTransportDesk(nullptr);
        PlaybackSetFixture::TearDown();
    }

    static PlaybackEngineBuilder playback(int32_t number, int32_t steps)
    {
        return PlaybackEngineBuilder(playbackSet(), number, steps);
    }
    static void tick(PlaybackSet::Entry &p, int32_t n = 1) { test::tick(playbackSet(), p, n); }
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

    // A running chase of Chase.QSQ at dimmer 80 whose next step lies beyond the cuelist's
    // tables: each tick's fade fails.
    static PlaybackSet::Entry &faultyChase()
    {
        patchChannels(1, 1);
        PlaybackSet::Entry &p = playback(1, 2).owns(1, 1).runningFrom(1, 2).build();
        p.sequenceFile = QStringLiteral("C:\\Shows\\Chase.QSQ");
        p.cuelist.setNextStep(500);
        playbacklevels::setDimmer(p, 80);
        return p;
    }

    MastersDesk desk_;
    // Outlives the set's playbacks, which the fixture ends first.
    ShownWindow shownWindow_;
};

// ---- step changes ----------------------------------------------------------------------

TEST_F(PlaybackSetEngineTest, AStepChangeHandsTheStoredLevelsToTheSubmasterMemoriesAndTheGrandMaster)
{
    patchChannels(1, 3);
    patchChannels(4, 4, QStringLiteral("none"));
    PlaybackSet::Entry &p = playback(1, 3)
                                .owns(1, 2)
                                .levels(2, {{1, 200}, {2, 40}, {3, 90}, {4, 60}})
                                .dimmer(50)
                                .runningFrom(1, 2)
                                .build();
    playback(2, 1).owns(3, 3).build();
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    tick(p, 1);
    ASSERT_EQ(p.cuelist.currentStep(), 2);
    EXPECT_EQ(dmx(1), 100);
    // The memories take every channel, whatever its flags or owner, as stored (not dimmed);
    // the grand master is given the playback's step to take its owned channels from.
    ASSERT_EQ(desk_.memories.size(), size_t(desk().channelCount)) << "no level beyond 16 bits";
    EXPECT_EQ(desk_.memories[0], 200);
    EXPECT_EQ(desk_.memories[2], 90);
    EXPECT_EQ(desk_.memories[3], 60);
    ASSERT_EQ(desk_.baseLevels.size(), 1u);
    EXPECT_EQ(desk_.baseLevels[0].first, 1);
    EXPECT_EQ(desk_.baseLevels[0].second[0], 200);
}

TEST_F(PlaybackSetEngineTest, AStepLevelTheMemoriesRefuseFailsTheStepChangeBeforeTheGrandMasterTakesAny)
{
    patchChannels(1, 3);
    PlaybackSet::Entry &p
        = playback(1, 3).owns(1, 3).levels(2, {{1, 200}, {2, 40000}, {3, 90}}).runningFrom(1, 2).build();
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    outputClock().tick();
    EXPECT_EQ(p.engine.timerStatus(), 0);
    EXPECT_EQ(desk_.memories, std::vector<int32_t>({200}));
    EXPECT_TRUE(desk_.baseLevels.empty()) << "a failed step change gives the grand master no base level";
    EXPECT_TRUE(dialogs().messages().empty()); // nothing waits inside the tick
    dialogs().ok();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0],
        QStringLiteral("Error in Sequence Step, Sequence Data has an ErrorOverflow"));
}

// ---- fade-out and clear ----------------------------------------------------------------

TEST_F(PlaybackSetEngineTest, FadeOutAndClearWritesUnscaledAndEndsTheSequence)
{
    patchChannels(1, 1);
    patchChannels(2, 2, QStringLiteral("pan"), true, false);
    patchChannels(3, 3, QStringLiteral("gobo"), true, false);
    // The other playback holds the pan at 20 in its current step.
    PlaybackSet::Entry &keep = playback(2, 1).levels(1, {{2, 20}}).build();
    keep.cuelist.setInSequence(2, true);
    keep.cuelist.setCurrentStep(1);
    keep.transportView = &shownWindow_;
    PlaybackSet::Entry &p = playback(1, 2)
                                .owns(1, 3)
                                .levels(1, {{1, 200}, {2, 200}, {3, 200}})
                                .dimmer(50)
                                .stepTimes(1, 5.0f, 0.0f, 0.0f) // the follow is not waited
                                .runningFrom(1, 2)
                                .build();
    p.sequenceFile = QStringLiteral("C:\\Quillmora\\Sequences\\Page1\\Wash.QSQ");
    p.priority = 9;
    // The desk's fade-out times: the fade-down ends half way through the transition.
    PlaybackOptions options = p.engine.options();
    options.fadeFromCurrentFadeUpTime = 2.0f;
    options.fadeFromCurrentFadeDownTime = 1.0f;
    options.overRideCrossFadeTimes = true;
    p.engine.applyOptions(options);
    presetOutput(1, 3, 200); // the stage as the playback holds it
    EXPECT_TRUE(playbackSet().hasWork()) << "a running playback keeps the clock from its rest";
    bool realFade = true;
    transport::fadeOut(p, realFade, 0);
    ASSERT_TRUE(realFade);
    ASSERT_TRUE(transport::fadingOut(p));
    ASSERT_TRUE(p.engine.stacked(2)); // another playback holds a level for channel 2
    ASSERT_FALSE(p.engine.stacked(3));
    presetOutput(1, 3, 77);

    tick(p, 10);
    EXPECT_EQ(dmx(1), 100); // unscaled running level, towards 0
    EXPECT_EQ(dmx(2), 110); // towards the other playback's 20
    EXPECT_EQ(dmx(3), 77); // nobody else holds it: left for now

    tick(p, 10); // the fade-down has ended, the fade-up runs on
    EXPECT_EQ(dmx(1), 0);
    EXPECT_EQ(dmx(2), 20);
    EXPECT_EQ(dmx(3), 0); // the end of a fade writes every channel
    EXPECT_TRUE(transport::fadingOut(p));
    EXPECT_EQ(desk_.fadeOutsDone, 0);

    tick(p, 20);
    EXPECT_FALSE(transport::fadingOut(p));
    EXPECT_EQ(desk_.fadeOutsDone, 1);
    EXPECT_EQ(p.priority, 5);
    // Cleared, not advanced: no steps are left and the released pan rests in the centre.
    EXPECT_EQ(p.cuelist.stepCount(), 0);
    EXPECT_EQ(p.cuelist.currentStep(), 0);
    EXPECT_EQ(dmx(2), 128);
    EXPECT_EQ(dmx(3), 0);
    EXPECT_EQ(desk().channelOwnerPlayback[2], 0);
    EXPECT_EQ(desk().channelOwnerPlayback[3], 0);
    EXPECT_FALSE(playbackSet().hasWork()) << "nothing runs: an idle desk may rest";
}

// ---- failures --------------------------------------------------------------------------

TEST_F(PlaybackSetEngineTest, AStepFadeErrorOfAPlaybackWithoutAWindowIsLoggedAsAWindowLogsIt)
{
    PlaybackSet::Entry &p = playback(1, 2).build();
    p.cuelist.setCurrentStep(1);
    p.cuelist.setNextStep(2);
    const int interval = outputClock().timer().interval();
    outputClock().timer().setInterval(0);
    transport::go(p);
    outputClock().timer().setInterval(interval);
    const QStringList lines = fadeLog().split(QStringLiteral("\r\n"));
    EXPECT_EQ(
        lines.front(), QStringLiteral("1 ,,Division by zero,100,frmPlayBackControl.calculateStepFadeValues"));
}

TEST_F(PlaybackSetEngineTest, FadeLoopErrorIsLoggedAndTheTickGoesOn)
{
    PlaybackSet::Entry &p = faultyChase();
    tick(p, 2);
    const QString line = QStringLiteral("1 ,C:\\Shows\\Chase.QSQ,Subscript out of range,80,"
                                        "frmPlayBackControl.applyFadeTick\r\n");
    EXPECT_EQ(fadeLog(), line); // the second tick's same line is counted, not written
    EXPECT_EQ(p.engine.counter(Transition::FadeUp).count, 2); // the transition still counts
    EXPECT_EQ(p.engine.timerStatus(), -1);
}

TEST_F(PlaybackSetEngineTest, PersistentFadeErrorIsCountedNotRewrittenEachTick)
{
    PlaybackSet::Entry &p = faultyChase();
    const QString line = QStringLiteral("1 ,C:\\Shows\\Chase.QSQ,Subscript out of range,80,"
                                        "frmPlayBackControl.applyFadeTick");
    tick(p, 5);
    EXPECT_EQ(fadeLog(), line + QStringLiteral("\r\n"));

    p.cuelist.setNextStep(2); // the fault clears: the repeats are told once
    tick(p, 3);
    EXPECT_EQ(fadeLog(), line + QStringLiteral("\r\n") + line + QStringLiteral(" (repeated 4 times)\r\n"));

    p.cuelist.setNextStep(500); // a new fault after a clean tick is a new line
    tick(p, 1);
    EXPECT_EQ(fadeLog().count(QStringLiteral("\r\n")), 3);
}

TEST_F(PlaybackSetEngineTest, FadeErrorLogStopsGrowingAtItsCap)
{
    patchChannels(1, 1);
    {
        QFile f(programPath(QStringLiteral("fadeErrorLog.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024 * 1024 - 10, 'x'));
    }
    PlaybackSet::Entry &p = playback(1, 2).owns(1, 1).runningFrom(1, 2).build();
    p.cuelist.setNextStep(500);
    tick(p, 2);
    p.cuelist.setNextStep(2);
    tick(p, 1);
    EXPECT_EQ(fadeLog(), QString(1024 * 1024 - 10, QLatin1Char('x')));
}

TEST_F(PlaybackSetEngineTest, StepErrorInsideTheOutputTickIsQueuedAndStopsThePlayback)
{
    PlaybackSet::Entry &p = playback(1, 3).runningFrom(1, 2).build();
    p.cuelist.setCurrentStep(50); // beyond the step tables: the advance cannot pick a step
    p.engine.markRunOut(Transition::FadeUp);
    p.engine.markRunOut(Transition::FadeDown);
    outputClock().tick();
    EXPECT_EQ(p.engine.timerStatus(), 0);
    EXPECT_TRUE(dialogs().messages().empty()); // nothing waits inside the tick
    dialogs().ok();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0],
        QStringLiteral("Error in Sequence Step, Sequence Data has an ErrorSubscript out of range"));
}

} // namespace
} // namespace quill::test

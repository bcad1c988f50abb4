// The playback engine of a playback of the desk's set with no window made, ticked as the
// output clock ticks it: what a step change hands the masters and a level they refuse,
// the fade-out and clear, the fade error log and a step error inside the tick, and which
// states of the engine give the clock work (a held look lets it rest).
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
#include <array>
#include <cstdint>
#include <functional>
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
    // The playback after n ticks.
    static PlaybackSet::Entry &ticked(PlaybackSet::Entry &p, int32_t n)
    {
        tick(p, n);
        return p;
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

// ---- work for the output clock ---------------------------------------------------------

// What a tick could move: the levels of the channels it plays, the counts of the
// transition, whether it runs and where it stands.
struct TickState {
    std::vector<int32_t> dmx;
    std::vector<float> running;
    std::array<std::pair<int32_t, bool>, 5> counts {};
    int32_t timerStatus = 0;
    int32_t current = 0;
    int32_t next = 0;
    int32_t steps = 0;

    static TickState of(const PlaybackSet::Entry &p)
    {
        TickState s;
        for (int32_t c = 1; c <= 4; ++c) {
            s.dmx.push_back(desk().dmxLevels[c]);
            s.running.push_back(p.engine.runningLevel(c));
        }
        size_t i = 0;
        for (Transition t : {Transition::Follow, Transition::DelayUp, Transition::DelayDown,
                 Transition::FadeUp, Transition::FadeDown})
            s.counts[i++] = {p.engine.counter(t).count, p.engine.counter(t).runOut};
        s.timerStatus = p.engine.timerStatus();
        s.current = p.cuelist.currentStep();
        s.next = p.cuelist.nextStep();
        s.steps = p.cuelist.stepCount();
        return s;
    }
    bool operator==(const TickState &) const = default;
};

class PlaybackWork : public PlaybackSetEngineTest {
protected:
    // Channels 1..2 owned, step 1 at 200 and 100, one-second fades.
    static PlaybackEngineBuilder look(int32_t steps)
    {
        patchChannels(1, 4);
        return playback(1, steps).owns(1, 2).levels(1, {{1, 200}, {2, 100}}).fadeTimes(1.0f, 1.0f);
    }
    // A one-step look faded in from a dark stage (20 ticks), led back into itself once (20
    // more) and held since.
    static PlaybackSet::Entry &heldLook()
    {
        PlaybackSet::Entry &p = look(1).runningFrom(0, 1).build();
        tick(p, 45);
        return p;
    }
    // A chase of two steps leaving step 1 for step 2 (at 50 and 150 on channel 1).
    static PlaybackSet::Entry &chase(std::function<void(PlaybackEngineBuilder &)> shape = {})
    {
        PlaybackEngineBuilder b = look(2).levels(2, {{1, 50}, {2, 150}});
        if (shape)
            shape(b);
        return b.runningFrom(1, 2).build();
    }
};

// Each state of a playback, reached through its own operations and ticks: whether its next
// tick has work, and that the answer is true both ways: a tick in a state without work
// changes no level, no count and no step, and a tick in a state with work changes one.
TEST_F(PlaybackWork, EachStateSaysWhetherItsNextTickHasWorkAndATickWithoutWorkMovesNothing)
{
    struct Case {
        const char *state;
        std::function<PlaybackSet::Entry &()> reach;
        bool work;
    };
    const std::vector<Case> cases = {
        {"stopped before its first step", []() -> PlaybackSet::Entry & { return look(1).build(); }, false},
        {"fading", []() -> PlaybackSet::Entry & { return ticked(chase(), 5); }, true},
        {"counting its delay up",
            []() -> PlaybackSet::Entry & {
                return ticked(chase([](auto &b) { b.stepTimes(1, 0.0f, 2.0f, 0.0f); }), 3);
            },
            true},
        {"counting its delay down",
            []() -> PlaybackSet::Entry & {
                return ticked(chase([](auto &b) { b.stepTimes(1, 0.0f, 0.0f, 2.0f); }), 3);
            },
            true},
        {"counting its follow time",
            []() -> PlaybackSet::Entry & {
                return ticked(chase([](auto &b) { b.stepTimes(1, 2.0f, 0.0f, 0.0f); }), 3);
            },
            true},
        {"advanced on Auto Trigger, on to the next step",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = chase();
                tick(p, 21);
                EXPECT_EQ(p.cuelist.currentStep(), 2);
                return p;
            },
            true},
        {"on Play Trigger after its fade, waiting for GO",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = chase();
                PlaybackSet::takeTrigger(p, 0);
                tick(p, 25);
                EXPECT_EQ(p.cuelist.currentStep(), 2);
                return p;
            },
            false},
        {"on a step that waits for GO after its fade",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = chase();
                p.cuelist.setWaitForGo(2, true);
                tick(p, 25);
                return p;
            },
            false},
        {"a one-step look just faded in, before its first transition back into itself",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = look(1).runningFrom(0, 1).build();
                tick(p, 25);
                EXPECT_EQ(p.cuelist.previousStep(), 0);
                return p;
            },
            true},
        {"holding a one-step look after its fade", []() -> PlaybackSet::Entry & { return heldLook(); },
            false},
        {"holding a step that jumps to itself",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = look(3).levels(2, {{1, 50}}).runningFrom(1, 2).build();
                p.cuelist.setNextScene(2, 2);
                tick(p, 45);
                EXPECT_EQ(p.cuelist.currentStep(), 2);
                EXPECT_EQ(p.cuelist.nextStep(), 2);
                return p;
            },
            false},
        {"a one-step look whose step runs a command",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = heldLook();
                p.cuelist.setCommand(1, QStringLiteral("1,2,0,"));
                return p;
            },
            true},
        {"a one-step look whose step was given a follow time",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = heldLook();
                p.cuelist.setFollowTime(1, 3.0f);
                return p;
            },
            true},
        {"a one-step look run on after Forward, to stop after one step",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = heldLook();
                transport::stepForward(p);
                transport::toggleRun(p);
                return p;
            },
            true},
        {"a one-step look switched to Play Trigger as it runs",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = heldLook();
                PlaybackSet::takeTrigger(p, 0);
                return p;
            },
            true},
        {"paused in the middle of its fade",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = chase();
                tick(p, 5);
                transport::toggleRun(p);
                return p;
            },
            false},
        {"fading out",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = heldLook();
                PlaybackOptions options = p.engine.options();
                options.fadeFromCurrentFadeUpTime = 2.0f;
                options.fadeFromCurrentFadeDownTime = 2.0f;
                options.overRideCrossFadeTimes = true;
                p.engine.applyOptions(options);
                bool realFade = true;
                transport::fadeOut(p, realFade, 0);
                tick(p, 2);
                return p;
            },
            true},
        {"held by the manual crossfader",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = chase();
                tick(p, 5);
                playbacklevels::holdUnderCrossfader(p, true);
                return p;
            },
            false},
        {"cleared",
            []() -> PlaybackSet::Entry & {
                PlaybackSet::Entry &p = chase();
                tick(p, 5);
                transport::stop(p);
                return p;
            },
            false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        PlaybackSet::Entry &p = c.reach();
        EXPECT_EQ(p.engine.hasWork(), c.work);
        EXPECT_EQ(playbackSet().hasWork(), c.work) << "the set answers for its one playback";
        const TickState before = TickState::of(p);
        outputClock().tick();
        if (c.work) {
            EXPECT_NE(TickState::of(p), before) << "a tick with work moves something";
        } else {
            outputClock().tick();
            outputClock().tick();
            EXPECT_EQ(TickState::of(p), before) << "a tick without work moved something";
            EXPECT_FALSE(playbackSet().hasWork());
        }
        playbackSet().clear();
        desk().dmxLevels.fill(0);
    }
}

// The look a playback holds on stage, and every way it moves again: each comes as an
// operation (a master, a hand level, GO, a step edit), gives the clock work at once, and
// the look reaches the stage as the transition always took it there before it holds again.
TEST_F(PlaybackWork, AHeldLookHasWorkAgainOnceAnOperationMovesIt)
{
    PlaybackSet::Entry &p = heldLook();
    ASSERT_EQ(dmx(1), 200);
    ASSERT_EQ(dmx(2), 100);
    ASSERT_FALSE(playbackSet().hasWork());
    const auto holdsAgain = [&p] {
        for (int i = 0; i < 60 && playbackSet().hasWork(); ++i)
            outputClock().tick();
        return !playbackSet().hasWork() && p.engine.timerStatus() == -1;
    };

    playbacklevels::setDimmer(p, 50);
    EXPECT_TRUE(playbackSet().hasWork()) << "the dimmer moved";
    ASSERT_TRUE(holdsAgain());
    EXPECT_EQ(dmx(1), 100);
    EXPECT_EQ(dmx(2), 50);

    PlaybackSet::takeHandLevel(p, 2, 40);
    EXPECT_TRUE(playbackSet().hasWork()) << "a hand level reached the playback";
    ASSERT_TRUE(holdsAgain());
    EXPECT_EQ(dmx(2), 20) << "the hand level, under the dimmer";

    p.cuelist.setLevel(1, 1, 60); // the step edited in place
    outputClock().tick();
    EXPECT_TRUE(playbackSet().hasWork()) << "the tick found the look moved";
    ASSERT_TRUE(holdsAgain());
    EXPECT_EQ(dmx(1), 30);

    desk().dmxLevels[1] = 255; // written over by something outside the playback
    outputClock().tick();
    EXPECT_TRUE(playbackSet().hasWork());
    ASSERT_TRUE(holdsAgain());
    EXPECT_EQ(dmx(1), 30) << "the playback takes its channel back as its transition always did";

    transport::go(p);
    EXPECT_TRUE(playbackSet().hasWork()) << "GO on the held look";
    ASSERT_TRUE(holdsAgain());
    EXPECT_EQ(p.cuelist.currentStep(), 1);
    EXPECT_EQ(dmx(1), 30);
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

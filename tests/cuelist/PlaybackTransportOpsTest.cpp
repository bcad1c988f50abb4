// The transport of a playback of the set with no window made: GO on the output clock,
// Forward, Back, Pause and Master Pause, Clear, the fade-out, the playback blackout and
// what the desk asks of the running state.
#include "cuelist/model/PlaybackTransportOps.h"

#include "core/DeskState.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/SequenceFile.h"
#include "cuelist/model/SequencePanel.h"
#include "engine/model/OutputClock.h"
#include "support/FrameTraceRecorder.h"
#include "support/Golden.h"
#include "support/PlaybackSetFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

// What the transport told the desk around it.
struct RecordingDesk final : PlaybackTransportDesk {
    void recordTransport(const QString &kind) override { recorded << kind; }
    bool liveLookUsable() override { return true; }
    void wingIndicatorsOff() override { ++wingOffs; }
    void panelStepCleared() override { ++panelStepsCleared; }
    void panelDimmerShown(int32_t value) override { panelDimmers.push_back(value); }
    void fadeOutDone() override { ++fadeOutsDone; }
    void takeStepMemories(const int32_t *levelRow, int32_t channels) override
    {
        memories.assign(levelRow + 1, levelRow + 1 + channels);
    }
    void takeStepBaseLevels(int32_t playback, const int32_t *levelRow) override
    {
        baseLevels.emplace_back(playback, levelRow[2]);
    }
    void runStepCommand(const QString &command, int32_t playback, const QString &sequenceFile) override
    {
        commands << QStringLiteral("%1|%2|%3").arg(command).arg(playback).arg(sequenceFile);
    }
    QStringList recorded;
    int wingOffs = 0;
    int panelStepsCleared = 0;
    std::vector<int32_t> panelDimmers;
    int fadeOutsDone = 0;
    std::vector<int32_t> memories;
    // (playback, its stored level of channel 2) as the grand master took them.
    std::vector<std::pair<int32_t, int32_t>> baseLevels;
    QStringList commands;
};

// The programming panel as a released sequence tells it.
struct RecordingPanel final : SequencePanel {
    void sizeStepTables() override { }
    void takeStepTimes(int32_t, int32_t, const DeskStepTables::StepTimes &) override { }
    void showMotionFade(bool) override { }
    void editPresetEvents(const std::shared_ptr<EventCollection> &) override { }
    void sequenceCleared() override { ++cleared; }
    int cleared = 0;
};

struct Step {
    std::vector<std::pair<int32_t, int32_t>> levels; // (channel, level); others 0
    float fadeUp = 0.1f;
    float fadeDown = 0.1f;
};

class PlaybackTransportOpsTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        patchDimmers();
        bindPlaybackTransportDesk(&desk_);
    }
    void TearDown() override
    {
        bindPlaybackTransportDesk(nullptr);
        PlaybackSetFixture::TearDown();
    }

    // A playback of the set holding the steps as a sequence file with Auto Trigger and
    // the steps' own times: loaded, not started.
    std::shared_ptr<PlaybackSet::Entry> loaded(int32_t number, const std::vector<Step> &steps)
    {
        SequenceFile f;
        f.universeCount = 1;
        f.useSequenceFadeTime = true;
        f.useMotionfade = true;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        f.ownedChannels = QByteArray(512, '\0');
        for (const Step &in : steps) {
            SequenceStep s;
            s.levels = QByteArray(512, '\0');
            for (const auto &[c, level] : in.levels)
                s.levels[c - 1] = char(level);
            s.fadeUpTime = in.fadeUp;
            s.fadeDownTime = in.fadeDown;
            f.steps.push_back(s);
        }
        const QString path = programPath(QStringLiteral("Sequences/Playback%1.QSQ").arg(number));
        EXPECT_TRUE(writeSequenceFile(path, f));
        const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().add(number);
        p->engine.renumber(number);
        QString error;
        EXPECT_TRUE(playbackSet().loadSequence(*p, path, 0, &error)) << error.toStdString();
        // The load's own hold under the grand blackout is recorded too (tested apart).
        desk_.recorded.clear();
        return p;
    }

    // The two-step crossfade of the desk's golden trace: step 1 leaves with a 4-tick
    // fade-down and an 8-tick fade-up, step 2 comes back in 2 ticks either way.
    std::shared_ptr<PlaybackSet::Entry> crossfade(int32_t number = 1)
    {
        return loaded(number,
            {
                {.levels = {{1, 200}, {3, 100}}, .fadeUp = 0.4f, .fadeDown = 0.2f},
                {.levels = {{2, 255}, {3, 100}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
            });
    }

    // Started as a desk button starts a loaded sequence: a cut from the current output,
    // then GO.
    static void start(PlaybackSet::Entry &p)
    {
        transport::fadeFromCurrent(p, 1, false, 0);
        transport::go(p);
    }

    static void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            outputClock().tick();
    }

    static std::vector<int32_t> output(int32_t first, int32_t last)
    {
        std::vector<int32_t> v;
        for (int32_t c = first; c <= last; ++c)
            v.push_back(desk().dmxLevels[c]);
        return v;
    }

    RecordingDesk desk_;
};

TEST_F(PlaybackTransportOpsTest, GoOnAPlaybackWithoutAWindowPlaysTheTwoStepCrossfadeOfTheGoldenTrace)
{
    connectOutputs();
    FrameTraceRecorder trace(QStringLiteral("two-step crossfade"), 4);
    trace.watchUsb(fakePort().interface(0), 1);
    trace.watchArtNet(fakeArtNet());
    trace.note(QStringLiteral("Crossfade loaded into playback 1 and started"));
    const auto p = crossfade();
    ASSERT_EQ(p->transportView, nullptr) << "no window shows the playback";
    start(*p);
    for (int i = 0; i < 16; ++i) {
        outputClock().tick();
        trace.capture();
    }
    EXPECT_TRUE(matchesGolden(QStringLiteral("engine/crossfade.trace"), trace.text()));
    EXPECT_TRUE(transport::running(*p));
}

TEST_F(PlaybackTransportOpsTest, TheStepAdvanceWithoutAWindowReachesTheMastersAndRunsTheStepCommand)
{
    const auto p = crossfade(3);
    p->cuelist.setCommand(2, QStringLiteral("   "));
    start(*p);
    for (int i = 0; i < 20 && p->cuelist.currentStep() != 2; ++i)
        tick();
    ASSERT_EQ(p->cuelist.currentStep(), 2);
    ASSERT_EQ(desk_.memories.size(), size_t(desk().channelCount));
    EXPECT_EQ(desk_.memories[1], 255) << "the submaster memories hold step 2";
    ASSERT_FALSE(desk_.baseLevels.empty());
    EXPECT_EQ(desk_.baseLevels.back(), std::make_pair(3, 255));
    EXPECT_TRUE(desk_.commands.isEmpty()) << "only blanks is no command";

    // Back on step 1 the command runs, for this playback and its file.
    p->cuelist.setCommand(1, QStringLiteral("2,4,,"));
    const size_t taken = desk_.baseLevels.size();
    for (int i = 0; i < 20 && p->cuelist.currentStep() != 1; ++i)
        tick();
    ASSERT_EQ(p->cuelist.currentStep(), 1);
    EXPECT_EQ(desk_.commands, QStringList {QStringLiteral("2,4,,|3|") + p->sequenceFile});
    EXPECT_GT(desk_.baseLevels.size(), taken);
    EXPECT_EQ(desk_.memories[0], 200);
}

TEST_F(PlaybackTransportOpsTest, ForwardAndBackCutToTheNextStepAndHoldThereUntilGo)
{
    const auto p = crossfade();
    start(*p);
    tick(1);
    ASSERT_EQ(p->cuelist.currentStep(), 1);
    ASSERT_EQ(output(1, 3), std::vector<int32_t>({200, 0, 100}));
    p->recordPlusLast = true;

    transport::stepForward(*p);
    EXPECT_EQ(p->cuelist.currentStep(), 2);
    EXPECT_EQ(p->engine.timerStatus(), 0) << "the playback holds after one step change";
    EXPECT_TRUE(p->engine.stopAfterStep());
    EXPECT_FALSE(p->recordPlusLast);
    tick(4);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 255, 100}));

    transport::stepBack(*p);
    EXPECT_EQ(p->cuelist.currentStep(), 1);
    EXPECT_EQ(p->engine.timerStatus(), 0);
    tick(4);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({200, 0, 100}));

    transport::go(*p);
    EXPECT_FALSE(p->engine.stopAfterStep());
    EXPECT_EQ(p->engine.timerStatus(), -1);
}

TEST_F(PlaybackTransportOpsTest, PauseHoldsTheFrameAndIsRecorded)
{
    const auto p = crossfade();
    start(*p);
    tick(3); // step 1 shown, the crossfade to step 2 two ticks in
    transport::pause(*p);
    EXPECT_FALSE(transport::running(*p));
    const std::vector<int32_t> held = output(1, 3);
    ASSERT_EQ(held, std::vector<int32_t>({100, 63, 100}));
    tick(10);
    EXPECT_EQ(output(1, 3), held) << "a paused playback moves nothing";
    transport::pause(*p);
    EXPECT_TRUE(transport::running(*p));
    tick(1);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({50, 95, 100})) << "the crossfade goes on where it stood";
    EXPECT_EQ(desk_.recorded, QStringList({"Pause Playback", "Pause Playback"}));
}

TEST_F(PlaybackTransportOpsTest, ClearStopsBeforeTheFirstStepPutsTheOutputToRestAndTellsTheDesk)
{
    const auto p = crossfade();
    start(*p);
    tick(2);
    p->recordPlusLast = true;

    transport::stop(*p);

    EXPECT_FALSE(transport::running(*p));
    EXPECT_EQ(p->cuelist.currentStep(), 0);
    EXPECT_EQ(p->cuelist.nextStep(), 1);
    EXPECT_FALSE(p->recordPlusLast);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 0, 0}));
    tick(4);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(p->cuelist.stepCount(), 2) << "the cuelist stays";
    EXPECT_EQ(desk_.recorded, QStringList({"Stop Playback"}));
    EXPECT_EQ(desk_.wingOffs, 1);
}

TEST_F(PlaybackTransportOpsTest, AFadeOutWithoutAWindowEndsAsAWindowsDoesAndLetsTheSequenceGo)
{
    RecordingPanel panel;
    bindSequencePanel(&panel);
    const auto p = crossfade();
    start(*p);
    tick(2);
    for (int32_t c = 1; c <= 3; ++c)
        ASSERT_EQ(desk().channelOwnerPlayback[c], 1) << c;
    playbacklevels::setDimmer(*p, 60);
    p->priority = 7;
    desk().currentPlayback = 1;
    bool realFade = true;
    transport::fadeOut(*p, realFade, 0);
    EXPECT_TRUE(transport::fadingOut(*p));
    tick(40);
    bindSequencePanel(nullptr);

    EXPECT_FALSE(transport::fadingOut(*p));
    EXPECT_FALSE(transport::running(*p));
    EXPECT_EQ(p->cuelist.currentStep(), 0);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 0, 0}));
    // Its sequence goes: no steps, no file, its channels nobody's, priority 5, the dimmer
    // at full and the panel's mirror of it too (it was the current one).
    EXPECT_EQ(p->cuelist.stepCount(), 0);
    EXPECT_TRUE(p->sequenceFile.isEmpty());
    EXPECT_EQ(p->priority, 5);
    EXPECT_EQ(p->engine.dimmerValue(), 100);
    EXPECT_EQ(desk_.panelDimmers, std::vector<int32_t>({100}));
    for (int32_t c = 1; c <= 3; ++c)
        EXPECT_EQ(desk().channelOwnerPlayback[c], 0) << c;
    EXPECT_EQ(p->heading, QStringLiteral("Playback : 1"));
    // The desk: no playback is shown, so the first one is current; the button desk is
    // told once, the panel's boxes once.
    EXPECT_EQ(desk().currentPlayback, 1);
    EXPECT_EQ(desk_.fadeOutsDone, 1);
    EXPECT_EQ(panel.cleared, 1);
    EXPECT_EQ(desk_.recorded, QStringList({"Stop Playback"}));
}

TEST_F(PlaybackTransportOpsTest, BlackoutDarkensThePlaybackAndRestoresItAndIsRecorded)
{
    // Channels 1..3 each a dimmer fixture of its own, with no shutter.
    DeskState &d = desk();
    d.fixtureCount = 3;
    for (int16_t f = 1; f <= 3; ++f) {
        d.profile(f).ChannelsUsed = 1;
        d.fixtureProfileSlot[f] = f;
        d.fixtureStartChannel[f] = f;
    }
    const auto p = crossfade();
    start(*p);
    tick(1);
    ASSERT_EQ(output(1, 3), std::vector<int32_t>({200, 0, 100}));
    transport::pause(*p);
    desk_.recorded.clear();
    p->blackoutReleased = true;

    transport::blackout(*p, false, false, false, false);
    EXPECT_FALSE(p->blackoutReleased);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 0, 0}));

    transport::blackout(*p, false, false, false, false);
    EXPECT_TRUE(p->blackoutReleased);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({200, 0, 100}));

    // Forced dark, then the held state applied again without a switch: stays dark and
    // records nothing more.
    transport::blackout(*p, true, true, false, false);
    transport::blackout(*p, false, false, false, true);
    EXPECT_FALSE(p->blackoutReleased);
    EXPECT_EQ(output(1, 3), std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(desk_.recorded, QStringList({"Blackout Playback", "Restore Blackout", "Blackout Playback"}));
}

TEST_F(PlaybackTransportOpsTest, ALoadWithoutAWindowTakesTheGrandBlackoutAsAWindowedLoadDoes)
{
    // As a playback window's load: dark under the grand blackout, lit without it, and the
    // switch is a recorded playback blackout either way.
    struct Case {
        bool grandBlackout;
        bool lit;
        const char *recorded;
    };
    for (const Case c : {Case {true, false, "Blackout Playback"}, Case {false, true, "Restore Blackout"}}) {
        SCOPED_TRACE(c.grandBlackout);
        playbackSet().clear();
        desk().grandBlackout = c.grandBlackout;
        const QString path = programPath(QStringLiteral("Sequences/Playback1.QSQ"));
        crossfade(1);
        desk_.recorded.clear();
        const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().add(2);
        p->engine.renumber(2);
        QString error;
        ASSERT_TRUE(playbackSet().loadSequence(*p, path, 0, &error)) << error.toStdString();
        EXPECT_EQ(p->blackoutReleased, c.lit);
        EXPECT_EQ(desk_.recorded, QStringList({QString::fromLatin1(c.recorded)}));
    }
    desk().grandBlackout = false;
}

TEST_F(PlaybackTransportOpsTest, MasterPauseGivesBackExactlyWhatItPaused)
{
    const auto running1 = crossfade(1);
    const auto stopped = crossfade(2);
    const auto running3 = crossfade(3);
    const auto ended = crossfade(4);
    for (const auto &p : {running1, running3, ended})
        start(*p);
    transport::MasterPause pause;

    pause.press(playbackSet());
    EXPECT_EQ(pause.held(), 3u);
    for (const auto &p : {running1, stopped, running3, ended})
        EXPECT_FALSE(transport::running(*p)) << p->number;

    // Since: playback 3 holds another sequence, playback 4 has ended.
    running3->sequenceFile = programPath(QStringLiteral("Sequences/Other.QSQ"));
    playbackSet().remove(ended.get());

    pause.press(playbackSet());
    EXPECT_EQ(pause.held(), 0u);
    EXPECT_TRUE(transport::running(*running1));
    EXPECT_FALSE(transport::running(*stopped)) << "a playback it did not pause stays stopped";
    EXPECT_FALSE(transport::running(*running3));
    EXPECT_FALSE(transport::running(*ended));
}

TEST_F(PlaybackTransportOpsTest, QueriesAndEveryWithANumberFollowTheSetInItsOrder)
{
    const auto first = crossfade(5);
    const auto other = crossfade(6);
    const auto second = crossfade(5);
    const auto found = transport::withNumber(playbackSet(), 5);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
    EXPECT_TRUE(transport::withNumber(playbackSet(), 7).empty());

    transport::setCurrentStep(*second, 2);
    EXPECT_EQ(second->cuelist.currentStep(), 2);
    EXPECT_EQ(first->cuelist.currentStep(), 0);
    EXPECT_FALSE(transport::shown(*first)) << "a playback without a window is not shown";
}

} // namespace
} // namespace quill::test

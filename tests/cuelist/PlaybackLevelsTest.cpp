// A playback's levels and fade times, set on its entry of the playback set with no window:
// what the desk's commands and the playback window's faders both do.
#include "cuelist/model/PlaybackLevels.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/SequencePanel.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "support/PlaybackSetFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// What a window would have been told.
struct RecordingView final : PlaybackLevelView {
    std::vector<int32_t> dimmers, faders, tapped;
    std::vector<FadeTimeTaken> taken;
    int faderSets = 0;
    int stepFades = 0;
    void dimmerShown(int32_t value) override { dimmers.push_back(value); }
    void fadeTimeFaderShown(int32_t value) override { faders.push_back(value); }
    void fadeTimeTaken(const FadeTimeTaken &t) override { taken.push_back(t); }
    void tempoTapped(int32_t bpm) override { tapped.push_back(bpm); }
    void fadeTimeFaderSet() override { ++faderSets; }
    void stepFadesComputed(const StepFades &) override { ++stepFades; }
    std::vector<std::pair<int32_t, int32_t>> crossfades;
    int advances = 0;
    std::pair<int32_t, int32_t> lengths {20, 20};
    std::pair<int32_t, int32_t> fadeLengthsShown() const override { return lengths; }
    void crossfadeShown(int32_t up, int32_t down) override { crossfades.emplace_back(up, down); }
    void advanceStepShown() override { ++advances; }
};

struct StubFadeTimeDesk final : FadeTimeDesk {
    bool held = false;
    bool global = false;
    QStringList boxes {QStringLiteral("2.5"), QStringLiteral("1"), QStringLiteral("0.25"),
        QStringLiteral("0.5"), QStringLiteral("3"), QStringLiteral("0")};
    bool panelFadeHeld() const override { return held; }
    bool tempoReachesEveryPlayback() const override { return global; }
    QString panelTimeText(int32_t box) const override { return boxes.value(box); }
};

class PlaybackLevelsTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        bindFadeTimeDesk(&desk_);
        // Channels 1..8 are dimmers scaled by the masters; channel 1 is fixture 1's dimmer.
        patchDimmers();
        DeskState &d = desk();
        d.fixtureCount = 1;
        d.fixtureDimmerChannel[1] = 1;
        d.channelFixtureNumber[1] = 1;
    }
    void TearDown() override
    {
        bindFadeTimeDesk(nullptr);
        PlaybackSetFixture::TearDown();
    }
    // A playback of the set with `steps` steps holding the levels for channels 1 and 2,
    // each with fade times of 0.1 s, its channels owned.
    std::shared_ptr<PlaybackSet::Entry> playback(int32_t number, int32_t steps = 3, int32_t level = 201)
    {
        const auto p = playbackSet().add(number);
        p->engine.renumber(number);
        p->cuelist.resize(steps + 5, 512);
        p->engine.resizeChannels(512);
        p->cuelist.setStepCount(steps);
        for (int32_t s = 1; s <= steps; ++s) {
            for (int32_t c = 1; c <= 2; ++c) {
                p->cuelist.setLevel(c, s, level);
                p->cuelist.setInSequence(c, true);
                desk().channelOwnerPlayback[c] = int16_t(number);
            }
            for (auto set : {&Cuelist::setFadeUpTime, &Cuelist::setFadeDownTime,
                     &Cuelist::setStoredFadeUpTime, &Cuelist::setStoredFadeDownTime})
                (p->cuelist.*set)(s, 0.1f);
        }
        return p;
    }

    // GO from the dark stage: a cut to step 1, then the engine runs.
    static void go(PlaybackSet::Entry &p)
    {
        p.engine.takeClockInterval(outputClock().timer().interval());
        p.engine.fadeFromCurrent(1, false, 0, true);
        p.engine.calculateStepFadeValues();
        p.engine.go();
    }

    // What the last tick sent to Art-Net for channels 1 and 2.
    std::vector<int32_t> sentLevels()
    {
        const auto &flushes = fakeArtNet().flushes;
        if (flushes.empty())
            return {};
        const std::vector<int32_t> all = FakeArtNetOutput::levels(flushes.back(), 2);
        return all;
    }

    StubFadeTimeDesk desk_;
};

TEST_F(PlaybackLevelsTest, AFaderValueReachesTheFrameThroughTheSetDirectly)
{
    dmxOutputs().artNetEnabled = true;
    const auto p = playback(1, 1);
    go(*p);
    for (int i = 0; i < 4; ++i)
        outputClock().tick();
    ASSERT_EQ(sentLevels(), (std::vector<int32_t> {201, 201}));

    // The dimmer, as every command and submaster sets it: the fixture's dimmer channel is
    // rescaled at once (201 x 0.5 = 100.5, halves to even), the other channel with the
    // next write of the engine.
    playbacklevels::setDimmer(*playbackSet().withNumber(1), 50);
    EXPECT_EQ(p->engine.dimmerValue(), 50) << "the entry holds the fader's value";
    EXPECT_EQ(desk().dmxLevels[1], 100);
    outputClock().tick();
    EXPECT_EQ(sentLevels()[0], 100);

    // The grand master reaches every playback, running or not.
    playbackSet().forEach([](PlaybackSet::Entry &e) { playbacklevels::takeGrandMaster(e, 80); });
    EXPECT_FLOAT_EQ(p->engine.dimmerFactor(), 0.4f);
    EXPECT_EQ(desk().dmxLevels[1], 80);
    outputClock().tick();
    EXPECT_EQ(sentLevels()[0], 80);
    playbackSet().forEach([](PlaybackSet::Entry &e) { playbacklevels::takeGrandMaster(e, 0); });
    EXPECT_EQ(desk().dmxLevels[1], 0) << "grand master 0 darkens the owned dimmer at once";
}

TEST_F(PlaybackLevelsTest, ADimmerSetBeforeTheFirstStepMovesOnlyTheFactor)
{
    const auto p = playback(1);
    RecordingView view;
    p->levelView = &view;
    desk().dmxLevels[1] = 33;
    playbacklevels::setDimmer(*p, 40);
    EXPECT_FLOAT_EQ(p->engine.dimmerFactor(), 0.4f);
    EXPECT_EQ(view.dimmers, std::vector<int32_t> {40}) << "the window's fader shows it";
    EXPECT_EQ(desk().dmxLevels[1], 33) << "a playback that has not started keeps its output";
    // The fader itself only moves the factor: the output follows on the next tick.
    p->cuelist.setCurrentStep(1);
    p->engine.takeLevel(1, 201.0f);
    playbacklevels::moveDimmer(*p, 50);
    EXPECT_EQ(desk().dmxLevels[1], 33);
    EXPECT_EQ(view.dimmers.size(), 1u);
}

TEST_F(PlaybackLevelsTest, TheFadeTimeFaderChangesTheStepTimesAsTheWindowsFaderDid)
{
    struct Case {
        const char *name;
        bool running;
        bool ownTimes;
        bool panelHeld;
        float active2; // step 2's active fade-up time afterwards
        float stored2; // its stored one
        float active4; // the slot after the last step
    };
    const Case cases[] = {
        {"stopped: the current step only", false, false, false, 0.1f, 0.1f, 0.0f},
        {"running: every step and the slot after", true, false, false, 0.6f, 0.1f, 0.6f},
        {"running with the steps' own times: they come back", true, true, false, 0.1f, 0.1f, 0.0f},
        {"running with the steps' own times, the panel's fade held", true, true, true, 0.6f, 0.6f, 0.6f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        playbackSet().clear();
        const auto p = playback(1);
        RecordingView view;
        p->levelView = &view;
        desk_.held = c.panelHeld;
        p->engine.changeOption(&PlaybackOptions::useSequenceFadeTime, c.ownTimes);
        p->cuelist.setCurrentStep(1);
        p->engine.run(c.running);

        // 1000 stands for 0.6 s, a tempo of 100.
        playbacklevels::setFadeTimeFader(*p, 1000);

        EXPECT_EQ(p->fadeTimeFader, 1000);
        EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), c.ownTimes && !c.panelHeld ? 0.1f : 0.6f);
        EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(2), c.active2);
        EXPECT_FLOAT_EQ(p->cuelist.storedFadeUpTime(2), c.stored2);
        EXPECT_FLOAT_EQ(p->cuelist.fadeDownTime(4), c.active4);
        ASSERT_EQ(view.taken.size(), 1u);
        EXPECT_FLOAT_EQ(view.taken[0].fadeTime, 0.6f);
        EXPECT_EQ(view.taken[0].bpm, 100);
        EXPECT_EQ(p->tapTempo.myBpm(), 100) << "the tap tempo starts from it";
        EXPECT_FLOAT_EQ(p->tapTempo.tapBpm(7), 100.0f);
        EXPECT_EQ(view.stepFades, 1);
        EXPECT_EQ(p->engine.counter(Transition::FadeUp).runOut, c.running)
            << "a running transition ends its fades";
    }
}

TEST_F(PlaybackLevelsTest, TheFadeTimeFaderAtItsEndsAndBeforeTheFirstStep)
{
    const auto p = playback(1);
    RecordingView view;
    p->levelView = &view;
    // Before the first step the fader stands where it is set and nothing else changes.
    playbacklevels::setFadeTimeFader(*p, 7000);
    EXPECT_EQ(p->fadeTimeFader, 5000) << "the fader's range";
    EXPECT_EQ(view.faders, std::vector<int32_t> {5000});
    EXPECT_TRUE(view.taken.empty());
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 0.1f);

    p->cuelist.setCurrentStep(1);
    playbacklevels::applyFadeTimeFader(*p);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 3.0f);
    EXPECT_EQ(view.taken.back().bpm, 20);
    playbacklevels::setFadeTimeFader(*p, 0);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 0.0f);
    EXPECT_EQ(view.taken.back().bpm, 600000);
    EXPECT_EQ(p->tapTempo.myBpm(), 20) << "a tempo that fast is no beat";

    // The desk's fade keys move it by five while it stays more than 10 inside its range.
    struct Step {
        int32_t from;
        bool up;
        int32_t to;
    };
    for (const Step &s :
        {Step {4989, true, 4994}, Step {4990, true, 4990}, Step {11, false, 6}, Step {10, false, 10}}) {
        SCOPED_TRACE(testing::Message() << s.from << (s.up ? " up" : " down"));
        p->fadeTimeFader = s.from;
        p->engine.changeOption(&PlaybackOptions::useSequenceFadeTime, true);
        const bool moved
            = s.up ? playbacklevels::raiseFadeTimeFader(*p) : playbacklevels::lowerFadeTimeFader(*p);
        EXPECT_EQ(p->fadeTimeFader, s.to);
        EXPECT_EQ(moved, s.from != s.to);
        EXPECT_EQ(p->engine.useSequenceFadeTime(), !moved) << "the steps' own times go only when it moved";
    }
}

TEST_F(PlaybackLevelsTest, ATempoSetsTheFaderSoThatOneFadeLastsOneBeat)
{
    const auto p = playback(1);
    RecordingView view;
    p->levelView = &view;
    p->cuelist.setCurrentStep(1);

    // Not on Audio and without "Global" a tempo passes the playback by.
    playbacklevels::takeTempo(*p, 120);
    EXPECT_EQ(p->fadeTimeFader, 1000);
    EXPECT_EQ(p->tapTempo.myBpm(), 1) << "the tap tempo as it was made";

    p->triggerOption = 2;
    playbacklevels::takeTempo(*p, 120);
    EXPECT_EQ(p->fadeTimeFader, 833);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 0.5f);
    EXPECT_FALSE(p->engine.useSequenceFadeTime());
    EXPECT_EQ(view.taken.back().bpm, 120);
    EXPECT_EQ(p->tapTempo.myBpm(), 120);

    // The same tempo again only reseeds the tap tempo, unless Audio was just chosen.
    const size_t applied = view.taken.size();
    p->tapTempo.resetBPM(90);
    playbacklevels::takeTempo(*p, 120);
    EXPECT_EQ(view.taken.size(), applied);
    EXPECT_EQ(p->tapTempo.myBpm(), 120);
    p->applyBpmFadeTime = true;
    playbacklevels::takeTempo(*p, 120);
    EXPECT_EQ(view.taken.size(), applied + 1);
    EXPECT_FALSE(p->applyBpmFadeTime);

    // A slow tempo gives the longest fade; "Global" reaches a playback on any trigger.
    p->triggerOption = 0;
    desk_.global = true;
    playbacklevels::takeTempo(*p, 15);
    EXPECT_EQ(p->fadeTimeFader, 5000);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 3.0f);
    playbacklevels::takeTempo(*p, 0);
    EXPECT_EQ(p->tapTempo.myBpm(), 15) << "no tempo, nothing";
}

TEST_F(PlaybackLevelsTest, TheStepsOwnTimesAndTheFadersTimeWithoutAWindow)
{
    const auto p = playback(1);
    p->cuelist.setCurrentStep(1);
    p->engine.go();
    // Without the steps' own times the fader's time goes into every step at once.
    playbacklevels::useSequenceFadeTime(*p, false);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(3), 0.6f);
    EXPECT_FLOAT_EQ(p->cuelist.storedFadeUpTime(3), 0.1f);
    // With them the stored times come back.
    playbacklevels::useSequenceFadeTime(*p, true);
    EXPECT_TRUE(p->engine.useSequenceFadeTime());
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(3), 0.1f);
}

TEST_F(PlaybackLevelsTest, TheMotionFadeSwitchReachesThePanelsBoxWithoutAWindow)
{
    // The panel's "  Fade Scenes" box, as the desk binds it.
    struct MotionFadeBox final : SequencePanel {
        std::vector<bool> shown;
        void sizeStepTables() override { }
        void takeStepTimes(int32_t, int32_t, const DeskStepTables::StepTimes &) override { }
        void showMotionFade(bool on) override { shown.push_back(on); }
        void editPresetEvents(const std::shared_ptr<EventCollection> &) override { }
    } box;
    bindSequencePanel(&box);
    const auto p = playback(1);
    playbacklevels::setUseMotionfade(*p, false);
    playbacklevels::setUseMotionfade(*p, true);
    bindSequencePanel(nullptr);
    EXPECT_TRUE(p->engine.useMotionfade());
    EXPECT_EQ(box.shown, (std::vector<bool> {false, true}));
}

TEST_F(PlaybackLevelsTest, TheTimesOfEveryStepAndOfOneStep)
{
    const auto p = playback(1);
    // Each of the panel's boxes sets its time in steps 1..4 (the slot after the last).
    for (int32_t box = 0; box <= 4; ++box)
        playbacklevels::setEveryStepTime(*p, box, playbacklevels::panelTimeText(box));
    for (int32_t s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(s), 2.5f);
        EXPECT_FLOAT_EQ(p->cuelist.storedFadeUpTime(s), 2.5f);
        EXPECT_FLOAT_EQ(p->cuelist.fadeDownTime(s), 1.0f);
        EXPECT_FLOAT_EQ(p->cuelist.storedFadeDownTime(s), 1.0f);
        EXPECT_FLOAT_EQ(p->cuelist.delayUpTime(s), 0.25f);
        EXPECT_FLOAT_EQ(p->cuelist.delayDownTime(s), 0.5f);
        EXPECT_FLOAT_EQ(p->cuelist.followTime(s), 3.0f);
    }
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(5), 0.0f);
    playbacklevels::setEveryStepTime(*p, 7, QStringLiteral("9"));
    EXPECT_THROW(playbacklevels::setEveryStepTime(*p, 2, QStringLiteral("soon")), DeskError);
    EXPECT_FLOAT_EQ(p->cuelist.delayUpTime(1), 0.25f) << "a box that is not a number changes nothing";

    // One step's active times go from one playback to another's current step.
    const auto target = playback(2);
    target->cuelist.setCurrentStep(2);
    int32_t step = 0;
    playbacklevels::takeStepTimes(*target, step, playbacklevels::stepTimes(*p, 3));
    EXPECT_EQ(step, 2);
    EXPECT_FLOAT_EQ(target->cuelist.fadeUpTime(2), 2.5f);
    EXPECT_FLOAT_EQ(target->cuelist.followTime(2), 3.0f);
    EXPECT_FLOAT_EQ(target->cuelist.storedFadeUpTime(2), 0.1f) << "the stored times stay";
    EXPECT_THROW(playbacklevels::stepTimes(*p, p->cuelist.upperStep() + 1), RangeError);
}

TEST_F(PlaybackLevelsTest, APanNudgeMovesEveryStepOfARunningPlayback)
{
    const auto p = playback(1, 2);
    p->cuelist.setLevel(5, 1, 10);
    p->cuelist.setLevel(5, 2, 200);
    p->sequenceFile = QStringLiteral("C:\\Quillmora\\Sequences\\Show\\Sweep.QSQ");

    // Stopped: the steps stay, but the playback no longer is what its file says.
    playbacklevels::moveChannel(*p, 5, -20);
    EXPECT_EQ(p->cuelist.level(5, 1), 10);
    EXPECT_TRUE(p->altered);
    EXPECT_EQ(p->liveName, QStringLiteral("Sweep"));

    p->cuelist.setCurrentStep(2);
    p->engine.go();
    playbacklevels::moveChannel(*p, 5, -20);
    EXPECT_EQ(p->cuelist.level(5, 1), 0);
    EXPECT_EQ(p->cuelist.level(5, 2), 180);
    EXPECT_FLOAT_EQ(p->engine.runningLevel(5), 180.0f);
    EXPECT_THROW(playbacklevels::moveChannel(*p, 0, 1), RangeError);
}

TEST_F(PlaybackLevelsTest, TheMovementCentreOfAFixture)
{
    struct Case {
        const char *name;
        std::vector<int32_t> pan;
        int16_t centre;
    };
    const Case cases[] = {
        {"40, 200, 120", {40, 200, 120}, 120},
        {"51 and 200: 125.5 to the even 126", {51, 200}, 126},
        {"52 and 201: 126.5 to the even 126", {52, 201}, 126},
        {"all at 255: none below, so from 0", {255, 255}, 128},
        {"all at 0", {0, 0}, 0},
        {"no steps", {}, 0},
    };
    DeskState &d = desk();
    d.fixtureCount = 2;
    d.fixturePanChannel[2] = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        playbackSet().clear();
        const auto p = playback(1, int32_t(c.pan.size()));
        for (size_t s = 0; s < c.pan.size(); ++s)
            p->cuelist.setLevel(10, int32_t(s + 1), c.pan[s]);
        const playbacklevels::MovementRange r = playbacklevels::movementRange(*p, 2);
        EXPECT_EQ(r.panCenter, c.centre);
        EXPECT_EQ(r.tiltCenter, 0) << "no tilt channel";
    }
}

TEST_F(PlaybackLevelsTest, TheCrossfaderStandsTheFadesAndLetsThemGo)
{
    const auto p = playback(1, 2);
    // Channel 1 goes up from 0 to 200 and channel 2 down from 200 to 0, over a second.
    p->cuelist.setLevel(1, 1, 0);
    p->cuelist.setLevel(1, 2, 200);
    p->cuelist.setLevel(2, 1, 200);
    p->cuelist.setLevel(2, 2, 0);
    for (int32_t s = 0; s <= 3; ++s) {
        p->cuelist.setFadeUpTime(s, 1.0f);
        p->cuelist.setFadeDownTime(s, 1.0f);
    }
    // Step 1 stands, its transition to step 2 lies ahead.
    p->cuelist.setCurrentStep(1);
    p->cuelist.setNextStep(2);
    p->engine.takeLevel(2, 200.0f);
    p->engine.takeClockInterval(outputClock().timer().interval());
    p->engine.calculateStepFadeValues();
    p->engine.go();
    ASSERT_FLOAT_EQ(p->engine.fadeUpTicks(), 20.0f);
    // Without a window the crossfader spans the fades' lengths.
    playbacklevels::crossfadeTo(*p, 0.25f);
    EXPECT_EQ(desk().dmxLevels[1], 50);
    EXPECT_EQ(desk().dmxLevels[2], 150);
    RecordingView view;
    p->levelView = &view;

    playbacklevels::crossfadeTo(*p, 0.5f);
    playbacklevels::holdUnderCrossfader(*p, true);
    EXPECT_EQ(desk().dmxLevels[1], 100);
    EXPECT_EQ(desk().dmxLevels[2], 100);
    EXPECT_EQ(view.crossfades, (std::vector<std::pair<int32_t, int32_t>> {{10, 10}}));
    EXPECT_TRUE(p->engine.manualCrossfade());
    outputClock().tick();
    EXPECT_EQ(desk().dmxLevels[1], 100) << "the tick leaves a playback the crossfader holds";
    // Past its end the fader stands at the end of each fade.
    playbacklevels::crossfadeTo(*p, 1.5f);
    EXPECT_EQ(view.crossfades.back(), (std::pair<int32_t, int32_t> {20, 20}));
    EXPECT_EQ(desk().dmxLevels[1], 200);

    // Let go of a stopped playback, its next step comes and the rest of the fade is cut;
    // a running one only has its fade cut.
    p->engine.pause();
    playbacklevels::holdUnderCrossfader(*p, true);
    EXPECT_EQ(view.advances, 0) << "held already: nothing";
    playbacklevels::holdUnderCrossfader(*p, false);
    EXPECT_EQ(view.advances, 1);
    EXPECT_TRUE(p->engine.counter(Transition::FadeUp).runOut);
    p->levelView = nullptr;
    playbacklevels::holdUnderCrossfader(*p, true);
    playbacklevels::holdUnderCrossfader(*p, false);
    EXPECT_EQ(p->cuelist.currentStep(), 2) << "without a window the set's entry advances itself";
}

TEST_F(PlaybackLevelsTest, AWalkOverTheSetGoesOnPastAPlaybackEndedOnTheWay)
{
    PlaybackSet &set = playbackSet();
    const auto first = set.add(1);
    const auto second = set.add(2);
    const auto third = set.add(3);
    std::vector<int32_t> seen;
    set.forEach([&](PlaybackSet::Entry &p) {
        seen.push_back(p.number);
        if (p.number == 1)
            set.remove(first.get());
        if (p.number == 2)
            set.add(4);
    });
    EXPECT_EQ(seen, (std::vector<int32_t> {1, 2, 3})) << "each one there as it began, once";
}

} // namespace
} // namespace quill::test

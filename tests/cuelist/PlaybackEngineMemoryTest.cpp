// The playback engine's per-channel tables take memory only for what the playback plays:
// an idle engine holds none at any desk size, the first tick takes what the fades move, a
// fade-out what it marks, Clear gives back the tables of zeros. And none of it shows: a
// run through every path of the engine leaves the output and every per-channel entry, tick
// by tick and to the bit, as an engine whose tables were held from the start leaves them.
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"
#include "support/CoreDeskFixture.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quill::test {
namespace {

constexpr int32_t kMe = 1;
constexpr int32_t kOther = 2;
constexpr int32_t kSixteenUniverses = 16 * 512;

// Another playback that holds a level on one channel, or on none.
struct OneHeldChannel final : OtherPlaybacks {
    explicit OneHeldChannel(int32_t held)
        : channel(held)
    {
    }
    int32_t levelHeldFor(int32_t c, bool &stacked) const override
    {
        stacked = c == channel;
        return stacked ? 90 : -1;
    }
    int32_t priorityOf(int32_t) const override { return 5; }
    int32_t channel;
};

// Another playback that holds level 90 on channels 3 and 9.
struct TwoHeldChannels final : OtherPlaybacks {
    int32_t levelHeldFor(int32_t channel, bool &stacked) const override
    {
        stacked = channel == 3 || channel == 9;
        return stacked ? 90 : -1;
    }
    int32_t priorityOf(int32_t) const override { return 5; }
};

class PlaybackEngineMemoryTest : public CoreDeskFixture {
protected:
    void size(int32_t channels)
    {
        tables::redimForMoreUniverses(desk(), channels);
        cuelist.resize(10, channels);
        engine.resizeChannels(channels);
        engine.renumber(kMe);
        engine.takeClockInterval(50);
    }
    // Every channel patched as a faded intensity channel nobody owns, as a show patches
    // its rig before any playback claims it.
    static void patchAll()
    {
        DeskState &d = desk();
        for (int32_t c = 1; c <= d.channelCount; ++c) {
            d.setChannelAttribute(c, QStringLiteral("dimmer"));
            d.channelFade[c] = true;
            d.channelFadeOut[c] = true;
        }
    }
    static size_t tableBytes(int32_t channels, size_t entryBytes)
    {
        return size_t(channels + 1) * entryBytes;
    }

    Cuelist cuelist;
    PlaybackEngine engine {cuelist};
};

// What the window's load and Clear do to an engine whose cuelist is empty: the fade
// computation, the first scene's step advance from a dark stage, the rest of the output.
TEST_F(PlaybackEngineMemoryTest, AnIdleEngineHoldsNothingPerChannelAndReadsZeros)
{
    size(kSixteenUniverses);
    patchAll();
    engine.clear();
    engine.calculateStepFadeValues();
    cuelist.setStepCount(1);
    const StepAdvance advance = engine.advanceStep(0);
    ASSERT_TRUE(advance.error.isEmpty()) << advance.error.toStdString();
    engine.restOwnedOutput();
    engine.applyBlackout(false, false, TwoHeldChannels {});
    EXPECT_EQ(engine.channelBytesHeld(), 0u);
    EXPECT_EQ(cuelist.channelBytesHeld(), 0u);
    EXPECT_EQ(engine.channels(), kSixteenUniverses);
    for (int32_t c : {1, 512, kSixteenUniverses}) {
        EXPECT_EQ(engine.runningLevel(c), 0.0f);
        EXPECT_EQ(engine.fadeUpIncrement(c), 0.0f);
        EXPECT_EQ(engine.fadeDownIncrement(c), 0.0f);
        EXPECT_FALSE(engine.stacked(c));
        EXPECT_EQ(engine.savedStepLevel(c), 0);
        EXPECT_FALSE(cuelist.inSequence(c));
        EXPECT_FALSE(cuelist.spotlightBeforeBlackout(c));
    }
}

TEST_F(PlaybackEngineMemoryTest, AnIdleEngineGrownWithTheDeskStillHoldsNothing)
{
    size(512);
    engine.clear();
    size(kSixteenUniverses);
    patchAll();
    engine.calculateStepFadeValues();
    EXPECT_EQ(engine.channelBytesHeld(), 0u);
    EXPECT_EQ(engine.channels(), kSixteenUniverses);
    EXPECT_EQ(engine.runningLevel(kSixteenUniverses), 0.0f);
    EXPECT_EQ(engine.fadeUpIncrement(kSixteenUniverses), 0.0f);
}

TEST_F(PlaybackEngineMemoryTest, TheFirstTickTakesTheTablesTheFadesMoveAndAFadeOutTheStackedMarks)
{
    size(kSixteenUniverses);
    patchAll();
    desk().channelOwnerPlayback[5] = kMe;
    cuelist.setStepCount(2);
    cuelist.setLevel(5, 1, 40);
    cuelist.setLevel(5, 2, 200);
    cuelist.setCurrentStep(1);
    cuelist.setNextStep(2);
    engine.calculateStepFadeValues();
    EXPECT_EQ(engine.channelBytesHeld(), tableBytes(kSixteenUniverses, sizeof(float)))
        << "one increment other than 0: the fade-up increments alone";
    engine.go();
    engine.tick();
    EXPECT_EQ(engine.channelBytesHeld(), 3 * tableBytes(kSixteenUniverses, sizeof(float)));
    EXPECT_FLOAT_EQ(engine.runningLevel(5), 8.0f) << "160 up over 20 ticks";
    EXPECT_EQ(desk().dmxLevels[5], 8);

    bool realFade = true;
    const LiveFade out = engine.fadeOutFromCurrent(realFade, -1, TwoHeldChannels {});
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(engine.channelBytesHeld(),
        3 * tableBytes(kSixteenUniverses, sizeof(float)) + tableBytes(kSixteenUniverses, sizeof(bool))
            + tableBytes(kSixteenUniverses, sizeof(int32_t)))
        << "the stacked marks of channels 3 and 9, step 1's level of channel 5";
    EXPECT_TRUE(engine.stacked(3));
    EXPECT_EQ(engine.savedStepLevel(5), 40);
    EXPECT_EQ(engine.savedStepLevel(6), 0);
}

TEST_F(PlaybackEngineMemoryTest, ClearGivesBackOnlyTheTablesThatHoldNothingButZeros)
{
    size(kSixteenUniverses);
    // A fade-out towards another playback that holds channel 8 marks it stacked.
    bool realFade = true;
    engine.fadeOutFromCurrent(realFade, 0, OneHeldChannel {8});
    ASSERT_TRUE(engine.stacked(8));
    engine.takeLevel(7, 120.0f);
    // Channel 7 fades up towards step 2, then step 2 is edited to step 1's level: its
    // increments are 0 again in a table that took memory for them.
    desk().setChannelAttribute(7, QStringLiteral("dimmer"));
    desk().channelFade[7] = true;
    cuelist.setLevel(7, 2, 60);
    cuelist.setCurrentStep(1);
    cuelist.setNextStep(2);
    const StepFades fades = engine.calculateStepFadeValues();
    ASSERT_TRUE(fades.error.isEmpty()) << fades.error.toStdString();
    ASSERT_LT(engine.fadeUpIncrement(7), 0.0f);
    cuelist.setLevel(7, 2, cuelist.level(7, 1));
    engine.calculateStepFadeValues();
    ASSERT_EQ(engine.fadeUpIncrement(7), 0.0f);
    ASSERT_GT(engine.channelBytesHeld(), 2 * tableBytes(kSixteenUniverses, sizeof(float)));
    cuelist.setInSequence(7, true);
    engine.clear();
    EXPECT_EQ(engine.channelBytesHeld(),
        tableBytes(kSixteenUniverses, sizeof(float)) + tableBytes(kSixteenUniverses, 1))
        << "the running levels and the stacked marks stay";
    EXPECT_EQ(engine.runningLevel(7), 120.0f);
    EXPECT_TRUE(engine.stacked(8));
    engine.takeLevel(7, 0.0f);
    desk().channelFade[7] = false;
    engine.fadeOutFromCurrent(realFade, 0, OneHeldChannel {0});
    ASSERT_FALSE(engine.stacked(8));
    engine.clear();
    EXPECT_EQ(engine.channelBytesHeld(), 0u);
    EXPECT_EQ(engine.runningLevel(7), 0.0f);
    cuelist.clearInSequence();
    EXPECT_EQ(cuelist.channelBytesHeld(), 0u);
    EXPECT_FALSE(cuelist.inSequence(7));
}

// ---- the same run with the tables held from the start and taken on demand -------------

// Output and every per-channel entry of the channels watched, bit for bit, after each
// operation of the run, with what the operation reported.
class Trace {
public:
    void record(const std::string &what, const PlaybackEngine &e)
    {
        const DeskState &d = desk();
        lines_.push_back(what + " timer " + std::to_string(e.timerStatus()));
        for (int32_t c : kWatched) {
            if (c > e.channels() || c > d.channelCount)
                continue;
            lines_.push_back(std::to_string(c) + ": out " + std::to_string(d.dmxLevels[c]) + " running "
                + bits(e.runningLevel(c)) + " up " + bits(e.fadeUpIncrement(c)) + " down "
                + bits(e.fadeDownIncrement(c)) + " stacked " + std::to_string(e.stacked(c)) + " saved "
                + std::to_string(e.savedStepLevel(c)));
        }
    }
    void tick(PlaybackEngine &e, Cuelist &cuelist, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            const TickResult r = e.tick();
            std::string what = "tick";
            if (r.transitionEnded) {
                const StepAdvance a = e.advanceStep(0);
                e.finishTransition();
                what += " advanced to " + std::to_string(cuelist.currentStep()) + " " + a.error.toStdString();
            }
            if (r.fadeOutEnded) {
                e.clear();
                what += " faded out";
            }
            record(what + " " + r.error.toStdString(), e);
        }
    }
    const std::vector<std::string> &lines() const { return lines_; }

private:
    static std::string bits(float v) { return std::to_string(std::bit_cast<uint32_t>(v)); }
    static constexpr int32_t kWatched[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 101, 102, 700, 1024};
    std::vector<std::string> lines_;
};

// Channels 1..12: dimmers (1, 5, 9 fixtures' dimmer channels, 2 a shutter), pan and tilt,
// a free and a stand-alone channel; most this playback's, some another's, one nobody's.
void patchRig()
{
    DeskState &d = desk();
    const char *attributes[] = {"dimmer", "shutter", "dimmer", "pan", "dimmer", "tilt", "red", "green",
        "dimmer", "dimmer", "dimmer", "pan"};
    for (int32_t c = 1; c <= 12; ++c) {
        d.setChannelAttribute(c, QString::fromLatin1(attributes[c - 1]));
        d.channelFade[c] = c != 12;
        d.channelFadeOut[c] = c != 4 && c != 6 && c != 12;
        d.channelOwnerPlayback[c] = static_cast<int16_t>(c == 3 || c == 8 ? kOther : c == 11 ? 0 : kMe);
    }
    d.channelFree[10] = true;
    d.loneChannel[6] = true;
    d.fixtureCount = 3;
    for (int32_t f = 1; f <= 3; ++f) {
        const int32_t dimmer = 4 * f - 3;
        d.fixtureStartChannel[f] = static_cast<int16_t>(dimmer);
        d.fixtureDimmerChannel[f] = static_cast<int16_t>(dimmer);
        d.channelFixtureNumber[dimmer] = static_cast<int16_t>(f);
    }
    d.fixtureShutterChannel[1] = 2;
    d.fixtureShutterChannel[2] = 7;
    d.fixtureShutterChannel[3] = 11;
}

// Four steps; step 3 dark, step 4 repeats step 2.
void writeSteps(Cuelist &cuelist)
{
    cuelist.setStepCount(4);
    for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
        cuelist.setFadeUpTime(s, 0.5f);
        cuelist.setFadeDownTime(s, 0.4f);
    }
    cuelist.setDelayUpTime(2, 0.1f);
    cuelist.setFollowTime(1, 0.1f);
    for (int32_t c = 1; c <= 12; ++c) {
        cuelist.setLevel(c, 1, (c * 37) % 256);
        cuelist.setLevel(c, 2, (c * 91 + 13) % 256);
        cuelist.setLevel(c, 4, (c * 91 + 13) % 256);
        cuelist.setInSequence(c, true);
    }
    cuelist.setLevel(1, 2, 300); // a capture at a lowered dimmer stores more than a byte
}

std::vector<std::string> runEveryPath(bool heldFromStart)
{
    resetDeskState();
    tables::redimForMoreUniverses(desk(), 512);
    Cuelist cuelist;
    PlaybackEngine e {cuelist};
    cuelist.resize(10, 512);
    e.resizeChannels(512);
    if (heldFromStart) {
        // Each table takes its memory as every table did from its sizing, and Clear never
        // gives it back.
        e.holdChannelMemory();
    }
    e.renumber(kMe);
    e.takeClockInterval(50);
    patchRig();
    writeSteps(cuelist);
    Trace t;

    e.clear();
    t.record("clear", e);
    e.calculateStepFadeValues();
    t.record("fades", e);
    StepAdvance a = e.advanceStep(0);
    t.record("first step " + a.error.toStdString(), e);
    e.go();
    t.tick(e, cuelist, 30);
    // The desk grows by a universe in the middle of a fade, as a show load grows it.
    tables::redimForMoreUniverses(desk(), 1024);
    cuelist.resize(10, 1024);
    e.resizeChannels(1024);
    writeSteps(cuelist);
    t.tick(e, cuelist, 12);
    e.moveChannels(1, 101, 2);
    cuelist.moveChannels(1, 101, 2);
    t.tick(e, cuelist, 5);
    e.moveChannels(101, 1, 2);
    cuelist.moveChannels(101, 1, 2);
    e.masterDimmerMoved(60);
    e.dimmerMoved(70);
    e.rescaleOwnedOutput();
    t.record("masters", e);
    t.tick(e, cuelist, 25);
    // And shrinks back under a running playback, whose steps are then written again.
    tables::redimForMoreUniverses(desk(), 512);
    cuelist.resize(10, 512);
    e.resizeChannels(512);
    writeSteps(cuelist);
    t.tick(e, cuelist, 10);
    e.changeOption(&PlaybackOptions::overRideCrossFadeTimes, true);
    e.changeOption(&PlaybackOptions::fadeFromCurrentFadeUpTime, 0.3f);
    e.changeOption(&PlaybackOptions::fadeFromCurrentFadeDownTime, 0.3f);
    // Step 4's levels are borrowed for the live output until the next step advance.
    const LiveFade from = e.fadeFromCurrent(2, true, 4, true);
    t.record("fade from current " + from.error.toStdString(), e);
    t.tick(e, cuelist, 20);
    e.applyBlackout(true, false, TwoHeldChannels {});
    t.record("blackout", e);
    t.tick(e, cuelist, 3);
    e.applyBlackout(false, false, TwoHeldChannels {});
    t.record("blackout released", e);
    e.takeLiveOutputIntoCurrentStep();
    t.record("live into step", e);
    bool realFade = true;
    const LiveFade out = e.fadeOutFromCurrent(realFade, -1, TwoHeldChannels {});
    t.record("fade out " + out.error.toStdString(), e);
    t.tick(e, cuelist, 15);
    e.restOwnedOutput();
    e.clear();
    t.record("rest and clear", e);
    e.calculateStepFadeValues();
    a = e.advanceStep(0);
    t.record("again " + a.error.toStdString(), e);
    e.go();
    t.tick(e, cuelist, 12);
    EXPECT_EQ(e.channelBytesHeld() == 5 * 513 * 4 - 3 * 513, heldFromStart);
    resetDeskState();
    return t.lines();
}

TEST_F(PlaybackEngineMemoryTest, EveryPathRunsAsWithTablesHeldFromTheStart)
{
    const std::vector<std::string> held = runEveryPath(true);
    const std::vector<std::string> onDemand = runEveryPath(false);
    ASSERT_EQ(held.size(), onDemand.size());
    for (size_t i = 0; i < held.size(); ++i)
        ASSERT_EQ(held[i], onDemand[i]) << "line " << i;
}

} // namespace
} // namespace quill::test

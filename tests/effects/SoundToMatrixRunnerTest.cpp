// The playbacks' sound-to-matrix effects on the output clock with no playback window and
// no Audio Trigger window ever made: the sound input's blocks are handed over as they are
// analysed and drawn at the next tick, block by block, before the output step sends them;
// what the runner holds between ticks, and effects and runner going in either order.
#include "effects/audio/model/SoundToMatrixRunner.h"

#include "core/DeskState.h"
#include "effects/audio/model/BeatDetectEngine.h"
#include "effects/audio/model/SoundInput.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "support/AudioSignals.h"
#include "support/CoreDeskFixture.h"
#include "support/RgbMatrixPatch.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace quill::test {
namespace {

// The sound input's exits: the spectrum to the runner, the rest nowhere.
struct RunnerDesk final : SoundToLightDesk {
    std::function<void(const std::vector<float> &)> onSpectrum;
    void sendAudioDataToPlaybacks(const std::vector<float> &spectrum) override { onSpectrum(spectrum); }
    void setFadeTime(int32_t) override { }
    void beat() override { }
    void showTapLamp(bool, const QString &) override { }
};

class SoundToMatrixRunnerTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        patchRgbMatrix(desk(), QStringLiteral("Wall"), 2, 2);
        outputClock().timer().stop();
    }
    void TearDown() override
    {
        dmxOutputs().artNetEnabled = false;
        CoreDeskFixture::TearDown();
    }
    // Configured as a playback starts it from its step: the mode before the colours.
    static void start(clsSoundToMatrix &effect, int32_t mode)
    {
        effect.setMatixName(QStringLiteral("Wall"));
        effect.setMode(mode);
        effect.setFrontColor(0xFFFFFF);
        effect.setBackColor(0x0000FF);
        effect.setMyPlayback(1);
        effect.setActive(true);
    }
    static std::vector<float> loud(float level)
    {
        std::vector<float> x(1025, 0.0f);
        for (size_t k = 20; k < 500; ++k)
            x[k] = level;
        return x;
    }
};

TEST_F(SoundToMatrixRunnerTest, TheBlocksOfThePollsAreDrawnAtTheNextOutputTickAndSentWithIt)
{
    DeskState &d = desk();
    BeatDetectEngine settings;
    settings.setSensitivity(990);
    SoundToMatrixRunner runner(outputClock(), settings);
    clsSoundToMatrix effect(runner);
    start(effect, SoundToMatrixEngine::NormalEq);
    EXPECT_EQ(runner.effectCount(), 1u);

    // What the effect drew when each block came straight from the poll: the same blocks,
    // in the same order, into levels of their own.
    SoundToMatrixEngine drawnAtOnce;
    drawnAtOnce.setMatrix(QStringLiteral("Wall"), d);
    drawnAtOnce.setMode(SoundToMatrixEngine::NormalEq);
    drawnAtOnce.setFrontColor(0xFFFFFF);
    drawnAtOnce.setBackColor(0x0000FF);
    Table<int32_t> atOnce = d.dmxLevels;
    const int32_t divisor = SoundToMatrixEngine::divisor(990, BeatDetectEngine::kMaxSensitivity);
    int blocks = 0;
    RunnerDesk exits;
    exits.onSpectrum = [&](const std::vector<float> &spectrum) {
        ++blocks;
        drawnAtOnce.receive(spectrum, divisor, atOnce);
        runner.takeBlock(spectrum);
    };
    SoundInput input(fakeAudio(), exits);
    dmxOutputs().artNetEnabled = true;
    fakeAudio().feed(clickTrack(120, 3));
    ASSERT_TRUE(input.start(0));

    int ticksWithTwoBlocks = 0;
    int64_t polledMs = 0;
    for (int tick = 0; tick < 50; ++tick) {
        const Table<int32_t> before = d.dmxLevels;
        // The polls that fall within one output interval.
        for (; polledMs < int64_t(tick + 1) * OutputClock::kDesignIntervalMs;
             polledMs += input.pollTimer().interval()) {
            clock().advanceMs(input.pollTimer().interval());
            input.poll();
        }
        ticksWithTwoBlocks += runner.blocksWaiting() > 1;
        for (int32_t ch = 1; ch <= 12; ++ch)
            ASSERT_EQ(d.dmxLevels[ch], before[ch]) << "the hand-over draws nothing, channel " << ch;

        outputClock().tick();
        EXPECT_EQ(runner.blocksWaiting(), 0u);
        ASSERT_FALSE(fakeArtNet().flushes.empty());
        const auto &sent = fakeArtNet().flushes.back().data;
        for (int32_t ch = 1; ch <= 12; ++ch) {
            EXPECT_EQ(d.dmxLevels[ch], atOnce[ch]) << "tick " << tick << ", channel " << ch;
            const auto it = std::find_if(sent.begin(), sent.end(),
                [&](const std::pair<int32_t, int32_t> &s) { return s.first == ch - 1; });
            ASSERT_NE(it, sent.end()) << ch;
            EXPECT_EQ(it->second, atOnce[ch]) << "tick " << tick << ", channel " << ch;
        }
    }
    EXPECT_GT(blocks, 40);
    EXPECT_EQ(runner.blocksDrawn(), blocks);
    EXPECT_GT(ticksWithTwoBlocks, 0) << "some ticks find two blocks, drawn in turn";
    int lit = 0;
    for (int32_t ch = 1; ch <= 12; ++ch)
        lit += d.dmxLevels[ch] > 0;
    EXPECT_GT(lit, 0);
}

TEST_F(SoundToMatrixRunnerTest, WhatItHoldsBetweenTicksAndEffectsAndRunnerGoingInEitherOrder)
{
    DeskState &d = desk();
    BeatDetectEngine settings;
    OutputClock clock(dmxOutputs());
    auto runner = std::make_unique<SoundToMatrixRunner>(clock, settings);
    EXPECT_EQ(clock.engineCount(), 1u);

    // No effect runs: a block is not kept, so an effect started later draws only what
    // comes after it.
    auto effect = std::make_unique<clsSoundToMatrix>(*runner);
    runner->takeBlock(loud(4.0e6f));
    EXPECT_EQ(runner->blocksWaiting(), 0u);

    // Ticks that do not come: only the newest blocks wait.
    start(*effect, SoundToMatrixEngine::ColorFlash);
    for (int i = 0; i < 6; ++i)
        runner->takeBlock(loud(4.0e6f));
    EXPECT_EQ(runner->blocksWaiting(), SoundToMatrixRunner::kBlocksHeld);
    clock.tick();
    EXPECT_EQ(runner->blocksDrawn(), int64_t(SoundToMatrixRunner::kBlocksHeld));
    EXPECT_GT(d.dmxLevels[1], 0) << "Color Flash in the front colour's red";

    // Switched off, the effect darkens its matrix and draws no more.
    effect->setActive(false);
    EXPECT_EQ(d.dmxLevels[1], 0);
    clock.tick();
    EXPECT_EQ(d.dmxLevels[1], 0);

    // An effect that goes leaves the runner; one that outlives the runner draws nothing.
    effect.reset();
    EXPECT_EQ(runner->effectCount(), 0u);
    effect = std::make_unique<clsSoundToMatrix>(*runner);
    start(*effect, SoundToMatrixEngine::ColorFlash);
    runner.reset();
    EXPECT_EQ(clock.engineCount(), 0u);
    effect->recieveAudioData(loud(4.0e6f));
    EXPECT_EQ(d.dmxLevels[1], 0);
}

} // namespace
} // namespace quill::test

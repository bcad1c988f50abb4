// The sound input's run on the fake input and the test's clock: a 128 BPM click track
// gives beats and its tempo to the desk (pinned as a golden trace), a device that fails
// stops the listening visibly, a restart closes the open device first, and the emulator
// and the taps share the tempo the sound measured.
#include "effects/audio/model/SoundInputRunner.h"
#include "support/AudioSignals.h"
#include "support/FakeAudioInput.h"
#include "support/Golden.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct RecordingDesk final : SoundToLightDesk {
    int spectra = 0;
    float lastSlot9 = 0;
    std::vector<int32_t> fadeTimes;
    std::vector<int64_t> beats;
    QStringList lamps;
    const Clock *clock = nullptr;

    void sendAudioDataToPlaybacks(const std::vector<float> &spectrum) override
    {
        ++spectra;
        EXPECT_EQ(spectrum.size(), 1025u);
        lastSlot9 = spectrum[9];
    }
    void setFadeTime(int32_t bpm) override { fadeTimes.push_back(bpm); }
    void beat() override { beats.push_back(clock->elapsedMs()); }
    void showTapLamp(bool lit, const QString &caption) override
    {
        lamps << (lit ? QStringLiteral("lit ") : QStringLiteral("out ")) + caption;
    }
};

class SoundInputRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = std::make_unique<test::ManualClock>();
        manual = c.get();
        installClock(std::move(c));
        desk.clock = manual;
    }
    void TearDown() override { installClock(makeSystemClock()); }

    // Polls every pollMs for ms.
    void run(int64_t ms, int pollMs = 15)
    {
        for (int64_t t = 0; t < ms; t += pollMs) {
            manual->advanceMs(pollMs);
            const SoundInputRunner::Poll p = runner.pollTick(manual->elapsedMs());
            if (p.stopped)
                return;
        }
    }

    test::ManualClock *manual = nullptr;
    test::FakeAudioInput input;
    BeatClock tempo;
    RecordingDesk desk;
    SoundInputRunner runner {input, tempo, desk};
};

TEST_F(SoundInputRunnerTest, A128BpmClickTrackGivesItsBeatsAndTempoToTheDesk)
{
    input.feed(test::clickTrack(128, 20));
    ASSERT_TRUE(runner.start(0));
    EXPECT_EQ(input.opened, (std::vector<int> {0}));
    EXPECT_FALSE(tempo.emulating()) << "the emulator yields while the sound is listened to";

    QByteArray trace;
    int64_t lastBeat = -1;
    const int64_t start = manual->elapsedMs();
    for (int64_t t = 0; t < 20000; t += 15) {
        manual->advanceMs(15);
        const SoundInputRunner::Poll p = runner.pollTick(manual->elapsedMs());
        ASSERT_FALSE(p.stopped);
        if (!p.tick.beat)
            continue;
        const int64_t at = manual->elapsedMs() - start;
        trace += QByteArray::number(at) + " ms beat";
        if (lastBeat >= 0)
            trace += " +" + QByteArray::number(at - lastBeat);
        trace += " tempo " + QByteArray::number(tempo.currentBpm(), 'f', 2);
        if (p.tick.fadeTime)
            trace += " fade " + QByteArray::number(p.tick.bpm);
        trace += '\n';
        lastBeat = at;
    }
    EXPECT_TRUE(test::matchesGolden(QStringLiteral("effects/click-track-128.trace"), trace));

    // The 43 clicks of twenty seconds at 128 a minute, one beat each: none missed, none
    // doubled.
    EXPECT_EQ(desk.beats.size(), 43u);
    EXPECT_NEAR(tempo.currentBpm(), 128.0, 3.0);
    ASSERT_FALSE(desk.fadeTimes.empty());
    EXPECT_NEAR(desk.fadeTimes.back(), 128, 3);
    EXPECT_GT(desk.spectra, 400) << "every block's spectrum to the playbacks";
    EXPECT_EQ(runner.droppedBlocks(), 0);
    EXPECT_TRUE(desk.lamps.first().startsWith(QStringLiteral("lit ")));
    EXPECT_TRUE(desk.lamps.contains(QStringLiteral("out ") + tempo.caption()));

    // Stopping: the device closes, and the emulator carries on at the tempo heard.
    runner.doStop(manual->elapsedMs());
    EXPECT_EQ(input.state(), AudioInput::State::Closed);
    EXPECT_TRUE(tempo.emulating());
    const size_t heard = desk.beats.size();
    for (int i = 0; i < 1000; ++i) {
        manual->advanceMs(BeatClock::kTickMs);
        runner.emulatorTick(manual->elapsedMs());
    }
    EXPECT_NEAR(double(desk.beats.size() - heard), tempo.currentBpm(), 1.0) << "a minute of emulated beats";
}

TEST_F(SoundInputRunnerTest, ADeviceThatFailsStopsTheListeningAndARestartClosesTheOpenDeviceFirst)
{
    input.feed(test::clickTrack(120, 2));
    ASSERT_TRUE(runner.start(1));
    run(300);
    input.fail(QStringLiteral("The device was unplugged"));
    manual->advanceMs(15);
    const SoundInputRunner::Poll p = runner.pollTick(manual->elapsedMs());
    EXPECT_TRUE(p.stopped);
    EXPECT_FALSE(runner.listening());
    EXPECT_EQ(runner.failure(), QStringLiteral("The device was unplugged"));
    EXPECT_TRUE(tempo.emulating()) << "the beats go on from the emulator";
    EXPECT_FALSE(runner.pollTick(manual->elapsedMs()).stopped) << "reported once";

    // A restart while the device is open closes it before opening again.
    ASSERT_TRUE(runner.start(0));
    const int closes = input.closes;
    ASSERT_TRUE(runner.start(1));
    EXPECT_EQ(input.closes, closes + 1);
    EXPECT_EQ(input.opened.back(), 1);

    // A device that does not open, and no device: nothing runs, nothing breaks.
    input.refuseOpen = true;
    EXPECT_FALSE(runner.start(0));
    EXPECT_FALSE(runner.listening());
    EXPECT_FALSE(runner.start(-1));
    run(100);
    EXPECT_EQ(input.state(), AudioInput::State::Closed);
}

TEST_F(SoundInputRunnerTest, NoSoundAtAllGivesNoBeatAndTheFirstSpectrumComesOneBlockAfterTheStart)
{
    input.feed(std::vector<AudioBlock>(40, AudioBlock {}));
    ASSERT_TRUE(runner.start(0));
    manual->advanceMs(45);
    EXPECT_EQ(runner.pollTick(manual->elapsedMs()).blocks, 0) << "512 samples take 46.4 ms";
    manual->advanceMs(2);
    EXPECT_EQ(runner.pollTick(manual->elapsedMs()).blocks, 1);
    // A poll that comes late catches up on every block waiting.
    manual->advanceMs(500);
    EXPECT_EQ(runner.pollTick(manual->elapsedMs()).blocks, 10);
    run(1000);
    EXPECT_TRUE(desk.beats.empty());
    EXPECT_EQ(desk.lastSlot9, 0.0f);
}

TEST_F(SoundInputRunnerTest, ATapStopsTheListeningAndTheTempoSliderRestartsTheEmulator)
{
    input.feed(test::clickTrack(128, 5));
    ASSERT_TRUE(runner.start(0));
    run(5000);
    ASSERT_TRUE(runner.listening());
    const float heard = tempo.currentBpm();
    // Long after the last beat heard, the first tap only starts the clock.
    manual->advanceMs(BeatClock::kLongestTapMs + 1);
    runner.tap(manual->elapsedMs());
    EXPECT_EQ(tempo.currentBpm(), heard);
    EXPECT_FALSE(runner.listening());
    EXPECT_EQ(input.state(), AudioInput::State::Closed);
    EXPECT_TRUE(tempo.emulating());
    manual->advanceMs(2000);
    runner.tap(manual->elapsedMs());
    // A tap two seconds on (30 BPM) replaces one of the eight tempos heard: one ring.
    EXPECT_LT(tempo.currentBpm(), heard - 8.0f);
    EXPECT_GT(tempo.currentBpm(), 100.0f);

    desk.fadeTimes.clear();
    runner.setTempo(100, manual->elapsedMs());
    EXPECT_EQ(desk.fadeTimes, (std::vector<int32_t> {100}));
    EXPECT_EQ(tempo.caption(), QStringLiteral("100 BPM"));
    EXPECT_TRUE(tempo.emulating());
}

} // namespace
} // namespace quill

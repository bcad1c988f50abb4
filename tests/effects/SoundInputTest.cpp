// The desk's sound input with no Audio Trigger window ever made: its two precise timers,
// listening and the emulator handing over to each other, a failing device, the taps; and a
// sound-to-matrix effect fed by its polls, whose levels the next output tick sends on
// Art-Net.
#include "effects/audio/model/SoundInput.h"

#include "core/DeskState.h"
#include "effects/audio/model/AudioTriggerSettings.h"
#include "effects/audio/model/SoundToMatrixEngine.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "support/AudioSignals.h"
#include "support/CoreDeskFixture.h"
#include "support/RgbMatrixPatch.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Runs the sound input by hand, with a fake audio device, a manual clock and direct calls in place
// of timer events. CountingDesk stands at the input's exits: it counts spectra and beats, and
// hands each spectrum on to a hook when a test has set one. The first two tests follow the beats
// as they pass between listening and the emulator, after a stop, a tap or a device failure. The
// last closes the whole chain: a poll yields a spectrum, the hook lets an effect draw it into the
// desk's levels, and an output tick sends those levels to the fake Art-Net.
struct CountingDesk final : SoundToLightDesk {
    std::function<void(const std::vector<float> &)> onSpectrum;
    int spectra = 0;
    int beats = 0;
    std::vector<int32_t> fadeTimes;

    void sendAudioDataToPlaybacks(const std::vector<float> &spectrum) override
    {
        ++spectra;
        if (onSpectrum)
            onSpectrum(spectrum);
    }
    void setFadeTime(int32_t bpm) override { fadeTimes.push_back(bpm); }
    void beat() override { ++beats; }
    void showTapLamp(bool, const QString &) override { }
};

class SoundInputTest : public CoreDeskFixture {
protected:
    // The poll timer's ticks for ms of the manual clock.
    void listen(SoundInput &input, int64_t ms)
    {
        // The clock moves before each poll, so the poll finds one interval of new time. The loop
        // also ends as soon as the input stops listening, which lets a test pass through a device
        // failure without polling a closed input.
        for (int64_t t = 0; t < ms && input.listening(); t += input.pollTimer().interval()) {
            clock().advanceMs(input.pollTimer().interval());
            input.poll();
        }
    }
    CountingDesk port;
};

TEST_F(SoundInputTest, ItsTimersArePreciseAndHandTheBeatsOverBetweenListeningAndTheEmulator)
{
    SoundInput input(fakeAudio(), port);
    struct Timer {
        QTimer &timer;
        const char *name;
        int interval;
    };
    for (const Timer &t : {Timer {input.pollTimer(), "Timer1", AudioTriggerSettings::kDesignPollMs},
             Timer {input.emulatorTimer(), "HiTime1", BeatClock::kTickMs}}) {
        EXPECT_EQ(t.timer.objectName(), QLatin1String(t.name));
        EXPECT_EQ(t.timer.interval(), t.interval) << t.name;
        EXPECT_EQ(t.timer.timerType(), Qt::PreciseTimer) << t.name;
        EXPECT_FALSE(t.timer.isActive()) << t.name;
    }

    fakeAudio().feed(clickTrack(120, 4));
    ASSERT_TRUE(input.start(1));
    EXPECT_EQ(fakeAudio().opened, (std::vector<int> {1}));
    EXPECT_TRUE(input.pollTimer().isActive());
    EXPECT_FALSE(input.emulatorTimer().isActive());
    int polls = 0;
    QObject::connect(&input, &SoundInput::polled, [&](const SoundInputRunner::Poll &) { ++polls; });
    // At 120 beats a minute, 4000 ms hold 8 beats. The check below asks for 6, which leaves room
    // for beats missed while the detector settles.
    listen(input, 4000);
    EXPECT_GT(polls, 100);
    EXPECT_GT(port.spectra, 50) << "every block's spectrum";
    EXPECT_GE(port.beats, 6) << "two beats a second";
    // This stays false while listening even though beats have been counted; it turns true below,
    // once the emulator runs.
    EXPECT_FALSE(input.beatsComing());

    // Stopped by the operator: the emulator takes over at the tempo heard.
    input.stop();
    EXPECT_FALSE(input.pollTimer().isActive());
    EXPECT_TRUE(input.emulatorTimer().isActive());
    EXPECT_TRUE(input.beatsComing());
    EXPECT_EQ(fakeAudio().state(), AudioInput::State::Closed);
    // The port counts heard and emulated beats in the same field, so the count so far has to be
    // taken off below.
    const int heard = port.beats;
    // The beat count can be compared with a tempo per minute only because 1000 ticks make up one
    // minute, which needs a kTickMs of 60. If the tick length changes, this count has to change
    // with it.
    for (int i = 0; i < 1000; ++i) {
        clock().advanceMs(BeatClock::kTickMs);
        input.emulatorTick();
    }
    EXPECT_NEAR(double(port.beats - heard), input.tempo().currentBpm(), 1.0) << "a minute of emulated beats";

    // "Stop Beat", then a tap: the emulator runs from the tap.
    input.stopEmulator();
    EXPECT_FALSE(input.beatsComing());
    input.tap();
    EXPECT_TRUE(input.emulatorTimer().isActive());
    EXPECT_FALSE(input.pollTimer().isActive());
}

TEST_F(SoundInputTest, ADeviceThatFailsOrDoesNotOpenLeavesTheBeatsToTheEmulator)
{
    SoundInput input(fakeAudio(), port);
    fakeAudio().refuseOpen = true;
    EXPECT_FALSE(input.start(0));
    EXPECT_FALSE(input.pollTimer().isActive());

    fakeAudio().refuseOpen = false;
    fakeAudio().feed(clickTrack(120, 4));
    ASSERT_TRUE(input.start(0));
    listen(input, 500);
    QString why;
    QObject::connect(&input, &SoundInput::stoppedBy, [&](const QString &text) { why = text; });
    fakeAudio().fail(QStringLiteral("unplugged"));
    // The state is looked at only after further polls. 100 ms is the upper limit, as listen
    // returns once listening() is false.
    listen(input, 100);
    EXPECT_FALSE(input.listening());
    EXPECT_TRUE(why.contains(QStringLiteral("unplugged"))) << why.toStdString();
    EXPECT_FALSE(input.pollTimer().isActive());
    EXPECT_TRUE(input.emulatorTimer().isActive());
}

TEST_F(SoundInputTest, ASoundToMatrixEffectDrawsFromThePollsAndTheNextOutputTickSendsIt)
{
    DeskState &d = desk();
    patchRgbMatrix(d, QStringLiteral("Wall"), 2, 2);

    SoundInput input(fakeAudio(), port);
    SoundToMatrixEngine effect;
    effect.setMatrix(QStringLiteral("Wall"), d);
    effect.setMode(SoundToMatrixEngine::NormalEq);
    // Red is the low byte of a colour, so 0x0000FF is full red and 0xFFFFFF is white. Both are
    // made of bytes 0 and 255 only, which is why the check below accepts no other level. Both also
    // contain red, so a drawn cell counts as lit in either colour.
    effect.setFrontColor(0xFFFFFF);
    effect.setBackColor(0x0000FF);
    input.engine().setSensitivity(990);
    // The hook draws inside the poll, straight into the live levels, so they are complete before
    // the output tick reads them.
    port.onSpectrum = [&](const std::vector<float> &spectrum) {
        effect.receive(spectrum,
            SoundToMatrixEngine::divisor(input.engine().sensitivity(), BeatDetectEngine::kMaxSensitivity),
            desk().dmxLevels);
    };
    dmxOutputs().artNetEnabled = true;

    fakeAudio().feed(clickTrack(120, 2));
    ASSERT_TRUE(input.start(0));
    listen(input, 2000);
    ASSERT_GT(port.spectra, 0);
    int lit = 0;
    for (const SoundToMatrixEngine::Cell &c : effect.cells())
        for (int32_t ch : {c.red, c.green, c.blue}) {
            EXPECT_TRUE(d.dmxLevels[ch] == 0 || d.dmxLevels[ch] == 255) << ch;
            lit += d.dmxLevels[ch] > 0;
        }
    EXPECT_GT(lit, 0) << "every cell drawn in the front or the back colour";

    outputClock().tick();
    ASSERT_FALSE(fakeArtNet().flushes.empty());
    const auto &sent = fakeArtNet().flushes.back().data;
    for (int32_t ch = 1; ch <= 12; ++ch) {
        // Art-Net data counts channels from 0 and the desk from 1: desk channel 12 is looked up as
        // 11.
        const auto it = std::find_if(sent.begin(), sent.end(),
            [&](const std::pair<int32_t, int32_t> &s) { return s.first == ch - 1; });
        ASSERT_NE(it, sent.end()) << ch;
        EXPECT_EQ(it->second, d.dmxLevels[ch]) << ch;
    }
}

} // namespace
} // namespace quill::test

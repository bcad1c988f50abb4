#pragma once

#include "effects/audio/model/BeatDetectEngine.h"
#include "effects/model/BeatClock.h"
#include "platform/model/AudioInput.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

// What the sound input hands to the rest of the desk: the spectrum to the playbacks'
// sound-to-matrix effects, the tempo to their fade times, each beat to the desk's
// auto-pilot and the scheduler, and the beat lamp to the desk's "Tap Sync".
class SoundToLightDesk {
public:
    virtual void sendAudioDataToPlaybacks(const std::vector<float> &spectrum) = 0;
    virtual void setFadeTime(int32_t bpm) = 0;
    // A beat, heard or emulated: the scheduler first, then the desk's auto-pilot.
    virtual void beat() = 0;
    // The desk's tap button: lit or out, with the tempo's caption.
    virtual void showTapLamp(bool lit, const QString &caption) = 0;

protected:
    ~SoundToLightDesk() = default;
};

// The sound input's run, without a window: listening (the capture polled, every block
// analysed, beats from the sound) or emulating (beats at the tempo from the beat clock),
// or idle. The window owns the two timers and calls pollTick and emulatorTick from them;
// time is passed in, and a steady tick allocates nothing.
class SoundInputRunner {
public:
    SoundInputRunner(AudioInput &input, BeatClock &tempo, SoundToLightDesk &desk);

    BeatDetectEngine &engine() { return engine_; }
    const BeatDetectEngine &engine() const { return engine_; }
    BeatClock &tempo() { return tempo_; }
    AudioInput &input() { return input_; }

    // Listening starts: the device (0-based; -1 none) is opened, the emulator yields.
    // False when the device does not open; nothing then runs.
    bool start(int device);
    // Listening stops (the device closed) and the emulator runs on.
    void doStop(int64_t nowMs);
    bool listening() const { return listening_; }

    struct Poll {
        BeatDetectEngine::Tick tick;
        bool stopped = false; // the device failed: listening stopped (failure says why)
        int32_t blocks = 0; // blocks analysed in this tick
    };
    // One poll while listening: every block that came is analysed and its spectrum sent
    // to the playbacks, then the beat test runs on the latest. A device that failed
    // stops the listening here, visibly to the caller.
    Poll pollTick(int64_t nowMs);
    QString failure() const { return failure_; }

    // One emulator tick; nothing while listening.
    BeatClock::Tick emulatorTick(int64_t nowMs);
    // A tap: listening stops, the beat goes into the tempo, the emulator runs from it.
    void tap(int64_t nowMs);
    // The tempo slider: the tempo, to the playbacks, the emulator restarted.
    void setTempo(int32_t bpm, int64_t nowMs);

    // Blocks lost because a poll came too late, since the start.
    int64_t droppedBlocks() const { return dropped_; }

private:
    void emulatedBeat();

    AudioInput &input_;
    BeatClock &tempo_;
    SoundToLightDesk &desk_;
    BeatDetectEngine engine_;
    AudioBlock block_ {};
    // The spectrum as the playbacks take it, sized once.
    std::vector<float> spectrum_;
    bool listening_ = false;
    QString failure_;
    int64_t dropped_ = 0;
};

} // namespace quill

#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace quill {

// The beats that come without sound: the tempo the operator taps (the audio trigger's tap
// button, the desk's "Tap Sync", the End key) and the emulator that repeats a beat at that
// tempo for the playbacks' fade times and the desk's auto-pilot. Times are milliseconds of
// the desk's steady clock; the owner ticks the emulator every kTickMs.
class BeatClock {
public:
    static constexpr int32_t kTickMs = 60;
    static constexpr float kStartBpm = 120.0f;
    // The tempo the emulator gives beats at: above 0 and below this.
    static constexpr float kFastestBpm = 500.0f;
    // Two taps further apart than this (below 20 BPM, the tempo slider's lowest) are not
    // one tempo: the later tap starts the measuring afresh. A tap after a long pause, the
    // first of a new song, would otherwise pull the tempo far down.
    static constexpr int64_t kLongestTapMs = 3000;
    // The lamp of an emulated beat goes out on this tick after it.
    static constexpr int32_t kLampTicks = 3;

    float currentBpm() const { return bpm_; }
    // The tempo as the playbacks take it: a whole number, halves away from zero.
    int32_t wholeBpm() const;
    // The tap button's caption: "120 BPM".
    QString caption() const;

    // One tap: the time since the tap before enters the ring of the last eight tempos,
    // whose mean is the tempo; slots not yet measured hold the tempo of the start. The
    // first tap, and one after a long pause, only starts the clock. The emulator takes
    // its beat from the tap (lit as a beat is): the next one falls a beat later. True when
    // the tempo was measured.
    bool tap(int64_t nowMs);
    // The tempo slider: the tempo, and every slot of the ring.
    void setTempo(float bpm);

    bool emulating() const { return emulating_; }
    // The emulator on (the next beat one beat from now when it was off) and off.
    void startEmulating(int64_t nowMs);
    void stopEmulating() { emulating_ = false; }

    struct Tick {
        bool beat = false; // a beat fires: the lamp is lit
        bool lampOut = false; // the lamp of the last beat goes out
    };
    // One emulator tick. A beat fires once a whole beat has passed since the last; a late
    // tick gives one beat, never a burst of the ones it missed.
    Tick tick(int64_t nowMs);
    bool lampLit() const { return lampLit_; }
    // When the last emulated beat fired, and whether any has.
    int64_t lastBeatMs() const { return lastBeatMs_; }

private:
    float bpm_ = kStartBpm;
    std::array<float, 8> ring_ {
        kStartBpm, kStartBpm, kStartBpm, kStartBpm, kStartBpm, kStartBpm, kStartBpm, kStartBpm};
    size_t ringIndex_ = 0;
    bool tapped_ = false;
    int64_t lastTapMs_ = 0;

    bool emulating_ = false;
    int64_t lastBeatMs_ = 0;
    int32_t ticksSinceBeat_ = 0;
    bool lampLit_ = false;
};

} // namespace quill

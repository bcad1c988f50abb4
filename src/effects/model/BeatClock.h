#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace quill {

// The desk's one tempo, and the beats that come without sound. Every beat taken into the
// tempo lands here: a beat the sound input hears, a tap (the audio trigger's tap button,
// the desk's "Tap Sync", the End key). The tempo slider sets it, the sound input lets it
// sag in a silence, and the emulator repeats beats at it for the playbacks' fade times,
// the desk's auto-pilot and the scheduler while no sound is listened to.
//
// Times are milliseconds of the desk's monotonic clock, 64 bits wide, so nothing wraps or
// loses precision however long the desk runs. The owner ticks the emulator every kTickMs.
class BeatClock {
public:
    static constexpr int32_t kTickMs = 60;
    static constexpr float kStartBpm = 120.0f;
    // The tempo the emulator gives beats at: above 0 and below this.
    static constexpr float kFastestBpm = 500.0f;
    // Two beats further apart than this (below 20 BPM, the tempo slider's lowest) are not
    // one tempo: the later beat starts the measuring afresh. A tap after a long pause, the
    // first of a new song, would otherwise pull the tempo far down.
    static constexpr int64_t kLongestTapMs = 3000;
    // The lamp of an emulated beat goes out on this tick after it.
    static constexpr int32_t kLampTicks = 3;
    // Tempos averaged: the last eight measured.
    static constexpr size_t kRingSlots = 8;

    float currentBpm() const { return bpm_; }
    // The tempo as the playbacks take it: a whole number, halves to even.
    int32_t wholeBpm() const;
    // The tap button's caption: "120 BPM". It follows the beats taken and the slider,
    // not the sag of a silence.
    QString caption() const;

    // One beat into the tempo: the time since the beat before enters the ring of the last
    // eight, whose filled slots' mean is the tempo. The first beat, and one after a long
    // pause, only starts the clock (the tempo goes back to the ring's mean when the ring
    // holds any). True when an interval was measured.
    bool takeBeat(int64_t nowMs);
    // The slot the newest interval went into (0..7); the first measured goes into slot 1.
    size_t ringIndex() const { return ringIndex_; }
    // Milliseconds since the last beat taken; a very long time before the first.
    int64_t msSinceBeat(int64_t nowMs) const;
    // The sag of a silence: a tenth off a tempo between 10 and 200; the ring stays, so the
    // next beat brings the mean back.
    void decay();

    // A tap: the beat is taken into the tempo, and the emulator takes its beat from the
    // tap (lit as a beat is) and runs on: the next one falls a beat later. True when the
    // tempo was measured.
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
    // One emulator tick. A beat is due one period after the last, so the beats keep the
    // tempo however the ticks fall; the tick that finds a beat due fires it. A tick that
    // comes a whole period late gives one beat, never a burst of the ones it missed, and
    // the beats go on from it.
    Tick tick(int64_t nowMs);
    bool lampLit() const { return lampLit_; }

private:
    float mean() const;

    float bpm_ = kStartBpm;
    float captionBpm_ = kStartBpm;
    std::array<float, kRingSlots> ring_ {};
    size_t filled_ = 0;
    size_t ringIndex_ = 0;
    bool beatTaken_ = false;
    int64_t lastBeatMs_ = 0;

    bool emulating_ = false;
    // When the last emulated beat was due, in milliseconds (fractions kept, so 128 BPM
    // plays 128 and not the tempo of a whole-millisecond period).
    double emulatedBeatMs_ = 0.0;
    int32_t ticksSinceBeat_ = 0;
    bool lampLit_ = false;
};

} // namespace quill

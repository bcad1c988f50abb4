#pragma once

#include "effects/audio/model/AudioFFT.h"
#include "effects/model/BeatClock.h"

#include <array>
#include <cstdint>

namespace quill {

// The sound input's analysis, without a window or a device: each completed block of
// 512 samples (mono, 16-bit, 11,025 a second: about 46.4 ms) becomes a spectrum, and each
// poll tick tests the energy of one band of it for a beat. Beats go into the desk's one
// tempo (BeatClock), which the taps share. Time is passed in; nothing allocates.
class BeatDetectEngine {
public:
    static constexpr int kBlockSamples = 512;
    // Slots 0..1023 the real parts of the last block's transform, unscaled (16-bit sample
    // values summed over 512 samples: up to about 16.8 million); slot 1024 always 0.
    static constexpr int kSpectrumSlots = AudioFFT::kPoints + 1;
    using Block = std::array<int16_t, kBlockSamples>;
    using Spectrum = std::array<float, kSpectrumSlots>;

    // The slider ranges; values set outside them are brought inside.
    static constexpr int32_t kMaxThreshold = 20000;
    static constexpr int32_t kMaxFrequency = 110;
    static constexpr int32_t kMaxRange = 15;
    static constexpr int32_t kMaxSensitivity = 1000;
    // The volume bar's top: a volume of this or more shows one less and lights the clip lamp.
    static constexpr int32_t kVolumeTop = 20000;
    // No beat within this of the last beat taken, whatever the energy.
    static constexpr int64_t kLockoutMs = 400;
    // The tempo sags from this long after the last beat.
    static constexpr int64_t kDecayAfterMs = 650;
    // The window's beat lamp goes out on the tick after this many lit ticks.
    static constexpr int32_t kLampTicks = 5;

    enum class TriggerType {
        StepPerTrigger, // every beat hands the tempo to the playbacks
        BpmAdjust, // as StepPerTrigger, and the tempo sags in a silence while nothing is skipped
        BpmWithAveraging, // the tempo goes to the playbacks only once every eight beats
    };

    // The window's controls: threshold (0..20,000), the band's first slot (1..110) and its
    // width (1..15), the sensitivity (1..1000), the trigger type, automatic threshold and
    // the skip number (0, 2, 4, 8, 16: beats fire once every number x 8 detections).
    void setThreshold(int32_t value);
    int32_t threshold() const { return threshold_; }
    void setFrequency(int32_t value);
    int32_t frequency() const { return frequency_; }
    void setRange(int32_t value);
    int32_t range() const { return range_; }
    void setSensitivity(int32_t value);
    int32_t sensitivity() const { return sensitivity_; }
    void setTriggerType(TriggerType type) { triggerType_ = type; }
    TriggerType triggerType() const { return triggerType_; }
    void setAutoThreshold(bool on) { autoThreshold_ = on; }
    bool autoThreshold() const { return autoThreshold_; }
    void setSkip(int32_t number);
    int32_t skipBeats() const { return skipBeats_; }

    // A completed block: copied (the device may refill its buffer at once), transformed,
    // and kept as the spectrum the playbacks receive.
    void takeBlock(const Block &samples);
    const Spectrum &spectrum() const { return spectrum_; }

    struct Tick {
        bool beat = false; // a beat fired: to the desk's auto-pilot and the scheduler
        bool lampLit = false; // the beat lamp lights (with the beat)
        bool lampOut = false; // the beat lamp goes out
        bool fadeTime = false; // the tempo goes to the playbacks' fade times
        int32_t bpm = 0; // that tempo, whole
        bool thresholdMoved = false; // automatic threshold moved the threshold slider
        int32_t volume = 0; // the volume bar, 0..19,999
        bool clip = false; // the clip lamp is lit
    };
    // One poll tick while listening: the band energy of the latest spectrum, then the beat
    // test. listening: the device holds the buffer and delivers (no beat otherwise).
    Tick pollTick(int64_t nowMs, BeatClock &tempo, bool listening);

    double beatEnergy() const { return beatEnergy_; }
    int32_t beatThreshold() const { return beatThreshold_; }
    bool lampLit() const { return lampLit_; }
    // The counts of a newly loaded window: no detection counted, lamp out.
    void resetCounters();

private:
    void bandEnergy();

    int32_t threshold_ = 2500;
    int32_t frequency_ = 6;
    int32_t range_ = 8;
    int32_t sensitivity_ = 200;
    TriggerType triggerType_ = TriggerType::StepPerTrigger;
    bool autoThreshold_ = false;
    int32_t skipBeats_ = 0;

    AudioFFT fft_;
    AudioFFT::Samples samples_ {};
    AudioFFT::Bins bins_ {};
    Spectrum spectrum_ {};

    double beatEnergy_ = 0.0;
    int32_t beatThreshold_ = 0;
    int32_t skipCounter_ = 0;
    int32_t lampTicks_ = 0;
    bool lampLit_ = false;
};

} // namespace quill

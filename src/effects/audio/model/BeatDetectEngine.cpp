/*
 * Turns blocks of sound into a spectrum and tests one band of it for beats. takeBlock replaces the
 * spectrum; each pollTick averages the band afresh, moves the automatic threshold, then decides on
 * beat and lamp. Blocks and ticks need not pair up: a tick without a new block tests the last
 * spectrum again. The caller acts on the returned Tick, while tempo changes go straight into the
 * BeatClock passed in.
 */
#include "effects/audio/model/BeatDetectEngine.h"

#include "core/BasicNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quill {

void BeatDetectEngine::setThreshold(int32_t value)
{
    threshold_ = std::clamp(value, 0, kMaxThreshold);
}

void BeatDetectEngine::setFrequency(int32_t value)
{
    frequency_ = std::clamp(value, 1, kMaxFrequency);
}

void BeatDetectEngine::setRange(int32_t value)
{
    range_ = std::clamp(value, 1, kMaxRange);
}

void BeatDetectEngine::setSensitivity(int32_t value)
{
    sensitivity_ = std::clamp(value, 1, kMaxSensitivity);
}

void BeatDetectEngine::setSkip(int32_t number)
{
    skipBeats_ = std::max(0, number) * 8;
}

void BeatDetectEngine::resetCounters()
{
    skipCounter_ = 0;
    lampTicks_ = 0;
    lampLit_ = false;
}

void BeatDetectEngine::takeBlock(const Block &samples)
{
    // 512 captured samples and 512 zeros: the thresholds rest on the magnitudes of
    // exactly this.
    std::memcpy(samples_.data(), samples.data(), sizeof(samples));
    std::fill(samples_.begin() + kBlockSamples, samples_.end(), int16_t(0));
    fft_.computeFFT(samples_, bins_);
    std::memcpy(spectrum_.data(), bins_.data(), sizeof(bins_));
    spectrum_[AudioFFT::kPoints] = 0.0f;
}

void BeatDetectEngine::bandEnergy()
{
    const int low = frequency_;
    const int high = std::min(low + range_, AudioFFT::kPoints - 1);
    double sum = 0.0;
    for (int k = low; k <= high; ++k)
        sum += std::abs(double(basic::clng(spectrum_[size_t(k)])));
    // A band that sums to 0 leaves energy and working threshold as they were. Otherwise, at
    // sensitivity 200, a mean of 150,000 gives an energy of 200,000.
    if (sum > 0.0) {
        const double mean = sum / double(high - low + 1);
        beatEnergy_ = double(sensitivity_) / 300.0 * 2.0 * mean;
        beatThreshold_ = threshold_;
    }
}

BeatDetectEngine::Tick BeatDetectEngine::pollTick(int64_t nowMs, BeatClock &tempo, bool listening)
{
    Tick t;
    bandEnergy();
    const double volume = std::nearbyint(beatEnergy_ / 100.0);
    t.clip = volume >= double(kVolumeTop);
    t.volume = t.clip ? kVolumeTop - 1 : int32_t(volume);

    if (triggerType_ == TriggerType::BpmAdjust && skipBeats_ == 0
        && tempo.msSinceBeat(nowMs) > kDecayAfterMs) {
        tempo.decay();
        t.fadeTime = true;
    }

    // With a working threshold of 3000, an energy above 500,000 moves the slider to 3055 and one
    // below 50,000 to 2985. The beat test below still uses 3000.
    if (autoThreshold_) {
        const double T = beatThreshold_;
        int32_t moved = threshold_;
        if (beatEnergy_ > 100.0 * T + 200000.0)
            moved = beatThreshold_ + 55;
        else if (beatEnergy_ < 100.0 * T - 250000.0)
            moved = beatThreshold_ - 15;
        moved = std::clamp(moved, 0, kMaxThreshold);
        if (moved != threshold_) {
            threshold_ = moved;
            t.thresholdMoved = true;
        }
    }

    if (lampLit_)
        ++lampTicks_;

    if (listening && tempo.msSinceBeat(nowMs) > kLockoutMs && beatEnergy_ > 75.0 * double(beatThreshold_)) {
        // With skipBeats_ at 16, the first beat after a reset fires on detection 17, then every
        // 16th, because the firing detection itself is counted below.
        if (skipCounter_ >= skipBeats_) {
            skipCounter_ = 0;
            tempo.takeBeat(nowMs);
            t.beat = true;
            t.lampLit = true;
            lampLit_ = true;
            if (triggerType_ != TriggerType::BpmWithAveraging || tempo.ringIndex() == 7)
                t.fadeTime = true;
        }
        ++skipCounter_;
        // Skipped detections restart the lamp's count too.
        lampTicks_ = 0;
    }

    if (lampTicks_ > kLampTicks && lampLit_) {
        lampLit_ = false;
        t.lampOut = true;
    }
    if (t.fadeTime)
        t.bpm = tempo.wholeBpm();
    return t;
}

} // namespace quill

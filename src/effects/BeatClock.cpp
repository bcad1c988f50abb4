/*
 * Keeps a tempo and turns regular timer calls into beats. Taps and the slider set the tempo and
 * its ring of eight values; tick() compares the time since the last beat with one period of that
 * tempo. It reports nothing until tap() or startEmulating() has switched the emulator on and
 * started that wait.
 */
#include "effects/BeatClock.h"

#include <cmath>
#include <numeric>

namespace quill {

int32_t BeatClock::wholeBpm() const
{
    return static_cast<int32_t>(std::lround(bpm_));
}

QString BeatClock::caption() const
{
    return QString::number(wholeBpm()) + QStringLiteral(" BPM");
}

bool BeatClock::tap(int64_t nowMs)
{
    const bool measured = tapped_ && nowMs > lastTapMs_ && nowMs - lastTapMs_ <= kLongestTapMs;
    if (measured) {
        ringIndex_ = (ringIndex_ + 1) % ring_.size();
        // With all slots at 120, a tap 400 ms after the last stores 150, and the mean becomes (7 *
        // 120 + 150) / 8 = 123.75.
        ring_[ringIndex_] = 60000.0f / static_cast<float>(nowMs - lastTapMs_);
        bpm_ = std::accumulate(ring_.begin(), ring_.end(), 0.0f) / static_cast<float>(ring_.size());
    }
    tapped_ = true;
    lastTapMs_ = nowMs;
    // The beat falls on the tap, and the lamp lights with it.
    lastBeatMs_ = nowMs;
    ticksSinceBeat_ = 0;
    lampLit_ = true;
    emulating_ = true;
    return measured;
}

void BeatClock::setTempo(float bpm)
{
    // The negated comparison refuses NaN too.
    if (!(bpm > 0.0f) || !std::isfinite(bpm))
        return;
    bpm_ = bpm;
    ring_.fill(bpm);
}

void BeatClock::startEmulating(int64_t nowMs)
{
    if (emulating_)
        return;
    emulating_ = true;
    lastBeatMs_ = nowMs;
    ticksSinceBeat_ = 0;
}

BeatClock::Tick BeatClock::tick(int64_t nowMs)
{
    Tick t;
    if (!emulating_)
        return t;
    ++ticksSinceBeat_;
    if (lampLit_ && ticksSinceBeat_ >= kLampTicks) {
        lampLit_ = false;
        t.lampOut = true;
    }
    if (!(bpm_ > 0.0f) || bpm_ >= kFastestBpm)
        return t;
    const auto period = static_cast<int64_t>(std::lround(60000.0 / double(bpm_)));
    if (nowMs - lastBeatMs_ < period)
        return t;
    lastBeatMs_ = nowMs;
    ticksSinceBeat_ = 0;
    lampLit_ = true;
    t.beat = true;
    t.lampOut = false;
    return t;
}

} // namespace quill

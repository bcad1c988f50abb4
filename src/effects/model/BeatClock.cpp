/*
 * Turns beat times into a tempo and gives beats at that tempo by itself. takeBeat measures the
 * interval and averages it through the ring; tap does the same and also sets the emulator going
 * from that moment. The emulator moves on only through tick, which reads the tempo afresh, so a
 * sag or a new slider value changes when the next beat is due.
 */
#include "effects/model/BeatClock.h"

#include "core/BasicNumbers.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace quill {

int32_t BeatClock::wholeBpm() const
{
    return basic::clng(bpm_);
}

QString BeatClock::caption() const
{
    return QString::number(basic::clng(captionBpm_)) + QStringLiteral(" BPM");
}

float BeatClock::mean() const
{
    // Slots not yet written hold 0 and add nothing.
    return std::accumulate(ring_.begin(), ring_.end(), 0.0f) / float(filled_);
}

bool BeatClock::takeBeat(int64_t nowMs)
{
    // Two beats with the same time stamp are not measured, which also keeps the division below
    // from a zero interval.
    const bool measured = beatTaken_ && nowMs > lastBeatMs_ && nowMs - lastBeatMs_ <= kLongestTapMs;
    if (measured) {
        ringIndex_ = (ringIndex_ + 1) % kRingSlots;
        ring_[ringIndex_] = 60000.0f / float(nowMs - lastBeatMs_);
        // The ring fills from slot 1; until it is full only the slots written count.
        if (filled_ < kRingSlots)
            ++filled_;
    }
    // mean divides by the filled slots, so it must not run while there are none; the tempo then
    // stays as it was.
    if (filled_ > 0) {
        bpm_ = mean();
        captionBpm_ = bpm_;
    }
    beatTaken_ = true;
    lastBeatMs_ = nowMs;
    return measured;
}

int64_t BeatClock::msSinceBeat(int64_t nowMs) const
{
    if (!beatTaken_)
        return std::numeric_limits<int64_t>::max();
    return nowMs - lastBeatMs_;
}

void BeatClock::decay()
{
    if (bpm_ > 10.0f && bpm_ < 200.0f)
        bpm_ *= 0.9f;
}

bool BeatClock::tap(int64_t nowMs)
{
    const bool measured = takeBeat(nowMs);
    // The beat falls on the tap, and the lamp lights with it.
    emulatedBeatMs_ = double(nowMs);
    ticksSinceBeat_ = 0;
    lampLit_ = true;
    emulating_ = true;
    return measured;
}

void BeatClock::setTempo(float bpm)
{
    // Written as a negation so that NaN is turned away too.
    if (!(bpm > 0.0f) || !std::isfinite(bpm))
        return;
    bpm_ = bpm;
    captionBpm_ = bpm;
    ring_.fill(bpm);
    filled_ = kRingSlots;
}

void BeatClock::startEmulating(int64_t nowMs)
{
    if (emulating_)
        return;
    emulating_ = true;
    emulatedBeatMs_ = double(nowMs);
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
    const double period = 60000.0 / double(bpm_);
    const double due = emulatedBeatMs_ + period;
    if (double(nowMs) < due)
        return t;
    // At 120 BPM with the last beat due at 1000, a tick at 1540 stores 1500 and the next beat
    // stays at 2000; a tick at 2100 is a period late and stores 2100.
    emulatedBeatMs_ = double(nowMs) - due >= period ? double(nowMs) : due;
    ticksSinceBeat_ = 0;
    lampLit_ = true;
    t.beat = true;
    t.lampOut = false;
    return t;
}

} // namespace quill

#include "cuelist/model/clsBpmTimer.h"

#include "core/BasicNumbers.h"
#include "platform/model/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {

namespace {

// A tempo as a whole number, half to even; a value that is no number reads 0.
int32_t wholeBpm(double bpm)
{
    if (!std::isfinite(bpm))
        return 0;
    const double r = basic::roundHalfEven(bpm);
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(r, lo, hi));
}

} // namespace

int32_t clsBpmTimer::myBpm() const
{
    return wholeBpm(bpm_);
}

void clsBpmTimer::beatPressed(const char *)
{
    // One reading serves the whole press: the clock never goes back, so the interval is at
    // least 1 ms whenever it is measured.
    const int64_t now = clock().elapsedMs();
    // The first press only starts the clock; a press in the same millisecond measures
    // nothing. There is no time-out: a long pause enters the mean as a slow tempo.
    if (pressed_ && lastTapTick_ < now) {
        tapIndex_ = (tapIndex_ + 1) % static_cast<int32_t>(tapBpms_.size());
        if (tapCount_ < 8)
            ++tapCount_;
        tapBpms_[static_cast<std::size_t>(tapIndex_)] = 60000.0f / static_cast<float>(now - lastTapTick_);
        double sum = 0;
        for (float slot : tapBpms_)
            sum += slot;
        const int32_t mean = wholeBpm(sum / static_cast<double>(tapBpms_.size()));
        bpm_ = static_cast<float>(mean == 0 ? 1 : mean);
    }
    pressed_ = true;
    lastTapTick_ = now;
}

void clsBpmTimer::resetBPM(float theBPM)
{
    bpm_ = static_cast<float>(wholeBpm(theBPM));
    tapBpms_.fill(theBPM);
}

} // namespace quill

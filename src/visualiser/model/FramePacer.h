#pragma once

#include <algorithm>
#include <chrono>

namespace quill::scene {

// When the 3-D view's worker may begin its next frame: never sooner than one refresh of the
// display after it began the one before (a frame the screen cannot show is not drawn), and
// at once when the scene changes after a still spell. Times are given, so that it is tested
// without waiting.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kDefaultRefreshHz = 60;

    // The display's refresh rate; one that cannot be (0, negative, not a number) is taken as
    // the common 60 Hz, and a rate is held between 1 and 500 Hz.
    void setRefreshRate(double hz)
    {
        if (!(hz >= 1))
            hz = kDefaultRefreshHz;
        hz = std::min(hz, 500.0);
        least_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    }
    Clock::duration leastInterval() const { return least_; }

    // The time the next frame may begin, asked at now.
    Clock::time_point startAt(Clock::time_point now) const
    {
        return began_ ? std::max(now, last_ + least_) : now;
    }
    void began(Clock::time_point at)
    {
        last_ = at;
        began_ = true;
    }

private:
    Clock::duration least_
        = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kDefaultRefreshHz));
    Clock::time_point last_ {};
    bool began_ = false;
};

} // namespace quill::scene

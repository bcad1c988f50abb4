// When the 3-D view's worker begins a frame: at once after a still spell, never sooner than
// one refresh of the display after the frame before.
#include "visualiser/model/FramePacer.h"

#include <gtest/gtest.h>

namespace quill::scene {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, AFrameBeginsAtOnceUnlessTheOneBeforeBeganWithinARefresh)
{
    const Clock::time_point t0 = Clock::time_point {} + 100s;
    struct Case {
        const char *what;
        double hz;
        bool before; // a frame began at t0
        Clock::duration askedAfter;
        Clock::duration beginsAfter;
    };
    const Case cases[] = {
        {"the first frame", 60, false, 0ms, 0ms},
        {"a change right after a frame, 60 Hz", 60, true, 1ms, 16667us},
        {"a change half a refresh later", 60, true, 8ms, 16667us},
        {"a change after a still spell", 60, true, 5s, 5s},
        {"exactly one refresh later", 60, true, 16667us, 16667us},
        {"a 144 Hz display", 144, true, 0ms, 6944us},
        {"a 30 Hz display", 30, true, 10ms, 33333us},
        {"a display that says 0 Hz is taken as 60", 0, true, 0ms, 16667us},
        {"an absurd rate is held at 500 Hz", 10000, true, 0ms, 2ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.setRefreshRate(c.hz);
        if (c.before)
            pacer.began(t0);
        using Micros = std::chrono::duration<double, std::micro>;
        const Clock::time_point at = pacer.startAt(t0 + c.askedAfter);
        EXPECT_NEAR(Micros(at - t0).count(), Micros(c.beginsAfter).count(), 1.0);
    }
}

} // namespace
} // namespace quill::scene

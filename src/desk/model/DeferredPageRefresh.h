#pragma once

#include "engine/model/OutputClock.h"

#include <cstdint>
#include <functional>

namespace quill {

// The button desk's page refresh after a playback's fade-out ends. A run of playbacks that
// finish together would redraw the page once each: a fade-out that ends less than 0.8 s after
// the one before only marks the refresh, and the output clock's next tick runs it, once, after
// everything else of the tick. A plain runner on the clock: the desk gives it the refresh.
class DeferredPageRefresh final {
public:
    static constexpr int64_t kGatherMs = 800;

    // The fade-outs are timed by the desk's clock (platform/model/Clock).
    DeferredPageRefresh(OutputClock &clock, std::function<void()> refresh);
    DeferredPageRefresh(const DeferredPageRefresh &) = delete;
    DeferredPageRefresh &operator=(const DeferredPageRefresh &) = delete;

    // A fade-out ended: the refresh runs now, or is put off to the next tick when the last
    // one ended less than kGatherMs before, unless byPass.
    void fadeDone(bool byPass);
    // The tick's turn: a refresh put off runs now, and counts as a fade-out ended now.
    void runPending();
    bool pending() const { return pending_; }

private:
    std::function<void()> refresh_;
    int64_t lastDoneMs_ = -1;
    bool pending_ = false;
    // Last: the clock stops calling before the rest of the runner goes.
    ClockChore<DeferredPageRefresh> onTick_;
};

} // namespace quill

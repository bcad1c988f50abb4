/*
 * Refreshes at once after a lone finished fade, and gathers those that follow within kGatherMs
 * into one refresh on the output clock's tick.
 */
#include "desk/model/DeferredPageRefresh.h"

#include "platform/model/Clock.h"

#include <utility>

namespace quill {

DeferredPageRefresh::DeferredPageRefresh(OutputClock &clock, std::function<void()> refresh)
    : refresh_(std::move(refresh))
    , onTick_(clock, OutputClock::Stage::EveryTick, *this, &DeferredPageRefresh::runPending,
          &DeferredPageRefresh::pending)
{
}

void DeferredPageRefresh::fadeDone(bool byPass)
{
    const int64_t nowMs = quill::clock().elapsedMs();
    const bool tooSoon = lastDoneMs_ >= 0 && nowMs - lastDoneMs_ < kGatherMs;
    // Moved on by gathered calls too, so the gap is measured from the latest call, not the latest
    // refresh.
    lastDoneMs_ = nowMs;
    if (tooSoon && !byPass) {
        pending_ = true;
        return;
    }
    if (refresh_)
        refresh_();
}

void DeferredPageRefresh::runPending()
{
    if (!pending_)
        return;
    pending_ = false;
    fadeDone(true);
}

} // namespace quill

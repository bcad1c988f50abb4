#include "core/DisplayRefresh.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quill {

DisplayRefresh::DisplayRefresh(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("displayRefresh"));
    // A coarse timer is enough for a display and lets the system bundle the wake-ups.
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The ticks stopped: the timer refreshes at its own interval again.
        if (std::exchange(standingBy_, false))
            timer_.setInterval(kIntervalMs);
        refresh();
    });
}

DisplayRefresh::~DisplayRefresh()
{
    timer_.stop();
}

void DisplayRefresh::add(Display *display)
{
    if (!display || std::find(displays_.begin(), displays_.end(), display) != displays_.end())
        return;
    // Appending while a refresh walks the list by index is safe: the new display simply
    // waits for the next refresh unless it is stale already.
    displays_.push_back(display);
    if (display->stale_ && !timer_.isActive())
        timer_.start();
}

void DisplayRefresh::remove(Display *display)
{
    for (Display *&d : displays_) {
        if (d == display)
            d = nullptr;
    }
    if (inRefresh_)
        removedInRefresh_ = true;
    else
        std::erase(displays_, nullptr);
}

size_t DisplayRefresh::displayCount() const
{
    return size_t(std::count_if(displays_.begin(), displays_.end(), [](const Display *d) { return d; }));
}

void DisplayRefresh::refresh()
{
    // A display that opens a dialog would run the event loop, and this timer, inside
    // itself; the refresh under way covers what is stale.
    if (inRefresh_)
        return;
    inRefresh_ = true;
    ticksSinceRefresh_ = 0;
    const bool marked = std::exchange(marked_, false);
    for (size_t i = 0; i < displays_.size(); ++i) {
        Display *d = displays_[i];
        if (!d || !d->stale_)
            continue;
        d->stale_ = false;
        try {
            d->refreshDisplay();
        } catch (const std::exception &) {
            // The display stays as far as it got; the next values bring it up to date.
        }
    }
    inRefresh_ = false;
    if (removedInRefresh_) {
        removedInRefresh_ = false;
        std::erase(displays_, nullptr);
    }
    // Nothing was marked since the refresh before: the ticks have stopped changing what is
    // shown. (A display marked from inside this refresh has set marked_ again.)
    if (!marked && !marked_)
        timer_.stop();
}

void DisplayRefresh::afterTick(int tickMs)
{
    tickMs = std::max(tickMs, 1);
    const int ticksPerRefresh = std::max(1, (kIntervalMs + tickMs / 2) / tickMs);
    // Counted while nothing waits too: values marked after a pause are shown at once.
    ticksSinceRefresh_ = std::min(ticksSinceRefresh_ + 1, ticksPerRefresh);
    if (!timer_.isActive())
        return;
    const bool due = ticksSinceRefresh_ >= ticksPerRefresh;
    if (due)
        refresh();
    if (!timer_.isActive())
        return;
    // Started again at each refresh, it fires only when a tick is overdue: its time runs a
    // tick past the next refresh's tick. In between it is left alone, since starting a timer
    // again costs the event loop a registration and an allocation.
    if (standingBy_ && !due)
        return;
    standingBy_ = true;
    timer_.start(std::max(kIntervalMs, ticksPerRefresh * tickMs) + tickMs);
}

DisplayRefresh &displayRefresh()
{
    // Never destroyed, like the output clock: windows still alive at exit remove their
    // displays from it.
    static DisplayRefresh *const refresh = new DisplayRefresh;
    return *refresh;
}

} // namespace quill

/*
 * Keeps the wanted switch apart from the ticker, which runs only while on_ is set and held_ is
 * not.
 */
#include "engine/model/OutputTimer.h"

#include <algorithm>

namespace quill {

OutputTimer::OutputTimer(QObject *parent)
    : QObject(parent)
{
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, &OutputTimer::timeout);
}

void OutputTimer::setInterval(int ms)
{
    intervalMs_ = ms;
    ticker_.setInterval(ms * span_);
}

void OutputTimer::setSpan(int ticks)
{
    ticks = std::max(ticks, 1);
    if (ticks == span_)
        return;
    span_ = ticks;
    // With 25 ms and a span of 4 the ticker fires every 100 ms; interval() still returns 25.
    ticker_.setInterval(intervalMs_ * span_);
}

void OutputTimer::start()
{
    on_ = true;
    if (!held_)
        ticker_.start();
}

void OutputTimer::stop()
{
    on_ = false;
    ticker_.stop();
}

bool OutputTimer::takeDueTimeout()
{
    if (!ticker_.isActive() || ticker_.remainingTime() > 0)
        return false;
    // Restarting the active ticker keeps the timeout taken here from also being emitted.
    ticker_.start();
    return true;
}

void OutputTimer::setHeld(bool held)
{
    if (held == held_)
        return;
    held_ = held;
    if (held_)
        ticker_.stop();
    else if (on_)
        ticker_.start();
}

} // namespace quill

#include "engine/model/OutputTimer.h"

namespace quill {

OutputTimer::OutputTimer(QObject *parent)
    : QObject(parent)
{
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, &OutputTimer::timeout);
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

#include "engine/model/TicksFirst.h"

#include "engine/model/OutputClock.h"

#include <QThread>

namespace quill {

void TicksFirst::follow(OutputClock *clock)
{
    clock_.store(clock, std::memory_order_release);
}

TicksFirst::Delivery::Delivery(const QObject *receiver)
{
    // An event is delivered on its receiver's thread, so the receiver tells the thread
    // without asking the thread's own storage on every event.
    OutputClock *clock = clock_.load(std::memory_order_acquire);
    if (!clock || !receiver || receiver->thread() != clock->thread())
        return;
    counted_ = true;
    // Outside every event loop (the start-up, in main(), before the loop runs) an event is
    // sent from the middle of the desk's own code, which a tick must not cut into: the
    // request waits for the loop there, as it always did.
    if (depth_++ == 0 && clock->tickMayBeAsked() && clock->thread()->loopLevel() > 0)
        clock->runTickAskedAhead();
}

TicksFirst::Delivery::~Delivery()
{
    if (counted_)
        --depth_;
}

} // namespace quill

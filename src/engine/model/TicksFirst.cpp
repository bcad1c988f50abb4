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
    const int outside = depth_++;
    // What the ticks of a wait kept comes first once the event that waited is over (this
    // one is delivered from outside it): an operator's GO must find the step a transition
    // that ended in the wait has advanced.
    const bool carry = clock->waitLeftWork() && outside < clock->waitDepth();
    // Every event passes here: the cheap checks first, the thread's loop level only then.
    if ((!carry && (outside != 0 || !clock->tickMayBeAsked())) || clock->thread()->loopLevel() == 0)
        return;
    if (carry)
        clock->carryOutWait();
    if (outside == 0 && clock->tickMayBeAsked())
        clock->runTickAskedAhead();
}

TicksFirst::Delivery::~Delivery()
{
    if (counted_)
        --depth_;
}

} // namespace quill

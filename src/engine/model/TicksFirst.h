#pragma once

#include <QObject>
#include <atomic>

class QEvent;

namespace quill {

class OutputClock;

// A tick the output sender asked for goes ahead of the events waiting on the GUI thread.
//
// The sender's request wakes the GUI thread's event loop as any socket does, and the loop
// hands out what was already waiting before it looks at the sockets again. A mode switch
// that shows, hides and lays out a dozen windows, or the paints that follow it, is a run
// of events each short but together longer than an interval: the tick came after all of
// them and its levels left an instant late, as a repeated frame. Looked for before each
// event the loop hands out, the tick runs between any two of them, so only a single event
// longer than an interval can still hold it.
//
// Only between the events an event loop hands out, never inside one: an event's own
// handling is where the loop would not have ticked either (a handler halfway through
// rebuilding a window, a dialog's loop inside a tick), nor an event sent from code that
// runs outside every loop (the start-up in main()); there the request waits for its
// socket as it always did. Only on the clock's thread: an event delivered on another
// thread leaves the tick to the GUI thread. The one wait inside an event that ticks is
// waitTicking (TicksWhileWaiting.h), which runs nothing but the ticks.
class TicksFirst {
public:
    // The clock whose asked ticks go first; nullptr: none. The clock forgets itself here
    // when it goes.
    static void follow(OutputClock *clock);
    static OutputClock *followed() { return clock_.load(std::memory_order_acquire); }
    // How many deliveries on the clock's thread are under way, one inside the other.
    static int deliveriesUnderWay() { return depth_; }

    // Around the delivery of one event (the application's notify): before the outermost
    // delivery on the clock's thread, the asked tick runs.
    class Delivery {
    public:
        explicit Delivery(const QObject *receiver);
        ~Delivery();
        Delivery(const Delivery &) = delete;
        Delivery &operator=(const Delivery &) = delete;

    private:
        bool counted_ = false;
    };

private:
    // Read at every event on every thread; set on the GUI thread.
    static inline std::atomic<OutputClock *> clock_ {nullptr};
    // Deliveries under way on the clock's thread, nested inside each other.
    static inline int depth_ = 0;
};

// The desk's application object (QApplication for the program and the window tests,
// QCoreApplication elsewhere): every event it delivers goes through TicksFirst.
template<class Application> class TicksFirstApplication : public Application {
public:
    using Application::Application;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const TicksFirst::Delivery delivery(receiver);
        return Application::notify(receiver, event);
    }
};

} // namespace quill

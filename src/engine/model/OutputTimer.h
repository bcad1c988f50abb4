#pragma once

#include <QObject>
#include <QTimer>

namespace quill {

// The output clock's switch and interval, with the precise timer beneath them. The switch
// is what the desk turns off around work that rebuilds the tables or the interfaces and on
// again after it (start, stop, isActive); the interval is the desk's tick.
//
// The timer beneath ticks only while the switch is on and nothing else drives the ticks.
// While the output sender's instants drive them, the clock holds it: its timeouts would
// only wake the GUI thread a second time every interval to be dropped. Released, it ticks
// again at the interval, so the desk keeps its tick when the sender stops.
//
// While the output clock rests (nothing to do, OutputClock.h), the timer beneath fires
// only once a span of several intervals; the interval the desk reads stays its tick.
class OutputTimer : public QObject {
    Q_OBJECT
public:
    explicit OutputTimer(QObject *parent = nullptr);

    // On; a timer already ticking begins its interval again, as QTimer::start does.
    void start();
    void stop();
    bool isActive() const { return on_; }
    // Taken at once, held or not: ticking, the next timeout is one new interval away (a
    // span of them while resting).
    void setInterval(int ms);
    int interval() const { return intervalMs_; }
    // The timer beneath fires once every `ticks` intervals (at least 1: every interval).
    // Ticking, the next timeout is that span away from now.
    void setSpan(int ticks);
    int span() const { return span_; }
    Qt::TimerType timerType() const { return ticker_.timerType(); }

    // Held, the timer beneath does not tick whatever the switch says; the switch and the
    // interval stay as they are set meanwhile.
    void setHeld(bool held);
    bool held() const { return held_; }
    // Inside a wait that hands out no events (waitTicking): whether the timer beneath has
    // run its interval out; if so its interval begins again, as after its own timeout, and
    // the caller ticks as on timeout(). False while it is held, off or not yet due.
    bool takeDueTimeout();
    // Whether the timer beneath is ticking: on and not held.
    bool ticking() const { return ticker_.isActive(); }
    // Whether o is the timer beneath (its timeouts are the ticks).
    bool isTicker(const QObject *o) const { return o == &ticker_; }

signals:
    // The timer beneath ran its interval out.
    void timeout();

private:
    QTimer ticker_;
    int intervalMs_ = 0;
    int span_ = 1;
    bool on_ = false;
    bool held_ = false;
};

} // namespace quill

#pragma once

#include "engine/model/OutputSender.h"
#include "engine/model/OutputStep.h"
#include "engine/model/OutputTimer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <vector>

namespace quill {

class DmxOutputs;

// The one clock of the light output. Each tick of its precise timer, on the GUI thread:
// (1) the registered engines, in the order they registered (first the playbacks), (2) the output step to the
// USB-DMX interfaces and Art-Net, (3) the listeners other subsystems registered (the windows that follow the
// output, the pixel matrix, the slow chores every 26th tick, the checks of every tick), then (4) the notices
// for the operator that came up during the tick, shown once it is over. Every fade of the desk is counted in
// these ticks.
//
// A steady tick allocates nothing: engines and listeners are registered once, by their
// subsystems, and the notices only cost something when there are any.
//
// The timer is the clock's switch and its interval. While the output sender runs, the
// ticks keep the sender's instants instead of the timer's: the sender asks for each tick
// at an instant, the GUI thread runs it as soon as it is free, and its levels leave at the
// next instant (OutputSender.h), so two schedules never beat against each other. While
// the timer is off, the ticks asked for are declined. Meanwhile the precise timer beneath
// the switch is held, so that the GUI thread wakes once an interval, for the sender's
// request; when the sender stops, the timer ticks itself again.
//
// While the sender rests or is quiet (an idle desk, OutputSender.h) it asks for no ticks:
// the timer is released and ticks itself, so the GUI thread alone wakes, once an interval.
// The tick whose hand-over lets the sender rest (or be quiet) releases the timer, and the
// tick whose hand-over wakes it holds the timer again, both before the tick ends: the
// sender asks for the next tick one interval after it woke (at its next instant, quiet),
// and the GUI thread ticks about once an interval throughout.
//
// A desk with nothing to do rests. While the sender rests or is quiet and no engine or
// listener has work (hasWork: a playback whose tick moves something, a schedule testing
// its rows' times, a refresh gathered for later), a tick would only find what the one
// before found: after
// kIdleTicksBeforeRest such ticks in a row the timer fires once a span instead, the ticks
// up to the next slow chores, so the top bar's clock and the button timers keep their
// times and the GUI thread wakes a few times a second instead of every interval. Whatever
// could give an engine work reaches the GUI thread as an event (an operator's key or
// click, a MIDI message, a web press, a socket, a timer, a queued call from a thread): the
// first event for any object of the GUI thread other than what only paints ends the rest
// before it is handled, and the ticks come every interval again from there.
class OutputClock : public QObject, private OutputSender::TickRequests {
    Q_OBJECT
public:
    // The interval of a new desk; the start-up and the settings window change it.
    static constexpr int kDesignIntervalMs = 50;
    // The slow chores run on the tick the count passes this.
    static constexpr int32_t kSlowChoreTicks = 25;

    // A plain engine the clock advances at the start of every tick (the playbacks, and
    // each subsystem's own per-tick engine). Errors of what it runs are its own business:
    // it reports them and goes on; an error that still escapes is told to the operator
    // and the next engine runs.
    class Engine {
    public:
        virtual void runTick() = 0;
        // Whether a tick would change anything without an event coming first (above). An
        // engine that cannot tell has work.
        virtual bool hasWork() const { return true; }
        // The tick inside a wait that hands out no events (waitTicking): the code around the
        // wait is in the middle of an operator's save and must find the desk as it left it,
        // but for the levels. An engine that moves levels moves them on here and keeps
        // whatever else its tick would do (a step's advance and command, a window's
        // values) for carryOutWait; by default an engine waits it out.
        virtual void runTickInWait() { }
        // Once the event that waited is over, before any other event and before the next
        // tick: what runTickInWait kept is carried out, as the ticks would have.
        virtual void carryOutWait() { }

    protected:
        ~Engine() = default;
    };

    class Listener {
    public:
        virtual void outputTick() = 0;
        // A listener follows the output and the engines, which change only at a tick with
        // work or after an event; one that keeps work of its own for a later tick says so.
        virtual bool hasWork() const { return false; }

    protected:
        ~Listener() = default;
    };

    // Where in the tick a listener runs, in this order. An error in FollowOutput ends
    // that stage silently, as the output step would; an error in any later stage shows
    // " Error Updating Matrix:" with its description after the tick and skips the rest
    // of that tick's listeners, while the next tick starts afresh.
    enum class Stage {
        FollowOutput, // every tick, windows that show the output (panel, control palette)
        PixelMatrix, // every tick, the matrix cells from the live colours
        SlowChores, // on every 26th tick only: the top bar's clock, the desk's button timers
        EveryTick, // every tick, last: the desk's deferred page refresh
    };

    explicit OutputClock(DmxOutputs &outputs, QObject *parent = nullptr);
    ~OutputClock() override;

    // The precise timer: its interval is the desk's tick, switched off around work that
    // rebuilds the tables or the interfaces.
    OutputTimer &timer() { return timer_; }
    const OutputTimer &timer() const { return timer_; }

    // One tick. A tick asked for while one is running (a dialog's event loop inside it)
    // is dropped.
    void tick();
    // Whether the running sender's instants drive the ticks (above): not while it rests or
    // is quiet.
    bool drivenBySender() const;
    bool inTick() const { return inTick_; }
    // Whether the tick running now is one inside a wait (waitTicking): the engines only
    // move the levels (Engine::runTickInWait), the output step sends them, and the
    // listeners and the display refresh wait for the first tick after it.
    bool inWait() const { return inWait_; }
    // Whether ticks ran in a wait since the engines last carried out what they kept
    // (Engine::carryOutWait), and carrying it out: between two events (TicksFirst.h), or
    // at the start of the next tick.
    bool waitLeftWork() const { return waitLeftWork_; }
    // The deliveries under way (TicksFirst.h) when the wait ticked: an event delivered from
    // fewer is outside the one that waited.
    int waitDepth() const { return waitDepth_; }
    void carryOutWait();
    // GUI thread, between two events (TicksFirst.h, once tickMayBeAsked): the tick the
    // sender asked for runs now, ahead of the events waiting, rather than once they are
    // handled. Nothing when it already ran; its socket then finds nothing to answer.
    void runTickAskedAhead() { runTickAsked(); }
    // GUI thread, inside a wait that hands out no events (waitTicking): what the event
    // loop would have run for the output by now, the tick the sender asked for or, while
    // the sender rests, the clock's own tick once its timer is due, as a tick in a wait
    // (inWait).
    void tickInWait();
    // Whether the sender may have asked for a tick that has not run yet.
    bool tickMayBeAsked() const { return tickMayBeAsked_.load(std::memory_order_acquire); }
    // Ticks counted towards the slow chores since they last ran.
    int32_t choreTickCount() const { return choreTickCount_; }

    // Unchanged ticks with nothing to do after which the clock rests (above).
    static constexpr int kIdleTicksBeforeRest = 4;
    // Whether the clock rests now, how often it went to rest, and how often an event ended
    // a rest.
    bool resting() const { return resting_; }
    // Whether an engine or a listener has work for the next tick.
    bool workWaiting() const;
    uint64_t rests() const { return rests_; }
    uint64_t restsEndedByEvents() const { return restsEndedByEvents_; }

    // An engine is registered once, by itself or by whoever makes it, and runs after the
    // engines registered before it; its owner removes it before it goes. Registered or
    // removed inside a tick, it takes effect from the next tick on.
    void addEngine(Engine *engine);
    void removeEngine(Engine *engine);
    size_t engineCount() const;
    // A listener is registered once and runs after those registered before it in the
    // same stage; its owner removes it before it goes.
    void addListener(Stage stage, Listener *listener);
    void removeListener(Listener *listener);
    size_t listenerCount() const;

    // A message meant for the operator: shown at once outside the tick. Inside the tick,
    // where nothing may wait on a dialog, it is queued and shown after the tick, once for
    // as long as the same failure repeats tick after tick.
    void reportToOperator(const QString &text);
    // Notices waiting to be shown.
    const QStringList &queuedNotices() const { return queuedNotices_; }

    const OutputStep &outputStep() const { return step_; }
    // The sender the output step hands its levels to while it runs (OutputSender.h), and
    // that asks this clock for its ticks; each tick tells it the timer's interval.
    // nullptr: the step sends on the GUI thread. Not while a sender runs.
    void setSender(OutputSender *sender);

    // Back to a new desk: timer off at the design interval, no count, no notices. The
    // engines and the listeners stay; each goes with its owner.
    void reset();

private:
    // The sender's thread, at an instant: wakes the GUI thread for the tick.
    void tickWanted() override;
    // GUI thread: the sender's instants take over the ticks from the timer, or give them
    // back.
    void senderStarted() override { holdTimerWhileDriven(); }
    void senderStopped() override { holdTimerWhileDriven(); }
    // The timer ticks while the sender rests.
    bool ticksUnasked() const override { return true; }
    void holdTimerWhileDriven() { timer_.setHeld(drivenBySender()); }
    // After a tick of the timer: rests, or ticks on at the interval (above).
    void restOrTickOn();
    bool mayRest() const;
    void enterRest();
    void leaveRest();
    // The first event that could give an engine work ends a rest.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Queued by the event that ended a rest: runs once it has been handled.
    void tickAfterWake();
    // GUI thread: the tick the sender asked for, or its decline.
    void runTickAsked();
    void timerTicked();

    struct Entry {
        Stage stage;
        Listener *listener;
    };
    // Runs the listeners of one stage; an error ends it and passes on.
    void runStage(Stage stage);
    void runEngines();
    void carryOutEngines();
    void runListeners();
    void endTick();
    void showQueuedNotices();
    void insertListener(const Entry &entry);

    DmxOutputs &outputs_;
    OutputTimer timer_;
    // The sender's requests: it counts up an eventfd, which wakes the GUI thread's event
    // loop without an allocation or a lock on the sender's side. -1 and no notifier when
    // the system gave none: the timer then ticks as without a sender.
    int tickAskedFd_ = -1;
    QSocketNotifier *tickAsked_ = nullptr;
    // Set by the sender after each request, so that the GUI thread can look for one
    // between events without reading the eventfd each time; the eventfd's count says
    // whether one is really waiting.
    std::atomic<bool> tickMayBeAsked_ {false};
    OutputStep step_;
    // In registration order; an engine removed during a tick leaves a gap until it ends.
    std::vector<Engine *> engines_;
    std::vector<Engine *> enginesAdded_;
    // By stage, in registration order within a stage.
    std::vector<Entry> listeners_;
    // Registered or removed while a tick runs: merged once it is over.
    std::vector<Entry> added_;
    bool removedInTick_ = false;
    int32_t choreTickCount_ = 0;
    bool inTick_ = false;
    bool inWait_ = false;
    bool waitLeftWork_ = false;
    int waitDepth_ = 0;
    int idleTicks_ = 0;
    // When the timer last ticked (invalid before its first tick).
    QElapsedTimer lastTimerTick_;
    bool resting_ = false;
    uint64_t rests_ = 0;
    uint64_t restsEndedByEvents_ = 0;
    // Notices waiting for the end of the tick, and those reported on an earlier tick
    // whose failure is still repeating.
    QStringList queuedNotices_;
    QStringList noticesThisTick_;
    QStringList repeatingNotices_;
    bool noticeReportPosted_ = false;
};

// The desk's one output clock, over dmxOutputs(). It lives for the whole process.
OutputClock &outputClock();

// A listener that calls one member function of its owner; it registers itself when it
// is made and removes itself when it goes, so a window that holds one as a member is
// heard by the clock exactly as long as it lives.
template<class Owner> class ClockChore final : public OutputClock::Listener {
public:
    using Chore = void (Owner::*)();
    // Whether the owner keeps work for a later tick (OutputClock::Listener::hasWork).
    using Busy = bool (Owner::*)() const;
    ClockChore(OutputClock &clock, OutputClock::Stage stage, Owner &owner, Chore chore, Busy busy = nullptr)
        : clock_(clock)
        , owner_(owner)
        , chore_(chore)
        , busy_(busy)
    {
        clock_.addListener(stage, this);
    }
    ~ClockChore() { clock_.removeListener(this); }
    ClockChore(const ClockChore &) = delete;
    ClockChore &operator=(const ClockChore &) = delete;

    void outputTick() override { (owner_.*chore_)(); }
    bool hasWork() const override { return busy_ && (owner_.*busy_)(); }

private:
    OutputClock &clock_;
    Owner &owner_;
    Chore chore_;
    Busy busy_;
};

} // namespace quill

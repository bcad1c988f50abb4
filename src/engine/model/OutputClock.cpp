#include "engine/model/OutputClock.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DisplayRefresh.h"
#include "cuelist/model/PlaybackSet.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputSender.h"
#include "engine/model/TicksFirst.h"
#include "platform/model/DialogService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>

#include <algorithm>
#include <exception>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace quill {

OutputClock::OutputClock(DmxOutputs &outputs, QObject *parent)
    : QObject(parent)
    , outputs_(outputs)
{
    setObjectName(QStringLiteral("outputClock"));
    timer_.setInterval(kDesignIntervalMs);
    connect(&timer_, &OutputTimer::timeout, this, &OutputClock::timerTicked);
    tickAskedFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (tickAskedFd_ >= 0) {
        tickAsked_ = new QSocketNotifier(tickAskedFd_, QSocketNotifier::Read, this);
        connect(tickAsked_, &QSocketNotifier::activated, this, &OutputClock::runTickAsked);
    }
}

OutputClock::~OutputClock()
{
    if (TicksFirst::followed() == this)
        TicksFirst::follow(nullptr);
    leaveRest();
    timer_.stop();
    if (OutputSender *sender = step_.sender()) {
        // A sender left running would ask a clock that is gone.
        if (sender->tickRequests() == this) {
            sender->stop();
            sender->setTickRequests(nullptr);
        }
    }
    delete tickAsked_;
    if (tickAskedFd_ >= 0)
        ::close(tickAskedFd_);
}

void OutputClock::setSender(OutputSender *sender)
{
    if (OutputSender *old = step_.sender(); old && old->tickRequests() == this)
        old->setTickRequests(nullptr);
    step_.setSender(sender);
    if (sender && tickAsked_)
        sender->setTickRequests(this);
    holdTimerWhileDriven();
}

bool OutputClock::drivenBySender() const
{
    const OutputSender *sender = step_.sender();
    return tickAsked_ && sender && sender->running() && sender->tickRequests() == this
        && !sender->asksNoTicks();
}

void OutputClock::tickWanted()
{
    // Never blocks: the count only grows until the GUI thread reads it.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(tickAskedFd_, &one, sizeof one);
    // After the count: whoever sees the hint finds the request in the count.
    tickMayBeAsked_.store(true, std::memory_order_release);
}

void OutputClock::runTickAsked()
{
    tickMayBeAsked_.exchange(false);
    // The socket's wake for a request that already ran ahead of the queue (TicksFirst.h)
    // finds the count read: a second tick would be one the sender never asked for.
    uint64_t asked = 0;
    if (::read(tickAskedFd_, &asked, sizeof asked) != sizeof asked || asked == 0)
        return;
    OutputSender *sender = step_.sender();
    if (!sender)
        return;
    const uint64_t before = sender->handOvers();
    // The timer's own ticks would be dropped while the sender's requests come.
    holdTimerWhileDriven();
    if (timer_.isActive() && drivenBySender())
        tick();
    // Switched off, re-entered, or a step that ended before its hand-over: the sender
    // asks again at its next instant rather than wait for levels that will not come.
    if (sender->handOvers() == before)
        sender->tickDeclined();
    else if (!inTick_ && !inWait_)
        displayRefresh().afterTick(timer_.interval());
}

void OutputClock::tickInWait()
{
    const bool outer = std::exchange(inWait_, true);
    const auto restored = qScopeGuard([this, outer] { inWait_ = outer; });
    const int depth = TicksFirst::deliveriesUnderWay();
    waitDepth_ = waitLeftWork_ ? std::min(waitDepth_, depth) : depth;
    waitLeftWork_ = true;
    if (tickMayBeAsked())
        runTickAsked();
    else if (timer_.takeDueTimeout())
        timerTicked();
}

void OutputClock::timerTicked()
{
    // The sender's instants drive the ticks while it runs; the timer only keeps the switch,
    // and is held from now on.
    if (drivenBySender()) {
        leaveRest();
        holdTimerWhileDriven();
        return;
    }
    // The ticks a rest's span skipped count towards the slow chores, so they run when
    // they would have run: the span ends on the tick they are due.
    const int span = timer_.span();
    if (span > 1)
        choreTickCount_ = std::min(choreTickCount_ + span - 1, kSlowChoreTicks);
    tick();
    // A tick run from a dialog's event loop inside another tick leaves the refresh and the
    // rest to the event loop.
    if (inTick_)
        return;
    lastTimerTick_.start();
    if (!inWait_)
        displayRefresh().afterTick(timer_.interval() * span);
    restOrTickOn();
}

bool OutputClock::mayRest() const
{
    // Only a running sender that rests or is quiet keeps Art-Net's keep-alive and the
    // interfaces' frames, and sends a change once it is handed over; without one each tick
    // sends the levels itself.
    const OutputSender *sender = step_.sender();
    if (!tickAsked_ || !sender || !sender->running() || sender->tickRequests() != this
        || !sender->asksNoTicks())
        return false;
    if (!timer_.isActive() || !queuedNotices_.isEmpty() || !enginesAdded_.empty() || !added_.empty()
        || !QCoreApplication::instance())
        return false;
    return !workWaiting();
}

bool OutputClock::workWaiting() const
{
    return std::any_of(engines_.begin(), engines_.end(), [](const Engine *e) { return e && e->hasWork(); })
        || std::any_of(listeners_.begin(), listeners_.end(),
            [](const Entry &e) { return e.listener && e.listener->hasWork(); });
}

void OutputClock::restOrTickOn()
{
    if (!mayRest()) {
        leaveRest();
        return;
    }
    if (!resting_ && ++idleTicks_ < kIdleTicksBeforeRest)
        return;
    enterRest();
}

void OutputClock::enterRest()
{
    if (!resting_) {
        resting_ = true;
        ++rests_;
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Up to the tick the slow chores are due on.
    timer_.setSpan(kSlowChoreTicks + 1 - choreTickCount_);
}

void OutputClock::leaveRest()
{
    idleTicks_ = 0;
    if (!resting_)
        return;
    resting_ = false;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // The part of the span that went by counts towards the slow chores as ticks would have.
    const int interval = std::max(timer_.interval(), 1);
    if (lastTimerTick_.isValid())
        choreTickCount_
            = std::min<int64_t>(choreTickCount_ + lastTimerTick_.elapsed() / interval, kSlowChoreTicks);
    timer_.setSpan(1);
}

bool OutputClock::eventFilter(QObject *watched, QEvent *event)
{
    if (!resting_)
        return false;
    switch (event->type()) {
    // What only paints changes no engine: the rest's own repaints (the top bar's clock)
    // would otherwise end it.
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
        return false;
    case QEvent::Timer:
        if (timer_.isTicker(watched) || watched == &displayRefresh().timer())
            return false;
        break;
    default:
        break;
    }
    ++restsEndedByEvents_;
    leaveRest();
    // The tick after the event, rather than an interval on: a press on a resting desk is
    // as quick to light the stage as on one awake.
    QMetaObject::invokeMethod(this, &OutputClock::tickAfterWake, Qt::QueuedConnection);
    return false;
}

void OutputClock::tickAfterWake()
{
    if (resting_ || inTick_ || !timer_.isActive() || drivenBySender())
        return;
    // The ticks go on an interval apart from this one.
    timer_.start();
    timerTicked();
}

void OutputClock::insertListener(const Entry &entry)
{
    const auto after = std::upper_bound(listeners_.begin(), listeners_.end(), entry.stage,
        [](Stage stage, const Entry &e) { return stage < e.stage; });
    listeners_.insert(after, entry);
}

void OutputClock::addListener(Stage stage, Listener *listener)
{
    if (!listener)
        return;
    // Inserting into the list the tick is walking would run a listener twice or skip one.
    if (inTick_)
        added_.push_back({stage, listener});
    else
        insertListener({stage, listener});
}

void OutputClock::removeListener(Listener *listener)
{
    std::erase_if(added_, [listener](const Entry &e) { return e.listener == listener; });
    for (Entry &e : listeners_) {
        if (e.listener == listener)
            e.listener = nullptr;
    }
    if (inTick_)
        removedInTick_ = true;
    else
        std::erase_if(listeners_, [](const Entry &e) { return !e.listener; });
}

void OutputClock::addEngine(Engine *engine)
{
    if (!engine || std::find(engines_.begin(), engines_.end(), engine) != engines_.end()
        || std::find(enginesAdded_.begin(), enginesAdded_.end(), engine) != enginesAdded_.end())
        return;
    // Appending to the list the tick is walking could move it under the walk.
    if (inTick_)
        enginesAdded_.push_back(engine);
    else
        engines_.push_back(engine);
}

void OutputClock::removeEngine(Engine *engine)
{
    std::erase(enginesAdded_, engine);
    for (Engine *&e : engines_) {
        if (e == engine)
            e = nullptr;
    }
    if (inTick_)
        removedInTick_ = true;
    else
        std::erase(engines_, nullptr);
}

size_t OutputClock::engineCount() const
{
    return size_t(std::count_if(engines_.begin(), engines_.end(), [](const Engine *e) { return e; }))
        + enginesAdded_.size();
}

void OutputClock::runEngines()
{
    // By index: an engine may register another while it runs, which waits for the next tick.
    for (size_t i = 0; i < engines_.size(); ++i) {
        Engine *engine = engines_[i];
        if (!engine)
            continue;
        try {
            if (inWait_)
                engine->runTickInWait();
            else
                engine->runTick();
        } catch (const std::exception &e) {
            // The engine reports the errors of what it runs itself; this is the last guard
            // that keeps the output going.
            reportToOperator(describeError(e));
        }
    }
}

void OutputClock::carryOutEngines()
{
    waitLeftWork_ = false;
    for (size_t i = 0; i < engines_.size(); ++i) {
        Engine *engine = engines_[i];
        if (!engine)
            continue;
        try {
            engine->carryOutWait();
        } catch (const std::exception &e) {
            reportToOperator(describeError(e));
        }
    }
}

void OutputClock::carryOutWait()
{
    // Inside a tick (a dialog's loop in it) the tick's end carries it out.
    if (!waitLeftWork_ || inTick_ || inWait_)
        return;
    // As a tick: a dialog's loop opened by a step command inside drops the ticks asked
    // meanwhile, and the notices wait for its end.
    inTick_ = true;
    carryOutEngines();
    endTick();
}

size_t OutputClock::listenerCount() const
{
    const auto held
        = std::count_if(listeners_.begin(), listeners_.end(), [](const Entry &e) { return e.listener; });
    return size_t(held) + added_.size();
}

void OutputClock::runStage(Stage stage)
{
    // The list is sorted by stage: the first entry of the stage, then on while it lasts.
    auto it = std::lower_bound(
        listeners_.begin(), listeners_.end(), stage, [](const Entry &e, Stage s) { return e.stage < s; });
    for (; it != listeners_.end() && it->stage == stage; ++it) {
        if (it->listener)
            it->listener->outputTick();
    }
}

void OutputClock::runListeners()
{
    try {
        runStage(Stage::FollowOutput);
    } catch (const std::exception &) {
        // Like the output step itself: the windows follow again on the next tick.
    }

    try {
        runStage(Stage::PixelMatrix);
        ++choreTickCount_;
        if (choreTickCount_ > kSlowChoreTicks) {
            runStage(Stage::SlowChores);
            choreTickCount_ = 0;
        }
        runStage(Stage::EveryTick);
    } catch (const std::exception &e) {
        reportToOperator(QStringLiteral(" Error Updating Matrix:") + describeError(e));
    }
}

void OutputClock::tick()
{
    // A dialog's event loop inside a tick would deliver the next tick into this one.
    if (inTick_)
        return;
    inTick_ = true;

    if (waitLeftWork_ && !inWait_)
        carryOutEngines();
    runEngines();

    if (OutputSender *sender = step_.sender())
        sender->setIntervalMs(timer_.interval());
    try {
        step_.run(desk(), outputs_);
    } catch (const std::exception &) {
        // The step ends for this tick without a word; the next tick starts over.
    }
    // The hand-over may have let the sender rest or woken it: the timer ticks from now on
    // while it rests, and is held while it asks.
    holdTimerWhileDriven();

    if (!inWait_) {
        runListeners();
    } else {
        // The windows that follow the output catch up on the first tick after the wait, and
        // the slow chores come due on it if they fell due inside.
        choreTickCount_ = std::min(choreTickCount_ + 1, kSlowChoreTicks);
    }

    // An interface that failed inside the step is taken down now that nothing walks the
    // collection any more.
    try {
        outputs_.deliverInterfaceFailure();
    } catch (const std::exception &e) {
        reportToOperator(describeError(e));
    }

    endTick();
}

void OutputClock::endTick()
{
    inTick_ = false;
    if (removedInTick_) {
        removedInTick_ = false;
        std::erase_if(listeners_, [](const Entry &e) { return !e.listener; });
        std::erase(engines_, nullptr);
    }
    if (!enginesAdded_.empty()) {
        engines_.insert(engines_.end(), enginesAdded_.begin(), enginesAdded_.end());
        enginesAdded_.clear();
    }
    if (!added_.empty()) {
        for (const Entry &e : std::exchange(added_, {}))
            insertListener(e);
    }

    // A failure that did not come back on this tick is over; should it come again it is
    // reported again.
    if (!noticesThisTick_.isEmpty() || !repeatingNotices_.isEmpty()) {
        repeatingNotices_.swap(noticesThisTick_);
        noticesThisTick_.clear();
    }
    if (!queuedNotices_.isEmpty() && !noticeReportPosted_) {
        noticeReportPosted_ = true;
        QMetaObject::invokeMethod(this, &OutputClock::showQueuedNotices, Qt::QueuedConnection);
    }
}

void OutputClock::reportToOperator(const QString &text)
{
    if (!inTick_) {
        showMessage(text);
        return;
    }
    if (!noticesThisTick_.contains(text))
        noticesThisTick_ << text;
    if (!repeatingNotices_.contains(text) && !queuedNotices_.contains(text))
        queuedNotices_ << text;
}

void OutputClock::showQueuedNotices()
{
    noticeReportPosted_ = false;
    const QStringList notices = std::exchange(queuedNotices_, {});
    for (const QString &text : notices)
        showMessage(text);
}

void OutputClock::reset()
{
    leaveRest();
    timer_.stop();
    timer_.setInterval(kDesignIntervalMs);
    choreTickCount_ = 0;
    inTick_ = false;
    queuedNotices_.clear();
    noticesThisTick_.clear();
    repeatingNotices_.clear();
    // A report already posted finds the queue empty.
}

OutputClock &outputClock()
{
    // Never destroyed: its timer must not outlive the application object it belongs to,
    // and the listeners of windows still alive at exit keep pointing at it.
    static OutputClock *const clock = [] {
        auto *c = new OutputClock(dmxOutputs());
        c->setSender(&outputSender());
        // The playbacks run first on every tick, before any other engine registers.
        playbackSet().attach(c);
        return c;
    }();
    return *clock;
}

} // namespace quill

#include "engine/model/OutputSender.h"

#include "engine/model/DmxOutputs.h"
#include "platform/model/ArtNetOutput.h"

#include <algorithm>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

namespace quill {
namespace {

thread_local bool tOnSenderThread = false;

// Low among real-time priorities: above every ordinary thread, below the system's own.
constexpr int kRealTimePriority = 10;

} // namespace

OutputSender::OutputSender(DmxOutputs &outputs)
    : outputs_(outputs)
    , intervalMs_(50)
{
}

OutputSender::~OutputSender()
{
    stop();
}

bool OutputSender::onSenderThread()
{
    return tOnSenderThread;
}

void OutputSender::setIntervalMs(int intervalMs)
{
    intervalMs_.store(std::max(intervalMs, 1), std::memory_order_relaxed);
}

void OutputSender::reserve(int32_t channels)
{
    const size_t n = size_t(std::max(channels, 0));
    if (!running()) {
        // Nobody else touches the frames: each grows now, and nothing need wait.
        for (OutputFrame &f : frames_) {
            if (f.levels.size() < n)
                f.levels.resize(n);
        }
        spares_ = {};
        return;
    }
    OutputFrame &back = frames_[size_t(back_)];
    if (back.levels.size() < n)
        back.levels.resize(n);
    // Buffers left too small (a frame's old one, or made for fewer channels) are given
    // back here, and new ones wait for the frames that are still too small.
    size_t tooSmall = 0;
    for (int i = 0; i < 3; ++i)
        tooSmall += i != back_ && frames_[size_t(i)].levels.size() < n ? 1 : 0;
    for (std::vector<int32_t> &spare : spares_) {
        if (spare.size() >= n && tooSmall > 0) {
            --tooSmall;
            continue;
        }
        if (tooSmall > 0) {
            spare = std::vector<int32_t>(n);
            --tooSmall;
        } else {
            spare = {};
        }
    }
}

void OutputSender::growBackFrame(size_t channels)
{
    OutputFrame &frame = frames_[size_t(back_)];
    for (std::vector<int32_t> &spare : spares_) {
        if (spare.size() >= channels) {
            // A swap, no allocation: the frame's levels are all copied anew below.
            frame.levels.swap(spare);
            frame.levelsVersion = 0;
            frame.channels = 0;
            return;
        }
    }
}

void OutputSender::start(int intervalMs)
{
    if (running())
        return;
    setIntervalMs(intervalMs);
    startIntervalMs_ = this->intervalMs();
    realTimeGranted_.store(false, std::memory_order_relaxed);
    // Levels an earlier run sent are stale by now; those handed over since still go. A
    // tick that run asked for and never had answered is asked for again.
    haveFrame_ = false;
    sentInRun_ = false;
    // A run begins awake, asking for its ticks; it rests again once the levels stand still.
    restingSide_ = false;
    justWoke_ = false;
    quietSide_ = false;
    keepAliveDueMs_ = -1;
    sendingResting_.store(false, std::memory_order_relaxed);
    unchangedHandOvers_ = 0;
    state_.fetch_and(~(kAsked | kRest | kQuiet), std::memory_order_relaxed);
    rests_.store(0, std::memory_order_relaxed);
    restWakes_.store(0, std::memory_order_relaxed);
    framesSent_.store(0, std::memory_order_relaxed);
    framesRepeated_.store(0, std::memory_order_relaxed);
    ticksSkipped_.store(0, std::memory_order_relaxed);
    framesDropped_.store(0, std::memory_order_relaxed);
    lateWakes_.store(0, std::memory_order_relaxed);
    {
        const std::lock_guard lock(wakeMutex_);
        stopping_ = false;
        doorbell_ = false;
    }
    thread_ = std::thread(&OutputSender::run, this);
    if (TickRequests *requests = tickRequests())
        requests->senderStarted();
}

void OutputSender::stop()
{
    if (!running())
        return;
    {
        const std::lock_guard lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (TickRequests *requests = tickRequests())
        requests->senderStopped();
}

void OutputSender::handOver(
    const DeskState &d, const DmxOutputs &outputs, int32_t channels, uint64_t levelsVersion)
{
    if (frames_[size_t(back_)].levels.size() < size_t(std::max(channels, 0)))
        growBackFrame(size_t(channels));
    OutputFrame &frame = frames_[size_t(back_)];
    if (levelsVersion != 0 && frame.levelsVersion == levelsVersion && frame.channels == channels) {
        captureOutputSwitches(outputs, frame);
    } else {
        captureOutputFrame(d, outputs, channels, frame);
        frame.levelsVersion = levelsVersion;
    }
    frame.tick = ++handOvers_;
    // Unchanged: the same levels (by their number; 0 never matches), channels and switches
    // as the hand-over before.
    const bool same = levelsVersion != 0 && levelsVersion == lastVersion_ && frame.channels == lastChannels_
        && frame.copySlots == lastCopySlots_ && frame.usb == lastUsb_ && frame.artNet == lastArtNet_;
    lastVersion_ = levelsVersion;
    lastChannels_ = frame.channels;
    lastCopySlots_ = frame.copySlots;
    lastUsb_ = frame.usb;
    lastArtNet_ = frame.artNet;
    unchangedHandOvers_ = same ? std::min(unchangedHandOvers_ + 1, kRestAfterTicks) : 0;
    const int still = unchangedHandOvers_ >= kRestAfterTicks ? stillness(frame) : 0;
    // Release: the sender that takes this frame sees every level written above. The tick
    // asked for is answered with it, and the rest or the quiet begins or ends with it.
    const int before = state_.exchange(back_ | kFresh | still, std::memory_order_acq_rel);
    back_ = before & kIndex;
    // A sender that may be resting wakes for a change; one that had not yet seen the rest
    // finds the doorbell stale and goes on.
    if ((before & kRest) && !(still & kRest))
        ringDoorbell();
}

int OutputSender::stillness(const OutputFrame &frame)
{
    // Nobody may be left without ticks.
    const TickRequests *requests = tickRequests();
    if (!requests || !requests->ticksUnasked())
        return 0;
    // An interface needs its frame every instant.
    if (frame.usb)
        return kQuiet;
    int wakeMs = restWakeLimitMs_;
    if (frame.artNet) {
        // Without a keep-alive Art-Net sends every universe at every tick.
        const int32_t keepAlive = artNetOutput().keepAlive();
        if (keepAlive <= 0)
            return kQuiet;
        wakeMs = std::min(wakeMs, std::max(keepAlive / 4, 1));
    }
    restWakeMs_.store(wakeMs, std::memory_order_relaxed);
    return kRest;
}

void OutputSender::ringDoorbell()
{
    {
        const std::lock_guard lock(wakeMutex_);
        doorbell_ = true;
    }
    wake_.notify_all();
}

void OutputSender::outputsRestarted()
{
    if (running() && resting())
        ringDoorbell();
}

void OutputSender::tickDeclined()
{
    state_.fetch_and(~kAsked, std::memory_order_acq_rel);
}

void OutputSender::askFirstTick()
{
    if (state_.fetch_or(kAsked, std::memory_order_acq_rel) & kAsked)
        return;
    if (TickRequests *requests = tickRequests())
        requests->tickWanted();
}

void OutputSender::runInstant()
{
    if (running())
        return;
    if (restingSide_)
        atRestWake();
    else
        atInstant(false);
}

void OutputSender::atInstant(bool finalFrame)
{
    // Taking the newest levels and asking for the next tick are one exchange: a hand-over
    // that comes meanwhile is either taken now or answers the tick asked for now, so it
    // can never be overwritten by that tick before an instant took it. The rest is read in
    // the same exchange: a hand-over after it that ends the rest rings the doorbell.
    int state = state_.load(std::memory_order_acquire);
    bool fresh = false;
    bool ask = false;
    bool rest = false;
    bool quiet = false;
    for (;;) {
        fresh = (state & kFresh) != 0;
        rest = (state & kRest) != 0;
        quiet = (state & kQuiet) != 0;
        ask = !finalFrame && !rest && !quiet && !(state & kAsked);
        const int kept = fresh ? front_ : (state & kIndex);
        const int next = kept | (state & (kRest | kQuiet)) | ((ask || (state & kAsked)) ? kAsked : 0);
        if (state_.compare_exchange_weak(state, next, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    if (fresh) {
        front_ = state & kIndex;
        haveFrame_ = true;
    }
    // The instant after a rest repeats nothing: the wake sent those levels already.
    const bool repeat = !finalFrame && !justWoke_;
    justWoke_ = false;
    // Repeats while quiet are meant, and the ticks the timer handed over meanwhile were
    // never asked for: neither counts, nor does the frame that ends the quiet.
    const bool counted = !restingSide_ && !quiet && !quietSide_;
    quietSide_ = quiet;
    if (haveFrame_ && (fresh || repeat))
        send(frames_[size_t(front_)], finalFrame, counted);
    if (rest && !finalFrame && !restingSide_)
        enterRest();
    // Woken only once the frame has left: a GUI thread woken on the sender's processor
    // could otherwise hold the frame back for as long as its tick runs.
    if (ask) {
        if (TickRequests *requests = tickRequests())
            requests->tickWanted();
    }
}

bool OutputSender::atRestWake()
{
    // Takes the newest levels, if any came, and leaves the rest and the request as they are.
    int state = state_.load(std::memory_order_acquire);
    bool fresh = false;
    for (;;) {
        fresh = (state & kFresh) != 0;
        const int kept = fresh ? front_ : (state & kIndex);
        const int next = kept | (state & (kRest | kQuiet | kAsked));
        if (state_.compare_exchange_weak(state, next, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    if (fresh) {
        front_ = state & kIndex;
        haveFrame_ = true;
    }
    const bool ended = !(state & kRest);
    // Counted before the frame, which a waiter may be watching for.
    if (!ended)
        restWakes_.fetch_add(1, std::memory_order_relaxed);
    // At once: changed levels, or, resting on, the same ones for Art-Net's keep-alive
    // (the output sends only the universes whose keep-alive ran out).
    const bool sent = haveFrame_ && send(frames_[size_t(front_)], false, false);
    if (!ended)
        return false;
    restingSide_ = false;
    // Dropped (the devices were held), the next instant sends them after all.
    justWoke_ = sent;
    sendingResting_.store(false, std::memory_order_release);
    return true;
}

void OutputSender::enterRest()
{
    restingSide_ = true;
    sendingResting_.store(true, std::memory_order_release);
    {
        const std::lock_guard lock(sentMutex_);
        rests_.fetch_add(1, std::memory_order_release);
    }
    sent_.notify_all();
}

bool OutputSender::send(const OutputFrame &frame, bool finalFrame, bool counted)
{
    const auto halfInterval = std::chrono::microseconds(int64_t(intervalMs()) * 500);
    // The GUI thread may be inside an exchange with an interface: past half an interval
    // this frame is given up, so that the next one still leaves on its instant. Mostly the
    // lock is free, and taking it then needs no reading of the clock.
    std::unique_lock devices(outputs_.deviceMutex(), std::defer_lock);
    if (!devices.try_lock()
        && !devices.try_lock_until(Clock::now() + (finalFrame ? halfInterval * 4 : halfInterval))) {
        framesDropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    try {
        sendOutputFrame(frame, outputs_, usb_, false);
        // When Art-Net's next keep-alive is due, for a sender that rests until then.
        keepAliveDueMs_ = frame.artNet && outputs_.artNetEnabled ? artNetOutput().keepAliveDueMs() : -1;
    } catch (...) {
        // Like the output step on the GUI thread: a frame that fails ends silently, and
        // the next one starts over.
        keepAliveDueMs_ = -1;
    }
    devices.unlock();
    const uint64_t last = lastTickSent_.load(std::memory_order_relaxed);
    if (counted && sentInRun_ && frame.tick == last)
        framesRepeated_.fetch_add(1, std::memory_order_relaxed);
    else if (counted && sentInRun_ && frame.tick > last + 1)
        ticksSkipped_.fetch_add(frame.tick - last - 1, std::memory_order_relaxed);
    sentInRun_ = true;
    lastTickSent_.store(frame.tick, std::memory_order_release);
    {
        const std::lock_guard lock(sentMutex_);
        framesSent_.fetch_add(1, std::memory_order_release);
    }
    sent_.notify_all();
    return true;
}

void OutputSender::run()
{
    tOnSenderThread = true;
    // Named, so that top, perf and the measuring tool tell the frames' thread from the
    // GUI thread, which bears the program's name.
    (void)pthread_setname_np(pthread_self(), "output sender");
    // The kernel may otherwise let a timed wait run on by its default slack.
    (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // A modest real-time priority where the system grants one (a console set up for it, or
    // a desk running with the capability), so that a busy machine does not push the frames
    // back; the thread sleeps but for the sends of a frame. Refused, it runs as any thread.
    if (realTime_) {
        sched_param realTime {};
        realTime.sched_priority = kRealTimePriority;
        realTimeGranted_.store(
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0, std::memory_order_relaxed);
    }
    // The first tick is asked for now; its levels leave at the first instant, one
    // interval on, with those handed over before the start.
    auto next = Clock::now();
    askFirstTick();
    std::unique_lock wake(wakeMutex_);
    // The first instant is the start's interval on, whatever a tick set since the start.
    auto firstInterval = std::optional(std::chrono::milliseconds(startIntervalMs_));
    for (;;) {
        if (restingSide_) {
            // Asleep but for a change, the keep-alive and the stop: until Art-Net's next
            // keep-alive is due (a universe then leaves on its keep-alive to the
            // millisecond), or a wake period on where the output cannot tell.
            const auto rest = std::chrono::milliseconds(
                restMs(restWakeMs_.load(std::memory_order_relaxed), keepAliveDueMs_));
            wake_.wait_for(wake, rest, [this] { return stopping_ || doorbell_; });
            if (stopping_)
                break;
            doorbell_ = false;
            const auto woke = Clock::now();
            wake.unlock();
            // Awake again, the instants run from the wake: the next tick is asked for one
            // interval on, as the GUI thread ran one just now.
            if (atRestWake()) {
                next = woke;
                firstInterval.reset();
            }
            wake.lock();
            continue;
        }
        const auto interval = firstInterval.value_or(std::chrono::milliseconds(intervalMs()));
        firstInterval.reset();
        next += interval;
        if (wake_.wait_until(wake, next, [this] { return stopping_; }))
            break;
        const auto now = Clock::now();
        if (now - next > interval) {
            // Woken more than a whole interval late (the machine stalled): a burst of the
            // frames missed would help no fixture, so the count starts again from now.
            lateWakes_.fetch_add(1, std::memory_order_relaxed);
            next = now;
        }
        // Awake anyway: a doorbell rung meanwhile is answered by this instant's exchange.
        doorbell_ = false;
        wake.unlock();
        atInstant(false);
        wake.lock();
    }
    wake.unlock();
    // The levels the last tick handed over still leave, blackout on exit among them.
    atInstant(true);
    restingSide_ = false;
    sendingResting_.store(false, std::memory_order_release);
    tOnSenderThread = false;
}

bool OutputSender::waitForFrames(uint64_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(sentMutex_);
    return sent_.wait_for(
        lock, timeout, [&] { return framesSent_.load(std::memory_order_acquire) >= count; });
}

bool OutputSender::waitForRests(uint64_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(sentMutex_);
    return sent_.wait_for(lock, timeout, [&] { return rests_.load(std::memory_order_acquire) >= count; });
}

OutputSender &outputSender()
{
    // Never destroyed, like the output clock: the program stops it before it returns, and
    // a thread still running at exit must not find its outputs destroyed under it.
    static OutputSender *const sender = new OutputSender(dmxOutputs());
    return *sender;
}

} // namespace quill

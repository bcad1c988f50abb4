#include "engine/OutputSender.h"

#include "engine/DmxOutputs.h"

#include <algorithm>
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
    if (running())
        return;
    for (OutputFrame &f : frames_) {
        if (f.levels.size() < size_t(std::max(channels, 0)))
            f.levels.resize(size_t(channels));
    }
}

void OutputSender::start(int intervalMs)
{
    if (running())
        return;
    setIntervalMs(intervalMs);
    realTimeGranted_.store(false, std::memory_order_relaxed);
    // Levels an earlier run sent are stale by now; those handed over since still go. A
    // tick that run asked for and never had answered is asked for again.
    haveFrame_ = false;
    sentInRun_ = false;
    state_.fetch_and(~kAsked, std::memory_order_relaxed);
    framesSent_.store(0, std::memory_order_relaxed);
    framesRepeated_.store(0, std::memory_order_relaxed);
    ticksSkipped_.store(0, std::memory_order_relaxed);
    framesDropped_.store(0, std::memory_order_relaxed);
    lateWakes_.store(0, std::memory_order_relaxed);
    {
        const std::lock_guard lock(wakeMutex_);
        stopping_ = false;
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
    OutputFrame &frame = frames_[size_t(back_)];
    if (levelsVersion != 0 && frame.levelsVersion == levelsVersion && frame.channels == channels) {
        captureOutputSwitches(outputs, frame);
    } else {
        captureOutputFrame(d, outputs, channels, frame);
        frame.levelsVersion = levelsVersion;
    }
    frame.tick = ++handOvers_;
    // Release: the sender that takes this frame sees every level written above. The tick
    // asked for is answered with it.
    back_ = state_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex;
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
    if (!running())
        atInstant(false);
}

void OutputSender::atInstant(bool finalFrame)
{
    // Taking the newest levels and asking for the next tick are one exchange: a hand-over
    // that comes meanwhile is either taken now or answers the tick asked for now, so it
    // can never be overwritten by that tick before an instant took it.
    int state = state_.load(std::memory_order_acquire);
    bool fresh = false;
    bool ask = false;
    for (;;) {
        fresh = (state & kFresh) != 0;
        ask = !finalFrame && !(state & kAsked);
        const int kept = fresh ? front_ : (state & kIndex);
        const int next = kept | ((ask || (state & kAsked)) ? kAsked : 0);
        if (state_.compare_exchange_weak(state, next, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    if (fresh) {
        front_ = state & kIndex;
        haveFrame_ = true;
    }
    if (haveFrame_ && (fresh || !finalFrame))
        send(frames_[size_t(front_)], finalFrame);
    // Woken only once the frame has left: a GUI thread woken on the sender's processor
    // could otherwise hold the frame back for as long as its tick runs.
    if (ask) {
        if (TickRequests *requests = tickRequests())
            requests->tickWanted();
    }
}

void OutputSender::send(const OutputFrame &frame, bool finalFrame)
{
    const auto halfInterval = std::chrono::microseconds(int64_t(intervalMs()) * 500);
    // The GUI thread may be inside an exchange with an interface: past half an interval
    // this frame is given up, so that the next one still leaves on its instant.
    std::unique_lock devices(outputs_.deviceMutex(), std::defer_lock);
    if (!devices.try_lock_until(Clock::now() + (finalFrame ? halfInterval * 4 : halfInterval))) {
        framesDropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    try {
        sendOutputFrame(frame, outputs_, usb_, false);
    } catch (...) {
        // Like the output step on the GUI thread: a frame that fails ends silently, and
        // the next one starts over.
    }
    devices.unlock();
    const uint64_t last = lastTickSent_.load(std::memory_order_relaxed);
    if (sentInRun_ && frame.tick == last)
        framesRepeated_.fetch_add(1, std::memory_order_relaxed);
    else if (sentInRun_ && frame.tick > last + 1)
        ticksSkipped_.fetch_add(frame.tick - last - 1, std::memory_order_relaxed);
    sentInRun_ = true;
    lastTickSent_.store(frame.tick, std::memory_order_release);
    {
        const std::lock_guard lock(sentMutex_);
        framesSent_.fetch_add(1, std::memory_order_release);
    }
    sent_.notify_all();
}

void OutputSender::run()
{
    tOnSenderThread = true;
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
    for (;;) {
        const auto interval = std::chrono::milliseconds(intervalMs());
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
        wake.unlock();
        atInstant(false);
        wake.lock();
    }
    wake.unlock();
    // The levels the last tick handed over still leave, blackout on exit among them.
    atInstant(true);
    tOnSenderThread = false;
}

bool OutputSender::waitForFrames(uint64_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(sentMutex_);
    return sent_.wait_for(
        lock, timeout, [&] { return framesSent_.load(std::memory_order_acquire) >= count; });
}

OutputSender &outputSender()
{
    // Never destroyed, like the output clock: the program stops it before it returns, and
    // a thread still running at exit must not find its outputs destroyed under it.
    static OutputSender *const sender = new OutputSender(dmxOutputs());
    return *sender;
}

} // namespace quill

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
    // Levels an earlier run sent are stale by now; those handed over since still go.
    haveFrame_ = false;
    {
        const std::lock_guard lock(wakeMutex_);
        stopping_ = false;
    }
    thread_ = std::thread(&OutputSender::run, this);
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
}

void OutputSender::handOver(const DeskState &d, const DmxOutputs &outputs, int32_t channels)
{
    OutputFrame &frame = frames_[size_t(back_)];
    captureOutputFrame(d, outputs, channels, frame);
    frame.tick = ++handOvers_;
    // Release: the sender that takes this frame sees every level written above.
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & ~kFresh;
}

bool OutputSender::takeNewest()
{
    if (!(middle_.load(std::memory_order_acquire) & kFresh))
        return false;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & ~kFresh;
    haveFrame_ = true;
    return true;
}

void OutputSender::sendOne(bool finalFrame)
{
    const bool fresh = takeNewest();
    if (!haveFrame_ || (finalFrame && !fresh))
        return;
    const auto halfInterval = std::chrono::microseconds(int64_t(intervalMs()) * 500);
    // The GUI thread may be inside an exchange with an interface: past half an interval
    // this frame is given up, so that the next one still leaves on its instant.
    std::unique_lock devices(outputs_.deviceMutex(), std::defer_lock);
    if (!devices.try_lock_until(Clock::now() + (finalFrame ? halfInterval * 4 : halfInterval))) {
        framesSkipped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const OutputFrame &frame = frames_[size_t(front_)];
    try {
        sendOutputFrame(frame, outputs_, usb_, false);
    } catch (...) {
        // Like the output step on the GUI thread: a frame that fails ends silently, and
        // the next one starts over.
    }
    devices.unlock();
    if (!fresh)
        framesRepeated_.fetch_add(1, std::memory_order_relaxed);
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
    auto next = Clock::now();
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
        sendOne(false);
        wake.lock();
    }
    wake.unlock();
    // The levels the last tick handed over still leave, blackout on exit among them.
    sendOne(true);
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

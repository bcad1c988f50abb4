#pragma once

#include "engine/OutputFrame.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace quill {

class DmxOutputs;
struct DeskState;

// Sends the output tick's levels from a thread of its own, at fixed instants on the steady
// clock, so that frames leave on time whatever the GUI thread is doing: the engine, the
// output step and every window stay on the GUI thread, and the step hands the sender a copy
// of the levels it produced. A frame whose tick has not come yet repeats the last levels;
// a tick that came twice between two frames has only its newer levels sent.
//
// The hand-over is a triple buffer: the GUI thread fills one frame, the sender reads
// another, and the third holds the newest complete levels; swapping them is one atomic
// exchange, so a frame always carries the levels of one tick, and neither side waits for
// the other or allocates once the frames have grown to the desk's channels.
//
// The devices themselves (the interface objects and their port, the Art-Net output) are
// guarded by the outputs' device lock: the sender holds it for the sends of one frame, the
// GUI thread for each exchange with a device and each change to the set of them. When the
// GUI thread holds it past half an interval, that frame is skipped rather than late, and
// the next goes at its own instant.
//
// While no sender runs (every test driven by the test clock), the output step sends on the
// GUI thread itself, exactly as it always did.
class OutputSender {
public:
    using Clock = std::chrono::steady_clock;

    explicit OutputSender(DmxOutputs &outputs);
    ~OutputSender();
    OutputSender(const OutputSender &) = delete;
    OutputSender &operator=(const OutputSender &) = delete;

    // GUI thread. Starts the sending thread with frames every intervalMs; nothing goes out
    // before the first hand-over since the last run (one made before the start counts).
    // Does nothing while it runs.
    void start(int intervalMs);
    // GUI thread, never while holding the device lock. Ends the thread and joins it; levels
    // handed over and not sent yet leave first. Waits at most about two intervals.
    void stop();
    bool running() const { return thread_.joinable(); }

    // The output interval in ms; the output clock sets it from its timer every tick, and a
    // change takes effect from the next frame. Values below 1 ms are taken as 1 ms.
    void setIntervalMs(int intervalMs);
    int intervalMs() const { return intervalMs_.load(std::memory_order_relaxed); }

    // GUI thread, once per output tick: a copy of the tick's levels for the next frame.
    // Taken in whether or not the thread runs, so that a sender started later begins with
    // the newest levels.
    void handOver(const DeskState &d, const DmxOutputs &outputs, int32_t channels);

    // Grows the hand-over frames to the desk's channels up front, so that the first ticks
    // allocate nothing either. GUI thread, before start.
    void reserve(int32_t channels);
    // What the program reserves: every channel Art-Net can carry (64 universes).
    static constexpr int32_t kReservedChannels = 32768;

    // Frames the thread has sent, and of those, how many repeated levels already sent;
    // frames it skipped because the devices were busy on the GUI thread; instants it woke
    // more than an interval late and began its count again from.
    uint64_t framesSent() const { return framesSent_.load(std::memory_order_acquire); }
    uint64_t framesRepeated() const { return framesRepeated_.load(std::memory_order_relaxed); }
    uint64_t framesSkipped() const { return framesSkipped_.load(std::memory_order_relaxed); }
    uint64_t lateWakes() const { return lateWakes_.load(std::memory_order_relaxed); }
    // The hand-over the last frame sent carried (0 before any).
    uint64_t lastTickSent() const { return lastTickSent_.load(std::memory_order_acquire); }

    // Waits until the thread has sent at least count frames in all, or timeout passed;
    // true when they were sent. For tests and tools that must see a frame leave.
    bool waitForFrames(uint64_t count, std::chrono::milliseconds timeout) const;

    // Whether the next start asks the system for a real-time priority for the thread (it
    // does unless told otherwise; a system that refuses leaves it an ordinary thread).
    void setRealTimePriority(bool wanted) { realTime_ = wanted; }
    // Whether the running thread got it.
    bool realTimeGranted() const { return realTimeGranted_.load(std::memory_order_relaxed); }

    // True on the sending thread.
    static bool onSenderThread();

private:
    void run();
    // One frame: the newest levels, or the last ones again. finalFrame: only fresh levels.
    void sendOne(bool finalFrame);
    bool takeNewest();

    DmxOutputs &outputs_;
    std::thread thread_;
    std::atomic<int> intervalMs_;
    bool realTime_ = true;
    std::atomic<bool> realTimeGranted_ {false};

    // The three frames: back_ is the GUI thread's, front_ the sender's, and middle_ names
    // the third, with kFresh set while it holds levels the sender has not taken.
    static constexpr int kFresh = 4;
    std::array<OutputFrame, 3> frames_;
    int back_ = 0;
    int front_ = 1;
    std::atomic<int> middle_ {2};
    uint64_t handOvers_ = 0;
    // Sender thread only.
    bool haveFrame_ = false;
    UsbFrameBuffer usb_ {};

    // Wakes the thread early to stop.
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;

    // Lets waitForFrames sleep until a frame left.
    mutable std::mutex sentMutex_;
    mutable std::condition_variable sent_;

    std::atomic<uint64_t> framesSent_ {0};
    std::atomic<uint64_t> framesRepeated_ {0};
    std::atomic<uint64_t> framesSkipped_ {0};
    std::atomic<uint64_t> lateWakes_ {0};
    std::atomic<uint64_t> lastTickSent_ {0};
};

// The desk's one sender, over dmxOutputs(). The program starts it; in tests it stays off
// unless a test starts it, and the output clock's ticks send on the GUI thread.
OutputSender &outputSender();

} // namespace quill

#pragma once

#include "engine/model/OutputFrame.h"

#include <algorithm>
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
// of the levels it produced.
//
// The ticks keep the sender's schedule. At each instant the sender takes the levels handed
// over since the instant before, sends them and asks the GUI thread for the next tick
// (TickRequests); the tick runs while the interval runs and its levels leave at the next
// instant, one interval after it was asked for. As long as the GUI thread answers within
// the interval, every frame carries levels no frame carried before. A tick later than that
// leaves its frame to repeat the last levels; no further tick is asked for while one is
// outstanding, so the late levels leave at the following instant and none are overwritten
// unsent: a late tick costs one repeated frame (and the engines that tick of time, as a
// late timer would), never a double step.
//
// The hand-over is a triple buffer: the GUI thread fills one frame, the sender reads
// another, and the third holds the newest complete levels; swapping them is one atomic
// exchange, which also carries whether a tick is asked for, so a frame always carries the
// levels of one tick, and neither side waits for the other or allocates once the frames
// have grown to the desk's channels.
//
// The devices themselves (the interface objects and their port, the Art-Net output) are
// guarded by the outputs' device lock: the sender holds it for the sends of one frame, the
// GUI thread for each exchange with a device and each change to the set of them. When the
// GUI thread holds it past half an interval, that frame is dropped rather than late, and
// the next goes at its own instant.
//
// An idle desk lets the sender rest. While no USB-DMX interface is in output (the host
// refreshes the DMX line: an interface needs a frame every instant) and the levels and the
// outputs' switches have stood still for kRestAfterTicks hand-overs, the hand-over tells the
// sender to rest: it sends that frame at its instant and then neither wakes at the instants
// nor asks for ticks, and the ticks come from the GUI thread's own timer instead (the one
// who asks the ticks must have one: TickRequests::ticksUnasked). The sender wakes only
//   - when a hand-over brings changed levels or switches (a level, the channel count, an
//     interface coming or going, an output switched): it sends them at once and takes the
//     ticks over again on a grid of instants starting from that moment, asking for the
//     next tick one interval on (so that the GUI thread does not tick twice in one interval);
//   - for Art-Net's keep-alive, which sends an unchanged universe once a keep-alive only
//     when it is given a frame then: when the output says the next keep-alive is due (a
//     wake before it would find nothing to send), and where it cannot tell (a universe the
//     network refused, an output that keeps no time) every kRestWakeMs, or a quarter of
//     the keep-alive when that is shorter (with no keep-alive Art-Net wants every tick:
//     no rest);
//   - when an output started over (a new Art-Net destination, outputsRestarted): the
//     levels go to it at once rather than at the next keep-alive;
//   - to stop, the last levels leaving as ever.
// Where the frames must go on at every instant (a USB-DMX interface in output, or Art-Net
// without a keep-alive), the same stillness makes the sender quiet instead: it wakes at
// every instant and sends the last levels again, as the interfaces need, but asks for no
// tick; the ticks come from the GUI thread's own timer, which may rest in turn. The first
// hand-over that brings a change ends the quiet: its levels leave at the next instant,
// which asks for the next tick again. A frame sent while quiet, and the one that ends it,
// counts neither as a repeat nor with skipped ticks.
// Resting, the quiet and their end travel in the same atomic word as the frames, so a
// hand-over is never lost or sent twice between the two ways of ticking.
//
// While no sender runs (every test driven by the test clock), the output step sends on the
// GUI thread itself at the ticks of the clock's own timer, exactly as it always did.
class OutputSender {
public:
    using Clock = std::chrono::steady_clock;

    // Where the sender asks for the next tick: the output clock, which runs it on the GUI
    // thread. Called at an instant on the sending thread, so it must return at once,
    // without a lock or an allocation.
    class TickRequests {
    public:
        virtual void tickWanted() = 0;
        // GUI thread: the thread has just started, or has stopped and been joined. From
        // the start to the stop the ticks are asked for at the instants.
        virtual void senderStarted() { }
        virtual void senderStopped() { }
        // Whether the ticks go on when none is asked for (the output clock's own timer): only
        // then may the sender rest. GUI thread, at each hand-over.
        virtual bool ticksUnasked() const { return false; }

    protected:
        ~TickRequests() = default;
    };

    explicit OutputSender(DmxOutputs &outputs);
    ~OutputSender();
    OutputSender(const OutputSender &) = delete;
    OutputSender &operator=(const OutputSender &) = delete;

    // GUI thread. Starts the sending thread with frames every intervalMs, the first one
    // interval on; the first tick is asked for at once. Nothing goes out before the first
    // hand-over since the last run (one made before the start counts). The counts start
    // again from 0. Does nothing while it runs.
    void start(int intervalMs);
    // GUI thread, never while holding the device lock. Ends the thread and joins it; levels
    // handed over and not sent yet leave first. Waits at most about two intervals.
    void stop();
    bool running() const { return thread_.joinable(); }

    // Who is asked for the ticks; nullptr: nobody, the levels come as the ticks hand them
    // over. GUI thread; the one asked must outlive the running thread.
    void setTickRequests(TickRequests *requests) { requests_.store(requests, std::memory_order_release); }
    TickRequests *tickRequests() const { return requests_.load(std::memory_order_acquire); }

    // The output interval in ms; the output clock sets it from its timer every tick, and a
    // change takes effect from the next frame. Values below 1 ms are taken as 1 ms.
    void setIntervalMs(int intervalMs);
    int intervalMs() const { return intervalMs_.load(std::memory_order_relaxed); }

    // GUI thread, once per output tick: a copy of the tick's levels for the next frame; it
    // answers the tick asked for. Taken in whether or not the thread runs, so that a sender
    // started later begins with the newest levels. levelsVersion: the output step's number
    // for the levels of now (OutputStep.h), or 0 when unknown; a frame of the three that
    // holds that number already holds these levels, and only its switches are taken anew,
    // so that a desk where nothing moves does not copy the same levels every tick.
    void handOver(
        const DeskState &d, const DmxOutputs &outputs, int32_t channels, uint64_t levelsVersion = 0);
    // GUI thread: whether the sender is resting, as the last hand-over told it (above). The
    // ticks are then the timer's, not the sender's.
    bool resting() const { return (state_.load(std::memory_order_relaxed) & kRest) != 0; }
    // GUI thread: whether the sender is quiet, as the last hand-over told it (above): it
    // sends at every instant and asks for no tick, the ticks being the timer's.
    bool quiet() const { return (state_.load(std::memory_order_relaxed) & kQuiet) != 0; }
    // Resting or quiet: the sender asks for no tick.
    bool asksNoTicks() const { return (state_.load(std::memory_order_relaxed) & (kRest | kQuiet)) != 0; }
    // Unchanged hand-overs after which the sender rests, and how long it rests at most
    // between two sends for Art-Net's keep-alive.
    static constexpr int kRestAfterTicks = 4;
    static constexpr int kRestWakeMs = 250;
    // The longest a resting sender waits between two sends (kRestWakeMs unless told):
    // a test that must see only the wakes a hand-over or a stop make sets it long. GUI
    // thread, taken from the next hand-over on.
    void setRestWakeMs(int ms) { restWakeLimitMs_ = std::max(ms, 1); }

    // GUI thread: an output started over and has been sent nothing (Art-Net to a new
    // destination). A resting sender wakes and sends it the levels it holds; one awake
    // sends them at its next instant anyway.
    void outputsRestarted();
    // How long a resting sender sleeps: until the output's next keep-alive where it tells
    // one (keepAliveDueMs above 0), else the wake period. The output counts whole
    // milliseconds of the steady clock the wait keeps, and a wait never ends early, so the
    // keep-alive is due when the wait ends.
    static int restMs(int wakePeriodMs, int32_t keepAliveDueMs)
    {
        return keepAliveDueMs > 0 ? keepAliveDueMs : wakePeriodMs;
    }

    // GUI thread: the tick asked for will hand nothing over (the clock is switched off, or
    // a tick was already running); the next instant asks again.
    void tickDeclined();
    // Hand-overs so far (GUI thread).
    uint64_t handOvers() const { return handOvers_; }

    // For a driver that keeps the instants itself (a test stepping the schedule), on the
    // calling thread and never while the thread runs: what the start does, and one instant;
    // while resting, one wake instead (for the keep-alive, or to end the rest).
    void askFirstTick();
    void runInstant();

    // Grows the hand-over frames to the desk's channels up front, so that the ticks after it
    // allocate nothing: called when the desk's universes are sized. GUI thread, at any time.
    // While the thread runs, only the frame the GUI thread fills grows at once; the two
    // others are the sender's or in the exchange, so buffers of the new size wait for them
    // here and each takes one when it next comes round to be filled (a swap at the
    // hand-over). A hand-over that finds no such buffer grows its frame itself, as it
    // always could.
    void reserve(int32_t channels);
    // GUI thread, for tests: the levels frame index (0..2) has room for, and the levels
    // the buffers waiting beside the frames have room for together.
    size_t frameCapacity(int index) const { return frames_[size_t(index)].levels.size(); }
    size_t waitingCapacity() const { return spares_[0].size() + spares_[1].size(); }

    // Since the last start: frames sent, and of those, how many carried the same tick as
    // the frame before (a repeat: no new levels had come); ticks handed over that no frame
    // carried (skipped: overwritten by the next before an instant took them, or taken for
    // a frame that was dropped), counted when a later tick leaves; instants that sent no
    // frame because the devices were held on the GUI thread (dropped); instants the thread
    // woke more than an interval late and began its count again from.
    uint64_t framesSent() const { return framesSent_.load(std::memory_order_acquire); }
    uint64_t framesRepeated() const { return framesRepeated_.load(std::memory_order_relaxed); }
    uint64_t ticksSkipped() const { return ticksSkipped_.load(std::memory_order_relaxed); }
    uint64_t framesDropped() const { return framesDropped_.load(std::memory_order_relaxed); }
    uint64_t lateWakes() const { return lateWakes_.load(std::memory_order_relaxed); }
    // The hand-over the last frame sent carried (0 before any).
    uint64_t lastTickSent() const { return lastTickSent_.load(std::memory_order_acquire); }
    // Since the last start: how often the sending side went to rest, and its wakes while
    // resting that found the rest still on (the keep-alive's). A frame sent while resting,
    // or the one that ends a rest, counts neither as a repeat nor with skipped ticks: the
    // unchanged ticks meanwhile are not sent on purpose.
    uint64_t rests() const { return rests_.load(std::memory_order_acquire); }
    uint64_t restWakes() const { return restWakes_.load(std::memory_order_relaxed); }
    // Whether the sending side rests now (it saw the rest and has not ended it).
    bool sendingSideResting() const { return sendingResting_.load(std::memory_order_acquire); }

    // Waits until the thread has sent at least count frames since the start, or timeout
    // passed; true when they were sent. For tests and tools that must see a frame leave.
    bool waitForFrames(uint64_t count, std::chrono::milliseconds timeout) const;
    // The same for the rests the sending side went to.
    bool waitForRests(uint64_t count, std::chrono::milliseconds timeout) const;

    // Whether the next start asks the system for a real-time priority for the thread (it
    // does unless told otherwise; a system that refuses leaves it an ordinary thread).
    void setRealTimePriority(bool wanted) { realTime_ = wanted; }
    // Whether the running thread got it.
    bool realTimeGranted() const { return realTimeGranted_.load(std::memory_order_relaxed); }

    // True on the sending thread.
    static bool onSenderThread();

private:
    void run();
    // One instant: takes the newest levels, sends a frame (the newest levels, or the last
    // ones again) and asks for the next tick. finalFrame: only fresh levels, no request.
    void atInstant(bool finalFrame);
    // A wake while resting: sends the newest levels; true when the rest has ended.
    bool atRestWake();
    // counted: whether the frame counts towards the repeats and skipped ticks. False when
    // the frame was dropped.
    bool send(const OutputFrame &frame, bool finalFrame, bool counted);
    // GUI thread, at a hand-over of levels that stood still: whether the sender may rest
    // on this frame, or only be quiet (kRest, kQuiet or 0).
    int stillness(const OutputFrame &frame);
    // Wakes a resting sender (GUI thread).
    void ringDoorbell();
    void enterRest();
    // GUI thread, at a hand-over: a back frame too small for the channels takes a buffer
    // reserve made for it, if there is one.
    void growBackFrame(size_t channels);

    DmxOutputs &outputs_;
    std::thread thread_;
    std::atomic<int> intervalMs_;
    // The interval start was given: the thread's first instant keeps it, though a tick may
    // set another before the thread begins.
    int startIntervalMs_ = 50;
    bool realTime_ = true;
    std::atomic<bool> realTimeGranted_ {false};
    std::atomic<TickRequests *> requests_ {nullptr};

    // The three frames: back_ is the GUI thread's, front_ the sender's, and the low bits of
    // state_ name the third; kFresh is set while it holds levels no instant has taken, and
    // kAsked while a tick is asked for and has neither handed over nor declined; kRest
    // while the GUI thread's hand-overs tell the sender to rest, kQuiet to be quiet (only
    // the GUI thread sets or clears them; the sender reads them in the same exchange that
    // takes a frame).
    static constexpr int kIndex = 3;
    static constexpr int kFresh = 4;
    static constexpr int kAsked = 8;
    static constexpr int kRest = 16;
    static constexpr int kQuiet = 32;
    std::array<OutputFrame, 3> frames_;
    // GUI thread: the buffers reserve made for the two frames it could not grow at once;
    // a hand-over swaps one into a frame too small and leaves the frame's old buffer here,
    // for the next reserve to give back outside the tick.
    std::array<std::vector<int32_t>, 2> spares_;
    int back_ = 0;
    int front_ = 1;
    std::atomic<int> state_ {2};
    uint64_t handOvers_ = 0;
    // The GUI thread's: what the last hand-over carried, and how many hand-overs in a row
    // carried the same.
    uint64_t lastVersion_ = 0;
    int32_t lastChannels_ = -1;
    int32_t lastCopySlots_ = -1;
    bool lastUsb_ = false;
    bool lastArtNet_ = false;
    int unchangedHandOvers_ = 0;
    int restWakeLimitMs_ = kRestWakeMs;
    // How long the resting sender waits between sends, set with each hand-over.
    std::atomic<int> restWakeMs_ {kRestWakeMs};
    // The sending side only (the thread, or the driver of runInstant).
    bool haveFrame_ = false;
    bool sentInRun_ = false;
    // Resting; and the first instant after a rest, which sends only fresh levels (the
    // wake sent the last ones already).
    bool restingSide_ = false;
    bool justWoke_ = false;
    // Whether the last instant found the sender quiet.
    bool quietSide_ = false;
    // What the Art-Net output said after the last frame (ArtNetOutput::keepAliveDueMs).
    int32_t keepAliveDueMs_ = -1;
    UsbFrameBuffer usb_ {};

    // Wakes the thread early: to stop, or (the doorbell) to look whether the rest ended.
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool doorbell_ = false;

    // Lets waitForFrames sleep until a frame left.
    mutable std::mutex sentMutex_;
    mutable std::condition_variable sent_;

    std::atomic<uint64_t> framesSent_ {0};
    std::atomic<uint64_t> framesRepeated_ {0};
    std::atomic<uint64_t> ticksSkipped_ {0};
    std::atomic<uint64_t> framesDropped_ {0};
    std::atomic<uint64_t> lateWakes_ {0};
    std::atomic<uint64_t> lastTickSent_ {0};
    std::atomic<uint64_t> rests_ {0};
    std::atomic<uint64_t> restWakes_ {0};
    std::atomic<bool> sendingResting_ {false};
};

// The desk's one sender, over dmxOutputs(). The program starts it; in tests it stays off
// unless a test starts it, and the output clock's ticks send on the GUI thread.
OutputSender &outputSender();

} // namespace quill

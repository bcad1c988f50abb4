#pragma once

#include "platform/model/MidiDevices.h"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace quill {

// Carries MIDI messages from the driver's thread to the GUI thread (the thread the hand-off
// was made on). Each message becomes one call of the receiver there, in the order the
// messages were posted, so a burst of key presses and releases arrives whole.
//
// Whatever the rate of input, the GUI thread keeps its other work: the messages wait in a
// queue of fixed size made once, and the GUI thread takes them in turns of its event loop,
// each turn ending after a few messages or a few milliseconds, so that the output clock's
// timer and the windows get their turn in between. A flooded input cannot grow the queue or
// the event queue: at most one turn is ever posted, and once many messages wait, a
// controller's, a pitch wheel's or a pressure's new value takes the place of the one of the
// same channel (and controller or key) that is still waiting; past the queue's end a message
// is dropped, and the drop receiver is told how many on the GUI thread.
//
// Messages still on their way when the hand-off goes are dropped: neither receiver is called
// after it, even when a receiver closes the input in the middle of a turn.
class MidiHandOff {
public:
    struct Limits {
        // Messages waiting at most; past it a new one is dropped.
        int capacity = 4096;
        // From this many waiting on, a continuous value replaces its own still waiting. Below
        // it every message keeps its place: an input that is merely quick loses nothing.
        int coalesceFrom = 64;
        // One turn of the GUI thread hands over at most this many messages, and starts no
        // new one after this long.
        int turnMessages = 256;
        std::chrono::microseconds turnBudget {2000};
    };

    MidiHandOff(MidiDevices::Receiver receiver, MidiDevices::DropReceiver dropped);
    MidiHandOff(MidiDevices::Receiver receiver, MidiDevices::DropReceiver dropped, Limits limits);
    ~MidiHandOff();
    MidiHandOff(const MidiHandOff &) = delete;
    MidiHandOff &operator=(const MidiHandOff &) = delete;

    // Safe from any thread but never at the same time as the hand-off goes: the driver stops
    // posting first. The message is copied into the queue, and a turn posted unless one is.
    void post(const MidiMessage &message);

    // Messages waiting for the GUI thread.
    int waiting() const;

private:
    // The GUI thread's turn: messages until the queue is empty, the turn is full or its time
    // is up; then the drops since the last turn.
    void deliverTurn();
    void postTurn();

    QObject relay_; // lives on the thread that made the hand-off
    MidiDevices::Receiver receiver_;
    MidiDevices::DropReceiver dropped_;
    const Limits limits_;

    mutable std::mutex mutex_;
    // Guarded by mutex_. The queue is a ring over messages numbered from the first ever
    // posted: head_ is the oldest waiting, tail_ the next to come.
    std::vector<MidiMessage> ring_;
    uint64_t head_ = 0;
    uint64_t tail_ = 0;
    // By continuous value (status kind, channel, controller): its number in the ring + 1,
    // while that message may still be waiting; 0 for none.
    std::vector<uint64_t> waitingValue_;
    int64_t droppedCount_ = 0;
    bool turnPosted_ = false; // a turn is posted or running: no further one is posted

    // GUI thread only: set by the destructor for the turn that is running.
    bool *goneDuringTurn_ = nullptr;
};

} // namespace quill

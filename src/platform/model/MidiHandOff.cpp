#include "platform/model/MidiHandOff.h"

#include <algorithm>

namespace quill {
namespace {

// The continuous values: a newer one says all an older one of the same kind, channel and
// controller (or key) said. Controllers 120..127 are the channel mode messages (all notes
// off, reset all controllers...): events, each in its place, never merged.
constexpr int kControllers = 16 * 128;
constexpr int kKeyPressures = 16 * 128;
constexpr int kWheels = 16;
constexpr int kChannelPressures = 16;
constexpr int kContinuousValues = kControllers + kKeyPressures + kWheels + kChannelPressures;
constexpr int kFirstModeController = 120;

// The slot of a continuous value, or -1 for any other message.
int continuousValue(const MidiMessage &m)
{
    const int channel = m.status & 0x0F;
    switch (m.status & 0xF0) {
    case 0xB0:
        return m.data1 < kFirstModeController ? channel * 128 + (m.data1 & 0x7F) : -1;
    case 0xA0:
        return kControllers + channel * 128 + (m.data1 & 0x7F);
    case 0xE0:
        return kControllers + kKeyPressures + channel;
    case 0xD0:
        return kControllers + kKeyPressures + kWheels + channel;
    default:
        return -1;
    }
}

} // namespace

MidiHandOff::MidiHandOff(MidiDevices::Receiver receiver, MidiDevices::DropReceiver dropped)
    : MidiHandOff(std::move(receiver), std::move(dropped), Limits {})
{
}

MidiHandOff::MidiHandOff(MidiDevices::Receiver receiver, MidiDevices::DropReceiver dropped, Limits limits)
    : receiver_(std::move(receiver))
    , dropped_(std::move(dropped))
    , limits_ {std::max(1, limits.capacity), std::max(1, limits.coalesceFrom),
          std::max(1, limits.turnMessages), limits.turnBudget}
    , ring_(size_t(limits_.capacity))
    , waitingValue_(size_t(kContinuousValues), 0)
{
}

MidiHandOff::~MidiHandOff()
{
    // A receiver that closed the input: its turn ends without touching what is gone. The
    // relay takes the posted turn with it.
    if (goneDuringTurn_)
        *goneDuringTurn_ = true;
}

void MidiHandOff::post(const MidiMessage &message)
{
    bool postTurnNow = false;
    {
        const std::lock_guard lock(mutex_);
        const uint64_t waiting = tail_ - head_;
        const int value = continuousValue(message);
        if (value >= 0 && waiting >= uint64_t(limits_.coalesceFrom)) {
            const uint64_t held = waitingValue_[size_t(value)];
            if (held > head_) { // numbered + 1: still waiting
                ring_[size_t((held - 1) % ring_.size())] = message;
                return;
            }
        }
        if (waiting >= ring_.size()) {
            ++droppedCount_;
            return;
        }
        ring_[size_t(tail_ % ring_.size())] = message;
        if (value >= 0)
            waitingValue_[size_t(value)] = tail_ + 1;
        ++tail_;
        postTurnNow = !turnPosted_;
        turnPosted_ = true;
    }
    if (postTurnNow)
        postTurn();
}

int MidiHandOff::waiting() const
{
    const std::lock_guard lock(mutex_);
    return int(tail_ - head_);
}

void MidiHandOff::postTurn()
{
    // Queued on the relay's thread; Qt drops the posted turn of a relay that is gone.
    QMetaObject::invokeMethod(
        &relay_, [this] { deliverTurn(); }, Qt::QueuedConnection);
}

void MidiHandOff::deliverTurn()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool gone = false;
    goneDuringTurn_ = &gone;
    int64_t dropped = 0;
    bool more = false;
    for (int delivered = 0;; ++delivered) {
        MidiMessage message;
        {
            const std::lock_guard lock(mutex_);
            more = head_ != tail_;
            if (more && delivered > 0
                && (delivered >= limits_.turnMessages || Clock::now() - start >= limits_.turnBudget)) {
                // The rest waits for the next turn, after the timers and events now due; the
                // turn stays posted, so the driver posts none.
                dropped = std::exchange(droppedCount_, 0);
                break;
            }
            if (!more) {
                turnPosted_ = false;
                dropped = std::exchange(droppedCount_, 0);
                break;
            }
            message = ring_[size_t(head_ % ring_.size())];
            ++head_;
        }
        try {
            receiver_(message);
        } catch (...) {
            // The receiver tells its own failures; one that escapes must not stop the input.
        }
        if (gone)
            return;
    }
    if (more)
        postTurn();
    if (dropped > 0 && dropped_) {
        try {
            dropped_(dropped);
        } catch (...) {
            // As a receiver's: the input goes on.
        }
        if (gone)
            return;
    }
    goneDuringTurn_ = nullptr;
}

} // namespace quill

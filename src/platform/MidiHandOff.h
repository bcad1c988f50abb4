#pragma once

#include "platform/MidiDevices.h"

#include <QObject>

namespace quill {

// Carries MIDI messages from the driver's thread to the GUI thread. Each post, from any
// thread, becomes one call of the receiver on the thread the hand-off was made on (the GUI
// thread), in the order the messages were posted; none is merged with the next, so a burst
// of key presses and releases arrives whole. Messages still on their way when the hand-off
// goes are dropped: the receiver is never called after it.
class MidiHandOff {
public:
    explicit MidiHandOff(MidiDevices::Receiver receiver);
    MidiHandOff(const MidiHandOff &) = delete;
    MidiHandOff &operator=(const MidiHandOff &) = delete;

    // Safe from any thread; the message is copied.
    void post(const MidiMessage &message);

private:
    QObject relay_; // lives on the thread that made the hand-off
    MidiDevices::Receiver receiver_;
};

} // namespace quill

#include "platform/MidiHandOff.h"

namespace quill {

MidiHandOff::MidiHandOff(MidiDevices::Receiver receiver)
    : receiver_(std::move(receiver))
{
}

void MidiHandOff::post(const MidiMessage &message)
{
    // Queued on the relay's thread; Qt removes the pending calls of a relay that is gone.
    QMetaObject::invokeMethod(
        &relay_, [this, message] { receiver_(message); }, Qt::QueuedConnection);
}

} // namespace quill

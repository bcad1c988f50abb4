/*
 * Routes short messages to the one output held in a slot; until one is installed, a default made
 * on first use discards them. Installing null empties the slot, so the next midiOutput() makes
 * that default again.
 */
#include "platform/model/MidiOutput.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class NullMidiOutput final : public MidiOutput {
public:
    void sendShortMessage(uint8_t, uint8_t, uint8_t) override { }
};

ServiceSlot<MidiOutput> &midiSlot()
{
    static ServiceSlot<MidiOutput> s(&makeNullMidiOutput);
    return s;
}

} // namespace

MidiOutput &midiOutput()
{
    return midiSlot().get();
}

void installMidiOutput(std::unique_ptr<MidiOutput> output)
{
    midiSlot().install(std::move(output));
}

std::unique_ptr<MidiOutput> makeNullMidiOutput()
{
    return std::make_unique<NullMidiOutput>();
}

} // namespace quill

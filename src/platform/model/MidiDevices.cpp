/*
 * Keeps the process's one MIDI port service in a slot: midiDevices() hands out what was installed,
 * or builds the portless default on first use. Installing destroys the previous service, so a
 * reference fetched earlier must not be used afterwards.
 */
#include "platform/model/MidiDevices.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class NullMidiDevices final : public MidiDevices {
public:
    QStringList inputNames() override { return {}; }
    QStringList outputNames() override { return {}; }
    std::unique_ptr<MidiInput> openInput(int, Receiver, DropReceiver) override { return nullptr; }
    std::unique_ptr<MidiOutput> openOutput(int) override { return nullptr; }
};

ServiceSlot<MidiDevices> &devicesSlot()
{
    static ServiceSlot<MidiDevices> s(&makeNullMidiDevices);
    return s;
}

} // namespace

MidiDevices &midiDevices()
{
    return devicesSlot().get();
}

void installMidiDevices(std::unique_ptr<MidiDevices> devices)
{
    devicesSlot().install(std::move(devices));
}

std::unique_ptr<MidiDevices> makeNullMidiDevices()
{
    return std::make_unique<NullMidiDevices>();
}

} // namespace quill

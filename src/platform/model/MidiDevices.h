#pragma once

#include "platform/model/MidiOutput.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace quill {

// One short MIDI message as it arrived (status, data 1, data 2; missing bytes are 0).
struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    friend bool operator==(const MidiMessage &, const MidiMessage &) = default;
};

// An open MIDI input; it stays open for as long as the object lives.
class MidiInput {
public:
    virtual ~MidiInput() = default;
    virtual QString name() const = 0;
};

// The computer's MIDI ports. The program installs the RtMidi one (ALSA, RtMidiDevices.h);
// until then, and in tests, one without any port (tests install a fake that lists and
// records ports).
class MidiDevices {
public:
    using Receiver = std::function<void(const MidiMessage &)>;
    // Told how many messages a flooded input dropped since it last told.
    using DropReceiver = std::function<void(int64_t count)>;
    virtual ~MidiDevices() = default;
    // The input and output port names in the system's order. A port that cannot be
    // queried throws DeskError.
    virtual QStringList inputNames() = 0;
    virtual QStringList outputNames() = 0;
    // Opens input port index (0-based). Every message reaches receiver on the GUI thread,
    // handed over from the driver's thread by the input's hand-off (MidiHandOff.h), never
    // from that thread itself; what a flood made it drop reaches dropped there too. Null
    // when the port cannot be opened.
    virtual std::unique_ptr<MidiInput> openInput(int index, Receiver receiver, DropReceiver dropped) = 0;
    // Opens output port index (0-based); null when it cannot be opened.
    virtual std::unique_ptr<MidiOutput> openOutput(int index) = 0;
};

MidiDevices &midiDevices();
void installMidiDevices(std::unique_ptr<MidiDevices> devices);
std::unique_ptr<MidiDevices> makeNullMidiDevices();

} // namespace quill

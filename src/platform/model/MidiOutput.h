#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace quill {

// The MIDI output that lights the control wing's keys. The program installs the RtMidi
// one (RtMidiOutput.h); until then, and in tests, one that sends nothing (tests install a
// recording fake).
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // One short message of up to three bytes (status, data 1, data 2).
    virtual void sendShortMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;
};

MidiOutput &midiOutput();
void installMidiOutput(std::unique_ptr<MidiOutput> output);

std::unique_ptr<MidiOutput> makeNullMidiOutput();

} // namespace quill

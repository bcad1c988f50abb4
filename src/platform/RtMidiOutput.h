#pragma once

#include "platform/model/MidiOutput.h"

#include <QString>
#include <memory>

namespace quill {

// MIDI output ports through RtMidi (ALSA).

// Opens the output port whose name contains portName (the first port when empty); when no
// port can be opened the result sends nothing, and error tells why.
std::unique_ptr<MidiOutput> makeRtMidiOutput(const QString &portName, QString *error = nullptr);
// Opens output port index (0-based, in RtMidi's order); null when it cannot be opened.
std::unique_ptr<MidiOutput> makeRtMidiOutputPort(int index, QString *error = nullptr);

} // namespace quill

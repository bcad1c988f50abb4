#pragma once

#include "platform/model/MidiDevices.h"

#include <memory>

namespace quill {

// The computer's MIDI ports through RtMidi (ALSA). Only the program installs it.
std::unique_ptr<MidiDevices> makeRtMidiDevices();

} // namespace quill

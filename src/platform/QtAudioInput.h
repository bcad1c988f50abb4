#pragma once

#include "platform/AudioInput.h"

#include <memory>

namespace quill {

// The sound input on Qt Multimedia's QAudioSource (PulseAudio or PipeWire on Debian), in
// pull mode on a thread of its own: the thread reads what the device has, turns it into
// the desk's blocks (AudioBlockAssembler.h) and queues them for the GUI thread.
std::unique_ptr<AudioInput> makeQtAudioInput();

} // namespace quill

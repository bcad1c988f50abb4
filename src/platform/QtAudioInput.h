#pragma once

#include "platform/model/AudioInput.h"

#include <QString>
#include <memory>

namespace quill {

class MediaModule;

// The sound input on Qt Multimedia's QAudioSource (PulseAudio or PipeWire on Debian),
// captured by the media module (platform/MediaModule.h) on a thread of its own; this side
// turns what it reads into the desk's blocks (AudioBlockAssembler.h) and queues them for
// the GUI thread.
//
// The module is loaded when a device is opened. Until then the names of the devices are
// asked of a short-lived run of the program itself (listSoundInputsMain), so that the
// start-up's check for a sound input does not keep Qt Multimedia in the desk for a show
// that never listens. Without the module, the names fail with the reason and a device
// opens only to fail with it.
std::unique_ptr<AudioInput> makeQtAudioInput();
// The same on module, which outlives it (tests); the names come from runs of
// listingProgram until the module is loaded, or from the module when it is empty.
std::unique_ptr<AudioInput> makeQtAudioInput(MediaModule &module, const QString &listingProgram = {});

// The program's command line that lists the sound inputs instead of starting the desk.
inline constexpr const char *kListSoundInputsArgument = "--list-sound-inputs";
// main() of that run: the names on standard output, one a line (UTF-8), exit 0; when the
// module cannot be loaded, the reason on standard error, exit 3.
int listSoundInputsMain(int argc, char **argv);

} // namespace quill

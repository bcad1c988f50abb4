#pragma once

// A playback's sound-to-matrix effect (effects/audio/model/SoundToMatrixRunner.h) and the
// sound input's window that the playbacks start for it.
#include "effects/audio/BeatDetect.h"
#include "effects/audio/model/SoundToMatrixRunner.h"

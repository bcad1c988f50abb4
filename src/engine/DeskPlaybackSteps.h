#pragma once

#include "cuelist/model/PlaybackSteps.h"

namespace quill {

// The desk's playbacks' steps, through the playback manager.
PlaybackSteps &deskPlaybackSteps();

} // namespace quill

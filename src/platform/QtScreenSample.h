#pragma once

#include "platform/model/ScreenSample.h"

namespace quill {

// Reads the pixel from the screen it lies on (QScreen::grabWindow of the whole desktop,
// one pixel).
std::unique_ptr<ScreenSample> makeQtScreenSample();

} // namespace quill

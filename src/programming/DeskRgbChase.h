#pragma once

#include "programming/model/RgbChaseBuilder.h"

namespace quill::rgbchase {

// The colour-chase builder's neighbours in the running desk: the layout's icons, the
// playback manager and the programming panel's priority rule.
RgbChaseDesk &deskRgbChase();

} // namespace quill::rgbchase

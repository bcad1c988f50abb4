#pragma once

#include "effects/shapes/model/ShapeSteps.h"

namespace quill::shapesteps {

// The desk's neighbours of the shape operations: the fixture layout's selection, the
// playback manager's steps, the programming panel's priority check, step buffers and fade
// times, and the shape generator's kept centres and fill of the other fixtures.
ShapeDesk &deskShapeSteps();

} // namespace quill::shapesteps

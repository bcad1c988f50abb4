#pragma once

#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/MatrixRaster.h"
#include "effects/matrix/model/modGradient.h"

#include <cstdint>
#include <memory>
#include <vector>

// The colour pane's generators that work from the list of colour stops alone.
namespace quill::matrix {

// "Color Step": frames computed cell by cell from the stop colours (the spare pointer's
// colour last). With offset 1 each frame is one colour, the frames stepping through the
// stops; with an offset n of 2 or more the colours run along the cells, the counters
// carrying over from frame to frame; a spacing s above 0 then paints every s-th cell again
// in the frame's last colour (a spacing below 1 counts as 1). W x H + 1 frames of W x H + 1
// cells. None at all, and so nothing for the playback, for an offset below 1, more colours
// than 2 x W x H, or a matrix of more than 32,767 cells.
std::shared_ptr<ClsMatrix> buildColourStepFrames(
    const std::vector<int32_t> &colours, int32_t width, int32_t height, int32_t offset, double spacing);

// One step of "Circle Effect": the stop colours keep their places while their positions
// turn one place round (the outermost colour goes to the centre), drawn as a circular
// gradient into the picture. The circle list is the stop list's companion of the same
// length; the offset carries over from step to step. The number of stops, which is the
// number of frames the circle runs through; 0, and nothing drawn, with no stop.
int32_t stepCircleGradient(Raster &picture, std::vector<GradientPointer> &pointers,
    std::vector<GradientPointer> &circlePointers, int32_t &circleOffset);

} // namespace quill::matrix

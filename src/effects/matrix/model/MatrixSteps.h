#pragma once

#include "cuelist/model/PlaybackSteps.h"
#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/MatrixCells.h"

#include <cstdint>
#include <vector>

// Matrix frames as chaser steps: frame f is step f + 1 of the playback, every fixture of
// the matrix taking the red, green and blue levels of its cell. The two are copies; neither
// follows the other afterwards.
namespace quill::matrix {

// Every frame of the store into the playback's steps, fixture by fixture in the order red,
// blue, green (a role the profile lacks is skipped). The playback grows once to the
// frames' count before the writes. False, and nothing written, for an empty store: a
// generation that made nothing leaves the playback as it was.
bool writeFrames(PlaybackSteps &steps, int32_t playback, const ClsMatrix &store, int32_t width,
    const std::vector<MatrixFixture> &fixtures);

// One frame per step of the playback, each cell the colour of its fixture's levels read in
// the order red, blue, green; the store's size is left at 0 x 0. With no fixtures, one
// black frame per step.
ClsMatrix readFrames(
    PlaybackSteps &steps, int32_t playback, int32_t width, const std::vector<MatrixFixture> &fixtures);

} // namespace quill::matrix

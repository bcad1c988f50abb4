#pragma once

#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/MatrixRaster.h"

#include <cstdint>
#include <functional>
#include <memory>

// The picture animation: a source picture zoomed or turned, stretched to the matrix size,
// repeated over a 3 x 3 canvas and looked at through a matrix-sized window that the scroll
// direction moves; one pixel of the window per cell.
namespace quill::matrix {

enum class ScrollDirection { None, Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

struct PictureOptions {
    int32_t rotationFrames = 10; // n
    int32_t rotationStartAngle = 0; // degrees
    int32_t rotationEndAngle = 0;
    int32_t zoomFrames = 8; // z, of each zoom run
    bool zoomIn = false;
    bool zoomOut = false;
    ScrollDirection direction = ScrollDirection::None;
    int32_t background = 0; // packed colour
};

// Magenta: source pixels of this colour are transparent in turned frames.
inline constexpr int32_t kRotationKeyColour = 16711935;

struct PictureAnimation {
    std::shared_ptr<ClsMatrix> frames;
    // False when the generation stopped short (one frame in all with a direction chosen):
    // the frames are then not meant for the playback.
    bool complete = true;
};

// The zoom-in run (z frames, enlarged z down to 1 times), the rotation run (n frames from
// the start angle towards the end angle, the last one step short of it) and the zoom-out
// run (1 up to z). betweenFrames, when given, runs during each rotation frame once that
// frame's picture is taken, and may redraw the source for the next one (the circle
// effect). The store has the matrix's size.
PictureAnimation buildPictureFrames(Raster &source, int32_t width, int32_t height,
    const PictureOptions &options, const std::function<void(Raster &)> &betweenFrames = {});

} // namespace quill::matrix

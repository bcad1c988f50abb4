#pragma once

#include "effects/matrix/model/MatrixRaster.h"

#include <QString>
#include <cstdint>
#include <vector>

// Multi-colour gradients drawn into the pixel-matrix editor's pictures, and the split of a
// packed colour into its channels. The exact pixels drawn here become matrix cells.
namespace quill::matrix {

struct Channels {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool operator==(const Channels &) const = default;
};
// The three bytes of a packed colour, red the lowest.
Channels longToRGB(int32_t colour);

// A colour stop: a colour at a position in percent along the gradient (0..100).
struct GradientPointer {
    int32_t colour = 0;
    float position = 0;
    bool operator==(const GradientPointer &) const = default;
};

enum class GradientStyle : int32_t { Linear = 0, Circular = 1 };

// Clears the picture to black and draws the gradient over the whole of it. The list's last
// entry is the pointer editor's spare pointer and is not drawn; a list of one entry makes
// the picture that entry's colour. Linear gradients run at the angle (degrees, any value:
// it is taken modulo 360); circular ones about the centre (0 for the middle in that
// direction), position 0 on the outside and 100 at the centre. The caller's list is not
// changed. A pair of stops that would take more lines than a 16-bit counter holds fails
// with "Overflow" (the text for the operator's message; empty on success), the picture
// then as far as it was drawn.
QString drawGradient(Raster &picture, const std::vector<GradientPointer> &pointers, GradientStyle style,
    float angle, int32_t centreX, int32_t centreY);

} // namespace quill::matrix

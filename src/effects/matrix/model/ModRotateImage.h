#pragma once

#include "effects/matrix/model/MatrixRaster.h"

#include <cstdint>

namespace quill::matrix {

// A number with four decimal places, a 64-bit count of 1/10,000ths: the precision in which
// the rotation computes its angle, factors, coordinates and weights, so that the pixels it
// writes do not depend on the floating point of the machine. Products and quotients round
// to the nearest 1/10,000, halves to even.
struct Fixed4 {
    int64_t count = 0;
    static constexpr int64_t kOne = 10000;
    static Fixed4 fromDouble(double x);
    static constexpr Fixed4 fromWhole(int64_t x) { return {x * kOne}; }
    double toDouble() const { return double(count) / kOne; }
    friend Fixed4 operator+(Fixed4 a, Fixed4 b) { return {a.count + b.count}; }
    friend Fixed4 operator-(Fixed4 a, Fixed4 b) { return {a.count - b.count}; }
    friend Fixed4 operator*(Fixed4 a, Fixed4 b);
    friend bool operator==(Fixed4, Fixed4) = default;
};

// The source drawn onto the destination turned by the angle (radians; positive turns it
// counter-clockwise on the screen) about the source centre, enlarged by the zoom, with the
// key colour transparent and the whole at the opacity (0..1), into a square of the source's
// diagonal times the zoom centred at the destination centre. Bilinear sampling; pixels
// the turned source does not cover keep the destination. A source centre of -32767 is the
// middle of the source. A zoom of 0 or below draws nothing; the opacity is held to 0..1.
inline constexpr int16_t kSourceMiddle = -32767;
void rotateImage(Raster &destination, Fixed4 angle, int32_t destinationCentreX, int32_t destinationCentreY,
    const Raster &source, int32_t keyColour, Fixed4 opacity, Fixed4 zoom,
    int16_t sourceCentreX = kSourceMiddle, int16_t sourceCentreY = kSourceMiddle);

} // namespace quill::matrix

/*
 * Turns and scales a picture by working backwards: for each pixel of a square on the destination
 * it finds the point of the source that lands there and blends the four texels around it. The
 * square is first copied aside; blending reads that copy, results go to a second one, and the
 * whole is put back at the end. After the sine and cosine have been rounded to four places,
 * coordinates and weights are whole counts of 1/10,000, with the two division helpers fixing how
 * they round.
 */
#include "effects/matrix/model/ModRotateImage.h"

#include "core/BasicNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill::matrix {
namespace {

// a / b to the nearest whole count, halves to even (b > 0).
int64_t divideHalfEven(int64_t a, int64_t b)
{
    int64_t q = a / b;
    int64_t r = a % b;
    // C++ division cuts towards zero, so a negative remainder is moved to the floor first. -25 /
    // 10 becomes -3 with 5 left over; that is a tie on an odd quotient, so the answer is -2.
    if (r < 0) {
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && (q & 1) != 0))
        ++q;
    return q;
}

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    // Differs from plain division for negative values: -1 / 2 gives -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int32_t channel(int32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

} // namespace

Fixed4 Fixed4::fromDouble(double x)
{
    return {int64_t(basic::roundHalfEven(x * kOne))};
}

Fixed4 operator*(Fixed4 a, Fixed4 b)
{
    // The raw product counts 1/100,000,000ths, so one factor is divided out: 5000 x 5000 becomes
    // 2500, which is 0.5 x 0.5 = 0.25.
    return {divideHalfEven(a.count * b.count, Fixed4::kOne)};
}

void rotateImage(Raster &destination, Fixed4 angle, int32_t destinationCentreX, int32_t destinationCentreY,
    const Raster &source, int32_t keyColour, Fixed4 opacity, Fixed4 zoom, int16_t sourceCentreX,
    int16_t sourceCentreY)
{
    const int32_t w = source.width();
    const int32_t h = source.height();
    if (zoom.count <= 0 || source.isEmpty())
        return;
    opacity.count = std::clamp<int64_t>(opacity.count, 0, Fixed4::kOne);
    const int64_t diag = int64_t(std::floor(std::sqrt(double(w) * w + double(h) * h)));
    // A 3 x 4 source has the diagonal 5, so at zoom 1 the square is 5 pixels a side.
    const int32_t side = int32_t(divideHalfEven(zoom.count * diag, Fixed4::kOne));
    if (side <= 0)
        return;
    // Ties go to the even pixel: side 5 centred at 10 starts at 7.5, which becomes 8.
    const int32_t left = int32_t(basic::roundHalfEven(destinationCentreX - side / 2.0));
    const int32_t top = int32_t(basic::roundHalfEven(destinationCentreY - side / 2.0));
    const int64_t cx
        = sourceCentreX == kSourceMiddle ? int64_t(basic::roundHalfEven(w / 2.0)) : sourceCentreX;
    const int64_t cy
        = sourceCentreY == kSourceMiddle ? int64_t(basic::roundHalfEven(h / 2.0)) : sourceCentreY;

    // The square as it stands, read before any pixel of it is written.
    Raster background(side, side);
    background.copyFrom(destination, left, top, 0, 0, side, side);
    Raster output = background;

    // Centres the source in the square. With a zoom below 1 the difference can be negative: side 2
    // and width 5 give -2.
    const int32_t xOff = int32_t(floorDiv(side - w, 2));
    const int32_t yOff = int32_t(floorDiv(side - h, 2));
    const std::array<int32_t, 3> key {channel(keyColour, 0), channel(keyColour, 8), channel(keyColour, 16)};
    const double radians = angle.toDouble();
    const double zoomed = zoom.toDouble();
    // Dividing by the zoom belongs to the backward mapping: at zoom 2, one destination pixel is
    // half a source pixel.
    const Fixed4 c = Fixed4::fromDouble(basic::roundHalfEven(std::cos(radians) / zoomed * 10000) / 10000);
    const Fixed4 s = Fixed4::fromDouble(basic::roundHalfEven(std::sin(radians) / zoomed * 10000) / 10000);
    const Fixed4 one = Fixed4::fromWhole(1);

    for (int32_t px = 0; px < side; ++px) {
        for (int32_t py = 0; py < side; ++py) {
            // Distance from the pivot; the pixel at offset plus source centre has distance 0 and
            // samples the centre itself.
            const int64_t i = px - xOff - cx;
            const int64_t j = py - yOff - cy;
            // Whole numbers times four-place factors: exact in counts.
            const Fixed4 sx {i * c.count - j * s.count + cx * Fixed4::kOne};
            const Fixed4 sy {i * s.count + j * c.count + cy * Fixed4::kOne};
            const int64_t x0 = floorDiv(sx.count, Fixed4::kOne);
            const int64_t y0 = floorDiv(sy.count, Fixed4::kOne);
            // The blend needs a right and a lower neighbour, so a point whose upper left texel is
            // in the last column or row keeps the ground.
            if (sx.count < 0 || sy.count < 0 || x0 + 1 >= w || y0 + 1 >= h)
                continue;
            const Fixed4 fx = sx - Fixed4::fromWhole(x0);
            const Fixed4 fy = sy - Fixed4::fromWhole(y0);
            // Shares of the four texels: fx 0.25 and fy 0.5 give 0.375, 0.125, 0.375 and 0.125.
            const std::array<Fixed4, 4> weight {
                (one - fx) * (one - fy), fx * (one - fy), (one - fx) * fy, fx * fy};
            const std::array<int32_t, 4> texel {source.pixel(int32_t(x0), int32_t(y0)),
                source.pixel(int32_t(x0 + 1), int32_t(y0)), source.pixel(int32_t(x0), int32_t(y0 + 1)),
                source.pixel(int32_t(x0 + 1), int32_t(y0 + 1))};
            const int32_t under = background.pixel(px, py);
            int32_t result = 0;
            for (int shift : {0, 8, 16}) {
                const Fixed4 ground = Fixed4::fromWhole(channel(under, shift));
                Fixed4 sum;
                for (size_t n = 0; n < 4; ++n) {
                    const bool keyed = channel(texel[n], 0) == key[0] && channel(texel[n], 8) == key[1]
                        && channel(texel[n], 16) == key[2];
                    // A keyed texel counts as ground, not as its own colour, so the key does not
                    // bleed into the edges.
                    const Fixed4 a = keyed ? Fixed4 {} : opacity;
                    const Fixed4 mixed = a * Fixed4::fromWhole(channel(texel[n], shift)) + (one - a) * ground;
                    sum = sum + weight[n] * mixed;
                }
                // The weights are rounded one by one and may not add up to exactly 1, hence the
                // clamp to a byte.
                const int32_t byte
                    = int32_t(std::clamp<int64_t>(divideHalfEven(sum.count, Fixed4::kOne), 0, 255));
                result |= byte << shift;
            }
            output.setPixel(px, py, result);
        }
    }
    // Parts of the square beyond the destination were read as black and are clipped again here.
    destination.copyFrom(output, 0, 0, left, top, side, side);
}

} // namespace quill::matrix

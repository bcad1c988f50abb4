/*
 * Draws and samples packed-colour pictures in one row-by-row array. Lines, stretches and copies go
 * through the clipped pixel access, so their rectangles may hang over an edge; the disc clips its
 * rows and spans first and then writes to the array directly. A copy or stretch that reads outside
 * its source writes black and does not leave the old pixel.
 */
#include "effects/matrix/model/MatrixRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quill::matrix {

Raster::Raster(int32_t width, int32_t height, int32_t colour)
{
    resize(width, height, colour);
}

void Raster::resize(int32_t width, int32_t height, int32_t colour)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Negative sizes have become 0 by now, so the product cannot wrap to a huge count.
    pixels_.assign(size_t(width_) * size_t(height_), colour);
}

void Raster::fill(int32_t colour)
{
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Raster::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour)
{
    // Bresenham; a line that lies wholly outside the picture costs only its own length, and
    // the callers keep their lines within a few picture sizes.
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dy = -std::abs(y1 - y0);
    const int32_t stepX = x0 < x1 ? 1 : -1;
    const int32_t stepY = y0 < y1 ? 1 : -1;
    int32_t err = dx + dy;
    int32_t x = x0;
    int32_t y = y0;
    // The error term decides whether a step goes along x, y or both. From (0,0) to (3,1) it marks
    // (0,0), (1,0) and (2,1), then stops on the end point unmarked. Two equal points mark nothing.
    while (x != x1 || y != y1) {
        setPixel(x, y, colour);
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

void Raster::disc(double cx, double cy, double radius, int32_t colour)
{
    if (radius < 0 || isEmpty())
        return;
    // A circle of no size still marks the pixel at its centre, as the window system's does.
    if (radius < 0.5) {
        setPixel(int32_t(std::nearbyint(cx)), int32_t(std::nearbyint(cy)), colour);
        return;
    }
    const double r2 = radius * radius;
    // Rounding outwards may take in a row just beyond the circle; the test for a negative rest
    // passes over it.
    const int32_t top = std::max(0, int32_t(std::floor(cy - radius)));
    const int32_t bottom = std::min(height_ - 1, int32_t(std::ceil(cy + radius)));
    for (int32_t y = top; y <= bottom; ++y) {
        const double dy = y - cy;
        const double rest = r2 - dy * dy;
        if (rest < 0)
            continue;
        const double half = std::sqrt(rest);
        // Rounding inwards keeps the span within the radius: centre 2 and half width 1.5 give
        // columns 1 to 3.
        const int32_t left = std::max(0, int32_t(std::ceil(cx - half)));
        const int32_t right = std::min(width_ - 1, int32_t(std::floor(cx + half)));
        for (int32_t x = left; x <= right; ++x)
            pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
    }
}

void Raster::stretchFrom(const Raster &source, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
    int32_t dy, int32_t dw, int32_t dh)
{
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    for (int32_t y = 0; y < dh; ++y) {
        // The division rounds down, so 2 source rows on 4 destination rows are read as 0, 0, 1, 1.
        // The 64-bit product keeps large pictures from overflowing.
        const int32_t fromY = sy + int32_t(int64_t(y) * sh / dh);
        for (int32_t x = 0; x < dw; ++x)
            setPixel(dx + x, dy + y, source.pixel(sx + int32_t(int64_t(x) * sw / dw), fromY));
    }
}

void Raster::copyFrom(
    const Raster &source, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h)
{
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            setPixel(dx + x, dy + y, source.pixel(sx + x, sy + y));
}

} // namespace quill::matrix

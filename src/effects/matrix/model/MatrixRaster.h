#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill::matrix {

// The largest picture the matrix works from (a library picture, a GIF frame): a file of a
// few kilobytes can decode to more pixels than the desk should hold.
inline constexpr int64_t kMostPicturePixels = 4096 * 4096;

// A picture of the pixel-matrix editor held in memory: width x height pixels, top row
// first, each pixel a packed colour as the matrix keeps it (red + green x 256 + blue x
// 65536, red in the low byte). The generators draw into rasters and sample them cell by
// cell; the windows convert at their edge (MatrixPictures.h). Drawing outside the picture
// is clipped, reading outside it gives black.
class Raster {
public:
    Raster() = default;
    Raster(int32_t width, int32_t height, int32_t colour = 0);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    // A new size, every pixel the colour (a picture box cleared to its background).
    void resize(int32_t width, int32_t height, int32_t colour);
    void fill(int32_t colour);

    int32_t pixel(int32_t x, int32_t y) const
    {
        return contains(x, y) ? pixels_[size_t(y) * size_t(width_) + size_t(x)] : 0;
    }
    void setPixel(int32_t x, int32_t y, int32_t colour)
    {
        if (contains(x, y))
            pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
    }
    bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // A line of one pixel's width from the first point towards the second, the end point
    // left out as the window system's line drawing does.
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour);
    // A filled disc: every pixel whose distance from the centre is at most the radius.
    void disc(double cx, double cy, double radius, int32_t colour);

    // The source rectangle (sx, sy, sw, sh) stretched onto this picture's rectangle
    // (dx, dy, dw, dh): a plain stretch, one source pixel per destination pixel, no
    // averaging.
    void stretchFrom(const Raster &source, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
        int32_t dy, int32_t dw, int32_t dh);
    // The rectangle of the source at (sx, sy) copied unscaled to (dx, dy).
    void copyFrom(const Raster &source, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h);

    const std::vector<int32_t> &pixels() const { return pixels_; }
    bool operator==(const Raster &other) const = default;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<int32_t> pixels_;
};

// Packed colour from its channels, and the channels of a packed colour.
constexpr int32_t rgb(int32_t red, int32_t green, int32_t blue)
{
    return red + green * 256 + blue * 65536;
}

} // namespace quill::matrix

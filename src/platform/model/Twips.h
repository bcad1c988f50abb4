#pragma once

#include <QRect>
#include <limits>

// The desk measures windows, controls and stored places in twips, a 1/1440 of an inch; the
// screen here is taken at 96 DPI, so a pixel is 15 twips. Models keep twips and views
// convert with these functions only.
//
// Each window rounds a twips value to pixels the way it always has (cut toward zero as
// integer division does, to the nearest, down or up), and its tests and screenshots depend
// on that: pick the function of the rounding the call site had, never "whichever is
// closest". Stored window places, which the desk rounds half to even as CInt does, take
// inPixels and round through basic::roundHalfEven, the one home of that rounding.
//
// Header-only and free of Gui and Widgets so that the foundation library can use it.
namespace quill::twips {

inline constexpr int kPerInch = 1440;
inline constexpr int kPerPixel = kPerInch / 96;
static_assert(kPerPixel == 15);

namespace detail {

// A value past the range of int saturates and NaN gives 0, so that a corrupt stored place
// yields an absurd but defined size instead of undefined behaviour.
constexpr int saturate(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace detail

// Pixels to twips; exact.
constexpr int fromPixels(int pixels)
{
    return pixels * kPerPixel;
}
constexpr double fromPixels(double pixels)
{
    return pixels * kPerPixel;
}

// Twips to pixels, unrounded, for positions that stay fractional (painter offsets).
constexpr double inPixels(double twips)
{
    return twips / kPerPixel;
}

// Twips to whole pixels, cut toward zero: what integer division of whole twips gives
// (-20 twips is -1 pixel).
constexpr int toPixelsTruncated(double twips)
{
    return detail::saturate(twips / kPerPixel);
}

// Twips to the nearest pixel, halves away from zero (as std::lround).
constexpr int toPixelsRounded(double twips)
{
    const double p = twips / kPerPixel;
    const int whole = detail::saturate(p);
    // p - whole is exact: whole is p cut toward zero.
    const double fraction = p - whole;
    if (fraction >= 0.5 && whole < std::numeric_limits<int>::max())
        return whole + 1;
    if (fraction <= -0.5 && whole > std::numeric_limits<int>::min())
        return whole - 1;
    return whole;
}

// Twips to whole pixels, the greatest not above (-1 twip is -1 pixel).
constexpr int toPixelsFloor(double twips)
{
    const double p = twips / kPerPixel;
    const int whole = detail::saturate(p);
    return (whole > p && whole > std::numeric_limits<int>::min()) ? whole - 1 : whole;
}

// Twips to whole pixels, the least not below (1 twip is 1 pixel).
constexpr int toPixelsCeil(double twips)
{
    const double p = twips / kPerPixel;
    const int whole = detail::saturate(p);
    return (whole < p && whole < std::numeric_limits<int>::max()) ? whole + 1 : whole;
}

// A place given in twips (left, top, width, height) in pixels, each to the nearest.
inline QRect toPixelsRounded(int left, int top, int width, int height)
{
    return {toPixelsRounded(left), toPixelsRounded(top), toPixelsRounded(width), toPixelsRounded(height)};
}

} // namespace quill::twips

/*
 * Paints a gradient as a run of one-colour lines or discs, with the colours interpolated between
 * neighbouring stops. drawGradient clears the picture, settles the cases that need no gradient,
 * sorts the stops and passes them to drawLinear or drawCircular. Both work pair by pair and take
 * their colours from PairColours, which splits the packed colours with longToRGB. The size check
 * comes before the first stroke in both, and its text is handed back as the result.
 */
#include "effects/matrix/model/modGradient.h"

#include "core/BasicNumbers.h"

#include <algorithm>
#include <cmath>

namespace quill::matrix {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979 / 180;
constexpr double kMostLines = 32767;

double round(double x)
{
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4; std::round would give 3 for the
    // first and move a line by one pixel.
    return basic::roundHalfEven(x);
}

// The stops ascending by their positions rounded to whole numbers; stops of the same
// whole position keep the order the scan leaves them in, as the pointer editor has always
// shown them.
std::vector<GradientPointer> sortedStops(std::vector<GradientPointer> copy)
{
    std::vector<GradientPointer> sorted;
    // The list must not be empty, or this count would wrap round; drawGradient calls with two
    // entries or more.
    const size_t stops = copy.size() - 1;
    sorted.reserve(stops);
    for (size_t slot = 0; slot < stops; ++slot) {
        double bound = 101;
        size_t pick = 0;
        for (size_t i = 0; i + 1 < copy.size(); ++i) {
            // An unrounded position is compared with a rounded bound, which decides ties: after
            // 50.4 (bound 50) a 50.2 is not taken, but after 50.6 (bound 51) a 50.8 is.
            if (copy[i].position < bound) {
                pick = i;
                bound = round(copy[i].position);
            }
        }
        sorted.push_back(copy[pick]);
        // The last stop still waiting fills the gap, and its old place becomes the entry that the
        // next scan leaves out, as the spare pointer was in the first.
        copy[pick] = copy[copy.size() - 2];
        copy.pop_back();
    }
    return sorted;
}

struct Step {
    double red, green, blue;
};

// The colours of one pair's lines: line f of steps + 1 takes colour(f).
struct PairColours {
    Channels from;
    Step inc {0, 0, 0};
    PairColours(const GradientPointer &a, const GradientPointer &b, double steps)
        : from(longToRGB(a.colour))
    {
        // With 0 steps the pair has a single line in the first colour, and with -1 none, so the
        // increments stay 0 and nothing is divided by zero.
        if (steps > 0) {
            const Channels to = longToRGB(b.colour);
            inc = {
                (to.red - from.red) / steps, (to.green - from.green) / steps, (to.blue - from.blue) / steps};
        }
    }
    int32_t colour(int32_t f) const
    {
        return rgb(int32_t(round(from.red + f * inc.red)), int32_t(round(from.green + f * inc.green)),
            int32_t(round(from.blue + f * inc.blue)));
    }
};

QString drawLinear(Raster &picture, std::vector<GradientPointer> stops, double angle)
{
    const double width = picture.width();
    const double height = picture.height();
    // The slope repeats after 180 degrees, so the other half turn is drawn by mirroring the stops:
    // at 200 degrees positions 0, 30 and 100 become 0, 70 and 100 with the colours reversed.
    if (int32_t(round(angle)) % 360 >= 180) {
        std::reverse(stops.begin(), stops.end());
        for (GradientPointer &p : stops)
            p.position = 100 - p.position;
    }
    // Doubling the outer stops at 0 and 100 gives the strips outside them a plain colour;
    // otherwise they would stay black.
    if (stops.front().position > 0) {
        GradientPointer first = stops.front();
        first.position = 0;
        stops.insert(stops.begin(), first);
    }
    if (stops.back().position < 100) {
        GradientPointer last = stops.back();
        last.position = 100;
        stops.push_back(last);
    }
    const int32_t e = int32_t(round(angle)) % 180;
    const bool levelLines = e > 45;
    double off = 0;
    double shift = 0;
    double span = 0;
    if (levelLines) {
        const double a = angle - 90;
        off = width * std::tan(a * kRadiansPerDegree);
        // The shift keeps the sweep over the picture when the lines fall to the right. For 100 x
        // 50 at 135 degrees, off and shift are 100 and span is 150: the first line runs from (0,
        // -100) to (100, 0), the last from (0, 49) to (100, 149).
        shift = (a > 180 || (a > 0 && a < 90)) ? round(std::abs(off)) : 0;
        span = std::abs(off) + height;
    } else {
        off = height * std::tan(e * kRadiansPerDegree);
        span = std::abs(off) + width;
    }
    if (span > kMostLines)
        return QStringLiteral("Overflow");
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        const double start = round(span / 100 * stops[k].position);
        const double steps = round(span / 100 * stops[k + 1].position - start - 1);
        const PairColours colours(stops[k], stops[k + 1], steps);
        for (int32_t f = 0; f <= int32_t(steps); ++f) {
            const int32_t c = colours.colour(f);
            if (levelLines)
                picture.line(0, int32_t(start + f - shift), int32_t(width),
                    int32_t(round(start + f - std::abs(off) + shift)), c);
            else
                picture.line(int32_t(start + f), 0, int32_t(start + f - round(off)), int32_t(height), c);
        }
    }
    return {};
}

QString drawCircular(
    Raster &picture, const std::vector<GradientPointer> &stops, int32_t centreX, int32_t centreY)
{
    const double width = picture.width();
    const double height = picture.height();
    const double cx = centreX != 0 ? centreX : (width - 1) / 2;
    const double cy = centreY != 0 ? centreY : round((height - 1) / 2);
    const double outer = round(std::max({cx, width - cx, cy, height - cy}));
    if (outer > kMostLines)
        return QStringLiteral("Overflow");
    // The first colour over the whole picture; its outline, in the last colour, lies
    // beyond the corners.
    picture.disc(cx, cy, round(std::sqrt(width * width + height * height)), stops.front().colour);
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        // Discs go from large to small, each covering the middle of the one before, so the order
        // of pairs matters. With outer 50 and stops at 0 and 100 the radii run from 50 to 0. A
        // last stop below 100 leaves its colour as a plain disc in the centre.
        const double inner = round((100 - stops[k + 1].position) * outer / 100);
        const double steps = round((100 - stops[k].position) * outer / 100 - inner);
        const PairColours colours(stops[k], stops[k + 1], steps);
        for (int32_t f = 0; f <= int32_t(steps); ++f)
            picture.disc(cx, cy, steps - f + inner, colours.colour(f));
    }
    return {};
}

} // namespace

Channels longToRGB(int32_t colour)
{
    // For 16711935 this gives blue 255, green 0 and red 255.
    const int32_t blue = colour / 65536;
    const int32_t green = (colour - blue * 65536) / 256;
    const int32_t red = colour - green * 256 - blue * 65536;
    return {red, green, blue};
}

QString drawGradient(Raster &picture, const std::vector<GradientPointer> &pointers, GradientStyle style,
    float angle, int32_t centreX, int32_t centreY)
{
    picture.fill(0);
    if (pointers.empty() || picture.isEmpty())
        return {};
    if (pointers.size() == 1) {
        picture.fill(pointers.front().colour);
        return {};
    }
    const std::vector<GradientPointer> stops = sortedStops(pointers);
    if (style == GradientStyle::Circular)
        return drawCircular(picture, stops, centreX, centreY);
    // An angle below 0 or from 360 on means the same direction as its remainder.
    double turned = std::fmod(double(angle), 360.0);
    if (turned < 0)
        turned += 360;
    return drawLinear(picture, stops, turned);
}

} // namespace quill::matrix

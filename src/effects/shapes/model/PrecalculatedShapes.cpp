/*
 * Turns a shape name or menu entry and a step count into the pan and tilt levels of a movement. A
 * name lookup gives a table row, multipliersFor makes the row into a frequency pair, and
 * shapePoints walks one turn of angles with that pair to produce the points. writtenSteps then
 * takes the number of points and tells how many steps to fill. The tables are constant and nothing
 * is kept between calls, so chance comes in as r1 and r2, and a row marked Unchanged leaves the
 * choice of sinePan to the caller.
 */
#include "effects/shapes/model/PrecalculatedShapes.h"

#include "core/BasicNumbers.h"

#include <algorithm>
#include <cmath>

namespace quill::shapes {
namespace {

constexpr int32_t kDefaultSteps = 20;

// The sign is dropped before rounding, so a movement that passes below 0 folds back instead of
// resting at the edge: centre 20 less 50 is -30 and gives 30. Above 255 it does stop, 290 giving
// 255.
int32_t wholeLevel(double v)
{
    const double r = basic::roundHalfEven(std::fabs(v));
    return static_cast<int32_t>(std::clamp(r, 0.0, 255.0));
}

} // namespace

const std::array<PrecalculatedShape, 10> &precalculatedShapes()
{
    static const std::array<PrecalculatedShape, 10> shapes = {{
        {"Circle", "makeCircle", 1, 1, PanCurve::Cosine},
        {"Figure Eight", "makefigureEight", 2, 1, PanCurve::Sine},
        {"Ballyhoo", "makeSine", 1, 2, PanCurve::Sine},
        {"Verticle Line", "makeVerticalLine", 0, 1, PanCurve::Sine},
        {"Horizontal Line", "makeHorizontalLine", 1, 0, PanCurve::Unchanged},
        {"Atomic", "makeAtomic", 3, 2, PanCurve::Sine},
        {"Wiggle", "makeWiggle", 3, 1, PanCurve::Unchanged},
        {"PingPong", "makePingPong", 0, 0, PanCurve::Sine},
        {"Diagonal", "makeDiagonal", 4, 4, PanCurve::Sine},
        {"Random", "makeRandom", 0, 0, PanCurve::Sine},
    }};
    return shapes;
}

const PrecalculatedShape *findPrecalculatedShape(const QString &paletteName)
{
    for (const PrecalculatedShape &s : precalculatedShapes())
        if (paletteName == QLatin1String(s.paletteName))
            return &s;
    return nullptr;
}

Multipliers multipliersFor(const PrecalculatedShape &shape, int32_t steps, double r1, double r2)
{
    const QLatin1String name(shape.paletteName);
    if (name == QLatin1String("PingPong")) {
        // On 20 steps 6.67 rounds to 7, for pan and tilt alike.
        const auto m = static_cast<int16_t>(basic::roundHalfEven(steps / 3.0));
        return {m, m};
    }
    if (name == QLatin1String("Random")) {
        // 1..24, also for a fraction at the edge of its range.
        const auto draw
            = [](double r) { return static_cast<int16_t>(std::clamp(std::floor(r * 24 + 1), 1.0, 24.0)); };
        return {draw(r1), draw(r2)};
    }
    return {shape.panMultiplier, shape.tiltMultiplier};
}

const MenuEffect *findMenuEffect(const QString &entry)
{
    // The second column must match a palette name letter for letter, which is why "Vertical Line"
    // points to "Verticle Line". A name without a match makes multipliersFor return 0/0, and the
    // shape stands still.
    static const MenuEffect effects[] = {
        {"Circle", "Circle", 0, 0, 0, PanCurve::Cosine},
        {"Figure Eight", "Figure Eight", 0, 0, 0, PanCurve::Sine},
        {"Vertical Line", "Verticle Line", 0, 0, 0, PanCurve::Sine},
        {"Horizontal Line", "Horizontal Line", 0, 0, 0, PanCurve::Sine},
        {"Atomic", "Atomic", 0, 0, 0, PanCurve::Sine},
        {"Wiggle", "Wiggle", 0, 0, 0, PanCurve::Cosine},
        {"Sine", "Ballyhoo", 0, 0, 0, PanCurve::Sine},
        {"PingPong", "PingPong", 0, 0, 0, PanCurve::Sine},
        {"Diagonal", "Diagonal", 0, 0, 0, PanCurve::Sine},
        {"Random", "Random", 0, 0, 0, PanCurve::Cosine},
        {"CoSine Wave", nullptr, 1, 1, 1, PanCurve::Cosine},
        {"Sine Wave", nullptr, 1, 1, 1, PanCurve::Sine},
        {"Wave 1", nullptr, 2, 1, 1, PanCurve::Unchanged},
        {"Wave 2", nullptr, 3, 1, 1, PanCurve::Unchanged},
    };
    for (const MenuEffect &e : effects)
        if (entry == QLatin1String(e.entry))
            return &e;
    return nullptr;
}

Multipliers multipliersFor(const MenuEffect &effect, int32_t steps, double r1, double r2)
{
    if (!effect.shape)
        return {effect.panMultiplier, effect.tiltMultiplier};
    const PrecalculatedShape *shape = findPrecalculatedShape(QLatin1String(effect.shape));
    return shape ? multipliersFor(*shape, steps, r1, r2) : Multipliers {};
}

int32_t degreeStep(int32_t steps)
{
    if (steps <= 0)
        steps = kDefaultSteps;
    // Two decimals first, as the step was stored: 22.5 stays 22.5 and then goes to 22.
    const double hundredths = basic::roundHalfEven(36000.0 / steps);
    return std::max(static_cast<int32_t>(basic::roundHalfEven(hundredths / 100.0)), 1);
}

double Sine(double degrees)
{
    // atan(1) is an eighth of a turn in radians, the same angle as 45 degrees, so 90 degrees
    // becomes half of pi and gives 1.
    return std::sin(std::atan(1.0) * degrees / 45.0);
}

double Cosine(double degrees)
{
    return std::cos(std::atan(1.0) * degrees / 45.0);
}

std::vector<ShapePoint> shapePoints(int32_t steps, int32_t sizeX, int32_t sizeY, int32_t panMultiplier,
    int32_t tiltMultiplier, bool sinePan, int32_t centreX, int32_t centreY)
{
    if (steps <= 0)
        steps = kDefaultSteps;
    // Only both at 0 count as no centre; 0/60 is used as it is.
    if (centreX == 0 && centreY == 0)
        centreX = centreY = 127;
    const int32_t d = degreeStep(steps);
    std::vector<ShapePoint> points;
    points.reserve(size_t(steps) + 1);
    for (int64_t h = 0; h <= 360; h += d) {
        const double pan = centreX
            - (sinePan ? Sine(double(panMultiplier * h)) : Cosine(double(panMultiplier * h))) * sizeX;
        const double tilt = centreY - Sine(double(tiltMultiplier * h)) * sizeY;
        points.push_back({wholeLevel(pan), wholeLevel(tilt)});
        // Rounding the angle down can fit in too many points: 50 steps give 7 degrees, which would
        // make 52 points up to 357, so the walk ends at 51.
        if (int32_t(points.size()) > steps)
            break;
    }
    return points;
}

int32_t writtenSteps(int32_t playbackSteps, int32_t pointCount)
{
    // On 20 steps the 21st point, at 360 degrees, repeats the first and is left out by the count
    // of 20. On 100 steps of 4 degrees there are 91 points, and the playback comes down to 90.
    if (pointCount > 0 && playbackSteps > pointCount)
        return pointCount - 1;
    return playbackSteps > 0 ? playbackSteps : kDefaultSteps;
}

} // namespace quill::shapes

#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The ready-made movement shapes of the control palette's shape menu, as tables of pan/tilt
// points: each shape is a pair of frequency multipliers (cycles of the pan and of the tilt
// curve over one turn) traced around a centre, one point per step. Plain arithmetic; the
// generator writes the points into a playback's steps.
namespace quill::shapes {

// Which curve the pan follows. A shape that leaves it keeps what the previous shape used.
enum class PanCurve { Cosine, Sine, Unchanged };

struct PrecalculatedShape {
    const char *paletteName; // the menu item, compared exactly ("Verticle Line" as stored)
    const char *operation; // the generator operation it runs
    int16_t panMultiplier; // 0 for the shapes whose multipliers depend on the steps or chance
    int16_t tiltMultiplier;
    PanCurve panCurve;
};

// The ten shapes in the order of the shape menu.
const std::array<PrecalculatedShape, 10> &precalculatedShapes();
// The shape of that menu name (exact, case counts), or none.
const PrecalculatedShape *findPrecalculatedShape(const QString &paletteName);

struct Multipliers {
    int16_t pan = 0;
    int16_t tilt = 0;
};
// The multipliers the shape runs with on a playback of steps steps: "PingPong" takes a
// third of the steps (halves to even), "Random" two draws 1..24 from the fractions r1, r2
// (0 <= r < 1); the others their fixed pair.
Multipliers multipliersFor(const PrecalculatedShape &shape, int32_t steps, double r1 = 0, double r2 = 0);

// The entries of the Advanced FX Tool's menus "Pre Calculated Shapes" and "fxMenu": the
// movement shapes take the multipliers of the palette's shape of the same figure (shape),
// the waves their own pair; each sets the pan curve its own way (the menu's Horizontal Line
// the sine, its Wiggle the cosine) before the FX Properties dialog opens.
struct MenuEffect {
    const char *entry; // the menu entry, exactly
    const char *shape; // the palette's shape for the multipliers; null for a wave
    int16_t panMultiplier; // a wave's pair
    int16_t tiltMultiplier;
    int32_t loadMode; // 0 a movement shape, 1 a channel wave
    PanCurve panCurve;
};
const MenuEffect *findMenuEffect(const QString &entry);
// The multipliers the entry runs with on a playback of steps steps (r1, r2 as multipliersFor).
Multipliers multipliersFor(const MenuEffect &effect, int32_t steps, double r1 = 0, double r2 = 0);

// Degrees between two points for steps steps: 360 / steps rounded to two decimals, then to
// a whole number, halves to even both times (20 steps 18, 16 steps 22). Never below 1: a
// step of 0 would lay every point of the shape on its first, so from 713 steps on a shape
// moves in single degrees and is cut to the 360 steps of one turn.
int32_t degreeStep(int32_t steps);
// The most steps the Total Steps boxes offer: up to here the rounding alone gives the step.
constexpr int32_t kMostMovingSteps = 712;

// Sine and cosine of an angle in degrees.
double Sine(double degrees);
double Cosine(double degrees);

struct ShapePoint {
    int32_t pan = 0;
    int32_t tilt = 0;
    bool operator==(const ShapePoint &o) const { return pan == o.pan && tilt == o.tilt; }
};

// The points of one fixture's shape on a playback of steps steps (0 counts as 20), from
// angle 0 on in degreeStep steps up to 360 degrees, at most steps + 1 of them: pan is
// |centreX - curve(panMultiplier x angle) x sizeX| and tilt |centreY - Sine(tiltMultiplier x
// angle) x sizeY|, rounded halves to even and kept within 0..255. sizeX and sizeY are the
// amplitudes (half the size boxes' values).
std::vector<ShapePoint> shapePoints(int32_t steps, int32_t sizeX, int32_t sizeY, int32_t panMultiplier,
    int32_t tiltMultiplier, bool sinePan, int32_t centreX, int32_t centreY);

// How many steps the shape fills: a playback with more steps than the points less one is
// cut to that (a shape of 91 points on 100 steps leaves 90); otherwise its own count, 20
// for none.
int32_t writtenSteps(int32_t playbackSteps, int32_t pointCount);

} // namespace quill::shapes

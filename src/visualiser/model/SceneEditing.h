#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace quill {

class Visualiser;

// Placing fixtures by typed coordinates: the six boxes of the coordinate editor, box 0 to
// 5 being x, height, z and the rotations about x, y and z.
namespace scene {

inline constexpr int kCoordinateBoxes = 6;
// What an up-down click adds to or takes from a box.
double coordinateStep(int box);
// A box's text as a number; none when it is not one (the box is refused, never taken as 0).
std::optional<double> coordinateValue(const QString &text);
// A number as a box shows it, two decimals.
QString coordinateText(double v);
// The value box `box` shows for a fixture whose scene value is sceneValue: the scene keeps
// the rotation about x 0.03 above the desk's.
double shownFixtureValue(int box, float sceneValue);
// A fixture's six scene values as the boxes show them.
std::vector<double> shownFixture(const Visualiser &v, int16_t id);

// Puts the picked fixture, and every other selected fixture (fixture numbers in order),
// at value along the box's axis. Along x the others are spread over half the room's
// width by their rank among the selected, so that gaps in the numbering leave no holes;
// with nothing selected only the picked fixture moves.
void placeFixtures(
    Visualiser &v, int box, double value, int16_t picked, const std::vector<int16_t> &selected);

} // namespace scene
} // namespace quill

/*
 * Serves the six coordinate boxes for fixtures: it turns text into numbers and back, reads a
 * fixture's values for display and sends an entered value to the scene. Boxes go by index, 0 to 2
 * for x, height and z and 3 to 5 for the rotations about x, y and z. The rotation about x is shown
 * without kRotXOffset, which shownFixtureValue takes off and placeFixtures puts back.
 */
#include "visualiser/model/SceneEditing.h"

#include "platform/model/Visualiser.h"
#include "visualiser/model/SceneBuild.h"

#include <cmath>

namespace quill::scene {

double coordinateStep(int box)
{
    return box < 3 ? 0.5 : 5;
}

std::optional<double> coordinateValue(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString coordinateText(double v)
{
    // A value that rounds to zero shows as 0.00, never -0.00 (a rotation about x of 0
    // comes back from the scene as 0.03 less a float's 0.03).
    if (std::abs(v) < 0.005)
        v = 0;
    return QString::number(v, 'f', 2);
}

double shownFixtureValue(int box, float sceneValue)
{
    return box == 3 ? static_cast<double>(sceneValue) - kRotXOffset : static_cast<double>(sceneValue);
}

std::vector<double> shownFixture(const Visualiser &v, int16_t id)
{
    const float values[kCoordinateBoxes] = {v.fixtureX(id), v.fixtureHeight(id), v.fixtureZ(id),
        v.fixtureRotX(id), v.fixtureRotY(id), v.fixtureRotZ(id)};
    std::vector<double> shown;
    for (int box = 0; box < kCoordinateBoxes; ++box)
        shown.push_back(shownFixtureValue(box, values[box]));
    return shown;
}

// Box 0 spreads the selected fixtures out in x; boxes 1 to 5 give them all the same value.
void placeFixtures(Visualiser &v, int box, double value, int16_t picked, const std::vector<int16_t> &selected)
{
    const auto f = static_cast<float>(value);
    if (box == 0) {
        v.setFixtureX(picked, f);
        const auto k = static_cast<double>(selected.size());
        if (selected.empty())
            return;
        // The spacing is half the room's width shared among the selected. With a width of 40, four
        // selected and a value of 10 it is 5, and ranks 1 to 4 go to -10, -5, 0 and 5; the picked
        // fixture stays at 10 and its rank's place is left free.
        const double spacing = (v.roomWidth() / 2.0) / k;
        for (size_t rank = 1; rank <= selected.size(); ++rank) {
            const int16_t other = selected[rank - 1];
            if (other != picked)
                v.setFixtureX(
                    other, static_cast<float>(value + (static_cast<double>(rank) - k - 1) * spacing));
        }
        return;
    }
    void (Visualiser::*set)(int16_t, float) = nullptr;
    float sent = f;
    switch (box) {
    case 1:
        set = &Visualiser::setFixtureHeight;
        break;
    case 2:
        set = &Visualiser::setFixtureZ;
        break;
    case 3:
        set = &Visualiser::setFixtureRotX;
        sent = static_cast<float>(value + kRotXOffset);
        break;
    case 4:
        set = &Visualiser::setFixtureRotY;
        break;
    case 5:
        set = &Visualiser::setFixtureRotZ;
        break;
    default:
        return;
    }
    // The picked fixture is also set on its own, since it need not be among the selected.
    for (const int16_t other : selected)
        (v.*set)(other, sent);
    (v.*set)(picked, sent);
}

} // namespace quill::scene

#pragma once

#include "layout/FixtureIcon.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// The fixture layout window: the stage plan the icons of the patch are placed on. This
// holds what the patch and the fixture-type detection rely on (the icons, the shown view,
// the mirror timer, the window's width) and the placement of the icons of the shown view.
class fixture : public QWidget {
    Q_OBJECT
public:
    static fixture &instance();
    fixture();
    ~fixture() override;

    // Element 0 is the template and never shows; element i is the icon of fixture i.
    std::vector<FixtureIcon> Flable;
    // The view or matrix layer shown; empty counts as "View 1".
    QString currentFixtureLayer;
    // The point of the last mouse-down and the previous corner of the rubber band, twips.
    float startx = 0, starty = 0;
    float oldx = 0, oldy = 0;

    // The highest fixture number whose icon shows and whose rectangle holds the point
    // (edges included); 0 when none.
    int32_t iconAtPoint(float x, float y) const;
    // The lowest fixture number whose icon is wing-highlighted and selected; 0 when none.
    int32_t firstWingSelectedFixture() const;
    // True when any icon of fixtures 1..fixtureCount is wing-highlighted.
    bool anyFixturesHiglighted() const;
    // 65 ms: paints the live levels onto the icons.
    QTimer Simulation_timer;

    // The icon of fixture n, created hidden when the array does not reach it yet.
    FixtureIcon &ensureIcon(int32_t n);
    int32_t iconCount() const { return static_cast<int32_t>(Flable.size()); }

    // The window's size in twips (15 twips a pixel).
    double widthTwips() const;
    double heightTwips() const;

    // Places and shows the icons of the shown view from the stored places, scaled so that
    // the plan fits; hides the others. Does nothing while the icon array does not hold
    // exactly fixtureCount + 1 elements (during a patch).
    void setFixturePosition();
};

} // namespace quill

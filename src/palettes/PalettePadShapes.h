#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace quill {

class Slider;
class frmPalettes;

// The Joystick page's ready-made movement shapes: a shape picked from
// lstPrecaluculatedShapes is written for the selected fixtures into the current playback's
// steps by the shape generator and runs there as an automatic chase; the size sliders and
// the Total Steps, Step Shift and Fixture Offset boxes rebuild the running shape in place
// and fade back into the step it showed.
//
// A controller of the pad page's shape controls, parented to the palette.
class PalettePadShapes : public QObject {
    Q_OBJECT
public:
    explicit PalettePadShapes(frmPalettes &palette);

    void buildPrecalculatedShape();
    void removePositionEvents();
    // "Apply Offset": the generator's step shift over all of the current playback's steps.
    void lstApplyOffset_Click();
    void lstApplyRotation_Click();
    // Picture n of the shape frame: entry n + 1 of the shape menu, as a pick there.
    void imgShape_Click(int32_t index);
    void sizeSlider_DragStart();
    void sizeSlider_Dragging(Slider *slider);
    void sizeSlider_Scroll(Slider *slider);
    void sizeSlider_DragEnd();
    void txtTotalSteps_Change();
    void txtStepShift_Change();
    void txtFixtureOffset_Change();
    // The XY pad's centre drag on a running playback: the shape built again around the
    // centre (pan x, tilt y) and faded into the step shown at the press.
    void moveShapeCentre(int32_t x, int32_t y);
    // The pad's "+": the centre to the middle, the running shape built again there.
    void resetShapeCentre();
    // Ends a size or centre drag whose release never came: tmrRelease every 250 ms, a drag
    // counting as released 150 ms after its last change. The timer runs from a drag's start
    // until a look finds no drag under way.
    void tmrRelease_Timer();
    // A size or centre drag began or moved: the watchdog runs.
    void watchRelease();
    static constexpr int kReleaseTimerMs = 250;
    static constexpr int64_t kReleaseAfterMs = 150;
    QTimer tmrRelease;
    // The ten ready-made shapes into the pad page's shape menu, in the menu's order, and
    // the page's size sliders and boxes to the handlers above, once per page.
    void fillPrecalculatedShapeMenu();
    // A ready-made shape picked from that menu.
    void lstPrecaluculatedShapes_ItemPicked(int index, const QString &text);
    int32_t shapeEditStep = 0;
    // The centre last chosen on the XY pad (pan, tilt 0..255); 0 for none.
    int32_t shapeCentreX = 0;
    int32_t shapeCentreY = 0;
    // The monotonic clock's milliseconds at the last rebuild by a size slider.
    int64_t lastSizeChangeMs = 0;
    // ... and at the last step of a drag of the shape's centre on the XY pad.
    int64_t lastCentreMoveMs = 0;

private:
    void connectShapeControls();

    frmPalettes &w_;
};

} // namespace quill

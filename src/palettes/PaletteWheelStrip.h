#pragma once

#include "palettes/WheelStrip.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QLineEdit;
class QWidget;

namespace quill {

class PictureBox;
class frmPalettes;

// The palette's strip of eleven on-screen wheels along the bottom, above the bottom row,
// over their background band: each serves one channel type of the selected fixtures on the
// page in view. A page that shows the strip calls, after it is built or after the selection
// changed: setupWheelsForCategory, updateWheelTags, showWheelStrip(true); a page without it
// calls showWheelStrip(false). The palette's page area ends above the strip while it shows.
// The tables' side is wheelstrip's (WheelStrip.h).
//
// A controller of the strip's controls on the palette window, parented to the palette.
class PaletteWheelStrip : public QObject {
    Q_OBJECT
public:
    explicit PaletteWheelStrip(frmPalettes &palette);

    std::vector<PictureBox *> oneWheel;
    QWidget *shpWheelBackground = nullptr;
    QLineEdit *txtDirectWheelValue = nullptr;
    // The channel types of the wheels (wheelChannelName, wheelAltChannelName).
    wheelstrip::WheelNames wheelNames;
    // Wheels 0..2 are labelled with their second names (cyan, magenta, yellow).
    bool wheelAltNamesShown = false;
    // The drag: the press point and the last move's distance from it, in pixels.
    int32_t wheelPressY = 0;
    int32_t wheelLastDelta = 0;
    // The wheel the direct-value box is editing; -1 when no entry is open.
    int32_t pendingWheel() const { return pendingWheel_; }

    void createWheelStrip();
    // Above the bottom row, across the palette's width.
    void layOutWheelStrip();
    void setupWheelsForCategory();
    void updateWheelTags();
    void showWheelStrip(bool show);
    bool wheelStripShown() const;
    // The Top of the strip's background in twips of the page as if it were not scrolled:
    // what is printed on the page at or below it is out of view and left out.
    int wheelStripTop() const;
    void drawWheelLabel(const QString &name, PictureBox *wheel);
    void redrawWheel(int32_t i);
    void applyWheelValue(int32_t i);
    // direction 1 or more steps up, else down. The control wing's encoders call it too.
    void stepWheelChannels(int32_t i, int32_t direction);
    // Button 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt; x and y in pixels of the
    // wheel. The control wing's encoders and the mouse wheel move a wheel through
    // oneWheel_MouseMove as a drag with the left button.
    void oneWheel_MouseDown(int32_t i, int32_t button, int32_t shift, double x, double y);
    void oneWheel_MouseMove(int32_t i, int32_t button, int32_t shift, double x, double y);
    void oneWheel_DblClick(int32_t i);
    void txtDirectWheelValue_KeyUp(int32_t keyCode, int32_t shift);
    // The highest-numbered selected fixture, 0 when none is.
    int16_t getLastSelectedFixture();
    // The mouse wheel over a wheel steps it; true when one was under the mouse.
    bool routeMouseWheelToStrip(int32_t keys, int32_t rotation);

private:
    frmPalettes &w_;
    int32_t pendingWheel_ = -1;
};

} // namespace quill

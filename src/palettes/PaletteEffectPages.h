#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class QAction;
class QLabel;
class QMenu;

namespace quill {

class Slider;
class frmPalettes;

// The M FX page: one button per saved movement shape (Shapes\*.QSH under the program
// folder) with its preview from images\Shapes, and "Create New Shape", which opens the
// shape generator. A press applies the shape to the selected fixtures on the current
// playback and shows the shape's step offset under the button; the offset's arrows write a
// new offset into the shape file and apply the shape again.
// The RGB FX page: one button per RGB colour-chase profile (RGB\*.QCP) with its preview
// from images\RGB, and "Create New  RGB-EFX".
// The presses of those pages' buttons call activateShapePreset, loadShapeOffsets and
// activateRgbProfile, and open clkShapes ("Shapes Menu") and clkRGBMenu ("RGB Menu").
//
// A controller of the palette's page buttons for these two pages, parented to the palette;
// the menus and the speed fader are its own.
class PaletteEffectPages : public QObject {
    Q_OBJECT
public:
    explicit PaletteEffectPages(frmPalettes &palette);

    QMenu *clkShapes = nullptr;
    QAction *clkDeleteShapeShortcut = nullptr;
    QMenu *clkRGBMenu = nullptr;
    QAction *clkDeleteRGBProfile = nullptr;
    QAction *clkEditRGBProfile = nullptr;
    QAction *clkShowRGBEditor = nullptr;
    // The M FX page's shape-speed fader (0 to 100) under its buttons, its value beside
    // it; a shape applied from the page keeps the value in its event. The sequence
    // wizard's fade fader sets it while the page is open.
    Slider *sldrSpeed = nullptr;
    QLabel *lblSpeed = nullptr;
    void setShapeSpeed(int32_t speed);
    // An arrow of the offset up-down under shape button `button` on the M FX page.
    void applyShapeOffset(int32_t button);
    void showMovementFxPage();
    void showRgbFxPage();
    void loadShapeOffsets(int32_t index);
    void activateShapePreset(int32_t index, bool append);
    void activateRgbProfile(int32_t index);
    // The shape file of shape button index (Shapes\<name>.QSH under the program folder,
    // native path; empty for a button that is not loaded).
    QString shapeFileOfButton(int32_t index) const;
    // The menus' commands.
    void clkDeleteShapeShortcut_Click();
    void clkDeleteRGBProfile_Click();
    void clkEditRGBProfile_Click();
    void clkShowRGBEditor_Click();

private:
    frmPalettes &w_;
};

} // namespace quill

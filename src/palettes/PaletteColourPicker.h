#pragma once

#include <QObject>
#include <cstdint>

class QCheckBox;
class QWidget;

namespace quill {

class ButtonPlus;
class PictureBox;
class frmPalettes;

// The colour picker of the Color page, right of the create-new button: a press or a drag
// applies the colour under the pointer to the selected fixtures, the release names the live
// playback after it, a double-click offers the colour dialog. The Color page's build calls
// drawColorPicker once its buttons stand; clearPageControls hides it.
//
// A controller of the picker's controls on the palette, parented to the palette.
class PaletteColourPicker : public QObject {
    Q_OBJECT
public:
    explicit PaletteColourPicker(frmPalettes &palette);

    PictureBox *pctColorPalette = nullptr;
    QCheckBox *chkAdustWhite = nullptr;
    QWidget *Shape1 = nullptr;
    ButtonPlus *btnChangeColorMode = nullptr;
    int32_t colorPickerMode = 0;
    // The picker takes its place from the create-new button's label (imgProperty element
    // 0, window twips).
    void drawColorPicker();
    void btnChangeColorMode_Click();
    // x and y in pixels of the picture; both come back kept inside it.
    void CheckColor(double &x, double &y);
    void pctColorPalette_MouseDown(int32_t button, int32_t shift, double x, double y);
    void pctColorPalette_MouseMove(int32_t button, int32_t shift, double x, double y);
    void pctColorPalette_MouseUp(int32_t button, int32_t shift, double x, double y);
    void pctColorPalette_DblClick();
    void hideColorPicker();

private:
    // The colour number under a point of the picture, -1 where there is none.
    int32_t colourAt(int x, int y) const;
    void applyColour(int32_t colour, bool whiteAmber);

    frmPalettes &w_;
};

} // namespace quill

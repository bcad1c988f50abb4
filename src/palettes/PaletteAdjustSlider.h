#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;

namespace quill {

class OffsetUpDown;
class Slider;
class frmPalettes;

// The adjust slider under a pressed preset button: it moves the preset's values over their
// range on the selected fixtures, its percentage and the property's name beside it; and the
// offset editor the M FX page shows under a shape button.
//
// A controller of those controls on the palette's page plane, parented to the palette.
class PaletteAdjustSlider : public QObject {
    Q_OBJECT
public:
    explicit PaletteAdjustSlider(frmPalettes &palette);

    // The slider under a pressed preset button, over the preset's range on the selection.
    Slider *vsldrAdjust = nullptr;
    QLabel *lblPercentage = nullptr;
    QLabel *lblPropertyName = nullptr;
    // Element 1 of each holds the range and value the slider applies (created hidden by
    // showPresetAdjustSlider; the M FX page shows them as the shape offset).
    std::vector<OffsetUpDown *> udOffset;
    std::vector<QLineEdit *> txtOffsetValue;
    void showPresetAdjustSlider(int32_t index);
    void udOffset_UpClick(int32_t index);
    void udOffset_DownClick(int32_t index);
    void vsldrAdjust_Scroll();
    void vsldrAdjust_Dragging();
    void vsldrAdjust_DragEnd();
    // Element 1 of udOffset and txtOffsetValue, made anew beside the page's button.
    void loadOffsetEditor();
    void unloadOffsetEditor();

private:
    frmPalettes &w_;
    // A click beside the slider's handle (or a key) moved it: its value change is the
    // operator's.
    bool adjustStepPending_ = false;
};

} // namespace quill

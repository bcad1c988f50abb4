#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// Scales a window's controls tagged "Size" (dynamic property "Tag") with the window: places
// and sizes by the window's change of width and height, the fonts of labels and text boxes
// by the change of height, never below their design size. One instance per window that
// scales; GetLocation runs at load, ResizeControls at each resize. Places in twips.
class clsSizeFormControls {
public:
    // Records the design layout of the window's "Size" controls and the window's size.
    void GetLocation(QWidget *theForm);
    // Scales the recorded controls to the window's current size. A window whose layout was
    // not recorded yet is left as it is.
    void ResizeControls(QWidget *theForm);
    // 8 points scaled by the height factor, or 0 while the window is below its design height.
    int16_t SetFontSize() const;
    // theOriginalSize scaled by the height factor (rounded down), or 0 while the window is
    // below its design height.
    int16_t SetFontSizeNew(float theOriginalSize) const;

    double heightFactor() const { return heightFactor_; }
    double widthFactor() const { return widthFactor_; }

private:
    // Qt controls have no TabIndex to find them by again, so the record holds the control.
    struct ControlLayout {
        QPointer<QWidget> control;
        QString name;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        float fontSize = 0; // points; labels and text boxes only
    };

    std::vector<ControlLayout> layouts_;
    int formHeight_ = 0;
    int formWidth_ = 0;
    double heightFactor_ = 0;
    double widthFactor_ = 0;
};

} // namespace quill

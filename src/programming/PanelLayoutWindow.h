#pragma once

#include <QObject>
#include <cstdint>

namespace quill {

class Main;

// The programming panel's commands on the layout window: the pixel modes of the matrix
// cells, the move of the selected fixtures to another view, the removal of a pixel matrix
// (the panel's matrixToDelete) and the text background of the fixture pop-up. Each is a
// thin call into the layout's own module. A controller parented to the panel.
class PanelLayoutWindow : public QObject {
public:
    explicit PanelLayoutWindow(Main &panel);

    // Every matrix cell's icon into pixel mode.
    void setMatrixPixelModes();
    // Item index of "Change Fixture View/Layer": 0 is "View 1", item j the view named by
    // fixtureSlotName(j); the selected fixtures move to it.
    void clkLayerList_Click(int16_t index);
    // "Remove This MATRIX": the cells of matrixToDelete after the question.
    void ClkDeleteMatrix_Click();
    // "Change Text BackColor" of the fixture pop-up.
    void clkChangeTextBackColor_Click();

private:
    Main &panel_;
};

} // namespace quill

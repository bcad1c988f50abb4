#pragma once

#include "layout/model/Locate.h"

#include <QObject>
#include <cstdint>

namespace quill {

class Main;

// What the layout's selection and the fixture list ask of the programming panel: the
// Groups menu's check mark, the located fixture, a list's choice by mouse, and the mouse
// pointer hidden during a drag. A controller parented to the panel.
class PanelSelectionNeighbours : public QObject {
public:
    explicit PanelSelectionNeighbours(Main &panel);

    // The Groups menu's check mark: on item index, off on every other item from 1 up;
    // 0 clears them all.
    void checkGroupSelected(int32_t index);
    // Locate: the fixture located last gets its levels back and, unless releaseOnly, fixture
    // f is driven visible and held against the playbacks.
    void highLightFixture(int32_t f, bool releaseOnly);
    // The fixture located last, its channels and the levels they had.
    layout::LocatedFixture highlight;
    // A fixture chosen from a list by mouse: the layout's selection follows the fixture
    // list's rows, with row listIndex (0 = fixture 1; below 0 none) selected as well.
    void listselect(bool fromListMouse, int32_t listIndex);
    // The mouse pointer hidden while a fader or a button is dragged, and shown again. Each
    // leaves the pointer hidden or shown however many calls of either came before.
    void HideMouse();
    void ShowMouse();

private:
    Main &panel_;
};

} // namespace quill

#pragma once

#include "core/DeskState.h"

#include <QPoint>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;

// The selection on the fixture layout: how mouse buttons and modifier keys reach the
// press, move and release handlers of the window (in twips), and the modal pop-ups they
// open.
namespace quill::layout {

inline constexpr uint32_t kSelectedBackColour = 255; // pure red: the name label of a selected icon

// Shows a pop-up menu modally at a global point; the chosen command has run when it
// returns. The program shows the real menu; tests install their own runner to see which
// menu was opened and to choose an entry.
using PopupMenuRunner = std::function<void(QMenu &menu, const QPoint &globalPos)>;
void setPopupMenuRunner(PopupMenuRunner runner);
void runPopupMenu(QMenu &menu, const QPoint &globalPos);
// The Groups pop-up of the programming panel: "Deselect All Groups " and one item per group.
void openGroupsMenu(const QPoint &globalPos);

// The layout's selection follows the fixture list's rows (a fixture chosen from a list by
// mouse): the selection is cleared, row listIndex is selected (none below 0) and every
// icon takes the state of its row; in locate mode each selected one is located in turn.
void listselect(bool fromListMouse, int32_t listIndex);

} // namespace quill::layout

// What the layout's selection and the fixture list call on the programming panel.
#include "programming/PanelSelectionNeighbours.h"

#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/model/Locate.h"
#include "programming/Main.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>

namespace quill {

PanelSelectionNeighbours::PanelSelectionNeighbours(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
}

void PanelSelectionNeighbours::checkGroupSelected(int32_t index)
{
    for (size_t g = 1; g < panel_.selectgroup.size(); ++g) {
        QAction *item = panel_.selectgroup[g];
        item->setCheckable(true);
        item->setChecked(static_cast<int32_t>(g) == index);
    }
}

void PanelSelectionNeighbours::highLightFixture(int32_t f, bool releaseOnly)
{
    layout::highLightFixture(desk(), highlight, f, releaseOnly);
}

void PanelSelectionNeighbours::listselect(bool fromListMouse, int32_t listIndex)
{
    layout::listselect(fromListMouse, listIndex);
}

void PanelSelectionNeighbours::HideMouse()
{
    const QCursor *shown = QGuiApplication::overrideCursor();
    if (!shown || shown->shape() != Qt::BlankCursor)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

void PanelSelectionNeighbours::ShowMouse()
{
    // Only the blank pointers: a wait cursor put up by a long operation stays its own.
    for (const QCursor *shown = QGuiApplication::overrideCursor(); shown && shown->shape() == Qt::BlankCursor;
         shown = QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace quill

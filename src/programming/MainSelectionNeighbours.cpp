// What the layout's selection and the fixture list call on the programming panel.
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/model/Locate.h"
#include "programming/Main.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>

namespace quill {

void Main::checkGroupSelected(int32_t index)
{
    for (size_t g = 1; g < selectgroup.size(); ++g) {
        QAction *item = selectgroup[g];
        item->setCheckable(true);
        item->setChecked(static_cast<int32_t>(g) == index);
    }
}

void Main::highLightFixture(int32_t f, bool releaseOnly)
{
    layout::highLightFixture(desk(), highlight, f, releaseOnly);
}

void Main::listselect(bool fromListMouse, int32_t listIndex)
{
    layout::listselect(fromListMouse, listIndex);
}

void Main::HideMouse()
{
    const QCursor *shown = QGuiApplication::overrideCursor();
    if (!shown || shown->shape() != Qt::BlankCursor)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

void Main::ShowMouse()
{
    // Only the blank pointers: a wait cursor put up by a long operation stays its own.
    for (const QCursor *shown = QGuiApplication::overrideCursor(); shown && shown->shape() == Qt::BlankCursor;
         shown = QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace quill

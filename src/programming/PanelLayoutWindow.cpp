/*
 * Forwards the panel's layout commands to the layout module and the fixture window, deciding only
 * which view caption an index means and when matrixToDelete is emptied.
 */
#include "programming/PanelLayoutWindow.h"

#include "core/DeskState.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include <utility>

namespace quill {

PanelLayoutWindow::PanelLayoutWindow(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
}

void PanelLayoutWindow::setMatrixPixelModes()
{
    layout::setMatrixPixelModes(desk(), fixture::instance());
}

void PanelLayoutWindow::clkLayerList_Click(int16_t index)
{
    DeskState &d = desk();
    QString caption;
    // The range is tested before the name is read, so a negative index, one past upper() or an
    // unnamed slot moves nothing.
    if (index == 0)
        caption = QStringLiteral("View 1");
    else if (index >= 1 && index <= d.fixtureSlotName.upper()
        && !std::as_const(d).fixtureSlotName[index].isEmpty())
        caption = std::as_const(d).fixtureSlotName[index];
    else
        return; // no such item
    layout::moveSelectedFixturesToView(d, fixture::instance(), caption);
}

void PanelLayoutWindow::ClkDeleteMatrix_Click()
{
    // Emptied only when the call returns true; otherwise matrixToDelete keeps its value for the
    // next call.
    if (layout::removeMatrix(desk(), fixture::instance(), panel_.matrixToDelete))
        panel_.matrixToDelete.clear();
}

void PanelLayoutWindow::clkChangeTextBackColor_Click()
{
    fixture::instance().changeTextBackground_Click();
}

} // namespace quill

/*
 * Hands the layout window's commands to the layout module with the desk state, deciding here only
 * which view name is meant and when the matrix name is forgotten.
 */
#include "core/DeskState.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include <utility>

namespace quill {

// BEGIN layout window members
void Main::setMatrixPixelModes()
{
    layout::setMatrixPixelModes(desk(), fixture::instance());
}

void Main::clkLayerList_Click(int16_t index)
{
    DeskState &d = desk();
    QString caption;
    // Index 0 is always "View 1"; 3 takes fixtureSlotName[3], while a negative index, one past
    // upper() or an empty name moves nothing.
    if (index == 0)
        caption = QStringLiteral("View 1");
    else if (index >= 1 && index <= d.fixtureSlotName.upper()
        && !std::as_const(d).fixtureSlotName[index].isEmpty())
        caption = std::as_const(d).fixtureSlotName[index];
    else
        return; // no such item
    layout::moveSelectedFixturesToView(d, fixture::instance(), caption);
}

void Main::ClkDeleteMatrix_Click()
{
    // The name stays set when removeMatrix returns false.
    if (layout::removeMatrix(desk(), fixture::instance(), matrixToDelete))
        matrixToDelete.clear();
}

void Main::clkChangeTextBackColor_Click()
{
    fixture::instance().changeTextBackground_Click();
}
// END layout window members

} // namespace quill

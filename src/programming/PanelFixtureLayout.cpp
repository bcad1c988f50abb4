/*
 * Links the panel to the layout's functions, handing them the desk state and, where icons or their
 * names matter, the layout window. Two jobs are done here: growing the Groups menu and gathering
 * the selected icons for removal. PanelFixtureCommands::loadsyncmem blanks the captions and then
 * calls createGroupMenuItem for each group with members; a chosen item goes back to
 * PanelFixtureCommands::selectgroup_Click.
 */
#include "programming/PanelFixtureLayout.h"

#include "core/DeskState.h"
#include "layout/FixtureLayout.h"
#include "layout/FixtureRemoval.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "programming/PanelFixtureCommands.h"

#include <QAction>

namespace quill {

PanelFixtureLayout::PanelFixtureLayout(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
}

void PanelFixtureLayout::fixture_layout(int16_t first, bool hideOnly)
{
    layout::fixture_layout(desk(), fixture::instance(), first, layoutIconCount, hideOnly);
}

void PanelFixtureLayout::refreshLoadedFixtureTypes()
{
    layout::refreshLoadedFixtureTypes(desk(), layout::iconNamesOf(fixture::instance()));
}

void PanelFixtureLayout::findlightclass(int16_t fixtureNumber)
{
    layout::findlightclass(desk(), fixtureNumber, layout::iconNamesOf(fixture::instance())(fixtureNumber));
}

void PanelFixtureLayout::findPanandTilt(int16_t fixtureNumber)
{
    layout::findPanandTilt(desk(), fixtureNumber);
}

void PanelFixtureLayout::findIfBeamHasShutter(int16_t fixtureNumber)
{
    layout::findIfBeamHasShutter(desk(), fixtureNumber);
}

void PanelFixtureLayout::findifcolormixer(int16_t fixtureNumber)
{
    layout::findifcolormixer(desk(), fixtureNumber);
}

void PanelFixtureLayout::getFixtureDimmersandFoggers()
{
    layout::getFixtureDimmersandFoggers(desk());
}

// Fills the list up to g, then sets the caption, so an item's position is always its group number.
// From an empty list, g = 2 makes items 0, 1 and 2 and captions only the last; item 1 stays blank.
// An item that exists is reused, not doubled.
void PanelFixtureLayout::createGroupMenuItem(int g, const QString &caption)
{
    if (g < 0)
        return;
    std::vector<QAction *> &items = panel_.selectgroup;
    // Item i chooses group i; item 0 deselects every group.
    while (static_cast<int>(items.size()) <= g) {
        const int index = static_cast<int>(items.size());
        auto *item = new QAction(index == 0 ? QStringLiteral("Deselect All Groups ") : QString(), &panel_);
        item->setObjectName(QStringLiteral("selectgroup"));
        // The index is captured by value, so each item keeps its own number after the loop moves
        // on.
        connect(item, &QAction::triggered, &panel_,
            [this, index] { panel_.fixtureCommands->selectgroup_Click(index); });
        items.push_back(item);
    }
    items[static_cast<size_t>(g)]->setText(caption);
}

// Icons count from 1, and the numbers are gathered in rising order before anything is removed:
// icons 2 and 5 selected give {2, 5}. With none selected the empty list is still passed on, so the
// switch to Programming Mode happens all the same.
void PanelFixtureLayout::removefixture_Click()
{
    const fixture &window = fixture::instance();
    std::vector<int32_t> selected;
    const int32_t last = window.lastIconNumber();
    for (int32_t i = 1; i <= last; ++i)
        if (window.Flable[static_cast<size_t>(i)].isSelected())
            selected.push_back(i);
    removefixture_Click(selected);
}

void PanelFixtureLayout::removefixture_Click(const std::vector<int32_t> &fixtures)
{
    layout::removeSelectedFixtures(desk(), fixture::instance(), fixtures);
    // Removed or not, the desk comes back in Programming Mode, with the layout shown.
    frmTop::instance().cmdProgramingMode_Click();
}

void PanelFixtureLayout::refreshAfterRemoveAFixture()
{
    layout::refreshAfterRemoveAFixture(desk(), fixture::instance());
}

} // namespace quill

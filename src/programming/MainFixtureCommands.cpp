// The panel's commands on the picked fixture and the selection: the Groups menu, the
// fixture pop-up with copy and paste, and the removal of a master shortcut. Each is a thin
// call into the layout's or the button desk's own module.
#include "core/DeskState.h"
#include "desk/MasterShortcutRemoval.h"
#include "desk/Shortcuts.h"
#include "layout/FixtureClipboard.h"
#include "layout/FixtureGroups.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/Dialog.h"

#include <QAction>
#include <QMenu>

namespace quill {

// BEGIN fixture command members
void Main::selectgroup_Click(int32_t index)
{
    layout::selectGroup(desk(), fixture::instance(), index, shiftButton);
}

void Main::loadsyncmem()
{
    // Items once made stay; an item without a caption is not in the menu.
    for (size_t g = 1; g < selectgroup.size(); ++g) {
        selectgroup[g]->setText(QString());
        selectgroup[g]->setChecked(false);
    }
    const DeskState &d = desk();
    for (int g = 1; g <= DeskState::kGroups && g <= d.groupMembers.upper(); ++g)
        if (!d.groupMembers[g].trimmed().isEmpty())
            createGroupMenuItem(g, d.groupNames[g]);
}

void Main::deleteAGroup(int32_t slot)
{
    layout::deleteGroup(desk(), slot);
}

void Main::renameAGroup(int32_t slot)
{
    layout::renameGroup(desk(), slot);
}

void Main::editfixture_Click()
{
    layout::prepareFixturePopup(desk(), menus(), fixture::instance());
}

void Main::spotlightModeClick_Click()
{
    DeskState &d = desk();
    const int slot = d.currentFixtureProfileSlot;
    if (slot < 1 || slot >= static_cast<int>(d.fixtureProfiles.size()) || !d.fixtureProfiles[slot])
        return;
    const bool on = layout::toggleSpotlight(d);
    for (QAction *a : menus().editfixture->actions())
        if (a->objectName() == u"spotlightModeClick")
            a->setChecked(on);
    // The icon shows the fixture is held out of the playbacks.
    fixture &layoutWindow = fixture::instance();
    const int32_t n = d.currentFixtureNumber;
    if (n >= 1 && n < layoutWindow.iconCount())
        layoutWindow.Flable[size_t(n)].setSoloMode(on);
}

void Main::clkeditFixtureproperties_Click()
{
    layout::showFixtureDetails(desk(), fixture::instance());
}

void Main::clkEditFixtureDefinition_Click()
{
    layout::editFixtureDefinition(desk());
}

void Main::renamefixture_Click()
{
    layout::renamePickedFixture(desk());
}

void Main::copyfixturescene_Click()
{
    fixtureClipboard_->copyScene(desk());
}

void Main::copyfixturesequence_Click()
{
    fixtureClipboard_->copySequence(desk());
}

void Main::pastefixturescene_Click()
{
    fixtureClipboard_->pasteScene(desk(), true);
}

void Main::pastefixscenewopanandtilt_Click()
{
    fixtureClipboard_->pasteScene(desk(), false);
}

void Main::pastefixturesequence_Click()
{
    fixtureClipboard_->pasteSequence(desk(), true);
}

void Main::pastefixseqwopanandtilt_Click()
{
    fixtureClipboard_->pasteSequence(desk(), false);
}

void Main::removepath_Click()
{
    masterShortcuts::removeShortcut(desk(), editedShortcutIndex);
    // The master shortcuts window shows the button unassigned.
    if (Shortcuts::isLoaded())
        Shortcuts::instance().clearButton(editedShortcutIndex);
}
// END fixture command members

} // namespace quill

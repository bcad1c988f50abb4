// The panel's commands on the picked fixture and the selection: the Groups menu, the
// fixture pop-up with copy and paste, and the removal of a master shortcut. Each is a thin
// call into the layout's or the button desk's own module.
#include "programming/PanelFixtureCommands.h"

#include "core/DeskState.h"
#include "desk/MasterShortcutRemoval.h"
#include "desk/Shortcuts.h"
#include "layout/FixtureClipboard.h"
#include "layout/FixtureGroups.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelMenus.h"
#include "show/Dialog.h"

#include <QAction>
#include <QMenu>

namespace quill {

PanelFixtureCommands::PanelFixtureCommands(Main &panel)
    : QObject(&panel)
    , panel_(panel)
    , fixtureClipboard_(std::make_unique<layout::FixtureClipboard>())
{
}

PanelFixtureCommands::~PanelFixtureCommands() = default;

void PanelFixtureCommands::selectgroup_Click(int32_t index)
{
    layout::selectGroup(desk(), fixture::instance(), index, panel_.shiftButton);
}

void PanelFixtureCommands::loadsyncmem()
{
    // Items once made stay; an item without a caption is not in the menu.
    for (size_t g = 1; g < panel_.selectgroup.size(); ++g) {
        panel_.selectgroup[g]->setText(QString());
        panel_.selectgroup[g]->setChecked(false);
    }
    const DeskState &d = desk();
    for (int g = 1; g <= DeskState::kGroups && g <= d.groupMembers.upper(); ++g)
        if (!d.groupMembers[g].trimmed().isEmpty())
            panel_.fixtureLayout->createGroupMenuItem(g, d.groupNames[g]);
}

void PanelFixtureCommands::deleteAGroup(int32_t slot)
{
    layout::deleteGroup(desk(), slot);
}

void PanelFixtureCommands::renameAGroup(int32_t slot)
{
    layout::renameGroup(desk(), slot);
}

void PanelFixtureCommands::editfixture_Click()
{
    layout::prepareFixturePopup(desk(), panel_.menus(), fixture::instance());
}

void PanelFixtureCommands::spotlightModeClick_Click()
{
    DeskState &d = desk();
    const int slot = d.currentFixtureProfileSlot;
    if (slot < 1 || slot >= static_cast<int>(d.fixtureProfiles.size()) || !d.fixtureProfiles[slot])
        return;
    const bool on = layout::toggleSpotlight(d);
    for (QAction *a : panel_.menus().editfixture->actions())
        if (a->objectName() == u"spotlightModeClick")
            a->setChecked(on);
    // The icon shows the fixture is held out of the playbacks.
    fixture &layoutWindow = fixture::instance();
    const int32_t n = d.currentFixtureNumber;
    if (n >= 1 && n < layoutWindow.iconCount())
        layoutWindow.Flable[size_t(n)].setSoloMode(on);
}

void PanelFixtureCommands::clkeditFixtureproperties_Click()
{
    layout::showFixtureDetails(desk(), fixture::instance());
}

void PanelFixtureCommands::clkEditFixtureDefinition_Click()
{
    layout::editFixtureDefinition(desk());
}

void PanelFixtureCommands::renamefixture_Click()
{
    layout::renamePickedFixture(desk());
}

void PanelFixtureCommands::copyfixturescene_Click()
{
    fixtureClipboard_->copyScene(desk());
}

void PanelFixtureCommands::copyfixturesequence_Click()
{
    fixtureClipboard_->copySequence(desk());
}

void PanelFixtureCommands::pastefixturescene_Click()
{
    fixtureClipboard_->pasteScene(desk(), true);
}

void PanelFixtureCommands::pastefixscenewopanandtilt_Click()
{
    fixtureClipboard_->pasteScene(desk(), false);
}

void PanelFixtureCommands::pastefixturesequence_Click()
{
    fixtureClipboard_->pasteSequence(desk(), true);
}

void PanelFixtureCommands::pastefixseqwopanandtilt_Click()
{
    fixtureClipboard_->pasteSequence(desk(), false);
}

void PanelFixtureCommands::removepath_Click()
{
    masterShortcuts::removeShortcut(desk(), editedShortcutIndex);
    // The master shortcuts window shows the button unassigned.
    if (Shortcuts::isLoaded())
        Shortcuts::instance().clearButton(editedShortcutIndex);
}

} // namespace quill

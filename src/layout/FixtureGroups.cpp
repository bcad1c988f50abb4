/*
 * Turns the fixtures selected on the layout into saved groups, and a saved group back into a
 * selection. A group is a name in groupNames and a comma-ended list in groupMembers under one slot
 * number, so a move has to shift both tables. createGroup collects the numbers from the icons,
 * selectGroup walks them back onto the icons, and deleteGroup closes the gap its slot leaves.
 * addGroupCommands builds menu items that carry slot numbers, so items built before a deletion no
 * longer match the slots. Create, delete and rename set showChanged only after the operator has
 * answered.
 */
#include "layout/FixtureGroups.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "palettes/frmPalettes.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "show/UserModes.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <utility>

namespace quill::layout {

namespace {

const QString kNoSelection
    = QStringLiteral("No Fixtures are Selected, Please Select Fixtures First using the Fixture List");
const QString kGroupError = QStringLiteral("error, Please delete group and try operation again ");

// The view a fixture lies on, or the layout shows: empty counts as "View 1".
QString viewName(const QString &view)
{
    const QString v = view.trimmed();
    return v.isEmpty() ? QStringLiteral("View 1") : v;
}

// Slots count from 1. Both tables are checked beside the fixed limit, because callers go on to
// index either of them with the slot.
bool slotInTable(const DeskState &d, int slot)
{
    return slot >= 1 && slot <= DeskState::kGroups && slot <= d.groupMembers.upper()
        && slot <= d.groupNames.upper();
}

} // namespace

// Fixtures 3 and 7 selected give "3,7,": each number brings its own comma. isSelected() applies
// the wing-highlight rule, so with the control wing on a flagged icon can be left out.
QString selectedMembers(const DeskState &d, const fixture &window)
{
    QString members;
    // Fixture numbers index Flable directly, so the last usable one is iconCount() - 1; fewer
    // icons than fixtures shorten the search.
    const int32_t last = std::min<int32_t>(d.fixtureCount, window.iconCount() - 1);
    for (int32_t f = 1; f <= last; ++f)
        if (window.Flable[static_cast<size_t>(f)].isSelected())
            members += QString::number(f) + u',';
    return members;
}

// Only the members decide: a slot with a name but no members counts as free, and createGroup then
// overwrites that name.
int firstFreeGroupSlot(const DeskState &d)
{
    for (int g = 1; slotInTable(d, g); ++g)
        if (d.groupMembers[g].isEmpty())
            return g;
    return 0;
}

// The scan runs through the whole table instead of stopping at the first empty slot, so a used
// slot beyond a gap is still found.
int lastUsedGroupSlot(const DeskState &d)
{
    int last = 0;
    for (int g = 1; slotInTable(d, g); ++g)
        if (!d.groupMembers[g].isEmpty() || !d.groupNames[g].isEmpty())
            last = g;
    return last;
}

void selectGroup(DeskState &d, fixture &window, int index, bool addToSelection)
{
    // A press and release on the window's corner clear the selection and the check marks,
    // as the operator's click on an empty spot does.
    if (!addToSelection || index == 0) {
        window.Form_MouseDown(1, 0, 0, 0);
        window.Form_MouseUp(1, 0, 0, 0);
    }
    if (index == 0)
        return;
    try {
        if (!slotInTable(d, index))
            throw RangeError(QStringLiteral("Subscript out of range"));
        // The comma at the end would give an empty last entry; skipping empty parts keeps "4,9,"
        // at two members.
        const QStringList members = d.groupMembers[index].split(u',', Qt::SkipEmptyParts);
        // A group whose fixtures were all removed has nothing left to select.
        if (members.isEmpty())
            throw DeskError(QStringLiteral("Invalid procedure call or argument"));
        // From the last member to the first, so the first member's profile is the one left.
        for (qsizetype i = members.size() - 1; i >= 0; --i) {
            const double number = basic::val(members[i]);
            const auto f = static_cast<int32_t>(number);
            // The comparison with number turns away fractions: "2.5" gives 2, which differs from
            // 2.5. An error here leaves the members handled so far selected, as nothing undoes
            // them.
            if (f != number || f < 1 || f > d.fixtureCount || f >= window.iconCount())
                throw RangeError(QStringLiteral("Subscript out of range"));
            FixtureIcon &icon = window.Flable[static_cast<size_t>(f)];
            // Colour and flag are set separately: isSelected(true) asks for no drawing,
            // setBackcolor does when the colour changes.
            icon.setBackcolor(kSelectedBackColour);
            icon.isSelected(true);
            d.currentFixtureProfileSlot = d.fixtureProfileSlot[f];
        }
        const auto first = static_cast<int32_t>(basic::val(members.first()));
        // Both sides go through viewName, so an empty view and "View 1" count as the same and
        // cause no layer change.
        if (viewName(window.currentFixtureLayer) != viewName(std::as_const(d).fixtureView[first]))
            window.changeFixtureLayer(std::as_const(d).fixtureView[first]);
        // The release finishes the selection (captions, palette, shapes) and clears every
        // check mark; the chosen group's mark comes after it.
        window.Form_MouseUp(1, 0, 0, 0);
        Main::instance().checkGroupSelected(index);
        frmPalettes::instance().refreshButtons();
    } catch (const std::exception &e) {
        showMessage(kGroupError + describeError(e));
    }
}

int createGroup(DeskState &d, const fixture &window)
{
    // The selection is read before the name is asked for, and nothing is stored until the answer
    // is in, so a cancelled box leaves the tables as they were.
    const QString members = selectedMembers(d, window);
    if (members.isEmpty()) {
        showMessage(kNoSelection);
        return 0;
    }
    const int slot = firstFreeGroupSlot(d);
    if (slot == 0)
        return 0;
    const std::optional<QString> answer = dialogs().inputBox(
        QStringLiteral("This will create a fixture group for the fixtures currently selected"),
        QStringLiteral("Please Enter Group Name"), QStringLiteral("Group ") + QString::number(slot));
    if (!answer || answer->isEmpty())
        return 0;
    d.groupNames[slot] = *answer;
    d.groupMembers[slot] = members;
    Main::instance().fixtureLayout->createGroupMenuItem(slot, *answer);
    d.showChanged = true;
    return slot;
}

bool deleteGroup(DeskState &d, int slot)
{
    if (!slotInTable(d, slot))
        return false;
    if (dialogs().messageBox(
            QStringLiteral(" Are you sure you would like to delete the Group ") + d.groupNames[slot],
            MsgButtons::YesNo)
        != DialogAnswer::Yes)
        return false;
    // A slot above the last used one is accepted too; the loop then does not run and only that
    // slot is cleared.
    const int last = std::max(lastUsedGroupSlot(d), slot);
    // With four groups, deleting 2 copies 3 to 2 and 4 to 3, and slot 4 is cleared below. Going
    // upward, each slot is copied down before it is overwritten.
    for (int g = slot; g < last; ++g) {
        d.groupNames[g] = d.groupNames[g + 1];
        d.groupMembers[g] = d.groupMembers[g + 1];
    }
    d.groupNames[last].clear();
    d.groupMembers[last].clear();
    // Has to follow the move, since menu items made earlier carry the old slot numbers.
    Main::instance().loadsyncmem();
    // The groups are part of the show: a deletion must not be lost at close.
    d.showChanged = true;
    return true;
}

bool renameGroup(DeskState &d, int slot)
{
    if (!slotInTable(d, slot))
        return false;
    // The old name is offered as the answer; confirming it unchanged still counts as a rename and
    // marks the show as changed.
    const std::optional<QString> answer = dialogs().inputBox(QStringLiteral("Please Enter New Group Name"),
        QStringLiteral("Enter New Group Name"), d.groupNames[slot]);
    if (!answer || answer->isEmpty())
        return false;
    d.groupNames[slot] = *answer;
    // As a deletion: the new name is part of the show.
    d.showChanged = true;
    return true;
}

void addGroupCommands(QMenu &groupsMenu)
{
    const DeskState &d = desk();
    groupsMenu.addSeparator();
    QAction *create = groupsMenu.addAction(QStringLiteral("Create Group From Selected Fixtures"));
    create->setObjectName(QStringLiteral("creategroup"));
    QObject::connect(
        create, &QAction::triggered, &groupsMenu, [] { fixture::instance().creategroup_Click(); });

    QMenu *remove = groupsMenu.addMenu(QStringLiteral("Delete Group"));
    remove->setObjectName(QStringLiteral("deleteGroup"));
    QMenu *rename = groupsMenu.addMenu(QStringLiteral("Rename Group"));
    rename->setObjectName(QStringLiteral("renameGroup"));
    const int last = lastUsedGroupSlot(d);
    for (int g = 1; g <= last; ++g) {
        // An empty slot below the last used one gets no item, while the later groups keep their
        // real slot numbers.
        if (d.groupNames[g].isEmpty() && d.groupMembers[g].isEmpty())
            continue;
        QAction *deleteItem = remove->addAction(d.groupNames[g]);
        // g is captured by value, as the loop is long over when the item is chosen. With
        // groupsMenu as context the connection ends with the menu.
        QObject::connect(
            deleteItem, &QAction::triggered, &groupsMenu, [g] { Main::instance().deleteAGroup(g); });
        QAction *renameItem = rename->addAction(d.groupNames[g]);
        QObject::connect(
            renameItem, &QAction::triggered, &groupsMenu, [g] { Main::instance().renameAGroup(g); });
    }
    // The restricted user modes keep the groups as they are.
    remove->setEnabled(last > 0 && userModes::guardedEnabled());
    rename->setEnabled(last > 0);
}

} // namespace quill::layout

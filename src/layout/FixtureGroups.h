#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>

class QMenu;

namespace quill {
class fixture;
}

// Fixture groups: up to 256 named lists of fixture numbers ("1,2,3,"), saved with the show.
// Choosing a group selects its fixtures on the layout as the operator's clicks would, so
// every command on the selection works on it. The used slots are 1..n without gaps: a new
// group takes the first free slot (one whose member text is empty) and a deletion moves the
// later groups down.
namespace quill::layout {

// The member text of the fixtures selected on the layout, in ascending number.
QString selectedMembers(const DeskState &d, const fixture &window);
// The first slot whose member text is empty; 0 when all 256 are used.
int firstFreeGroupSlot(const DeskState &d);
// The highest slot that holds a name or members; 0 when none does.
int lastUsedGroupSlot(const DeskState &d);

// Chooses group index on the layout: its fixtures are selected (added to the selection
// with addToSelection, else in place of it), the layout shows the first member's view, and
// the group's menu entry takes the check mark. Index 0 only clears the selection. A group
// whose members cannot be selected (none left, or a number without a fixture) says so and
// leaves the selection as far as it got.
void selectGroup(DeskState &d, fixture &window, int index, bool addToSelection);

// "Create Group From Selected Fixtures": asks for the name of a group of the selected
// fixtures and makes it in the first free slot. Returns the slot, 0 when none was made.
int createGroup(DeskState &d, const fixture &window);
// Deletes group slot after its question; the later groups move down a slot and the Groups
// menu is built again. True when deleted.
bool deleteGroup(DeskState &d, int slot);
// Gives group slot the name asked for; an empty answer keeps the old one. The Groups menu
// shows the new name from its next rebuild on. True when renamed.
bool renameGroup(DeskState &d, int slot);

// The group commands the Groups pop-up carries below the groups: "Create Group From
// Selected Fixtures" and "Delete Group" and "Rename Group" with one item per group.
void addGroupCommands(QMenu &groupsMenu);

} // namespace quill::layout

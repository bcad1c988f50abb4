#pragma once

#include "core/DeskState.h"
#include "layout/model/FixtureTypeDetection.h"
#include "programming/Main.h"

#include <QString>
#include <cstdint>

class QMenu;

namespace quill {
class fixture;
}

// Building the layout's icons from the patch and the commands of the layout that act on
// the patch's tables.
namespace quill::layout {

// Builds the icons of fixtures first .. first + iconCount - 1, creating missing ones,
// with the window's repainting suspended until the end. With hideOnly the icons are only
// hidden. Otherwise each takes the trimmed alias as its name and tool tip and the name
// labels' back colour, shows unless it is a matrix cell, and the fixture is classified:
// start channel and profile slot (findlightclass), colour mixer, shutter, pan and tilt;
// then its picture comes from the profile's icon file, and the matrix cells go into pixel
// mode. An error before the first fixture's picture lookup (and any error with hideOnly)
// ends the build with "Fixture Layout:" and the description; later ones skip the step.
void fixture_layout(DeskState &d, fixture &window, int32_t first, int32_t iconCount, bool hideOnly);

// Every matrix cell's icon into pixel mode.
void setMatrixPixelModes(DeskState &d, fixture &window);

// The names the window's icons carry; the trimmed alias for a fixture without an icon.
IconNameSource iconNamesOf(const fixture &window);

// The fixture details window for the current fixture, beside the layout at its icon.
void showFixtureDetails(DeskState &d, fixture &window);

// "Rename Fixture": the naming dialog on the picked fixture's label, which its OK renames.
// Nothing without a picked fixture.
void renamePickedFixture(DeskState &d);
// "Edit Fixture Definition": the profile editor shown with the current fixture's profile.
void editFixtureDefinition(DeskState &d);
// The fixture pop-up's entries down to "Change Fixture View/Layer", in the pop-up's order:
// "SOLO/Spotlight Mode", the "Copy" and "Paste" submenus, rename, details, profile editor
// and the view submenu (clkChangeLayer, item 0 "View 1"). The panel adds the entries after
// them. The entries that never show and do nothing are left out.
void addFixtureCommands(QMenu &popup, Main &panel);
// Each time the fixture pop-up opens, with a fixture picked: the solo entry's check mark,
// and the view items of now (one per view of the layout after "View 1", the shown one
// checked when the picked fixture lies on it).
void prepareFixturePopup(DeskState &d, Main::PanelMenus &menus, const fixture &window);
// True when every channel of the picked fixture is in stand-alone mode.
bool fixtureInSpotlight(const DeskState &d);
// "SOLO/Spotlight Mode": the picked fixture's channels leave stand-alone mode when all of
// them are in it, else all of them go into it; held by hand (loneChannel) alike, so the
// playbacks' fades leave them alone. Gives the new state; false with no picked profile.
bool toggleSpotlight(DeskState &d);

// The selected fixtures go to the view; a matrix's name is refused with "Cannot Place on
// Matrix View" and moves none. Then the shown view is placed again. True when any moved.
bool moveSelectedFixturesToView(DeskState &d, fixture &window, const QString &view);

// "Remove This MATRIX": every cell of the matrix after the question, then the rebuild;
// fixtures still naming the matrix lose their matrix place. True when removed.
bool removeMatrix(DeskState &d, fixture &window, const QString &matrixName);

} // namespace quill::layout

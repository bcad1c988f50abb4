#pragma once

class QRect;
class QSize;
class QWidget;

namespace quill {

// Where the tool windows kept above the desk open, so that the operator works in them and
// at the desk at once. Both measure the desk's hosted windows as they stand on the screen
// and put the tool window's whole frame (the window manager's title bar and borders
// included) inside the screen's work area.

// The 3-D view: the room right of the control palette, from the palette's top down to the
// programming panel, where the fixture layout stands in Programming Mode. The view takes
// the whole room, so the palette and the panel stay in sight and in reach. In Playback
// Mode, with the button desk in sight, it takes the room the desk leaves below it, beside
// the group submasters' strips. With neither it keeps its size at the right edge above the
// panel.
void placeBesideThePalette(QWidget &window);
// Whether the window's frame stands over the control palette, the programming panel or the
// button desk as they are in sight.
bool overTheDesksWorkingWindows(const QWidget &window);

// A window of fixed size that must leave the programming panel whole (the matrix editor,
// whose effects the panel records and saves as buttons): standing on the panel at the
// workspace's right edge. Where the room beside the palette is narrower than the window it
// covers the palette's right-hand part rather than the panel. False, and nothing moved,
// while the desk's main window is not in sight.
bool placeOnThePanelAtTheRight(QWidget &window);
// A window kept on top whose frame stands over `area` (global pixels: the button desk's "New
// Button Area", where the desk puts the next button it makes) moves left until its frame
// ends short of it, no further than the workspace's left edge. True when it moved.
bool stepLeftOf(QWidget &window, const QRect &area);
// Whether the window's frame stands over the control palette or the programming panel as
// they are in sight.
bool overThePaletteOrThePanel(const QWidget &window);
// The inside size a window framed like this one has in the room right of the control
// palette, from the palette's top down to the programming panel; empty while the desk's
// main window or the palette is not in sight.
QSize roomBesideThePalette(const QWidget &window);

} // namespace quill

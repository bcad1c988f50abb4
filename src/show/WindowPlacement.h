#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QWidget;

namespace quill {

// The monitors the desk arranges its windows on, in pixels (each monitor's work area), in
// the order of the desk's monitor list (platform/DeskMonitors.h: rows of the desktop from
// the top, within a row from the left). Entry 0 is the list's first monitor, entry 1 the
// second. Empty without a GUI.
QList<QRect> deskMonitors();

// Puts a window at its designed place. wanted is in pixels of the main window's inside,
// its top-left corner 0,0 and the top bar's band included, the frame every stored place
// of a child window is measured in. A window hosted in the main window stays inside the
// main window's work area, any other window on the monitor it would mostly lie on: it is
// never larger than that room, and a place that would put it (partly) off the room moves
// it back in.
void placeOnScreen(QWidget &window, QRect wanted);

// wanted made to fit room: no wider and no higher than room, moved in where it sticks
// out. The rule placeOnScreen applies.
QRect fitInto(const QRect &wanted, const QRect &room);

// Whether enough of place lies on one of the monitors for the operator to grab it there
// (a stored place from a monitor that is gone does not).
bool reachableOnAMonitor(const QRect &place);

// Keeps every window hosted in area inside it when the area shrinks (a status line shown,
// the main window made smaller, a monitor's resolution lowered): a window that would stick
// out moves back in, and one larger than the area is made to fit.
void keepHostedWindowsInside(QMdiArea &area);

// A child window's frame that takes no close: nothing of the operator's closes it, and what
// might (the work area's own keys) must not lose a window no other road brings back. It goes
// when the desk's windows are dropped, which deletes it.
void refuseClose(QWidget &frame);

} // namespace quill

#pragma once

#include "maintenance/model/clsMonitors.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace quill {

// The desk's one way to the monitors: every window placement that picks a monitor, or
// measures itself by the screen, asks a clsMonitors built from the screens Qt knows now.
// Without a GUI application (the tests without a window) there is one 1280 x 1024 monitor.

// The screens Qt knows now, in QGuiApplication::screens() order, as the monitor list reads
// them: full and available geometry in the desktop's pixels, and the primary one.
ScreenLayout currentScreenLayout();

// The monitor list as it is now (rows of the desktop from the top, within a row from the
// left).
clsMonitors deskMonitorList();

// The primary monitor's full rectangle and its work area, in pixels.
QRect primaryMonitorRect();
QRect primaryWorkArea();
// The primary monitor's size in twips (what a single-screen layout takes as "the screen").
QSize primaryMonitorTwips();

// The work area of the monitor that place (pixels) mostly lies on; the primary monitor's
// when it lies on none.
QRect workAreaOfMonitorUnder(const QRect &place);

// A window's rectangle on the desktop in pixels, its frame left out.
QRect windowPixels(const QWidget &window);

} // namespace quill

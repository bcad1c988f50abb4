#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

namespace quill {

// The one placement of the desk's top-level windows (the settings, the grand master, the
// patch list, the dialogs and message boxes): each time one is shown, its whole frame goes
// inside the work area of its screen (placeInsideWorkArea), so that under a window manager
// its title bar and close button are on the screen. A window nobody placed yet is centred
// over the window it belongs to (or its screen) first; a place the operator or the desk
// gave it stays as long as its frame fits. Pop-ups, tool tips and windows that are
// maximised or full screen are left alone.
//
// From the first call on, every top-level window is placed so; later calls do nothing.
void keepTopLevelWindowsOnScreen();

// The rule applied to one window now, shown or not.
void placeTopLevelWindow(QWidget &window);

// The window manager's frame around window: none for a frameless window or a splash
// screen; the window's own once the window manager framed it; else that of another framed
// window of the desk; else a common desktop's frame (kCommonFrame).
QMargins frameMarginsFor(const QWidget &window);
inline constexpr QMargins kCommonFrame {6, 30, 6, 6};

// A window manager's frame that every decorated window is taken to have, whatever the
// platform says (nullopt: what it says). The offscreen platform of the tests frames no
// window as a desktop does; with a stand-in the tests check the places a window manager
// would show.
void setStandInFrame(std::optional<QMargins> frame);
std::optional<QMargins> standInFrame();

// The available geometry of the screen that place mostly lies on; the primary screen's
// when it lies on none.
QRect workAreaFor(const QRect &place);

} // namespace quill

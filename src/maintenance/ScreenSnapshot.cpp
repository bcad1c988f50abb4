/*
 * Asks Qt for the screens and a window's inner rectangle at the moment of the call and keeps
 * nothing between calls.
 */
#include "maintenance/ScreenSnapshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quill {

ScreenLayout currentScreenLayout()
{
    ScreenLayout layout;
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (int i = 0; i < screens.size(); ++i) {
        layout.screens.push_back({screens[i]->geometry(), screens[i]->availableGeometry()});
        if (screens[i] == primary)
            layout.primary = i;
    }
    // With no primary screen, screenSize and primary keep what ScreenLayout starts with.
    if (primary)
        layout.screenSize = primary->geometry().size();
    return layout;
}

QRect windowPixels(const QWidget &window)
{
    return window.geometry();
}

} // namespace quill

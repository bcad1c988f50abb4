/*
 * Turns Qt's screen list into a ScreenLayout and answers each query from a clsMonitors built on
 * the spot; nothing is cached, so a screen change shows at the next call.
 */
#include "platform/DeskMonitors.h"

#include "platform/model/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quill {
namespace {

const QRect kNoScreen(0, 0, 1280, 1024);

} // namespace

ScreenLayout currentScreenLayout()
{
    ScreenLayout layout;
    // The cast gives null for a missing application object too, not just for a non-GUI one.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        layout.screens.push_back({kNoScreen, kNoScreen});
        return layout;
    }
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (int i = 0; i < screens.size(); ++i) {
        layout.screens.push_back({screens[i]->geometry(), screens[i]->availableGeometry()});
        // The index counts in Qt's order, so the loop must push every screen.
        if (screens[i] == primary)
            layout.primary = i;
    }
    if (primary)
        layout.screenSize = primary->geometry().size();
    return layout;
}

clsMonitors deskMonitorList()
{
    return clsMonitors(currentScreenLayout());
}

QRect primaryMonitorRect()
{
    return deskMonitorList().primaryMonitor().full();
}

QRect primaryWorkArea()
{
    return deskMonitorList().primaryMonitor().work();
}

QSize primaryMonitorTwips()
{
    const QRect m = primaryMonitorRect();
    return {twips::fromPixels(m.width()), twips::fromPixels(m.height())};
}

QRect workAreaOfMonitorUnder(const QRect &place)
{
    return deskMonitorList().monitorOfWindow(place).work();
}

QRect windowPixels(const QWidget &window)
{
    // Desktop coordinates only for a top-level window; a child's geometry() is relative to its
    // parent.
    return window.geometry();
}

} // namespace quill

#pragma once

#include <QList>
#include <QMdiSubWindow>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace quill::test {

// A window hosted in the main window's work area stands in a frame: its place and its
// visibility on the screen are the frame's. A window not hosted is its own frame.
inline QWidget *frameOf(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return sub;
    return w;
}

// What a look over a window found: every control or action it looked at, and what is wrong
// with any of them. A test prints `checked` on failure, so the reader sees what was covered.
struct WindowCheckReport {
    QStringList checked;
    QStringList problems;
};

// Every visible control of the window (buttons, sliders, boxes, lists, grids) lies inside
// the window and inside its parent, has a size, and is what a click at its centre reaches:
// no sibling covers it. Controls scrolled out of a scroll area's view are left out, and
// the parts of compound controls (a spin box's editor, a grid's scroll bars) count as the
// compound control.
WindowCheckReport checkControlsReachable(QWidget *window);

// Every action of the menus (and of their sub-menus) does something when chosen: its
// triggered or toggled signal, its menu's or its group's, reaches a handler. A command
// whose window is not built yet passes, since its handler says so.
WindowCheckReport checkMenuActionsConnected(const QList<QMenu *> &menus);

bool actionIsConnected(const QAction *action);

// Opens the submenu sub of an open menu as the operator does: the pointer over its item,
// and the Right key where hovering alone does not open it. Returns sub.
QMenu *openSubMenu(QMenu *menu, QMenu *sub);

// Writes a picture of the window to the build folder's "screenshots" folder as <name>.png,
// for a person to look at what the tests drove; returns the file's path.
QString saveWindowShot(QWidget *window, const QString &name);

} // namespace quill::test

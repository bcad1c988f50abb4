#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quill {

// Windows the desk keeps one of are created on first use and reached by their class's
// instance(); the registry remembers them so a reset of the desk drops every one.
void registerWindow(QWidget *window);
void dropAllWindows();

// The place of the one window of a kind: null until it is made and again once it is
// unloaded, so that a window loaded afresh (a wizard) starts from its design state.
template<class W> QPointer<W> &windowSlot()
{
    static QPointer<W> window;
    return window;
}

template<class W> W &singletonWindow()
{
    QPointer<W> &window = windowSlot<W>();
    if (!window) {
        window = new W();
        registerWindow(window);
    }
    return *window;
}

// Puts a window into the main window's work area as a child window without a frame,
// hidden until it is shown; a desk without a main window leaves it as it is.
void hostInWorkspace(QWidget *window);

// The one window of a kind that stands in the main window's work area as a frameless
// child (the live masters' panels, the Audio Trigger): made on first use, registered,
// hosted, then placed by its own place().
template<class W, class Place> W &hostedSingletonWindow(Place place)
{
    QPointer<W> &window = windowSlot<W>();
    if (!window) {
        window = new W();
        registerWindow(window);
        hostInWorkspace(window);
        (window->*place)();
    }
    return *window;
}

// Every widget of the application whose object name is name (a window's name is its
// class's), whether or not it is shown; none are created.
QList<QWidget *> windowsNamed(const QString &name);

// The desk starts over: every table back to a new desk and every window dropped.
void resetDesk();

} // namespace quill

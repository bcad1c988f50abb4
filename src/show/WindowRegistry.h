#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quill {

// Windows the desk keeps one of are created on first use and reached by their class's
// instance(); the registry remembers them so a reset of the desk drops every one.
void registerWindow(QWidget *window);
void dropAllWindows();

template<class W> W &singletonWindow()
{
    static QPointer<W> window;
    if (!window) {
        window = new W();
        registerWindow(window);
    }
    return *window;
}

// Every widget of the application whose object name is name (a window's name is its
// class's), whether or not it is shown; none are created.
QList<QWidget *> windowsNamed(const QString &name);

// The desk starts over: every table back to a new desk and every window dropped.
void resetDesk();

} // namespace quill

#include "show/Formontop.h"

#include <QApplication>
#include <QWidget>

namespace quill::Formontop {

void setFormOnTop(QWidget *window, int16_t mode)
{
    if (!window || !window->isWindow() || (mode != kTopmost && mode != kNotTopmost))
        return;
    const bool wasVisible = window->isVisible();
    const QRect place = window->geometry();
    // Changing a window flag hides the window and may drop its place; both are put back.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, mode == kTopmost);
    window->setGeometry(place);
    if (wasVisible) {
        window->show();
        window->raise();
        // A window that only tells (progress, please wait) leaves the keys where they are.
        if (!window->testAttribute(Qt::WA_ShowWithoutActivating))
            window->activateWindow();
    }
}

void returnKeysFrom(QWidget *hidden)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active != hidden)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w != hidden && w->isVisible() && w->windowType() == Qt::Window) {
            w->activateWindow();
            return;
        }
    }
}

} // namespace quill::Formontop

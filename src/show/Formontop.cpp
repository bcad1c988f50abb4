#include "show/Formontop.h"

#include <QApplication>
#include <QWidget>

namespace quill::Formontop {

void setFormOnTop(QWidget *window, int16_t mode)
{
    if (!window || !window->isWindow() || (mode != kTopmost && mode != kNotTopmost))
        return;
    const bool wasVisible = window->isVisible();
    const bool placed = window->testAttribute(Qt::WA_Moved);
    const QRect place = window->geometry();
    // Changing a window flag hides the window and may drop its place; both are put back. A
    // window that was never placed keeps no place: it opens where the placement of every
    // top-level window puts an unplaced one, not at the screen's corner.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, mode == kTopmost);
    if (wasVisible || placed)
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

#include "show/Formontop.h"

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
        window->activateWindow();
    }
}

} // namespace quill::Formontop

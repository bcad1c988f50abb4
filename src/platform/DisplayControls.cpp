#include "platform/DisplayControls.h"

#include <QProgressBar>

namespace quill {

bool setBarValueDeferred(QProgressBar *bar, int value)
{
    if (!bar || value > bar->maximum() || value < bar->minimum())
        return false;
    if (bar->value() == value)
        return true;
    // With its updates off the bar's own repaint does nothing; switching them on again
    // asks for one ordinary, coalesced update. A bar whose window holds its updates
    // already is painted when the window lets go.
    if (!bar->updatesEnabled()) {
        bar->setValue(value);
        return true;
    }
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
    return true;
}

QString DisplayBar::text() const
{
    return isTextVisible() ? QProgressBar::text() : QString();
}

} // namespace quill

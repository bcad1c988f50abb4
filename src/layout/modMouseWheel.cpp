/*
 * Catches wheel events over a window and its controls and passes them to one callback per window.
 * The hook is an event filter object kept as a named direct child of the window, so no separate
 * list of hooked windows exists: hooking, unhooking and the query all look that child up. A turn
 * the callback has received goes no further.
 */
#include "layout/modMouseWheel.h"

#include "show/WidgetTreeFilter.h"

#include <QWheelEvent>

namespace quill::modMouseWheel {
namespace {

class WheelHook final : public WidgetTreeFilter {
public:
    WheelHook(QWidget *window, MouseWheel mouseWheel)
        : WidgetTreeFilter(window)
        , mouseWheel_(std::move(mouseWheel))
    {
        setObjectName(QStringLiteral("modMouseWheel"));
    }
    void setMouseWheel(MouseWheel mouseWheel) { mouseWheel_ = std::move(mouseWheel); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Controls added after hooking are taken in here; the event itself still goes on to its
        // receiver.
        if (event->type() == QEvent::ChildAdded) {
            followNewChild(event);
            return false;
        }
        // With an empty operation the wheel keeps its normal handling.
        if (event->type() != QEvent::Wheel || !mouseWheel_)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint at = wheel->globalPosition().toPoint();
        if (!isPointInWindow(root_, at.x(), at.y()))
            return false;
        // The operation takes its arguments by reference, so it needs variables; what it writes
        // into them is dropped.
        int32_t keys = mouseKeysOf(*wheel);
        int32_t rotation = wheel->angleDelta().y();
        int32_t x = at.x();
        int32_t y = at.y();
        // The window's operation has the turn; no control under the pointer (the page's
        // scroll area) acts on it a second time.
        mouseWheel_(keys, rotation, x, y);
        (void)watched;
        return true;
    }

private:
    MouseWheel mouseWheel_;
};

// The object name set in WheelHook's constructor is the key here; changing only one of the two
// would make every window look unhooked.
WheelHook *hookOf(const QWidget *window)
{
    return window
        ? window->findChild<WheelHook *>(QStringLiteral("modMouseWheel"), Qt::FindDirectChildrenOnly)
        : nullptr;
}

} // namespace

void hookWindow(QWidget *window, MouseWheel mouseWheel)
{
    if (!window)
        return;
    if (WheelHook *hook = hookOf(window)) {
        hook->setMouseWheel(std::move(mouseWheel));
        return;
    }
    new WheelHook(window, std::move(mouseWheel));
}

void unhookWindow(QWidget *window)
{
    // For a window without a hook this deletes a null pointer, which does nothing.
    delete hookOf(window);
}

bool isHooked(const QWidget *window)
{
    return hookOf(window) != nullptr;
}

bool isPointInWindow(const QWidget *window, int32_t x, int32_t y)
{
    if (!window)
        return false;
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    const int32_t right = topLeft.x() + window->width();
    const int32_t bottom = topLeft.y() + window->height();
    // Both ends count: a window at x 100 and 200 wide takes x from 100 to 300.
    return x >= topLeft.x() && x <= right && y >= topLeft.y() && y <= bottom;
}

int32_t mouseKeysOf(const QWheelEvent &event)
{
    // The bits add up: the left button with Ctrl held gives 1 + 8 = 9.
    int32_t keys = 0;
    const Qt::MouseButtons buttons = event.buttons();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (buttons & Qt::LeftButton)
        keys |= 1;
    if (buttons & Qt::RightButton)
        keys |= 2;
    if (modifiers & Qt::ShiftModifier)
        keys |= 4;
    if (modifiers & Qt::ControlModifier)
        keys |= 8;
    if (buttons & Qt::MiddleButton)
        keys |= 16;
    return keys;
}

} // namespace quill::modMouseWheel

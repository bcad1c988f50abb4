#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QWheelEvent;

// The mouse-wheel hook of the windows whose controls answer the wheel (the control
// palette's faders): a turn of the wheel anywhere over such a window, or over any control
// in it, is handed to the window's own mouseWheel operation with the key state, the turn
// (120 per notch, positive away from the operator) and the pointer's place on the screen.
namespace quill::modMouseWheel {

using MouseWheel = std::function<void(int32_t &MouseKeys, int32_t &Rotation, int32_t &Xpos, int32_t &Ypos)>;

// Installs the hook over the window and every control in it (those added later too). A
// window is hooked once: hooking it again only replaces its operation.
void hookWindow(QWidget *window, MouseWheel mouseWheel);
// Takes the hook off again; the window then has the wheel handling it had before.
void unhookWindow(QWidget *window);
bool isHooked(const QWidget *window);

// True when the screen point lies within the window's rectangle on the screen, its
// edges included.
bool isPointInWindow(const QWidget *window, int32_t x, int32_t y);

// The key state of a wheel turn as the desk's mouseWheel operations read it: 1 left
// button, 2 right button, 4 Shift, 8 Ctrl, 16 middle button.
int32_t mouseKeysOf(const QWheelEvent &event);

} // namespace quill::modMouseWheel

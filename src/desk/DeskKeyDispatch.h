#pragma once

#include <Qt>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

// The desk's key dispatch: every working window passes its key-down and key-up events
// here, so keys bound to pages and buttons work whichever window has the focus. Keys the
// desk has no binding for go on to the programming panel's desk keys, which install
// themselves as the fallback.
namespace quill::deskKeys {

using Handler = std::function<void(int16_t keyCode, int16_t shift)>;

// keyCode is the Windows virtual-key code, shift the bits 1 Shift, 2 Ctrl, 4 Alt.
void Form_KeyDown(int16_t keyCode, int16_t shift);
void Form_KeyUp(int16_t keyCode, int16_t shift);

// Straight to the programming panel's desk keys, past the page and button bindings: the
// keys of the windows whose keys are the panel's alone (the fixture list).
void panelKeyDown(int16_t keyCode, int16_t shift);
void panelKeyUp(int16_t keyCode, int16_t shift);

// Who takes the keys no page or button is bound to; empty handlers drop them.
void setFallback(Handler down, Handler up);
// The button desk's key bindings, which see Form_KeyDown and Form_KeyUp first and hand the
// keys they are not bound to on to the fallback (panelKeyDown, panelKeyUp) themselves.
// Empty handlers: every key goes straight to the fallback.
void setBindings(Handler down, Handler up);

// The virtual-key code and shift bits of a Qt key event; 0 for a key without one. The
// number pad's keys have codes of their own (0x60..0x6F), apart from the main keys; a
// digit key with Shift held is still the digit's key.
int16_t virtualKeyCode(const QKeyEvent &event);
int16_t shiftBits(const QKeyEvent &event);
// The same for a Qt key code (with its modifiers: the number pad is told by them), and for
// the modifiers of any event (mouse events too).
int16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int16_t virtualKeyCode(int qtKey);
int16_t shiftBits(Qt::KeyboardModifiers modifiers);
// The mouse buttons of an event as the windows' handlers take them: 1 left, 2 right,
// 4 middle, or-ed when several are held; 0 for none of these.
int16_t mouseButtons(Qt::MouseButtons buttons);

// The key preview of a window: the window and every control in it (those added later too)
// hand their key-down and key-up to Form_KeyDown and Form_KeyUp before the control sees the
// key; the control then gets it as usual. A key reaches the desk once, from the control that
// has the focus: when a control passes a key on to the window around it, that is the same
// key and goes no further. Keys typed into a text box stay with the box; pop-up windows of
// the window (its menus) keep theirs. A held key hands its repeated key-downs on and its
// key-up once, when it is let go.
// Route::Panel hands them straight to the programming panel's desk keys instead
// (panelKeyDown, panelKeyUp): the windows whose keys are the panel's alone.
enum class Route { Desk, Panel };
void previewKeysOf(QWidget *window, Route route = Route::Desk);
// A previewed window that acts on a desk key itself while keeps() is true: that key (down and
// up) then stays in the window and never reaches the desk, so one press does one thing.
void keepKeyInWindow(QWidget *window, int16_t keyCode, std::function<bool()> keeps);

} // namespace quill::deskKeys

#include "desk/DeskKeyDispatch.h"

#include "show/WidgetTreeFilter.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace quill::deskKeys {
namespace {
Handler &downHandler()
{
    static Handler h;
    return h;
}
Handler &upHandler()
{
    static Handler h;
    return h;
}
bool isTextBox(const QWidget *w)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// The last key handed to the desk. Qt hands a key a control did not use to the widget
// around it as the same event object: that one is known by the pointer, the type and the
// first widget being inside the one it now reaches.
struct LastKey {
    const QEvent *event = nullptr;
    QEvent::Type type = QEvent::None;
    QPointer<QWidget> receiver;
};

LastKey &lastKey()
{
    static LastKey k;
    return k;
}

class KeyPreview : public WidgetTreeFilter {
public:
    KeyPreview(QWidget *window, Route route)
        : WidgetTreeFilter(window)
        , window_(window)
        , route_(route)
    {
        setObjectName(kName);
    }

    static inline const QString kName = QStringLiteral("deskKeyPreview");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            followNewChild(event);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A pop-up made inside the window after it was watched is still a window of its own.
            auto *receiver = static_cast<QWidget *>(watched);
            if (receiver->window() == window_->window())
                hand(receiver, static_cast<QKeyEvent *>(event));
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void hand(QWidget *receiver, QKeyEvent *key)
    {
        // A held key repeats its key-down, as the desk's keys expect; the key-up comes once,
        // when the key is let go (Space stays "Strobe All" for as long as it is held).
        if (key->type() == QEvent::KeyRelease && key->isAutoRepeat())
            return;
        LastKey &last = lastKey();
        if (last.event == key && last.type == key->type() && last.receiver && receiver != last.receiver
            && receiver->isAncestorOf(last.receiver))
            return;
        last = {key, key->type(), receiver};
        if (isTextBox(receiver))
            return;
        const int16_t code = virtualKeyCode(*key);
        const int16_t shift = shiftBits(*key);
        const bool down = key->type() == QEvent::KeyPress;
        if (route_ == Route::Panel)
            down ? panelKeyDown(code, shift) : panelKeyUp(code, shift);
        else
            down ? Form_KeyDown(code, shift) : Form_KeyUp(code, shift);
    }

    QWidget *window_;
    Route route_;
};

} // namespace

void previewKeysOf(QWidget *window, Route route)
{
    // Once per window: a second preview would hand every key over twice.
    if (window && !window->findChild<QObject *>(KeyPreview::kName, Qt::FindDirectChildrenOnly))
        new KeyPreview(window, route);
}

void Form_KeyDown(int16_t keyCode, int16_t shift)
{
    // Page and button bindings come with the button desk; every key is unbound so far.
    if (downHandler())
        downHandler()(keyCode, shift);
}

void Form_KeyUp(int16_t keyCode, int16_t shift)
{
    if (upHandler())
        upHandler()(keyCode, shift);
}

void panelKeyDown(int16_t keyCode, int16_t shift)
{
    if (downHandler())
        downHandler()(keyCode, shift);
}

void panelKeyUp(int16_t keyCode, int16_t shift)
{
    if (upHandler())
        upHandler()(keyCode, shift);
}

void setFallback(Handler down, Handler up)
{
    downHandler() = std::move(down);
    upHandler() = std::move(up);
}

int16_t virtualKeyCode(const QKeyEvent &event)
{
    return virtualKeyCode(event.key());
}

int16_t virtualKeyCode(int key)
{
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<int16_t>(key); // letters and digits carry their character codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<int16_t>(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

int16_t shiftBits(const QKeyEvent &event)
{
    return shiftBits(event.modifiers());
}

int16_t shiftBits(Qt::KeyboardModifiers m)
{
    return static_cast<int16_t>(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0)
        | ((m & Qt::AltModifier) ? 4 : 0));
}

} // namespace quill::deskKeys

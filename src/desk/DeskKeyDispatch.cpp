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
#include <vector>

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
Handler &bindingDownHandler()
{
    static Handler h;
    return h;
}
Handler &bindingUpHandler()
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
        for (const Kept &k : kept_)
            if (k.keyCode == code && k.keeps && k.keeps())
                return;
        const int16_t shift = shiftBits(*key);
        const bool down = key->type() == QEvent::KeyPress;
        if (route_ == Route::Panel)
            down ? panelKeyDown(code, shift) : panelKeyUp(code, shift);
        else
            down ? Form_KeyDown(code, shift) : Form_KeyUp(code, shift);
    }

public:
    struct Kept {
        int16_t keyCode;
        std::function<bool()> keeps;
    };
    std::vector<Kept> kept_;

private:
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

void keepKeyInWindow(QWidget *window, int16_t keyCode, std::function<bool()> keeps)
{
    if (!window)
        return;
    if (auto *preview = window->findChild<KeyPreview *>(KeyPreview::kName, Qt::FindDirectChildrenOnly))
        preview->kept_.push_back({keyCode, std::move(keeps)});
}

void Form_KeyDown(int16_t keyCode, int16_t shift)
{
    // The button desk looks the key up and hands the keys it has no binding for on itself.
    if (bindingDownHandler())
        bindingDownHandler()(keyCode, shift);
    else if (downHandler())
        downHandler()(keyCode, shift);
}

void Form_KeyUp(int16_t keyCode, int16_t shift)
{
    if (bindingUpHandler())
        bindingUpHandler()(keyCode, shift);
    else if (upHandler())
        upHandler()(keyCode, shift);
}

void setBindings(Handler down, Handler up)
{
    bindingDownHandler() = std::move(down);
    bindingUpHandler() = std::move(up);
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
    return virtualKeyCode(event.key(), event.modifiers());
}

int16_t virtualKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        // The number pad's own codes, apart from the digits and signs of the main keys.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<int16_t>(0x60 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            break; // with Num Lock off the pad's keys are the arrows, Home, End, ...
        }
    }
    return virtualKeyCode(key);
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
    // With Shift held a digit key reports its sign; the key is still the digit's.
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    // The punctuation keys, each with its shifted sign.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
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

int16_t mouseButtons(Qt::MouseButtons b)
{
    return static_cast<int16_t>((b.testFlag(Qt::LeftButton) ? 1 : 0) | (b.testFlag(Qt::RightButton) ? 2 : 0)
        | (b.testFlag(Qt::MiddleButton) ? 4 : 0));
}

} // namespace quill::deskKeys

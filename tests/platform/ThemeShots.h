#pragma once

// What the tests of the themed buttons and captions compare: a widget as a window shows
// it, in each state a button can be drawn in.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

namespace quill::test {

// The window around the widgets: the dark grey of the desk's windows, so that a button's
// rounded corners show whether it fills them.
inline std::unique_ptr<QWidget> darkWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    window->setPalette(p);
    window->setAutoFillBackground(true);
    return window;
}

// What the window shows of a widget and a pixel round it.
inline QImage shown(QWidget *window, QWidget *w)
{
    return window->grab(w->geometry().adjusted(-1, -1, 1, 1)).toImage().convertToFormat(QImage::Format_RGB32);
}

// A colour as a style sheet names it.
inline QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

struct ButtonState {
    const char *name;
    bool down;
    bool enabled;
    bool checked;
    bool flat;
};

inline constexpr ButtonState kButtonStates[] = {
    {"up", false, true, false, false},
    {"pressed", true, true, false, false},
    {"disabled", false, false, false, false},
    {"checked", false, true, true, false},
    {"flat", false, true, false, true},
};

inline void setState(QPushButton *b, const ButtonState &s)
{
    b->setCheckable(s.checked);
    b->setChecked(s.checked);
    b->setDown(s.down);
    b->setEnabled(s.enabled);
    b->setFlat(s.flat);
}

} // namespace quill::test

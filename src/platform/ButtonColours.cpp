#include "platform/ButtonColours.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>

namespace quill {

namespace {

bool underStyleSheet(const QWidget *w)
{
    if (!qApp->styleSheet().isEmpty() || !w->styleSheet().isEmpty())
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->styleSheet().isEmpty())
            return true;
    return false;
}

QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

void setButtonColours(QPushButton *button, const QColor &back, const QColor &text)
{
    if (underStyleSheet(button)) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; }").arg(rgb(back), rgb(text)));
        return;
    }
    // A widget with a style sheet of its own costs a style object, its parsed rules and a
    // cache of them per state: the desk's top bar alone has two dozen coloured buttons.
    QPalette p = button->palette();
    p.setColor(QPalette::Button, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    button->setPalette(p);
}

} // namespace quill

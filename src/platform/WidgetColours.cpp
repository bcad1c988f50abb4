/*
 * Colours buttons and captions by one of two routes, chosen at each call by underStyleSheet(): a
 * sheet of the widget's own, or the roles of its palette. A widget that has taken the sheet route
 * stays on it, since its own sheet then counts as one.
 */
#include "platform/WidgetColours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace quill {

bool underStyleSheet(const QWidget *w)
{
    if (!qApp->styleSheet().isEmpty() || !w->styleSheet().isEmpty())
        return true;
    // Style sheets cascade from parent to child, so a sheet on an ancestor at any depth counts.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->styleSheet().isEmpty())
            return true;
    return false;
}

namespace {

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
    QPalette p = button->palette();
    // The roles the style sheet's colours took in the button's palette.
    p.setColor(QPalette::Button, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    button->setPalette(p);
}

void setLabelColours(QLabel *label, const QColor &text, const QColor &back)
{
    if (underStyleSheet(label)) {
        QString sheet = QStringLiteral("color: %1;").arg(rgb(text));
        if (back.isValid())
            sheet += QStringLiteral(" background-color: %1;").arg(rgb(back));
        // This replaces the label's whole sheet, so repeated calls do not pile up rules.
        label->setStyleSheet(sheet);
        return;
    }
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    if (back.isValid()) {
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Button, back);
        // A plain label does not paint its background, so without this the Window colour would not
        // show.
        label->setAutoFillBackground(true);
    }
    label->setPalette(p);
}

} // namespace quill

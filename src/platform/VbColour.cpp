/*
 * Colours a widget through its palette, and for setBackColor also keeps the colour number in a
 * dynamic property, from which backColor answers first.
 */
#include "platform/VbColour.h"

#include <QPalette>
#include <QVariant>

namespace quill {

void setBackColor(QWidget *w, int32_t colour)
{
    QPalette pal = w->palette();
    const QColor c = fromColourNumber(colour);
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->setProperty("quillBackColor", colour);
}

int32_t backColor(const QWidget *w)
{
    const QVariant v = w->property("quillBackColor");
    // A widget without the property answers from its palette: red 255, green 128, blue 0 reads as
    // 255 + 256 x 128 = 33023.
    return v.isValid() ? v.toInt() : toColourNumber(w->palette().color(QPalette::Window));
}

void setColours(QWidget *w, int32_t back, int32_t fore)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fromColourNumber(back));
    p.setColor(QPalette::WindowText, fromColourNumber(fore));
    w->setPalette(p);
}

} // namespace quill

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
    return v.isValid() ? v.toInt() : toColourNumber(w->palette().color(QPalette::Window));
}

} // namespace quill

#pragma once

#include "platform/model/ColourNumber.h"

#include <QColor>
#include <QWidget>
#include <cstdint>

namespace quill {

// Colours as the desk's files and Parts give them: red + 256 x green + 65536 x blue.
inline QColor fromColourNumber(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline int32_t toColourNumber(const QColor &c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// A control's background colour (the window colour role, and the button role for
// buttons), kept so that it can be read back as a colour number.
void setBackColor(QWidget *w, int32_t colour);
int32_t backColor(const QWidget *w);

// A control's filled background (the window colour role) and its text colour.
void setColours(QWidget *w, int32_t back, int32_t fore);

} // namespace quill

#pragma once

#include <QColor>

class QPushButton;

namespace quill {

// Colours a push button: its face in back, its caption in text. The style draws a button
// on its palette's Button colour exactly as it draws one under a style sheet giving that
// background, so the colours go into the button's palette; a button under a style sheet
// (its window's or the application's), whose rules decide its look there, gets them as a
// style sheet instead.
void setButtonColours(QPushButton *button, const QColor &back, const QColor &text);

} // namespace quill

#pragma once

#include <QColor>

class QLabel;
class QPushButton;
class QWidget;

namespace quill {

// Colours of the desk's buttons and captions. The style draws a widget on its palette's
// colours exactly as it draws one under a style sheet giving only those colours, and a
// widget with a style sheet of its own costs a style object, its parsed rules and a cache
// of them per state; so the colours go into the widget's palette. A widget under a style
// sheet (its window's or the application's), whose rules decide its look there, gets them
// as a style sheet instead.

// Whether a style sheet is on the widget, on a window it is in, or on the application.
bool underStyleSheet(const QWidget *widget);

// A push button's face in back, its caption in text.
void setButtonColours(QPushButton *button, const QColor &back, const QColor &text);

// A caption's text colour; its background filled with back, or none where back is invalid.
void setLabelColours(QLabel *label, const QColor &text, const QColor &back = QColor());

} // namespace quill

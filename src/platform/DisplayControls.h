#pragma once

#include <QProgressBar>
#include <QString>

namespace quill {

// Setting controls from a display refresh (core/DisplayRefresh.h): nothing is painted on
// the spot; Qt paints the changed controls together, once control is back in the event
// loop.

// A progress bar takes the value and is painted with the next paint of its window, not
// at once: QProgressBar repaints on the spot for every change it can show. A value equal
// to the bar's own costs nothing. False, with the bar unchanged, for a value outside its
// range, which the bar refuses.
bool setBarValueDeferred(QProgressBar *bar, int value);

// A progress bar for a display that sets it many times a second. QProgressBar makes its
// percentage text at every value it takes (also only to decide whether to repaint): a bar
// that shows no text makes none, and a value costs no text formatting or allocation.
class DisplayBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    QString text() const override;
};

} // namespace quill

#pragma once

class QProgressBar;

namespace quill {

// Setting controls from a display refresh (core/DisplayRefresh.h): nothing is painted on
// the spot; Qt paints the changed controls together, once control is back in the event
// loop.

// A progress bar takes the value and is painted with the next paint of its window, not
// at once: QProgressBar repaints on the spot for every change it can show. A value equal
// to the bar's own costs nothing. False, with the bar unchanged, for a value outside its
// range, which the bar refuses.
bool setBarValueDeferred(QProgressBar *bar, int value);

} // namespace quill

#pragma once

#include <QRect>

class QSlider;

namespace quill::test {

// The operator's hand on a fader, as QSlider draws and takes it: where its handle stands
// (a vertical fader has its minimum at the bottom), and a drag of that handle.
QRect sliderHandle(const QSlider *slider);

// Takes the handle with the left button and moves it, a pixel at a time, until the fader
// stands at the value, or as near to it as a pixel allows (or at its end); lets go unless
// told to hold on, and presses only when told to (a hand that holds it already moves on).
void dragSliderTo(QSlider *slider, int value, bool release = true, bool press = true);
// Lets go of a fader held by dragSliderTo.
void releaseSlider(QSlider *slider);

} // namespace quill::test

#pragma once

#include <QWidget>
#include <algorithm>

namespace quill {

// Setting controls from a display refresh (core/DisplayRefresh.h): nothing is painted on
// the spot; Qt paints the changed controls together, once control is back in the event
// loop.

// A horizontal progress bar without a text for a display that sets it many times a
// second. It looks as QProgressBar does in the same style, but a value it takes costs no
// more than the value: QProgressBar builds its style's description of itself to decide on
// a repaint, looks up an accessibility client and repaints on the spot, at every value.
// A changed value here asks for one ordinary update, painted with its window, and tells a
// screen reader only when one listens; an equal one costs nothing.
// A bar that fills its own background (autoFillBackground with an opaque colour) is drawn by
// the style once for each look and copied from then on, and paints nothing of what lies
// behind it.
class DisplayBar : public QWidget {
    Q_OBJECT
public:
    explicit DisplayBar(QWidget *parent = nullptr);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // A maximum below the minimum is taken as the minimum. A value the new range cannot
    // hold empties the bar until the next value.
    void setRange(int minimum, int maximum);
    void setMinimum(int minimum) { setRange(minimum, std::max(minimum, maximum_)); }
    void setMaximum(int maximum) { setRange(std::min(minimum_, maximum), maximum); }
    // False, with the bar unchanged, for a value outside its range, which it refuses.
    bool setValue(int value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    // Below the minimum until a value is set: the bar shows empty, as QProgressBar's.
    int value_ = -1;
};

} // namespace quill

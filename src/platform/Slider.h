#pragma once

#include <QSlider>
#include <cstdint>
#include <optional>

namespace quill {

// The bought vertical and horizontal faders: Value, Min and Max, where Min may be the
// larger number (the fader then runs the other way), and the events Scroll (the operator
// moved it), ValueChanged (any change, also one made by code), DragStart, DragEnd and
// PointerOver (the mouse moves over it, held or not).
// Values outside the range are clamped into it.
class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

    // While the operator drags, the knob's place: Qt raises sliderMoved (our Scroll) before
    // it moves the value there, and a Scroll handler must read where the knob now stands.
    // A value kept by showValue counts as the slider's.
    int32_t Value() const { return isSliderDown() ? sliderPosition() : held_.value_or(value()); }
    void setValueTo(int32_t v)
    {
        held_.reset();
        setValue(v);
    }
    // A display's value, set as setValueTo does while any of the slider can be seen. A
    // slider shown but covered whole by other windows (as a playback running behind the
    // button desk is), with no screen reader listening, only keeps it: Qt's work for a new
    // value (the repaint bookkeeping, the accessibility lookup, the signals) would show
    // nothing. The slider takes the value it keeps, with its ValueChanged, before any event
    // reaches it, its paint when it comes into view among them. False: kept, not taken.
    bool showValue(int32_t v);
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    void setMin(int32_t v);
    void setMax(int32_t v);
    // Both ends at once, so that no intermediate range clamps the value.
    void setMinMax(int32_t minimum, int32_t maximum);

    // What an operator's drag does, for code and tests that act as the operator.
    void scrollTo(int32_t v);
    void dragStart() { emit DragStart(); }
    void dragEnd() { emit DragEnd(); }

signals:
    void ValueChanged(int32_t value);
    void Scroll();
    void DragStart();
    void DragEnd();
    void PointerOver();

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyRange();
    void takeHeld();
    int32_t min_ = 0;
    int32_t max_ = 10;
    // The value showValue kept while the slider was covered, not yet taken.
    std::optional<int32_t> held_;
    // Whether the slider is covered whole, as showValue last found: it stays so until an
    // event reaches the slider (coming into view brings a paint). Found in view, the
    // slider is looked at again only after this many values more: one that gets covered
    // meanwhile just takes them as before.
    static constexpr int kValuesBetweenLooks = 25;
    bool covered_ = false;
    int valuesUntilLook_ = 0;
};

} // namespace quill

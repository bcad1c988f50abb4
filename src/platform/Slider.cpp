#include "platform/Slider.h"

#include <QAccessible>
#include <QEvent>
#include <algorithm>
#include <utility>

namespace quill {

Slider::Slider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    applyRange();
    // The desk routes the mouse wheel to the slider the pointer last moved over.
    setMouseTracking(true);
    connect(this, &QSlider::valueChanged, this, [this](int v) { emit ValueChanged(v); });
    connect(this, &QSlider::sliderMoved, this, [this](int) { emit Scroll(); });
    connect(this, &QSlider::sliderPressed, this, [this] { emit DragStart(); });
    connect(this, &QSlider::sliderReleased, this, [this] { emit DragEnd(); });
}

void Slider::setMin(int32_t v)
{
    min_ = v;
    applyRange();
}

void Slider::setMax(int32_t v)
{
    max_ = v;
    applyRange();
}

void Slider::setMinMax(int32_t minimum, int32_t maximum)
{
    min_ = minimum;
    max_ = maximum;
    applyRange();
}

void Slider::scrollTo(int32_t v)
{
    setValueTo(v);
    emit Scroll();
}

bool Slider::showValue(int32_t v)
{
    // Finding what of the slider can be seen costs about as much as the value: it is
    // done again only when the slider could have been covered since.
    if (!covered_ && valuesUntilLook_-- <= 0) {
        // A slider not shown yet costs Qt no repaint and keeps no value back.
        covered_ = isVisible() && visibleRegion().isEmpty();
        valuesUntilLook_ = kValuesBetweenLooks;
    }
    if (covered_ && !QAccessible::isActive()) {
        held_ = v;
        return false;
    }
    setValueTo(v);
    return true;
}

void Slider::takeHeld()
{
    if (const std::optional<int32_t> v = std::exchange(held_, std::nullopt))
        setValue(*v);
}

bool Slider::event(QEvent *event)
{
    // A paint, a press, a key or a wheel turn all find the value shown, and the slider
    // is looked at again before the next value is kept back.
    covered_ = false;
    valuesUntilLook_ = 0;
    takeHeld();
    return QSlider::event(event);
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    emit PointerOver();
    QSlider::mouseMoveEvent(event);
}

void Slider::applyRange()
{
    // As if the kept value had been taken before the new range clamps it.
    takeHeld();
    setRange(std::min(min_, max_), std::max(min_, max_));
    // With Min above Max the fader runs the other way.
    setInvertedAppearance(min_ > max_);
}

} // namespace quill

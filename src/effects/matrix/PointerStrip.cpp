/*
 * Draws the gradient's stops as pointers on a percentage bar and turns presses and drags into
 * changes of the colour pane's own list. The strip holds no copy of the stops: painting, hit
 * testing and dragging work on the editor's gradientPointers, whose last entry is taken as the
 * spare. Pointer numbers are 1-based with 0 for none, so the list is read at k - 1. A press sets
 * dragged_ and front_, moves change that pointer's position, and the release ends the drag and has
 * the editor repaint.
 */
#include "effects/matrix/PointerStrip.h"

#include "core/BasicNumbers.h"
#include "effects/matrix/MatrixColourPane.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <vector>

namespace quill::matrix {

PointerStrip::PointerStrip(MatrixColourPane &editor, QWidget *parent)
    : QWidget(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("fraPointer"));
    setToolTip(QStringLiteral("Drag to Add Color to Color List"));
    setMouseTracking(false);
}

// A negative position marks the waiting spare, whose middle is at 105 + 130 / 2 = 170 twips. On
// the bar, position 50 gives 360 + 40 * 50 = 2,360 twips.
double PointerStrip::pointerCentre(float position)
{
    if (position < 0)
        return twips::inPixels(kWaitingLeftTwips + kPointerWidthTwips / 2.0);
    return twips::inPixels(kBarStartTwips + kTwipsPerPercent * double(position));
}

void PointerStrip::setGuides(int32_t parts)
{
    guides_ = parts;
    update();
}

int32_t PointerStrip::pointerAt(double x) const
{
    // Half the pointer's width and one pixel of tolerance. Height plays no part, so a press above
    // or below a pointer hits it too.
    const double half = twips::inPixels(kPointerWidthTwips) / 2 + 1;
    const auto under = [&](int32_t k) {
        return k >= 1 && k <= int32_t(editor_.gradientPointers.size())
            && std::abs(x - pointerCentre(editor_.gradientPointers[size_t(k) - 1].position)) <= half;
    };
    // The pointer in front first, then the last drawn.
    if (under(front_))
        return front_;
    for (int32_t k = int32_t(editor_.gradientPointers.size()); k >= 1; --k)
        if (under(k))
            return k;
    return 0;
}

void PointerStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(64, 64, 64));
    const double left = twips::inPixels(kBarStartTwips);
    const double right = twips::inPixels(kBarEndTwips);
    const int barY = height() - 6;
    p.setPen(Qt::white);
    p.drawLine(QPointF(left, barY), QPointF(right, barY));
    // n parts need n + 1 ticks: with 20 guides they stand 4,000 / 20 = 200 twips apart, from 360
    // to 4,360. guides_ is the divisor, so it has to be at least 1.
    for (int32_t i = 0; i <= guides_; ++i) {
        const double x = twips::inPixels(basic::roundHalfEven(4000.0 / guides_ * i + kBarStartTwips));
        p.drawLine(QPointF(x, barY - 3), QPointF(x, barY + 3));
    }
    const double w = twips::inPixels(kPointerWidthTwips);
    // In list order, the pointer in front last, over the others.
    std::vector<size_t> order;
    order.reserve(editor_.gradientPointers.size());
    for (size_t k = 0; k < editor_.gradientPointers.size(); ++k)
        if (int32_t(k) + 1 != front_)
            order.push_back(k);
    if (front_ >= 1 && front_ <= int32_t(editor_.gradientPointers.size()))
        order.push_back(size_t(front_) - 1);
    for (const size_t k : order) {
        const GradientPointer &g = editor_.gradientPointers[k];
        const double cx = pointerCentre(g.position);
        const QRectF swatch(cx - w / 2, 2, w, barY - 8);
        p.fillRect(swatch, fromColourNumber(g.colour));
        const bool selected = int32_t(k) + 1 == editor_.intSelPointer;
        p.setPen(selected ? QPen(Qt::yellow, 2) : QPen(Qt::gray, 1));
        p.drawRect(swatch);
        // The tip points at the pointer's place on the bar.
        const QPointF tip[3] = {{cx - w / 2, barY - 6.0}, {cx + w / 2, barY - 6.0}, {cx, double(barY)}};
        p.setBrush(fromColourNumber(g.colour));
        p.drawPolygon(tip, 3);
        p.setBrush(Qt::NoBrush);
    }
}

void PointerStrip::mousePressEvent(QMouseEvent *event)
{
    const int32_t k = pointerAt(event->position().x());
    if (k == 0)
        return;
    const int32_t spare = int32_t(editor_.gradientPointers.size());
    if (event->button() == Qt::RightButton) {
        // The spare offers no menu: without it there would be nothing to drag onto the bar as a
        // new stop.
        if (k == spare)
            return;
        editor_.intSelPointer = k;
        QMenu *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("mnuPointer"));
        QAction *remove = menu->addAction(QStringLiteral("Delete"));
        remove->setObjectName(QStringLiteral("mnuDelete"));
        // popup returns at once, so the index is read from the editor when the action is
        // triggered.
        connect(
            remove, &QAction::triggered, &editor_, [this] { editor_.deletePointer(editor_.intSelPointer); });
        menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    dragged_ = k;
    lockPointer_ = true;
    editor_.intSelPointer = k;
    // The sliders show the pointer's colour without recolouring it, and go on leaving it
    // alone until a colour is applied from the swatch or the palette box.
    editor_.bolSkipExample = true;
    editor_.setSliderColour(editor_.gradientPointers[size_t(k) - 1].colour);
    front_ = k;
    update();
}

void PointerStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || dragged_ == 0)
        return;
    if (lockPointer_) {
        lockPointer_ = false;
        return;
    }
    const int32_t a = int32_t(basic::roundHalfEven(twips::fromPixels(event->position().x())));
    // An exact hit on either end leaves the position as it was; 0 and 100 are set from beyond the
    // ends. In between, 2,360 twips give (2,360 - 360) / 40 = 50.
    if (a == kBarStartTwips || a == kBarEndTwips)
        return;
    float position = 0;
    if (a < kBarStartTwips)
        position = 0;
    else if (a > kBarEndTwips)
        position = 100;
    else
        position = float(a - kBarStartTwips) / kTwipsPerPercent;
    // Asked before NewPointer lengthens the list. The dragged pointer is then no longer the last,
    // so the following moves add no further spare.
    const bool wasSpare = dragged_ == int32_t(editor_.gradientPointers.size());
    editor_.gradientPointers[size_t(dragged_) - 1].position = position;
    if (wasSpare)
        editor_.NewPointer(0, -1);
    update();
}

// Keeps the two stored numbers on the same pointers: with 3 in front and 2 removed, front_ becomes
// 2; the number of the removed pointer itself becomes 0.
void PointerStrip::pointerRemoved(int32_t index)
{
    if (front_ == index)
        front_ = 0;
    else if (front_ > index)
        --front_;
    if (dragged_ == index)
        dragged_ = 0;
    else if (dragged_ > index)
        --dragged_;
    update();
}

void PointerStrip::mouseReleaseEvent(QMouseEvent *)
{
    dragged_ = 0;
    editor_.PaintExamples();
}

} // namespace quill::matrix

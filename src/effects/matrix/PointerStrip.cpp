#include "effects/matrix/PointerStrip.h"

#include "core/BasicNumbers.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace quill::matrix {

PointerStrip::PointerStrip(frmVeskoMatrix &editor, QWidget *parent)
    : QWidget(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("fraPointer"));
    setToolTip(QStringLiteral("Drag to Add Color to Color List"));
    setMouseTracking(false);
}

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
    const double half = twips::inPixels(kPointerWidthTwips) / 2 + 1;
    // The last drawn is on top: look from the end.
    for (int32_t k = int32_t(editor_.gradientPointers.size()); k >= 1; --k)
        if (std::abs(x - pointerCentre(editor_.gradientPointers[size_t(k) - 1].position)) <= half)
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
    for (int32_t i = 0; i <= guides_; ++i) {
        const double x = twips::inPixels(basic::roundHalfEven(4000.0 / guides_ * i + kBarStartTwips));
        p.drawLine(QPointF(x, barY - 3), QPointF(x, barY + 3));
    }
    const double w = twips::inPixels(kPointerWidthTwips);
    for (size_t k = 0; k < editor_.gradientPointers.size(); ++k) {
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
        if (k == spare)
            return;
        editor_.intSelPointer = k;
        QMenu *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("mnuPointer"));
        QAction *remove = menu->addAction(QStringLiteral("Delete"));
        remove->setObjectName(QStringLiteral("mnuDelete"));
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
    // The sliders show the pointer's colour without recolouring it.
    editor_.setSliderColour(editor_.gradientPointers[size_t(k) - 1].colour);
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
    if (a == kBarStartTwips || a == kBarEndTwips)
        return;
    float position = 0;
    if (a < kBarStartTwips)
        position = 0;
    else if (a > kBarEndTwips)
        position = 100;
    else
        position = float(a - kBarStartTwips) / kTwipsPerPercent;
    const bool wasSpare = dragged_ == int32_t(editor_.gradientPointers.size());
    editor_.gradientPointers[size_t(dragged_) - 1].position = position;
    if (wasSpare)
        editor_.NewPointer(0, -1);
    update();
}

void PointerStrip::mouseReleaseEvent(QMouseEvent *)
{
    dragged_ = 0;
    editor_.PaintExamples();
}

} // namespace quill::matrix

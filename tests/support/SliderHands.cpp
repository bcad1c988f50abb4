/*
 * Drives a QSlider by mouse events sent straight to it, so its own mouse handling moves the value
 * and no setter is called. The handle's place comes from the style, with options filled from the
 * slider, and a drag starts at the centre of that rectangle. Each event is handled before send
 * returns, so the position read after a move already reflects it. A drag told to hold leaves the
 * slider pressed until a release is sent.
 */
#include "support/SliderHands.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cstdlib>

namespace quill::test {
namespace {

void send(QSlider *s, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(s->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(s, &e);
}

} // namespace

QRect sliderHandle(const QSlider *s)
{
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    // The style counts from the top or left, and an ordinary vertical fader has its maximum at the
    // top, so the flag is reversed for that orientation.
    opt.upsideDown = s->orientation() == Qt::Vertical ? !s->invertedAppearance() : s->invertedAppearance();
    if (s->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

void dragSliderTo(QSlider *s, int value, bool release, bool press)
{
    QPoint at = sliderHandle(s).center();
    if (press)
        send(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
    const bool vertical = s->orientation() == Qt::Vertical;
    // Up a vertical fader and right along a horizontal one is towards its maximum.
    const int towardsMax = (vertical ? -1 : 1) * (s->invertedAppearance() ? -1 : 1);
    const int length = vertical ? s->height() : s->width();
    // One pixel may be more than one step of the fader: the hand stops where it passes the
    // value, on the side nearer to it.
    const bool up = s->sliderPosition() < value;
    for (int guard = 0; guard < 4000 && s->sliderPosition() != value; ++guard) {
        const QPoint before = at;
        const int missedBy = std::abs(s->sliderPosition() - value);
        (vertical ? at.ry() : at.rx()) += up ? towardsMax : -towardsMax;
        const int along = vertical ? at.y() : at.x();
        if (along < -50 || along > length + 50)
            break;
        send(s, QEvent::MouseMove, at, Qt::LeftButton);
        if ((s->sliderPosition() > value) == up && s->sliderPosition() != value) {
            // With the value at 50, a move from 48 to 53 passes it: 3 off is worse than 2, so the
            // pointer goes back to 48. On a tie it stays past the value.
            if (std::abs(s->sliderPosition() - value) > missedBy) {
                at = before;
                send(s, QEvent::MouseMove, at, Qt::LeftButton);
            }
            break;
        }
    }
    if (release)
        send(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCoreApplication::processEvents();
}

void releaseSlider(QSlider *s)
{
    send(s, QEvent::MouseButtonRelease, sliderHandle(s).center(), Qt::NoButton);
    QCoreApplication::processEvents();
}

} // namespace quill::test

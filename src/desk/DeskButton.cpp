/*
 * Paints one desk button and turns its mouse and key events into calls on the desk's handlers. A
 * face arrives in two parts, the state picture through setFace and the printing through
 * setFaceLayout; both are only stored and a repaint requested, and paintEvent later draws them in
 * layers with the fade-out bar on top. Input travels the other way: positions become twips and go
 * to the desk's press and face handlers, or to its move handlers while a button is being moved.
 * The move state lives in the desk's buttonMoves, so every button of the pool sees the same move.
 */
#include "desk/DeskButton.h"

#include "desk/DeskKeyDispatch.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace quill {

using Face = frmSequenceShortcuts::Face;

DeskButton::DeskButton(frmSequenceShortcuts &desk, int32_t index, QWidget *parent)
    : QWidget(parent)
    , desk_(desk)
    , index_(index)
{
    setObjectName(QStringLiteral("cmdSequence_%1").arg(index));
    tag = QStringLiteral("off");
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    // A lifted button follows the pointer after the mouse button is let go, and Qt reports such
    // moves only with tracking on.
    setMouseTracking(true);
    // A clicked button takes the arrow keys that step its playback.
    setFocusPolicy(Qt::ClickFocus);
    const int side = twips::toPixelsTruncated(deskPages::kButtonSize);
    resize(side, side);
    // Stays hidden until it is shown explicitly, even when its parent is shown.
    hide();
}

QColor DeskButton::faceColour(Face face)
{
    switch (face) {
    case Face::Off:
        return QColor(200, 200, 200);
    case Face::OffRelease:
        return QColor(225, 190, 190);
    case Face::OffStack:
        return QColor(190, 205, 230);
    case Face::On:
        return QColor(60, 230, 60);
    case Face::OnLocked:
        return QColor(250, 200, 40);
    case Face::AutoOff:
        return QColor(205, 185, 225);
    case Face::AutoOn:
        return QColor(200, 90, 240);
    case Face::MultiOff:
        return QColor(235, 205, 160);
    case Face::MultiOn:
        return QColor(255, 150, 30);
    case Face::TimelineOff:
        return QColor(175, 220, 225);
    case Face::TimelineOn:
        return QColor(30, 210, 230);
    }
    // Reached only by a value outside the enumeration, since each face above returns its own
    // colour.
    return Qt::gray;
}

void DeskButton::setFace(Face face, bool fading, const QString &extraText)
{
    face_ = face;
    fading_ = fading;
    extraText_ = extraText;
    // update() only queues a repaint, so a setFaceLayout call right after this one shares the same
    // paint.
    update();
}

void DeskButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free on each side so that the outline, centred on the rectangle's edge, is
    // not cut off by the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor base = faceColour(face_);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(120));
    p.setPen(QPen(base.darker(170), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 6, 6);

    // What tells the faces apart besides their colour: the mode's mark on an off button,
    // the lock's frame, the kind's letter.
    switch (face_) {
    case Face::OffRelease:
        p.fillRect(QRectF(r.left() + 6, r.top() + 4, r.width() - 12, 4), QColor(200, 40, 40));
        break;
    case Face::OffStack:
        // Three bars of 2 pixels with gaps of 2, starting 3, 7 and 11 pixels below the top edge.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(r.left() + 6, r.top() + 3 + i * 4, r.width() - 12, 2), QColor(40, 70, 200));
        break;
    case Face::OnLocked:
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 5, 5);
        break;
    default:
        break;
    }
    const char *letter = nullptr;
    switch (face_) {
    case Face::AutoOff:
    case Face::AutoOn:
        letter = "A";
        break;
    case Face::MultiOff:
    case Face::MultiOn:
        letter = "M";
        break;
    case Face::TimelineOff:
    case Face::TimelineOn:
        letter = "T";
        break;
    default:
        break;
    }
    QFont small = font();
    small.setPointSizeF(6.5);
    if (letter) {
        p.setFont(small);
        p.setPen(QColor(60, 60, 60));
        p.drawText(r.adjusted(5, 3, -5, -3), Qt::AlignLeft | Qt::AlignTop, QLatin1String(letter));
    }

    // The printing over the picture, at the places the face's layout gives in twips.
    auto print = [&](const buttonFace::Text &t) {
        QFont f = font();
        f.setPointSizeF(t.size);
        p.setFont(f);
        p.setPen(fromColourNumber(t.colour));
        const QFontMetricsF fm(f);
        // drawText places the baseline, while the layout gives the top of the line, so the ascent
        // is added. The division is done in double to keep fractions of a pixel.
        p.drawText(
            QPointF(t.x / double(twips::kPerPixel), t.y / double(twips::kPerPixel) + fm.ascent()), t.text);
    };
    for (const buttonFace::Text &line : layout_.name)
        print(line);
    if (layout_.fading)
        print(*layout_.fading);
    if (layout_.label)
        print(*layout_.label);
    if (layout_.timerMark) {
        // The clock mark of an active daily timer: a white dial with two hands.
        const double side = buttonFace::kTimerMarkSide / double(twips::kPerPixel);
        const QRectF dial(layout_.timerLeft / double(twips::kPerPixel),
            layout_.timerTop / double(twips::kPerPixel), side, side);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // The half-pixel inset keeps the one-pixel outline inside the dial's square.
        p.drawEllipse(dial.adjusted(0.5, 0.5, -0.5, -0.5));
        const QPointF c = dial.center();
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(c, QPointF(c.x(), dial.top() + 3));
        p.drawLine(c, QPointF(dial.right() - 4, c.y()));
    }

    if (fadeOutBar_ >= 0) {
        // Whole pixels, without smoothing: the bar's edge is where the percentage puts it.
        p.setRenderHint(QPainter::Antialiasing, false);
        // At 50 percent a button 60 pixels wide and high gets a bar 30 wide and 3 high; the height
        // never falls below 1 pixel, however small the button.
        const int barWidth = qRound(width() * fadeOutBar_ / 100.0);
        const int barHeight = std::max(1, qRound(height() / 20.0));
        p.fillRect(QRect(0, 0, barWidth, barHeight), fromColourNumber(kFadeOutBarColour));
    }
}

void DeskButton::setFaceLayout(const buttonFace::Layout &layout)
{
    layout_ = layout;
    // Every new layout drops the bar, so a fade that is still running has to draw it again after a
    // redraw of the face.
    fadeOutBar_ = -1;
    update();
}

void DeskButton::drawFadeOutBar(int32_t percent)
{
    const int32_t bounded = std::clamp(percent, 0, 100);
    // After 40 a call with 30 changes nothing and 55 lengthens the bar. Equal values return here
    // too, which spares a repaint.
    if (bounded <= fadeOutBar_)
        return;
    fadeOutBar_ = bounded;
    update();
}

// Measures at 8 points, not at the widget's own 8.25, so the result fits text laid out at the name
// size.
double DeskButton::nameWidthTwips(const QString &text) const
{
    QFont f = font();
    f.setPointSizeF(8);
    return QFontMetricsF(f).horizontalAdvance(text) * twips::kPerPixel;
}

double DeskButton::lineHeightTwips() const
{
    QFont f = font();
    f.setPointSizeF(8);
    return QFontMetricsF(f).height() * twips::kPerPixel;
}

void DeskButton::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    desk_.buttonFaces->cmdSequence_MouseDown(index_, deskKeys::mouseButtons(event->button()),
        deskKeys::shiftBits(event->modifiers()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
    event->accept();
}

void DeskButton::mouseMoveEvent(QMouseEvent *event)
{
    if (desk_.buttonMoves->movingButtonIndex > 0) {
        // The move handler works in the desk's coordinates, whereas the event's position is
        // relative to this button.
        const QPointF at = mapTo(&desk_, event->position());
        desk_.buttonMoves->Form_MouseMove(deskKeys::mouseButtons(event->button()),
            deskKeys::shiftBits(event->modifiers()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
    }
    event->accept();
}

// While a button is moved, a release either ends the hold that lifted it or drops it, and never
// counts as a click. Otherwise it goes to the press handler as the click itself.
void DeskButton::mouseReleaseEvent(QMouseEvent *event)
{
    const int32_t button = deskKeys::mouseButtons(event->button());
    const int32_t shift = deskKeys::shiftBits(event->modifiers());
    if (desk_.buttonMoves->movingButtonIndex > 0) {
        if (desk_.buttonMoves->holdLifted_) {
            // The release of the press that lifted the button by holding it: the move
            // goes on until the drop.
            desk_.buttonMoves->holdLifted_ = false;
        } else {
            const QPointF at = mapTo(&desk_, event->position());
            desk_.buttonMoves->Form_MouseUp(
                button, shift, twips::fromPixels(at.x()), twips::fromPixels(at.y()));
        }
        event->accept();
        return;
    }
    const QPointF at = event->position();
    desk_.buttonPress->cmdSequence_MouseUp(
        index_, button, shift, twips::fromPixels(at.x()), twips::fromPixels(at.y()));
    event->accept();
}

// Qt sends this event in place of the second press, so cmdSequence_MouseDown does not run for it
// and no hold timer is started.
void DeskButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click stands in for the second press; its release follows as usual.
    desk_.buttonFaces->cmdSequence_DblClick(index_);
    event->accept();
}

void DeskButton::keyPressEvent(QKeyEvent *event)
{
    desk_.buttonFaces->cmdSequence_KeyDown(
        index_, deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
    // The base class ignores the key, so it travels on to the parent widget even after the
    // playback has been stepped.
    QWidget::keyPressEvent(event);
}

} // namespace quill

/*
 * Shows a box from one of two surfaces: the picture over the back colour, or a drawing that
 * makeDrawing() builds the first time something prints, reads or paints. Changing the picture or
 * back colour goes through cls(), which drops the drawing so that the next use starts afresh.
 * paintEvent() shows the drawing once it is made and the picture until then. The mouse handlers
 * only translate Qt's events into the box's signals.
 */
#include "palettes/PictureBox.h"

#include "desk/DeskKeyDispatch.h"

#include "platform/VbColour.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace quill {

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    // The window's handlers follow the pointer over the box without a button held.
    setMouseTracking(true);
    // Qt does not erase the background of an opaque widget, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage &picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    if (!picture_.isNull())
        resize(picture_.size());
    cls();
}

void PictureBox::setBackColour(int32_t colour)
{
    back_ = colour;
    cls();
}

void PictureBox::cls()
{
    drawing_ = QImage();
    drawingMade_ = false;
    update();
}

void PictureBox::makeDrawing() const
{
    if (drawingMade_)
        return;
    // Set even when the box turns out empty: the drawing is then made but null, which is why
    // print() and point() test for null. Growing the box later makes resizeEvent() clear this
    // state.
    drawingMade_ = true;
    if (!picture_.isNull()) {
        // The picture is opaque and the drawing's size: cleared, the drawing is the picture.
        drawing_ = picture_;
        return;
    }
    const QSize size = this->size();
    if (size.isEmpty()) {
        drawing_ = QImage();
        return;
    }
    drawing_ = QImage(size, QImage::Format_RGB32);
    drawing_.fill(fromColourNumber(back_));
}

QImage &PictureBox::drawing()
{
    makeDrawing();
    return drawing_;
}

const QImage &PictureBox::drawing() const
{
    makeDrawing();
    return drawing_;
}

void PictureBox::print(int x, int y, const QString &text, int32_t colour)
{
    makeDrawing();
    if (drawing_.isNull())
        return;
    QPainter p(&drawing_);
    p.setFont(font());
    p.setPen(fromColourNumber(colour));
    const QFontMetrics metrics(font());
    // drawText() takes the baseline while y is the text's top: with y 10 and an ascent of 12 the
    // baseline is at 22.
    p.drawText(x, y + metrics.ascent(), text);
    update();
}

int PictureBox::textWidth(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

int32_t PictureBox::point(int x, int y) const
{
    makeDrawing();
    if (drawing_.isNull() || !drawing_.valid(x, y))
        return -1;
    return toColourNumber(QColor(drawing_.pixel(x, y)));
}

int PictureBox::vbButton(Qt::MouseButtons buttons)
{
    return deskKeys::mouseButtons(buttons);
}

int PictureBox::vbShift(Qt::KeyboardModifiers modifiers)
{
    return deskKeys::shiftBits(modifiers);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), fromColourNumber(back_));
    // Not made yet, the drawing is the picture, or the back colour just filled.
    const QImage &shown = drawingMade_ ? drawing_ : picture_;
    if (!shown.isNull())
        p.drawImage(0, 0, shown);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A box without a picture keeps a drawing of its own size.
    if (picture_.isNull() && drawingMade_ && drawing_.size() != size())
        cls();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(
        vbButton(event->button()), vbShift(event->modifiers()), event->position().x(), event->position().y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    // A move event has no button of its own, so the buttons held are reported instead.
    emit MouseMove(vbButton(event->buttons()), vbShift(event->modifiers()), event->position().x(),
        event->position().y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(
        vbButton(event->button()), vbShift(event->modifiers()), event->position().x(), event->position().y());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's own handler would call mousePressEvent(); not passing the event on keeps the
    // second press from raising MouseDown, though its release still raises MouseUp.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace quill

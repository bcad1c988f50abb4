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
    const QSize size = picture_.isNull() ? this->size() : picture_.size();
    if (size.isEmpty()) {
        drawing_ = QImage();
        update();
        return;
    }
    drawing_ = QImage(size, QImage::Format_RGB32);
    drawing_.fill(fromColourNumber(back_));
    if (!picture_.isNull()) {
        QPainter p(&drawing_);
        p.drawImage(0, 0, picture_);
    }
    update();
}

void PictureBox::print(int x, int y, const QString &text, int32_t colour)
{
    if (drawing_.isNull())
        return;
    QPainter p(&drawing_);
    p.setFont(font());
    p.setPen(fromColourNumber(colour));
    const QFontMetrics metrics(font());
    p.drawText(x, y + metrics.ascent(), text);
    update();
}

int PictureBox::textWidth(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

int32_t PictureBox::point(int x, int y) const
{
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
    if (!drawing_.isNull())
        p.drawImage(0, 0, drawing_);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A box without a picture keeps a drawing of its own size.
    if (picture_.isNull() && drawing_.size() != size())
        cls();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(
        vbButton(event->button()), vbShift(event->modifiers()), event->position().x(), event->position().y());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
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
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace quill

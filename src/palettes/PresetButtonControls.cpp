/*
 * Keeps the page controls' places in twips, shows them in pixels and turns Qt's mouse events back
 * into twips. TwipsPlaced holds the place for the label, picture and frame and moves the widget it
 * was given. The label and the picture hand the mouse on as signals, while the frame lets it
 * through. The offset up-down works apart from these, writing its value into a text box before it
 * signals.
 */
#include "palettes/PresetButtonControls.h"

#include "desk/DeskKeyDispatch.h"
#include "layout/LayoutSelection.h"
#include "palettes/PaletteButton.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace quill {
namespace {

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

PageMouse mouseOf(const QMouseEvent *event)
{
    PageMouse m;
    m.button = deskKeys::mouseButtons(event->button());
    // A move event names no button, so the held ones are taken; a press or release keeps the
    // button that caused it.
    if (m.button == 0)
        m.button = deskKeys::mouseButtons(event->buttons());
    m.shift = deskKeys::shiftBits(event->modifiers());
    m.x = static_cast<float>(twips::fromPixels(event->position().x()));
    m.y = static_cast<float>(twips::fromPixels(event->position().y()));
    return m;
}

} // namespace

void PagePlane::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Calling an empty std::function throws, hence the test. The text lands on the plane itself,
    // so child controls, painted after their parent, cover it.
    if (printOver)
        printOver();
}

TwipsPlaced::TwipsPlaced(QWidget *self, int width, int height)
    : self_(self)
    , width_(width)
    , height_(height)
{
    // This already moves the widget, so a control must list its QWidget base before TwipsPlaced.
    // The first place is the plane's top left corner.
    place(0, kPagePlaneTopTwips, width, height);
}

void TwipsPlaced::place(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The exact twips stay in the members and only the geometry is rounded, so repeated moves add
    // up no rounding error. A Top of 1650 is 750 twips down the plane, or 50 pixels at 15 twips a
    // pixel. Width and height stay at least one pixel.
    self_->setGeometry(
        px(left), px(top - kPagePlaneTopTwips), std::max(1, px(width)), std::max(1, px(height)));
}

// ---- the caption ----

PresetLabel::PresetLabel(QWidget *plane)
    : QLabel(plane)
    , TwipsPlaced(this, 750, 750)
{
    setObjectName(QStringLiteral("imgProperty"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(paletteFont(8.25, false));
    setAutoFillBackground(true);
    setColours(0, 0xFFFFFF);
    hide();
}

void PresetLabel::setCaption(const QString &caption)
{
    // Setting the same caption again raises no Change, which also ends the recursion if a Change
    // handler sets the caption it has just been told of.
    if (caption == text())
        return;
    setText(caption);
    emit Change();
}

void PresetLabel::setColours(int32_t back, int32_t fore)
{
    back_ = back;
    fore_ = fore;
    // Qualified because the member of the same name hides the free function.
    quill::setColours(this, back, fore);
}

void PresetLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseDown(mouseOf(event));
}

void PresetLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseMove(mouseOf(event));
}

void PresetLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseUp(mouseOf(event));
}

// ---- the picture ----

PresetPicture::PresetPicture(QWidget *plane)
    : QLabel(plane)
    , TwipsPlaced(this, 750, 750)
{
    setObjectName(QStringLiteral("Image1"));
    setScaledContents(true);
    hide();
}

bool PresetPicture::loadPicture(const QString &file)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    // An unreadable file also removes the picture shown before, so the old one never stays up
    // under a failed load.
    if (image.isNull()) {
        clearPicture();
        return false;
    }
    setPicture(QPixmap::fromImage(image), file);
    return true;
}

void PresetPicture::setPicture(const QPixmap &picture, const QString &name)
{
    // hasPicture() tests the name and not the pixmap, so both are set here together and emptied
    // together in clearPicture().
    setPixmap(picture);
    pictureName_ = name;
}

void PresetPicture::clearPicture()
{
    clear();
    pictureName_.clear();
}

void PresetPicture::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseDown(mouseOf(event));
}

void PresetPicture::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseUp(mouseOf(event));
}

// ---- the frame ----

PresetFrame::PresetFrame(QWidget *plane)
    : QWidget(plane)
    , TwipsPlaced(this, 795, 795)
{
    setObjectName(QStringLiteral("shapeHighLight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void PresetFrame::setBorder(int32_t colour, int width)
{
    if (colour == borderColor_ && width == borderWidth_)
        return;
    borderColor_ = colour;
    borderWidth_ = width;
    update();
}

void PresetFrame::setFillStyle(int style)
{
    if (style == fillStyle_)
        return;
    fillStyle_ = style;
    update();
}

void PresetFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = borderWidth_;
    // The pen is centred on the outline, so the rectangle shrinks by half its width on each side
    // or the outer half would be cut off. A 53 pixel frame with a 3 pixel border gives a 50 pixel
    // rectangle.
    const QRectF r = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    p.setPen(QPen(fromColourNumber(borderColor_), w));
    // A solid fill marks a button whose preset does not apply to the selection; it is
    // hidden then, so the fill is only the state the wing navigation reads.
    p.setBrush(fillStyle_ == 0 ? QBrush(fromColourNumber(borderColor_)) : Qt::NoBrush);
    const qreal radius = std::min(r.width(), r.height()) / 6;
    p.drawRoundedRect(r, radius, radius);
}

// ---- the offset up-down ----

OffsetUpDown::OffsetUpDown(QWidget *parent)
    : QSpinBox(parent)
{
    setObjectName(QStringLiteral("udOffset"));
    setRange(0, 255);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void OffsetUpDown::stepBy(int steps)
{
    // The base class steps first and keeps the value in range, so the buddy's text is already new
    // when a click handler runs. At 255 a step up leaves the value alone but still raises UpClick.
    QSpinBox::stepBy(steps);
    if (buddy)
        buddy->setText(QString::number(value()));
    if (steps > 0)
        emit UpClick();
    else if (steps < 0)
        emit DownClick();
}

} // namespace quill

// How the layout window draws: the background picture, every visible icon from its
// model, the rubber band, and the matrix picture (a child control of its own).
#include "layout/fixture.h"

#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quill {

namespace {
const QColor kWindowBack(0x40, 0x40, 0x40);

// Windows colours are &HBBGGRR.
QColor vbColour(uint32_t c)
{
    return QColor(
        static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QRect childRect(const IconChild &c)
{
    const int left = twips::toPixelsRounded(c.Left);
    const int top = twips::toPixelsRounded(c.Top);
    const int right = twips::toPixelsRounded(c.Left + c.Width);
    const int bottom = twips::toPixelsRounded(c.Top + c.Height);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The fixture picture shown until a profile's picture is loaded: a lamp housing seen from
// the front, its lens lit.
const QImage &defaultFixturePicture()
{
    static const QImage picture = [] {
        QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(0x20, 0x20, 0x20));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 3));
        p.setBrush(QColor(0x50, 0x50, 0x50));
        p.drawRoundedRect(QRectF(6, 6, 52, 52), 8, 8);
        QRadialGradient lens(QPointF(28, 28), 22);
        lens.setColorAt(0, QColor(0xFF, 0xFF, 0xE0));
        lens.setColorAt(0.6, QColor(0xF0, 0xC8, 0x40));
        lens.setColorAt(1, QColor(0x80, 0x60, 0x10));
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.setBrush(lens);
        p.drawEllipse(QPointF(32, 32), 18, 18);
        return img;
    }();
    return picture;
}

// The gobo shown until a gobo picture is loaded: an open circle with a ring of holes,
// white where light passes.
const QImage &defaultGoboPicture()
{
    static const QImage picture = [] {
        QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 32), 9, 9);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            p.drawEllipse(QPointF(32 + 20 * std::cos(a), 32 + 20 * std::sin(a)), 5, 5);
        }
        return img;
    }();
    return picture;
}

QFont labelFont(const IconChild &c)
{
    QFont font;
    font.setPointSizeF(c.FontSize > 0 ? c.FontSize : 8.0);
    return font;
}

// The matrix picture: what the mirror draws into fixture::pctMatrix.image, and the
// right-button press that opens the "Matrix" menu.
class MatrixView : public QWidget {
public:
    explicit MatrixView(fixture *owner)
        : QWidget(owner)
        , owner_(owner)
    {
        setObjectName(QStringLiteral("pctMatrix"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), kWindowBack);
        const QImage &image = owner_->pctMatrix.image;
        if (!image.isNull())
            p.drawImage(QPoint(0, 0), image);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const int16_t button = event->button() == Qt::RightButton ? 2
            : event->button() == Qt::MiddleButton                 ? 4
                                                                  : 1;
        owner_->pctMatrix_MouseDown(button);
    }

private:
    fixture *owner_;
};
} // namespace

QWidget *makeMatrixView(fixture *owner)
{
    return new MatrixView(owner);
}

void fixture::syncMatrixView()
{
    if (!matrixView_)
        return;
    if (!pctMatrix.Visible) {
        matrixView_->hide();
        return;
    }
    const QRect place(twips::toPixelsRounded(pctMatrix.Left), twips::toPixelsRounded(pctMatrix.Top),
        twips::toPixelsTruncated(pctMatrix.Width), twips::toPixelsTruncated(pctMatrix.Height));
    if (matrixView_->geometry() != place)
        matrixView_->setGeometry(place);
    const QSize size = place.size();
    if (pctMatrix.image.size() != size && !size.isEmpty()) {
        pctMatrix.image = QImage(size, QImage::Format_RGB32);
        pctMatrix.image.fill(kWindowBack);
    }
    matrixView_->show();
    matrixView_->update();
}

void fixture::updateMatrixView(const QRect &pixels)
{
    if (matrixView_ && matrixView_->isVisible())
        matrixView_->update(pixels);
}

void fixture::setBackgroundPicture(const QString &path)
{
    background_ = path.isEmpty() ? QImage() : QImage(path);
    update();
}

void fixture::drawSelectionBox(float x1, float y1, float x2, float y2)
{
    const int ax = twips::toPixelsRounded(x1);
    const int ay = twips::toPixelsRounded(y1);
    const int bx = twips::toPixelsRounded(x2);
    const int by = twips::toPixelsRounded(y2);
    const QRect box(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
    // Inverting twice gives back what was there: a box drawn again is erased.
    bool erased = false;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i] == box) {
            boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
            boxDotted_.erase(boxDotted_.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
            break;
        }
    }
    if (!erased) {
        boxes_.push_back(box);
        boxDotted_.push_back(dottedBoxes_);
    }
    dottedBoxes_ = true;
    update(box.adjusted(-2, -2, 2, 2));
}

void fixture::clearSelectionBoxes()
{
    if (boxes_.empty())
        return;
    boxes_.clear();
    boxDotted_.clear();
    update();
}

void fixture::drawIcon(QPainter &p, const FixtureIcon &icon) const
{
    p.save();
    p.translate(twips::toPixelsFloor(icon.Left), twips::toPixelsFloor(icon.Top));
    const QRect whole(0, 0, twips::toPixelsRounded(icon.Width), twips::toPixelsRounded(icon.Height));
    p.fillRect(whole, vbColour(icon.controlBackColour()));

    const IconChild &frame = icon.child(FixtureIcon::Shape1);
    if (frame.Visible) {
        QPen pen(vbColour(icon.frameColour()), 3);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(childRect(frame).adjusted(1, 1, -1, -1));
    }

    const IconChild &picture = icon.child(FixtureIcon::imgFixtureIcon);
    if (picture.Visible) {
        const QRect r = childRect(picture);
        const QImage &img = icon.fixturePicture().isNull() ? defaultFixturePicture() : icon.fixturePicture();
        p.drawImage(r, img);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }

    const IconChild &patch = icon.child(FixtureIcon::lblColor);
    if (patch.Visible) {
        // The patch is drawn with a mask pen: its colour is combined by AND with what lies
        // beneath, a light surface with the gobo on it, so the gobo shows in the beam's
        // colour and a black beam shows nothing.
        const QRect r = childRect(patch);
        p.fillRect(r, Qt::white);
        const IconChild &gobo = icon.child(FixtureIcon::imgGobo);
        if (gobo.Visible && icon.hasGoboPicture()) {
            const QImage &img = icon.goboPicture().isNull() ? defaultGoboPicture() : icon.goboPicture();
            p.drawImage(childRect(gobo), img);
        }
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.fillRect(r, vbColour(icon.fillColour()));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    const IconChild &intensity = icon.child(FixtureIcon::lblIntensity);
    if (intensity.Visible) {
        p.setFont(labelFont(intensity));
        p.setPen(vbColour(0xFFFF00));
        p.drawText(childRect(intensity), Qt::AlignCenter, icon.intensityCaption());
    }

    const IconChild &name = icon.child(FixtureIcon::lblFixtureName);
    if (name.Visible) {
        const QRect r = childRect(name);
        p.fillRect(r, vbColour(icon.nameBackColour()));
        p.setFont(labelFont(name));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, icon.myFixtureName);
    }
    p.restore();
}

void fixture::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), kWindowBack);
    if (!background_.isNull())
        p.drawImage(QPoint(0, 0), background_);
    for (size_t i = 1; i < Flable.size(); ++i) {
        const FixtureIcon &icon = Flable[i];
        if (!icon.Visible || icon.pixelMode())
            continue;
        if (!event->region().intersects(pixelRect(icon)))
            continue;
        drawIcon(p, icon);
    }
    if (!boxes_.empty()) {
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (size_t i = 0; i < boxes_.size(); ++i) {
            QPen pen(Qt::white, 1, boxDotted_[i] ? Qt::DotLine : Qt::SolidLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(boxes_[i]);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

} // namespace quill

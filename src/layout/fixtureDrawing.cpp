// How the layout window draws: the picture of the icons (LayoutCanvas), the rubber band
// over it, and the matrix picture (a child control of its own).
#include "layout/fixture.h"

#include "platform/model/Twips.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace quill {

namespace {
const QColor kWindowBack(0x40, 0x40, 0x40);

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

void fixture::paintEvent(QPaintEvent *event)
{
    // The icons are drawn into the picture; the window copies what the paint asks for.
    followCanvas();
    if (!canvas_.valid())
        canvas_.rebuild(Flable);
    else
        canvas_.drawWaiting(Flable, std::numeric_limits<int64_t>::max(), true);
    QPainter p(this);
    const QRect r = event->region().boundingRect();
    const QImage &picture = canvas_.image();
    const qreal ratio = picture.devicePixelRatio();
    p.drawImage(
        QRectF(r), picture, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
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

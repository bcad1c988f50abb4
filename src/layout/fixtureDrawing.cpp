// How the layout window draws: the picture of the icons, the background and the rubber
// band (LayoutPicture), and the matrix picture (a child control of its own).
#include "layout/fixture.h"

#include "platform/model/Twips.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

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

void fixture::paintEvent(QPaintEvent *event)
{
    picture_.paint(event->region().boundingRect());
}

} // namespace quill

#include "layout/LayoutPicture.h"

#include "engine/model/OutputClock.h"
#include "platform/model/Twips.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace quill {

QRect layout::iconPixelRect(const FixtureIcon &icon)
{
    const int left = twips::toPixelsFloor(icon.Left);
    const int top = twips::toPixelsFloor(icon.Top);
    return QRect(left, top, twips::toPixelsCeil(icon.Width) + 1, twips::toPixelsCeil(icon.Height) + 1);
}

LayoutPicture::LayoutPicture(QWidget &window, const std::vector<FixtureIcon> &icons)
    : window_(window)
    , icons_(icons)
{
}

void LayoutPicture::requestRepaint(const QRegion &region)
{
    ++repaints_;
    lastRepaint_ = region;
    window_.update(region);
}

void LayoutPicture::iconChanged(const FixtureIcon &icon, IconPart part)
{
    if (!icon.Visible || icons_.empty() || &icon < icons_.data() || &icon >= icons_.data() + icons_.size())
        return;
    const size_t index = static_cast<size_t>(&icon - icons_.data());
    // The mirror's changes are drawn at the end of its pass, as far as its time allows;
    // any other change is drawn by the next paint.
    const bool urgent = batchDepth_ == 0;
    canvas_.changed(index, part, urgent);
    if (!urgent)
        return;
    requestRepaint(part == IconPart::Live
            ? QRegion(layout::iconLivePart(icon).translated(layout::iconOrigin(icon)))
            : QRegion(layout::iconPixelRect(icon)));
}

void LayoutPicture::endBatch()
{
    if (--batchDepth_ == 0)
        drawWaiting();
}

void LayoutPicture::setNameColour(const QColor &colour)
{
    if (colour == nameColour_)
        return;
    nameColour_ = colour;
    window_.update();
}

void LayoutPicture::followArea()
{
    canvas_.setArea(window_.size(), window_.devicePixelRatioF(), background_,
        nameColour_.isValid() ? nameColour_ : window_.palette().color(QPalette::WindowText));
}

void LayoutPicture::followWindow()
{
    followArea();
    canvas_.follow(icons_);
}

int64_t LayoutPicture::drawingDeadline() const
{
    // What the tick itself and the copy to the screen need of the interval.
    constexpr int64_t kTickReserveNs = 3'000'000;
    const OutputTimer &timer = outputClock().timer();
    const int64_t interval = int64_t(std::max(timer.interval(), 1)) * 1'000'000;
    const int64_t now = LayoutCanvas::clock();
    if (!timer.isActive() || lastOutputTick_ == 0 || now - lastOutputTick_ > 4 * interval)
        return now + interval;
    int64_t next = lastOutputTick_ + interval;
    // A tick that is late comes at once: the least a pass draws.
    if (next < now)
        return now;
    return next - kTickReserveNs;
}

void LayoutPicture::drawWaiting()
{
    if (!canvas_.waiting())
        return;
    // The icons' places are compared by the paint that copies this pass to the screen (a
    // move asks for one): a pass into a picture an icon moved away from is drawn again
    // whole there, before anything of it shows.
    followArea();
    if (!canvas_.valid()) {
        // A new picture is drawn whole by the next paint.
        canvas_.leaveToNewPicture();
        requestRepaint(QRegion(window_.rect()));
        return;
    }
    const std::vector<QRect> rects = canvas_.drawWaiting(icons_, drawingDeadline(), false);
    if (rects.empty())
        return;
    // A few rectangles stay apart; many (a chase over the rig) make one rectangle around
    // them: the repaint only copies the picture's pixels.
    constexpr size_t kSeparateRects = 16;
    QRegion region;
    if (rects.size() <= kSeparateRects) {
        for (const QRect &r : rects)
            region += r;
    } else {
        QRect around;
        for (const QRect &r : rects)
            around |= r;
        region = QRegion(around);
    }
    requestRepaint(region);
}

void LayoutPicture::paint(const QRect &r)
{
    // The icons are drawn into the picture; the window copies what the paint asks for.
    followWindow();
    if (!canvas_.valid()) {
        canvas_.rebuild(icons_);
        // Something moved that asked for no repaint of its own: the new picture shows whole.
        if (!r.contains(window_.rect()))
            window_.update();
    } else
        canvas_.drawWaiting(icons_, std::numeric_limits<int64_t>::max(), true);
    QPainter p(&window_);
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

void LayoutPicture::setBackground(const QString &path)
{
    background_ = path.isEmpty() ? QImage() : QImage(path);
    window_.update();
}

void LayoutPicture::drawSelectionBox(float x1, float y1, float x2, float y2)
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
    window_.update(box.adjusted(-2, -2, 2, 2));
}

void LayoutPicture::clearSelectionBoxes()
{
    if (boxes_.empty())
        return;
    boxes_.clear();
    boxDotted_.clear();
    window_.update();
}

} // namespace quill

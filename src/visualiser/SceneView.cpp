#include "visualiser/SceneView.h"

#include "core/PathHelper.h"
#include "platform/FreedMemory.h"
#include "platform/model/Twips.h"
#include "platform/model/Visualiser.h"
#include "visualiser/model/KeptScene.h"
#include "visualiser/model/VisualiserLayout.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <bit>
#include <cstring>

namespace quill {
namespace {

using scene::DrawPrimitive;

constexpr int16_t kSmoothQuality = 18;
constexpr int kLightSize = 128; // the largest side of a tinted gobo, in pixels
constexpr int kMaxTinted = 256;

QColor colourOf(const scene::Rgba &c)
{
    return QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
        std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f));
}

QPolygonF polygonOf(const std::vector<scene::Point2> &points)
{
    QPolygonF p;
    p.reserve(qsizetype(points.size()));
    for (const scene::Point2 &q : points)
        p.append(QPointF(q.x, q.y));
    return p;
}

// Maps the image's part `source` onto the four corners; false when they do not make a
// quadrilateral the painter can map to.
bool mapOnto(QPainter &painter, const QImage &image, const DrawPrimitive &p, QRectF &part)
{
    const qreal w = image.width(), h = image.height();
    part = QRectF(QPointF(p.source[0] * w, p.source[1] * h), QPointF(p.source[2] * w, p.source[3] * h));
    QTransform t;
    // Four corners each: QPolygonF of a rectangle would close itself with a fifth.
    const QPolygonF corners {part.topLeft(), part.topRight(), part.bottomRight(), part.bottomLeft()};
    if (p.points.size() != 4 || !QTransform::quadToQuad(corners, polygonOf(p.points), t))
        return false;
    painter.setTransform(t);
    return true;
}

QImage openDisc()
{
    QImage disc(kLightSize, kLightSize, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    QRadialGradient g(QPointF(kLightSize / 2.0, kLightSize / 2.0), kLightSize / 2.0);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.75, QColor(255, 255, 255, 200));
    g.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(disc.rect());
    return disc;
}

} // namespace

const QImage &SceneImages::texture(const SceneState &scene, int32_t number)
{
    static const QImage none;
    if (number < 1 || number > scene.textures.size())
        return none;
    const QString &path = scene.textures[number - 1];
    auto it = plain.find(path);
    if (it == plain.end())
        it = plain.insert(path, QImage(paths::resolve(paths::toNative(path))));
    return *it;
}

const QImage &SceneImages::light(const SceneState &scene, int32_t number, QRgb rgb)
{
    const QImage &source = texture(scene, number);
    const QString key = (source.isNull() ? QStringLiteral("<disc>") : scene.textures[number - 1])
        + QLatin1Char('|') + QString::number(rgb, 16);
    auto it = tinted.find(key);
    if (it != tinted.end())
        return *it;
    if (tinted.size() >= kMaxTinted)
        tinted.clear();
    QImage picture = source.isNull() ? openDisc() : source;
    if (picture.width() > kLightSize || picture.height() > kLightSize)
        picture = picture.scaled(kLightSize, kLightSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const bool disc = source.isNull();
    QImage light(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(light.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // A gobo lets light through where its picture is bright.
            const int through = disc ? qAlpha(in[x]) : qGray(in[x]) * qAlpha(in[x]) / 255;
            out[x] = qRgba(
                qRed(rgb) * through / 255, qGreen(rgb) * through / 255, qBlue(rgb) * through / 255, through);
        }
    }
    return *tinted.insert(key, light);
}

namespace {
SceneFrameWorker::Mode workerMode = SceneFrameWorker::Mode::Threaded;
}

void SceneView::setWorkerMode(SceneFrameWorker::Mode mode)
{
    workerMode = mode;
}

SceneView::SceneView(QWidget *parent)
    : QWidget(parent)
    , worker_(std::make_unique<SceneFrameWorker>(workerMode))
{
    setObjectName(QStringLiteral("OvixVisualizer1"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window gives it at least this height with its coordinate editor shown at its
    // smallest size; without the editor, or wider, the view is taller.
    setMinimumSize(160, twips::toPixelsRounded(scene::kLeastViewHeight));
    // A finished frame is shown at once; the call is dropped when the view is gone.
    worker_->setFinishedNotice(
        [this] { QMetaObject::invokeMethod(this, &SceneView::showLatest, Qt::QueuedConnection); });
    timer_.setInterval(kRepaintMs);
    connect(&timer_, &QTimer::timeout, this, &SceneView::showLatest);
    timer_.start();
    // The desk's windows outlive its event loop, and the application's end waits for the
    // pool's threads: a view still open when the desk ends lets go of its thread first, or
    // the desk would never end.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { worker_->stop(); });
}

// The worker goes first: no frame is drawn or announced for a view being taken down. Its
// frames and copies lie in the arena of the pool thread it drew on: they are given back
// to the system, not kept there until that thread draws another view (FreedMemory.h).
SceneView::~SceneView()
{
    worker_.reset();
    shown_.reset();
    giveFreedMemoryBack();
}

KeptScene *SceneView::scene()
{
    return dynamic_cast<KeptScene *>(&visualiser());
}

// An option set as it stood draws nothing again.
void SceneView::setHaze(float density)
{
    if (haze_ == density)
        return;
    haze_ = density;
    dirty_ = true;
}

void SceneView::setMarked(int16_t fixture, int16_t object)
{
    if (markedFixture_ == fixture && markedObject_ == object)
        return;
    markedFixture_ = fixture;
    markedObject_ = object;
    dirty_ = true;
}

void SceneView::sceneChanged()
{
    if (isVisible())
        handOver();
}

void SceneView::showLatest()
{
    if (std::unique_ptr<SceneFrameWorker::Frame> frame = worker_->takeFinished()) {
        worker_->giveBack(std::move(shown_));
        shown_ = std::move(frame);
        update();
    }
    if (isVisible())
        handOver();
}

void SceneView::handOver()
{
    KeptScene *s = scene();
    if (!s || (!dirty_ && s->revision() == handedRevision_ && size() == handedSize_))
        return;
    const bool sameLayout = s == handedScene_ && s->layout() == handedLayout_;
    // No more frames than the display the view is on can show.
    if (const QScreen *on = screen())
        worker_->setRefreshRate(on->refreshRate());
    dirty_ = false;
    handedRevision_ = s->revision();
    handedSize_ = size();
    // The worker keeps its own copy: while the layout stands, only the live values since
    // go over, and the GUI thread copies nothing of a scene of thousands of fixtures.
    std::vector<SceneChange> changes = s->takeChanges();
    if (!sameLayout) {
        handedScene_ = s;
        handedLayout_ = s->layout();
        worker_->submit(s->state(), options());
    } else {
        worker_->submitChanges(std::move(changes), s->revision(), options());
    }
}

scene::ViewOptions SceneView::options() const
{
    scene::ViewOptions o;
    o.width = width();
    o.height = height();
    o.zoom = zoom_;
    o.haze = haze_;
    o.markedFixture = markedFixture_;
    o.markedObject = markedObject_;
    return o;
}

std::vector<scene::DrawPrimitive> SceneView::frame() const
{
    const KeptScene *s = scene();
    if (!s)
        return {};
    return scene::SceneRenderer::frame(*s, options());
}

namespace {

// Whether the primitive's points lie wholly off the image (a pen's width beside it).
bool outOfView(const DrawPrimitive &p, QSize size)
{
    if (p.points.empty())
        return true;
    float left = p.points[0].x, right = left, top = p.points[0].y, bottom = top;
    for (const scene::Point2 &q : p.points) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    constexpr float kMargin = 2;
    return right < -kMargin || bottom < -kMargin || left > float(size.width()) + kMargin
        || top > float(size.height()) + kMargin;
}

// A solid face filled without smoothing covers exactly the pixels a face of the same points
// covers: a later one of the same points paints over every pixel it painted, whatever was
// painted between, so the earlier one shows nowhere (a stack of fixtures at one place).
bool coversWhole(const DrawPrimitive &p, bool smooth)
{
    return p.kind == DrawPrimitive::Kind::Polygon && !smooth && p.colour.a >= 1;
}

uint64_t shapeKey(const std::vector<scene::Point2> &points)
{
    uint64_t h = 1469598103934665603ull;
    for (const scene::Point2 &q : points) {
        h = (h ^ std::bit_cast<uint32_t>(q.x)) * 1099511628211ull;
        h = (h ^ std::bit_cast<uint32_t>(q.y)) * 1099511628211ull;
    }
    return h;
}

void markHidden(const std::vector<DrawPrimitive> &frame, size_t begin, bool smooth, SceneImages &images)
{
    std::vector<std::pair<uint64_t, uint32_t>> &shapes = images.shapes;
    std::vector<bool> &hidden = images.hidden;
    shapes.clear();
    hidden.assign(frame.size(), false);
    for (size_t i = begin; i < frame.size(); ++i)
        if (coversWhole(frame[i], smooth))
            shapes.emplace_back(shapeKey(frame[i].points), uint32_t(i));
    std::sort(shapes.begin(), shapes.end());
    // Within a run of one key the last face is painted last: each earlier one of its
    // points is hidden under it.
    for (size_t k = 0; k + 1 < shapes.size(); ++k) {
        size_t last = k;
        while (last + 1 < shapes.size() && shapes[last + 1].first == shapes[k].first)
            ++last;
        const std::vector<scene::Point2> &top = frame[shapes[last].second].points;
        for (size_t j = k; j < last; ++j)
            hidden[shapes[j].second] = frame[shapes[j].second].points == top;
        k = last;
    }
}

// The least a beam adds to each part (red, green, blue, alpha, premultiplied, 0..255) of
// every pixel it covers: its gradient runs from its colour to an eighth of its strength,
// and light adds, never more than white. Two short of the exact value for the rounding of
// the gradient's table.
std::array<int, 4> leastLight(const QColor &c)
{
    QColor far = c;
    far.setAlphaF(far.alphaF() * 0.12f);
    const int a = far.alpha();
    return {std::max(0, c.red() * a / 255 - 2), std::max(0, c.green() * a / 255 - 2),
        std::max(0, c.blue() * a / 255 - 2), std::max(0, a - 2)};
}

// Beams of one outline painted one after another add their light to the same pixels: once
// they have made every part white (or the next adds nothing to a part), the next changes
// no pixel.
struct LightRun {
    const std::vector<scene::Point2> *outline = nullptr;
    std::array<int, 4> added {};

    bool addsNothing(const DrawPrimitive &beam, const QColor &c) const
    {
        if (!outline || *outline != beam.points)
            return false;
        const std::array<int, 4> parts {c.red(), c.green(), c.blue(), c.alpha()};
        for (size_t k = 0; k < 4; ++k)
            if (added[k] < 255 && parts[k] > 0)
                return false;
        return true;
    }
    void add(const DrawPrimitive &beam, const QColor &c)
    {
        if (!outline || *outline != beam.points) {
            outline = &beam.points;
            added = {};
        }
        const std::array<int, 4> least = leastLight(c);
        for (size_t k = 0; k < 4; ++k)
            added[k] = std::min(255, added[k] + least[k]);
    }
};

// Maps the pool's light onto its corners in the kept pool image, the size of the frame,
// which is left clear elsewhere: what a pool paints, before its strength and the light
// under it are added. False when the corners map nothing.
bool mapPool(SceneImages &images, const QImage &light, const DrawPrimitive &p, QSize size)
{
    SceneImages::Pool &pool = images.pool;
    if (pool.image.size() != size) {
        pool.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        pool.image.fill(Qt::transparent);
        pool.bounds = {};
    }
    QPainter painter(&pool.image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(pool.bounds, Qt::transparent);
    pool.points.clear();
    pool.light = QImage();
    pool.bounds = {};
    QRectF part;
    DrawPrimitive whole = p;
    whole.source = {0, 0, 1, 1};
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!mapOnto(painter, light, whole, part))
        return false;
    painter.drawImage(part, light);
    pool.bounds
        = painter.transform().mapRect(part).toAlignedRect().adjusted(-2, -2, 2, 2) & pool.image.rect();
    pool.points = p.points;
    pool.light = light;
    return true;
}

// Whether a pool's light (the image, clear outside bounds) added at an opacity up to most
// can still change a pixel of the picture. Added at opacity a (0..255, at most 255 x most
// + 2), a part d of the picture becomes d + (min(255, d + s) - d) x a / 255 rounded to the
// nearest level: white stays white, a part the light has none of stays as it is, and where
// what it would add comes to less than half a level the part stays as it is.
bool addsNothing(const QImage &picture, const QImage &light, QRect bounds, float most)
{
    const int alpha = int(255 * most) + 2;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const auto *d = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        const auto *s = reinterpret_cast<const QRgb *>(light.constScanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int dc = int(d[x] >> shift) & 0xFF, sc = int(s[x] >> shift) & 0xFF;
                if ((std::min(255, dc + sc) - dc) * alpha > 127)
                    return false;
            }
        }
    }
    return true;
}

// Paints frame[begin, end) in order. Each primitive leaves the painter as it found it
// (no pen, no clip, no transform, plain composition, full opacity), which costs less than a
// save and a restore of its whole state; pools on one surface share their clip.
void paintPrimitives(QPainter &painter, QImage *target, const std::vector<DrawPrimitive> &frame, size_t begin,
    size_t end, const SceneState &scene, SceneImages &images, bool smooth, const std::vector<bool> *hidden)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QSize size(painter.device()->width(), painter.device()->height());
    const std::vector<scene::Point2> *clipped = nullptr; // the clip in force, none when off
    const auto clipTo = [&](const std::vector<scene::Point2> &clip) {
        if (clip.empty()) {
            if (clipped)
                painter.setClipping(false);
            clipped = nullptr;
            return;
        }
        if (clipped && *clipped == clip)
            return;
        QPainterPath path;
        path.addPolygon(polygonOf(clip));
        painter.setClipPath(path);
        clipped = &clip;
    };
    // One outline's points at a time, in a list that keeps its room.
    QPolygonF outline;
    const auto polygon = [&outline](const std::vector<scene::Point2> &points) -> const QPolygonF & {
        outline.resize(0);
        for (const scene::Point2 &q : points)
            outline.append(QPointF(q.x, q.y));
        return outline;
    };
    LightRun run;
    // The run of pools alike that the pool painted belongs to: where it ends, the strongest
    // of them, and whether the rest can still change a pixel.
    struct PoolRun {
        size_t end = 0;
        float most = 0;
        size_t painted = 0;
        bool spent = false;
    } pools;
    for (size_t i = begin; i < end; ++i) {
        const DrawPrimitive &p = frame[i];
        if ((hidden && (*hidden)[i]) || outOfView(p, size))
            continue;
        if (p.kind != DrawPrimitive::Kind::Beam)
            run = {};
        if (p.kind != DrawPrimitive::Kind::Pool && p.kind != DrawPrimitive::Kind::Shadow)
            clipTo({});
        painter.setRenderHint(QPainter::Antialiasing, smooth && p.kind == DrawPrimitive::Kind::Polygon);
        switch (p.kind) {
        case DrawPrimitive::Kind::Polygon:
            painter.setBrush(colourOf(p.colour));
            painter.drawPolygon(polygon(p.points));
            break;
        case DrawPrimitive::Kind::Textured: {
            const QImage &image = images.texture(scene, p.texture);
            QRectF part;
            if (!image.isNull() && mapOnto(painter, image, p, part)) {
                painter.drawImage(part, image, part);
                painter.fillRect(part, QColor::fromRgbF(0, 0, 0, std::clamp(1.0f - p.shade, 0.0f, 1.0f)));
                painter.resetTransform();
            } else {
                painter.setBrush(colourOf(p.colour));
                painter.setPen(QPen(colourOf(p.colour), 0.8));
                painter.drawPolygon(polygon(p.points));
                painter.setPen(Qt::NoPen);
            }
            break;
        }
        case DrawPrimitive::Kind::Beam: {
            QColor c = colourOf(p.colour);
            if (run.addsNothing(p, c))
                break;
            run.add(p, c);
            QLinearGradient g(QPointF(p.from.x, p.from.y), QPointF(p.to.x, p.to.y));
            g.setColorAt(0, c);
            c.setAlphaF(c.alphaF() * 0.12f);
            g.setColorAt(1, c);
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            painter.setBrush(g);
            painter.drawPolygon(polygon(p.points));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case DrawPrimitive::Kind::Pool: {
            const QColor c = colourOf(p.colour);
            const QImage &light = images.light(scene, p.texture, qRgb(c.red(), c.green(), c.blue()));
            const auto alike = [&p, &c](const DrawPrimitive &q) {
                return q.kind == DrawPrimitive::Kind::Pool && q.points == p.points && q.texture == p.texture
                    && q.clip == p.clip && colourOf(q.colour).rgb() == c.rgb();
            };
            if (i >= pools.end) {
                // Pools of fixtures at one place are one picture, brighter or dimmer: it is
                // mapped onto the surface once, and the rest add that image as it stands.
                pools = {};
                pools.end = i + 1;
                pools.most = std::clamp(p.colour.a, 0.0f, 1.0f);
                while (pools.end < end && alike(frame[pools.end]))
                    pools.most = std::max(pools.most, std::clamp(frame[pools.end++].colour.a, 0.0f, 1.0f));
            } else if (pools.spent) {
                break; // the pools of the run before have made this one's light white
            }
            clipTo(p.clip);
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            painter.setOpacity(std::clamp(p.colour.a, 0.0f, 1.0f));
            const bool same = images.pool.points == p.points
                && images.pool.light.cacheKey() == light.cacheKey() && images.pool.image.size() == size;
            if (same || (pools.end > i + 1 && mapPool(images, light, p, size))) {
                painter.drawImage(images.pool.bounds, images.pool.image, images.pool.bounds);
                if (++pools.painted % 8 == 0 && pools.end > i + 1)
                    pools.spent = addsNothing(*target, images.pool.image, images.pool.bounds, pools.most);
            } else {
                QRectF part;
                DrawPrimitive whole = p;
                whole.source = {0, 0, 1, 1};
                if (mapOnto(painter, light, whole, part)) {
                    painter.drawImage(part, light);
                    painter.resetTransform();
                }
            }
            painter.setOpacity(1);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case DrawPrimitive::Kind::Shadow:
            clipTo(p.clip);
            painter.setBrush(colourOf(p.colour));
            if (p.parts.empty()) {
                painter.drawPolygon(polygon(p.points));
            } else {
                // One fill of all the triangles: where they overlap the shadow is no darker.
                QPainterPath shape;
                shape.setFillRule(Qt::WindingFill);
                for (const std::vector<scene::Point2> &part : p.parts)
                    shape.addPolygon(polygonOf(part));
                painter.drawPath(shape);
            }
            break;
        }
    }
    clipTo({});
}

} // namespace

void SceneView::paintFrame(
    QImage &image, const std::vector<DrawPrimitive> &frame, const SceneState &scene, SceneImages &images)
{
    // Smooth edges cost about two thirds of a frame's time: the solid faces get them with
    // the high beam quality ("Fast CPU") only, the soft cones, pools and walls never.
    bool smooth = false;
    for (const auto &[id, f] : scene.fixtures)
        smooth = smooth || f.beamQuality >= kSmoothQuality;
    // The room's surfaces come first in a frame.
    size_t roomEnd = 0;
    while (roomEnd < frame.size() && frame[roomEnd].layer == DrawPrimitive::Room)
        ++roomEnd;
    SceneImages::Room &room = images.room;
    const bool sameRoom = room.image.size() == image.size() && room.smooth == smooth
        && room.textures == scene.textures && room.drawn.size() == roomEnd
        && std::equal(room.drawn.begin(), room.drawn.end(), frame.begin());
    if (!sameRoom) {
        room.image = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        room.image.fill(kBackground);
        QPainter painter(&room.image);
        paintPrimitives(painter, &room.image, frame, 0, roomEnd, scene, images, smooth, nullptr);
        room.drawn.assign(frame.begin(), frame.begin() + qsizetype(roomEnd));
        room.textures = scene.textures;
        room.smooth = smooth;
    }
    if (image.format() != room.image.format() || image.size() != room.image.size())
        image = QImage(room.image.size(), room.image.format());
    std::memcpy(image.bits(), room.image.constBits(), size_t(room.image.sizeInBytes()));
    markHidden(frame, roomEnd, smooth, images);
    QPainter painter(&image);
    paintPrimitives(painter, &image, frame, roomEnd, frame.size(), scene, images, smooth, &images.hidden);
}

void SceneView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!scene()) {
        painter.fillRect(rect(), QColor::fromRgb(kBackground));
        painter.setPen(QColor(208, 208, 208));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("This scene cannot be drawn."));
        return;
    }
    if (!shown_) {
        painter.fillRect(rect(), QColor::fromRgb(kBackground));
        return;
    }
    // While the view is resized the last frame is stretched until one of the new size is
    // finished.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shown_->image.size() != size());
    painter.drawImage(rect(), shown_->image);
}

scene::SceneRenderer::Pick SceneView::pickAt(QPoint at) const
{
    // A click picks what the frame on the screen shows there.
    const scene::Point2 point {float(at.x()) + 0.5f, float(at.y()) + 0.5f};
    if (shown_ && shown_->image.size() == size())
        return scene::SceneRenderer::pickAt(shown_->primitives, point);
    return scene::SceneRenderer::pickAt(frame(), point);
}

void SceneView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (!(event->buttons() & ~event->button())) {
        // The first button down: what it grabs, a fixture, an object or the room.
        pressAt_ = event->position().toPoint();
        dragging_ = false;
        grabbed_ = pickAt(pressAt_);
    }
    event->accept();
}

void SceneView::mouseMoveEvent(QMouseEvent *event)
{
    KeptScene *s = scene();
    const Qt::MouseButtons buttons = event->buttons() & (Qt::LeftButton | Qt::RightButton);
    if (!s || !buttons)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - pressAt_;
    if (!dragging_ && moved.manhattanLength() < 5)
        return;
    dragging_ = true;
    pressAt_ = at;
    if (grabbed_.fixture || grabbed_.object) {
        dragGrabbed(*s, moved, buttons, event->modifiers() & Qt::ShiftModifier);
        handOver();
        return;
    }
    if (!(buttons & Qt::LeftButton))
        return;
    // A drag on the room turns it before the eye: sideways about the vertical, up and
    // down about the horizontal.
    const std::array<float, 3> angles = s->camera();
    s->prepareCamera();
    s->setCameraX(std::clamp(angles[0] + float(moved.y()) * 0.4f, -90.0f, 90.0f));
    s->setCameraY(angles[1] + float(moved.x()) * 0.4f);
    s->setCameraZ(angles[2]);
    handOver();
}

void SceneView::dragGrabbed(KeptScene &s, QPoint moved, Qt::MouseButtons buttons, bool shift)
{
    // The coordinate boxes' captions: a left drag moves left and right (x) and up and down
    // (the height), with Shift up and down moves z; a right drag (or both buttons) turns
    // about x (up and down) and y (left and right), with Shift about z.
    ScenePlacement p;
    if (grabbed_.fixture) {
        const auto it = s.fixtures().find(grabbed_.fixture);
        if (it == s.fixtures().end())
            return;
        p = it->second.place;
    } else {
        const auto it = s.objects().find(grabbed_.object);
        if (it == s.objects().end())
            return;
        p = it->second.look.place;
    }
    const scene::Camera cam = scene::SceneRenderer::camera(s, options());
    const float unit = std::max(cam.distance, 1.0f) / cam.focal; // scene units per pixel near the middle
    const float dx = float(moved.x()), dy = float(moved.y());
    if (buttons & Qt::RightButton) {
        if (shift) {
            p.rotZ += dx * 0.5f;
        } else {
            p.rotX += dy * 0.5f;
            p.rotY += dx * 0.5f;
        }
    } else if (shift) {
        p.z += dy * unit;
    } else {
        p.x += dx * unit;
        p.y -= dy * unit;
    }
    if (grabbed_.fixture) {
        const int16_t id = grabbed_.fixture;
        s.setFixtureX(id, p.x);
        s.setFixtureHeight(id, p.y);
        s.setFixtureZ(id, p.z);
        s.setFixtureRotX(id, p.rotX);
        s.setFixtureRotY(id, p.rotY);
        s.setFixtureRotZ(id, p.rotZ);
    } else {
        s.moveObject(grabbed_.object, p);
    }
}

void SceneView::mouseReleaseEvent(QMouseEvent *event)
{
    KeptScene *s = scene();
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        return; // a button is still down: the drag goes on
    const scene::SceneRenderer::Pick pick = grabbed_;
    const bool dragged = dragging_;
    dragging_ = false;
    grabbed_ = {};
    // A click picks what it hits; a drag of a fixture or an object picks it where it was
    // left, so the window shows its new place and reads the rig back.
    if (!s || (!dragged && event->button() != Qt::LeftButton))
        return;
    if (pick.fixture) {
        const auto it = s->fixtures().find(pick.fixture);
        if (it != s->fixtures().end())
            emit s->fixturePicked(it->second.place, pick.fixture);
    } else if (pick.object) {
        const auto it = s->objects().find(pick.object);
        if (it != s->objects().end())
            emit s->objectPicked(it->second.look.place, pick.object);
    }
}

void SceneView::wheelEvent(QWheelEvent *event)
{
    const float zoom = std::clamp(zoom_ * std::pow(1.1f, float(event->angleDelta().y()) / 120), 0.3f, 8.0f);
    dirty_ = dirty_ || zoom != zoom_;
    zoom_ = zoom;
    handOver();
    event->accept();
}

} // namespace quill

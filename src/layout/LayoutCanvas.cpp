/*
 * Keeps one picture of all the fixture icons and redraws in it just what has changed. setArea()
 * and follow() compare the window and the icons' places with those last drawn and clear valid_ on
 * a difference; rebuild() then draws everything anew and computes which icons cover which. While
 * the picture is valid, changed() queues icon numbers and drawWaiting() draws them until its
 * deadline, returning the rectangles to show. Both rely on the places and coverage of the last
 * rebuild, so follow() has to run after icons move and before the queue is drawn. Pieces that look
 * alike are drawn once and kept by their look. Entry 0 of the icon list is not drawn.
 */
#include "layout/LayoutCanvas.h"

#include "platform/model/Twips.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

#include <chrono>
#include <cmath>

namespace quill {

namespace layout {

// Red is the low byte and blue the third, the reverse of the usual RGB order: 0xFFFF00 gives red
// 0, green 255, blue 255, which is cyan. The top byte is ignored.
QColor vbColour(uint32_t c)
{
    return QColor(
        static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// The edges are rounded, not the width, so two children sharing an edge in twips share it in
// pixels too. The result counts from the icon's corner. QRect takes its second point as the last
// pixel inside, hence the minus one.
QRect childRect(const IconChild &c)
{
    const int left = twips::toPixelsRounded(c.Left);
    const int top = twips::toPixelsRounded(c.Top);
    const int right = twips::toPixelsRounded(c.Left + c.Width);
    const int bottom = twips::toPixelsRounded(c.Top + c.Height);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Children are rounded relative to the icon and then shifted by this whole-pixel origin, so an
// icon's inner layout is the same wherever it stands. The kept pictures depend on that.
QPoint iconOrigin(const FixtureIcon &icon)
{
    return QPoint(twips::toPixelsFloor(icon.Left), twips::toPixelsFloor(icon.Top));
}

// The size is rounded without regard to the position, so moving an icon does not change the size
// of its still picture.
QRect iconWholeRect(const FixtureIcon &icon)
{
    return QRect(
        iconOrigin(icon), QSize(twips::toPixelsRounded(icon.Width), twips::toPixelsRounded(icon.Height)));
}

// The part that follows the levels, counted from the icon's corner. The three children count by
// their rectangles without a test of Visible; just the name label is taken off when it shows.
QRegion iconLivePart(const FixtureIcon &icon)
{
    QRegion live(childRect(icon.child(FixtureIcon::lblColor)));
    live += childRect(icon.child(FixtureIcon::imgGobo));
    live += childRect(icon.child(FixtureIcon::lblIntensity));
    // The name label lies over the caption: what of the caption it covers never shows.
    const IconChild name = icon.child(FixtureIcon::lblFixtureName);
    if (name.Visible)
        live -= childRect(name);
    // Cut to the icon, so that redrawing the live part does not touch pixels outside the icon's
    // own rectangle.
    return live & QRect(QPoint(0, 0), iconWholeRect(icon).size());
}

// The fixture picture shown until a profile's picture is loaded: a lamp housing seen from
// the front, its lens lit.
const QImage &defaultFixturePicture()
{
    // Made at the first call and kept, so its cacheKey stays the same and the looks keyed by it
    // are found again.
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
            // Eight holes 45 degrees apart on a circle of radius 20: k = 2 puts one at (32, 52),
            // and with its radius of 5 it ends at 57, inside the 64 pixels.
            const double a = k * M_PI / 4;
            p.drawEllipse(QPointF(32 + 20 * std::cos(a), 32 + 20 * std::sin(a)), 5, 5);
        }
        return img;
    }();
    return picture;
}

} // namespace layout

using namespace layout;

namespace {
const QColor kWindowBack(0x40, 0x40, 0x40);
const QColor kCaptionColour = vbColour(0xFFFF00);
// Pieces of looks no icon has any more are let go once there are this many.
constexpr qsizetype kMostStills = 256;
constexpr qsizetype kMostGobos = 64;
constexpr qsizetype kMostPatches = 512;

// Bits joined into LookKey::shown, so an icon with a hidden child does not share the still of one
// that shows it.
enum StillShown : uint8_t { kFrameShown = 1, kPictureShown = 2, kNameShown = 4 };

// Where text laid out in a label of this size, centred, begins; and whether its glyphs
// reach past the label (drawn text is cut at its label).
std::pair<QPointF, bool> placeInLabel(const QFont &font, QSize label, const QString &text, int flags)
{
    const QFontMetricsF metrics(font);
    const QRectF box(QPointF(0, 0), QSizeF(label));
    const QRectF laid = metrics.boundingRect(box, flags, text);
    // The tight rectangle counts from the baseline, so it is moved down by the ascent to compare
    // it with the label. The extra pixel on each side makes text that nearly touches the edge
    // count as clipped.
    const QRectF ink = metrics.tightBoundingRect(text)
                           .translated(laid.left(), laid.top() + metrics.ascent())
                           .adjusted(-1, -1, 1, 1);
    return {laid.topLeft(), !box.contains(ink)};
}

// False as soon as a control character such as a tab or line break is found; an empty text is
// plain.
bool plainLine(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}
} // namespace

size_t qHash(const LayoutCanvas::LookKey &k, size_t seed)
{
    return qHashMulti(
        seed, k.back, k.frame, k.nameBack, k.picture, k.width, k.height, k.xSize, k.ySize, k.shown);
}

size_t qHash(const LayoutCanvas::GoboKey &k, size_t seed)
{
    return qHashMulti(seed, k.picture, k.size.width(), k.size.height());
}

// The heights of goboAt and captionAt are not hashed. Keys differing just there share a hash
// value, and the comparison of the keys has to tell them apart.
size_t qHash(const LayoutCanvas::PatchKey &k, size_t seed)
{
    return qHashMulti(seed, k.fill, k.gobo, k.goboAt.x(), k.goboAt.y(), k.goboAt.width(), k.captionAt.x(),
        k.captionAt.y(), k.captionAt.width(), k.percent, k.points, k.size.width(), k.size.height());
}

// Nanoseconds of a clock that does not jump when the system time is set. Deadlines given to
// drawWaiting() must be on this same scale.
int64_t LayoutCanvas::steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// drawWaiting() reads the time through this pointer, so another clock can be put in its place; it
// must use the unit of the deadlines.
LayoutCanvas::Clock LayoutCanvas::clock = &LayoutCanvas::steadyNow;

void LayoutCanvas::setArea(QSize size, qreal pixelRatio, const QImage &background, QColor nameText)
{
    // The background is compared by cacheKey, not by pixels: a shared copy counts as the same,
    // while an equal picture loaded again costs one rebuild.
    if (size != size_ || pixelRatio != pixelRatio_ || background.cacheKey() != background_.cacheKey()
        || nameText != nameText_)
        valid_ = false;
    size_ = size;
    pixelRatio_ = pixelRatio;
    background_ = background;
    nameText_ = nameText;
}

// A hidden icon, or one in pixel mode, gives a blank place whatever its position, so moving it
// does not cause a rebuild.
LayoutCanvas::Place LayoutCanvas::placeOf(const FixtureIcon &icon)
{
    Place p;
    p.shown = icon.Visible && !icon.pixelMode();
    if (!p.shown)
        return p;
    p.left = icon.Left;
    p.top = icon.Top;
    p.width = icon.Width;
    p.height = icon.Height;
    p.xSize = static_cast<float>(icon.x_size);
    p.ySize = static_cast<float>(icon.y_size);
    p.nameShown = icon.shows(FixtureIcon::lblFixtureName);
    return p;
}

LayoutCanvas::Drawn LayoutCanvas::drawnOf(const FixtureIcon &icon)
{
    Drawn d;
    d.place = placeOf(icon);
    d.shown = d.place.shown;
    if (d.shown)
        d.whole = iconWholeRect(icon);
    return d;
}

// The region depends on sizes and on which children show, not on the position, so icons of one
// look share an entry. The search is linear over a few recent looks.
const QRegion &LayoutCanvas::livePart(const FixtureIcon &icon)
{
    LiveLook look;
    look.xSize = icon.x_size;
    look.ySize = icon.y_size;
    look.width = icon.Width;
    look.height = icon.Height;
    // One bit per child: patch, caption and name shown without a gobo give 1 + 4 + 8 = 13.
    look.shown = uint8_t((icon.shows(FixtureIcon::lblColor) ? 1 : 0)
        | (icon.shows(FixtureIcon::imgGobo) ? 2 : 0) | (icon.shows(FixtureIcon::lblIntensity) ? 4 : 0)
        | (icon.shows(FixtureIcon::lblFixtureName) ? 8 : 0));
    for (const LivePart &known : liveParts_) {
        if (known.made && known.look == look)
            return known.part;
    }
    // Entries are reused in turn. A returned reference therefore holds only until later calls with
    // other looks reach its slot; take what is needed from it before drawing other icons.
    LivePart &made = liveParts_[nextLivePart_];
    nextLivePart_ = (nextLivePart_ + 1) % liveParts_.size();
    made.look = look;
    made.part = iconLivePart(icon);
    made.made = true;
    return made.part;
}

void LayoutCanvas::follow(const std::vector<FixtureIcon> &icons)
{
    if (!valid_)
        return;
    // drawn_, waitingParts_ and the coverage are indexed by icon number, so another number of
    // icons needs them all made again.
    if (drawn_.size() != icons.size()) {
        valid_ = false;
        return;
    }
    for (size_t i = 1; i < icons.size(); ++i) {
        // Only places and visibility are compared here. New colours, levels or pictures must be
        // announced through changed().
        if (!(placeOf(icons[i]) == drawn_[i].place)) {
            valid_ = false;
            return;
        }
    }
}

void LayoutCanvas::changed(size_t index, IconPart part, bool urgent)
{
    // A picture to be drawn anew draws every icon as it is then.
    if (!valid_ || index >= waitingParts_.size()) {
        wholeDue_ = true;
        return;
    }
    if (index == 0)
        return;
    uint8_t &parts = waitingParts_[index];
    // A stack of icons changing together waits only with its top: what the others change
    // never shows. A move that uncovers one makes a new picture, drawn whole.
    if (part == IconPart::Live && parts == 0 && coverage_.has(index, IconCoverage::LiveHidden)) {
        ++counts_.hiddenSkipped;
        return;
    }
    // A nonzero entry in waitingParts_ means the number is already queued, so repeated changes add
    // flags but no second queue entry.
    if (parts == 0)
        queue_.push_back(static_cast<uint32_t>(index));
    parts |= part == IconPart::Whole ? kWhole : kLive;
    if (urgent)
        parts |= kUrgent;
}

// Fonts are kept by size in 64ths of a point, so 8.25 points has the key 528. A size of zero or
// less is given 8 points, since Qt refuses such sizes.
const QFont &LayoutCanvas::labelFont(float points)
{
    const int key = static_cast<int>(std::lround(points * 64));
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont font;
        font.setPointSizeF(points > 0 ? points : 8.0);
        it = fonts_.insert(key, font);
    }
    return *it;
}

// The part of an icon that does not follow the levels: back, frame, picture and the name label's
// fill. Neither the name's text nor the caption is in it, so fixtures of one kind share one still.
const QImage &LayoutCanvas::still(const FixtureIcon &icon)
{
    const IconChild frame = icon.child(FixtureIcon::Shape1);
    const IconChild picture = icon.child(FixtureIcon::imgFixtureIcon);
    const IconChild name = icon.child(FixtureIcon::lblFixtureName);
    const QImage &pictureImage
        = icon.fixturePicture().isNull() ? defaultFixturePicture() : icon.fixturePicture();
    // Whatever the drawing below depends on has to be in this key; a property drawn but not keyed
    // would show one icon's look on another.
    LookKey key;
    key.back = icon.controlBackColour();
    key.frame = icon.frameColour();
    key.nameBack = icon.nameBackColour();
    key.picture = pictureImage.cacheKey();
    const QRect whole = iconWholeRect(icon);
    key.width = whole.width();
    key.height = whole.height();
    key.xSize = static_cast<float>(icon.x_size);
    key.ySize = static_cast<float>(icon.y_size);
    key.shown = uint8_t((frame.Visible ? kFrameShown : 0) | (picture.Visible ? kPictureShown : 0)
        | (name.Visible ? kNameShown : 0));
    if (auto it = stills_.constFind(key); it != stills_.cend())
        return *it;
    // A full store is emptied at once and refilled as icons are drawn. The reference returned is
    // therefore good only until the next call.
    if (stills_.size() >= kMostStills)
        stills_.clear();

    QImage img(std::max(1, key.width), std::max(1, key.height), QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(QRect(QPoint(0, 0), whole.size()), vbColour(key.back));
    if (frame.Visible) {
        QPen pen(vbColour(key.frame), 3);
        // Qt's default bevel join would cut the corners of the thick frame.
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(childRect(frame).adjusted(1, 1, -1, -1));
    }
    if (picture.Visible) {
        const QRect r = childRect(picture);
        p.drawImage(r, pictureImage);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height;
        // the adjustment keeps the outline on the picture's last row and column.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The label's fill: its text is drawn over it per icon.
    if (name.Visible)
        p.fillRect(childRect(name), vbColour(key.nameBack));
    p.end();
    return *stills_.insert(key, img);
}

const QImage &LayoutCanvas::gobo(const QImage &picture, QSize size)
{
    const GoboKey key {picture.cacheKey(), size};
    if (auto it = gobos_.constFind(key); it != gobos_.cend())
        return *it;
    if (gobos_.size() >= kMostGobos)
        gobos_.clear();
    // Stretched once as it is drawn: the same pixels land on the patch.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show through wherever the gobo picture is
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.drawImage(QRect(QPoint(0, 0), size), picture);
    p.end();
    return *gobos_.insert(key, img);
}

// Captions are kept by percentage, font size and label size, not by icon. The key holds the
// percentage from bit 32, the size in quarter points from bit 24, then twelve bits each of width
// and height; 8 points is stored as 32. Sizes below 64 points stay clear of the percentage.
const LayoutCanvas::Caption &LayoutCanvas::caption(const FixtureIcon &icon, const IconChild &label)
{
    const QSize size = childRect(label).size();
    const int32_t percent = icon.intensityPercent();
    // Percentages are 0..100, the label a few pixels: one key of 64 bits.
    const quint64 key = (quint64(uint32_t(percent)) << 32) ^ (quint64(std::lround(label.FontSize * 4)) << 24)
        ^ (quint64(uint32_t(size.width()) & 0xFFF) << 12) ^ quint64(uint32_t(size.height()) & 0xFFF);
    if (auto it = captions_.constFind(key); it != captions_.cend())
        return *it;
    const QFont &font = labelFont(label.FontSize);
    const QString text = icon.intensityCaption();
    Caption c;
    c.text = QStaticText(text);
    c.text.setTextFormat(Qt::PlainText);
    // Laid out now for this font. The painter must have the same font set when the text is drawn,
    // or Qt lays it out again.
    c.text.prepare(QTransform(), font);
    const auto [at, clipped] = placeInLabel(font, size, text, Qt::AlignCenter);
    c.at = at;
    c.clipped = clipped;
    return *captions_.insert(key, c);
}

void LayoutCanvas::drawName(QPainter &p, size_t index, const FixtureIcon &icon)
{
    const IconChild label = icon.child(FixtureIcon::lblFixtureName);
    if (!label.Visible)
        return;
    const QRect r = childRect(label).translated(iconOrigin(icon));
    const QFont &font = labelFont(label.FontSize);
    p.setFont(font);
    p.setPen(nameText_);
    constexpr int kFlags = Qt::AlignCenter | Qt::TextSingleLine;
    // TextSingleLine makes drawText treat line breaks and tabs as spaces. Static text has no such
    // flag, so these names are drawn directly each time.
    if (!plainLine(icon.myFixtureName)) {
        p.drawText(r, kFlags, icon.myFixtureName);
        return;
    }
    if (names_.size() <= index)
        names_.resize(index + 1);
    Name &name = names_[index];
    // The label's size is compared, not its position: a moved icon keeps its laid-out name, and
    // just the rectangle is updated below.
    if (name.source != icon.myFixtureName || name.label.size() != r.size() || name.font != font) {
        // A name wider than its label loses its middle, not both ends: the start and the
        // number at the end are what tell one fixture from the next.
        const QString shown = QFontMetrics(font).elidedText(icon.myFixtureName, Qt::ElideMiddle, r.width());
        name.source = icon.myFixtureName;
        name.text = QStaticText(shown);
        // Without this, static text guesses the format, and a name containing tags would be read
        // as markup.
        name.text.setTextFormat(Qt::PlainText);
        name.text.prepare(QTransform(), font);
        name.font = font;
        const auto [at, clipped] = placeInLabel(font, r.size(), shown, kFlags);
        name.at = at;
        name.clipped = clipped;
    }
    name.label = r;
    if (name.clipped) {
        p.save();
        // Intersecting keeps the clip drawIcon() may have set, and the restore brings that clip
        // back.
        p.setClipRect(r, Qt::IntersectClip);
        p.drawStaticText(r.topLeft() + name.at, name.text);
        p.restore();
    } else {
        p.drawStaticText(r.topLeft() + name.at, name.text);
    }
}

// Gives the text after shortening, as last laid out; empty for an icon whose name has not been
// laid out yet.
QString LayoutCanvas::nameDrawn(size_t index) const
{
    return index < names_.size() ? names_[index].text.text() : QString();
}

// Draws the live part within bounds, given in canvas coordinates. A shape of several rectangles
// narrows that further, which keeps the name label untouched. stillDrawn says that the still has
// just been painted there, so it is not drawn twice.
void LayoutCanvas::drawLive(
    QPainter &p, const FixtureIcon &icon, const QRect &bounds, const QRegion *shape, bool stillDrawn)
{
    if (bounds.isEmpty())
        return;
    if (shape && shape->rectCount() > 1)
        p.setClipRegion(*shape);
    else
        p.setClipRect(bounds);
    const QPoint origin = iconOrigin(icon);
    const IconChild patch = icon.child(FixtureIcon::lblColor);
    const QRect patchRect = childRect(patch).translated(origin);
    // False when the patch is hidden or any of bounds lies outside it, such as a caption reaching
    // below the patch. The pieces are then drawn one by one, over the still so that the old
    // caption goes.
    const bool onPatch = patch.Visible && patchRect.contains(bounds);
    // Where the patch does not lie, the still part shows.
    if (!stillDrawn && !onPatch)
        p.drawImage(origin, still(icon));
    if (onPatch) {
        // All that shows lies on the patch: its look is drawn once for all icons alike.
        p.drawImage(patchRect.topLeft(), patchLook(icon, patchRect.translated(-origin)));
    } else {
        if (patch.Visible)
            drawPatch(p, icon, patchRect, origin);
        const IconChild intensity = icon.child(FixtureIcon::lblIntensity);
        if (intensity.Visible) {
            const Caption &c = caption(icon, intensity);
            const QRect r = childRect(intensity).translated(origin);
            p.setFont(labelFont(intensity.FontSize));
            p.setPen(kCaptionColour);
            if (c.clipped)
                p.setClipRect(r, Qt::IntersectClip);
            p.drawStaticText(r.topLeft() + c.at, c.text);
        }
    }
    // This removes the caller's clip as well, which is why drawIcon() cuts the live region to its
    // own clip before calling.
    p.setClipping(false);
}

void LayoutCanvas::drawPatch(
    QPainter &p, const FixtureIcon &icon, const QRect &patchRect, const QPoint &origin)
{
    // The patch is drawn with a mask pen: its colour is combined by AND with what lies
    // beneath, a light surface with the gobo on it, so the gobo shows in the beam's colour
    // and a black beam shows nothing.
    p.fillRect(patchRect, Qt::white);
    const IconChild goboChild = icon.child(FixtureIcon::imgGobo);
    if (goboChild.Visible && icon.hasGoboPicture()) {
        const QImage &picture = icon.goboPicture().isNull() ? defaultGoboPicture() : icon.goboPicture();
        const QRect r = childRect(goboChild).translated(origin);
        p.drawImage(r.topLeft(), gobo(picture, r.size()));
    }
    // Each bit survives only where both colours have it: a green fill of 00FF00 stays green on
    // white, becomes 008000 on a grey of 808080 and is black on black.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.fillRect(patchRect, vbColour(icon.fillColour()));
    // The same painter goes on to draw captions and other icons, which would be combined by AND
    // too if the mode stayed.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

const QImage &LayoutCanvas::patchLook(const FixtureIcon &icon, const QRect &patchRect)
{
    // patchRect is from the icon's corner; the look is drawn from the patch's.
    const QPoint at = -patchRect.topLeft();
    PatchKey key;
    key.fill = icon.fillColour();
    key.size = patchRect.size();
    const IconChild goboChild = icon.child(FixtureIcon::imgGobo);
    // The same test as in drawPatch(). With no gobo shown its key fields stay blank, so such icons
    // share a look wherever their hidden gobo lies.
    if (goboChild.Visible && icon.hasGoboPicture()) {
        key.gobo = (icon.goboPicture().isNull() ? defaultGoboPicture() : icon.goboPicture()).cacheKey();
        key.goboAt = childRect(goboChild).translated(at);
    }
    const IconChild intensity = icon.child(FixtureIcon::lblIntensity);
    if (intensity.Visible) {
        key.captionAt = childRect(intensity).translated(at);
        key.percent = icon.intensityPercent();
        key.points = intensity.FontSize;
    }
    if (auto it = patches_.constFind(key); it != patches_.cend())
        return *it;
    if (patches_.size() >= kMostPatches)
        patches_.clear();
    QImage img(key.size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&img);
    // The icon's corner lies at minus the patch's offset: for a patch at (4, 6), at is (-4, -6),
    // and a gobo at (10, 12) lands at (6, 6) in this picture.
    drawPatch(p, icon, QRect(QPoint(0, 0), key.size), at);
    if (intensity.Visible) {
        const Caption &c = caption(icon, intensity);
        p.setFont(labelFont(intensity.FontSize));
        p.setPen(kCaptionColour);
        if (c.clipped)
            p.setClipRect(key.captionAt);
        p.drawStaticText(key.captionAt.topLeft() + c.at, c.text);
    }
    p.end();
    return *patches_.insert(key, img);
}

// The still goes first because it is opaque and would wipe out the name and the live part. Parts
// the coverage marks as hidden are skipped. A clip limits all three steps; null draws the icon in
// full.
void LayoutCanvas::drawIcon(QPainter &p, size_t index, const FixtureIcon &icon, const QRect *clip)
{
    const QPoint origin = iconOrigin(icon);
    if (clip)
        p.setClipRect(*clip);
    p.drawImage(origin, still(icon));
    if (!coverage_.has(index, IconCoverage::NameHidden))
        drawName(p, index, icon);
    p.setClipping(false);
    if (!coverage_.has(index, IconCoverage::LiveHidden)) {
        QRegion live = livePart(icon).translated(origin);
        if (clip)
            live &= *clip;
        drawLive(p, icon, live.boundingRect(), &live, true);
    }
    ++counts_.iconsDrawn;
}

// Higher numbers lie on top, so the icons from first upwards are drawn again within r. Those below
// first can be left alone, because the opaque still of first covers r.
void LayoutCanvas::redrawFrom(
    QPainter &p, const std::vector<FixtureIcon> &icons, size_t first, const QRect &r)
{
    for (size_t k = first; k < icons.size(); ++k) {
        if (drawn_[k].shown && !coverage_.has(k, IconCoverage::WholeHidden) && drawn_[k].whole.intersects(r))
            drawIcon(p, k, icons[k], &r);
    }
}

// Needs drawn_ filled for the same icons. The live part is passed as its bounding rectangle, and a
// hidden name as an empty one. The result stands until the next rebuild.
void LayoutCanvas::computeCoverage(const std::vector<FixtureIcon> &icons)
{
    coverageInput_.resize(icons.size());
    for (size_t i = 1; i < icons.size(); ++i) {
        IconCoverage::Icon &c = coverageInput_[i];
        c.shown = drawn_[i].shown;
        if (!c.shown)
            continue;
        const FixtureIcon &icon = icons[i];
        const QPoint origin = iconOrigin(icon);
        c.whole = drawn_[i].whole;
        c.live = livePart(icon).boundingRect().translated(origin);
        const IconChild name = icon.child(FixtureIcon::lblFixtureName);
        c.name = name.Visible ? childRect(name).translated(origin) & c.whole : QRect();
    }
    coverage_.compute(coverageInput_, size_);
}

void LayoutCanvas::rebuild(const std::vector<FixtureIcon> &icons)
{
    // An area of 800 x 600 at a ratio of 1.5 needs 1200 x 900 pixels. Drawing still uses the 800 x
    // 600 coordinates, because the ratio is set on the image.
    const QSize pixels = (QSizeF(size_) * pixelRatio_).toSize().expandedTo(QSize(1, 1));
    if (image_.size() != pixels)
        image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(pixelRatio_);
    drawn_.resize(icons.size());
    for (size_t i = 0; i < icons.size(); ++i)
        drawn_[i] = i == 0 ? Drawn() : drawnOf(icons[i]);
    computeCoverage(icons);

    QPainter p(&image_);
    p.fillRect(QRect(QPoint(0, 0), size_), kWindowBack);
    if (!background_.isNull())
        p.drawImage(QPoint(0, 0), background_);
    // Drawn in number order, so later icons lie over earlier ones; redrawFrom() keeps to the same
    // order.
    for (size_t i = 1; i < icons.size(); ++i) {
        if (drawn_[i].shown && !coverage_.has(i, IconCoverage::WholeHidden))
            drawIcon(p, i, icons[i], nullptr);
    }
    p.end();
    // The icons were just drawn as they are now, so nothing waits. The queue and the flags are
    // cleared together, since changed() takes a nonzero flag as proof of a queue entry.
    queue_.clear();
    wholeDue_ = false;
    waitingParts_.assign(icons.size(), 0);
    valid_ = true;
    ++counts_.rebuilds;
}

// Returns the redrawn rectangles in the area's coordinates, and none while the picture is invalid.
// With urgentOnly the other entries keep their flags and their order for a later pass.
std::vector<QRect> LayoutCanvas::drawWaiting(
    const std::vector<FixtureIcon> &icons, int64_t deadline, bool urgentOnly)
{
    std::vector<QRect> drawnRects;
    if (!valid_ || queue_.empty())
        return drawnRects;
    QPainter p(&image_);
    size_t kept = 0; // entries left for later move down to here, in order
    size_t done = 0;
    size_t k = 0;
    for (; k < queue_.size(); ++k) {
        const uint32_t index = queue_[k];
        uint8_t &parts = waitingParts_[index];
        if (urgentOnly && !(parts & kUrgent)) {
            queue_[kept++] = index;
            continue;
        }
        // The clock is read at every eighth icon at most, and not before kLeastIconsAPass icons
        // are taken, so a pass makes progress even when its deadline is already over.
        if (done >= size_t(kLeastIconsAPass) && done % 8 == 0 && clock() >= deadline)
            break;
        ++done;
        const uint8_t what = parts;
        // Cleared before the icon is drawn or dropped, because its entry leaves the queue either
        // way and the next change has to queue it again.
        parts = 0;
        const Drawn &d = drawn_[index];
        if (index >= icons.size() || !d.shown)
            continue;
        const FixtureIcon &icon = icons[index];
        // Drawing the whole icon includes its live part, so a live flag set along with it needs no
        // work of its own.
        if (what & kWhole) {
            if (coverage_.has(index, IconCoverage::WholeHidden)) {
                ++counts_.hiddenSkipped;
                continue;
            }
            // An icon with nothing over it is drawn alone; otherwise the icons above it must be
            // drawn again within its rectangle, or it would appear on top of them.
            if (coverage_.has(index, IconCoverage::WholeClear))
                drawIcon(p, index, icon, nullptr);
            else
                redrawFrom(p, icons, index, d.whole);
            drawnRects.push_back(d.whole);
            continue;
        }
        if (coverage_.has(index, IconCoverage::LiveHidden)) {
            ++counts_.hiddenSkipped;
            continue;
        }
        // The live part is mostly one rectangle: only a part of another shape is copied
        // to the icon's place.
        const QRegion &part = livePart(icon);
        // Computed before redrawFrom() runs, whose livePart() calls may reuse the entry that part
        // refers to.
        const QRect bounds = part.boundingRect().translated(d.whole.topLeft());
        if (coverage_.has(index, IconCoverage::LiveClear)) {
            if (part.rectCount() > 1) {
                const QRegion shape = part.translated(d.whole.topLeft());
                drawLive(p, icon, bounds, &shape, false);
            } else {
                drawLive(p, icon, bounds, nullptr, false);
            }
            ++counts_.iconsDrawn;
        } else {
            redrawFrom(p, icons, index, bounds);
        }
        drawnRects.push_back(bounds);
    }
    p.end();
    // What is left waits in its order, before what comes next.
    for (; k < queue_.size(); ++k)
        queue_[kept++] = queue_[k];
    // kept does not pass k, so moving entries down overwrites none still unread. From 5, 7, 9, 12
    // with only 7 urgent, an urgent pass leaves 5, 9, 12.
    queue_.resize(kept);
    return drawnRects;
}

} // namespace quill

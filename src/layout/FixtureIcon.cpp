/*
 * Keeps what one fixture's icon shows and tells the host when that changes; the drawing itself is
 * done elsewhere. Setters such as changeColor and changeDimmerValue compare first and call
 * requestPaint only for a real difference. Child places are not stored per icon: child() derives
 * them from kDesign and the scale that ResizeControlsOnFixtureIcon sets. setShutterState and
 * changeGobo together decide whether the gobo shows, through shutterOpen_ and the bits in
 * hiddenChildren_. Once placeInMatrixPixelMode has run, the setters for shutter, colour, gobo and
 * dimmer and changesize do nothing.
 */
#include "layout/FixtureIcon.h"

#include "core/BasicNumbers.h"
#include "masters/frmTop.h"
#include "programming/Main.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <cmath>

namespace quill {

double FixtureIcon::screenAspect = 1080.0 / 1920.0;

namespace {
// The design of the control at scale 1, in the order of its child collection.
struct ChildDesign {
    const char *name;
    int32_t left, top, width, height;
    bool label;
};
// Indexed by FixtureIcon::Child, so the rows must stay in the order of that enum. The last column
// marks the children that carry a font size; lblColor is not one of them despite its name.
constexpr ChildDesign kDesign[FixtureIcon::kChildCount] = {
    {"Shape1", 15, 15, 1245, 915, false},
    {"lblIntensity", 780, 405, 390, 285, true},
    {"imgFixtureIcon", 45, 30, 615, 600, false},
    {"lblFixtureName", 45, 645, 1185, 270, true},
    {"lblColor", 660, 30, 585, 615, false},
    {"imgGobo", 705, 45, 465, 465, false},
};
// Both labels of the design share one font size.
constexpr float kDesignFontSize = 8.0f;

// Halves go to the even neighbour: at scale 0.5 a place of 15 gives 7.5 and becomes 8, while 45
// gives 22.5 and becomes 22.
int32_t wholeTwips(double v)
{
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

// The captions of a dimmer's percentages, made once: a running chase changes them on every
// mirror tick.
QString percentCaption(int32_t percent)
{
    static const std::array<QString, 101> captions = [] {
        std::array<QString, 101> texts;
        for (int p = 0; p <= 100; ++p)
            texts[static_cast<size_t>(p)] = QString::number(p) + QLatin1Char('%');
        return texts;
    }();
    if (percent >= 0 && percent <= 100)
        return captions[static_cast<size_t>(percent)];
    // Levels beyond a channel's range can give percentages outside the table; their text is made
    // on each call.
    return QString::number(percent) + QLatin1Char('%');
}
// A level's percentage, rounded half to even: a chase moves every dimmer of the rig on
// every mirror tick, so the 256 levels of a channel are worked out once.
int32_t levelPercent(int32_t level)
{
    // Neighbouring levels can share a percentage: 127 gives 49.8 and 128 gives 50.2, both stored
    // as 50.
    static const std::array<int32_t, 256> percents = [] {
        std::array<int32_t, 256> p {};
        for (int32_t l = 0; l < 256; ++l)
            p[size_t(l)] = wholeTwips(l / 255.0 * 100.0);
        return p;
    }();
    if (level >= 0 && level < 256)
        return percents[size_t(level)];
    return wholeTwips(level / 255.0 * 100.0);
}
} // namespace

const QString &IconPicture::path() const
{
    // path() returns a reference, so a null picture needs an object that outlives the call;
    // image() does the same.
    static const QString none;
    return d_ ? d_->path : none;
}

const QImage &IconPicture::image() const
{
    static const QImage none;
    return d_ ? d_->image : none;
}

IconPicture IconPicture::load(const QString &path)
{
    // Each file is read once; a file changed since is read again.
    struct Entry {
        // The file's state when it was read. Both values must match the disk for the stored pixels
        // to be used again.
        QDateTime modified;
        qint64 size = 0;
        IconPicture picture;
    };
    // Each entry holds a reference to its pixels, so a picture stays in memory even when no icon
    // shows it any more.
    static QHash<QString, Entry> pictures;
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    const auto known = pictures.constFind(path);
    if (known != pictures.cend() && known->modified == modified && known->size == size)
        return known->picture;
    QImage image(path);
    if (image.isNull()) {
        // Drops the entry of a file that can no longer be read as a picture, so its old pixels are
        // not kept here.
        pictures.remove(path);
        return {};
    }
    IconPicture picture;
    // A changed file gets a new Data instead of new contents in the old one, which other icons may
    // still be showing.
    picture.d_ = new Data;
    picture.d_->path = path;
    picture.d_->image = std::move(image);
    pictures.insert(path, Entry {modified, size, picture});
    return picture;
}

const std::array<iconControlRecord, FixtureIcon::kChildCount> &FixtureIcon::records()
{
    static const std::array<iconControlRecord, kChildCount> design = [] {
        std::array<iconControlRecord, kChildCount> r;
        for (int c = 0; c < kChildCount; ++c) {
            const ChildDesign &d = kDesign[c];
            r[size_t(c)]
                = {QLatin1String(d.name), d.left, d.top, d.width, d.height, d.label ? kDesignFontSize : 0.0f};
        }
        return r;
    }();
    return design;
}

FixtureIcon::FixtureIcon()
    : labelFontSize_(kDesignFontSize)
{
    // These two follow the frame (1245 by 915), while Width and Height start at the slightly
    // larger template size.
    theWidth = kDesign[Shape1].width;
    theHeigth = kDesign[Shape1].height;
}

IconChild FixtureIcon::child(Child c) const
{
    // The children's places at the scale last asked for: the icons of a layout share one
    // scale, and the layout asks for its icons' children on every pass.
    struct Scaled {
        double x = 1.0;
        double y = 1.0;
        std::array<std::array<int32_t, 4>, kChildCount> places {};
        bool made = false;
    };
    // Holds one scale per thread. Icons of differing scales still get correct places, but each
    // switch works out all the places again.
    static thread_local Scaled scaled;
    if (!scaled.made || scaled.x != x_size || scaled.y != y_size) {
        scaled.x = x_size;
        scaled.y = y_size;
        scaled.made = true;
        // Left and Width go with the y factor, Top and Height with the x factor, as the
        // control always did; the layout passes equal factors. At scale 1 these are the
        // design's.
        for (int k = 0; k < kChildCount; ++k) {
            const ChildDesign &d = kDesign[k];
            scaled.places[size_t(k)] = {wholeTwips(d.left * y_size), wholeTwips(d.top * x_size),
                wholeTwips(d.width * y_size), wholeTwips(d.height * x_size)};
        }
    }
    const ChildDesign &d = kDesign[c];
    const std::array<int32_t, 4> &place = scaled.places[size_t(c)];
    IconChild child;
    child.Left = place[0];
    child.Top = place[1];
    child.Width = place[2];
    child.Height = place[3];
    // Visibility and font size belong to the single icon, not to the scale, so they are read from
    // it on every call.
    child.Visible = childVisible(c);
    child.isLabel = d.label;
    child.FontSize = d.label ? labelFontSize_ : 0.0f;
    return child;
}

// A set bit hides the child, so showing clears it: imgGobo is child 5 and uses the mask 32.
void FixtureIcon::setChildVisible(Child c, bool on)
{
    if (on)
        hiddenChildren_ = static_cast<uint8_t>(hiddenChildren_ & ~(1u << c));
    else
        hiddenChildren_ = static_cast<uint8_t>(hiddenChildren_ | (1u << c));
}

QString FixtureIcon::intensityCaption() const
{
    // The starting value matches no real percentage, so even a first level of 0 counts as a change
    // and turns "0" into "0%".
    if (intensityPercent_ == INT32_MIN)
        return QStringLiteral("0");
    return percentCaption(intensityPercent_);
}

void FixtureIcon::requestPaint(IconPart part)
{
    // Counts the request even when no host is set to receive it.
    ++paintRequests;
    if (host)
        host->iconChanged(*this, part);
}

void FixtureIcon::refreshAnyWingHighlight()
{
    // Keeps a copy of the host's answer, which isSelected() reads later. The copy is renewed only
    // when a caller sets the selection, the highlight or setIsAnyHighLight.
    anyWingHighlight_ = host ? host->anyFixturesHiglighted() : false;
}

void FixtureIcon::isWingHighLight(bool on)
{
    wingHighlight_ = on;
    // There is one frame colour for all modes: switching the wing highlight off gives black,
    // whichever colour the frame had.
    const Frame frame = on ? FrameWing : FrameBlack;
    if (frame_ != frame) {
        setFrame(frame);
        requestPaint();
    }
}

bool FixtureIcon::isSelected() const
{
    if (!frmTop::instance().QuillmoraControlWing)
        return selected_;
    // Only the answer is masked; selected_ keeps its value and counts again when the wing
    // highlight ends.
    return (!anyWingHighlight_ || wingHighlight_) ? selected_ : false;
}

void FixtureIcon::isSelected(bool on)
{
    selected_ = on;
    refreshAnyWingHighlight();
}

bool FixtureIcon::isNewSelected() const
{
    // Gives the plain flag without the highlight rule, and false whenever the control wing is off.
    return frmTop::instance().QuillmoraControlWing ? selected_ : false;
}

void FixtureIcon::setBackcolor(uint32_t colour)
{
    if (nameBackColour_ == colour)
        return;
    nameBackColour_ = colour;
    requestPaint();
}

void FixtureIcon::setShutterState(bool open)
{
    if (pixelMode_)
        return;
    const bool goboVisible = open;
    // Worked out before the bits are changed, and from what shows rather than from shutterOpen_,
    // so a repeated state asks for no drawing.
    const bool changed = childVisible(imgGobo) != goboVisible || !childVisible(lblColor);
    setChildVisible(imgGobo, goboVisible);
    setChildVisible(lblColor, true);
    shutterOpen_ = open;
    if (changed)
        requestPaint(IconPart::Live);
}

void FixtureIcon::changeColor(uint32_t colour)
{
    if (pixelMode_ || fillColour_ == colour)
        return;
    fillColour_ = colour;
    requestPaint(IconPart::Live);
}

bool FixtureIcon::changeGobo(const QString &path)
{
    if (pixelMode_)
        return true;
    // A moving gobo channel gives the same picture tick after tick: that costs no look at
    // the disk.
    if (!goboCleared_ && path == gobo_.path() && childVisible(imgGobo) == shutterOpen_)
        return true;
    if (!Main::FileExists(path)) {
        // Also worked out first, since the next lines overwrite it. A file that stays missing is
        // therefore drawn only once.
        const bool changed = !goboCleared_ || childVisible(imgGobo);
        gobo_ = IconPicture();
        // gobo_ is null for the built-in picture as well; this flag tells a cleared picture from
        // it.
        goboCleared_ = true;
        setChildVisible(imgGobo, false);
        if (changed)
            requestPaint(IconPart::Live);
        return true;
    }
    bool changed = false;
    if (path != gobo_.path() || goboCleared_) {
        // Loaded into a local first, so an unreadable file returns false with the old gobo still
        // in place.
        IconPicture picture = IconPicture::load(path);
        if (picture.isNull())
            return false;
        gobo_ = std::move(picture);
        goboCleared_ = false;
        changed = true;
    }
    // Also reached with an unchanged path, for example after a resize has shown every child: with
    // the shutter closed the gobo is hidden again here.
    if (childVisible(imgGobo) != shutterOpen_) {
        setChildVisible(imgGobo, shutterOpen_);
        changed = true;
    }
    if (changed)
        requestPaint(IconPart::Live);
    return true;
}

void FixtureIcon::changeDimmerValue(int32_t level)
{
    if (pixelMode_)
        return;
    // Percentages are compared, not levels, so a step from 127 to 128 costs no drawing.
    const int32_t percent = levelPercent(level);
    if (percent == intensityPercent_)
        return;
    intensityPercent_ = percent;
    requestPaint(IconPart::Live);
}

void FixtureIcon::setFixtureName(const QString &name)
{
    myFixtureName = name;
    requestPaint();
}

bool FixtureIcon::setFixtureIcon(const QString &path)
{
    if (!Main::FileExists(path))
        return true;
    IconPicture picture = IconPicture::load(path);
    if (picture.isNull())
        return false;
    picturePath = std::move(picture);
    requestPaint();
    return true;
}

void FixtureIcon::changesize(double xFactor, double yFactor)
{
    // Written as !(x > 0) so that a NaN is refused too. A matrix cell must not get through,
    // because the resize would show its hidden children again.
    if (pixelMode_ || !(xFactor > 0) || !(yFactor > 0))
        return;
    ResizeControlsOnFixtureIcon(xFactor, yFactor);
}

void FixtureIcon::setSoloMode(bool state)
{
    soloMode = state;
    // Leaving solo gives a black frame, whatever it was before.
    setFrame(state ? FrameSolo : FrameBlack);
    controlBackSolo_ = state;
    requestPaint();
}

void FixtureIcon::setHighlightMode(bool state)
{
    const Frame frame = state ? FrameHighlight : FrameBlack;
    if (frame != frame_) {
        setFrame(frame);
        highlightState_ = state;
        requestPaint();
    }
    // Runs even when the frame stays as it is, since other icons' wing highlights may have
    // changed.
    refreshAnyWingHighlight();
}

void FixtureIcon::placeInMatrixPixelMode()
{
    // The frame and the colour patch keep their bits. No method leaves pixel mode again, and no
    // drawing is requested here.
    for (Child c : {lblFixtureName, imgFixtureIcon, imgGobo, lblIntensity})
        setChildVisible(c, false);
    pixelMode_ = true;
}

int32_t FixtureIcon::SetFontSizeNew(float size) const
{
    // Scales the size first and then rounds down: 8 at scale 1.5 gives 12. Below scale 1 it gives
    // 0, which the resize takes as no usable size.
    return std::floor(x_size) >= 1 ? static_cast<int32_t>(std::floor(size * x_size)) : 0;
}

int32_t FixtureIcon::SetFontSize() const
{
    // Rounds the scale down before multiplying, so scale 1.5 gives 8 here, not 12.
    return std::floor(x_size) >= 1 ? static_cast<int32_t>(std::floor(x_size) * 8) : 0;
}

void FixtureIcon::ResizeControlsOnFixtureIcon(double xFactor, double yFactor)
{
    // The factors are compared as the control's Single arguments were.
    if (static_cast<float>(xFactor) == static_cast<float>(x_size)
        || static_cast<float>(yFactor) == static_cast<float>(y_size))
        return;
    x_size = xFactor;
    y_size = yFactor;
    // After a resize every child shows.
    hiddenChildren_ = 0;
    // Going from scale 1.5 to 0.6 gives 0, so the labels stay at 12 points.
    const int32_t s = SetFontSizeNew(kDesignFontSize);
    if (s > 3)
        labelFontSize_ = static_cast<float>(s);
    // Must come after x_size and y_size are set, because child() works from them.
    const IconChild frame = child(Shape1);
    theWidth = frame.Width;
    theHeigth = frame.Height;
    // At the starting aspect of 0.5625 this is 28.125, so 28 twips. Scale 2 then gives a frame of
    // 2490 by 1830 and a control of 2518 by 1858.
    const int32_t margin = wholeTwips(screenAspect * 50.0);
    Width = theWidth + margin;
    Height = theHeigth + margin;
    requestPaint();
}

} // namespace quill

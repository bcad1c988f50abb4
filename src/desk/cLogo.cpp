#include "desk/cLogo.h"

#include "core/BasicNumbers.h"
#include "palettes/PictureBox.h"
#include "platform/VbColour.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quill {

namespace {

// A system colour names a colour of the desktop's scheme by its index (&H80000000 + index);
// here the scheme is the application's palette. Indexes without a colour give nullopt.
std::optional<QColor> systemColour(uint32_t index)
{
    struct Entry {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    constexpr QPalette::ColorGroup A = QPalette::Active;
    constexpr QPalette::ColorGroup I = QPalette::Inactive;
    constexpr QPalette::ColorGroup D = QPalette::Disabled;
    // By index: scroll bar, desktop, active and inactive caption, menu, window, window
    // frame, menu text, window text, caption text, active and inactive border, application
    // work space, highlight, highlighted text, button face, button shadow, grey text,
    // button text, inactive caption text, button highlight, 3-D dark shadow, 3-D light,
    // tooltip text and background, (none), hot-tracked item, gradients of the active and
    // inactive caption, menu highlight, menu bar.
    static const Entry kEntries[] = {
        {A, QPalette::Button},
        {A, QPalette::Window},
        {A, QPalette::Highlight},
        {I, QPalette::Highlight},
        {A, QPalette::Window},
        {A, QPalette::Base},
        {A, QPalette::Shadow},
        {A, QPalette::WindowText},
        {A, QPalette::Text},
        {A, QPalette::HighlightedText},
        {A, QPalette::Button},
        {I, QPalette::Button},
        {A, QPalette::Mid},
        {A, QPalette::Highlight},
        {A, QPalette::HighlightedText},
        {A, QPalette::Button},
        {A, QPalette::Dark},
        {D, QPalette::Text},
        {A, QPalette::ButtonText},
        {I, QPalette::HighlightedText},
        {A, QPalette::Light},
        {A, QPalette::Shadow},
        {A, QPalette::Midlight},
        {A, QPalette::ToolTipText},
        {A, QPalette::ToolTipBase},
        {A, QPalette::NoRole},
        {A, QPalette::Link},
        {A, QPalette::Highlight},
        {I, QPalette::Highlight},
        {A, QPalette::Highlight},
        {A, QPalette::Window},
    };
    static_assert(std::size(kEntries) == 31);
    if (index >= std::size(kEntries) || kEntries[index].role == QPalette::NoRole)
        return std::nullopt;
    // Before the application exists (a painter made at start-up) the palette is derived
    // from the usual light grey button face instead of asking a platform that is not there.
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette(QColor(0xF0, 0xF0, 0xF0));
    return palette.color(kEntries[index].group, kEntries[index].role);
}

cLogo::Components componentsOf(int32_t colour)
{
    const uint32_t value = static_cast<uint32_t>(colour);
    QColor c;
    switch (value >> 24) {
    case 0x00:
    case 0x02: // a plain colour, or one to be matched in a palette: its own red, green, blue
        c = fromColourNumber(static_cast<int32_t>(value & 0xFFFFFFU));
        break;
    case 0x80:
        // A system index past the scheme's names no colour: black, as a failed lookup leaves.
        c = systemColour(value & 0xFFFFFFU).value_or(QColor(Qt::black));
        break;
    default:
        c = QColor(Qt::black);
        break;
    }
    return {c.red(), c.green(), c.blue()};
}

int roundedComponent(int start, double step)
{
    return std::clamp(static_cast<int>(basic::roundHalfEven(start + step)), 0, 255);
}

// The character height of the box's font in pixels of its screen: whole points at the
// screen's logical dots per inch, rounded as an integer multiply-then-divide rounds.
int captionPixelHeight(const QFont &font, int dpiY)
{
    double points = font.pointSizeF();
    if (points <= 0) // a font given in pixels
        points = QFontInfo(font).pointSizeF();
    const double whole = basic::roundHalfEven(std::clamp(points, 0.0, 4096.0));
    return static_cast<int>(std::lround(whole * std::clamp(dpiY, 1, 4096) / 72.0));
}

// Text with its cell's top left corner at (x, y), turned a quarter turn anticlockwise: it
// runs up the strip from y, the cell's top to the right of x.
void drawUpwards(QPainter &painter, int x, int y, int ascent, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.translate(x, y);
    painter.rotate(-90);
    painter.drawText(QPointF(0, ascent), text);
    painter.restore();
}

} // namespace

cLogo::cLogo()
    : start_(componentsOf(startColour_))
    , end_(componentsOf(endColour_))
{
}

void cLogo::setStartColor(int32_t colour)
{
    if (colour == startColour_)
        return;
    startColour_ = colour;
    start_ = componentsOf(colour);
    if (target_)
        Draw();
}

void cLogo::setEndColor(int32_t colour)
{
    if (colour == endColour_)
        return;
    endColour_ = colour;
    end_ = componentsOf(colour);
    if (target_)
        Draw();
}

void cLogo::Draw()
{
    if (!target_)
        return;
    PictureBox &target = *target_;
    // The box's size in twips over the twips of a pixel: its size in pixels on this desk.
    const int hp = target.height();
    const int wp = target.width();
    if (hp < 1 || wp < 1)
        return;
    // A box sized while hidden has not yet remade its drawing (that waits for its first
    // showing); remake it now, so the gradient fills the strip and the showing keeps it.
    if (target.picture().isNull() && target.drawing().size() != target.size())
        target.cls();
    QImage &image = target.drawing();
    if (image.isNull())
        return;
    QPainter painter(&image);
    if (!painter.isActive())
        return;

    // Bands of at most 255 steps up the strip; the bottom two both have the start colour
    // and the colour nears the end colour towards the top edge.
    const int band = std::max(1, hp / 255);
    const int dr = end_.r - start_.r;
    const int dg = end_.g - start_.g;
    const int db = end_.b - start_.b;
    Components c = start_;
    int bottom = hp;
    for (int y = hp; y >= 0; y -= band) {
        const int top = bottom - band;
        painter.fillRect(QRect(0, top, wp, band), QColor(c.r, c.g, c.b));
        bottom = top;
        // Multiplied before dividing, so that a step exactly halfway stays a half.
        const double rows = hp - y;
        c.r = roundedComponent(start_.r, rows * dr / hp);
        c.g = roundedComponent(start_.g, rows * dg / hp);
        c.b = roundedComponent(start_.b, rows * db / hp);
    }

    drawCaptions(target, painter, hp);
    painter.end();
    target.update();
}

void cLogo::drawCaptions(const PictureBox &target, QPainter &painter, int hp) const
{
    QFont font = target.font();
    const int pixels = captionPixelHeight(font, target.logicalDpiY());
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setWeight(font.bold() ? QFont::Bold : QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(QColor(Qt::white));
    const int ascent = QFontMetrics(font).ascent();
    // The group name 8 pixels above the bottom edge, the second caption a sixth of the
    // height below the top; both run upwards and what passes the top edge is cut off.
    drawUpwards(painter, 5, hp - 8, ascent, caption_);
    drawUpwards(painter, 5, static_cast<int>(basic::roundHalfEven(hp / 6.0)), ascent, secondCaption_);
}

} // namespace quill

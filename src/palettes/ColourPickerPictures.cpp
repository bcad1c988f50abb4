/*
 * Draws the colour picker's pictures pixel by pixel or as filled rectangles, scaled to the size
 * asked for. picture() picks by mode between the continuous field and the swatch strip; the two
 * filter strips share one colour table and differ only in their labels, which also decide whether
 * a white band is drawn. Swatches and labels are matched by index, so an entry moved in one table
 * must move in the others. A mode number outside the enum is treated as Normal, except that
 * designSize gives it the filter strips' size.
 */
#include "palettes/ColourPickerPictures.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace quill::colourpicker {
namespace {

QColor rgb(uint32_t v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Hue across, lightness down: white, the pure hue, black.
void drawField(QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x) {
        // Hue stops short of 1, which would be the same red as 0: at width 162 the last column has
        // 161/162.
        const double hue = w > 1 ? double(x) / double(w) : 0.0;
        for (int y = 0; y < h; ++y) {
            // Divided by h - 1 so that the last row is exactly black; at height 40, row 0 gives
            // 1.0 and row 39 gives 0.
            const double lightness = h > 1 ? 1.0 - double(y) / double(h - 1) : 0.5;
            image.setPixelColor(x, y, QColor::fromHslF(float(hue), 1.0f, float(lightness)));
        }
    }
}

// Seventeen swatches evenly spaced on the ground; below them the labels' white band when
// labels are given.
void drawStrip(QImage &image, const std::array<uint32_t, kSwatches> &colours,
    const std::array<const char *, kSwatches> *labels)
{
    const int w = image.width();
    const int h = image.height();
    image.fill(rgb(kStripGround));
    QPainter p(&image);
    // The filter strips' band takes the share of their design height below the swatches.
    const int band = labels ? std::max(1, h * (239 - 187) / 239) : 0;
    const int swatchTop = std::max(0, h / 12);
    const int swatchBottom = std::max(swatchTop + 1, h - band - h / 12);
    // At width 2170 a slot is 127.6 pixels and the gap 15, so the first swatch runs from 15 to
    // 112; the lower limits of 1 keep a gap and a swatch in a very narrow picture.
    const double slot = double(w) / kSwatches;
    const int gap = std::max(1, int(slot * 0.12));
    for (int i = 0; i < kSwatches; ++i) {
        const int left = int(slot * i) + gap;
        const int right = std::max(left + 1, int(slot * (i + 1)) - gap);
        p.fillRect(QRect(left, swatchTop, right - left, swatchBottom - swatchTop), rgb(colours[size_t(i)]));
    }
    if (!labels)
        return;
    const QRect bandRect(0, h - band, w, band);
    p.fillRect(bandRect, Qt::white);
    QFont font(QStringLiteral("Arial"));
    // Limited by the band's height and the slot's width: at 2170 x 239 that is min(50, 39) = 39
    // pixels, and it does not go under 6.
    font.setPixelSize(std::max(6, std::min(band - 2, int(slot / 3.2))));
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < kSwatches; ++i) {
        const QRect cell(int(slot * i), bandRect.top(), int(slot), band);
        p.drawText(cell, Qt::AlignCenter, QLatin1String((*labels)[size_t(i)]));
    }
}

} // namespace

QSize designSize(int32_t mode)
{
    switch (mode) {
    case Normal:
        return {162, 40};
    case Rgb:
        return {2160, 187};
    default:
        return {2170, 239};
    }
}

QString modeCaption(int32_t mode)
{
    switch (mode) {
    case Rgb:
        return QStringLiteral("RGB");
    case Rosco:
        return QStringLiteral("Rosco");
    case Lee:
        return QStringLiteral("Lee");
    default:
        return QStringLiteral("Normal");
    }
}

int32_t nextMode(int32_t mode)
{
    return mode >= Normal && mode < Lee ? mode + 1 : Normal;
}

const std::array<uint32_t, kSwatches> &rgbSwatches()
{
    static const std::array<uint32_t, kSwatches> s {0xFF0000, 0xFF6600, 0xFF6600, 0xFF9933, 0xFFFF00,
        0x99CC33, 0x00FF00, 0x00FFFF, 0x0000FF, 0x6666FF, 0x4D0D64, 0xFF00FF, 0xFFFFFF, 0xFFC8FF, 0xFFFFC8,
        0xFFFF96, 0x000000};
    return s;
}

const std::array<uint32_t, kSwatches> &filterSwatches()
{
    static const std::array<uint32_t, kSwatches> s {0xFECE8F, 0xFFB199, 0xFEFF01, 0xFF9650, 0xF85000,
        0xB01100, 0xECBCD0, 0xF48B9F, 0xEA8BAB, 0xD6A6C8, 0x4D0D64, 0x7782C7, 0x5802A3, 0x002656, 0x0186C9,
        0x0164A7, 0x005A65};
    return s;
}

const std::array<const char *, kSwatches> &roscoLabels()
{
    static const std::array<const char *, kSwatches> s {"R-02", "R-04", "R-12", "R-18", "R-22", "R-26",
        "R-33", "R-34", "R-36", "R-37", "R-49", "R-52", "R-57", "R-59", "R-64", "R-80", "R-95"};
    return s;
}

const std::array<const char *, kSwatches> &leeLabels()
{
    static const std::array<const char *, kSwatches> s {"L-162", "L-04", "L-10", "L-147", "L-22", "L-26",
        "L-35", "L-36", "L-36", "L-39", "L-126", "L-52", "L-194", "L-181", "L-161", "L-79", "L-116"};
    return s;
}

QImage picture(int32_t mode, QSize size)
{
    if (size.isEmpty())
        return {};
    // A new QImage holds undefined pixels; both drawing functions cover the whole area, the strip
    // with its fill.
    QImage image(size, QImage::Format_RGB32);
    switch (mode) {
    case Rgb:
        drawStrip(image, rgbSwatches(), nullptr);
        break;
    case Rosco:
        drawStrip(image, filterSwatches(), &roscoLabels());
        break;
    case Lee:
        drawStrip(image, filterSwatches(), &leeLabels());
        break;
    default:
        drawField(image);
        break;
    }
    return image;
}

} // namespace quill::colourpicker

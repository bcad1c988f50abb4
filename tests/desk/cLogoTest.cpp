// The group submasters' name strip painter on offscreen picture boxes, checked through the
// pixels it leaves: the banded gradient from the start colour at the bottom towards the end
// colour at the top, system colours, when a colour change redraws, and the two white
// captions that run up the strip.
#include "desk/cLogo.h"

#include "core/BasicNumbers.h"
#include "palettes/PictureBox.h"
#include "platform/model/ColourNumber.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quill;

namespace {

// The name strip of the submaster window: 420 x 3315 twips, "Arial" 9.75 bold.
constexpr int kStripWidth = 28;
constexpr int kStripHeight = 221;
const QColor kMarker(255, 0, 255);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
    return os << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

Rgb rgbAt(const PictureBox &box, int x, int y)
{
    const QRgb p = box.drawing().pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

Rgb rgbOf(const QColor &c)
{
    return {c.red(), c.green(), c.blue()};
}

std::unique_ptr<PictureBox> strip(int width = kStripWidth, int height = kStripHeight, double points = 9.75)
{
    auto box = std::make_unique<PictureBox>();
    box->resize(width, height);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    box->setFont(font);
    return box;
}

// The colour of one pixel row of a gradient `height` rows high: band k counted from the
// bottom has start + (k - 1) x band x D / height, the lowest two the start colour.
Rgb gradientRow(int row, int height, Rgb start, Rgb end)
{
    const int band = std::max(1, height / 255);
    const int k = (height - 1 - row) / band;
    const int rows = std::max(0, k - 1) * band;
    auto one = [&](int s, int e) { return int(basic::roundHalfEven(s + double(rows) * (e - s) / height)); };
    return {one(start.r, end.r), one(start.g, end.g), one(start.b, end.b)};
}

bool isInk(QRgb p)
{
    return qRed(p) >= 0xE0 && qGreen(p) >= 0xE0 && qBlue(p) >= 0xE0;
}

// The smallest rectangle holding every white pixel of the drawing within `area`.
QRect inkBox(const PictureBox &box, QRect area = QRect())
{
    const QImage &image = box.drawing();
    if (area.isNull())
        area = image.rect();
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

int inkCount(const PictureBox &box)
{
    int n = 0;
    const QImage &image = box.drawing();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The strip's caption font as the painter should make it: whole points at the box's dots
// per inch.
QFont captionFont(const PictureBox &box, int points, bool bold = true)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(int(std::lround(points * box.logicalDpiY() / 72.0)));
    font.setBold(bold);
    return font;
}

TEST(GradientCaptionPainter, GradientBandsRunFromTheStartColourAtTheBottomTowardsTheEndColour)
{
    struct Row {
        int row;
        Rgb colour;
    };
    struct Case {
        const char *what;
        int height;
        Rgb start, end;
        std::vector<Row> rows; // worked out by hand
    };
    const Case cases[] = {
        {"221 rows, band 1: the top row is start + 219 x D / 221", 221, {10, 200, 30}, {250, 20, 130},
            {{0, {248, 22, 129}}, {219, {10, 200, 30}}, {220, {10, 200, 30}}, {218, {11, 199, 30}}}},
        {"600 rows, band 2: rows pair up, the top pair is start + 596 x D / 600", 600, {10, 200, 30},
            {250, 20, 130},
            {{0, {248, 21, 129}}, {1, {248, 21, 129}}, {596, {10, 200, 30}}, {599, {10, 200, 30}}}},
        {"the end darker than the start", 221, {240, 200, 100}, {10, 50, 0},
            {{0, {12, 51, 1}}, {220, {240, 200, 100}}, {219, {240, 200, 100}}}},
        // Band 151 (rows 296, 297) lies exactly halfway: 1.5 rounds to 2 and 2.5 to 2.
        {"halves round to the even neighbour", 600, {1, 2, 0}, {2, 3, 0},
            {{296, {2, 2, 0}}, {298, {1, 2, 0}}}},
        // 7 x 45 / 10 is exactly 31.5 only when multiplied before dividing.
        {"halves of steps that do not divide evenly", 10, {0, 1, 0}, {45, 46, 0},
            {{1, {32, 32, 0}}, {2, {27, 28, 0}}}},
        {"one row high: the start colour", 1, {90, 80, 70}, {0, 0, 255}, {{0, {90, 80, 70}}}},
        {"the same colour at both ends", 300, {7, 7, 7}, {7, 7, 7}, {{0, {7, 7, 7}}, {299, {7, 7, 7}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto box = strip(kStripWidth, c.height);
        cLogo logo;
        logo.setDrawingObject(box.get());
        logo.setStartColor(rgbNumber(c.start.r, c.start.g, c.start.b));
        logo.setEndColor(rgbNumber(c.end.r, c.end.g, c.end.b));
        // Paint over whatever the colour changes drew, so only this Draw can clear it.
        box->drawing().fill(kMarker);
        logo.Draw();

        ASSERT_EQ(box->drawing().size(), QSize(kStripWidth, c.height));
        for (const Row &r : c.rows)
            EXPECT_EQ(rgbAt(*box, kStripWidth - 1, r.row), r.colour) << "row " << r.row;
        // Every row is painted, right across the strip, in its band's colour.
        for (int y = 0; y < c.height; ++y) {
            const Rgb expected = gradientRow(y, c.height, c.start, c.end);
            for (int x : {0, kStripWidth / 2, kStripWidth - 1})
                ASSERT_EQ(rgbAt(*box, x, y), expected) << "row " << y << " column " << x;
        }
    }
}

TEST(GradientCaptionPainter, BandHeightIsAtLeastOneRowAndGrowsPast255Rows)
{
    struct Case {
        int height;
        int band;
    };
    for (const Case c :
        {Case {221, 1}, Case {255, 1}, Case {509, 1}, Case {510, 2}, Case {600, 2}, Case {800, 3}}) {
        SCOPED_TRACE(c.height);
        auto box = strip(4, c.height);
        cLogo logo;
        logo.setDrawingObject(box.get());
        logo.setEndColor(rgbNumber(255, 255, 255));
        // Rows change colour only at the bands' lower edges, counted from the bottom.
        int changes = 0;
        for (int y = c.height - 1; y > 0; --y) {
            if (rgbAt(*box, 0, y - 1) != rgbAt(*box, 0, y)) {
                ++changes;
                EXPECT_EQ((c.height - y) % c.band, 0) << "a change above row " << y;
            }
        }
        EXPECT_GT(changes, 100);
    }
}

TEST(GradientCaptionPainter, StartsBlackTowardsTheButtonFaceAndTakesSystemColours)
{
    cLogo logo;
    EXPECT_EQ(logo.StartColor(), 0);
    EXPECT_EQ(logo.EndColor(), static_cast<int32_t>(0x8000000FU));

    const QPalette palette = QApplication::palette();
    auto topOf = [](const QColor &end) {
        auto one = [](int e) { return int(basic::roundHalfEven(219.0 * e / 221)); };
        return Rgb {one(end.red()), one(end.green()), one(end.blue())};
    };

    auto box = strip();
    logo.setDrawingObject(box.get());
    logo.Draw();
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), topOf(palette.color(QPalette::Button))) << "the button face";
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 220), (Rgb {0, 0, 0}));

    struct Case {
        uint32_t colour;
        QColor end;
    };
    const Case cases[] = {
        {0x8000000DU, palette.color(QPalette::Highlight)}, {0x80000005U, palette.color(QPalette::Base)},
        {0x80000012U, palette.color(QPalette::ButtonText)},
        {0x80000063U, QColor(Qt::black)}, // no such system colour
        {0x12345678U, QColor(Qt::black)}, // no colour at all
        {0x020000FFU, QColor(Qt::red)}, // a palette-matched colour: its own red
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colour);
        logo.setStartColor(rgbNumber(1, 2, 3));
        logo.setEndColor(static_cast<int32_t>(c.colour));
        logo.setStartColor(0);
        EXPECT_EQ(logo.EndColor(), static_cast<int32_t>(c.colour));
        EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), topOf(c.end));
    }
}

TEST(GradientCaptionPainter, OnlyANewColourRedrawsAndItDoesSoAtOnce)
{
    auto box = strip();
    cLogo logo;
    logo.setEndColor(rgbNumber(0, 64, 64)); // no target yet: nothing to draw into
    logo.setCaption(QStringLiteral("Group 1"));
    logo.setSecondCaption(QStringLiteral("00.00"));
    box->cls();
    box->drawing().fill(kMarker);
    logo.setDrawingObject(box.get());
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), rgbOf(kMarker)) << "pointing at a box draws nothing";
    logo.setCaption(QStringLiteral("Group 2"));
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), rgbOf(kMarker)) << "a caption alone draws nothing";

    logo.setEndColor(rgbNumber(0, 64, 64));
    logo.setStartColor(0);
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), rgbOf(kMarker)) << "the colours it already has draw nothing";
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 220), rgbOf(kMarker));

    logo.setEndColor(rgbNumber(0, 0, 221));
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), (Rgb {0, 0, 219})) << "a new end colour draws at once";
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 220), (Rgb {0, 0, 0}));
    EXPECT_GT(inkCount(*box), 0) << "with the captions";

    // Drawing again paints the same picture.
    const QImage first = box->drawing().copy();
    box->drawing().fill(kMarker);
    logo.Draw();
    EXPECT_EQ(box->drawing(), first);

    box->drawing().fill(kMarker);
    logo.setStartColor(rgbNumber(221, 0, 0));
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 220), (Rgb {221, 0, 0})) << "a new start colour draws at once";
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), (Rgb {2, 0, 219}));
}

TEST(GradientCaptionPainter, TheCaptionsRunUpTheStripFromNearTheBottomAndTheTopSixth)
{
    const QFont font = captionFont(*strip(), 10);
    const QFontMetrics metrics(font);
    const int cell = metrics.height();
    const QString name = QStringLiteral("Group 1");
    const QString time = QStringLiteral("00.00");
    const int nameLength = metrics.horizontalAdvance(name);
    const int timeLength = metrics.horizontalAdvance(time);
    const int timeStart = 37; // 221 / 6 = 36.8

    auto drawn = [](const QString &first, const QString &second) {
        auto box = strip();
        cLogo logo;
        logo.setCaption(first);
        logo.setSecondCaption(second);
        logo.setDrawingObject(box.get());
        logo.setEndColor(rgbNumber(0, 64, 64));
        return box;
    };

    {
        SCOPED_TRACE("the group name alone");
        auto box = drawn(name, QString());
        const QRect ink = inkBox(*box);
        ASSERT_FALSE(ink.isNull());
        // It starts 8 pixels above the bottom edge and reads upwards, its line to the right
        // of column 5.
        EXPECT_LE(ink.bottom(), kStripHeight - 8 + 1);
        EXPECT_GE(ink.bottom(), kStripHeight - 8 - 4);
        EXPECT_GE(ink.top(), kStripHeight - 8 - nameLength - 1);
        EXPECT_LE(ink.top(), kStripHeight - 8 - nameLength + 6);
        EXPECT_GE(ink.left(), 5);
        EXPECT_LE(ink.right(), 5 + cell);
        EXPECT_GT(ink.height(), 3 * ink.width());
    }
    {
        SCOPED_TRACE("the crossfade time alone");
        auto box = drawn(QString(), time);
        const QRect ink = inkBox(*box);
        ASSERT_FALSE(ink.isNull());
        EXPECT_LE(ink.bottom(), timeStart + 1);
        EXPECT_GE(ink.bottom(), timeStart - 4);
        EXPECT_GE(ink.top(), timeStart - timeLength - 1);
        EXPECT_GE(ink.left(), 5);
        EXPECT_LE(ink.right(), 5 + cell);
        EXPECT_LE(ink.bottom(), kStripHeight / 6 + 2) << "in the top sixth";
    }
    {
        SCOPED_TRACE("both, as the submaster window draws them");
        auto box = drawn(name, QStringLiteral("Xtime"));
        EXPECT_FALSE(inkBox(*box, QRect(0, kStripHeight - 8 - nameLength, kStripWidth, nameLength)).isNull());
        EXPECT_FALSE(inkBox(*box, QRect(0, 0, kStripWidth, timeStart)).isNull());
        // Nothing between them, and nothing over the bottom eight rows or left of column 5.
        EXPECT_TRUE(
            inkBox(*box, QRect(0, timeStart + 2, kStripWidth, kStripHeight - 8 - nameLength - timeStart - 4))
                .isNull());
        EXPECT_TRUE(inkBox(*box, QRect(0, kStripHeight - 6, kStripWidth, 6)).isNull());
        EXPECT_TRUE(inkBox(*box, QRect(0, 0, 5, kStripHeight)).isNull());
        box->show();
        const QString shot = test::saveWindowShot(box.get(), QStringLiteral("group-name-strip"));
        EXPECT_TRUE(QFileInfo::exists(shot)) << shot.toStdString();
    }
}

TEST(GradientCaptionPainter, ACaptionLongerThanTheStripIsCutAtTheTopEdge)
{
    auto box = strip();
    cLogo logo;
    logo.setCaption(QStringLiteral("A group name far longer than the strip is high ").repeated(40));
    logo.setSecondCaption(QStringLiteral("12345678901234567890"));
    logo.setDrawingObject(box.get());
    logo.setEndColor(rgbNumber(64, 0, 0));

    EXPECT_EQ(box->drawing().size(), QSize(kStripWidth, kStripHeight));
    const QRect ink = inkBox(*box);
    EXPECT_LE(ink.top(), 1) << "the text runs to the top edge";
    EXPECT_GE(ink.bottom(), kStripHeight - 12);
    // The gradient is still there beside the text.
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), (Rgb {63, 0, 0}));
}

TEST(GradientCaptionPainter, TheCaptionsTakeTheSizeAndWeightOfTheBoxFont)
{
    auto inkOf = [](double points, bool bold, const QString &family = QStringLiteral("Arial")) {
        auto box = strip(60, kStripHeight, points);
        QFont font = box->font();
        font.setBold(bold);
        font.setFamily(family);
        box->setFont(font);
        cLogo logo;
        logo.setCaption(QStringLiteral("00"));
        logo.setDrawingObject(box.get());
        logo.setEndColor(rgbNumber(0, 0, 64));
        return std::make_pair(inkBox(*box), inkCount(*box));
    };
    const auto [small, smallInk] = inkOf(9.75, true);
    const auto [large, largeInk] = inkOf(24, true);
    const auto [light, lightInk] = inkOf(9.75, false);
    // A digit stands about seven tenths of the font's pixel height: 13 and 32 pixels.
    EXPECT_GE(small.width(), 7);
    EXPECT_LE(small.width(), 12);
    EXPECT_GE(large.width(), 19);
    EXPECT_LE(large.width(), 27);
    EXPECT_GT(smallInk, lightInk) << "bold draws heavier strokes";
    EXPECT_GT(lightInk, 0);

    // A face name of any length still writes the captions (in the nearest face there is).
    const auto [longName, longNameInk]
        = inkOf(9.75, true, QStringLiteral("A Face Whose Name Runs Past Thirty-Two Characters"));
    EXPECT_GT(longNameInk, 0);
    EXPECT_FALSE(longName.isNull());
}

TEST(GradientCaptionPainter, ADrawingMadeWhileTheBoxIsHiddenShowsWhenItIsShown)
{
    // The submaster window lays out and draws its strips hidden, then shows them.
    QWidget window;
    window.resize(200, 300);
    auto *box = new PictureBox(&window);
    box->hide();
    box->setGeometry(10, 10, kStripWidth, kStripHeight);
    cLogo logo;
    logo.setDrawingObject(box);
    logo.setEndColor(rgbNumber(0, 0, 221));
    window.show();
    box->show();
    ASSERT_EQ(box->drawing().size(), QSize(kStripWidth, kStripHeight));
    EXPECT_EQ(rgbAt(*box, kStripWidth - 1, 0), (Rgb {0, 0, 219}));
    EXPECT_EQ(QColor(box->grab().toImage().pixel(kStripWidth - 1, 0)), QColor(0, 0, 219));
}

TEST(GradientCaptionPainter, WithoutATargetOrWithoutRowsNothingIsDrawn)
{
    cLogo logo;
    logo.setCaption(QStringLiteral("Group 1"));
    logo.Draw();
    logo.setStartColor(rgbNumber(1, 2, 3));
    logo.setEndColor(rgbNumber(4, 5, 6));
    EXPECT_EQ(logo.StartColor(), rgbNumber(1, 2, 3));
    EXPECT_EQ(logo.EndColor(), rgbNumber(4, 5, 6));

    for (const QSize size : {QSize(kStripWidth, 0), QSize(0, kStripHeight), QSize(0, 0)}) {
        SCOPED_TRACE(size.width() * 1000 + size.height());
        auto box = strip(size.width(), size.height());
        logo.setDrawingObject(box.get());
        logo.Draw();
        logo.setEndColor(logo.EndColor() + 1);
        EXPECT_TRUE(box->drawing().isNull() || box->drawing().size().isEmpty());
    }
}

} // namespace

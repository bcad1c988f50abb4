// The pixel matrix's pictures in memory: the split of packed colours, linear and circular
// gradients drawn pixel for pixel, and the rotation and zoom of a picture with its key
// colour and opacity in four-place fixed point.
#include "effects/matrix/model/ModRotateImage.h"
#include "effects/matrix/model/modGradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill::matrix {
namespace {

// Colours are packed with red in the low byte, then green, then blue: 65280 is 255 * 256, and
// 8421504 has 128 in all three bytes.
constexpr int32_t kRed = 255;
constexpr int32_t kBlue = 16711680;
constexpr int32_t kGreen = 65280;
constexpr int32_t kGrey = 8421504;

TEST(LongToRgbTest, GivesTheThreeBytesBackForEveryColour)
{
    // Runs through all 16,777,216 colours, so it uses a plain comparison and asserts only on a
    // mismatch; FAIL then leaves the test at the first wrong colour. Blue needs no mask because c
    // has no bits above the third byte.
    for (int32_t c = 0; c <= 16777215; ++c) {
        const Channels ch = longToRGB(c);
        if (ch.red != (c & 0xFF) || ch.green != ((c >> 8) & 0xFF) || ch.blue != (c >> 16)) {
            FAIL() << "colour " << c;
        }
    }
    EXPECT_EQ(longToRGB(16777215), (Channels {255, 255, 255}));
    EXPECT_EQ(longToRGB(255), (Channels {255, 0, 0}));
}

// The last entry, at position -1, ends the list and adds no colour to the gradient.
std::vector<GradientPointer> redToBlue()
{
    return {{kRed, 0}, {kBlue, 100}, {0, -1}};
}

TEST(GradientTest, RedToBlueAtAngleZeroRunsInUprightLinesOfTwoPointFiveFiveASteps)
{
    // A width of 101 makes x equal to the gradient position 0..100, so each column changes by 255
    // / 100 = 2.55. At x = 20 that is red 204 and blue 51. An empty return text means the drawing
    // succeeded.
    Raster picture(101, 4);
    EXPECT_TRUE(drawGradient(picture, redToBlue(), GradientStyle::Linear, 0, 0, 0).isEmpty());
    for (int32_t x = 0; x <= 100; ++x) {
        const int32_t red = int32_t(std::nearbyint(255 - 2.55 * x));
        const int32_t blue = int32_t(std::nearbyint(2.55 * x));
        for (int32_t y = 0; y < 4; ++y)
            ASSERT_EQ(picture.pixel(x, y), rgb(red, 0, blue)) << x << "," << y;
    }
}

TEST(GradientTest, TheAngleTurnsTheGradientAndOneEntryFillsThePicture)
{
    struct Case {
        float angle;
        int32_t x, y; // a pixel near one end
        int32_t colour;
    };
    // 180 draws blue on the left, 270 blue at the top, 90 red at the top; -90 is 270.
    const Case cases[] = {{180, 0, 5, kBlue}, {180, 20, 5, kRed}, {270, 5, 0, kBlue}, {270, 5, 20, kRed},
        {90, 5, 0, kRed}, {90, 5, 20, kBlue}, {-90, 5, 0, kBlue}, {0, 0, 5, kRed}};
    // Every case draws on a fresh picture, so a pixel cannot pass because of an earlier angle.
    for (const Case &c : cases) {
        Raster picture(21, 21);
        drawGradient(picture, redToBlue(), GradientStyle::Linear, c.angle, 0, 0);
        EXPECT_EQ(picture.pixel(c.x, c.y), c.colour) << c.angle << " at " << c.x << "," << c.y;
    }

    // The same picture takes both fills, so the second one has to cover every green pixel the
    // first left behind.
    Raster one(6, 3);
    drawGradient(one, {{kGreen, 30}, {0, -1}}, GradientStyle::Linear, 0, 0, 0);
    EXPECT_EQ(one, Raster(6, 3, kGreen)) << "one stop is added at 0 and 100 in its colour";
    drawGradient(one, {{kGrey, 50}}, GradientStyle::Linear, 0, 0, 0);
    EXPECT_EQ(one, Raster(6, 3, kGrey)) << "a list of one entry is the background";
}

TEST(GradientTest, ALeaningGradientTooLongForItsLineCounterFailsWithOverflow)
{
    // At 179.4 the lines lean 0.6 degrees from upright instead of standing straight as they do at
    // 180. The failure comes back as the returned text, not as an exception, so callers must check
    // it.
    Raster picture(400, 10);
    EXPECT_EQ(drawGradient(picture, redToBlue(), GradientStyle::Linear, 179.4f, 0, 0), "Overflow");
}

TEST(GradientTest, CircularRunsFromTheOutsideToTheCentreAboutTheMiddle)
{
    Raster picture(10, 10);
    // Centre (4.5, 4): radius 6, the farthest edge straight across.
    drawGradient(picture, redToBlue(), GradientStyle::Circular, 0, 0, 0);
    // The corner (0, 0) is sqrt(4.5 * 4.5 + 4 * 4), about 6.02, from the centre and just outside
    // radius 6. Pixel (4, 9) is about 5.02 away, roughly position 16 of 100, so it is mixed but
    // mostly red.
    EXPECT_EQ(picture.pixel(4, 4), kBlue) << "position 100 is the centre";
    EXPECT_EQ(picture.pixel(0, 0), kRed) << "the corners beyond the radius keep the first colour";
    EXPECT_EQ(picture.pixel(9, 9), kRed);
    const Channels edge = longToRGB(picture.pixel(4, 9));
    EXPECT_GT(edge.red, edge.blue) << "the outer ring is nearer the first colour";
}

// Red gives the column and green the row, so a copied pixel tells where it came from: (3, 2) is
// 31, 21, 7. Green is at least 1, so no pixel equals the key colour used below. Coordinates must
// stay at 25 or less, as 10 * 26 + 1 would exceed a byte.
Raster numbered(int32_t w, int32_t h)
{
    Raster r(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            r.setPixel(x, y, rgb(10 * x + 1, 10 * y + 1, 7));
    return r;
}

TEST(RotateImageTest, AtAngleZeroTheSourceShowsInTheMiddleBarItsLastColumnAndRow)
{
    // The square's side is the diagonal of the 5 x 5 source, room enough for any angle, and (7 -
    // 5) / 2 = 1 is the margin. Source columns and rows 0..3 land on 1..4, while index 4 is not
    // drawn.
    const Raster source = numbered(5, 5);
    Raster dest(9, 9, kGrey);
    // Square of floor(sqrt(50)) = 7 at (0, 0); the source 1 pixel in.
    rotateImage(dest, {}, 4, 4, source, 16711935, Fixed4::fromWhole(1), Fixed4::fromWhole(1));
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            const bool shown = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            ASSERT_EQ(dest.pixel(x, y), shown ? source.pixel(x - 1, y - 1) : kGrey) << x << "," << y;
        }
    }
}

TEST(RotateImageTest, KeyColourOrNoOpacityLeavesTheDestination)
{
    const Raster keyed(5, 5, 16711935);
    // One destination serves all three calls and is compared after each, so a stray pixel points
    // to the call that drew it: key colour, then opacity 0, then zoom 0.
    Raster dest(9, 9, kGrey);
    rotateImage(
        dest, Fixed4::fromDouble(0.3), 4, 4, keyed, 16711935, Fixed4::fromWhole(1), Fixed4::fromWhole(1));
    EXPECT_EQ(dest, Raster(9, 9, kGrey));
    rotateImage(dest, Fixed4::fromDouble(0.3), 4, 4, numbered(5, 5), 16711935, {}, Fixed4::fromWhole(1));
    EXPECT_EQ(dest, Raster(9, 9, kGrey));
    rotateImage(dest, {}, 4, 4, numbered(5, 5), 16711935, Fixed4::fromWhole(1), {});
    EXPECT_EQ(dest, Raster(9, 9, kGrey)) << "a zoom of 0 draws nothing";
}

TEST(RotateImageTest, ARightAngleTurnsCounterClockwiseAboutTheSourceMiddle)
{
    // About (2, 2) of a 5 x 5 source: the square is 7 wide at (0, 0), the source 1 pixel in.
    const Raster source = numbered(5, 5);
    // 1.5708 is a quarter turn in radians to the four places Fixed4 holds. Unturned, (3, 2) would
    // show source (2, 1), so these pixels tell a turn from a plain copy, and also one direction
    // from the other.
    Raster dest(7, 7, kGrey);
    rotateImage(
        dest, Fixed4::fromDouble(1.5708), 3, 3, source, 16711935, Fixed4::fromWhole(1), Fixed4::fromWhole(1));
    EXPECT_EQ(dest.pixel(3, 3), source.pixel(2, 2)) << "the centre stays";
    EXPECT_EQ(dest.pixel(3, 2), source.pixel(3, 2)) << "right of the centre lands above it";
    EXPECT_EQ(dest.pixel(2, 3), source.pixel(2, 1)) << "above the centre lands left of it";
}

TEST(RotateImageTest, ZoomTwoDoublesTheSquareAndThePicture)
{
    const Raster source = numbered(5, 5);
    Raster dest(20, 20, kGrey);
    // Square 14 at (3, 3); source 4.5 -> 4 pixels in; c = 0.5.
    rotateImage(dest, {}, 10, 10, source, 16711935, Fixed4::fromWhole(1), Fixed4::fromWhole(2));
    // Output pixel (px, py) of the square samples the source at ((px - 4 - 2) / 2 + 2, ...).
    EXPECT_EQ(dest.pixel(3 + 6, 3 + 6), source.pixel(2, 2));
    // With px = 6 the formula gives source column 2, and with px = 8 it gives (8 - 6) / 2 + 2 = 3.
    EXPECT_EQ(dest.pixel(3 + 8, 3 + 6), source.pixel(3, 2)) << "two pixels of the result per source pixel";
    // Here px = 7 gives column 2.5, so columns 2 and 3 weigh the same: red is (21 + 31) / 2 = 26.
    const Channels between = longToRGB(dest.pixel(3 + 7, 3 + 6));
    EXPECT_EQ(between.red, 26) << "half way between 21 and 31";
    EXPECT_EQ(dest.pixel(2, 2), kGrey) << "outside the square";
}

TEST(FixedPointTest, ProductsRoundToFourPlacesHalvesToEven)
{
    EXPECT_EQ((Fixed4 {5} * Fixed4 {5000}).count, 2) << "0.00025 goes to 0.0002";
    EXPECT_EQ((Fixed4 {15} * Fixed4 {5000}).count, 8) << "0.00075 goes to 0.0008";
    EXPECT_EQ((Fixed4 {-5} * Fixed4 {5000}).count, -2);
    EXPECT_EQ(Fixed4::fromDouble(1.23456).count, 12346);
}

} // namespace
} // namespace quill::matrix

#include "platform/model/Twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quill;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The windows size themselves from these at compile time.
static_assert(twips::toPixelsTruncated(6030) == 402);
static_assert(twips::toPixelsRounded(7.5) == 1);
static_assert(twips::toPixelsFloor(-1) == -1);
static_assert(twips::toPixelsCeil(1) == 1);
static_assert(twips::fromPixels(10) == 150);

struct Case {
    double twips;
    int truncated;
    int rounded;
    int floor;
    int ceil;
};

// Edges of one pixel either side of zero, the halves between pixels, and values that
// are not whole twips (scaled places, mouse positions).
const Case kCases[] = {
    {0, 0, 0, 0, 0},
    {1, 0, 0, 0, 1},
    {7, 0, 0, 0, 1},
    {7.5, 0, 1, 0, 1}, // half a pixel: away from zero
    {8, 0, 1, 0, 1},
    {14, 0, 1, 0, 1},
    {15, 1, 1, 1, 1},
    {16, 1, 1, 1, 2},
    {22.5, 1, 2, 1, 2}, // 1.5 pixels
    {37.5, 2, 3, 2, 3}, // 2.5 pixels: 3, where half-to-even would give 2
    {29.9, 1, 2, 1, 2},
    {-1, 0, 0, -1, 0},
    {-7, 0, 0, -1, 0},
    {-7.5, 0, -1, -1, 0},
    {-8, 0, -1, -1, 0},
    {-15, -1, -1, -1, -1},
    {-16, -1, -1, -2, -1},
    {-20, -1, -1, -2, -1},
    {-22.5, -1, -2, -2, -1},
    {-37.5, -2, -3, -3, -2},
    {6030, 402, 402, 402, 402},
    {1170, 78, 78, 78, 78},
    {11715, 781, 781, 781, 781},
};

} // namespace

TEST(TwipsTest, OnePixelIsFifteenTwipsOfAnInch)
{
    EXPECT_EQ(twips::kPerInch, 1440);
    EXPECT_EQ(twips::kPerPixel, 15);
    EXPECT_EQ(twips::fromPixels(0), 0);
    EXPECT_EQ(twips::fromPixels(-3), -45);
    EXPECT_EQ(twips::fromPixels(769), 11535);
    EXPECT_DOUBLE_EQ(twips::fromPixels(1.5), 22.5);
    EXPECT_DOUBLE_EQ(twips::fromPixels(-0.25), -3.75);
    EXPECT_DOUBLE_EQ(twips::inPixels(22.5), 1.5);
    EXPECT_DOUBLE_EQ(twips::inPixels(-7), -7.0 / 15.0);
}

TEST(TwipsTest, EachRoundingAtTheEdgesOfAPixel)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twips::toPixelsTruncated(c.twips), c.truncated);
        EXPECT_EQ(twips::toPixelsRounded(c.twips), c.rounded);
        EXPECT_EQ(twips::toPixelsFloor(c.twips), c.floor);
        EXPECT_EQ(twips::toPixelsCeil(c.twips), c.ceil);
    }
}

// The windows used integer division, std::lround, std::floor and std::ceil before; every
// quarter twip over a few hundred pixels either side of zero must come out as they did.
TEST(TwipsTest, AgreesWithTheRoundingTheWindowsUsedBefore)
{
    for (int quarter = -6000 * 4; quarter <= 6000 * 4; ++quarter) {
        const double t = quarter / 4.0;
        const double p = t / 15.0;
        ASSERT_EQ(twips::toPixelsTruncated(t), static_cast<int>(p)) << t;
        ASSERT_EQ(twips::toPixelsRounded(t), static_cast<int>(std::lround(p))) << t;
        ASSERT_EQ(twips::toPixelsFloor(t), static_cast<int>(std::floor(p))) << t;
        ASSERT_EQ(twips::toPixelsCeil(t), static_cast<int>(std::ceil(p))) << t;
        if (quarter % 4 == 0) {
            const int whole = quarter / 4;
            ASSERT_EQ(twips::toPixelsTruncated(whole), whole / 15) << whole;
        }
    }
}

TEST(TwipsTest, WholePixelsComeBackUnchangedWhateverTheRounding)
{
    for (int px = -2000; px <= 2000; ++px) {
        const int t = twips::fromPixels(px);
        ASSERT_EQ(twips::toPixelsTruncated(t), px);
        ASSERT_EQ(twips::toPixelsRounded(t), px);
        ASSERT_EQ(twips::toPixelsFloor(t), px);
        ASSERT_EQ(twips::toPixelsCeil(t), px);
    }
}

// A corrupt stored place must give a defined size, not undefined behaviour.
TEST(TwipsTest, PlacesBeyondTheRangeOfIntSaturateAndNotANumberIsZero)
{
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (auto convert :
        {&twips::toPixelsTruncated, &twips::toPixelsRounded, &twips::toPixelsFloor, &twips::toPixelsCeil}) {
        EXPECT_EQ(convert(huge), kMax);
        EXPECT_EQ(convert(inf), kMax);
        EXPECT_EQ(convert(-huge), kMin);
        EXPECT_EQ(convert(-inf), kMin);
        EXPECT_EQ(convert(nan), 0);
    }
    // The last whole pixels of the range are still exact.
    EXPECT_EQ(twips::toPixelsTruncated(double(kMax) * 15), kMax);
    EXPECT_EQ(twips::toPixelsRounded(double(kMin) * 15), kMin);
    EXPECT_EQ(twips::toPixelsFloor(double(kMin) * 15 - 1), kMin);
    EXPECT_EQ(twips::toPixelsCeil(double(kMax) * 15 + 1), kMax);
}

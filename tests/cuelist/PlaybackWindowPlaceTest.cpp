// Where a playback window shown for the first time stands among those already shown: down
// a cascade that keeps every window's head (its title bar and transport row) in sight, and
// back to the top, a title bar lower each round, once the column is full.
#include "cuelist/model/PlaybackWindowPlace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace quill::playbackPlaces {
namespace {

// A column 160 pixels taller than the window, as beside the palette at 1280 x 1024.
constexpr int kStep = 66;
constexpr int kTitle = 24;
const QRect kFirst(634, 0, 640, 362);
constexpr int kLowestTop = 157;

QRect at(int top, int left = kFirst.left())
{
    return QRect(QPoint(left, top), kFirst.size());
}

TEST(PlaybackWindowPlaceTest, DownTheColumnHeadsInSightThenWrappingBackNeverOntoAnother)
{
    struct Case {
        const char *what;
        std::vector<QRect> others;
        QRect expected;
    };
    const Case cases[] = {
        {"the first window", {}, at(0)},
        {"a window elsewhere, clear of the column", {QRect(0, 600, 640, 362)}, at(0)},
        {"the second: a head lower", {at(0)}, at(66)},
        {"the third", {at(0), at(66)}, at(132)},
        {"the top place moved away by the operator: free again, no head below it", {at(66 + 362)}, at(0)},
        {"the column full: back to the top, a title bar lower", {at(0), at(66), at(132)}, at(24)},
        {"the next round's places taken in turn", {at(0), at(66), at(132), at(24), at(90)}, at(156)},
        {"a window dragged over the column's top: the first place clear of its head", {at(10)}, at(132)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect place = cascadePlace(kFirst, kLowestTop, c.others, kStep, kTitle);
        EXPECT_EQ(place, c.expected);
        EXPECT_LE(place.top(), kLowestTop) << "below the column";
        for (const QRect &o : c.others)
            EXPECT_NE(place.topLeft(), o.topLeft());
    }
}

TEST(PlaybackWindowPlaceTest, EveryPlaceOfEveryRoundIsUsedOnceBeforeAnyIsTakenTwice)
{
    std::vector<QRect> shown;
    for (int n = 0; n < 40; ++n) {
        const QRect place = cascadePlace(kFirst, kLowestTop, shown, kStep, kTitle);
        const bool taken = std::any_of(shown.cbegin(), shown.cend(),
            [&place](const QRect &o) { return o.topLeft() == place.topLeft(); });
        if (taken) {
            // Every top from 0 to the lowest on the rounds' grid was used first.
            EXPECT_EQ(shown.size(), size_t(kLowestTop / std::gcd(kStep, kTitle) + 1));
            EXPECT_EQ(place, kFirst);
            return;
        }
        EXPECT_EQ(place.left(), kFirst.left());
        EXPECT_EQ(place.size(), kFirst.size());
        shown.push_back(place);
    }
    ADD_FAILURE() << "no place was taken twice in 40 windows";
}

TEST(PlaybackWindowPlaceTest, AColumnNoTallerThanTheWindowHasItsOnePlace)
{
    EXPECT_EQ(cascadePlace(kFirst, 0, {at(0)}, kStep, kTitle), kFirst);
    EXPECT_EQ(cascadePlace(kFirst, -20, {}, kStep, kTitle), kFirst);
    EXPECT_EQ(cascadePlace(kFirst, kLowestTop, {at(0)}, 0, kTitle), kFirst);
}

// The column beside the palette at 1280 x 1024 (as kFirst) over a layout whose icons
// (86 x 65 pixels, in rows from the layout's top left at 634) the patch put there.
TEST(PlaybackWindowPlaceTest, TheColumnStartsBelowTheIconsInItsWidthWhereAWholeWindowStillFits)
{
    constexpr int kGap = 6;
    const auto icon = [](int left, int top) { return QRect(left, top, 86, 65); };
    struct Case {
        const char *what;
        std::vector<QRect> icons;
        int expectedTop;
    };
    const Case cases[] = {
        {"no icons", {}, 0},
        {"four heads in the layout's first row", {icon(640, 10), icon(730, 10), icon(820, 10), icon(910, 10)},
            10 + 65 + kGap},
        {"the lowest of two rows counts", {icon(640, 10), icon(640, 80)}, 80 + 65 + kGap},
        {"an icon left of the column, over the palette's room", {icon(500, 10)}, 0},
        {"an icon right of the column", {icon(kFirst.right() + 1, 10)}, 0},
        {"an icon touching the column's left edge by one pixel", {icon(kFirst.left() - 85, 10)},
            10 + 65 + kGap},
        {"an icon below the panel, out of the column", {icon(640, kLowestTop + kFirst.height())}, 0},
        {"icons down to where the window just fits", {icon(640, kLowestTop - 65 - kGap)}, kLowestTop},
        {"one pixel lower: no whole window below them, the column's top",
            {icon(640, kLowestTop - 65 - kGap + 1)}, 0},
        {"a layout full of icons down the column", {icon(640, 10), icon(640, 200), icon(640, 420)}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect place = firstPlaceBelowIcons(kFirst, kLowestTop, c.icons, kGap);
        EXPECT_EQ(place, at(c.expectedTop));
        if (place != kFirst) {
            for (const QRect &i : c.icons)
                EXPECT_FALSE(place.intersects(i)) << "over an icon at " << i.left() << "," << i.top();
        }
    }
    // A column no taller than the window keeps its one place.
    EXPECT_EQ(firstPlaceBelowIcons(kFirst, -20, {icon(640, 10)}, kGap), kFirst);
}

// Below the icons the cascade runs as from the column's top: heads in sight down to the
// lowest place, then the next round a title bar lower, never covering an icon.
TEST(PlaybackWindowPlaceTest, BelowTheIconsTheCascadeKeepsToTheRoomLeft)
{
    const std::vector<QRect> icons {QRect(640, 10, 86, 65)};
    const QRect top = firstPlaceBelowIcons(kFirst, kLowestTop, icons, 6);
    ASSERT_EQ(top, at(81));
    std::vector<QRect> shown;
    for (int n = 0; n < 4; ++n) {
        shown.push_back(cascadePlace(top, kLowestTop, shown, kStep, kTitle));
        EXPECT_FALSE(shown.back().intersects(icons.front())) << "window " << n + 1;
        EXPECT_LE(shown.back().top(), kLowestTop) << "window " << n + 1;
    }
    EXPECT_EQ(shown, (std::vector<QRect> {at(81), at(147), at(105), at(129)}));
}

} // namespace
} // namespace quill::playbackPlaces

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

} // namespace
} // namespace quill::playbackPlaces

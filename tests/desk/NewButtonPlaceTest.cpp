// Where a new button lands on a desk page: the corner when it is free, the nearest free
// place of the grid otherwise; and where a stored place stands on a desk smaller than the
// one it was laid out on.
#include "desk/model/NewButtonPlace.h"

#include <QRect>
#include <gtest/gtest.h>

namespace quill::deskPages {
namespace {

// Checks where buttons are put, using square buttons of 1125 on a desk of 12,000 by 7,200. Places
// of the grid are 1200 apart, which leaves 75 between neighbours, and the corner lies one such
// step in from the right and bottom edges.
constexpr int kSize = 1125;
const QSize kDesk(12000, 7200); // corner at left 10,800, top 6,000

struct Case {
    const char *what;
    std::vector<QPoint> taken;
    QPoint expected;
};

TEST(NewButtonPlaceTest, TheCornerWhenFreeElseTheNearestFreePlace)
{
    const QPoint corner(10800, 6000);
    // At equal distance the place to the left wins over the one above. The button at 10500, 5800
    // reaches down to 6925 and also covers part of the place above the corner, which ends at 5925,
    // so the nearest free place is two steps left, at 8400.
    const std::vector<Case> cases {
        {"an empty page", {}, corner},
        {"buttons elsewhere", {{0, 0}, {1200, 0}}, corner},
        {"one in the corner: the next to its left", {corner}, {9600, 6000}},
        {"the corner and the place left of it taken: the one above is nearer", {corner, {9600, 6000}},
            {10800, 4800}},
        {"one dragged over the corner off the grid: the two places it touches are skipped", {{10500, 5800}},
            {8400, 6000}},
        {"the corner and the place left of it taken, the one above free",
            {corner, {9600, 6000}, {8400, 6000}, {7200, 6000}}, {10800, 4800}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = newButtonPlace(kDesk, c.taken, kSize);
        EXPECT_EQ(at, c.expected);
        for (const QPoint &other : c.taken)
            EXPECT_FALSE(QRect(at, QSize(kSize, kSize)).intersects(QRect(other, QSize(kSize, kSize))));
    }
}

TEST(NewButtonPlaceTest, AFullRowGivesThePlaceAboveTheCornerAndAFullDeskTheCorner)
{
    // Ten places fill the bottom row, and six such rows the desk. With none free the corner is
    // given although it is taken.
    std::vector<QPoint> row;
    for (int left = 10800; left >= 0; left -= 1200)
        row.emplace_back(left, 6000);
    EXPECT_EQ(newButtonPlace(kDesk, row, kSize), QPoint(10800, 4800));

    std::vector<QPoint> all;
    for (int top = 6000; top >= 0; top -= 1200)
        for (int left = 10800; left >= 0; left -= 1200)
            all.emplace_back(left, top);
    EXPECT_EQ(newButtonPlace(kDesk, all, kSize), QPoint(10800, 6000));
}

TEST(NewButtonPlaceTest, ADeskSmallerThanTheInsetStillGivesAPlaceOnIt)
{
    // The corner would lie at 800 - 1200 = -400 and 600 - 1200 = -600; both are held at 0.
    EXPECT_EQ(newButtonPlace(QSize(800, 600), {}, kSize), QPoint(0, 0));
}

TEST(NewButtonPlaceTest, TheNearestFreePlaceStepsLeftAndUpFromWhereItStarts)
{
    // Steps count from the given start, not from the grid: 10875 - 1200 = 9675.
    const QPoint from(10875, 6075);
    EXPECT_EQ(nearestFreePlace(from, {}, kSize), from);
    EXPECT_EQ(nearestFreePlace(from, {from}, kSize), QPoint(9675, 6075));
    EXPECT_EQ(nearestFreePlace(from, {from, {9675, 6075}}, kSize), QPoint(10875, 4875));
    EXPECT_EQ(nearestFreePlace({500, 300}, {{500, 300}}, kSize), QPoint(500, 300))
        << "no room: where it starts";
}

TEST(NewButtonPlaceTest, APlaceBeyondTheDeskStandsOnItsEdgeAndOneOnItStaysPut)
{
    const QSizeF button(kSize, kSize);
    struct Shown {
        const char *what;
        QPointF stored;
        QPointF expected;
    };
    // The furthest place that still fits is 12000 - 1125 = 10875 across and 7200 - 1125 = 6075
    // down. Each direction is limited by itself, so 1200, 6500 keeps its left.
    const std::vector<Shown> cases {
        {"on the desk", {4800, 2400}, {4800, 2400}},
        {"touching the bottom right corner from inside", {10875, 6075}, {10875, 6075}},
        {"the corner of a wider desk: in from the right edge", {27450, 6000}, {10875, 6000}},
        {"below and right of the desk: in from both edges", {27450, 8925}, {10875, 6075}},
        {"partly over the bottom edge", {1200, 6500}, {1200, 6075}},
        {"before the left and top edges", {-300, -40}, {0, 0}},
    };
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.what);
        const QPointF at = placeOnDesk(c.stored, QSizeF(kDesk), button);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(kDesk)).contains(QRectF(at, button)));
    }
    // Kept out of the table, whose check that the button lies within the desk cannot hold here.
    EXPECT_EQ(placeOnDesk({27450, 8925}, QSizeF(800, 600), button), QPointF(27450, 8925))
        << "a desk no larger than a button has no room to bring it into";
}

} // namespace
} // namespace quill::deskPages

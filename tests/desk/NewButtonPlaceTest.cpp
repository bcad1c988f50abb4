// Where a new button lands on a desk page: the corner when it is free, the nearest free
// place of the grid otherwise.
#include "desk/model/NewButtonPlace.h"

#include <QRect>
#include <gtest/gtest.h>

namespace quill::deskPages {
namespace {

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
    EXPECT_EQ(newButtonPlace(QSize(800, 600), {}, kSize), QPoint(0, 0));
}

} // namespace
} // namespace quill::deskPages

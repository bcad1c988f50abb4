/*
 * Places square buttons on a page by rectangle arithmetic. newButtonPlace() picks the starting
 * corner and leaves the search to nearestFreePlace(), which keeps the nearest grid place that
 * overlaps no taken one. placeOnDesk() stands apart: it clamps an already stored place for
 * showing.
 */
#include "desk/model/NewButtonPlace.h"

#include <QRect>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace quill::deskPages {

namespace {

constexpr int kCornerInset = 1200;
constexpr int kStep = 1200;

} // namespace

QPoint newButtonPlace(QSize desk, const std::vector<QPoint> &taken, int buttonSize)
{
    // A desk narrower or lower than the inset starts at 0, so the search still has a first place
    // to test.
    return nearestFreePlace(
        QPoint(std::max(0, desk.width() - kCornerInset), std::max(0, desk.height() - kCornerInset)), taken,
        buttonSize);
}

QPoint nearestFreePlace(QPoint from, const std::vector<QPoint> &taken, int buttonSize)
{
    const auto isFree = [&](const QPoint &at) {
        const QRect wanted(at, QSize(buttonSize, buttonSize));
        return std::none_of(taken.begin(), taken.end(), [&](const QPoint &other) {
            // Buttons that only touch do not intersect: at size 1200, places 0 and 1200 are both
            // usable.
            return wanted.intersects(QRect(other, QSize(buttonSize, buttonSize)));
        });
    };
    QPoint best = from;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (int row = 0; from.y() - row * kStep >= 0; ++row) {
        // A row farther from the start than the best found can no longer hold a nearer place.
        if (int64_t(row) * kStep * row * kStep >= bestDistance)
            break;
        // Distance only grows along a row, so its first free place is its nearest. On a tie the
        // earlier row wins: one step left beats one step up.
        for (int column = 0; from.x() - column * kStep >= 0; ++column) {
            const QPoint at(from.x() - column * kStep, from.y() - row * kStep);
            const int64_t dx = int64_t(column) * kStep;
            const int64_t dy = int64_t(row) * kStep;
            const int64_t distance = dx * dx + dy * dy;
            if (distance >= bestDistance)
                break;
            if (isFree(at)) {
                best = at;
                bestDistance = distance;
                break;
            }
        }
    }
    return best;
}

QPointF placeOnDesk(QPointF stored, QSizeF desk, QSizeF button)
{
    const auto onto = [](double at, double room, double size) {
        // A NaN place read from a damaged file comes out as the desk's first place.
        if (room <= size)
            return at;
        // at == at is false only for NaN. The test above keeps the upper bound positive, as
        // std::clamp needs. With room 5000 and size 1000, 4800 becomes 4000 and -200 becomes 0.
        return std::clamp(at == at ? at : 0.0, 0.0, room - size);
    };
    return {onto(stored.x(), desk.width(), button.width()), onto(stored.y(), desk.height(), button.height())};
}

} // namespace quill::deskPages

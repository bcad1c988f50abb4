/*
 * Picks a spot for a playback window by listing every cascade place once and searching that list
 * with ever weaker conditions. cascadePlace takes its candidates from placesDown, and the order of
 * that list decides which of several fitting places wins. firstPlaceBelowIcons works separately on
 * the column's top place. Both only compute rectangles of the size of `first` and move no window.
 */
#include "cuelist/model/PlaybackWindowPlace.h"

#include <algorithm>
#include <numeric>

namespace quill::playbackPlaces {

namespace {

// The places of the cascade, round by round: the first round from the column's top, each
// later one shifted down by a title bar's height (modulo the step), till the shifts repeat.
std::vector<QRect> placesDown(const QRect &first, int lowestTop, int step, int titleHeight)
{
    std::vector<QRect> places;
    if (step <= 0 || lowestTop < first.top())
        return {first};
    const int shift = std::clamp(titleHeight, 1, step);
    // The offsets (r * shift) % step repeat after step / gcd rounds, so each top comes up once.
    // With a step of 60 and a title bar of 24 the gcd is 12, giving 5 rounds with offsets 0, 24,
    // 48, 12 and 36.
    const int rounds = step / std::gcd(step, shift);
    for (int r = 0; r < rounds; ++r) {
        for (int top = first.top() + (r * shift) % step; top <= lowestTop; top += step)
            places.push_back(first.translated(0, top - first.top()));
    }
    return places;
}

} // namespace

QRect cascadePlace(
    const QRect &first, int lowestTop, const std::vector<QRect> &others, int step, int titleHeight)
{
    const std::vector<QRect> places = placesDown(first, lowestTop, step, titleHeight);
    const auto firstWhere = [&places](auto &&good) -> const QRect * {
        const auto found = std::find_if(places.cbegin(), places.cend(), good);
        return found == places.cend() ? nullptr : &*found;
    };
    const auto none
        = [&others](auto &&touches) { return std::none_of(others.cbegin(), others.cend(), touches); };
    if (const QRect *free
        = firstWhere([&](const QRect &p) { return none([&p](const QRect &o) { return o.intersects(p); }); }))
        return *free;
    if (const QRect *headsShown = firstWhere([&](const QRect &p) {
            return none(
                [&](const QRect &o) { return QRect(o.topLeft(), QSize(o.width(), step)).intersects(p); });
        }))
        return *headsShown;
    if (const QRect *notOnAnother = firstWhere([&](const QRect &p) {
            return none([&p](const QRect &o) { return o.topLeft() == p.topLeft(); });
        }))
        return *notOnAnother;
    return first;
}

QRect firstPlaceBelowIcons(const QRect &first, int lowestTop, const std::vector<QRect> &icons, int gap)
{
    if (lowestTop < first.top())
        return first;
    // QRect's right and bottom edges are inclusive, hence the - 1: a window 200 high at a
    // lowestTop of 600 ends on row 799. For the same reason an icon with bottom 149 and a gap of
    // 10 puts the top at 160.
    const QRect column(first.topLeft(), QPoint(first.right(), lowestTop + first.height() - 1));
    int top = first.top();
    for (const QRect &icon : icons) {
        if (icon.intersects(column))
            top = std::max(top, icon.bottom() + 1 + gap);
    }
    return top <= lowestTop ? first.translated(0, top - first.top()) : first;
}

} // namespace quill::playbackPlaces

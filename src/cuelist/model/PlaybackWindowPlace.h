#pragma once

#include <QRect>
#include <vector>

namespace quill::playbackPlaces {

// Where a playback window shown for the first time stands among the playback windows already
// on the workspace (pixels of the workspace). The places form a cascade down a column:
// `first` is the column's top place, the window's size and left edge; each next place stands
// `step` lower, where step is the height of a window's head (its title bar and its transport
// row), down to a top of `lowestTop`. Taken, in this order:
//   1. the first place that overlaps no other window;
//   2. the first place that covers no other window's head: every window keeps its title to
//      grab it by and its GO to press;
//   3. when the column has no such place left, the cascade wraps back to the top, each round
//      a title bar's height lower than the one before: the first place of those on which no
//      other window stands exactly;
//   4. `first` when every place is taken exactly.
// `others` are the frames of the other playback windows shown.
QRect cascadePlace(
    const QRect &first, int lowestTop, const std::vector<QRect> &others, int step, int titleHeight);

// The column's top place moved down to stand `gap` below the lowest of `icons` (the fixture
// layout's icons, pixels of the workspace) that stand in the column, so the patched fixtures
// beside and above the playback windows stay in sight and can be picked. Taken only where a
// whole window still stands there, no lower than `lowestTop`; else `first`: a layout full of
// icons down the column's width leaves the column where it is.
QRect firstPlaceBelowIcons(const QRect &first, int lowestTop, const std::vector<QRect> &icons, int gap);

} // namespace quill::playbackPlaces

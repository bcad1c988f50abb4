#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quill {

// Where a top-level window goes so that the operator can always reach it: its whole frame
// (the window manager's title bar with its close button, and its borders) inside the work
// area of its screen (the screen without the desktop's panels).
//
// wanted is the window's own geometry (its inside, as Qt's setGeometry takes it), workArea
// the screen's available geometry and frame the window manager's margins around the inside.
// The result is the inside to set: the wanted place when its frame fits, otherwise moved in
// by as little as it takes, and no larger than the work area leaves room for. A window that
// cannot be made that small (minimum) keeps its top-left corner in the work area, so its
// title bar stays on the screen.
QRect placeInsideWorkArea(
    const QRect &wanted, const QRect &workArea, const QMargins &frame, const QSize &minimum = QSize());

// Whether a window at inside with that frame lies wholly in the work area.
bool frameInsideWorkArea(const QRect &inside, const QRect &workArea, const QMargins &frame);

} // namespace quill

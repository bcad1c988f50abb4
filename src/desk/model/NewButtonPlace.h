#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <vector>

namespace quill::deskPages {

// Where a new button goes on a desk page (twips, left and top of the button): the new-button
// corner at the desk's bottom right, 1,200 twips in from its edges, when nothing stands
// there; otherwise the free place of the page's button grid nearest to that corner, so that
// a second new button never lands on (and under) the first. Places step by 1,200 twips, a
// button and its gap, leftwards and upwards from the corner. With no free place left on the
// desk the corner is given, as it always was.
//
// taken holds the top-left corners of the page's buttons; every button is buttonSize square.
QPoint newButtonPlace(QSize desk, const std::vector<QPoint> &taken, int buttonSize);

// The free place of the 1,200-twip grid nearest to `from`, stepping leftwards and upwards
// from it down to the desk's left and top edges; `from` itself when it is free or when no
// place is free.
QPoint nearestFreePlace(QPoint from, const std::vector<QPoint> &taken, int buttonSize);

// Where a button stored at `stored` (twips, left and top) stands on a desk of `desk` size: a
// place that would put any of it beyond the desk's right or bottom edge, or before its left
// or top edge, is moved just far enough to bring the whole button onto the desk. Stored
// places are absolute, so a page laid out on a big screen would otherwise keep buttons off
// a smaller screen's desk; the stored place itself stays, for the big screen. A desk no
// larger than the button shows it at the stored place.
QPointF placeOnDesk(QPointF stored, QSizeF desk, QSizeF button);

} // namespace quill::deskPages

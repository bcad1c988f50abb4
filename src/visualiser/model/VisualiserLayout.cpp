#include "visualiser/model/VisualiserLayout.h"

#include <algorithm>

namespace quill::scene {
namespace {

constexpr int kMargin = 120; // the editor's left margin, and the room kept around the title
constexpr int kCaptionGap = 30; // between a caption and its box
constexpr int kFirstRowTop = 60;
constexpr int kRowGap = 15;
constexpr int kListGap = 75; // between the title box and the fixture list button
constexpr int kColumnGap = 240; // between the two columns of a folded editor

int leftColumnEnd(const CoordinateEditorSizes &s)
{
    return kMargin + s.captionWidth + kCaptionGap + s.boxWidth + kUpDownGap + s.upDownWidth;
}

// Room the rotation column takes from the right edge, its captions included.
int rightColumnSpan(const CoordinateEditorSizes &s)
{
    return kRotationBoxesFromRight + kCaptionGap + s.captionWidth;
}

// The narrowest outer width of a folded editor in one or two columns: its columns, or its
// least title with the margins on both sides, whichever is wider.
int foldedWidth(int columns, const CoordinateEditorSizes &s)
{
    const int boxes = leftColumnEnd(s) + (columns - 1) * (kColumnGap + leftColumnEnd(s) - kMargin) + kMargin;
    const int title = s.minTitleWidth + 2 * kMargin;
    return std::max(boxes, title) + kOuterWidthBeyondClient;
}

int foldedColumns(int windowWidth, const CoordinateEditorSizes &s)
{
    return windowWidth >= foldedWidth(2, s) ? 2 : 1;
}

// Folded, the title and the fixture list stand above the boxes, which take as many rows as
// their columns leave.
int foldedBoxesTop(const CoordinateEditorSizes &s)
{
    return kFirstRowTop + s.rowHeight + kListGap + s.listHeight + kListGap;
}

int foldedFrameHeight(int columns, const CoordinateEditorSizes &s)
{
    const int rows = 6 / columns;
    return foldedBoxesTop(s) + rows * s.rowHeight + (rows - 1) * kRowGap + kFirstRowTop;
}

} // namespace

VisualiserLayout layOutVisualiser(
    int windowWidth, int windowHeight, bool editorShown, const CoordinateEditorSizes &s)
{
    VisualiserLayout l;
    const int w = windowWidth;
    const int h = windowHeight;
    l.folded = w < unfoldedWidth(s);
    const int columns = l.folded ? foldedColumns(w, s) : 2;
    const int boxesTop = l.folded ? foldedBoxesTop(s) : kFirstRowTop;
    const int frameHeight = l.folded ? foldedFrameHeight(columns, s) : kEditorFrameHeight;
    if (w > 500 && h > 1500) {
        l.view = QRect(0, 0, w - kViewWidthLess, h - kViewHeightLess);
        if (editorShown)
            l.view->setHeight(h - kViewHeightLessWithEditor - (frameHeight - kEditorFrameHeight));
    }
    l.frame = QRect(0, h - frameHeight - kFrameBottomLess, w, frameHeight);

    const int columnLeft[2] = {kMargin + s.captionWidth + kCaptionGap,
        l.folded ? leftColumnEnd(s) + kColumnGap + s.captionWidth + kCaptionGap
                 : w - kRotationBoxesFromRight};
    for (int i = 0; i < 6; ++i) {
        // Unfolded and in two columns the position boxes stand left of the rotation boxes;
        // in one column below them.
        const int column = columns == 2 ? i / 3 : 0;
        const int row = columns == 2 ? i % 3 : i;
        const int top = boxesTop + row * (s.rowHeight + kRowGap);
        const int left = columnLeft[column];
        l.boxes[size_t(i)] = QRect(left, top, s.boxWidth, s.rowHeight);
        l.upDowns[size_t(i)] = QRect(left + s.boxWidth + kUpDownGap, top, s.upDownWidth, s.rowHeight);
        l.captions[size_t(i)] = QRect(left - kCaptionGap - s.captionWidth, top, s.captionWidth, s.rowHeight);
    }

    int titleWidth = 0;
    if (l.folded) {
        // As wide as the window's inside allows, centred on the window.
        const int room = w - 2 * (kOuterWidthBeyondClient + kMargin);
        titleWidth = std::max(s.minTitleWidth, std::min(s.maxTitleWidth, room));
    } else {
        // As wide as the room between the two columns allows, centred on the window.
        const int roomLeft = w / 2 - leftColumnEnd(s) - kMargin;
        const int roomRight = w / 2 - rightColumnSpan(s) - kMargin;
        titleWidth = std::max(s.minTitleWidth, std::min({s.maxTitleWidth, 2 * roomLeft, 2 * roomRight}));
    }
    const int titleLeft = (w - titleWidth) / 2;
    l.title = QRect(titleLeft, kFirstRowTop, titleWidth, s.rowHeight);
    l.fixtureList = QRect(titleLeft, kFirstRowTop + s.rowHeight + kListGap, titleWidth, s.listHeight);
    return l;
}

int unfoldedWidth(const CoordinateEditorSizes &s)
{
    return s.minTitleWidth + 2 * (std::max(leftColumnEnd(s), rightColumnSpan(s)) + kMargin);
}

int narrowestVisualiserWidth(const CoordinateEditorSizes &s)
{
    return foldedWidth(1, s);
}

int lowestVisualiserHeight(const CoordinateEditorSizes &s)
{
    return lowestVisualiserHeight(narrowestVisualiserWidth(s), s);
}

int lowestVisualiserHeight(int windowWidth, const CoordinateEditorSizes &s)
{
    const int frameHeight = windowWidth < unfoldedWidth(s)
        ? foldedFrameHeight(foldedColumns(windowWidth, s), s)
        : kEditorFrameHeight;
    return kViewHeightLessWithEditor + frameHeight - kEditorFrameHeight + kLeastViewHeight;
}

} // namespace quill::scene

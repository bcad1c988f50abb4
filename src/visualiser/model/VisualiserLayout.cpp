#include "visualiser/model/VisualiserLayout.h"

#include <algorithm>

namespace quill::scene {
namespace {

constexpr int kMargin = 120; // the editor's left margin, and the room kept around the title
constexpr int kCaptionGap = 30; // between a caption and its box
constexpr int kFirstRowTop = 60;
constexpr int kRowGap = 15;
constexpr int kListGap = 75; // between the title box and the fixture list button

int leftColumnEnd(const CoordinateEditorSizes &s)
{
    return kMargin + s.captionWidth + kCaptionGap + s.boxWidth + kUpDownGap + s.upDownWidth;
}

// Room the rotation column takes from the right edge, its captions included.
int rightColumnSpan(const CoordinateEditorSizes &s)
{
    return kRotationBoxesFromRight + kCaptionGap + s.captionWidth;
}

} // namespace

VisualiserLayout layOutVisualiser(
    int windowWidth, int windowHeight, bool editorShown, const CoordinateEditorSizes &s)
{
    VisualiserLayout l;
    const int w = windowWidth;
    const int h = windowHeight;
    if (w > 500 && h > 1500) {
        l.view = QRect(0, 0, w - kViewWidthLess, h - kViewHeightLess);
        if (editorShown)
            l.view->setHeight(h - kViewHeightLessWithEditor);
    }
    l.frame = QRect(0, h - kEditorFrameHeight - kFrameBottomLess, w, kEditorFrameHeight);

    const int boxLeft[2] = {kMargin + s.captionWidth + kCaptionGap, w - kRotationBoxesFromRight};
    for (int i = 0; i < 6; ++i) {
        const int column = i / 3;
        const int top = kFirstRowTop + (i % 3) * (s.rowHeight + kRowGap);
        const int left = boxLeft[column];
        l.boxes[size_t(i)] = QRect(left, top, s.boxWidth, s.rowHeight);
        l.upDowns[size_t(i)] = QRect(left + s.boxWidth + kUpDownGap, top, s.upDownWidth, s.rowHeight);
        l.captions[size_t(i)] = QRect(left - kCaptionGap - s.captionWidth, top, s.captionWidth, s.rowHeight);
    }

    // As wide as the room between the two columns allows, centred on the window.
    const int roomLeft = w / 2 - leftColumnEnd(s) - kMargin;
    const int roomRight = w / 2 - rightColumnSpan(s) - kMargin;
    const int titleWidth
        = std::max(s.minTitleWidth, std::min({s.maxTitleWidth, 2 * roomLeft, 2 * roomRight}));
    const int titleLeft = (w - titleWidth) / 2;
    l.title = QRect(titleLeft, kFirstRowTop, titleWidth, s.rowHeight);
    l.fixtureList = QRect(titleLeft, kFirstRowTop + s.rowHeight + kListGap, titleWidth, s.listHeight);
    return l;
}

int narrowestVisualiserWidth(const CoordinateEditorSizes &s)
{
    return s.minTitleWidth + 2 * (std::max(leftColumnEnd(s), rightColumnSpan(s)) + kMargin);
}

} // namespace quill::scene

// Where the visualiser window puts its view and its coordinate editor for a window size,
// in twips: the view's size with and without the editor, the editor's frame, the rotation
// boxes at the right edge with their up-downs, the centred title with the fixture list
// below it; and that at any width from the narrowest on no control of the editor covers
// another or runs past the window's inner width.
#include "visualiser/model/VisualiserLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quill::scene {
namespace {

struct ViewCase {
    int width, height;
    bool editor;
    std::optional<QRect> view;
};

TEST(VisualiserLayoutTest, TheViewTakesTheWindowLessItsBordersAndTheEditorsRoom)
{
    const std::vector<ViewCase> cases {
        {16500, 12000, false, QRect(0, 0, 16250, 11175)},
        {16500, 12000, true, QRect(0, 0, 16250, 10175)},
        {30000, 16000, false, QRect(0, 0, 29750, 15175)},
        {501, 1501, false, QRect(0, 0, 251, 676)},
        // Too small a window: the view keeps whatever size it had.
        {500, 12000, false, std::nullopt},
        {16500, 1500, true, std::nullopt},
    };
    for (const ViewCase &c : cases) {
        const VisualiserLayout l = layOutVisualiser(c.width, c.height, c.editor);
        EXPECT_EQ(l.view, c.view) << c.width << " x " << c.height << (c.editor ? " editing" : "");
    }
}

TEST(VisualiserLayoutTest, TheEditorStandsBelowTheViewWithTheRotationBoxesAtTheRightEdge)
{
    const CoordinateEditorSizes sizes;
    const VisualiserLayout l = layOutVisualiser(16500, 12000, true, sizes);
    EXPECT_EQ(l.frame, QRect(0, 12000 - kEditorFrameHeight - 725, 16500, kEditorFrameHeight));
    EXPECT_LE(l.view->bottom(), l.frame.top()) << "the frame covers the view";
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(l.boxes[size_t(i)].left(), 16500 - 3100) << "box " << i;
        EXPECT_EQ(l.upDowns[size_t(i)].left(), 16500 - 3100 + sizes.boxWidth + 10) << "up-down " << i;
        EXPECT_EQ(l.captions[size_t(i)].right() + 1, l.boxes[size_t(i)].left() - 30) << "caption " << i;
        EXPECT_EQ(l.boxes[size_t(i)].top(), l.boxes[size_t(i - 3)].top()) << "row " << i;
    }
    EXPECT_EQ(l.title.left() + l.title.width() / 2, 16500 / 2) << "the title is centred";
    EXPECT_EQ(l.fixtureList.left(), l.title.left());
    EXPECT_GT(l.fixtureList.top(), l.title.bottom());
    // The position boxes keep their place whatever the width.
    const VisualiserLayout wide = layOutVisualiser(30000, 12000, true, sizes);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wide.boxes[size_t(i)], l.boxes[size_t(i)]) << "box " << i;
}

TEST(VisualiserLayoutTest, FromTheNarrowestWidthOnNoControlOfTheEditorCoversAnotherOrIsCut)
{
    for (const auto &[captionWidth, rowHeight] :
        std::vector<std::pair<int, int>> {{1800, 300}, {2700, 315}, {3600, kTallestEditorRow}}) {
        CoordinateEditorSizes sizes;
        sizes.captionWidth = captionWidth;
        sizes.rowHeight = rowHeight;
        const int narrowest = narrowestVisualiserWidth(sizes);
        const int unfolded = unfoldedWidth(sizes);
        // Folded into one column, into two, and unfolded.
        std::vector<int> widths {narrowest, narrowest + 15, narrowest + 1000, (narrowest + unfolded) / 2,
            unfolded - 15, unfolded, unfolded + 15, unfolded + 1000, unfolded + 9000};
        for (const int width : widths) {
            const VisualiserLayout l = layOutVisualiser(width, 12000, true, sizes);
            std::vector<QRect> controls {l.title, l.fixtureList};
            for (size_t i = 0; i < 6; ++i)
                controls.insert(controls.end(), {l.boxes[i], l.captions[i], l.upDowns[i]});
            const int innerWidth = width - kOuterWidthBeyondClient;
            for (size_t a = 0; a < controls.size(); ++a) {
                EXPECT_GE(controls[a].left(), 0) << "control " << a << " at " << width;
                EXPECT_LE(controls[a].right(), innerWidth) << "control " << a << " cut at " << width;
                EXPECT_LE(controls[a].bottom(), l.frame.height()) << "control " << a << " at " << width;
                for (size_t b = a + 1; b < controls.size(); ++b)
                    EXPECT_FALSE(controls[a].intersects(controls[b]))
                        << "controls " << a << " and " << b << " at " << width << ", captions "
                        << captionWidth;
            }
            EXPECT_GE(l.title.width(), sizes.minTitleWidth);
            EXPECT_EQ(l.folded, width < unfolded) << width;
            ASSERT_TRUE(l.view);
            EXPECT_LE(l.view->bottom(), l.frame.top()) << "the frame covers the view at " << width;
        }
        // The narrowest unfolded width leaves the title its least width and its margin to
        // both columns; a pixel narrower the editor folds rather than take the margin.
        const auto margin = [&sizes](int width) {
            const VisualiserLayout l = layOutVisualiser(width, 12000, true, sizes);
            return std::min(
                l.title.left() - (l.upDowns[0].right() + 1), l.captions[3].left() - (l.title.right() + 1));
        };
        EXPECT_GE(margin(unfolded), 120) << "captions " << captionWidth;
        EXPECT_TRUE(layOutVisualiser(unfolded - 15, 12000, true, sizes).folded)
            << "captions " << captionWidth;
    }
}

// Folded, the title and the fixture list stand above the boxes; the rotation boxes follow
// the position boxes in their rows while two columns fit, else stand below them; the frame
// grows by those rows and the view gives it the room. The window's own font sizes the
// captions of the road's desks (3,180 twips), whose room beside the palette is 966 and 642
// pixels wide at 1920 and 1280.
TEST(VisualiserLayoutTest, FoldedTheBoxesStandBelowTheTitleInTwoColumnsOrOne)
{
    CoordinateEditorSizes sizes;
    sizes.captionWidth = 3180;
    sizes.rowHeight = kTallestEditorRow;
    EXPECT_GT(unfoldedWidth(sizes), 966 * 15) << "unfolded it does not fit beside the palette";
    for (const int pixels : {966, 642}) {
        const VisualiserLayout l = layOutVisualiser(pixels * 15, 7000, true, sizes);
        EXPECT_TRUE(l.folded) << pixels;
        EXPECT_GT(l.frame.height(), kEditorFrameHeight) << pixels;
        EXPECT_EQ(l.frame.bottom() + 1, 7000 - 725) << pixels;
        EXPECT_EQ(l.view->height(), 7000 - 1825 - (l.frame.height() - kEditorFrameHeight)) << pixels;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_GT(l.boxes[i].top(), l.fixtureList.bottom()) << "box " << i << " at " << pixels;
            EXPECT_GT(l.captions[i].top(), l.fixtureList.bottom()) << "caption " << i << " at " << pixels;
        }
        // Two columns: box 3 beside box 0, the rotation captions after the position up-downs.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(l.boxes[i + 3].top(), l.boxes[i].top()) << "row " << i << " at " << pixels;
            EXPECT_GT(l.captions[i + 3].left(), l.upDowns[i].right()) << "row " << i << " at " << pixels;
        }
    }
    // Narrower than two columns: one, the rotation boxes below the position boxes.
    const VisualiserLayout one = layOutVisualiser(narrowestVisualiserWidth(sizes), 7000, true, sizes);
    EXPECT_TRUE(one.folded);
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(one.boxes[i].left(), one.boxes[0].left()) << "box " << i;
        EXPECT_GT(one.boxes[i].top(), one.boxes[i - 1].bottom()) << "box " << i;
    }
    EXPECT_GT(one.frame.height(), layOutVisualiser(642 * 15, 7000, true, sizes).frame.height());
}

// At its lowest height the narrowest window, its editor shown in one column, leaves the view
// its least height above the editor; a wider window, its editor in two columns or unfolded,
// leaves it more. For the window's font sizes too.
TEST(VisualiserLayoutTest, AtTheLowestHeightTheEditorLeavesTheViewAStripAboveIt)
{
    CoordinateEditorSizes tall;
    tall.rowHeight = kTallestEditorRow;
    for (const CoordinateEditorSizes &sizes : {CoordinateEditorSizes {}, tall}) {
        const int lowest = lowestVisualiserHeight(sizes);
        const VisualiserLayout narrowest
            = layOutVisualiser(narrowestVisualiserWidth(sizes), lowest, true, sizes);
        ASSERT_TRUE(narrowest.view);
        EXPECT_EQ(narrowest.view->height(), kLeastViewHeight);
        EXPECT_GE(narrowest.frame.top(), narrowest.view->bottom());
        for (const int width : {unfoldedWidth(sizes) - 15, unfoldedWidth(sizes)}) {
            const VisualiserLayout wider = layOutVisualiser(width, lowest, true, sizes);
            ASSERT_TRUE(wider.view);
            EXPECT_GT(wider.view->height(), kLeastViewHeight) << width;
            EXPECT_GE(wider.frame.top(), wider.view->bottom()) << width;
        }
        // At the lowest height for its own width, a window of each fold leaves the view just
        // that strip: an unfolded editor lets a wide window stand lower than the narrowest.
        for (const int width : {narrowestVisualiserWidth(sizes), unfoldedWidth(sizes) - 15,
                 unfoldedWidth(sizes), 2 * unfoldedWidth(sizes)}) {
            const int low = lowestVisualiserHeight(width, sizes);
            const VisualiserLayout l = layOutVisualiser(width, low, true, sizes);
            ASSERT_TRUE(l.view) << width;
            EXPECT_EQ(l.view->height(), kLeastViewHeight) << width;
            EXPECT_GE(l.frame.top(), l.view->bottom()) << width;
            EXPECT_LE(low, lowest) << width;
        }
        EXPECT_LT(lowestVisualiserHeight(unfoldedWidth(sizes), sizes), lowest);
    }
}

} // namespace
} // namespace quill::scene

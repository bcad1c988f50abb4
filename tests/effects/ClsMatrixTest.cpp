// The pixel matrix's frame store: frames that grow to the cell written, stores that share
// their frames and drop them on a size change.
#include "effects/matrix/model/ClsMatrix.h"
#include "core/DeskError.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Checks a frame on its own, then a store holding frames by shared pointer. A frame reads 0 for a
// cell not yet written and throws DeskError for a negative index; the store answers a negative or
// unfilled slot with a null frame and throws when one is set at -1.
TEST(ClsMatrixTest, AFrameGrowsToTheCellWrittenAndReadsBlackElsewhere)
{
    ClsColours frame;
    EXPECT_EQ(frame.GetColor(0), 0);
    EXPECT_EQ(frame.highestIndex(), -1);
    frame.SetColor(5, 0x123456);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(frame.GetColor(i), 0) << i;
    EXPECT_EQ(frame.GetColor(5), 0x123456);
    frame.SetColor(2, 7);
    EXPECT_EQ(frame.highestIndex(), 5) << "a lower cell does not shrink the frame";
    EXPECT_THROW(frame.SetColor(-1, 1), DeskError);
    EXPECT_THROW(frame.GetColor(-1), DeskError);
    frame.Clean();
    EXPECT_EQ(frame.GetColor(5), 0);
    frame.SetColor(0, 9);
    EXPECT_EQ(frame.GetColor(0), 9);
}

TEST(ClsMatrixTest, AStoreSharesItsFramesAndASizeChangeDropsAndEmptiesThem)
{
    ClsMatrix store;
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.GetFrame(0), nullptr);
    auto frame = std::make_shared<ClsColours>();
    frame->SetColor(0, 255);
    store.SetFrame(3, frame);
    // The count is the highest slot filled plus one: a frame in slot 3 gives 4, and the refused
    // slot -1 below leaves it so.
    EXPECT_EQ(store.Count(), 4);
    EXPECT_EQ(store.GetFrame(1), nullptr) << "a skipped slot holds no frame";
    EXPECT_EQ(store.GetFrame(3), frame);
    EXPECT_EQ(store.GetFrame(4), nullptr);
    EXPECT_EQ(store.GetFrame(-1), nullptr);
    EXPECT_THROW(store.SetFrame(-1, frame), DeskError);
    EXPECT_EQ(store.Count(), 4);

    ClsMatrix other;
    other.SetFrame(0, frame);
    frame->SetColor(1, 5);
    EXPECT_EQ(other.GetFrame(0)->GetColor(1), 5) << "one frame, two holders";
    store.setWidth(4);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.Width(), 4);
    // The width change cleans the shared frame itself, so the 255 written to cell 0 is gone here
    // too.
    EXPECT_EQ(other.GetFrame(0)->GetColor(0), 0) << "the frame dropped was emptied for every holder";
}

} // namespace
} // namespace quill

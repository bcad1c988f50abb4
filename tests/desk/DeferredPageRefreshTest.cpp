#include "desk/model/DeferredPageRefresh.h"

#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "platform/model/Clock.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>
#include <memory>

namespace quill::test {
namespace {

class DeferredPageRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto c = std::make_unique<ManualClock>();
        clock_ = c.get();
        installClock(std::move(c));
    }
    void TearDown() override { installClock(nullptr); }

    OutputClock outputClock_ {dmxOutputs()};
    ManualClock *clock_ = nullptr;
    int refreshes_ = 0;
    DeferredPageRefresh refresh_ {outputClock_, [this] { ++refreshes_; }};
};

// Fade-outs that end apart refresh the page each at once; one that ends less than 0.8 s after
// the last is gathered into one refresh on the next tick, which counts as a fade-out ending
// then, so the next one within 0.8 s of that tick is gathered again.
TEST_F(DeferredPageRefreshTest, FadeOutsEndingCloseTogetherRefreshThePageOnceOnTheNextTick)
{
    refresh_.fadeDone(false);
    EXPECT_EQ(refreshes_, 1) << "the first refreshes at once";
    clock_->advanceMs(DeferredPageRefresh::kGatherMs);
    refresh_.fadeDone(false);
    EXPECT_EQ(refreshes_, 2) << "0.8 s later is not too soon";

    clock_->advanceMs(100);
    refresh_.fadeDone(false);
    clock_->advanceMs(100);
    refresh_.fadeDone(false);
    EXPECT_EQ(refreshes_, 2) << "gathered";
    EXPECT_TRUE(refresh_.pending());
    EXPECT_TRUE(outputClock_.workWaiting()) << "an idle desk would rest with the refresh put off";
    outputClock_.tick();
    EXPECT_EQ(refreshes_, 3) << "the tick runs the gathered refresh once";
    EXPECT_FALSE(refresh_.pending());
    EXPECT_FALSE(outputClock_.workWaiting());
    outputClock_.tick();
    EXPECT_EQ(refreshes_, 3) << "nothing more to run";

    clock_->advanceMs(DeferredPageRefresh::kGatherMs - 1);
    refresh_.fadeDone(false);
    EXPECT_EQ(refreshes_, 3) << "timed from the tick's refresh";
    refresh_.fadeDone(true);
    EXPECT_EQ(refreshes_, 4) << "a bypass refreshes at once";
    outputClock_.tick();
    EXPECT_EQ(refreshes_, 5) << "the one put off before still runs";
}

} // namespace
} // namespace quill::test

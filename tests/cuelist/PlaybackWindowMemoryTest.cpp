// What a playback window costs per channel of the desk: an idle window holds no memory
// that grows with the channel count, whatever the desk's size when it was made; one that
// plays holds what its running needs. Measured as the heap bytes glibc reports allocated
// and not freed, compared between windows made on the smallest and the largest desk, so
// that what every window costs alike (its controls) drops out.
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "support/PlaybackFixture.h"
#include "support/Sanitizers.h"

#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <malloc.h>
#include <string>

namespace quill::test {
namespace {

class PlaybackWindowMemoryTest : public PlaybackFixture {
protected:
    static size_t liveHeapBytes() { return mallinfo2().uordblks; }

    // The heap bytes windows first..first + count - 1 hold, made as the start-up makes its
    // eight (hidden, empty). One window is made first, unmeasured, at the same size: the
    // first window of a size pays for caches every later one shares.
    static double bytesPerWindow(int32_t first, int32_t count)
    {
        auto &manager = frmPlayBackManager::instance();
        manager.clkAddPlaybackControl(first, false, false, false);
        const size_t before = liveHeapBytes();
        for (int32_t n = first + 1; n <= first + count; ++n)
            manager.clkAddPlaybackControl(n, false, false, false);
        const size_t after = liveHeapBytes();
        return (double(after) - double(before)) / count;
    }
};

// The eight windows of the start-up, made on a desk of 16 universes, hold no per-channel
// table; and windows made on the largest desk cost no more heap than on the smallest. The
// heap of a window varies by some KiB with what the desk's registries happen to grow, so
// the comparison is made over the widest span of channels, where that is some hundredths
// of a byte per channel and a table of one byte per channel stands out.
TEST_F(PlaybackWindowMemoryTest, IdleWindowsHoldNothingPerChannel)
{
    constexpr int32_t kWindows = 8;
    useChannels(16 * 512);
    auto &manager = frmPlayBackManager::instance();
    for (int32_t n = 1; n <= kWindows; ++n)
        manager.clkAddPlaybackControl(n, false, false, false);
    for (int32_t n = 1; n <= kWindows; ++n) {
        const frmPlayBackControl &p = *manager.playbackWithNumber(n);
        EXPECT_EQ(p.engine().channels(), 16 * 512);
        EXPECT_EQ(p.engine().channelBytesHeld(), 0u) << "window " << n;
        EXPECT_EQ(p.cuelist().channelBytesHeld(), 0u) << "window " << n;
        EXPECT_EQ(p.cuelist().stepsWithLevels(), 0) << "window " << n;
    }

    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int32_t kLargest = DeskState::kMaxUniverses * DeskState::kUniverseSize;
    useChannels(512);
    // A first round unmeasured: the first windows of the desk pay for what every later
    // window shares (fonts, styles, the registry's and the panels' rows).
    bytesPerWindow(20, kWindows);
    const double small = bytesPerWindow(40, kWindows);
    useChannels(kLargest);
    const double large = bytesPerWindow(60, kWindows);
    const double perChannel = (large - small) / (kLargest - 512);
    RecordProperty("bytes_per_channel_and_window", std::to_string(perChannel));
    std::printf("per window: %.0f bytes at 1 universe, %.0f at %d; %.2f bytes per channel\n", small, large,
        DeskState::kMaxUniverses, perChannel);
    EXPECT_LT(perChannel, 0.5);
}

constexpr int32_t kSixteenUniverses = 16 * 512;

// A window made on a small desk that grew under it (its tables follow at its next record)
// stays as empty as one made on the grown desk.
TEST_F(PlaybackWindowMemoryTest, AnIdleWindowGrownWithTheDeskHoldsNothingPerChannel)
{
    auto &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(1, false, false, false);
    frmPlayBackControl &p = *manager.playbackWithNumber(1);
    useChannels(kSixteenUniverses);
    patchChannels(1, kSixteenUniverses);
    p.show();
    QTest::mouseClick(p.cmdRecordScene, Qt::LeftButton);
    EXPECT_EQ(p.engine().channels(), kSixteenUniverses);
    EXPECT_EQ(p.cuelist().channels(), kSixteenUniverses);
    EXPECT_EQ(p.engine().channelBytesHeld(), 0u);
    EXPECT_EQ(p.cuelist().channelBytesHeld(), 0u);
    EXPECT_EQ(p.cuelist().stepsWithLevels(), 0) << "a dark stage records dark steps";
    EXPECT_EQ(p.engine().runningLevel(kSixteenUniverses), 0.0f);
    EXPECT_FALSE(p.cuelist().inSequence(kSixteenUniverses));
}

// Playing takes the tables the fades move; the release of the sequence gives them back.
TEST_F(PlaybackWindowMemoryTest, APlayingWindowHoldsWhatItsFadesMoveUntilItsSequenceIsReleased)
{
    useChannels(kSixteenUniverses);
    patchChannels(1, kSixteenUniverses);
    frmPlayBackControl &p = makePlayback(1, 2);
    setLevels(p, 1, {{1, 200}, {2, 100}});
    setLevels(p, 2, {{1, 0}, {2, 255}});
    own(p, 1, 2);
    setFadeTimes(p, 1.0f, 1.0f);
    p.show();
    QTest::mouseClick(p.transport->cmdGo, Qt::LeftButton);
    tick(p, 1);
    EXPECT_EQ(desk().dmxLevels[1], 200) << "GO from the slot before the first step cuts to it";
    EXPECT_EQ(desk().dmxLevels[2], 100);
    tick(p, 10);
    EXPECT_GT(desk().dmxLevels[1], 0) << "on its way to step 2";
    EXPECT_LT(desk().dmxLevels[1], 200);
    EXPECT_GT(desk().dmxLevels[2], 100);
    const size_t floats = size_t(kSixteenUniverses + 1) * sizeof(float);
    EXPECT_EQ(p.engine().channelBytesHeld(), 3 * floats) << "running levels and both increments";
    EXPECT_EQ(p.cuelist().channelBytesHeld(), size_t(kSixteenUniverses + 1)) << "its channels' marks";

    frmPlayBackManager::instance().clearSequenceInChaser(1);
    EXPECT_EQ(desk().dmxLevels[1], 0);
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0);
    EXPECT_EQ(p.engine().channelBytesHeld(), 0u);
    EXPECT_EQ(p.cuelist().channelBytesHeld(), 0u);
    EXPECT_EQ(p.cuelist().stepsWithLevels(), 0);
}

} // namespace
} // namespace quill::test

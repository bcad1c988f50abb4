// What a playback window costs per channel of the desk: an idle window holds no memory
// that grows with the channel count, whatever the desk's size when it was made; one that
// plays holds what its running needs. Measured as the heap bytes glibc reports allocated
// and not freed, compared between windows made at 1 and at 16 universes, so that what
// every window costs alike (its controls) drops out.
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "support/PlaybackFixture.h"
#include "support/Sanitizers.h"

#include <malloc.h>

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

TEST_F(PlaybackWindowMemoryTest, EightIdleWindowsHoldNothingPerChannel)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int32_t kWindows = 8;
    useChannels(512);
    const double small = bytesPerWindow(1, kWindows);
    useChannels(16 * 512);
    const double large = bytesPerWindow(20, kWindows);
    const double perChannel = (large - small) / (16 * 512 - 512);
    RecordProperty("bytes_per_channel_and_window", std::to_string(perChannel));
    std::printf("per window: %.0f bytes at 1 universe, %.0f at 16; %.2f bytes per channel\n", small, large,
        perChannel);
    EXPECT_LT(perChannel, 0.5);
}

} // namespace
} // namespace quill::test

#include "platform/FreedMemory.h"
#include "support/Sanitizers.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace quill;
using quill::test::residentBytes;

// What the 3-D view leaves behind: blocks made on another thread, held in that thread's
// arena under a small block still in use, and freed on this one. They stay resident until
// the memory is given back, and then they are the system's again.
TEST(FreedMemory, BlocksFreedInAnotherThreadsArenaGoBackToTheSystem)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr size_t kBlock = 96 * 1024; // below glibc's first mmap threshold: in the arena
    constexpr size_t kBlocks = 160; // 15 MiB
    std::vector<char *> blocks;
    char *pin = nullptr;
    std::thread([&] {
        for (size_t i = 0; i < kBlocks; ++i) {
            auto *b = static_cast<char *>(std::malloc(kBlock));
            std::memset(b, 1, kBlock);
            blocks.push_back(b);
        }
        pin = static_cast<char *>(std::malloc(64));
    }).join();
    giveFreedMemoryBackNow();
    const int64_t held = residentBytes();
    for (char *b : blocks)
        std::free(b);
    const int64_t freed = residentBytes();
    giveFreedMemoryBackNow();
    const int64_t given = residentBytes();
    std::free(pin);
    ASSERT_GT(held, 0);
    EXPECT_GT(freed - given, int64_t(kBlock * kBlocks) * 3 / 4)
        << "held " << held << ", after the frees " << freed << ", after giving back " << given;
}

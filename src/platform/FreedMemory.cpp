#include "platform/FreedMemory.h"

#include <atomic>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quill {
namespace {

std::atomic<bool> releasing {false};

} // namespace

bool giveFreedMemoryBackNow()
{
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

void giveFreedMemoryBack()
{
#if defined(__GLIBC__)
    if (releasing.exchange(true))
        return;
    // Detached: it holds nothing of the desk's and lasts milliseconds; should the program
    // end meanwhile, the system takes the memory back anyway.
    std::thread([] {
        giveFreedMemoryBackNow();
        releasing = false;
    }).detach();
#endif
}

} // namespace quill

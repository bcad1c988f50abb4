#pragma once

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

// A test that measures the process's own memory skips itself under AddressSanitizer: the
// sanitizer keeps freed memory in quarantine and shadows every byte, so the resident size
// there says nothing of the desk's.
#if defined(__SANITIZE_ADDRESS__)
#define QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER()                                                          \
    GTEST_SKIP() << "memory figures are the sanitizer's under AddressSanitizer"
#else
#define QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER() (void)0
#endif

namespace quill::test {

// The process's resident memory, from /proc/self/statm (its second field, in pages); -1
// when it cannot be read.
inline int64_t residentBytes()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0;
    long resident = -1;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? int64_t(resident) * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace quill::test

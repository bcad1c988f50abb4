#pragma once

#include <gtest/gtest.h>

// A test that measures the process's own memory skips itself under AddressSanitizer: the
// sanitizer keeps freed memory in quarantine and shadows every byte, so the resident size
// there says nothing of the desk's.
#if defined(__SANITIZE_ADDRESS__)
#define QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER()                                                          \
    GTEST_SKIP() << "memory figures are the sanitizer's under AddressSanitizer"
#else
#define QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER() (void)0
#endif

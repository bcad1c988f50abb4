#pragma once

// Counts the heap allocations made while counting is on: a steady output tick must make
// none. This replaces the program's global operator new, so exactly one source file of a
// benchmark program includes it.

#include <cstdint>
#include <cstdlib>
#include <new>

namespace quill::bench {

inline bool g_countAllocations = false;
inline int64_t g_allocations = 0;

} // namespace quill::bench

// Counts what the benchmark asks to count; otherwise the usual allocation.
void *operator new(std::size_t size)
{
    if (quill::bench::g_countAllocations)
        ++quill::bench::g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

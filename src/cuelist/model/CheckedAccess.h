#pragma once

// The checked reads and writes of the playback engine's tables, shared by the engine and
// its channel pass: an index outside a table is an error of the operation (RangeError),
// in every build, never a write over the neighbouring memory.
#include "core/Table.h"
#include "cuelist/model/Cuelist.h"

#include <cstdint>

namespace quill::engine {

[[noreturn]] void subscriptOutOfRange();

// Index i of a table, checked in every build: a bad index is an error of the operation,
// not a write over the neighbouring memory.
template<class T> T &at(Table<T> &t, int i)
{
    if (i < 0 || i > t.upper())
        subscriptOutOfRange();
    return t[i];
}
template<class T> const T &at(const Table<T> &t, int i)
{
    if (i < 0 || i > t.upper())
        subscriptOutOfRange();
    return t[i];
}

// A step of the cuelist's tables, checked in every build like at().
inline int32_t checkedStep(const Cuelist &cuelist, int32_t step)
{
    if (step < 0 || step > cuelist.upperStep())
        subscriptOutOfRange();
    return step;
}

// What a DMX slot can hold. NaN gives 0.
inline int32_t clampLevel(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<int32_t>(v);
}

} // namespace quill::engine

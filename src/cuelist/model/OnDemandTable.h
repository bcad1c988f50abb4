#pragma once

#include "core/DeskError.h"
#include "core/Table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace quill {

// A 1-based per-channel table of a playback (entries 0..upper(), like Table) that takes
// memory only once an entry other than its default T {} is stored in it, or a loop asks for
// its writable entries: until then every entry reads as T {}. Every playback window keeps
// such tables for the whole desk, and most windows play nothing, so that at 16 universes
// tables held from the start would cost each idle window over 150 KiB.
//
// "Default" is by bits: a float -0 is stored, as the table held it before, so that what
// reads back is exactly what was written.
template<class T> class OnDemandTable {
public:
    // Highest valid index; -1 before the first sizing.
    int upper() const { return upper_; }

    // Entries 0..upper, keeping those below both bounds; new entries read as T {}.
    void resize(int upper)
    {
        upper_ = std::max(upper, 0);
        if (held())
            cells_.resize(upper_);
    }

    T operator[](int i) const
    {
        check(i);
        return held() ? cells_.data()[i] : T {};
    }
    // Stores the entry; a default stored in a table without memory needs none.
    void set(int i, T value)
    {
        check(i);
        if (!held()) {
            if (isDefault(value))
                return;
            take();
        }
        cells_.data()[i] = value;
    }
    // As operator[] and set, with the index checked in every build: a bad index is an
    // error of the operation, not a write over the neighbouring memory.
    T checkedGet(int i) const
    {
        requireIndex(i);
        return held() ? cells_.data()[i] : T {};
    }
    void checkedSet(int i, T value)
    {
        requireIndex(i);
        set(i, value);
    }

    // The table holds memory of its own.
    bool held() const { return cells_.upper() >= 0; }
    // The entries 0..upper(), or nullptr while the table holds no memory (every entry T {}).
    T *heldData() { return held() ? cells_.data() : nullptr; }
    const T *heldData() const { return held() ? cells_.data() : nullptr; }
    // The writable entries 0..upper(): the table takes its memory now, if it had none.
    T *data()
    {
        if (!held())
            take();
        return cells_.data();
    }
    // The memory the table holds, in bytes.
    size_t bytesHeld() const { return held() ? (size_t(upper_) + 1) * sizeof(T) : 0; }

    // The table takes its memory now and keeps it whatever it holds, as a table held from
    // its sizing: nothing reads differently.
    void keep()
    {
        data();
        kept_ = true;
    }
    // Gives back the memory when every entry is at its default (and the table is not kept):
    // nothing reads differently.
    void releaseIfDefault()
    {
        if (!held() || kept_)
            return;
        const T *cells = cells_.data();
        if (std::all_of(cells, cells + upper_ + 1, [](const T &v) { return isDefault(v); }))
            cells_ = Table<T> {};
    }
    // Every entry back to its default, and the memory given back.
    void clear() { cells_ = Table<T> {}; }
    // Every entry to value, as Table::fill; the default needs no memory.
    void fill(const T &value)
    {
        if (isDefault(value) && !held())
            return;
        data();
        cells_.fill(value);
    }

    // The table itself while it holds memory, for the helpers written for Table.
    Table<T> *heldTable() { return held() ? &cells_ : nullptr; }

    static bool isDefault(const T &value)
    {
        if constexpr (std::is_floating_point_v<T>)
            return value == T {} && !std::signbit(value);
        else
            return value == T {};
    }

private:
    void take()
    {
        // upper_ is at least 0 once sized; before that, the first store sizes for entry 0.
        cells_.resize(std::max(upper_, 0));
    }
    void check([[maybe_unused]] int i) const
    {
#ifdef QUILL_CHECKED_TABLES
        if (i < 0 || i > upper_)
            throw RangeError(QStringLiteral("Subscript out of range (%1 of 0..%2)").arg(i).arg(upper_));
#endif
    }
    void requireIndex(int i) const
    {
        if (i < 0 || i > upper_)
            throw RangeError(QStringLiteral("Subscript out of range"));
    }

    Table<T> cells_; // empty (upper -1) while the table holds no memory
    int upper_ = -1;
    bool kept_ = false;
};

// An on-demand table written entry by entry as a Table is: t[i] = v stores v (taking the
// memory at the first value other than T {}), and t[i] reads the entry. For desk tables that
// stay at their defaults in most shows and are written from many places.
template<class T> class OnDemandDeskTable : public OnDemandTable<T> {
public:
    // One entry of the table, read and written through it.
    class Entry {
    public:
        Entry(OnDemandDeskTable &table, int i)
            : table_(table)
            , i_(i)
        {
        }
        operator T() const { return std::as_const(table_)[i_]; }
        Entry &operator=(T value)
        {
            table_.set(i_, value);
            return *this;
        }
        Entry &operator=(const Entry &other) { return *this = T(other); }

    private:
        OnDemandDeskTable &table_;
        int i_;
    };

    using OnDemandTable<T>::operator[];
    Entry operator[](int i) { return Entry(*this, i); }
};

// A table of channel x playback (entries [0..rows][0..cols], like Table2D) that takes memory
// only at its first store of a value other than T {}: until then every entry reads T {}. The
// desk's fade steps are such tables; they hold values only while a desk fade runs, and at 16
// universes would otherwise cost 0.3 MB each from the start.
template<class T> class OnDemandTable2D {
public:
    // Keeps the entries inside both bounds; new entries read T {}.
    void resize(int rows, int cols)
    {
        const int newRows = std::max(rows, 0);
        const int newCols = std::max(cols, 0);
        if (cells_.held()) {
            OnDemandTable<T> grown;
            grown.resize((newRows + 1) * (newCols + 1) - 1);
            for (int r = 0; r <= std::min(rows_, newRows); ++r)
                for (int c = 0; c <= std::min(cols_, newCols); ++c)
                    grown.set(r * (newCols + 1) + c, at(r, c));
            cells_ = std::move(grown);
        } else {
            cells_.resize((newRows + 1) * (newCols + 1) - 1);
        }
        rows_ = newRows;
        cols_ = newCols;
    }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    T at(int r, int c) const
    {
        checkCell(r, c, rows_, cols_);
        return cells_[r * (cols_ + 1) + c];
    }
    void set(int r, int c, T value)
    {
        checkCell(r, c, rows_, cols_);
        cells_.set(r * (cols_ + 1) + c, value);
    }
    bool held() const { return cells_.held(); }
    size_t bytesHeld() const { return cells_.bytesHeld(); }

private:
    int rows_ = -1;
    int cols_ = -1;
    OnDemandTable<T> cells_;
};

} // namespace quill

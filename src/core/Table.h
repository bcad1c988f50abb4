#pragma once

#include "core/DeskError.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace quill {

// A 1-based table of the desk (entry 0 exists and stays unused unless a table uses it).
// Grows and shrinks in place keeping its entries; new entries get the given value.
// Debug builds check every index, so a stray channel number fails a test instead of
// writing over the neighbouring table.
template<class T> class Table {
public:
    Table() = default;
    explicit Table(int upper, const T &fill = T {}) { resize(upper, fill); }
    Table(const Table &o) { *this = o; }
    Table &operator=(const Table &o)
    {
        if (this != &o) {
            auto copy = std::make_unique<T[]>(o.size_);
            std::copy(o.data_.get(), o.data_.get() + o.size_, copy.get());
            data_ = std::move(copy);
            size_ = o.size_;
        }
        return *this;
    }
    Table(Table &&) noexcept = default;
    Table &operator=(Table &&) noexcept = default;

    // Highest valid index.
    int upper() const { return static_cast<int>(size_) - 1; }

    void resize(int upper, const T &fill = T {})
    {
        const size_t n = static_cast<size_t>(std::max(upper, 0)) + 1;
        auto grown = std::make_unique<T[]>(n);
        const size_t keep = std::min(n, size_);
        std::move(data_.get(), data_.get() + keep, grown.get());
        std::fill(grown.get() + keep, grown.get() + n, fill);
        data_ = std::move(grown);
        size_ = n;
    }

    void fill(const T &v) { std::fill(data_.get(), data_.get() + size_, v); }

    T &operator[](int i)
    {
        check(i);
        return data_[static_cast<size_t>(i)];
    }
    const T &operator[](int i) const
    {
        check(i);
        return data_[static_cast<size_t>(i)];
    }

    // Raw entries 0..upper() for loops on hot paths that checked their bounds once.
    T *data() { return data_.get(); }
    const T *data() const { return data_.get(); }

    bool operator==(const Table &o) const
    {
        return size_ == o.size_ && std::equal(data_.get(), data_.get() + size_, o.data_.get());
    }

private:
    void check([[maybe_unused]] int i) const
    {
#ifdef QUILL_CHECKED_TABLES
        if (i < 0 || static_cast<size_t>(i) >= size_)
            throw RangeError(QStringLiteral("Subscript out of range (%1 of 0..%2)").arg(i).arg(upper()));
#endif
    }

    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
};

// A table of channel x playback (entries [0..rows][0..cols]), such as the programming
// panel's per-playback fade steps.
template<class T> class Table2D {
public:
    void resize(int rows, int cols)
    {
        Table2D grown;
        grown.rows_ = std::max(rows, 0);
        grown.cols_ = std::max(cols, 0);
        grown.cells_.resize((grown.rows_ + 1) * (grown.cols_ + 1) - 1);
        for (int r = 0; r <= std::min(rows_, grown.rows_); ++r)
            for (int c = 0; c <= std::min(cols_, grown.cols_); ++c)
                grown.at(r, c) = at(r, c);
        *this = std::move(grown);
    }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    T &at(int r, int c)
    {
        check(r, c);
        return cells_[r * (cols_ + 1) + c];
    }
    const T &at(int r, int c) const
    {
        check(r, c);
        return cells_[r * (cols_ + 1) + c];
    }

private:
    void check([[maybe_unused]] int r, [[maybe_unused]] int c) const
    {
#ifdef QUILL_CHECKED_TABLES
        if (r < 0 || r > rows_ || c < 0 || c > cols_)
            throw RangeError(QStringLiteral("Subscript out of range (%1, %2)").arg(r).arg(c));
#endif
    }
    int rows_ = -1;
    int cols_ = -1;
    Table<T> cells_;
};

} // namespace quill

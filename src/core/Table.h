#pragma once

#include "core/DeskError.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace quill {

namespace detail {
// Write stamps of different tables never meet: each table starts, and starts again on a
// resize or an assignment, from a range of its own (2^32 writes wide), so that a stamp kept
// from a table that is gone never matches the one made in its place.
inline std::atomic<uint64_t> tableStampRanges {0};
inline uint64_t freshTableStamp()
{
    return (tableStampRanges.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}
} // namespace detail

// A 1-based table of the desk (entry 0 exists and stays unused unless a table uses it).
// Grows and shrinks in place keeping its entries; new entries get the given value.
// Debug builds check every index, so a stray channel number fails a test instead of
// writing over the neighbouring table.
//
// Its write stamp changes with every access that may write (a non-const element or data(),
// a resize, a fill, an assignment), whether or not it wrote: a reader that keeps what it
// made from the table and the stamp it saw then knows the table unchanged while the stamp
// stays, without comparing it entry by entry. Readers that only look go through a const
// table and leave the stamp alone.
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
            stamp_ = detail::freshTableStamp();
        }
        return *this;
    }
    Table(Table &&o) noexcept
        : data_(std::move(o.data_))
        , size_(std::exchange(o.size_, 0))
    {
        o.stamp_ = detail::freshTableStamp();
    }
    Table &operator=(Table &&o) noexcept
    {
        if (this != &o) {
            data_ = std::move(o.data_);
            size_ = std::exchange(o.size_, 0);
            stamp_ = detail::freshTableStamp();
            o.stamp_ = detail::freshTableStamp();
        }
        return *this;
    }

    uint64_t writeStamp() const { return stamp_; }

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
        stamp_ = detail::freshTableStamp();
    }

    void fill(const T &v)
    {
        ++stamp_;
        std::fill(data_.get(), data_.get() + size_, v);
    }

    T &operator[](int i)
    {
        check(i);
        ++stamp_;
        return data_[static_cast<size_t>(i)];
    }
    const T &operator[](int i) const
    {
        check(i);
        return data_[static_cast<size_t>(i)];
    }

    // Raw entries 0..upper() for loops on hot paths that checked their bounds once.
    T *data()
    {
        ++stamp_;
        return data_.get();
    }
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
    uint64_t stamp_ = detail::freshTableStamp();
};

// A table of texts takes memory only for the blocks of entries that hold different texts.
// Most per-channel text tables of a show are empty or one text on every channel ("none",
// "0", a dimmer show's attribute): each block of kBlockSize entries is then one shared text
// instead of kBlockSize QStrings. A block gets entries of its own on the first non-const
// access, since the caller may write through the reference; readers that only look go
// through a const table and never take memory, and set() takes none for a text the entry
// already reads. compact() gives back the entries of a block that reads as one text again
// (after a show load or a clear). Entry 0, unused by most tables, is kept apart so that the
// channels of each universe fill whole blocks.
template<> class Table<QString> {
public:
    static constexpr int kBlockSize = 512;

    Table() = default;
    explicit Table(int upper, const QString &fill = QString()) { resize(upper, fill); }
    Table(const Table &o) { *this = o; }
    Table &operator=(const Table &o)
    {
        if (this != &o) {
            std::unique_ptr<Block[]> copy(o.blockCount() ? new Block[o.blockCount()] : nullptr);
            for (size_t b = 0; b < o.blockCount(); ++b) {
                copy[b].uniform = o.blocks_[b].uniform;
                if (o.blocks_[b].entries) {
                    const size_t n = o.blockLength(b);
                    copy[b].entries = std::make_unique<QString[]>(n);
                    std::copy(
                        o.blocks_[b].entries.get(), o.blocks_[b].entries.get() + n, copy[b].entries.get());
                }
            }
            blocks_ = std::move(copy);
            zero_ = o.zero_;
            size_ = o.size_;
        }
        return *this;
    }
    Table(Table &&o) noexcept
        : blocks_(std::move(o.blocks_))
        , zero_(std::move(o.zero_))
        , size_(std::exchange(o.size_, 0))
    {
    }
    Table &operator=(Table &&o) noexcept
    {
        blocks_ = std::move(o.blocks_);
        zero_ = std::move(o.zero_);
        size_ = std::exchange(o.size_, 0);
        return *this;
    }

    int upper() const { return static_cast<int>(size_) - 1; }

    void resize(int upper, const QString &fill = QString())
    {
        const QString value = fill; // fill may be one of our own entries
        const size_t n = static_cast<size_t>(std::max(upper, 0)) + 1;
        if (size_ == 0)
            zero_ = value;
        const size_t blocks = blocksFor(n);
        std::unique_ptr<Block[]> grown(blocks ? new Block[blocks] : nullptr);
        const size_t keep = std::min(blocks, blockCount());
        for (size_t b = 0; b < keep; ++b)
            grown[b] = std::move(blocks_[b]);
        for (size_t b = keep; b < blocks; ++b)
            grown[b].uniform = value;
        // Of the blocks kept, only the last can change its length.
        if (keep > 0) {
            const size_t b = keep - 1;
            const size_t before = lengthOf(b, size_);
            const size_t after = lengthOf(b, n);
            Block &last = grown[b];
            if (before != after && (last.entries || (after > before && !same(last.uniform, value)))) {
                auto entries = std::make_unique<QString[]>(after);
                const size_t kept = std::min(before, after);
                if (last.entries)
                    std::move(last.entries.get(), last.entries.get() + kept, entries.get());
                else
                    std::fill(entries.get(), entries.get() + kept, last.uniform);
                std::fill(entries.get() + kept, entries.get() + after, value);
                last.entries = std::move(entries);
            }
        }
        blocks_ = std::move(grown);
        size_ = n;
    }

    void fill(const QString &v)
    {
        const QString value = v;
        zero_ = value;
        for (size_t b = 0; b < blockCount(); ++b) {
            blocks_[b].entries.reset();
            blocks_[b].uniform = value;
        }
    }

    // For writers: the reference stays valid until the table is resized, filled or compacted.
    QString &operator[](int i)
    {
        check(i);
        if (i == 0)
            return zero_;
        const size_t at = static_cast<size_t>(i) - 1;
        Block &b = blocks_[at / kBlockSize];
        if (!b.entries)
            own(at / kBlockSize);
        return b.entries[at % kBlockSize];
    }
    const QString &operator[](int i) const
    {
        check(i);
        if (i == 0)
            return zero_;
        const size_t at = static_cast<size_t>(i) - 1;
        const Block &b = blocks_[at / kBlockSize];
        return b.entries ? b.entries[at % kBlockSize] : b.uniform;
    }

    // Stores v at i; takes no memory when the entry already reads as v.
    void set(int i, const QString &v)
    {
        if (!readsAs(i, v))
            (*this)[i] = v;
    }
    void set(int i, QString &&v)
    {
        if (!readsAs(i, v))
            (*this)[i] = std::move(v);
    }

    // Blocks whose entries all read the same again become one shared text.
    void compact()
    {
        for (size_t b = 0; b < blockCount(); ++b) {
            Block &block = blocks_[b];
            if (!block.entries)
                continue;
            const QString *first = block.entries.get();
            if (std::all_of(first + 1, first + blockLength(b),
                    [first](const QString &e) { return same(e, *first); })) {
                block.uniform = *first;
                block.entries.reset();
            }
        }
    }

    // Blocks holding entries of their own (the memory the table takes beyond its size).
    int ownedBlocks() const
    {
        int owned = 0;
        for (size_t b = 0; b < blockCount(); ++b)
            owned += blocks_[b].entries ? 1 : 0;
        return owned;
    }

    bool operator==(const Table &o) const
    {
        if (size_ != o.size_ || (size_ > 0 && zero_ != o.zero_))
            return false;
        for (size_t b = 0; b < blockCount(); ++b) {
            const Block &x = blocks_[b];
            const Block &y = o.blocks_[b];
            if (!x.entries && !y.entries) {
                if (x.uniform != y.uniform)
                    return false;
                continue;
            }
            for (size_t k = 0; k < blockLength(b); ++k)
                if ((x.entries ? x.entries[k] : x.uniform) != (y.entries ? y.entries[k] : y.uniform))
                    return false;
        }
        return true;
    }

private:
    struct Block {
        QString uniform; // what every entry reads while the block has no entries
        std::unique_ptr<QString[]> entries;
    };

    // The same text the same way: null and empty stay apart, as stored entries would.
    static bool same(const QString &a, const QString &b)
    {
        if (a.isNull() != b.isNull() || a.size() != b.size())
            return false;
        return a.constData() == b.constData() || a == b;
    }
    // Blocks for a table of n entries (entry 0 apart).
    static size_t blocksFor(size_t n) { return n <= 1 ? 0 : (n - 1 + kBlockSize - 1) / kBlockSize; }
    static size_t lengthOf(size_t b, size_t n)
    {
        return std::min<size_t>(kBlockSize, n - 1 - b * kBlockSize);
    }
    size_t blockCount() const { return blocksFor(size_); }
    size_t blockLength(size_t b) const { return lengthOf(b, size_); }

    bool readsAs(int i, const QString &v) const
    {
        check(i);
        if (i == 0)
            return same(zero_, v);
        const Block &b = blocks_[(static_cast<size_t>(i) - 1) / kBlockSize];
        return !b.entries && same(b.uniform, v);
    }

    // Kept out of line: the one place a text table takes memory, so that a heap profile
    // names the caller that made it.
    Q_NEVER_INLINE void own(size_t b)
    {
        const size_t n = blockLength(b);
        auto entries = std::make_unique<QString[]>(n);
        // The uniform text stays too, so that a reference a reader took to it stays valid.
        std::fill(entries.get(), entries.get() + n, blocks_[b].uniform);
        blocks_[b].entries = std::move(entries);
    }

    void check([[maybe_unused]] int i) const
    {
#ifdef QUILL_CHECKED_TABLES
        if (i < 0 || static_cast<size_t>(i) >= size_)
            throw RangeError(QStringLiteral("Subscript out of range (%1 of 0..%2)").arg(i).arg(upper()));
#endif
    }

    std::unique_ptr<Block[]> blocks_;
    QString zero_;
    size_t size_ = 0;
};

// A table of channel x playback (entries [0..rows][0..cols]), such as the programming
// panel's per-playback fade steps.
// Entry [r][c] of a table of rows 0..rows and columns 0..cols; debug builds check it, as
// they check a table's index.
inline void checkCell(
    [[maybe_unused]] int r, [[maybe_unused]] int c, [[maybe_unused]] int rows, [[maybe_unused]] int cols)
{
#ifdef QUILL_CHECKED_TABLES
    if (r < 0 || r > rows || c < 0 || c > cols)
        throw RangeError(QStringLiteral("Subscript out of range (%1, %2)").arg(r).arg(c));
#endif
}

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
        checkCell(r, c, rows_, cols_);
        return cells_[r * (cols_ + 1) + c];
    }
    const T &at(int r, int c) const
    {
        checkCell(r, c, rows_, cols_);
        return cells_[r * (cols_ + 1) + c];
    }

private:
    int rows_ = -1;
    int cols_ = -1;
    Table<T> cells_;
};

} // namespace quill

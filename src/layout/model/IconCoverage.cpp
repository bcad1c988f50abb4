/*
 * Sweeps the icons from the last drawn to the first, keeping one bit per window pixel for what
 * later icons cover. compute sizes and clears that mask, then tests each icon's clipped rectangles
 * against it before adding the icon's own area. Testing and marking walk the same rows of 64-bit
 * words, so both need non-empty rectangles inside the window.
 */
#include "layout/model/IconCoverage.h"

#include <algorithm>

namespace quill::layout {

namespace {
// The bits of word w that columns [left, right] of a row take.
uint64_t wordBits(int w, int left, int right)
{
    // Columns 60 to 70 take bits 60..63 of word 0 and bits 0..6 of word 1, where last is 6 and
    // upTo is 127.
    const int first = std::max(left - w * 64, 0);
    const int last = std::min(right - w * 64, 63);
    // Shifting by 64 is undefined, so a run reaching bit 63 takes the full word directly.
    const uint64_t upTo = last == 63 ? ~uint64_t(0) : ((uint64_t(1) << (last + 1)) - 1);
    return upTo & (~uint64_t(0) << first);
}
} // namespace

template<class Word> bool IconCoverage::rowsAll(const QRect &r, Word &&test) const
{
    const int firstWord = r.left() / 64;
    const int lastWord = r.right() / 64;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uint64_t *row = mask_.data() + size_t(y) * size_t(stride_);
        for (int w = firstWord; w <= lastWord; ++w) {
            if (!test(row[w], wordBits(w, r.left(), r.right())))
                return false;
        }
    }
    return true;
}

bool IconCoverage::allSet(const QRect &r) const
{
    return rowsAll(r, [](uint64_t word, uint64_t bits) { return (word & bits) == bits; });
}

bool IconCoverage::noneSet(const QRect &r) const
{
    return rowsAll(r, [](uint64_t word, uint64_t bits) { return (word & bits) == 0; });
}

void IconCoverage::set(const QRect &r)
{
    const int firstWord = r.left() / 64;
    const int lastWord = r.right() / 64;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uint64_t *row = mask_.data() + size_t(y) * size_t(stride_);
        for (int w = firstWord; w <= lastWord; ++w)
            row[w] |= wordBits(w, r.left(), r.right());
    }
}

void IconCoverage::compute(const std::vector<Icon> &icons, QSize area)
{
    area_ = QRect(QPoint(0, 0), area);
    stride_ = area.isEmpty() ? 0 : (area.width() + 63) / 64;
    mask_.assign(area.isEmpty() ? 0 : size_t(stride_) * size_t(area.height()), 0);
    flags_.assign(icons.size(), WholeHidden | LiveHidden | NameHidden);
    if (area.isEmpty())
        return;
    // Index 0 is not visited, and an empty list ends the loop at once.
    for (size_t i = icons.size(); i-- > 1;) {
        const Icon &icon = icons[i];
        if (!icon.shown)
            continue;
        // What lies outside the window never shows.
        const QRect whole = icon.whole & area_;
        if (whole.isEmpty())
            continue;
        const QRect live = icon.live & area_;
        const QRect name = icon.name & area_;
        uint8_t f = 0;
        // The tests come before set(whole), since an icon marked first would find itself covered.
        // A fully covered icon has no bits to add.
        if (allSet(whole)) {
            f = WholeHidden | LiveHidden | NameHidden;
        } else {
            // Taking the live part as clear too relies on it lying within the whole rectangle.
            if (noneSet(whole))
                f |= WholeClear | LiveClear;
            if (live.isEmpty() || allSet(live))
                f |= LiveHidden;
            else if (!(f & LiveClear) && noneSet(live))
                f |= LiveClear;
            if (name.isEmpty() || allSet(name))
                f |= NameHidden;
            set(whole);
        }
        flags_[i] = f;
    }
}

} // namespace quill::layout

#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

// Which parts of each layout icon show. The icons are drawn in the order of their numbers,
// each over those before it, and every icon is opaque over its whole rectangle, so a part
// of an icon shows only where no later icon lies over it. On a crowded plan (a patch of
// thousands, squeezed into the window) most icons lie under others: their hidden parts are
// never drawn.
namespace quill::layout {

class IconCoverage {
public:
    // One icon in window pixels: its whole rectangle and the two parts drawn on their own
    // (the live part the mirror changes, and the name's text). An icon that is not drawn
    // has shown false.
    struct Icon {
        QRect whole;
        QRect live;
        QRect name;
        bool shown = false;
    };

    enum Flag : uint8_t {
        WholeHidden = 1, // no pixel of the icon shows (or it lies outside the window)
        LiveHidden = 2,
        NameHidden = 4,
        WholeClear = 8, // no later icon lies over any part of it
        LiveClear = 16, // no later icon lies over its live part
    };

    // icons[0] is not an icon and is left out; area is the window's size.
    void compute(const std::vector<Icon> &icons, QSize area);
    uint8_t flags(size_t icon) const { return icon < flags_.size() ? flags_[icon] : uint8_t(WholeHidden); }
    bool has(size_t icon, Flag f) const { return (flags(icon) & f) != 0; }

private:
    // One bit per pixel of the window, set where an icon already lies (the sweep goes from
    // the last icon to the first).
    bool allSet(const QRect &r) const;
    bool noneSet(const QRect &r) const;
    void set(const QRect &r);
    template<class Word> bool rowsAll(const QRect &r, Word &&test) const;

    std::vector<uint8_t> flags_;
    std::vector<uint64_t> mask_;
    int stride_ = 0; // words a row
    QRect area_;
};

} // namespace quill::layout

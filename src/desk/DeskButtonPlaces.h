#pragma once

#include <QPointF>
#include <cstdint>
#include <map>
#include <optional>

namespace quill {

class frmSequenceShortcuts;

// Where the desk's buttons are kept and where they stand. A button keeps its place in twips
// as the page stores it, so a page laid out on a bigger screen keeps its layout there; on a
// smaller desk a button whose place lies beyond the edge stands on the edge instead, or at
// the free place nearest to it, so none hides another.
class DeskButtonPlaces {
public:
    explicit DeskButtonPlaces(frmSequenceShortcuts &desk)
        : desk_(desk)
    {
    }

    // The stored place of button `index` (x = left, y = top), or where it stands when it
    // has none stored.
    QPointF stored(int32_t index) const;
    // Where the button stands on the desk as it is now sized.
    QPointF shown(int32_t index) const;
    // Keeps the place as stored (a swap stores exactly the places the buttons had, no
    // rounding to pixels) and stands the button there, or on the desk's edge.
    void store(int32_t index, QPointF place);
    // Stands the page's buttons on the desk as it is sized; run after a page is placed and
    // whenever the desk changes size.
    void standAll();

private:
    // Stands one button at `at`, or at its place brought onto the desk.
    void standOnDesk(int32_t index, std::optional<QPointF> at);

    frmSequenceShortcuts &desk_;
    std::map<int32_t, QPointF> places_; // the buttons' places in twips
    std::map<int32_t, QPointF> shown_; // where they stand on the desk, in twips
};

} // namespace quill

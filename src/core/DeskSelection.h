#pragma once

#include <cstdint>
#include <vector>

namespace quill {

// The fixtures the operator has selected: one question every generator, engine and window
// asks of the desk before it writes a look into fixtures (presets, shapes, the RGB chase,
// the control palette, Strobe All, the sequence wizard). The layout's icons hold the
// selection; the desk binds them here when it is put together (layout/LayoutIconSelection),
// and tests bind a set of their own. GUI thread only.
class DeskSelection {
public:
    // Whether fixture (1-based) is selected; a number the desk does not hold is not.
    virtual bool isSelected(int32_t fixture) const = 0;
    // The selected fixtures among 1..fixtureCount, in ascending number.
    std::vector<int32_t> selectedFixtures(int32_t fixtureCount) const;
    // How many of them, and the lowest-numbered (0 for none).
    int32_t selectedCount(int32_t fixtureCount) const;
    int32_t firstSelected(int32_t fixtureCount) const;

protected:
    ~DeskSelection() = default;
};

// The desk's selection as bound; before any binding (the foundation on its own) nothing is
// selected.
const DeskSelection &deskSelection();
// nullptr: back to nothing selected. Gives the selection bound before, so that a test can
// put it back.
const DeskSelection *bindDeskSelection(const DeskSelection *selection);

} // namespace quill

#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quill::matrix {

// The live mirror of the editor's grid: at every output tick, each cell of the chosen
// matrix in the colour its fixture shows on the output (the colour text the playbacks
// keep at the fixture's red channel), and the step of the current playback. Plain: the
// window paints what the last tick left. Its buffer is sized once for the patch, so a
// steady tick allocates nothing.
class MatrixMirror {
public:
    struct Cell {
        int32_t column = 0; // 0-based
        int32_t row = 0;
        int32_t colour = 0; // packed; black for an empty or unreadable text
    };

    // step is the current step of the current playback, found by its number; with a step
    // of 0 no cell is painted.
    void tick(const DeskState &d, const QString &matrix, int32_t step);

    const std::vector<Cell> &cells() const { return cells_; }
    int32_t step() const { return step_; }
    // Ticks whose cells or step differed from the tick before (the window repaints then).
    bool changed() const { return changed_; }

private:
    std::vector<Cell> cells_;
    int32_t step_ = -1;
    bool changed_ = false;
};

} // namespace quill::matrix

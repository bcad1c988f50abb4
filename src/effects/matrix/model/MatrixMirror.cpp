/*
 * Rebuilds the list of mirrored cells in place and notes on the way whether anything differs from
 * the tick before. Members are met in fixture order, and the n-th one is compared with the n-th
 * cell kept, so position in the list is what ties two ticks together. The changed mark is set
 * afresh at the start of each tick and then only raised, so a reader must look at it before the
 * next tick.
 */
#include "effects/matrix/model/MatrixMirror.h"

#include "effects/matrix/model/MatrixCells.h"
#include "fixtures/model/ClsFixture.h"

namespace quill::matrix {

void MatrixMirror::tick(const DeskState &d, const QString &matrix, int32_t step)
{
    if (cells_.capacity() < size_t(d.fixtureCount))
        cells_.reserve(size_t(d.fixtureCount));
    // The kept step starts at -1, so a first tick with step 0 already counts as a change.
    changed_ = step != step_;
    step_ = step;
    size_t n = 0;
    // Without a step or a matrix the count stays 0, and the resize at the end empties the list.
    if (step > 0 && !matrix.isEmpty()) {
        const int32_t lastSlot = d.profileSlotCount();
        const int32_t lastText = d.channelColorText.upper();
        for (int32_t j = 1; j <= d.fixtureCount; ++j) {
            if (d.fixtureMatrixFlag[j] != kMatrixFlag || d.fixtureLayer[j] != matrix)
                continue;
            const int32_t slot = d.fixtureProfileSlot[j];
            const ClsFixture *profile
                = slot >= 0 && slot <= lastSlot ? d.fixtureProfiles[size_t(slot)].get() : nullptr;
            int32_t colour = 0;
            if (profile && profile->redChannel() > 0) {
                // The playbacks keep a fixture's colour at its red channel's own number.
                const int32_t c = d.fixtureStartChannel[j] + profile->redChannel() - 1;
                // Start channel 17 with red as role 1 reads text 17; a number outside the texts
                // leaves the cell black.
                if (c >= 1 && c <= lastText) {
                    bool ok = false;
                    const int32_t v = d.channelColorText[c].toInt(&ok);
                    colour = ok ? v : 0;
                }
            }
            const Cell cell {d.fixtureMatrixX[j] - 1, d.fixtureMatrixY[j] - 1, colour};
            if (n < cells_.size()) {
                Cell &old = cells_[n];
                if (old.column != cell.column || old.row != cell.row || old.colour != cell.colour) {
                    old = cell;
                    changed_ = true;
                }
            } else {
                cells_.push_back(cell);
                changed_ = true;
            }
            ++n;
        }
    }
    // Fewer members than last time: the cells left over at the end are dropped.
    if (n != cells_.size()) {
        cells_.resize(n);
        changed_ = true;
    }
}

} // namespace quill::matrix

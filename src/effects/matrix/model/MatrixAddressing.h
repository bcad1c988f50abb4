#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>

// The cells of one pixel matrix in the patch: the members (fixtures marked "YesMatrix"
// whose layer is the matrix name, compared exactly), their renumbering in one of the eight
// standard orders, the exchange of two members' cells and the members' icons on the
// fixture layout's 270-twip grid.
namespace quill::matrix {

struct MatrixMembers {
    int32_t width = 1; // the largest column, at least 1
    int32_t height = 1; // the largest row, at least 1
    int32_t firstMember = 0; // lowest member fixture number; kept when there is none
    int32_t lastMember = 0;
    bool any = false;
};

// The size and the member range of the matrix; previous gives the member range kept when
// no fixture carries the name.
MatrixMembers findMatrixDimension(
    const DeskState &d, const QString &name, const MatrixMembers &previous = {});

struct AddressingOrder {
    bool horizontal = true; // row order, else column order
    bool leftToRight = true;
    bool topToBottom = true;
};
// The menu captions of the two directions.
inline const QString kLeftToRight = QStringLiteral("Left To Right");
inline const QString kRightToLeft = QStringLiteral("Right To Left");
inline const QString kTopToBottom = QStringLiteral("Top To Bottom");
inline const QString kBottomToTop = QStringLiteral("Bottom To Top");

// Every member, in fixture-number order from the first, takes the cell of its position in
// the order; then the members' icons go to the layout grid. The matrix's size as it stood.
MatrixMembers assignMatrixCells(DeskState &d, const QString &name, const AddressingOrder &order);

// For each position p of the row-order grid, the first member on that cell has its icon
// put at 270 twips a column and a row.
void buildMatrixLayout(DeskState &d, const QString &name, const MatrixMembers &members);
inline constexpr int32_t kLayoutPitchTwips = 270;

// The member on the cell (column and row counted from 1); 0 when none.
int32_t findFixtureAtCell(const DeskState &d, const QString &name, int32_t column, int32_t row);

// The 0-based column or row under a point of the picture, the pitch being the cell size
// plus the gap: the boxes drawn and the boxes hit are the same ones. -1 outside.
int32_t cellUnder(double at, double pitch, int32_t cells);

// The dragged member takes the target's cell and the target the dragged one's; their
// layout icons trade places. False, nothing changed, when either is no member.
bool swapCells(DeskState &d, const QString &name, int32_t dragged, int32_t target);

// The start channel as the boxes label it: the channel within its universe, a colon and
// the universe ("17:1", "1:2" for 513).
QString channelLabel(int32_t startChannel);

} // namespace quill::matrix

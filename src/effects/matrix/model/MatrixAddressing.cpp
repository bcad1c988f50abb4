/*
 * Places the fixtures of a named matrix in its cells and finds them again by cell or by mouse
 * position. Fixtures are numbered from 1 in the desk state's parallel arrays, and 0 stands for no
 * fixture. Assigning measures the matrix first, then writes the coordinates, and lays out the
 * icons from them last.
 */
#include "effects/matrix/model/MatrixAddressing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill::matrix {
namespace {

bool isMember(const DeskState &d, int32_t j, const QString &name)
{
    return d.fixtureMatrixFlag[j] == u"YesMatrix" && d.fixtureLayer[j] == name;
}

} // namespace

// The size is the highest column and row in use, not a count: members in columns 1 and 4 give a
// width of 4. The previous result supplies only the first and last member, for when no fixture
// matches.
MatrixMembers findMatrixDimension(const DeskState &d, const QString &name, const MatrixMembers &previous)
{
    MatrixMembers m;
    m.firstMember = previous.firstMember;
    m.lastMember = previous.lastMember;
    for (int32_t j = 1; j <= d.fixtureCount; ++j) {
        if (!isMember(d, j, name))
            continue;
        m.width = std::max(m.width, d.fixtureMatrixX[j]);
        m.height = std::max(m.height, d.fixtureMatrixY[j]);
        if (!m.any)
            m.firstMember = j;
        m.lastMember = j;
        m.any = true;
    }
    return m;
}

MatrixMembers assignMatrixCells(DeskState &d, const QString &name, const AddressingOrder &order)
{
    const MatrixMembers m = findMatrixDimension(d, name);
    if (!m.any)
        return m;
    const int32_t w = m.width;
    const int32_t h = m.height;
    for (int32_t j = m.firstMember; j <= m.lastMember; ++j) {
        if (!isMember(d, j, name))
            continue;
        // Counted in fixture numbers, so a fixture of another layer between two members uses up a
        // place.
        const int32_t p = j - m.firstMember;
        int32_t column = 0;
        int32_t row = 0;
        // With w = 4, h = 2 and p = 5, going left to right and top to bottom, rows first gives
        // column 2, row 2, and columns first gives column 3, row 2. Right to left, the rows-first
        // column becomes 3.
        if (order.horizontal) {
            const int32_t r = p / w;
            const int32_t along = p % w;
            column = order.leftToRight ? along + 1 : w - along;
            row = order.topToBottom ? r + 1 : h - r;
        } else {
            const int32_t c = p / h;
            const int32_t along = p % h;
            column = order.leftToRight ? c + 1 : w - c;
            row = order.topToBottom ? along + 1 : h - along;
        }
        d.fixtureMatrixX[j] = column;
        d.fixtureMatrixY[j] = row;
    }
    buildMatrixLayout(d, name, m);
    return m;
}

void buildMatrixLayout(DeskState &d, const QString &name, const MatrixMembers &m)
{
    if (!m.any)
        return;
    // Visits as many cells as the members' number range spans, row by row whatever the addressing
    // order. If two members share a cell, the lower number gets the icon place.
    for (int32_t p = 0; p <= m.lastMember - m.firstMember; ++p) {
        const int32_t c = p % m.width;
        const int32_t r = p / m.width;
        for (int32_t j = m.firstMember; j <= m.lastMember; ++j) {
            if (isMember(d, j, name) && d.fixtureMatrixX[j] == c + 1 && d.fixtureMatrixY[j] == r + 1) {
                d.fixtureIconLeft[j] = kLayoutPitchTwips * c;
                d.fixtureIconTop[j] = kLayoutPitchTwips * r;
                break;
            }
        }
    }
}

int32_t findFixtureAtCell(const DeskState &d, const QString &name, int32_t column, int32_t row)
{
    for (int32_t j = 1; j <= d.fixtureCount; ++j)
        if (isMember(d, j, name) && d.fixtureMatrixX[j] == column && d.fixtureMatrixY[j] == row)
            return j;
    return 0;
}

// Cells count from 0 here, while fixture columns and rows count from 1. At 45 with a pitch of 20
// the cell is 2; -1 means outside the grid.
int32_t cellUnder(double at, double pitch, int32_t cells)
{
    if (pitch <= 0 || at < 0)
        return -1;
    const int32_t cell = int32_t(std::floor(at / pitch));
    return cell < cells ? cell : -1;
}

bool swapCells(DeskState &d, const QString &name, int32_t dragged, int32_t target)
{
    // The range check comes first because isMember indexes the arrays directly.
    if (dragged < 1 || dragged > d.fixtureCount || target < 1 || target > d.fixtureCount)
        return false;
    if (!isMember(d, dragged, name) || !isMember(d, target, name))
        return false;
    std::swap(d.fixtureMatrixX[dragged], d.fixtureMatrixX[target]);
    std::swap(d.fixtureMatrixY[dragged], d.fixtureMatrixY[target]);
    // Icon places move along with the coordinates, so the layout needs no rebuilding.
    std::swap(d.fixtureIconLeft[dragged], d.fixtureIconLeft[target]);
    std::swap(d.fixtureIconTop[dragged], d.fixtureIconTop[target]);
    return true;
}

QString channelLabel(int32_t startChannel)
{
    // Subtracting 1 keeps channel 512 in universe 1: 512 gives "512:1" and 513 gives "1:2".
    const int32_t universe = (startChannel - 1) / 512 + 1;
    const int32_t channel = startChannel - 512 * (universe - 1);
    return QStringLiteral("%1:%2").arg(channel).arg(universe);
}

} // namespace quill::matrix

/*
 * Serves the fixture list's rows from the desk's table, adding its own selection bits and renamed
 * texts. rebuild fixes the row count and clears both; until the next rebuild every access is
 * checked against that count, not against the desk's present one.
 */
#include "layout/model/FixtureRows.h"

#include "core/DeskState.h"

#include <algorithm>

namespace quill::layout {

namespace {

constexpr int kBitsPerWord = 64;

// Row 130 is bit 2 of word 2. A negative row would give a wild index, so callers check hasRow
// first.
size_t wordOf(int row)
{
    return static_cast<size_t>(row) / kBitsPerWord;
}
uint64_t bitOf(int row)
{
    return uint64_t {1} << (static_cast<unsigned>(row) % kBitsPerWord);
}

} // namespace

FixtureRowsModel::FixtureRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void FixtureRowsModel::rebuild()
{
    beginResetModel();
    rows_ = std::max<int>(desk().fixtureCount, 0);
    // Rounded up to whole words: 130 rows need (130 + 63) / 64 = 3.
    selected_.assign((static_cast<size_t>(rows_) + kBitsPerWord - 1) / kBitsPerWord, 0);
    selected_.shrink_to_fit();
    selectedCount_ = 0;
    renamed_.clear();
    renamed_.squeeze();
    endResetModel();
}

int FixtureRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : rows_;
}

QVariant FixtureRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row());
    default:
        return {};
    }
}

QString FixtureRowsModel::tableText(int row) const
{
    // The table may have shrunk since the rebuild (a removal reloads the list after it).
    const DeskState &d = desk();
    const int f = row + 1;
    return f <= d.fixtureAlias.upper() ? d.fixtureAlias[f] : QString();
}

QString FixtureRowsModel::text(int row) const
{
    if (!hasRow(row))
        return {};
    if (!renamed_.isEmpty()) {
        const auto it = renamed_.constFind(row);
        if (it != renamed_.constEnd())
            return *it;
    }
    return tableText(row);
}

void FixtureRowsModel::setText(int row, const QString &text)
{
    if (!hasRow(row))
        return;
    // A rename the table already holds (the usual one) needs nothing of its own.
    if (text == tableText(row))
        renamed_.remove(row);
    else
        renamed_.insert(row, text);
    // Sent in both cases, since dropping an earlier rename changes the shown text too.
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

bool FixtureRowsModel::isSelected(int row) const
{
    return hasRow(row) && (selected_[wordOf(row)] & bitOf(row)) != 0;
}

void FixtureRowsModel::setSelected(int row, bool on)
{
    // Leaving when nothing changes keeps selectedCount_ equal to the number of set bits.
    if (!hasRow(row) || isSelected(row) == on)
        return;
    uint64_t &word = selected_[wordOf(row)];
    if (on) {
        word |= bitOf(row);
        ++selectedCount_;
    } else {
        word &= ~bitOf(row);
        --selectedCount_;
    }
    // Sent after the bit and the count are updated, so a listener that asks isSelected gets the
    // new state.
    emit rowSelectionChanged(row);
}

} // namespace quill::layout

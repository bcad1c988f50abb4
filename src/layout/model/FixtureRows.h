#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// The rows of the fixture list: row j - 1 for fixture j, its text the fixture's display name
// read from the desk's fixture table each time a view asks. A desk of 8,192 fixtures keeps
// its list in a few words: the row count of the last rebuild, one bit a row for the
// selection, and a text only for a row renamed to something the table does not say.
namespace quill::layout {

class FixtureRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FixtureRowsModel(QObject *parent = nullptr);

    // The rows again: as many as the desk has fixtures now, none selected, no renames.
    void rebuild();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row's text; empty for a row the list does not have.
    QString text(int row) const;
    // Shows text on the row until the next rebuild (nothing for a row the list lacks).
    void setText(int row, const QString &text);

    // The selection lives here rather than in a view's selection model, which keeps a pair
    // of persistent indexes for every range it holds and searches them all on each
    // question: a layout-wide selection of thousands of fixtures is thousands of ranges
    // there, one bit each here. It is no data of the rows (a change of data makes a list
    // view lay out all its rows again, at every single selection); a view that draws it
    // asks isSelected and repaints a row on rowSelectionChanged.
    bool isSelected(int row) const;
    // Selects or unselects a row the list has; other rows are left as they are.
    void setSelected(int row, bool on);
    int selectedCount() const { return selectedCount_; }

signals:
    void rowSelectionChanged(int row);

private:
    bool hasRow(int row) const { return row >= 0 && row < rows_; }
    QString tableText(int row) const;

    int rows_ = 0;
    int selectedCount_ = 0;
    std::vector<uint64_t> selected_;
    // Rows given a text the fixture table does not hold; usually none.
    QHash<int, QString> renamed_;
};

} // namespace quill::layout

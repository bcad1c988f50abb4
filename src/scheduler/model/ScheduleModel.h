#pragma once

#include "scheduler/model/ScheduleFile.h"

#include <QStringList>
#include <vector>

namespace quill::schedule {

// The rows of a schedule apart from any grid: the grid shows them and its editors write into
// them; the runner, the recorder and the file read and write them. Rows are numbered from 1
// as the grid shows them (row 0 is the grid's title row). Each row carries its own state in
// the run, so inserting or removing rows never hands one row's fired state to another.
class ScheduleModel {
public:
    ScheduleModel() { rows_.emplace_back(); }

    int rowCount() const { return int(rows_.size()); }
    ScheduleRow &row(int r) { return rows_.at(size_t(r - 1)); }
    const ScheduleRow &row(int r) const { return rows_.at(size_t(r - 1)); }
    bool hasRow(int r) const { return r >= 1 && r <= rowCount(); }
    const std::vector<ScheduleRow> &rows() const { return rows_; }
    // The rows of a loaded file (an empty file leaves one empty row for the editor).
    void replaceRows(std::vector<ScheduleRow> rows);

    // The edit commands of the scheduler window; each marks the schedule changed.
    void addRow();
    // A new empty row directly below row current (row 0 puts it first).
    void insertRowBelow(int current);
    // Removes row r; false (nothing removed) for row 1 or the title row, which the window
    // refuses with " First Row cannot be removed".
    bool removeRow(int r);
    // One empty row is left. The changed flag stays as it was.
    void clear();
    // Dropped media files: each MP3 (by its extension, any case) becomes a new row at the
    // top in drop order, "Relative Time" at 00:00:00.00 for the first file of the drop and
    // "Media Playlist" after it; other files keep their number in the drop but add nothing.
    // Returns the rows added.
    int dropFiles(const QStringList &paths);

    // The Trigger a new row gets: the row above's, else "Relative Time".
    QString defaultTrigger(int r) const;

    // The Playback a new sequence row gets: the lowest number no other "Sequence Button" row
    // plays on, so that two sequence rows run side by side unless the operator puts them on
    // one playback.
    QString freePlayback(int r) const;
    // The event rows whose trigger waits for a Start they do not have: they never fire.
    std::vector<int> rowsWithoutStart() const;

    void clearFired();

    // The grid was edited since the last load or save.
    bool changed = false;
    // Goes up whenever rows come or go, so a view knows to show them again.
    int revision() const { return revision_; }

private:
    std::vector<ScheduleRow> rows_;
    int revision_ = 0;
};

} // namespace quill::schedule

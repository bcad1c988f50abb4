/*
 * Changes the rows of a schedule and answers questions about them for the grid, the runner and the
 * recorder. The row list keeps at least one row through loading, clearing and removing, so row 1
 * can be read without a check. Whatever adds, removes or replaces rows raises the revision
 * counter, which tells a view to show them again; writing a cell text does not.
 */
#include "scheduler/model/ScheduleModel.h"

#include "core/RecordCodec.h"

#include <QFileInfo>

namespace quill::schedule {

void ScheduleModel::replaceRows(std::vector<ScheduleRow> rows)
{
    ++revision_;
    rows_ = std::move(rows);
    if (rows_.empty())
        rows_.emplace_back();
}

void ScheduleModel::addRow()
{
    ++revision_;
    rows_.emplace_back();
    changed = true;
}

void ScheduleModel::insertRowBelow(int current)
{
    ++revision_;
    // An index is one below its row number, so current = 3 inserts at index 3 and the new row
    // becomes row 4.
    const int at = std::clamp(current, 0, rowCount());
    rows_.insert(rows_.begin() + at, ScheduleRow {});
    changed = true;
}

bool ScheduleModel::removeRow(int r)
{
    changed = true;
    if (r < 2 || r > rowCount())
        return false;
    rows_.erase(rows_.begin() + (r - 1));
    ++revision_;
    return true;
}

void ScheduleModel::clear()
{
    ++revision_;
    rows_.assign(1, ScheduleRow {});
}

int ScheduleModel::dropFiles(const QStringList &paths)
{
    ++revision_;
    int added = 0;
    for (int i = 1; i <= paths.size(); ++i) {
        const QString &path = paths[i - 1];
        if (QFileInfo(path).suffix().toUpper() != QStringLiteral("MP3"))
            continue;
        ScheduleRow row;
        row[kColEventType] = event::kStartMediaFile;
        row[kColEventToExecute] = path;
        if (i == 1) {
            row[kColTrigger] = trigger::kRelativeTime;
            row[kColStart] = kZeroTime;
        } else {
            row[kColTrigger] = trigger::kMediaPlaylist;
        }
        // A number beyond the rows (files before it were not media) goes to the end.
        const int at = std::min(i - 1, rowCount());
        rows_.insert(rows_.begin() + at, std::move(row));
        ++added;
    }
    return added;
}

QString ScheduleModel::defaultTrigger(int r) const
{
    if (hasRow(r - 1)) {
        QString above = trimBlanks(row(r - 1)[kColTrigger]);
        if (!above.isEmpty())
            return above;
    }
    return trigger::kRelativeTime;
}

QString ScheduleModel::freePlayback(int r) const
{
    // With N rows at most N numbers are taken, so one of 1 to N + 1 is free and the search below
    // ends inside the array. Larger numbers cannot change the result and are passed over. Other
    // sequence rows on 1, 2 and 4 give 3.
    std::vector<bool> taken(rows_.size() + 2, false);
    for (int i = 1; i <= rowCount(); ++i) {
        if (i == r || trimBlanks(row(i)[kColEventType]) != event::kSequenceButton)
            continue;
        bool ok = false;
        const int n = trimBlanks(row(i)[kColPlayback]).toInt(&ok);
        if (ok && n >= 1 && size_t(n) < taken.size())
            taken[size_t(n)] = true;
    }
    int n = 1;
    while (taken[size_t(n)])
        ++n;
    return QString::number(n);
}

std::vector<int> ScheduleModel::rowsWithoutStart() const
{
    std::vector<int> missing;
    for (int i = 1; i <= rowCount(); ++i) {
        const ScheduleRow &r = row(i);
        const QString type = trimBlanks(r[kColEventType]);
        if (type.isEmpty() || type == event::kLoop || !trimBlanks(r[kColStart]).isEmpty())
            continue;
        const QString t = trimBlanks(r[kColTrigger]);
        // Manual and Media Playlist rows need no Start, and a Media Time row without one is
        // compared by its stored milliseconds.
        if (t == trigger::kRelativeTime || t == trigger::kSystemTime || t == trigger::kSystemDayTime
            || t == trigger::kMidiTime)
            missing.push_back(i);
    }
    return missing;
}

void ScheduleModel::clearFired()
{
    for (ScheduleRow &r : rows_) {
        r.fired = false;
        r.reported = false;
    }
}

} // namespace quill::schedule

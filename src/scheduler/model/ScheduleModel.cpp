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
        const QString above = trimBlanks(row(r - 1)[kColTrigger]);
        if (!above.isEmpty())
            return above;
    }
    return trigger::kRelativeTime;
}

void ScheduleModel::clearFired()
{
    for (ScheduleRow &r : rows_) {
        r.fired = false;
        r.reported = false;
    }
}

} // namespace quill::schedule

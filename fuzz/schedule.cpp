// The schedule file (.QSC): the decode, the rows written back and read again, and the
// conversions every Start text goes through when a run starts and a timeline is drawn.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "scheduler/model/ScheduleFile.h"

namespace quill::fuzz {

int schedule(const uint8_t *data, size_t size)
{
    prepareOnce();
    std::vector<schedule::ScheduleRow> rows;
    QString error;
    if (!schedule::decodeSchedule(bytesOf(data, size), rows, error))
        return 0;
    for (const schedule::ScheduleRow &r : rows) {
        const QString &start = r[schedule::kColStart];
        (void)schedule::startToMs(start);
        (void)schedule::startToTimeOfDay(start);
        (void)schedule::startToSeconds(start);
        (void)schedule::startToTimelineHundredths(start);
        (void)schedule::sequencePath(QStringLiteral("/p"), r[schedule::kColEventToExecute]);
        (void)schedule::localFilePath(r[schedule::kColEventToExecute]);
    }
    const QByteArray written = schedule::encodeSchedule(rows);
    std::vector<schedule::ScheduleRow> reread;
    if (!schedule::decodeSchedule(written, reread, error))
        fail("schedule", QStringLiteral("a schedule the desk wrote is refused: ") + error);
    if (reread.size() != rows.size())
        fail("schedule",
            QStringLiteral("%1 rows written back read as %2").arg(rows.size()).arg(reread.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < schedule::kColumnCount; ++c)
            if (reread[i][c] != rows[i][c])
                fail(
                    "schedule", QStringLiteral("row %1 column %2 changed on the way back").arg(i + 1).arg(c));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(schedule)

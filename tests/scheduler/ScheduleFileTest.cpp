// The schedule file's records, the Start text's conversions, what a row may name, and the
// rows' edit commands.
#include "scheduler/model/ScheduleFile.h"
#include "scheduler/model/ScheduleModel.h"

#include "support/Golden.h"

#include <QFile>
#include <gtest/gtest.h>

namespace quill::schedule {
namespace {

// Fills the cells from column 0 on and leaves the remaining ones as a new row has them. Nothing
// checks the length of the list, so it must not hold more texts than a row has columns.
ScheduleRow makeRow(std::initializer_list<QString> cells)
{
    ScheduleRow r;
    int c = 0;
    for (const QString &t : cells)
        r[c++] = t;
    return r;
}

// Column order: Event Type, Event To Execute, Trigger, Day, Start, Length, Playback.
std::vector<ScheduleRow> threeRows()
{
    // Several tests lean on details of these texts: the blank before 12.5, the two characters
    // outside ASCII, and the cells left empty.
    return {makeRow({"Sequence Button", "Show\\Page 1\\Intro.qsq", "Relative Time", "", "00:00:05.00",
                " 12.5  secs", "1"}),
        makeRow({"Start Media File", QString::fromUtf8("/media/Caf\u00e9 \u20ac.mp3"), "System Day/Time",
            "Friday", "20:15:00.00", "03:07", "1"}),
        makeRow({"Stop All Playbacks", "Not Applicable", "Manual", "", "", "", "All Playbacks"})};
}

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. If the
// file does not open, the failure is recorded and the caller goes on with empty bytes.
QByteArray goldenBytes()
{
    QFile f(qEnvironmentVariable("QUILL_TEST_GOLDEN_DIR") + QStringLiteral("/scheduler/three_rows.qsc"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Ties the writer to a stored file, so a layout change made alike in reader and writer still shows
// up.
TEST(ScheduleFile, WritesTheHandWrittenFileByteForByte)
{
    EXPECT_TRUE(test::matchesGolden(QStringLiteral("scheduler/three_rows.qsc"), encodeSchedule(threeRows())));
}

TEST(ScheduleFile, SpellsEachFieldAtItsOffset)
{
    const QByteArray b = encodeSchedule(threeRows());
    // A record is 358 bytes with no separators: 25 + 255 + 25 + 13 + 13 + 15 + 10 for the texts,
    // then 2 for the row count. The day is stored last of the texts, although its column comes
    // before Start.
    ASSERT_EQ(b.size(), 3 * 358);
    const QByteArray second = b.mid(358, 358);
    EXPECT_EQ(second.mid(0, 25), QByteArray("Start Media File         "));
    // Each character outside ASCII takes a single byte, E9 and 80, so the 17 characters fill 17
    // bytes. In UTF-8 they would take more and shift the blanks that follow.
    EXPECT_EQ(second.mid(25, 17), QByteArray("/media/Caf\xe9 \x80.mp3"));
    // Blanks fill the rest of the 255-byte field: 17 + 238.
    EXPECT_EQ(second.mid(42, 238), QByteArray(238, ' '));
    EXPECT_EQ(second.mid(280, 25), QByteArray("System Day/Time          "));
    EXPECT_EQ(second.mid(305, 13), QByteArray("20:15:00.00  "));
    EXPECT_EQ(second.mid(318, 13), QByteArray("03:07        "));
    EXPECT_EQ(second.mid(331, 15), QByteArray("1              "));
    EXPECT_EQ(second.mid(346, 10), QByteArray("Friday    "));
    // The row count, little-endian, in every record.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(b.mid(r * 358 + 356, 2), QByteArray("\x03\x00", 2)) << r;
}

TEST(ScheduleFile, ReadsTheHandWrittenFileBackToTheSameBytes)
{
    std::vector<ScheduleRow> rows;
    QString error;
    ASSERT_TRUE(decodeSchedule(goldenBytes(), rows, error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][kColDay], QStringLiteral("Friday"));
    EXPECT_EQ(rows[1][kColEventToExecute], QString::fromUtf8("/media/Caf\u00e9 \u20ac.mp3"));
    // Saving wrote the Length without the blank the editor puts before it.
    EXPECT_EQ(rows[0][kColLength], QStringLiteral("12.5  secs"));
    EXPECT_EQ(rows[2][kColPlayback], kAllPlaybacks);
    // The Length has lost its leading blank by now, yet it encodes to the same bytes, so loading
    // and saving again leaves the file unchanged.
    EXPECT_EQ(encodeSchedule(rows), goldenBytes());
}

TEST(ScheduleFile, EmptyScheduleIsAnEmptyFile)
{
    // The row count lives inside the records, so with no rows there is nothing to write, not even
    // a header.
    EXPECT_TRUE(encodeSchedule({}).isEmpty());
    // Starts with one row, to show that decoding clears what the caller's list held before.
    std::vector<ScheduleRow> rows {ScheduleRow {}};
    QString error;
    EXPECT_TRUE(decodeSchedule(QByteArray(), rows, error));
    EXPECT_TRUE(rows.empty());
}

TEST(ScheduleFile, CutsLongTextsAndTrimsBlanks)
{
    ScheduleRow r;
    // 300 characters go into the 255-byte field; the surplus is dropped without an error and does
    // not run into the trigger after it.
    r[kColEventToExecute] = QString(300, QLatin1Char('x'));
    r[kColTrigger] = QStringLiteral("  Manual  ");
    std::vector<ScheduleRow> back;
    QString error;
    ASSERT_TRUE(decodeSchedule(encodeSchedule({r}), back, error));
    EXPECT_EQ(back[0][kColEventToExecute].size(), 255);
    EXPECT_EQ(back[0][kColTrigger], QStringLiteral("Manual"));
}

TEST(ScheduleFile, RowCountOfTheFirstRecordWithinTheRecordsPresent)
{
    QByteArray b = goldenBytes();
    std::vector<ScheduleRow> rows;
    QString error;
    struct Case {
        int16_t first;
        size_t rows;
    } cases[] = {{1, 1}, {0, 0}, {3, 3}, {200, 3}, {32767, 3}};
    // A count below the records present limits the rows read, and a larger one is capped: 200 with
    // three records gives 3 rows.
    for (const Case &c : cases) {
        // Low byte first: 200 is stored as C8 00 and 32767 as FF 7F. Both bytes are rewritten for
        // each case, because the buffer is shared between them.
        b[356] = char(c.first & 0xFF);
        b[357] = char((c.first >> 8) & 0xFF);
        // Later records' counts are not read.
        b[358 + 356] = char(99);
        ASSERT_TRUE(decodeSchedule(b, rows, error)) << c.first;
        EXPECT_EQ(rows.size(), c.rows) << c.first;
    }
}

TEST(ScheduleFile, RefusesFilesThatAreNoSchedule)
{
    std::vector<ScheduleRow> rows;
    QString error;
    const QByteArray good = goldenBytes();
    // The size must be a whole number of records. One byte less than 3 * 358 = 1074 is refused,
    // and so are 10 bytes more.
    EXPECT_FALSE(decodeSchedule(good.left(good.size() - 1), rows, error));
    EXPECT_TRUE(error.contains(QStringLiteral("cut short"))) << error.toStdString();
    EXPECT_FALSE(decodeSchedule(good + QByteArray(10, ' '), rows, error));
    QByteArray negative = good;
    // The low byte is still 3, so the count becomes FF03, which is -253 as a signed 16-bit number.
    negative[357] = char(0xFF);
    EXPECT_FALSE(decodeSchedule(negative, rows, error));
    EXPECT_TRUE(rows.empty());
    // A whole number of records, one above the limit, so it passes the size rule and is refused
    // for its row count.
    const QByteArray oversized(qsizetype(layout::kMaxRows + 1) * layout::kRecordSize, ' ');
    EXPECT_FALSE(decodeSchedule(oversized, rows, error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than a schedule"))) << error.toStdString();
}

TEST(ScheduleTimes, StartTextConversions)
{
    // Here converted tells whether the text was taken as a full time, and ok whether that worked:
    // letters in the right places give converted without ok, while an empty text gives ok without
    // converted.
    struct Case {
        const char *text;
        bool converted, ok;
        double ms;
        // Empty means no usable time. 25:00:00.00 has no time of day because it lies past
        // midnight, but still counts as 25 * 3600 = 90000 seconds.
        std::optional<int32_t> timeOfDay, seconds;
        // In hundredths of a second: 01:02:03.45 is 3723.45 seconds, so 372345. The two fields
        // above drop the fraction and give 3723.
        int32_t timeline;
    } cases[] = {
        {"01:02:03.45", true, true, 3723450, 3723, 3723, 372345},
        {"00:00:00.00", true, true, 0, 0, 0, 0},
        {"00:01:30.50", true, true, 90500, 90, 90, 9050},
        {"23:59:59.99", true, true, 86399990, 86399, 86399, 8639999},
        {"  00:00:05.00 ", true, true, 5000, 5, 5, 500},
        {"12:30", false, true, 0, std::nullopt, 45012, 1230 * 0 + 12 * 360000 + 30 * 6000},
        {"", false, true, 0, std::nullopt, std::nullopt, 0},
        {"ab:cd:ef.gh", true, false, 0, std::nullopt, std::nullopt, 0},
        {"25:00:00.00", true, true, 90000000, std::nullopt, 90000, 9000000},
        {"00:00:10:25", true, true, 10250, 10, 10, 1025},
    };
    for (const Case &c : cases) {
        const MsResult ms = startToMs(QString::fromLatin1(c.text));
        EXPECT_EQ(ms.converted, c.converted) << c.text;
        EXPECT_EQ(ms.ok, c.ok) << c.text;
        EXPECT_EQ(ms.ms, c.ms) << c.text;
        EXPECT_EQ(startToTimeOfDay(QString::fromLatin1(c.text)), c.timeOfDay) << c.text;
        EXPECT_EQ(startToSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
        EXPECT_EQ(startToTimelineHundredths(QString::fromLatin1(c.text)), c.timeline) << c.text;
    }
    // The way back from milliseconds: 3723450 is 1 hour, 2 minutes, 3 seconds and 450 ms, and the
    // last pair shows hundredths.
    EXPECT_EQ(msToText(3723450), QStringLiteral("01:02:03.45"));
    EXPECT_EQ(msToText(50), QStringLiteral("00:00:00.05"));
    EXPECT_EQ(msToText(2500), QStringLiteral("00:00:02.50"));
}

TEST(ScheduleTimes, LengthTexts)
{
    EXPECT_EQ(sequenceLengthText(12.5), QStringLiteral(" 12.5  secs"));
    // A whole number keeps its decimal point, and a value below one has no leading zero. At most
    // two decimals are shown.
    EXPECT_EQ(sequenceLengthText(12), QStringLiteral(" 12.  secs"));
    EXPECT_EQ(sequenceLengthText(0.25), QStringLiteral(" .25  secs"));
    EXPECT_EQ(sequenceLengthText(3.14159), QStringLiteral(" 3.14  secs"));
    EXPECT_EQ(mediaLengthText(187.4), QStringLiteral("03:07"));
    // Rounds to whole seconds before splitting off the minutes: 59.5 becomes 60 and so 01:00, not
    // 00:60.
    EXPECT_EQ(mediaLengthText(59.5), QStringLiteral("01:00"));
    EXPECT_EQ(mediaLengthText(5), QStringLiteral("00:05"));
}

TEST(ScheduleTimes, Weekdays)
{
    EXPECT_EQ(weekdayNumber(QStringLiteral("Sunday")), 1);
    EXPECT_EQ(weekdayNumber(QStringLiteral("Saturday")), 7);
    // Names match by exact case, and 0 stands for no weekday.
    EXPECT_EQ(weekdayNumber(QStringLiteral("monday")), 0);
    EXPECT_EQ(weekdayNumber(QString()), 0);
    // Qt counts Monday as 1 to Sunday as 7, while the schedule counts Sunday as 1 to Saturday as
    // 7.
    EXPECT_EQ(weekdayOf(7), 1); // Qt's Sunday
    EXPECT_EQ(weekdayOf(1), 2); // Monday
    EXPECT_EQ(weekdayName(4), QStringLiteral("Wednesday"));
}

TEST(ScheduleRowTargets, SequencePathsStayUnderTheSequencesFolder)
{
    // Backslashes in the row become slashes, and the result is placed below Sequences in the given
    // folder.
    EXPECT_EQ(sequencePath(QStringLiteral("/p"), QStringLiteral("Show\\Page 1\\a.qsq")),
        QStringLiteral("/p/Sequences/Show/Page 1/a.qsq"));
    // Climbing out with "..", absolute paths, drive letters, web addresses and an empty text all
    // give no path, so a caller must check for a value first.
    for (const char *bad : {"..\\..\\quillmora.ini", "Show\\..\\..\\x.qsq", "\\etc\\passwd", "/etc/passwd",
             "C:\\Windows\\x.qsq", "http://host/x.qsq", ""})
        EXPECT_FALSE(sequencePath(QStringLiteral("/p"), QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(ScheduleRowTargets, MediaFilesAreLocalOnly)
{
    EXPECT_EQ(localFilePath(QStringLiteral("/music/a.mp3")), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(localFilePath(QStringLiteral("file:///music/a.mp3")), QStringLiteral("/music/a.mp3"));
    // A drive letter followed by a colon must not be taken for a URL scheme; the path comes back
    // with its backslashes.
    EXPECT_EQ(localFilePath(QStringLiteral("C:\\music\\a.mp3")), QStringLiteral("C:\\music\\a.mp3"));
    for (const char *bad : {"http://host/a.mp3", "https://host/a.mp3", "smb://share/a.mp3", ""})
        EXPECT_FALSE(localFilePath(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(ScheduleModelEdits, InsertAndRemoveCarryTheFiredStateWithTheRows)
{
    ScheduleModel m;
    // A new model already has one row, so four additions make five.
    for (int i = 1; i < 5; ++i)
        m.addRow();
    for (int r = 1; r <= 5; ++r)
        m.row(r)[kColEventToExecute] = QString::number(r);
    m.row(4).fired = true;
    m.changed = false;
    // The new blank row becomes row 4 and pushes the fired one to row 5. The flag has to move
    // along, or a running schedule would take the wrong row as done.
    m.insertRowBelow(3);
    EXPECT_TRUE(m.changed);
    ASSERT_EQ(m.rowCount(), 6);
    EXPECT_TRUE(m.row(4).blank());
    EXPECT_EQ(m.row(5)[kColEventToExecute], QStringLiteral("4"));
    EXPECT_TRUE(m.row(5).fired);
    EXPECT_FALSE(m.row(4).fired);
    EXPECT_TRUE(m.removeRow(4));
    EXPECT_TRUE(m.row(4).fired);
    EXPECT_EQ(m.row(4)[kColEventToExecute], QStringLiteral("4"));
    m.changed = false;
    // The first row is refused and all five rows stay, but the model is marked changed even so.
    EXPECT_FALSE(m.removeRow(1));
    EXPECT_TRUE(m.changed);
    EXPECT_EQ(m.rowCount(), 5);
}

TEST(ScheduleModelEdits, DroppedMp3FilesGoToTheTopInDropOrder)
{
    ScheduleModel m;
    m.addRow();
    m.addRow();
    for (int r = 1; r <= 3; ++r)
        m.row(r)[kColEventType] = QStringLiteral("old %1").arg(r);
    m.changed = false;
    // Only the two mp3 files count, whatever the case of their ending; the wav file is skipped.
    // They land on rows 1 and 3, with "old 1" between them.
    EXPECT_EQ(
        m.dropFiles({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.wav"), QStringLiteral("/m/c.Mp3")}), 2);
    ASSERT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.row(1)[kColEventToExecute], QStringLiteral("/m/a.mp3"));
    // The first file gets a relative time of zero, while the later one gets the playlist trigger.
    EXPECT_EQ(m.row(1)[kColTrigger], trigger::kRelativeTime);
    EXPECT_EQ(m.row(1)[kColStart], kZeroTime);
    EXPECT_EQ(m.row(2)[kColEventType], QStringLiteral("old 1"));
    EXPECT_EQ(m.row(3)[kColEventToExecute], QStringLiteral("/m/c.Mp3"));
    EXPECT_EQ(m.row(3)[kColTrigger], trigger::kMediaPlaylist);
    EXPECT_EQ(m.row(4)[kColEventType], QStringLiteral("old 2"));
    EXPECT_EQ(m.row(5)[kColEventType], QStringLiteral("old 3"));
    // Dropping files leaves the changed flag alone, unlike inserting or removing a row.
    EXPECT_FALSE(m.changed);
}

TEST(ScheduleModelEdits, DefaultTriggerFollowsTheRowAbove)
{
    ScheduleModel m;
    m.addRow();
    // Row 1 has no row above it, so it falls back to relative time; row 2 takes over whatever
    // trigger row 1 holds.
    EXPECT_EQ(m.defaultTrigger(1), trigger::kRelativeTime);
    m.row(1)[kColTrigger] = trigger::kSystemTime;
    EXPECT_EQ(m.defaultTrigger(2), trigger::kSystemTime);
}

} // namespace
} // namespace quill::schedule

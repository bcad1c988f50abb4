#pragma once

// The schedule file (.QSC): one record per event row of a schedule, back to back, with no
// header. A .QSC file in a page folder of the button desk is also a timeline button of that
// page, so the layout is kept byte for byte.
//
// ScheduleEventRecord, 358 bytes, little-endian, texts Windows-1252 left-aligned and
// blank-padded without a terminator (a longer text is cut to its field):
//     0  fixed(25)   EventType       grid column 0
//    25  fixed(255)  EventToExecute  column 1
//   280  fixed(25)   Trigger         column 2
//   305  fixed(13)   Start           column 4, "hh:mm:ss.xx"
//   318  fixed(13)   Length          column 5
//   331  fixed(15)   Playback        column 6
//   346  fixed(10)   Day             column 3 (it stands after Playback in the record)
//   356  i16         RowCount        the number of rows, the same in every record
//
// An empty schedule is a file of 0 bytes. Readers take RowCount from record 1 only, never
// beyond the records the file holds.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quill::schedule {

namespace layout {
constexpr int kEventType = 0;
constexpr int kEventTypeWidth = 25;
constexpr int kEventToExecute = kEventType + kEventTypeWidth;
constexpr int kEventToExecuteWidth = 255;
constexpr int kTrigger = kEventToExecute + kEventToExecuteWidth;
constexpr int kTriggerWidth = 25;
constexpr int kStart = kTrigger + kTriggerWidth;
constexpr int kStartWidth = 13;
constexpr int kLength = kStart + kStartWidth;
constexpr int kLengthWidth = 13;
constexpr int kPlayback = kLength + kLengthWidth;
constexpr int kPlaybackWidth = 15;
constexpr int kDay = kPlayback + kPlaybackWidth;
constexpr int kDayWidth = 10;
constexpr int kRowCount = kDay + kDayWidth;
constexpr int kRecordSize = kRowCount + 2;
static_assert(kEventToExecute == 25 && kTrigger == 280 && kStart == 305 && kLength == 318);
static_assert(kPlayback == 331 && kDay == 346 && kRowCount == 356);
static_assert(kRecordSize == 358);
// RowCount is a signed 16-bit number: no schedule holds more rows.
constexpr int kMaxRows = 32767;
} // namespace layout

// The grid's columns, in grid order.
enum Column {
    kColEventType = 0,
    kColEventToExecute,
    kColTrigger,
    kColDay,
    kColStart,
    kColLength,
    kColPlayback
};
constexpr int kColumnCount = 7;

// One event row: the seven cell texts and the row's state in a run, which moves with the
// row when rows are inserted or removed.
struct ScheduleRow {
    std::array<QString, kColumnCount> cells;
    // Carried out in the current run.
    bool fired = false;
    // Start as milliseconds, taken when a run starts.
    double startMs = 0;
    // A row that could not be carried out was reported once; reported again only after its
    // fired state was cleared.
    bool reported = false;

    QString &operator[](int column) { return cells[column]; }
    const QString &operator[](int column) const { return cells[column]; }
    bool blank() const;
};

QByteArray encodeSchedule(const std::vector<ScheduleRow> &rows);
// The rows of a schedule file, or false with the reason: a length that is no whole number of
// records (a file cut short), a file longer than a schedule can be, or a negative RowCount.
// A RowCount beyond the records present loads the records present.
bool decodeSchedule(const QByteArray &bytes, std::vector<ScheduleRow> &out, QString &error);

// ---- the vocabulary, compared exactly ----
namespace event {
inline const QString kSequenceButton = QStringLiteral("Sequence Button");
inline const QString kMultiButton = QStringLiteral("Multi Button");
inline const QString kStartMediaFile = QStringLiteral("Start Media File");
inline const QString kStopPlayback = QStringLiteral("Stop Playback");
inline const QString kPausePlayback = QStringLiteral("Pause Playback");
inline const QString kBlackoutPlayback = QStringLiteral("Blackout Playback");
inline const QString kRestoreBlackout = QStringLiteral("Restore Blackout");
inline const QString kStopAllPlaybacks = QStringLiteral("Stop All Playbacks");
inline const QString kPauseAllPlaybacks = QStringLiteral("Pause All Playbacks");
inline const QString kPauseAllChasers = QStringLiteral("Pause All Chasers"); // older name of the same
inline const QString kRestartRelativeTime = QStringLiteral("Restart Relative Time");
inline const QString kLoop = QStringLiteral("Loop");
inline const QString kLoadSchedule = QStringLiteral("Load Schedule");
inline const QString kSetVolumeLevel = QStringLiteral("Set Volume Level");
inline const QString kStrobeAll = QStringLiteral("Strobe All");
inline const QString kStrobeAllOff = QStringLiteral("Strobe All Off");
} // namespace event
namespace trigger {
inline const QString kRelativeTime = QStringLiteral("Relative Time");
inline const QString kMediaTime = QStringLiteral("Media Time");
inline const QString kManual = QStringLiteral("Manual");
inline const QString kMidiTime = QStringLiteral("MIDI Time");
inline const QString kSystemTime = QStringLiteral("System Time");
inline const QString kSystemDayTime = QStringLiteral("System Day/Time");
inline const QString kMediaPlaylist = QStringLiteral("Media Playlist");
inline const QString kLoop = QStringLiteral("Loop");
} // namespace trigger
inline const QString kAllPlaybacks = QStringLiteral("All Playbacks");
// The file text the playback windows record for their own actions (spelt as stored files
// have it).
inline const QString kNotApplicableRecorded = QStringLiteral("Not Apllicable");
inline const QString kNotApplicable = QStringLiteral("Not Applicable");
inline const QString kZeroTime = QStringLiteral("00:00:00.00");

// The editor's lists, each after its empty first item.
const std::vector<QString> &eventTypes();
const std::vector<QString> &triggerTypes();
const std::vector<QString> &dayNames(); // "Sunday" .. "Saturday"

// 1 = "Sunday" .. 7 = "Saturday" by exact comparison; 0 for anything else.
int weekdayNumber(const QString &dayName);
// Qt's day of the week (1 = Monday .. 7 = Sunday) as the schedule numbers it.
int weekdayOf(int qtDayOfWeek);
QString weekdayName(int number);

// ---- the Start text "hh:mm:ss.xx" ----
// Milliseconds, read by character positions: nothing for a text of 5 characters or fewer,
// false (a failure) when a piece is no number.
struct MsResult {
    bool converted = false; // a text longer than 5 characters
    bool ok = true;
    double ms = 0;
};
MsResult startToMs(const QString &startText);
// The time of day (seconds since midnight) from the first eight characters; nothing when
// they are no valid time.
std::optional<int32_t> startToTimeOfDay(const QString &startText);
// Whole seconds for seeking a player: hours x 3600 + minutes x 60 + seconds; nothing when a
// piece is no number.
std::optional<int32_t> startToSeconds(const QString &startText);
// The timeline's left edge in hundredths of a second: the field split at its colons, each
// piece's leading number, summed as h x 360,000 + m x 6,000 + s x 100 + f.
int32_t startToTimelineHundredths(const QString &startText);
// "hh:mm:ss.xx" of a time in milliseconds (the hundredths truncated; hours not limited).
QString msToText(uint32_t ms);
// "hh:mm:ss.xx" of a time code; the last piece is the frame.
QString timeCodeText(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames);

// The Length cell of a sequence: " 12.5  secs" (a blank, the seconds with at most two
// decimals and the point always written, a blank, " secs").
QString sequenceLengthText(double seconds);
// The Length cell of a media file: "mm:ss" from its duration in seconds.
QString mediaLengthText(double seconds);

// ---- what a row may name ----
// A desk button's path under the Sequences folder: the text as the grid holds it (show,
// page and file separated by backslashes). Nothing for an absolute path, a drive, a URL or
// a ".." piece: a schedule from elsewhere cannot reach outside the Sequences folder.
std::optional<QString> sequencePath(const QString &programFolder, const QString &cellText);
// A media file or schedule file named by a row: a local path only (a "file:" URL is taken
// as its local path); nothing for any other URL or an empty text.
std::optional<QString> localFilePath(const QString &cellText);

} // namespace quill::schedule

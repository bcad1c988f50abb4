/*
 * Turns schedule rows into fixed-size records and back, and turns the texts of their cells into
 * numbers, times and file paths. Saving and loading go through encodeSchedule and decodeSchedule,
 * which put the columns in the same order. The Start column has several readers, each with its own
 * rules: by character position for milliseconds and seconds, by colons for the time of day and the
 * timeline. Unusable text comes back as an empty optional or a flag in the result, except in the
 * timeline reader, which still gives a position.
 */
#include "scheduler/model/ScheduleFile.h"

#include "core/BasicNumbers.h"
#include "core/RecordCodec.h"

#include <QDir>
#include <QUrl>
#include <cmath>

namespace quill::schedule {

using namespace layout;

bool ScheduleRow::blank() const
{
    for (const QString &c : cells)
        if (!trimBlanks(c).isEmpty())
            return false;
    return true;
}

QByteArray encodeSchedule(const std::vector<ScheduleRow> &rows)
{
    // The limit is tested before the count is narrowed to 16 bits, and before anything is written.
    if (rows.size() > size_t(kMaxRows))
        throw FormatError(QStringLiteral("A schedule holds at most %1 rows").arg(kMaxRows));
    const auto count = static_cast<int16_t>(rows.size());
    ByteWriter w(qsizetype(rows.size()) * kRecordSize);
    for (const ScheduleRow &r : rows) {
        w.putFixed(trimBlanks(r[kColEventType]), kEventTypeWidth);
        w.putFixed(trimBlanks(r[kColEventToExecute]), kEventToExecuteWidth);
        w.putFixed(trimBlanks(r[kColTrigger]), kTriggerWidth);
        w.putFixed(trimBlanks(r[kColStart]), kStartWidth);
        w.putFixed(trimBlanks(r[kColLength]), kLengthWidth);
        w.putFixed(trimBlanks(r[kColPlayback]), kPlaybackWidth);
        w.putFixed(trimBlanks(r[kColDay]), kDayWidth);
        // Each record ends with the count of the whole schedule, not its own number; the decoder
        // takes it from the first record alone.
        w.putI16(count);
    }
    return w.take();
}

bool decodeSchedule(const QByteArray &bytes, std::vector<ScheduleRow> &out, QString &error)
{
    // Cleared before the checks, so a refused file leaves the caller with no rows rather than old
    // ones.
    out.clear();
    if (bytes.size() % kRecordSize != 0) {
        error = QStringLiteral("its length (%1 bytes) is no whole number of %2-byte records; the file is cut "
                               "short or is no schedule")
                    .arg(bytes.size())
                    .arg(kRecordSize);
        return false;
    }
    const qsizetype present = bytes.size() / kRecordSize;
    if (present > kMaxRows) {
        error = QStringLiteral("it holds %1 records, more than a schedule can have (%2)")
                    .arg(present)
                    .arg(kMaxRows);
        return false;
    }
    // An empty file is a valid schedule without rows. It must leave here, since there is no first
    // record to read a count from.
    if (present == 0)
        return true;
    ByteReader header(bytes, kRowCount, kRecordSize);
    const int16_t announced = header.i16();
    if (announced < 0) {
        error = QStringLiteral("its row count (%1) is negative").arg(announced);
        return false;
    }
    // The smaller number wins: a count of 10 over 7 records gives 7 rows, and a count of 5 over 7
    // records leaves the last two unread.
    const qsizetype rows = std::min<qsizetype>(announced, present);
    out.reserve(size_t(rows));
    for (qsizetype i = 0; i < rows; ++i) {
        // Each reader is confined to its own record, so the count at the record's end needs no
        // skipping.
        ByteReader r(bytes, i * kRecordSize, (i + 1) * kRecordSize);
        ScheduleRow row;
        row[kColEventType] = r.fixed(kEventTypeWidth);
        row[kColEventToExecute] = r.fixed(kEventToExecuteWidth);
        row[kColTrigger] = r.fixed(kTriggerWidth);
        row[kColStart] = r.fixed(kStartWidth);
        row[kColLength] = r.fixed(kLengthWidth);
        row[kColPlayback] = r.fixed(kPlaybackWidth);
        row[kColDay] = r.fixed(kDayWidth);
        out.push_back(std::move(row));
    }
    return true;
}

const std::vector<QString> &eventTypes()
{
    static const std::vector<QString> types {event::kSequenceButton, event::kMultiButton,
        event::kStartMediaFile, event::kStopPlayback, event::kPausePlayback, event::kBlackoutPlayback,
        event::kRestoreBlackout, event::kStopAllPlaybacks, event::kPauseAllPlaybacks,
        event::kRestartRelativeTime, event::kLoop, event::kLoadSchedule, event::kSetVolumeLevel};
    return types;
}

const std::vector<QString> &triggerTypes()
{
    static const std::vector<QString> types {trigger::kRelativeTime, trigger::kMediaTime, trigger::kManual,
        trigger::kMidiTime, trigger::kSystemTime, trigger::kSystemDayTime, trigger::kMediaPlaylist,
        trigger::kLoop};
    return types;
}

const std::vector<QString> &dayNames()
{
    static const std::vector<QString> names {QStringLiteral("Sunday"), QStringLiteral("Monday"),
        QStringLiteral("Tuesday"), QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
        QStringLiteral("Friday"), QStringLiteral("Saturday")};
    return names;
}

// The name must match exactly, case included. Sunday is 1 and Saturday 7; 0 means no such day.
int weekdayNumber(const QString &dayName)
{
    const std::vector<QString> &names = dayNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == dayName)
            return int(i) + 1;
    return 0;
}

int weekdayOf(int qtDayOfWeek)
{
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Monday gives 2.
    return qtDayOfWeek % 7 + 1;
}

QString weekdayName(int number)
{
    return number >= 1 && number <= 7 ? dayNames()[size_t(number - 1)] : QString();
}

namespace {

// One piece of the Start text as a decimal number, as the conversion reads it.
std::optional<double> piece(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

struct Pieces {
    std::optional<double> hours, minutes, seconds, hundredths;
};

// The cut goes by position, whatever the separators are: "01:02:03.45" gives 01, 02, 03 and 45. A
// text of another length shifts the pieces, and one that then holds a separator usually fails to
// convert.
Pieces piecesOf(const QString &t)
{
    // Hours the first two characters, minutes the last two of the first five, seconds the
    // first two of the last five, hundredths the last two.
    return {piece(t.left(2)), piece(t.left(5).right(2)), piece(t.right(5).left(2)), piece(t.right(2))};
}

} // namespace

MsResult startToMs(const QString &startText)
{
    const QString t = trimBlanks(startText);
    MsResult r;
    // Five characters or fewer are not attempted: the result goes back without converted being
    // set, which differs from a longer text that fails with ok false.
    if (t.size() <= 5)
        return r;
    r.converted = true;
    const Pieces p = piecesOf(t);
    if (!p.hours || !p.minutes || !p.seconds || !p.hundredths) {
        r.ok = false;
        return r;
    }
    // "00:01:30.50" gives 60000 + 30000 + 500 = 90500 ms.
    r.ms = basic::roundHalfEven(
        *p.hours * 3600000.0 + *p.minutes * 60000.0 + *p.seconds * 1000.0 + *p.hundredths * 10.0);
    return r;
}

std::optional<int32_t> startToTimeOfDay(const QString &startText)
{
    // Eight characters drop the hundredths: "18:30:15.00" becomes 18:30:15, or 66615 seconds after
    // midnight.
    const QStringList parts = trimBlanks(startText).left(8).trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    int32_t v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < 0)
            return std::nullopt;
    }
    if (v[0] > 23 || v[1] > 59 || v[2] > 59)
        return std::nullopt;
    return v[0] * 3600 + v[1] * 60 + v[2];
}

std::optional<int32_t> startToSeconds(const QString &startText)
{
    // The hundredths piece is not tested or counted here, so "00:01:30.50" gives 90.
    const Pieces p = piecesOf(trimBlanks(startText));
    if (!p.hours || !p.minutes || !p.seconds)
        return std::nullopt;
    const double s = *p.hours * 3600 + *p.minutes * 60 + *p.seconds;
    // The bound lies within the range of int32_t, which keeps the cast below defined.
    if (!std::isfinite(s) || std::abs(s) > 1e9)
        return std::nullopt;
    return int32_t(s);
}

int32_t startToTimelineHundredths(const QString &startText)
{
    // Missing parts count as zero. "00:01:30.50" has three parts and gives 6000 + 3050 = 9050;
    // "00:01:30:50" has four and gives 6000 + 3000 + 50, the same place.
    const QStringList parts = startText.split(QLatin1Char(':'));
    const auto at = [&parts](int i) { return i < parts.size() ? basic::val(parts[i]) : 0.0; };
    // Each step is rounded before the next, as the view has always placed its bars.
    const double h = basic::roundHalfEven(at(0) * 360000.0);
    const double m = basic::roundHalfEven(at(1) * 6000.0 + h);
    const double c = basic::roundHalfEven(at(2) * 100.0 + m);
    const double left = basic::roundHalfEven(c + at(3));
    // A bar far off the track is still a bar: kept within what a position can hold.
    return int32_t(std::clamp(left, -2.0e9, 2.0e9));
}

QString msToText(uint32_t ms)
{
    // The last digit of the milliseconds is cut, not rounded: 90509 gives "00:01:30.50". From 100
    // hours on the hours take a third digit, which moves the positions piecesOf cuts at.
    const uint32_t hours = ms / 3600000;
    const uint32_t minutes = (ms % 3600000) / 60000;
    const uint32_t seconds = (ms % 60000) / 1000;
    const uint32_t hundredths = (ms % 1000) / 10;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(hundredths, 2, 10, QLatin1Char('0'));
}

// Frames fill the last pair unscaled, where msToText writes hundredths.
QString timeCodeText(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(frames, 2, 10, QLatin1Char('0'));
}

QString sequenceLengthText(double seconds)
{
    // The pattern " ##.## ": no leading zero, at most two decimals without trailing zeros,
    // the point always written.
    const double rounded = basic::roundHalfEven(seconds * 100.0) / 100.0;
    // Whole hundredths avoid binary fractions when the digits are split: 12.5 becomes 1250, then
    // 12 and "50", which is shortened to "5".
    const auto hundredths = static_cast<int64_t>(std::llround(std::abs(rounded) * 100.0));
    const int64_t whole = hundredths / 100;
    QString decimals = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString text = QStringLiteral(" ");
    // The sign is taken after rounding, so -0.001 shows no minus.
    if (rounded < 0)
        text += QLatin1Char('-');
    if (whole != 0)
        text += QString::number(whole);
    // The pattern's closing blank and the one before "secs" both stay: 3 seconds read " 3.  secs"
    // and zero reads " .  secs".
    text += QLatin1Char('.') + decimals + QLatin1Char(' ');
    return text + QStringLiteral(" secs");
}

QString mediaLengthText(double seconds)
{
    // Negative, infinite and undefined lengths show as "00:00".
    const double d = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // Rounding comes before the division so that the seconds never read 60: 59.6 rounds to 60,
    // giving one minute, and the rest of -0.4 rounds to 0, hence "01:00".
    const auto minutes = static_cast<int64_t>(basic::roundHalfEven(d)) / 60;
    const auto rest = static_cast<int64_t>(basic::roundHalfEven(d - 60.0 * double(minutes)));
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

std::optional<QString> sequencePath(const QString &programFolder, const QString &cellText)
{
    QString t = trimBlanks(cellText);
    // One separator for both spellings lets the tests below cover either slash.
    t.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Only a path relative to the Sequences folder is accepted; a leading separator or a drive
    // letter gives no path.
    if (t.isEmpty() || t.startsWith(QLatin1Char('\\')) || t.contains(QLatin1Char(':')))
        return std::nullopt;
    const QStringList pieces = t.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // A ".." piece would lead out of the folder. Blanks around the dots are ignored in the
    // comparison.
    for (const QString &p : pieces)
        if (p.trimmed() == QStringLiteral("..") || p.trimmed() == QStringLiteral("."))
            return std::nullopt;
    return QDir(programFolder).filePath(QStringLiteral("Sequences/") + pieces.join(QLatin1Char('/')));
}

std::optional<QString> localFilePath(const QString &cellText)
{
    const QString t = trimBlanks(cellText);
    if (t.isEmpty())
        return std::nullopt;
    // A drive letter ("C:\...") is a path of a file, not a scheme.
    const int colon = t.indexOf(QLatin1Char(':'));
    // A colon at index 1 follows a drive letter, and -1 means none, so both keep the text as it
    // is. A "file:" text has it at 4 and is converted; another scheme, or a plain name with a
    // later colon, gives no path.
    if (colon > 1) {
        const QUrl url(t);
        if (!url.isLocalFile())
            return std::nullopt;
        return url.toLocalFile();
    }
    return t;
}

} // namespace quill::schedule

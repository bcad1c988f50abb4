#include "palettes/model/PresetEventFile.h"

#include "core/BasicNumbers.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "engine/model/TicksWhileWaiting.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quill::presetevents {
namespace {

QString floatText(float v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // The shortest fixed-point text that reads back as the same float: 1200 for 1200.0,
    // 0.1 for 0.1f (not the double's 0.10000000149...).
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A field of the shape text by its leading number, read as basic::val reads text (0 where
// no number leads), which the stored shape texts rely on.
double shapeField(const QStringList &fields, int index)
{
    return index < fields.size() ? basic::val(fields[index]) : 0.0;
}

int32_t wholeField(const QStringList &fields, int index)
{
    const double v = basic::roundHalfEven(shapeField(fields, index));
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A text field: zero bytes (what a field nobody wrote holds) end it, blanks around it go.
QString textField(ByteReader &in, int width)
{
    QString text = in.fixedRaw(width);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return trimBlanks(text);
}

} // namespace

QString shapeText(const clsEvent &e)
{
    QString text;
    for (const int32_t v :
        {e.xCenter, e.yCenter, e.shapeOffset, e.shapeDirection, e.shapeSpeed, e.theXSize, e.theYSize})
        text += QString::number(v) + QLatin1Char(',');
    text += floatText(e.shortcutLeft) + QLatin1Char(',');
    text += floatText(e.shortcutTop) + QLatin1Char(',');
    return text;
}

QString shortenedEventNotice(const QString &event, const QString &companion)
{
    return QStringLiteral("The preset event \"%1\" names more fixtures than its record holds; the fixtures "
                          "that did not fit were left out of %2")
        .arg(event, companion);
}

QString fittedFixtureList(const QString &fixtures)
{
    if (fixtures.size() <= kFixturesWidth)
        return fixtures;
    const qsizetype lastComma = fixtures.left(kFixturesWidth).lastIndexOf(QLatin1Char(','));
    return lastComma < 0 ? QString() : fixtures.left(lastComma + 1);
}

EncodeResult encode(const EventCollection &events, int32_t stepCount)
{
    EncodeResult result;
    // Null entries are no events: they are neither written nor counted.
    int32_t count = 0;
    for (const auto &e : events)
        if (e)
            ++count;
    ByteWriter w(qsizetype(count) * kRecordSize);
    for (const auto &e : events) {
        if (!e)
            continue;
        // The list in the form every fixture list of the desk's files has: a blank before
        // each number (" 1, 2,"); the event keeps it without the blanks around it.
        const QString listed
            = e->eventFixtureNumbers.isEmpty() ? QString() : QLatin1Char(' ') + e->eventFixtureNumbers.text();
        const QString fixtures = fittedFixtureList(listed);
        if (fixtures.size() != listed.size())
            result.shortenedEvents.push_back(e->eventName);
        const int32_t step
            = stepCount >= 1 && e->eventStepNumber <= stepCount ? e->eventStepNumber : stepCount;
        w.putFixed(e->eventType, kTypeWidth);
        w.putFixed(fixtures, kFixturesWidth);
        w.putFixed(e->eventName, kNameWidth);
        w.putI32(step);
        w.putI32(count);
        w.putFixed(shapeText(*e), kShapeWidth);
        w.putFixed(QStringLiteral("1"), kFlagWidth);
        w.putZeros(kReservedWidth);
    }
    result.bytes = w.take();
    return result;
}

std::optional<EventCollection> decode(const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &text) -> std::optional<EventCollection> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    EventCollection events;
    if (bytes.isEmpty())
        return events;
    if (bytes.size() < kRecordSize)
        return fail(QStringLiteral("The preset-event file is %1 bytes long, shorter than one event record")
                        .arg(bytes.size()));
    try {
        const int32_t announced = ByteReader(bytes, kCountOffset).i32();
        if (announced < 0)
            return fail(QStringLiteral("The preset-event file announces %1 events").arg(announced));
        // Only whole records are read: a file cut short by a failed write yields the
        // events it holds, none made up from a partial record.
        const qsizetype held = bytes.size() / kRecordSize;
        const qsizetype records = std::min<qsizetype>(announced, held);
        for (qsizetype r = 0; r < records; ++r) {
            ByteReader in(bytes, r * kRecordSize, (r + 1) * kRecordSize);
            auto e = std::make_shared<clsEvent>();
            e->eventType = textField(in, kTypeWidth);
            e->eventFixtureNumbers = textField(in, kFixturesWidth);
            e->eventName = textField(in, kNameWidth);
            e->eventStepNumber = in.i32();
            in.i32(); // recordCount: only the first record's counts
            const QStringList fields = textField(in, kShapeWidth).split(QLatin1Char(','));
            e->xCenter = wholeField(fields, 0);
            e->yCenter = wholeField(fields, 1);
            e->shapeOffset = wholeField(fields, 2);
            e->shapeDirection = wholeField(fields, 3);
            e->shapeSpeed = wholeField(fields, 4);
            e->theXSize = wholeField(fields, 5);
            e->theYSize = wholeField(fields, 6);
            e->shortcutLeft = static_cast<float>(shapeField(fields, 7));
            e->shortcutTop = static_cast<float>(shapeField(fields, 8));
            if (textField(in, kFlagWidth) == QLatin1String("1"))
                events.push_back(std::move(e));
        }
    } catch (const FormatError &e) {
        return fail(e.description());
    }
    return events;
}

bool writeFile(const QString &path, const EventCollection &events, int32_t stepCount, QString *error,
    std::vector<QString> *shortenedEvents)
{
    EncodeResult encoded = encode(events, stepCount);
    if (shortenedEvents)
        *shortenedEvents = std::move(encoded.shortenedEvents);
    return writeAtomicallyTicking(path, encoded.bytes, error);
}

std::optional<EventCollection> readFile(const QString &path, QString *error)
{
    if (!QFileInfo(paths::resolve(path)).isFile())
        return EventCollection {};
    QByteArray bytes;
    if (!safefile::readAll(path, bytes, error))
        return std::nullopt;
    return decode(bytes, error);
}

} // namespace quill::presetevents

/*
 * Converts a preset between its in-memory form and its file bytes: fixture records back to back,
 * then one trailer of fixed size. The trailer carries the record count and the fixture list, so
 * decode starts from the end of the file and then reads the records from the front. encode and
 * decode must keep the same field order and widths, as nothing in the bytes marks a field.
 */
#include "palettes/model/PresetFile.h"

#include "core/RecordCodec.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace quill::presetfile {
namespace {

// The list without its repeated entries, each kept where it first comes; empty entries go
// too (readers pass over them).
QString withoutRepeats(const QString &fixtures)
{
    // Entries are compared as trimmed text and rewritten in one form: "1,2, 1," becomes " 1, 2,".
    QString kept;
    QSet<QString> seen;
    for (const QString &entry : fixtures.split(QLatin1Char(','))) {
        const QString number = trimBlanks(entry);
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.insert(number);
        kept += QLatin1Char(' ') + number + QLatin1Char(',');
    }
    return kept;
}

QString cutAfterWholeEntry(const QString &fixtures)
{
    if (fixtures.size() <= kFixtureListWidth)
        return fixtures;
    // Cutting at a comma keeps a number from turning into another fixture's. With no comma inside
    // the width, nothing is kept.
    const qsizetype lastComma = fixtures.left(kFixtureListWidth).lastIndexOf(QLatin1Char(','));
    return lastComma < 0 ? QString() : fixtures.left(lastComma + 1);
}

} // namespace

// Repeats are removed only when the text is too long; a list that fits is returned exactly as
// given. Numbers are lost only if the list is still too long after that.
QString fittedFixtureList(const QString &fixtures)
{
    if (fixtures.size() <= kFixtureListWidth)
        return fixtures;
    return cutAfterWholeEntry(withoutRepeats(fixtures));
}

// True exactly when fittedFixtureList would drop no fixture number, so a caller can find out
// before encoding.
bool fixtureListFits(const QString &fixtures)
{
    return fixtures.size() <= kFixtureListWidth || withoutRepeats(fixtures).size() <= kFixtureListWidth;
}

QByteArray encode(const PresetFile &preset)
{
    // Without records the result is zero bytes, which decode refuses, unless the preset asks for a
    // trailer on its own.
    if (preset.records.empty() && !preset.trailerWithoutRecords)
        return {};
    ByteWriter w(qsizetype(preset.records.size()) * kRecordSize + kTrailerSize);
    for (const PresetFixtureRecord &r : preset.records) {
        w.putFixed(r.fixtureName, kTextWidth);
        w.putI32(r.fixtureNumber);
        w.putI32(r.value);
        w.putI32(r.dmxChannel);
        if (r.propertyName)
            w.putFixed(*r.propertyName, kTextWidth);
        else
            w.putZeros(kTextWidth);
        w.putFixed(r.channelName, kTextWidth);
        w.putZeros(kTextWidth);
        w.putI16(0);
    }
    const PresetFileTrailer &t = preset.trailer;
    // The lead block's two numbers are written for the files' sake; no reader checks them.
    w.putI32(0);
    w.putI32(0);
    w.putF32(1.0f);
    w.putI32(0);
    w.putF32(11111.1f);
    w.putFixed(t.presetName, kTextWidth);
    w.putI32(static_cast<int32_t>(preset.records.size()));
    // The cut list is stored without any notice to the caller.
    w.putFixed(fittedFixtureList(t.fixtureList), kFixtureListWidth);
    w.putFixed(t.presetVisual, kVisualWidth);
    w.putI32(0);
    return w.take();
}

std::optional<PresetFile> decode(const QByteArray &bytes, QString *error, CountRule rule)
{
    const auto fail = [error](const QString &text) -> std::optional<PresetFile> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (bytes.size() < kTrailerSize)
        return fail(
            QStringLiteral("The preset file is %1 bytes long, shorter than its trailer").arg(bytes.size()));
    try {
        PresetFile preset;
        // Counted back from the end, so the trailer is found whatever the record count says.
        const qsizetype trailerStart = bytes.size() - kTrailerSize;
        ByteReader t(bytes, trailerStart);
        t.skip(kLeadBlockSize);
        preset.trailer.presetName = t.fixed(kTextWidth);
        int32_t count = t.i32();
        preset.trailer.fixtureList = t.fixed(kFixtureListWidth);
        preset.trailer.presetVisual = t.fixed(kVisualWidth);
        // Whole records only; leftover bytes before the trailer are ignored.
        const qsizetype present = trailerStart / kRecordSize;
        // With a count of 5 and room for 3, this rule reads 3 records, while otherwise the file is
        // refused. A negative count reads as 0 here and fails below under the other rule.
        if (rule == CountRule::RecordsPresent)
            count = count < 0 ? 0 : int32_t(std::min<qsizetype>(count, present));
        if (count < 0 || qsizetype(count) > present)
            return fail(
                QStringLiteral("The preset file counts %1 records, which do not fit in front of its trailer")
                    .arg(count));
        // The reader ends where the trailer starts, so records cannot run into it.
        ByteReader in(bytes, 0, trailerStart);
        for (int32_t i = 0; i < count; ++i) {
            PresetFixtureRecord r;
            r.fixtureName = in.fixed(kTextWidth);
            r.fixtureNumber = in.i32();
            r.value = in.i32();
            r.dmxChannel = in.i32();
            const QString range = in.fixedRaw(kTextWidth);
            // Emptiness is tested before trimming: a field of blanks gives a name that is present
            // but empty, not an absent one.
            if (!range.isEmpty())
                r.propertyName = trimBlanks(range);
            r.channelName = in.fixed(kTextWidth);
            // Steps over the unused text field and the 16-bit zero that close each record.
            in.skip(kTextWidth + 2);
            preset.records.push_back(std::move(r));
        }
        return preset;
    } catch (const FormatError &e) {
        return fail(e.description());
    }
}

} // namespace quill::presetfile

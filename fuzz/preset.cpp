// A palette preset file (.USF): its trailer and records as each of the two count rules
// reads them, and a preset read whole written back by the one writer and read again.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "palettes/model/PresetFile.h"

namespace quill::fuzz {
namespace {

bool sameRecords(const std::vector<presetfile::PresetFixtureRecord> &a,
    const std::vector<presetfile::PresetFixtureRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const presetfile::PresetFixtureRecord &x = a[i];
        const presetfile::PresetFixtureRecord &y = b[i];
        if (x.fixtureName != y.fixtureName || x.fixtureNumber != y.fixtureNumber || x.value != y.value
            || x.dmxChannel != y.dmxChannel || x.propertyName != y.propertyName
            || x.channelName != y.channelName)
            return false;
    }
    return true;
}

} // namespace

int preset(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    QString strictError;
    const std::optional<presetfile::PresetFile> strict
        = presetfile::decode(bytes, &strictError, presetfile::CountRule::Strict);
    QString presentError;
    const std::optional<presetfile::PresetFile> present
        = presetfile::decode(bytes, &presentError, presetfile::CountRule::RecordsPresent);
    // The lenient rule refuses only what has no trailer, and reads what the strict one reads.
    if (!present && bytes.size() >= presetfile::kTrailerSize)
        fail("preset",
            QStringLiteral("a file with a trailer is refused by the lenient rule: ") + presentError);
    if (strict && !present)
        fail("preset", QStringLiteral("the strict rule reads a file the lenient one refuses"));
    if (strict && !sameRecords(strict->records, present->records))
        fail("preset", QStringLiteral("the two rules read other records from one file"));
    if (!strict && strictError.isEmpty())
        fail("preset", QStringLiteral("a refused file gives no reason"));
    if (!present)
        return 0;

    // What was read is written back as the file it came from says: with its trailer.
    presetfile::PresetFile saved = *present;
    saved.trailerWithoutRecords = true;
    const QByteArray again = presetfile::encode(saved);
    if (again.size() != qsizetype(saved.records.size()) * presetfile::kRecordSize + presetfile::kTrailerSize)
        fail("preset", QStringLiteral("the writer's file is not its records and one trailer"));
    QString error;
    const std::optional<presetfile::PresetFile> reread = presetfile::decode(again, &error);
    if (!reread)
        fail("preset", QStringLiteral("a preset the desk wrote is refused: ") + error);
    if (!sameRecords(reread->records, saved.records))
        fail("preset", QStringLiteral("the records changed in a write and read"));
    if (reread->trailer.presetName != saved.trailer.presetName
        || reread->trailer.presetVisual != saved.trailer.presetVisual
        || reread->trailer.fixtureList != presetfile::fittedFixtureList(saved.trailer.fixtureList))
        fail("preset", QStringLiteral("the trailer changed in a write and read"));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(preset)

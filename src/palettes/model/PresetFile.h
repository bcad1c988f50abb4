#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A palette preset (.USF, in Palettes\<show>\<category>): PresetFixtureRecords back to back
// from the first byte, then one PresetFileTrailer as the last bytes of the file. A preset
// that recorded nothing is a file of 0 bytes, without a trailer.
//
// PresetFixtureRecord (526 bytes):
//   offset  size  field          type
//        0   128  fixtureName    fixed(128): the fixture's alias; no reader uses it
//      128     4  fixtureNumber  i32
//      132     4  value          i32: the level, 0..255
//      136     4  dmxChannel     i32: absolute channel at writing; readers find the channel
//                                again by channelName
//      140   128  propertyName   fixed(128): the profile's value-range name; zero bytes
//                                for a preset taken from the current look, which sets none
//      268   128  channelName    fixed(128): the profile's attribute name of the channel
//      396   128  spareText      zero bytes
//      524     2  spareFlag      i16, 0
//
// PresetFileTrailer (2,911 bytes):
//        0    20  leadBlock      five 4-byte words: 0, 0, f32 1.0, 0, f32 11111.1
//       20   128  presetName     fixed(128)
//      148     4  recordCount    i32
//      152  2500  fixtureList    fixed(2500): " 3, 7, 12," (a blank, the number, a comma)
//     2652   255  presetVisual   fixed(255): a picture file name, a colour number or a text
//     2907     4  spareTail      i32, 0
//
// Texts are Windows-1252, left-aligned and blank-padded, so that a text set but empty (a
// fixture without an alias, a preset for no fixture) is all blanks. Only a field the writer
// never sets is zero bytes: spareText, and propertyName when there is no range to name.
namespace quill::presetfile {

constexpr int kRecordSize = 526;
constexpr int kTrailerSize = 2911;
constexpr int kTextWidth = 128;
constexpr int kFixtureListWidth = 2500;
constexpr int kVisualWidth = 255;
constexpr int kLeadBlockSize = 20;
static_assert(kTextWidth + 3 * 4 + 3 * kTextWidth + 2 == kRecordSize);
static_assert(kLeadBlockSize + kTextWidth + 4 + kFixtureListWidth + kVisualWidth + 4 == kTrailerSize);

struct PresetFixtureRecord {
    QString fixtureName;
    int32_t fixtureNumber = 0;
    int32_t value = 0;
    int32_t dmxChannel = 0;
    // None is the field never set (zero bytes), as a preset from the current look has it;
    // read back, a field of zero bytes is none again.
    std::optional<QString> propertyName;
    QString channelName;

    // The value-range name to look the level up by; empty when the record names none.
    QString rangeName() const { return propertyName.value_or(QString()); }
};

struct PresetFileTrailer {
    QString presetName;
    QString fixtureList;
    QString presetVisual;
};

struct PresetFile {
    std::vector<PresetFixtureRecord> records;
    PresetFileTrailer trailer;
    // A preset without records is written as its trailer alone (count 0) rather than as an
    // empty file: the generated Shutter presets are, so that their page keeps them.
    bool trailerWithoutRecords = false;
};

// A fixture list that fits the trailer's field. A longer one first loses its repeated
// entries (a generated preset lists a fixture once per channel type it was found on),
// which keeps what it names; one still too long is cut after the last entry that fits
// whole, so that " 123," never becomes " 12" (another fixture).
QString fittedFixtureList(const QString &fixtures);
// Whether the fitted list still names every fixture of the list.
bool fixtureListFits(const QString &fixtures);

// The whole file: the records, and the trailer when there is at least one record (or when
// the preset asks for it without records).
QByteArray encode(const PresetFile &preset);

// What a reader does with a trailer that counts more records than lie in front of it.
enum class CountRule {
    // The file is refused: applying such a preset would apply part of it.
    Strict,
    // The records that lie wholly in front of the trailer are read, no more (the replay of
    // a sequence's events takes what the file still holds). A negative count reads none.
    RecordsPresent,
};

// A file as its readers take it: the trailer from its last bytes, then as many records
// from the start as the trailer counts. Nothing with a description in error when the file
// is shorter than its trailer, or, by the strict rule, its count does not fit in front of
// it. Nothing beyond the file is ever read.
std::optional<PresetFile> decode(
    const QByteArray &bytes, QString *error = nullptr, CountRule rule = CountRule::Strict);

} // namespace quill::presetfile

#pragma once

#include "palettes/model/clsPalettePreset.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The preset-event companion of a sequence (.UQF, beside the .QSQ with the same base
// name): one PresetEventRecord of 1,416 bytes per event, back to back from the first
// byte, no header, no trailer. An empty event list is a file of 0 bytes.
//
// PresetEventRecord:
//   offset  size  field                 type
//        0    32  eventType             fixed(32)
//       32  1024  eventFixtureNumbers   fixed(1024): " 1, 2," (a blank, the number, a comma)
//     1056   128  eventName             fixed(128)
//     1184     4  eventStepNumber       i32 (1-based step; limited to the step count)
//     1188     4  recordCount           i32 (events in the file, the same in every record)
//     1192   128  shapeData             fixed(128): xCenter, yCenter, shapeOffset,
//                                       shapeDirection, shapeSpeed, theXSize, theYSize,
//                                       shortcutLeft, shortcutTop, each as decimal text
//                                       followed by a comma ("120,80,10,1,50,30,30,1200,450,")
//     1320    64  flag                  fixed(64): "1" for a valid event
//     1384    32  reserved              32 zero bytes
//
// Texts are Windows-1252, left-aligned and blank-padded. Readers take only the first
// record's recordCount, and skip records whose flag is not "1" (they still count).
namespace quill::presetevents {

constexpr int kTypeOffset = 0;
constexpr int kTypeWidth = 32;
constexpr int kFixturesOffset = 32;
constexpr int kFixturesWidth = 1024;
constexpr int kNameOffset = 1056;
constexpr int kNameWidth = 128;
constexpr int kStepOffset = 1184;
constexpr int kCountOffset = 1188;
constexpr int kShapeOffset = 1192;
constexpr int kShapeWidth = 128;
constexpr int kFlagOffset = 1320;
constexpr int kFlagWidth = 64;
constexpr int kReservedOffset = 1384;
constexpr int kReservedWidth = 32;
constexpr int kRecordSize = 1416;
static_assert(kTypeOffset + kTypeWidth == kFixturesOffset);
static_assert(kFixturesOffset + kFixturesWidth == kNameOffset);
static_assert(kNameOffset + kNameWidth == kStepOffset);
static_assert(kStepOffset + 4 == kCountOffset);
static_assert(kCountOffset + 4 == kShapeOffset);
static_assert(kShapeOffset + kShapeWidth == kFlagOffset);
static_assert(kFlagOffset + kFlagWidth == kReservedOffset);
static_assert(kReservedOffset + kReservedWidth == kRecordSize);

// The nine shape values as stored: each as decimal text followed by a comma. The two
// single-precision values are written in their shortest form, a whole value without a
// fraction.
QString shapeText(const clsEvent &event);

// A fixture list that fits its field: a longer one is cut after the last comma that fits,
// so that no fixture number is ever cut short (" 12," must not become " 1", another
// fixture). Whole numbers that do not fit are left out.
QString fittedFixtureList(const QString &fixtures);

struct EncodeResult {
    QByteArray bytes;
    // The events whose fixture list was too long for its field, in list order.
    std::vector<QString> shortenedEvents;
};

// What the operator is told of an event whose fixture list was cut to fit its record in
// the companion file.
QString shortenedEventNotice(const QString &event, const QString &companion);

// The file for events. stepCount is the step count of the sequence they belong to: an
// event past its end is stored on its last step, and with no steps every event on 0.
EncodeResult encode(const EventCollection &events, int32_t stepCount);

// The events of a file, or nothing with a description in error (a file shorter than one
// record, a negative count).
std::optional<EventCollection> decode(const QByteArray &bytes, QString *error = nullptr);

// Whole-file operations. The write goes through a temporary file, so a failure leaves the
// old companion as it was; an empty list replaces it by a file of 0 bytes. false with a
// description in error when the file could not be written or read; a missing file reads
// as an empty list.
bool writeFile(const QString &path, const EventCollection &events, int32_t stepCount,
    QString *error = nullptr, std::vector<QString> *shortenedEvents = nullptr);
std::optional<EventCollection> readFile(const QString &path, QString *error = nullptr);

} // namespace quill::presetevents

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The RGB colour-chase profile (.QCP in the program folder's RGB folder): the RGB editor's
// colour list with its step count and offsets, one 32-byte record per colour in list order,
// no header and no trailer. A profile without colours is a file of 0 bytes.
//
// RgbProfileRecord, 32 bytes, little-endian 32-bit signed integers:
//   offset size field
//        0   12 reserved: written as zeros, never read
//       12    4 colour: red + 256 x green + 65536 x blue
//       16    4 number of steps
//       20    4 phase offset
//       24    4 fixture offset
//       28    4 number of colours n (the same in every record)
namespace quill::rgbprofile {

constexpr int kRecordSize = 32;
constexpr int kReservedBytes = 12;
static_assert(kReservedBytes + 5 * 4 == kRecordSize, "an RGB profile record is 32 bytes");

struct RgbProfile {
    std::vector<int32_t> colours;
    int32_t stepCount = 0;
    int32_t phaseOffset = 0;
    int32_t fixtureOffset = 0;
    bool operator==(const RgbProfile &) const = default;
};

QByteArray encodeRgbProfile(const RgbProfile &profile);

// The count of the first record says how many records follow from the start of the file;
// bytes behind them are ignored and bytes missing from a last, short record read as 0. The
// count is bounded by the records the file can hold, so a damaged count never makes the
// list outgrow the file. The settings are those of the last record read; a file of 0
// bytes is an empty profile.
RgbProfile decodeRgbProfile(const QByteArray &bytes);

// Whole-file operations. The write goes through a temporary file, so a save replaces the
// old profile whole (an empty list truly empties it) or leaves it as it was.
std::optional<RgbProfile> readRgbProfileFile(const QString &path, QString *error = nullptr);
bool writeRgbProfileFile(const QString &path, const RgbProfile &profile, QString *error = nullptr);

} // namespace quill::rgbprofile

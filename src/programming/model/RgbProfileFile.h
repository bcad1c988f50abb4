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

// What the editor's controls can hold, and so what a profile may say. A chase goes into a
// playback, which holds at most 32,767 steps (its sequence file counts them in 16 bits);
// the steps fader offers twice the colours, so a list longer than half that would build a
// chase no playback can keep. The phase and fixture offsets are 16-bit values that the
// faders hold from 0 up.
constexpr int32_t kMaxSteps = 32767;
constexpr int32_t kMaxColours = kMaxSteps / 2;
constexpr int32_t kMaxOffset = 32767;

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

// False, with a description in error, for a profile beyond the bounds above: more colours
// than kMaxColours, a step count outside 0..kMaxSteps (0 is what an emptied editor holds;
// loading puts twice the colours on the steps fader anyway), or an offset outside
// 0..kMaxOffset.
bool checkRgbProfile(const RgbProfile &profile, QString *error = nullptr);

// Whole-file operations. The read refuses what checkRgbProfile refuses, so a damaged or
// foreign profile never reaches the editor or a chase; it reads no further into the file
// than the most records a profile may have, since bytes behind the records are ignored.
// The write refuses the same (the desk never writes a profile it would not read) and goes
// through a temporary file, so a save replaces the old profile whole (an empty list truly
// empties it) or leaves it as it was.
std::optional<RgbProfile> readRgbProfileFile(const QString &path, QString *error = nullptr);
bool writeRgbProfileFile(const QString &path, const RgbProfile &profile, QString *error = nullptr);

} // namespace quill::rgbprofile

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A saved movement shape (.QSH in Shapes under the program folder): the pan and tilt
// levels one fixture had in every step of a sequence, and the two desk-wide shape-shift
// settings. Little-endian, no header:
//   offset      size  field             type
//        0         2  count n           i16: the shape's steps, 0..32,767
//   2 + 4(i - 1)   2  pan(i)            i16: pan level of step i, 0..255
//   4 + 4(i - 1)   2  tilt(i)           i16: tilt level of step i, 0..255
//   2 + 4n         1  shapeStepOffset   byte
//   3 + 4n         2  shapeShiftLast    i16
// The file is exactly 4n + 5 bytes: the control palette's offset editor finds the two
// settings from the end of the file (ShapeFileTrailer), which holds only while nothing
// follows them.
namespace quill::shapefile {

constexpr int kHeaderSize = 2;
constexpr int kPointSize = 4;
constexpr int kTrailerSize = 3;
constexpr int kMaxSteps = 32767;

// The length of a file of steps steps.
constexpr qsizetype fileSize(qsizetype steps)
{
    return kHeaderSize + steps * kPointSize + kTrailerSize;
}
static_assert(fileSize(0) == 5, "an empty shape is its count and its trailer");
static_assert(fileSize(24) == 101, "a 24-step shape");
static_assert(fileSize(kMaxSteps) == 131073, "the largest shape a 16-bit count can say");

struct ShapeStep {
    int16_t pan = 0;
    int16_t tilt = 0;
    bool operator==(const ShapeStep &o) const { return pan == o.pan && tilt == o.tilt; }
};

struct ShapeFile {
    std::vector<ShapeStep> steps;
    uint8_t shapeStepOffset = 0;
    int16_t shapeShiftLast = 0;
};

// The step count of bytes that have the layout above (a count of 0 or more and exactly the
// length it gives), else nothing with a description in error. The whole-file decoder and
// the trailer's rewrite both refuse what this refuses.
std::optional<int16_t> checkedStepCount(const QByteArray &bytes, QString *error = nullptr);

// Nothing, with a description in error, for more than 32,767 steps or a level outside
// 0..255: such a file could not be read back as it was meant.
std::optional<QByteArray> encode(const ShapeFile &shape, QString *error = nullptr);
// Nothing, with a description in error, for bytes of another length than their count gives
// (a truncated file, or something that is no shape) or a level outside 0..255.
std::optional<ShapeFile> decode(const QByteArray &bytes, QString *error = nullptr);

// Whole files: the read refuses what decode refuses; the write goes through a temporary
// file, so a failed save leaves the old file as it was.
std::optional<ShapeFile> readShapeFile(const QString &path, QString *error = nullptr);
bool writeShapeFile(const QString &path, const ShapeFile &shape, QString *error = nullptr);

} // namespace quill::shapefile

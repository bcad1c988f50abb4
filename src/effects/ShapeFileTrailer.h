#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The shape-shift settings at the end of a movement shape file (.QSH in Shapes):
//   offset  size  field
//        0     2  count n             i16, the steps of the shape
//        2    4n  n x (pan, tilt)     i16 each
//   2 + 4n     1  shapeStepOffset     byte
//   3 + 4n     2  shapeShiftLast      i16
// The file is 4n + 5 bytes; the control palette's offset editor reads and rewrites only its
// last three bytes, in place. Reading and applying the whole shape is the generator's.
namespace quill::shapefile {

constexpr int kTrailerSize = 3;
constexpr int kHeaderSize = 2;
constexpr int kPointSize = 4;

struct ShapeTrailer {
    uint8_t shapeStepOffset = 0;
    int16_t shapeShiftLast = 0;
};

// The trailer of the file's bytes, or nothing with a description in error when the bytes
// are not a shape file (shorter than an empty shape, or a length that its count does not
// give).
std::optional<ShapeTrailer> readTrailer(const QByteArray &bytes, QString *error = nullptr);
// The same bytes with the last three replaced by the trailer; nothing (and error) for bytes
// that readTrailer refuses.
std::optional<QByteArray> withTrailer(
    const QByteArray &bytes, const ShapeTrailer &trailer, QString *error = nullptr);

// Whole-file operations. The rewrite keeps the file's length and every byte but the last
// three; a refused or unwritable file stays as it was.
std::optional<ShapeTrailer> readTrailerOf(const QString &path, QString *error = nullptr);
bool rewriteTrailer(const QString &path, const ShapeTrailer &trailer, QString *error = nullptr);

// The offset as the editor's box holds it: a whole number 0..255, else nothing.
std::optional<uint8_t> offsetFromText(const QString &text);

} // namespace quill::shapefile

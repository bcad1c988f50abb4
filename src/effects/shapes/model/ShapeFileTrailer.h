#pragma once

#include "effects/shapes/model/ShapeFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The shape-shift settings at the end of a movement shape file (.QSH in Shapes, layout in
// effects/shapes/model/ShapeFile.h): the control palette's offset editor reads and rewrites only the
// file's last three bytes, in place, and keeps every other byte.
namespace quill::shapefile {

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

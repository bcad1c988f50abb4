/*
 * Reads and replaces the last bytes of a shape file, a step offset and a shift value, and leaves
 * the bytes before them as they are. Reading and rewriting share one length check, so new values
 * go only into bytes whose size fits the step count at their start.
 */
#include "effects/ShapeFileTrailer.h"

#include "core/RecordCodec.h"
#include "core/SafeFile.h"

#include <QtEndian>

namespace quill::shapefile {

std::optional<ShapeTrailer> readTrailer(const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &text) -> std::optional<ShapeTrailer> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize + kTrailerSize)
        return fail(
            QStringLiteral("The shape file is %1 bytes long, too short for a shape").arg(bytes.size()));
    // A file whose length its step count does not give is no shape file of ours: writing
    // into its last bytes would damage whatever it is.
    const int16_t count = ByteReader(bytes).i16();
    // The count is widened before it is multiplied, and the length must match exactly: one byte
    // too many is refused.
    if (count < 0 || qsizetype(kHeaderSize) + qsizetype(count) * kPointSize + kTrailerSize != bytes.size())
        return fail(QStringLiteral("The shape file is %1 bytes long, which does not fit its %2 steps")
                        .arg(bytes.size())
                        .arg(count));
    ByteReader in(bytes, bytes.size() - kTrailerSize);
    ShapeTrailer t;
    t.shapeStepOffset = in.u8();
    t.shapeShiftLast = in.i16();
    return t;
}

std::optional<QByteArray> withTrailer(const QByteArray &bytes, const ShapeTrailer &trailer, QString *error)
{
    if (!readTrailer(bytes, error))
        return std::nullopt;
    QByteArray out = bytes;
    // data() detaches the copy, so the caller's bytes stay unchanged.
    char *end = out.data() + out.size() - kTrailerSize;
    end[0] = static_cast<char>(trailer.shapeStepOffset);
    // Stored low byte first, right after the one-byte offset: 0x0102 becomes 02 01.
    qToLittleEndian(trailer.shapeShiftLast, end + 1);
    return out;
}

std::optional<ShapeTrailer> readTrailerOf(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!safefile::readAll(path, bytes, error))
        return std::nullopt;
    return readTrailer(bytes, error);
}

bool rewriteTrailer(const QString &path, const ShapeTrailer &trailer, QString *error)
{
    QByteArray bytes;
    if (!safefile::readAll(path, bytes, error))
        return false;
    const std::optional<QByteArray> out = withTrailer(bytes, trailer, error);
    // When the check failed, && stops before anything is written.
    return out && safefile::writeAtomically(path, *out, error);
}

std::optional<uint8_t> offsetFromText(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // toInt() gives 0 on failure, so `ok` tells bad text from a typed 0. "255" passes, "256" and
    // "-1" do not.
    if (!ok || v < 0 || v > 255)
        return std::nullopt;
    return static_cast<uint8_t>(v);
}

} // namespace quill::shapefile

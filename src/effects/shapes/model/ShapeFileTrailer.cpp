/*
 * Reads and replaces the settings kept in a shape file's last bytes. The path versions wrap the
 * byte versions between a whole-file read and, for a rewrite, one write of the complete result.
 * Both directions pass through readTrailer, so its check comes before any position counted from
 * the end is used.
 */
#include "effects/shapes/model/ShapeFileTrailer.h"

#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "engine/model/TicksWhileWaiting.h"

#include <QtEndian>

namespace quill::shapefile {

std::optional<ShapeTrailer> readTrailer(const QByteArray &bytes, QString *error)
{
    // Bytes that are no shape file of ours keep whatever they are: writing into their last
    // bytes would damage it.
    if (!checkedStepCount(bytes, error))
        return std::nullopt;
    ByteReader in(bytes, bytes.size() - kTrailerSize);
    ShapeTrailer t;
    t.shapeStepOffset = in.u8();
    t.shapeShiftLast = in.i16();
    return t;
}

std::optional<QByteArray> withTrailer(const QByteArray &bytes, const ShapeTrailer &trailer, QString *error)
{
    // Only the check matters here, the parsed values are dropped: it ensures that the end pointer
    // below cannot fall before the buffer.
    if (!readTrailer(bytes, error))
        return std::nullopt;
    QByteArray out = bytes;
    char *end = out.data() + out.size() - kTrailerSize;
    end[0] = static_cast<char>(trailer.shapeStepOffset);
    // Stored low byte first at an odd position, so 300 becomes 2C 01 in hex on any machine.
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
    return out && writeAtomicallyTicking(path, *out, error);
}

std::optional<uint8_t> offsetFromText(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 255)
        return std::nullopt;
    return static_cast<uint8_t>(v);
}

} // namespace quill::shapefile

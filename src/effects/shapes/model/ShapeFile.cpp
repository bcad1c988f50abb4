/*
 * Converts a movement shape between its steps in memory and the bytes of a shape file, and reads
 * or saves such files whole. Reading goes from the file's bytes through checkedStepCount to
 * decode, saving from encode to the atomic write. Both directions refuse a level out of range
 * rather than clamp it, and a refusal returns nothing and puts its reason in error when the caller
 * gave one.
 */
#include "effects/shapes/model/ShapeFile.h"

#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "engine/model/TicksWhileWaiting.h"

namespace quill::shapefile {
namespace {

// Lets a check fill the optional error and leave its function in one return, whatever type that
// function hands back.
template<class T> std::optional<T> refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

bool isLevel(int16_t v)
{
    return v >= 0 && v <= 255;
}

} // namespace

std::optional<int16_t> checkedStepCount(const QByteArray &bytes, QString *error)
{
    // Five bytes are the least a shape can have, so the count read next is sure to be there.
    if (bytes.size() < fileSize(0))
        return refuse<int16_t>(error,
            QStringLiteral("The shape file is %1 bytes long, too short for a shape").arg(bytes.size()));
    const int16_t count = ByteReader(bytes).i16();
    // A length its count does not give is a truncated file or no shape of ours: reading
    // on would take levels from whatever it holds.
    if (count < 0 || fileSize(count) != bytes.size())
        return refuse<int16_t>(error,
            QStringLiteral("The shape file is %1 bytes long, which does not fit its %2 steps")
                .arg(bytes.size())
                .arg(count));
    return count;
}

std::optional<QByteArray> encode(const ShapeFile &shape, QString *error)
{
    // Must come before the cast to 16 bits, where 32,768 steps would turn into a negative count.
    if (shape.steps.size() > size_t(kMaxSteps))
        return refuse<QByteArray>(error,
            QStringLiteral("A shape of %1 steps is more than a shape file can hold (%2)")
                .arg(shape.steps.size())
                .arg(kMaxSteps));
    ByteWriter w(fileSize(qsizetype(shape.steps.size())));
    w.putI16(static_cast<int16_t>(shape.steps.size()));
    for (size_t i = 0; i < shape.steps.size(); ++i) {
        const ShapeStep &s = shape.steps[i];
        // A bad level drops the bytes gathered so far, so the caller gets a whole shape or none.
        // The message counts steps from 1.
        if (!isLevel(s.pan) || !isLevel(s.tilt))
            return refuse<QByteArray>(error,
                QStringLiteral("Step %1 of the shape holds pan %2 and tilt %3, outside 0..255")
                    .arg(i + 1)
                    .arg(s.pan)
                    .arg(s.tilt));
        w.putI16(s.pan);
        w.putI16(s.tilt);
    }
    // The two settings go in as they are, without a range check, and have to stay last and in this
    // order because decode reads them the same way.
    w.putU8(shape.shapeStepOffset);
    w.putI16(shape.shapeShiftLast);
    return w.take();
}

std::optional<ShapeFile> decode(const QByteArray &bytes, QString *error)
{
    // No level is read before the count and the length agree; error already holds the reason when
    // they do not.
    const std::optional<int16_t> count = checkedStepCount(bytes, error);
    if (!count)
        return std::nullopt;
    ByteReader in(bytes, kHeaderSize);
    ShapeFile shape;
    shape.steps.reserve(size_t(*count));
    for (int16_t i = 1; i <= *count; ++i) {
        ShapeStep s;
        s.pan = in.i16();
        s.tilt = in.i16();
        if (!isLevel(s.pan) || !isLevel(s.tilt))
            return refuse<ShapeFile>(error,
                QStringLiteral("Step %1 of the shape file holds pan %2 and tilt %3, outside 0..255")
                    .arg(i)
                    .arg(s.pan)
                    .arg(s.tilt));
        shape.steps.push_back(s);
    }
    // These follow the last tilt: in a 24-step shape the byte is at offset 98 and the 16-bit value
    // at 99.
    shape.shapeStepOffset = in.u8();
    shape.shapeShiftLast = in.i16();
    return shape;
}

std::optional<ShapeFile> readShapeFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!safefile::readAll(path, bytes, error))
        return std::nullopt;
    return decode(bytes, error);
}

bool writeShapeFile(const QString &path, const ShapeFile &shape, QString *error)
{
    const std::optional<QByteArray> bytes = encode(shape, error);
    // A shape that encode refuses never reaches the write, so the file at path is left alone.
    return bytes && writeAtomicallyTicking(path, *bytes, error);
}

} // namespace quill::shapefile

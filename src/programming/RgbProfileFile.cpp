/*
 * Converts a colour list and its settings to and from fixed-size records in memory, and moves
 * those bytes to and from disk through safefile. Reading goes from file to bytes to
 * decodeRgbProfile, writing the other way round, so the two codec functions touch no file and must
 * keep the same field order.
 */
#include "programming/RgbProfileFile.h"

#include "core/RecordCodec.h"
#include "core/SafeFile.h"

#include <algorithm>

namespace quill::rgbprofile {

QByteArray encodeRgbProfile(const RgbProfile &profile)
{
    const auto n = static_cast<int32_t>(profile.colours.size());
    ByteWriter out(qsizetype(n) * kRecordSize);
    for (const int32_t colour : profile.colours) {
        out.putZeros(kReservedBytes);
        out.putI32(colour);
        out.putI32(profile.stepCount);
        out.putI32(profile.phaseOffset);
        out.putI32(profile.fixtureOffset);
        out.putI32(n);
    }
    return out.take();
}

RgbProfile decodeRgbProfile(const QByteArray &bytes)
{
    RgbProfile profile;
    if (bytes.isEmpty())
        return profile;
    // Whole records plus a short last one, read as if padded with zeros.
    const qsizetype held = (bytes.size() + kRecordSize - 1) / kRecordSize;
    // For 70 bytes held is (70 + 31) / 32 = 3, so 26 zeros fill up the third record.
    QByteArray padded = bytes;
    padded.append(held * kRecordSize - bytes.size(), '\0');
    ByteReader first(padded, 0);
    first.skip(kRecordSize - 4);
    const int32_t stated = first.i32();
    // A stated count of 9 in a file of 3 records becomes 3, and a negative one becomes 0.
    const qsizetype n = std::clamp<qsizetype>(stated, 0, held);
    profile.colours.reserve(size_t(n));
    for (qsizetype r = 0; r < n; ++r) {
        ByteReader in(padded, r * kRecordSize);
        in.skip(kReservedBytes);
        profile.colours.push_back(in.i32());
        profile.stepCount = in.i32();
        profile.phaseOffset = in.i32();
        profile.fixtureOffset = in.i32();
    }
    return profile;
}

std::optional<RgbProfile> readRgbProfileFile(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!safefile::readAll(path, bytes, error))
        return std::nullopt;
    return decodeRgbProfile(bytes);
}

bool writeRgbProfileFile(const QString &path, const RgbProfile &profile, QString *error)
{
    return safefile::writeAtomically(path, encodeRgbProfile(profile), error);
}

} // namespace quill::rgbprofile

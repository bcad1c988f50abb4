/*
 * Converts an RGB chase profile between memory and its file of fixed-size records. A read takes a
 * limited prefix of the file, decodes it and then checks the values; a write checks first and
 * encodes only what passed. The decoder bounds just the record count, so its result has to go
 * through checkRgbProfile before use. The functions share no state.
 */
#include "programming/model/RgbProfileFile.h"

#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/model/TicksWhileWaiting.h"

#include <algorithm>

namespace quill::rgbprofile {

static_assert(kMaxSteps == seqfile::kMaxSteps, "a chase holds no more steps than a playback keeps");

QByteArray encodeRgbProfile(const RgbProfile &profile)
{
    const auto n = static_cast<int32_t>(profile.colours.size());
    ByteWriter out(qsizetype(n) * kRecordSize);
    // The settings travel only inside the colour records, so a profile without colours writes 0
    // bytes and reads back with all three settings at 0.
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
    QByteArray padded = bytes;
    padded.append(held * kRecordSize - bytes.size(), '\0');
    ByteReader first(padded, 0);
    first.skip(kRecordSize - 4);
    const int32_t stated = first.i32();
    // Clamped to the records present: 40 bytes are padded to 2 records, so a stated count of 9
    // yields 2 colours, and a negative count yields none.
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

bool checkRgbProfile(const RgbProfile &profile, QString *error)
{
    // Returns false so that a failed test can report and leave in one statement; error may be
    // null.
    const auto refuse = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (profile.colours.size() > size_t(kMaxColours))
        return refuse(QStringLiteral("The RGB profile holds more than the %1 colours a chase can take")
                          .arg(kMaxColours));
    const auto outside = [&](const char *what, int32_t value, int32_t most) {
        return refuse(QStringLiteral("The RGB profile's %1 is %2, outside 0 to %3")
                          .arg(QLatin1String(what))
                          .arg(value)
                          .arg(most));
    };
    if (profile.stepCount < 0 || profile.stepCount > kMaxSteps)
        return outside("number of steps", profile.stepCount, kMaxSteps);
    if (profile.phaseOffset < 0 || profile.phaseOffset > kMaxOffset)
        return outside("phase offset", profile.phaseOffset, kMaxOffset);
    if (profile.fixtureOffset < 0 || profile.fixtureOffset > kMaxOffset)
        return outside("fixture offset", profile.fixtureOffset, kMaxOffset);
    return true;
}

std::optional<RgbProfile> readRgbProfileFile(const QString &path, QString *error)
{
    // One record past the most a profile may have: enough to tell that a list is too long.
    QByteArray bytes;
    // kMaxColours is 16383, so the limit is 16384 records or 524288 bytes. An overlong list
    // decodes to 16384 colours and is refused below instead of being silently shortened.
    if (!safefile::readPrefix(path, qint64(kMaxColours + 1) * kRecordSize, bytes, error))
        return std::nullopt;
    RgbProfile profile = decodeRgbProfile(bytes);
    if (!checkRgbProfile(profile, error))
        return std::nullopt;
    return profile;
}

bool writeRgbProfileFile(const QString &path, const RgbProfile &profile, QString *error)
{
    // The check comes first, so a refused profile is neither encoded nor written.
    return checkRgbProfile(profile, error) && writeAtomicallyTicking(path, encodeRgbProfile(profile), error);
}

} // namespace quill::rgbprofile

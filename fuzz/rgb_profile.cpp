// The RGB colour-chase profile (.QCP): the record layout decoded, the bounds of what the
// editor's controls hold checked, the file read as the editor reads it, and an accepted
// profile written back by the one writer and read again.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "programming/model/RgbProfileFile.h"

namespace quill::fuzz {

int rgb_profile(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    const rgbprofile::RgbProfile decoded = rgbprofile::decodeRgbProfile(bytes);
    const qsizetype held = (bytes.size() + rgbprofile::kRecordSize - 1) / rgbprofile::kRecordSize;
    if (qsizetype(decoded.colours.size()) > held)
        fail("rgb_profile",
            QStringLiteral("%1 colours read from a file of %2 records")
                .arg(decoded.colours.size())
                .arg(held));
    QString reason;
    const bool accepted = rgbprofile::checkRgbProfile(decoded, &reason);
    if (!accepted && reason.isEmpty())
        fail("rgb_profile", QStringLiteral("a refused profile gives no reason"));

    // The editor's read says the same of the file as the layout and the bounds.
    QString error;
    const std::optional<rgbprofile::RgbProfile> read
        = rgbprofile::readRgbProfileFile(scratchFile(QStringLiteral("Fuzz.QCP"), bytes), &error);
    if (read.has_value() != accepted || (read && *read != decoded))
        fail("rgb_profile", QStringLiteral("the file read disagrees with its bytes: ") + error);
    if (!accepted)
        return 0;

    // A chase of it stays within a playback: the steps fader offers twice the list.
    if (2 * qsizetype(decoded.colours.size()) > rgbprofile::kMaxSteps)
        fail("rgb_profile", QStringLiteral("an accepted list makes a chase no playback holds"));
    const rgbprofile::RgbProfile reread = rgbprofile::decodeRgbProfile(rgbprofile::encodeRgbProfile(decoded));
    // A profile without colours has no record to keep its settings in.
    if (reread.colours != decoded.colours || (!decoded.colours.empty() && reread != decoded))
        fail("rgb_profile", QStringLiteral("the profile changed in a write and read"));
    if (!rgbprofile::checkRgbProfile(reread))
        fail("rgb_profile", QStringLiteral("a profile the desk wrote is refused"));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(rgb_profile)

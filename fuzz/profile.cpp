// The fixture profile file (.FIX) as each of the editor's three readers takes it, and the
// profile it fills (ClsFixture) written back by the one writer.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "fixtures/model/ClsFixture.h"
#include "fixtures/model/FixtureProfileFile.h"

namespace quill::fuzz {

int profile(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    try {
        (void)profileFileTag(bytes);
    } catch (const ProfileFileError &) {
        // No record at all: every reader refuses it the same way.
    }
    for (const ProfileReader reader :
        {ProfileReader::EditFixture, ProfileReader::LoadFixtureSub, ProfileReader::LoadNewFixture}) {
        ClsFixture decoded;
        ProfileEditorFields fields;
        try {
            decodeProfileFile(bytes, reader, decoded, fields);
        } catch (const ProfileFileError &) {
            continue;
        }
        // A profile read whole can be saved again; the writer refuses only what the editor's
        // fields cannot hold (a grid shorter than the channel count of a patching reader).
        QByteArray again;
        try {
            again = encodeProfileFile(fields, decoded);
        } catch (const DeskError &) {
            continue;
        }
        ClsFixture reread;
        ProfileEditorFields rereadFields;
        try {
            decodeProfileFile(again, reader, reread, rereadFields);
        } catch (const ProfileFileError &e) {
            fail("profile",
                QStringLiteral("a profile the desk wrote from a file it read is refused: ")
                    + e.description());
        }
        if (reread.ChannelsUsed != decoded.ChannelsUsed)
            fail("profile",
                QStringLiteral("%1 channels written back read as %2")
                    .arg(decoded.ChannelsUsed)
                    .arg(reread.ChannelsUsed));
    }
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(profile)

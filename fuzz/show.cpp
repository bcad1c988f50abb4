// The show file (.QCF): the whole decode and check a load runs before it touches the desk.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "core/ShowFile.h"

namespace quill::fuzz {

int show(const uint8_t *data, size_t size)
{
    prepareOnce();
    showfile::DecodedShow decoded;
    QString error;
    if (!showfile::decodeShow(bytesOf(data, size), decoded, error))
        return 0;
    // What the load moves into the desk must be as large as the channel count it announced.
    if (decoded.channelCount <= 0 || decoded.channelAttribute.upper() != decoded.channelCount)
        fail("show",
            QStringLiteral("a show of %1 channels decoded with %2 channel attributes")
                .arg(decoded.channelCount)
                .arg(decoded.channelAttribute.upper()));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(show)

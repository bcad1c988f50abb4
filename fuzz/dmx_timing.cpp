// The DMX timing reply of a USB-DMX interface: every 8-byte record of the input decoded, and
// the values it gives encoded for the write back, as the timing window does.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "engine/model/DmxTiming.h"

#include <algorithm>

namespace quill::fuzz {

int dmx_timing(const uint8_t *data, size_t size)
{
    prepareOnce();
    // A short reply reads as zero bytes, as the driver's record starts out.
    size_t at = 0;
    do {
        dmxTiming::ReplyRecord reply {};
        const size_t n = std::min(reply.size(), size - at);
        std::copy_n(data + at, n, reply.begin());
        at += n;
        const dmxTiming::Values values = dmxTiming::decode(reply);
        dmxTiming::EncodeError error = dmxTiming::EncodeError::None;
        const auto record = dmxTiming::encode(values, &error);
        if (record.has_value() != (error == dmxTiming::EncodeError::None))
            fail("dmx_timing", QStringLiteral("the write record and its error disagree"));
    } while (at < size);
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(dmx_timing)

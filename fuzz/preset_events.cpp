// The preset-event companion of a sequence (.UQF), decoded, written back and read again.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "palettes/model/PresetEventFile.h"

#include <algorithm>

namespace quill::fuzz {

int preset_events(const uint8_t *data, size_t size)
{
    prepareOnce();
    QString error;
    const std::optional<EventCollection> events = presetevents::decode(bytesOf(data, size), &error);
    // Refusing arbitrary bytes is a valid outcome, so the run ends without a failure.
    if (!events)
        return 0;
    // Highest step number among the events, never below 0: steps 2, 7 and 5 give 7, while an empty
    // collection gives 0.
    int32_t lastStep = 0;
    for (const auto &e : *events) {
        if (!e)
            fail("preset_events", QStringLiteral("a decoded event is missing"));
        lastStep = std::max(lastStep, e->eventStepNumber);
    }
    const presetevents::EncodeResult again = presetevents::encode(*events, lastStep);
    // An empty collection has still gone through the writer, with a last step of 0; only its read
    // back is skipped.
    if (events->empty())
        return 0;
    const std::optional<EventCollection> reread = presetevents::decode(again.bytes, &error);
    if (!reread)
        fail("preset_events", QStringLiteral("events the desk wrote are refused: ") + error);
    // The counts alone are compared here, not the events' fields.
    if (reread->size() != events->size())
        fail("preset_events",
            QStringLiteral("%1 events written back read as %2").arg(events->size()).arg(reread->size()));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(preset_events)

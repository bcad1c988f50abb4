// The sequence file (.QSQ): its shape, the whole decode, and the decoded cuelist written
// back by the one writer and read again.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "core/RecordCodec.h"
#include "cuelist/model/SequenceFile.h"

namespace quill::fuzz {

int sequence(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    (void)decodeSequenceShape(bytes);
    try {
        (void)firstRecordPlaybackText(bytes);
    } catch (const FormatError &) {
        // Shorter than one record: the callers report it as a damaged file.
    }
    const SequenceResult<SequenceFile> decoded = decodeSequence(bytes);
    if (!decoded)
        return 0;
    (void)triggerTypeOf(decoded.value->triggerText);

    // A step without the extended marker comes from an older desk: its times, jump, wait
    // and command mean nothing and the load does not take them, so neither does the save.
    SequenceFile saved = *decoded.value;
    for (SequenceStep &step : saved.steps) {
        if (!step.hasStepTimes) {
            SequenceStep kept;
            kept.levels = step.levels;
            kept.sceneName = step.sceneName;
            kept.stepTime = step.stepTime;
            step = kept;
        }
    }
    QByteArray again;
    try {
        again = encodeSequence(saved);
    } catch (const FormatError &e) {
        fail("sequence",
            QStringLiteral("a sequence read from a file cannot be written back: ") + e.description());
    }
    const SequenceResult<SequenceFile> reread = decodeSequence(again);
    if (!reread)
        fail("sequence", QStringLiteral("a sequence the desk wrote is refused: ") + reread.error);
    if (reread.value->steps.size() != decoded.value->steps.size()
        || reread.value->universeCount != decoded.value->universeCount)
        fail("sequence", QStringLiteral("the steps or universes changed in a write and read"));
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(sequence)

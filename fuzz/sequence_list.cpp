// The multi-button and auto-pilot button files (.MUL, .QTO): every whole record decoded,
// written back by the one writer and read again, and the records walked as the desk's
// auto-pilot walks its list (each step's own unit and length taken, the next step's time
// and beat count checked).
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "desk/model/AutoPilot.h"
#include "desk/model/SequenceListFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace quill::fuzz {
namespace {

bool sameRecord(const seqlist::SequenceListRecord &a, const seqlist::SequenceListRecord &b)
{
    // The numbers bit for bit: a NaN the file holds is written back as it was.
    return a.name == b.name && a.page == b.page && a.beatBool == b.beatBool && a.timeBool == b.timeBool
        && std::bit_cast<uint32_t>(a.theBeat) == std::bit_cast<uint32_t>(b.theBeat)
        && std::bit_cast<uint32_t>(a.theTime) == std::bit_cast<uint32_t>(b.theTime)
        && a.mySequenceType == b.mySequenceType && a.releaseActive == b.releaseActive;
}

} // namespace

int sequence_list(const uint8_t *data, size_t size)
{
    prepareOnce();
    const QByteArray bytes = bytesOf(data, size);
    const std::vector<seqlist::SequenceListRecord> records = seqlist::decodeSequenceList(bytes);
    if (records.size() != size_t(bytes.size() / seqlist::kRecordSize))
        fail("sequence_list", QStringLiteral("not every whole record was read"));

    // Read, written and read again, a list stays the list it was.
    const QByteArray again = seqlist::encodeSequenceList(records);
    if (again.size() != qsizetype(records.size()) * seqlist::kRecordSize)
        fail("sequence_list", QStringLiteral("the writer's records are not 768 bytes each"));
    const std::vector<seqlist::SequenceListRecord> reread = seqlist::decodeSequenceList(again);
    if (reread.size() != records.size())
        fail("sequence_list", QStringLiteral("the records written back read as another count"));
    for (size_t i = 0; i < records.size(); ++i)
        if (!sameRecord(records[i], reread[i]))
            fail("sequence_list", QStringLiteral("record %1 changed in a write and read").arg(i + 1));

    // The auto-pilot over the list, as the desk loads a .QTO and runs it: a minute and a
    // beat apart, every step in turn and once round again.
    AutoPilot pilot;
    pilot.setList(records);
    if (pilot.listLines().size() != records.size())
        fail("sequence_list", QStringLiteral("the auto-pilot list shows another count"));
    int64_t now = 0;
    pilot.start(now);
    const size_t walk = records.empty() ? 0 : std::min<size_t>(records.size() + 1, 64);
    for (size_t i = 0; i < walk; ++i) {
        const clsSequence *item = pilot.beginStep(0);
        if (!item)
            fail("sequence_list", QStringLiteral("a step of a list of %1 has no item").arg(records.size()));
        pilot.takeItemLength(*item);
        pilot.stepClicked(item->releaseActive(), now);
        now += 60000;
        (void)pilot.stepDue(now, true);
        (void)pilot.recieveBeat();
        (void)pilot.stepDue(now, true);
        pilot.storeAutoPilotStepLength(pilot.timeChosen());
    }
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(sequence_list)

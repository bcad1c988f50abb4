/*
 * Turns the bytes of a list file into records and back, field by field in file order. Both
 * functions must walk the same layout: the widths add up to 512 + 40 + 128 + 20 + 2 + 2 + 4 + 4 +
 * 4 + 50 + 2 = 768, so a change in one needs the same change in the other.
 */
#include "desk/model/SequenceListFile.h"

#include "core/RecordCodec.h"

namespace quill::seqlist {

std::vector<SequenceListRecord> decodeSequenceList(const QByteArray &bytes)
{
    std::vector<SequenceListRecord> records;
    // Whole division drops the remainder: 1600 bytes give 2 records and the last 64 are ignored.
    const qsizetype count = bytes.size() / kRecordSize;
    records.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        ByteReader in(bytes, i * kRecordSize, (i + 1) * kRecordSize);
        SequenceListRecord r;
        r.name = in.fixed(kNameWidth);
        in.skip(40);
        r.page = in.fixed(kPageWidth);
        in.skip(20);
        r.beatBool = in.boolean();
        r.timeBool = in.boolean();
        r.theBeat = in.f32();
        r.theTime = in.f32();
        r.mySequenceType = in.i32();
        in.skip(50);
        r.releaseActive = in.boolean();
        records.push_back(std::move(r));
    }
    return records;
}

QByteArray encodeSequenceList(const std::vector<SequenceListRecord> &records)
{
    ByteWriter out(static_cast<qsizetype>(records.size()) * kRecordSize);
    for (const SequenceListRecord &r : records) {
        out.putFixed(r.name, kNameWidth);
        // Decoding skips the reserved bytes, so whatever they held is replaced by zeros here.
        out.putZeros(40);
        out.putFixed(r.page, kPageWidth);
        out.putZeros(20);
        out.putBool(r.beatBool);
        out.putBool(r.timeBool);
        out.putF32(r.theBeat);
        out.putF32(r.theTime);
        out.putI32(r.mySequenceType);
        out.putZeros(50);
        out.putBool(r.releaseActive);
    }
    return out.take();
}

} // namespace quill::seqlist

#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Multi-button (.MUL) and auto-pilot (.QTO) files: nothing but 768-byte records back to
// back from byte 0, one per member or step, in list order; no header, count or trailer.
//
// SequenceListRecord, little-endian:
//   offset  size  field           type
//        0   512  name            fixed text (Windows-1252, blank-padded)
//      512    40  reserved        zero bytes
//      552   128  page            fixed text; blanks for a hidden member
//      680    20  reserved        zero bytes
//      700     2  beatBool        bool (-1 true)
//      702     2  timeBool        bool
//      704     4  theBeat         f32, beats of the step
//      708     4  theTime         f32, minutes of the step
//      712     4  mySequenceType  i32, 99 for a hidden multi member, else 0
//      716    50  reserved        zero bytes
//      766     2  releaseActive   bool
namespace quill::seqlist {

inline constexpr int kRecordSize = 768;
inline constexpr int kNameWidth = 512;
inline constexpr int kPageWidth = 128;
// A member whose sequence lies hidden in the show's sequence folder, not on a page.
inline constexpr int32_t kHiddenMember = 99;

struct SequenceListRecord {
    QString name; // trimmed of blanks when read
    QString page;
    bool beatBool = false;
    bool timeBool = false;
    float theBeat = 0;
    float theTime = 0;
    int32_t mySequenceType = 0;
    bool releaseActive = false;
};

// The whole records of the bytes; a trailing part record is not read.
std::vector<SequenceListRecord> decodeSequenceList(const QByteArray &bytes);
QByteArray encodeSequenceList(const std::vector<SequenceListRecord> &records);

} // namespace quill::seqlist

#pragma once

#include "core/RecordCodec.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The sequence file (.QSQ): fixed 608-byte records, numbered from 1, no header. With N
// steps and U universe blocks the records follow as
//   for each block u = 0..U-1: N step records (steps 1..N), then one channel-mask record
//   N extended step records (steps 1..N)
//   one final record: the last mask record again with all level bytes 0
// so the file is (U x (N + 1) + N + 1) x 608 bytes. Block u covers the channels
// u x 512 + 1 .. u x 512 + 512.
//
// SequenceStepRecord (step, mask and final records):
//   offset  size  field                                   type
//        0   512  levels; in a mask 255 = channel owned   bytes
//      512     4  step time; mask: fade-from-current up   f32
//      516     2  step count N                            i16
//      518    50  scene name; mask: fade-from-current     fixed(50)
//                 down time as decimal text
//      568     2  0 in a step, -1 marks a mask            i16
//      570     2  block-0 steps: use sequence fade time;  bool
//                 masks and later blocks: fade from current
//      572     2  motion fade                             bool
//      574     4  block-0 steps: 0; else U                i32
//      578    30  block-0 steps: home playback number;    fixed(30)
//                 masks and later blocks: trigger type
//
// SequenceStepExtraRecord (extended step records):
//   offset  size  field                                   type
//        0     4  fade-up time                            f32
//        4     4  fade-down time                          f32
//        8     4  delay-up time                           f32
//       12     4  delay-down time                         f32
//       16     4  follow time                             f32
//       20     4  zero                                    bytes
//       24     4  next scene (0 = none)                   i32
//       28     2  -1, never read                          i16
//       30     4  zero                                    bytes
//       34     2  wait for GO                             bool
//       36    12  marker "IsNewSequenc"                   fixed(12)
//       48    48  zero                                    bytes
//       96   512  step command text                       fixed(512)
//
// Readers rely on N at 516 of record 1 and U at 574 of the last record; the other
// copies of a field are redundant and written as one record buffer leaves them (its
// fields keep their values until set again), so that files stay byte-identical with the
// ones the desk has always written.
namespace quill::seqfile {

constexpr int kRecordSize = 608;
constexpr int kLevelsOffset = 0;
constexpr int kLevelsSize = 512;
constexpr int kStepTimeOffset = 512;
constexpr int kStepCountOffset = 516;
constexpr int kNameOffset = 518;
constexpr int kNameWidth = 50;
constexpr int kMaskMarkerOffset = 568;
constexpr int kFadeFlagOffset = 570;
constexpr int kMotionfadeOffset = 572;
constexpr int kUniverseCountOffset = 574;
constexpr int kPlaybackTextOffset = 578;
constexpr int kPlaybackTextWidth = 30;
static_assert(kLevelsOffset + kLevelsSize == kStepTimeOffset);
static_assert(kNameOffset + kNameWidth == kMaskMarkerOffset);
static_assert(kPlaybackTextOffset + kPlaybackTextWidth == kRecordSize);

constexpr int kExtraFadeUpOffset = 0;
constexpr int kExtraNextSceneOffset = 24;
constexpr int kExtraWaitOffset = 34;
constexpr int kExtraMarkerOffset = 36;
constexpr int kExtraMarkerWidth = 12;
constexpr int kExtraCommandOffset = 96;
constexpr int kExtraCommandWidth = 512;
static_assert(kExtraCommandOffset + kExtraCommandWidth == kRecordSize);

inline const QString kExtendedMarker = QStringLiteral("IsNewSequenc");

// A 16-bit count in the file caps the steps; the desk's universes (DeskState) cap the
// blocks.
constexpr int32_t kMaxSteps = 32767;

// Bytes of a file with the given counts.
constexpr qint64 fileSize(int32_t universes, int32_t steps)
{
    return (qint64(universes) * (steps + 1) + steps + 1) * kRecordSize;
}

} // namespace quill::seqfile

namespace quill {

struct SequenceStep {
    // universeCount x 512 levels, index channel - 1.
    QByteArray levels;
    QString sceneName; // as stored: the blanks that pad it to 50 characters are kept
    float stepTime = 0; // carried through, the engine does not use it
    // Extended record.
    float fadeUpTime = 0;
    float fadeDownTime = 0;
    float delayUpTime = 0;
    float delayDownTime = 0;
    float followTime = 0;
    int32_t nextScene = 0;
    bool waitForGo = false;
    QString command; // blanks trimmed
    // False when the extended record lacks its marker: a file of an older desk whose
    // times, next scene and wait flag mean nothing. Encoding always writes the marker.
    bool hasStepTimes = true;
};

struct SequenceFile {
    int32_t universeCount = 1;
    // Only stored in a step record of block 0: a file without steps holds neither, and
    // decodes them as false and empty.
    bool useSequenceFadeTime = false;
    QString homePlayback; // the playback number as text, "0" = none; blanks trimmed
    bool useMotionfade = false;
    // universeCount x 512 bytes, 255 where the playback owns the channel, else 0.
    QByteArray ownedChannels;
    bool fadeFromCurrentScene = false;
    float fadeFromCurrentFadeUpTime = 0;
    QString fadeFromCurrentFadeDownText; // decimal text, "." separator; blanks trimmed
    QString triggerText; // "0" Play Trigger, "1" Auto Trigger, "2" Audio; blanks trimmed
    std::vector<SequenceStep> steps;
    // Per block: its mask record carries the -1 marker, so its 255 bytes claim channels.
    // Decoding fills it; encoding always writes the marker. An entry missing counts as
    // marked.
    std::vector<bool> maskMarked;
};

// The counts a file announces, checked against its length.
struct SequenceShape {
    int32_t stepCount = 0;
    int32_t universeCount = 0;
    int32_t recordCount() const { return universeCount * (stepCount + 1) + stepCount + 1; }
};

// Either a value or the description of why the file was refused.
template<typename T> struct SequenceResult {
    std::optional<T> value;
    QString error;
    explicit operator bool() const { return value.has_value(); }
};

// Checks the length, N and U before anything is allocated; refuses (never throws) a file
// that is empty, not whole records, or whose counts do not give its length.
SequenceResult<SequenceShape> decodeSequenceShape(const QByteArray &bytes);
// The whole file, refused as above and also when a time it carries (a step's five times,
// when its extended record has the marker, or the fade from the current look) is no
// number or longer than 1000 s either way, the longest time the keypad takes.
SequenceResult<SequenceFile> decodeSequence(const QByteArray &bytes);
// Throws FormatError for a cuelist that cannot be stored (U outside 1..64, more than
// 32767 steps, level tables not U x 512 bytes, a time decodeSequence would refuse).
QByteArray encodeSequence(const SequenceFile &file);

// The trigger type a trigger text selects: "true" 1, "false" 0 (any case), otherwise its
// number rounded half to even (an empty text 0), also when no trigger type has it.
int32_t triggerTypeOf(const QString &triggerText);

// The 30-character field at the end of record 1 as stored (blanks trimmed), which holds
// the home playback in a file with steps. Only record 1 is needed; throws FormatError
// when the bytes are shorter.
QString firstRecordPlaybackText(const QByteArray &bytes);

// Byte offset of the trigger text of the last mask record (record (N + 1) x U, counted
// from 1): the 30 bytes that end that record.
constexpr qint64 triggerTextOffset(const SequenceShape &shape)
{
    return qint64(shape.stepCount + 1) * shape.universeCount * seqfile::kRecordSize
        - seqfile::kPlaybackTextWidth;
}
// Rewrites the trigger text of the last mask record in a checked file; throws FormatError
// when the bytes do not have the length the shape gives.
void setTriggerText(QByteArray &bytes, const SequenceShape &shape, const QString &triggerText);

// In block universe (1-based) of a checked file, in every step and mask record: the level
// of channel newStart + d (1-based within the block) takes that of oldStart + d and the
// old one becomes 0, for d = 0..count-1; a channel of both ranges keeps the moved value.
// Other blocks, the extended and final records are not touched; a file with fewer blocks
// is left as it is. Throws FormatError when either range leaves the block's 512 channels.
void moveBlockLevels(QByteArray &bytes, const SequenceShape &shape, int32_t universe, int32_t oldStart,
    int32_t newStart, int32_t count);

// The file edge. Reading finds the file without regard to case; writing goes through a
// temporary file, so a failed save leaves the old file as it was.
SequenceResult<SequenceFile> readSequenceFile(const QString &path);
bool writeSequenceFile(const QString &path, const SequenceFile &file, QString *error = nullptr);
// The fade-from-current flag of a file (offset 570 of the first block's mask record, record
// N + 1). Only record 1 (for N) and that mask record are read, so the rest of a large file
// stays on disk. Nothing for a file that is missing, shorter than those records or
// announces a negative step count.
std::optional<bool> readFadeFromCurrentFlag(const QString &path);

} // namespace quill

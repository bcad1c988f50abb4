#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The DMX timing configuration a USB-DMX interface keeps for its output, and the two
// records that carry it over the wire.
//
// Write record (command 0x09), 11 bytes, sent in one write; the interface does not answer:
//   offset size field                 value
//        0    1 command               0x09
//        1    1 flag                  255 = use the DMX standard timing, 0 = use these values
//        2    1 start code            0..255
//        3    1 break-to-break high   v div 256, v = round((breakToBreak - 1204) / 2), 0..65535
//        4    1 break-to-break low    v mod 256
//        5    1 break                 b = round((break - 176) / 2); b < 0 is sent as b + 255;
//                                     break 0..433 µs
//        6    1 mark after break      m = round((markAfterBreak - 20) / 2); m < 0 as m + 255;
//                                     mark after break 0..277 µs
//        7    1 repeat data           passed through unchanged
//        8    1 inter-byte delay      µs, 0..255
//        9    1 (reserved)            0x00
//       10    1 (end)                 0x20
// "round" is half to even. The "+ 255, not 256" of break and mark after break is the
// interface's own convention; the reply undoes it, so a value written reads back unchanged.
// Of the steps a byte can carry that way, -126..128 read back as themselves: -127 would go
// out as 128, which reads back as +128, and is never sent.
//
// Reply record (answer to the single byte 0x08), the first 8 bytes the interface sends;
// bytes that do not arrive count as 0:
//   offset size field
//        0    1 flag (any value but 0 = use the DMX standard timing)
//        1    1 start code
//        2    1 break-to-break high   breakToBreak = (r2 * 256 + r3) * 2 + 1204
//        3    1 break-to-break low
//        4    1 break                 r4 > 128 stands for r4 - 255; break = r4 * 2 + 176
//        5    1 mark after break      r5 > 128 stands for r5 - 255; mab = r5 * 2 + 20
//        6    1 repeat data
//        7    1 inter-byte delay
namespace quill::dmxTiming {

inline constexpr uint8_t kReadCommand = 0x08;
inline constexpr uint8_t kWriteCommand = 0x09;

inline constexpr size_t kWriteCommandOffset = 0;
inline constexpr size_t kWriteFlagOffset = 1;
inline constexpr size_t kWriteStartCodeOffset = 2;
inline constexpr size_t kWriteBreakToBreakHighOffset = 3;
inline constexpr size_t kWriteBreakToBreakLowOffset = 4;
inline constexpr size_t kWriteBreakOffset = 5;
inline constexpr size_t kWriteMarkAfterBreakOffset = 6;
inline constexpr size_t kWriteRepeatDataOffset = 7;
inline constexpr size_t kWriteInterByteDelayOffset = 8;
inline constexpr size_t kWriteReservedOffset = 9;
inline constexpr size_t kWriteEndOffset = 10;
inline constexpr size_t kWriteRecordSize = 11;
static_assert(kWriteEndOffset + 1 == kWriteRecordSize, "the write record is 11 bytes");

inline constexpr size_t kReplyFlagOffset = 0;
inline constexpr size_t kReplyStartCodeOffset = 1;
inline constexpr size_t kReplyBreakToBreakHighOffset = 2;
inline constexpr size_t kReplyBreakToBreakLowOffset = 3;
inline constexpr size_t kReplyBreakOffset = 4;
inline constexpr size_t kReplyMarkAfterBreakOffset = 5;
inline constexpr size_t kReplyRepeatDataOffset = 6;
inline constexpr size_t kReplyInterByteDelayOffset = 7;
inline constexpr size_t kReplyRecordSize = 8;
static_assert(kReplyInterByteDelayOffset + 1 == kReplyRecordSize, "the reply record is 8 bytes");

// The DMX standard timing, also what an interface that does not answer reads as.
inline constexpr int32_t kStandardBreakToBreak = 1204; // µs
inline constexpr int32_t kStandardBreak = 176; // µs
inline constexpr int32_t kStandardMarkAfterBreak = 20; // µs

using WriteRecord = std::array<uint8_t, kWriteRecordSize>;
using ReplyRecord = std::array<uint8_t, kReplyRecordSize>;

// The timing values in the units the operator sees (µs, start code as a number).
struct Values {
    bool doNotUseConfigData = false;
    int32_t startCode = 0;
    int32_t breakToBreakTime = kStandardBreakToBreak;
    int32_t breakTime = kStandardBreak;
    int32_t markAfterBreak = kStandardMarkAfterBreak;
    int32_t repeatDataTime = 0;
    int32_t interByteDelay = 0;

    bool operator==(const Values &) const = default;
};

// Which value could not be carried by its byte of the write record.
enum class EncodeError {
    None,
    StartCode, // outside 0..255
    BreakToBreak, // v outside 0..65535 (below 1203 µs or above 132,274 µs)
    Break, // below 0 µs, or b above 128 (above 433 µs)
    MarkAfterBreak, // below 0 µs, or m above 128 (above 277 µs)
    RepeatData, // outside 0..255
    InterByteDelay, // outside 0..255
};

// The write record of the values, or nothing (with error set) when a value does not fit
// its byte: such a value is never sent as some other byte.
std::optional<WriteRecord> encode(const Values &values, EncodeError *error = nullptr);

// The values a reply carries.
Values decode(const ReplyRecord &reply);

// The signed 2 µs steps of break and mark after break in their byte (negatives as
// steps + 255), and back (bytes above 128 are negative). Nothing for a step outside
// kLowestStep..kHighestStep, the steps that read back as themselves.
inline constexpr int64_t kLowestStep = -126;
inline constexpr int64_t kHighestStep = 128;
std::optional<uint8_t> signedStepByte(int64_t steps);
int32_t signedStep(uint8_t byte);

} // namespace quill::dmxTiming

/*
 * Converts the operator's timing values to the bytes a USB-DMX interface takes and turns its reply
 * back into values. Encoding checks each value in turn and builds the record only once all of them
 * fit; decoding accepts whatever bytes it gets. Both work on their arguments alone and keep no
 * state. The two signed-step functions must stay inverses of each other, or a stored timing would
 * read back changed.
 */
#include "engine/model/DmxTiming.h"

#include "core/BasicNumbers.h"

namespace quill::dmxTiming {
namespace {

// (value - base) / 2 rounded half to even, as the interface counts in 2 µs steps.
int64_t halfSteps(int32_t value, int32_t base)
{
    // The subtraction is done in double, so an extreme value cannot overflow int32_t. An odd
    // distance from the base loses 1 µs: a break of 433 gives 128.5, goes out as 128 and reads
    // back as 432.
    return static_cast<int64_t>(basic::roundHalfEven((static_cast<double>(value) - base) / 2.0));
}

std::optional<uint8_t> plainByte(int32_t v)
{
    if (v < 0 || v > 255)
        return std::nullopt;
    return static_cast<uint8_t>(v);
}

} // namespace

std::optional<uint8_t> signedStepByte(int64_t steps)
{
    // -127 would be byte 128, which the reply reads as +128: the range ends at -126.
    if (steps < kLowestStep || steps > kHighestStep)
        return std::nullopt;
    return static_cast<uint8_t>(steps < 0 ? steps + 255 : steps);
}

int32_t signedStep(uint8_t byte)
{
    // Byte 167 gives -88, which is a break of 0 µs. Byte 255 also gives 0, though signedStepByte
    // never produces it, as -1 becomes 254.
    return byte > 128 ? byte - 255 : byte;
}

std::optional<WriteRecord> encode(const Values &values, EncodeError *error)
{
    auto fail = [error](EncodeError e) -> std::optional<WriteRecord> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    // Cleared first, so a caller's earlier error does not outlast a success. After a failure it
    // names the first value that did not fit.
    if (error)
        *error = EncodeError::None;

    const auto startCode = plainByte(values.startCode);
    if (!startCode)
        return fail(EncodeError::StartCode);
    const int64_t v = halfSteps(values.breakToBreakTime, kStandardBreakToBreak);
    if (v < 0 || v > 0xFFFF)
        return fail(EncodeError::BreakToBreak);
    // A time below zero means nothing on the wire; the lowest of them would even share
    // byte 128 with the longest time and read back as that.
    const auto breakByte
        = values.breakTime < 0 ? std::nullopt : signedStepByte(halfSteps(values.breakTime, kStandardBreak));
    if (!breakByte)
        return fail(EncodeError::Break);
    const auto mabByte = values.markAfterBreak < 0
        ? std::nullopt
        : signedStepByte(halfSteps(values.markAfterBreak, kStandardMarkAfterBreak));
    if (!mabByte)
        return fail(EncodeError::MarkAfterBreak);
    const auto repeat = plainByte(values.repeatDataTime);
    if (!repeat)
        return fail(EncodeError::RepeatData);
    const auto interByte = plainByte(values.interByteDelay);
    if (!interByte)
        return fail(EncodeError::InterByteDelay);

    // Every optional holds a value from here on. The checks apply even when the flag selects the
    // standard timing.
    WriteRecord r {};
    r[kWriteCommandOffset] = kWriteCommand;
    r[kWriteFlagOffset] = values.doNotUseConfigData ? 255 : 0;
    r[kWriteStartCodeOffset] = *startCode;
    // A break-to-break time of 1804 µs gives v = 300, sent as 1 and 44.
    r[kWriteBreakToBreakHighOffset] = static_cast<uint8_t>(v / 256);
    r[kWriteBreakToBreakLowOffset] = static_cast<uint8_t>(v % 256);
    r[kWriteBreakOffset] = *breakByte;
    r[kWriteMarkAfterBreakOffset] = *mabByte;
    r[kWriteRepeatDataOffset] = *repeat;
    r[kWriteInterByteDelayOffset] = *interByte;
    r[kWriteReservedOffset] = 0x00;
    r[kWriteEndOffset] = 0x20;
    return r;
}

Values decode(const ReplyRecord &reply)
{
    Values v;
    v.doNotUseConfigData = reply[kReplyFlagOffset] != 0;
    v.startCode = reply[kReplyStartCodeOffset];
    v.breakToBreakTime = (reply[kReplyBreakToBreakHighOffset] * 256 + reply[kReplyBreakToBreakLowOffset]) * 2
        + kStandardBreakToBreak;
    v.breakTime = signedStep(reply[kReplyBreakOffset]) * 2 + kStandardBreak;
    v.markAfterBreak = signedStep(reply[kReplyMarkAfterBreakOffset]) * 2 + kStandardMarkAfterBreak;
    v.repeatDataTime = reply[kReplyRepeatDataOffset];
    v.interByteDelay = reply[kReplyInterByteDelayOffset];
    return v;
}

} // namespace quill::dmxTiming

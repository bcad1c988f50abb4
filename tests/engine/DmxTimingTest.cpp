/*
 * Pins the codec between DMX timing values and the interface's byte records. encode() checks each
 * field and builds an 11-byte write, or returns nothing and names the field it refused; decode()
 * turns an 8-byte reply back into values. Times travel as steps of 2 us from the standard timing:
 * 1204 break-to-break, 176 break and 20 mark after break. Break-to-break is an unsigned 16-bit
 * step count, while the other two use a signed byte with a coding of its own. Most cases send
 * values through encode(), replyOf() and decode() and expect them back.
 */
#include "engine/model/DmxTiming.h"

#include <gtest/gtest.h>

namespace quill::dmxTiming {
namespace {

// Arguments follow the field order of Values. Cases start from the standard row (false, 0, 1204,
// 176, 20, 0, 0) and change what they test, so a failure points at one field.
Values timing(
    bool flag, int32_t startCode, int32_t btb, int32_t brk, int32_t mab, int32_t repeat, int32_t ibd)
{
    return Values {flag, startCode, btb, brk, mab, repeat, ibd};
}

// The reply an interface gives after it took a write: bytes 2..9 of the write.
ReplyRecord replyOf(const WriteRecord &w)
{
    ReplyRecord r {};
    // Copies w[1] to w[8], so a field sits one place lower in the reply than in the write. The
    // command byte and the two closing bytes have no place in a reply.
    std::copy(w.begin() + 1, w.begin() + 9, r.begin());
    return r;
}

TEST(DmxTimingCodec, StandardTimingIsSpelledFieldByField)
{
    const auto w = encode(timing(false, 0, 1204, 176, 20, 0, 0));
    ASSERT_TRUE(w);
    // The standard times become zeros because only their distance from the standard is sent.
    const WriteRecord expected {
        0x09, // command
        0x00, // flag: use these values
        0x00, // start code
        0x00, 0x00, // break-to-break v = 0
        0x00, // break b = 0
        0x00, // mark after break m = 0
        0x00, // repeat data
        0x00, // inter-byte delay
        0x00, 0x20, // reserved, end
    };
    EXPECT_EQ(*w, expected);
}

TEST(DmxTimingCodec, EachFieldEncodesAndReadsBack)
{
    struct Case {
        const char *what;
        Values in;
        size_t offset;
        std::vector<uint8_t> bytes; // from offset on
        Values readBack;
    };
    // Break-to-break 1716 is (1716 - 1204) / 2 = 256 steps, high byte 1 and low byte 0. Break 100
    // is (100 - 176) / 2 = -38 steps, sent as -38 + 255 = 217. An odd time lands on a half step
    // and goes to the even neighbour: 1461 gives 128.5, so 128 and 1460 on return, but 1463 gives
    // 129.5, so 130 and 1464.
    const Case cases[] = {
        {"btb 1460", timing(false, 0, 1460, 176, 20, 0, 0), kWriteBreakToBreakHighOffset, {0, 128},
            timing(false, 0, 1460, 176, 20, 0, 0)},
        {"btb 1462", timing(false, 0, 1462, 176, 20, 0, 0), kWriteBreakToBreakHighOffset, {0, 129},
            timing(false, 0, 1462, 176, 20, 0, 0)},
        {"btb 1716", timing(false, 0, 1716, 176, 20, 0, 0), kWriteBreakToBreakHighOffset, {1, 0},
            timing(false, 0, 1716, 176, 20, 0, 0)},
        {"btb 1461 halves to even", timing(false, 0, 1461, 176, 20, 0, 0), kWriteBreakToBreakHighOffset,
            {0, 128}, timing(false, 0, 1460, 176, 20, 0, 0)},
        {"btb 1463 halves to even", timing(false, 0, 1463, 176, 20, 0, 0), kWriteBreakToBreakHighOffset,
            {0, 130}, timing(false, 0, 1464, 176, 20, 0, 0)},
        {"btb 132274 top", timing(false, 0, 132274, 176, 20, 0, 0), kWriteBreakToBreakHighOffset, {255, 255},
            timing(false, 0, 132274, 176, 20, 0, 0)},
        {"break 100 below standard", timing(false, 0, 1204, 100, 20, 0, 0), kWriteBreakOffset, {217},
            timing(false, 0, 1204, 100, 20, 0, 0)},
        {"break 0", timing(false, 0, 1204, 0, 20, 0, 0), kWriteBreakOffset, {167},
            timing(false, 0, 1204, 0, 20, 0, 0)},
        {"break 432", timing(false, 0, 1204, 432, 20, 0, 0), kWriteBreakOffset, {128},
            timing(false, 0, 1204, 432, 20, 0, 0)},
        {"mab 0", timing(false, 0, 1204, 176, 0, 0, 0), kWriteMarkAfterBreakOffset, {245},
            timing(false, 0, 1204, 176, 0, 0, 0)},
        {"mab 276", timing(false, 0, 1204, 176, 276, 0, 0), kWriteMarkAfterBreakOffset, {128},
            timing(false, 0, 1204, 176, 276, 0, 0)},
        {"flag", timing(true, 0, 1204, 176, 20, 0, 0), kWriteFlagOffset, {255},
            timing(true, 0, 1204, 176, 20, 0, 0)},
        {"start code, repeat, delay", timing(false, 204, 1204, 176, 20, 7, 40), kWriteStartCodeOffset, {204},
            timing(false, 204, 1204, 176, 20, 7, 40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto w = encode(c.in);
        ASSERT_TRUE(w);
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ((*w)[c.offset + i], c.bytes[i]) << "byte " << c.offset + i;
        EXPECT_EQ((*w)[kWriteCommandOffset], 0x09);
        EXPECT_EQ((*w)[kWriteReservedOffset], 0x00);
        EXPECT_EQ((*w)[kWriteEndOffset], 0x20);
        // Reading back covers the fields whose bytes a case doesn't list, such as the repeat data
        // and delay of the last one.
        EXPECT_EQ(decode(replyOf(*w)), c.readBack);
    }
}

TEST(DmxTimingCodec, EveryEvenValueOfTheDocumentedRangesReadsBackUnchanged)
{
    // Steps by 2 because odd times are rounded and would not return unchanged. The range fills the
    // 16 bits exactly: (132274 - 1204) / 2 = 65535.
    for (int32_t btb = 1204; btb <= 132274; btb += 2) {
        const Values v = timing(false, 0, btb, 176, 20, 0, 0);
        ASSERT_EQ(decode(replyOf(*encode(v))), v) << btb;
    }
    for (int32_t brk = 0; brk <= 432; brk += 2) {
        const Values v = timing(false, 0, 1204, brk, 20, 0, 0);
        ASSERT_EQ(decode(replyOf(*encode(v))), v) << brk;
    }
    for (int32_t mab = 0; mab <= 276; mab += 2) {
        const Values v = timing(false, 0, 1204, 176, mab, 0, 0);
        ASSERT_EQ(decode(replyOf(*encode(v))), v) << mab;
    }
}

TEST(DmxTimingCodec, ValuesTheirByteCannotCarryAreRefused)
{
    struct Case {
        Values in;
        EncodeError error;
    };
    // The times sit just past what their bytes hold: 132276 needs step 65536, break 434 and mark
    // 278 need step 129, and break -80 and mark -236 need step -128.
    const Case cases[] = {
        {timing(false, 256, 1204, 176, 20, 0, 0), EncodeError::StartCode},
        {timing(false, -1, 1204, 176, 20, 0, 0), EncodeError::StartCode},
        {timing(false, 0, 1000, 176, 20, 0, 0), EncodeError::BreakToBreak},
        {timing(false, 0, 1202, 176, 20, 0, 0), EncodeError::BreakToBreak},
        {timing(false, 0, 132276, 176, 20, 0, 0), EncodeError::BreakToBreak},
        {timing(false, 0, 1204, 434, 20, 0, 0), EncodeError::Break},
        {timing(false, 0, 1204, -80, 20, 0, 0), EncodeError::Break},
        {timing(false, 0, 1204, 176, 278, 0, 0), EncodeError::MarkAfterBreak},
        {timing(false, 0, 1204, 176, -236, 0, 0), EncodeError::MarkAfterBreak},
        {timing(false, 0, 1204, 176, 20, 256, 0), EncodeError::RepeatData},
        {timing(false, 0, 1204, 176, 20, 0, -1), EncodeError::InterByteDelay},
        {timing(false, 0, 1204, 176, 20, 0, 256), EncodeError::InterByteDelay},
    };
    for (const Case &c : cases) {
        // Reset for each case, so that an error left by the one before can't pass for this one's.
        EncodeError error = EncodeError::None;
        EXPECT_FALSE(encode(c.in, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(DmxTimingCodec, NoTimeBelowZeroIsSent)
{
    // A negative time has no meaning on the wire, and the two lowest would come back as
    // the longest times the interface knows (byte 128: 432 and 276 us).
    struct Case {
        const char *what;
        Values in;
        EncodeError error;
    };
    // The sign has to be checked on the time itself, not on its step: break -1 is -88.5 steps,
    // which would round to -88 and go out as a break of 0. Break -76 is step -126, which the byte
    // could carry, and is refused all the same.
    const Case cases[] = {
        {"break -1", timing(false, 0, 1204, -1, 20, 0, 0), EncodeError::Break},
        {"break -2", timing(false, 0, 1204, -2, 20, 0, 0), EncodeError::Break},
        {"break -76", timing(false, 0, 1204, -76, 20, 0, 0), EncodeError::Break},
        {"break -78", timing(false, 0, 1204, -78, 20, 0, 0), EncodeError::Break},
        {"mab -1", timing(false, 0, 1204, 176, -1, 0, 0), EncodeError::MarkAfterBreak},
        {"mab -2", timing(false, 0, 1204, 176, -2, 0, 0), EncodeError::MarkAfterBreak},
        {"mab -234", timing(false, 0, 1204, 176, -234, 0, 0), EncodeError::MarkAfterBreak},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EncodeError error = EncodeError::None;
        EXPECT_FALSE(encode(c.in, &error));
        EXPECT_EQ(error, c.error);
    }
    // Zero itself is allowed for both times.
    EXPECT_TRUE(encode(timing(false, 0, 1204, 0, 0, 0, 0)));
}

TEST(DmxTimingCodec, EveryStepSentReadsBackAsItself)
{
    // The byte takes negative steps as steps + 255 and the reply reads bytes above 128 as
    // negative: -127 would go out as 128, the byte of +128, and is refused.
    int sent = 0;
    // The scan runs well past both ends, so that a step wrongly accepted outside the range is
    // caught too.
    for (int64_t steps = -300; steps <= 300; ++steps) {
        const std::optional<uint8_t> byte = signedStepByte(steps);
        if (!byte)
            continue;
        ++sent;
        EXPECT_EQ(signedStep(*byte), steps) << steps << " went out as " << int(*byte);
    }
    // Steps -126 to 128 make 255 values; the count fails if a step inside the range is refused,
    // which the loop alone would skip over.
    EXPECT_EQ(sent, int(kHighestStep - kLowestStep + 1));
    EXPECT_FALSE(signedStepByte(-127));
    EXPECT_FALSE(signedStepByte(129));
    EXPECT_EQ(signedStepByte(-126), std::optional<uint8_t>(129));
    EXPECT_EQ(signedStepByte(128), std::optional<uint8_t>(128));
    EXPECT_EQ(signedStepByte(-1), std::optional<uint8_t>(254));
}

TEST(DmxTimingCodec, RepliesDecodeWhateverTheInterfaceSends)
{
    // A silent interface (every byte missing, so 0) reads as the DMX standard timing.
    EXPECT_EQ(decode(ReplyRecord {}), timing(false, 0, 1204, 176, 20, 0, 0));
    // Any flag byte but 0 means the standard timing; 129..255 are negative steps, 128 not.
    EXPECT_TRUE(decode(ReplyRecord {1, 0, 0, 0, 0, 0, 0, 0}).doNotUseConfigData);
    EXPECT_TRUE(decode(ReplyRecord {255, 0, 0, 0, 0, 0, 0, 0}).doNotUseConfigData);
    EXPECT_EQ(decode(ReplyRecord {0, 0, 0, 0, 128, 128, 0, 0}).breakTime, 432);
    // Byte 129 is step 129 - 255 = -126, so the break is 176 - 252 = -76. decode() reports this
    // although encode() refuses to send it.
    EXPECT_EQ(decode(ReplyRecord {0, 0, 0, 0, 129, 129, 0, 0}).breakTime, -76);
    // Byte 255 is step 0, a second spelling of the standard time; encode() writes step 0 as byte
    // 0.
    EXPECT_EQ(decode(ReplyRecord {0, 0, 0, 0, 255, 255, 0, 0}).markAfterBreak, 20);
    EXPECT_EQ(decode(ReplyRecord {0, 9, 255, 255, 0, 0, 3, 4}), timing(false, 9, 132274, 176, 20, 3, 4));
}

} // namespace
} // namespace quill::dmxTiming

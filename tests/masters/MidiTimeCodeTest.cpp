// MIDI time code from quarter frames: a clean cycle, the rate after a break, time code
// running backwards, a cycle broken half-way, hours beyond 23 and bytes that are no quarter
// frame, each as the pieces a source sends.
#include "masters/model/MidiTimeCode.h"

#include <gtest/gtest.h>
#include <vector>

namespace quill::test {
namespace {

// The eight quarter frames of one time, rate code 0..3, in order 0..7.
std::vector<uint8_t> cycle(int hours, int minutes, int seconds, int frames, int rate)
{
    const int values[8] = {frames & 15, frames >> 4, seconds & 15, seconds >> 4, minutes & 15, minutes >> 4,
        hours & 15, ((hours >> 4) & 1) | (rate << 1)};
    std::vector<uint8_t> pieces;
    for (int piece = 0; piece < 8; ++piece)
        pieces.push_back(uint8_t(piece << 4 | values[piece]));
    return pieces;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MidiTimeCodeTest, QuarterFramesGiveTheTimeAndTheRate)
{
    const uint8_t piece7 = 0x70;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        QString time;
        QString rate;
    };
    const std::vector<Case> cases {
        {"ACleanCycleWithoutABreakLeavesTheRateUntold", cycle(1, 2, 3, 4, 1), "01:02:03.04", ""},
        {"AfterABreakTheNextCycleTellsTheRate", std::vector<uint8_t> {piece7} + cycle(1, 2, 3, 4, 1),
            "01:02:03.04", "SMPTE 25"},
        {"EachRateCode",
            std::vector<uint8_t> {piece7} + cycle(0, 0, 0, 0, 0) + std::vector<uint8_t> {piece7}
                + cycle(0, 0, 0, 1, 2),
            "00:00:00.01", "SMPTE 30(Drop-Frame)"},
        {"Rate24", std::vector<uint8_t> {piece7} + cycle(0, 0, 0, 0, 0), "00:00:00.00", "SMPTE 24"},
        {"Rate30NonDrop", std::vector<uint8_t> {piece7} + cycle(0, 0, 0, 0, 3), "00:00:00.00",
            "SMPTE 30(Non-Drop)"},
        // Backwards: every piece but 0 is out of order, and each piece 0 is broken by the 7
        // after it, so nothing changes.
        {"BackwardsTimeCodeChangesNothing",
            cycle(1, 2, 3, 4, 1)
                + std::vector<uint8_t> {0x75, 0x64, 0x53, 0x42, 0x31, 0x20, 0x19, 0x08, 0x75, 0x64},
            "01:02:03.04", ""},
        // A cycle broken after piece 4 by a piece 0: that 0 is dropped too, and the seconds
        // and frames stay the broken cycle's until the next cycle's pieces 1 and 3 come.
        {"ABrokenCycleWaitsForTheNextPieceZero",
            std::vector<uint8_t> {0x05, 0x10, 0x26, 0x30, 0x49, 0x00, 0x18}, "00:00:06.05", ""},
        {"ABrokenCycleThenRecovers",
            std::vector<uint8_t> {0x05, 0x10, 0x26, 0x30, 0x49, 0x00} + cycle(2, 10, 20, 7, 1), "02:10:20.07",
            "SMPTE 25"},
        {"HoursAboveTwentyThreeShowAsTheyCame", std::vector<uint8_t> {piece7} + cycle(29, 0, 0, 0, 3),
            "29:00:00.00", "SMPTE 30(Non-Drop)"},
        {"ABytePastPieceSevenIsNoQuarterFrame", cycle(1, 2, 3, 4, 1) + std::vector<uint8_t> {0x80, 0xF5},
            "01:02:03.04", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MidiTimeCodeDecoder decoder;
        for (uint8_t b : c.bytes)
            decoder.decodeQuarterFrame(b);
        EXPECT_EQ(decoder.timeText(), c.time);
        EXPECT_EQ(decoder.rate(), c.rate);
    }
}

TEST(MidiTimeCodeTest, FieldsChangeAsTheirHighPiecesArrive)
{
    MidiTimeCodeDecoder decoder;
    for (uint8_t b : cycle(1, 2, 3, 4, 1))
        decoder.decodeQuarterFrame(b);
    // The next time's first pieces: frames after piece 1, seconds only after piece 3.
    const std::vector<uint8_t> next = cycle(5, 6, 7, 8, 1);
    decoder.decodeQuarterFrame(next[0]);
    EXPECT_EQ(decoder.timeText(), "01:02:03.04");
    decoder.decodeQuarterFrame(next[1]);
    EXPECT_EQ(decoder.timeText(), "01:02:03.08");
    decoder.decodeQuarterFrame(next[2]);
    decoder.decodeQuarterFrame(next[3]);
    EXPECT_EQ(decoder.timeText(), "01:02:07.08");
}

} // namespace
} // namespace quill::test

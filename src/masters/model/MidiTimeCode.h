#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// Assembles MIDI time code from its quarter frames (status 0xF1). Each quarter frame's data
// byte carries a piece number in bits 4..6 and a nibble in bits 0..3; the eight pieces, in
// order, give frames (0 low, 1 high), seconds (2, 3), minutes (4, 5), and hours (6 low, 7
// with the hour's top bit in bit 0 and the frame rate in bits 1..2). A piece counts only in
// strict order 0..7; anything else drops the running cycle, and the decoder waits for the
// next piece 0. A field changes when its high piece arrives, so between pieces the time mixes
// the running cycle with the one before, as the source sent it (the two frames a cycle takes
// are not added).
class MidiTimeCodeDecoder {
public:
    // The quarter frame's data byte (the first data byte of the message); a byte of 128 or
    // more is no quarter frame and changes nothing.
    void decodeQuarterFrame(uint8_t dataByte);

    // "hh:mm:ss.ff", each at least two digits.
    QString timeText() const;
    // "SMPTE 24", "SMPTE 25", "SMPTE 30(Drop-Frame)", "SMPTE 30(Non-Drop)"; empty until a
    // complete cycle has followed a break in the order of pieces (a source that starts, stops
    // or jumps).
    const QString &rate() const { return timeCodeRate; }

    int32_t frames() const { return timeCodeFrames; }
    int32_t seconds() const { return timeCodeSeconds; }
    int32_t minutes() const { return timeCodeMinutes; }
    int32_t hours() const { return timeCodeHours; }

private:
    int16_t timeCodeState = 0; // 16 x the piece expected next
    int16_t timeCodeNibble = 0; // low nibble of the field the next odd piece completes
    int32_t timeCodeFrames = 0;
    int32_t timeCodeSeconds = 0;
    int32_t timeCodeMinutes = 0;
    int32_t timeCodeHours = 0;
    int16_t timeCodeRateCode = 0;
    bool timeCodeRatePending = false;
    QString timeCodeRate;
};

} // namespace quill

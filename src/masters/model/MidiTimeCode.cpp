/*
 * Turns quarter-frame data bytes into a running time, parking each field's low nibble in one
 * shared variable until the next odd piece joins its high part, so the strict piece order is what
 * keeps nibbles of different fields apart.
 */
#include "masters/model/MidiTimeCode.h"

#include <array>

namespace quill {

void MidiTimeCodeDecoder::decodeQuarterFrame(uint8_t dataByte)
{
    const int piece = dataByte >> 4;
    const int value = dataByte & 0x0F;
    if (piece > 7)
        return;
    // The byte that breaks the order is dropped too, even a piece 0: with piece 3 expected, a
    // piece 0 only resets the state, and the cycle starts at the piece 0 after it.
    if (timeCodeState != 16 * piece) {
        // Out of order (a source running backwards, a jump, a lost byte): start again with
        // the next piece 0, and take the rate afresh once a whole cycle has come.
        timeCodeState = 0;
        timeCodeRatePending = true;
        return;
    }
    switch (piece) {
    case 0:
    case 2:
    case 4:
    case 6:
        timeCodeNibble = static_cast<int16_t>(value);
        break;
    case 1:
        timeCodeFrames = value * 16 + timeCodeNibble;
        break;
    case 3:
        timeCodeSeconds = value * 16 + timeCodeNibble;
        break;
    case 5:
        timeCodeMinutes = value * 16 + timeCodeNibble;
        break;
    case 7: {
        // Data byte 0x73 after a low nibble of 7 gives 1 x 16 + 7 = 23 hours and rate code (3 & 6)
        // / 2 = 1, SMPTE 25.
        timeCodeHours = (value & 1) * 16 + timeCodeNibble;
        timeCodeRateCode = static_cast<int16_t>((value & 6) / 2);
        if (timeCodeRatePending) {
            timeCodeRatePending = false;
            static const std::array<QString, 4> kRates {QStringLiteral("SMPTE 24"),
                QStringLiteral("SMPTE 25"), QStringLiteral("SMPTE 30(Drop-Frame)"),
                QStringLiteral("SMPTE 30(Non-Drop)")};
            const QString &text = kRates[size_t(timeCodeRateCode)];
            if (text != timeCodeRate)
                timeCodeRate = text;
        }
        break;
    }
    }
    timeCodeState = piece == 7 ? 0 : static_cast<int16_t>(16 * (piece + 1));
}

QString MidiTimeCodeDecoder::timeText() const
{
    const auto two = [](int32_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(timeCodeHours) + u':' + two(timeCodeMinutes) + u':' + two(timeCodeSeconds) + u'.'
        + two(timeCodeFrames);
}

} // namespace quill

// MIDI time code: a byte stream of MIDI messages split as the MIDI input delivers them
// (running status, real-time bytes between a message's data, system exclusive and active
// sensing dropped at the port), each message packed as the input packs it, and the quarter
// frames (status F1) handed to the time code decoder as the top bar hands them. The bytes
// also go to a second decoder one by one as data bytes, which reaches its guard against a
// byte that is no data byte.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "masters/model/MidiTimeCode.h"
#include "platform/model/MidiDevices.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace quill::fuzz {
namespace {

constexpr uint8_t kQuarterFrame = 0xF1;

// Data bytes that follow a status byte; -1 for system exclusive, which runs to F7.
int dataBytesOf(uint8_t status)
{
    if (status < 0xF0) {
        const uint8_t kind = status & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    }
    switch (status) {
    case 0xF0:
        return -1;
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}

// What every state of the decoder must show: the fields within what their pieces can say
// and a rate that is one of the four or none yet.
void checkDecoder(const MidiTimeCodeDecoder &d)
{
    static const std::array<QString, 5> kRates {QString(), QStringLiteral("SMPTE 24"),
        QStringLiteral("SMPTE 25"), QStringLiteral("SMPTE 30(Drop-Frame)"),
        QStringLiteral("SMPTE 30(Non-Drop)")};
    const auto within = [](int32_t v, int32_t most) { return v >= 0 && v <= most; };
    if (!within(d.frames(), 255) || !within(d.seconds(), 255) || !within(d.minutes(), 255)
        || !within(d.hours(), 31))
        fail("midi_time_code", QStringLiteral("a field beyond its pieces: ") + d.timeText());
    if (std::find(kRates.begin(), kRates.end(), d.rate()) == kRates.end())
        fail("midi_time_code", QStringLiteral("the rate shows as \"%1\"").arg(d.rate()));
}

// The time as the display shows it: "hh:mm:ss.ff", each field at least two digits.
void checkTimeText(const MidiTimeCodeDecoder &d)
{
    static const QRegularExpression kTime(QStringLiteral("^\\d{2,3}:\\d{2,3}:\\d{2,3}\\.\\d{2,3}$"));
    if (!kTime.match(d.timeText()).hasMatch())
        fail("midi_time_code", QStringLiteral("the time shows as \"%1\"").arg(d.timeText()));
}

// As the top bar receives a message: a quarter frame moves the time, nothing else does.
void receive(MidiTimeCodeDecoder &d, const MidiMessage &m)
{
    if (m.status == kQuarterFrame)
        d.decodeQuarterFrame(m.data1);
    checkDecoder(d);
}

// The input's packing of a delivered message: status, then up to two data bytes.
MidiMessage packed(uint8_t status, const uint8_t *data, int count)
{
    MidiMessage m;
    m.status = status;
    m.data1 = count > 0 ? data[0] : 0;
    m.data2 = count > 1 ? data[1] : 0;
    return m;
}

} // namespace

int midi_time_code(const uint8_t *data, size_t size)
{
    prepareOnce();
    MidiTimeCodeDecoder decoder;
    uint8_t running = 0; // the channel status data bytes run on, 0 for none
    uint8_t status = 0;
    int wanted = 0;
    std::array<uint8_t, 2> got {};
    int have = 0;
    bool inSysex = false;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= 0xF8) {
            // Real-time: one byte, anywhere, even inside another message; active sensing
            // is dropped at the port.
            if (b != 0xFE)
                receive(decoder, packed(b, nullptr, 0));
            continue;
        }
        if (inSysex) {
            if (b == 0xF7 || b >= 0x80)
                inSysex = false;
            if (b < 0x80 || b == 0xF7)
                continue;
        }
        if (b >= 0x80) {
            status = b;
            have = 0;
            wanted = dataBytesOf(b);
            running = b < 0xF0 ? b : 0;
            if (wanted < 0) {
                inSysex = true;
                status = 0;
                continue;
            }
            if (wanted == 0) {
                receive(decoder, packed(b, nullptr, 0));
                status = 0;
            }
            continue;
        }
        // A data byte: of the message begun, or of a new one in running status.
        if (status == 0) {
            if (running == 0)
                continue;
            status = running;
            wanted = dataBytesOf(running);
            have = 0;
        }
        got[size_t(have++)] = b;
        if (have == wanted) {
            receive(decoder, packed(status, got.data(), have));
            status = 0;
        }
    }

    checkTimeText(decoder);

    // Whatever came before, two whole cycles in order give their time: the first may only
    // end a broken cycle, the second is taken piece by piece.
    const uint8_t cycle[] = {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x72}; // 01:02:03.04 at 25
    for (int round = 0; round < 2; ++round)
        for (const uint8_t piece : cycle)
            receive(decoder, packed(kQuarterFrame, &piece, 1));
    if (decoder.timeText() != QLatin1String("01:02:03.04"))
        fail(
            "midi_time_code", QStringLiteral("two whole cycles after the stream show ") + decoder.timeText());

    // Any byte at all as a quarter frame's data byte.
    MidiTimeCodeDecoder raw;
    for (size_t i = 0; i < size; ++i) {
        raw.decodeQuarterFrame(data[i]);
        checkDecoder(raw);
    }
    checkTimeText(raw);
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(midi_time_code)

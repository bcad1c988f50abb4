#pragma once

#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace quill::test {

// What the outputs received, tick by tick, as text to pin against a golden file. The first
// line names the trace and its form; then, for every output tick, one line per output and
// universe with the first `slotCount` levels of that universe as two-digit lower-case hex:
//
//   # two-step crossfade: per tick, output and universe the levels of slots 1-4, in hex
//   tick 1 usb universe 1: c8 00 64 00
//   tick 1 artnet universe 1: c8 00 64 00
//   # grand master to 40
//
// Lines starting with "#" are notes the case writes where it acts on the desk. The USB
// lines come first, in the order the interfaces were watched, then the Art-Net lines by
// universe. An output that received nothing on a tick gets a line saying so, so that a
// lost frame shows as clearly as a wrong level; a level handed to Art-Net outside 0..255
// is printed in decimal between angle brackets ("<510>").
class FrameTraceRecorder {
public:
    FrameTraceRecorder(const QString &title, int slotCount);

    // Frames this interface receives are traced as the given universe (the universe the
    // interface was set to; a frame does not carry it).
    void watchUsb(const FakeDmxPort::Interface &iface, int universe);
    // Every flush of the Art-Net fake, one line per universe that had a slot set.
    void watchArtNet(const FakeArtNetOutput &artNet);

    // Call once after each output tick: counts the tick and adds the lines of whatever the
    // watched outputs received since the previous call.
    void capture();
    // A line of levels for the tick last captured, from an output the recorder does not
    // watch itself (a receiver of real packets). count may be below the trace's slots.
    void addLevels(const char *output, int universe, const uint8_t *levels, int count);
    // A line of nothing received for the tick last captured.
    void addNothing(const char *output, int universe);
    void note(const QString &text);

    int tick() const { return tick_; }
    int slotCount() const { return slotCount_; }
    const QByteArray &text() const { return text_; }

private:
    struct UsbWatch {
        const FakeDmxPort::Interface *iface;
        int universe;
        size_t framesSeen;
    };
    void captureUsb(UsbWatch &w);
    void captureArtNet();
    void startLine(const char *output, int universe);

    int slotCount_;
    int tick_ = 0;
    std::vector<UsbWatch> usb_;
    const FakeArtNetOutput *artNet_ = nullptr;
    size_t flushesSeen_ = 0;
    QByteArray text_;
};

} // namespace quill::test

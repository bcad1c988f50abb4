/*
 * Turns what the fake USB interfaces and the fake Art-Net output recorded into trace text, one
 * tick at a time. The fakes' records are read as growing lists, and the recorder remembers how
 * many entries it has seen, so a capture writes lines just for the newer ones. Watching an output
 * starts that count at its present size, which leaves earlier traffic out of the trace. Watched
 * objects are held by pointer and must outlive the last capture.
 */
#include "support/FrameTraceRecorder.h"

#include "platform/model/ArtNetOutput.h"

#include <algorithm>

namespace quill::test {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// A USB frame is the start code and length (3 bytes), the 512 slots, the end byte.
constexpr int kFrameSlotsOffset = 3;

// " c8"; a level outside a byte (which only the Art-Net fake can hold, as the desk handed
// it over) is a fault the trace must show, so it is printed as it came, not wrapped.
void appendLevel(QByteArray &text, int32_t v)
{
    text += ' ';
    if (v >= 0 && v <= 255) {
        // The high four bits pick the first digit and the low four the second: 200 gives 12 and 8,
        // so "c8".
        text += kHexDigits[v >> 4];
        text += kHexDigits[v & 15];
    } else {
        text += '<' + QByteArray::number(v) + '>';
    }
}

} // namespace

// A count below 1 becomes 1 and one above a universe becomes the whole universe, so the column
// loop in captureArtNet stays inside its block of levels.
FrameTraceRecorder::FrameTraceRecorder(const QString &title, int slotCount)
    : slotCount_(std::clamp(slotCount, 1, kArtNetUniverseSlots))
{
    text_ += "# " + title.toUtf8() + ": per tick, output and universe the levels of slots 1-"
        + QByteArray::number(slotCount_) + ", in hex\n";
}

void FrameTraceRecorder::watchUsb(const FakeDmxPort::Interface &iface, int universe)
{
    usb_.push_back({&iface, universe, iface.frames().size()});
}

void FrameTraceRecorder::watchArtNet(const FakeArtNetOutput &artNet)
{
    artNet_ = &artNet;
    flushesSeen_ = artNet.flushes.size();
}

void FrameTraceRecorder::capture()
{
    // Counted before any line is written, so the first capture is tick 1 and lines added by hand
    // afterwards carry the same number.
    ++tick_;
    for (UsbWatch &w : usb_)
        captureUsb(w);
    if (artNet_)
        captureArtNet();
}

void FrameTraceRecorder::captureUsb(UsbWatch &w)
{
    const std::vector<QByteArray> frames = w.iface->frames();
    if (frames.size() == w.framesSeen)
        addNothing("usb", w.universe);
    // More than one frame on a tick is a fault worth seeing too: each gets its line.
    for (size_t i = w.framesSeen; i < frames.size(); ++i) {
        const auto *firstSlot = reinterpret_cast<const uint8_t *>(frames[i].constData()) + kFrameSlotsOffset;
        addLevels("usb", w.universe, firstSlot, kArtNetUniverseSlots);
    }
    w.framesSeen = frames.size();
}

void FrameTraceRecorder::captureArtNet()
{
    const auto &flushes = artNet_->flushes;
    if (flushes.size() == flushesSeen_)
        addNothing("artnet", 0);
    for (size_t i = flushesSeen_; i < flushes.size(); ++i) {
        int32_t slotEnd = 0;
        for (const auto &entry : flushes[i].data)
            slotEnd = std::max(slotEnd, entry.first + 1);
        // Rounds up to whole universes: with 512 slots each, a highest index of 512 gives slotEnd
        // 513 and so 2 blocks.
        const int32_t blocks
            = std::min((slotEnd + kArtNetUniverseSlots - 1) / kArtNetUniverseSlots, kArtNetMaxUniverses);
        std::vector<bool> touched(static_cast<size_t>(blocks), false);
        for (const auto &entry : flushes[i].data) {
            // Division rounds towards zero, so without the sign test an index of -1 would mark the
            // first universe as touched.
            if (entry.first >= 0 && entry.first / kArtNetUniverseSlots < blocks)
                touched[static_cast<size_t>(entry.first / kArtNetUniverseSlots)] = true;
        }
        const std::vector<int32_t> all = FakeArtNetOutput::levels(flushes[i], blocks * kArtNetUniverseSlots);
        for (int32_t b = 0; b < blocks; ++b) {
            // A universe that merely lies below a touched one gets no line.
            if (!touched[static_cast<size_t>(b)])
                continue;
            startLine("artnet", b + 1);
            for (int s = 0; s < slotCount_; ++s)
                appendLevel(text_, all[static_cast<size_t>(b * kArtNetUniverseSlots + s)]);
            text_ += '\n';
        }
        // A flush without a usable slot still leaves a line, so it is not lost from the trace.
        if (blocks == 0)
            addNothing("artnet", 0);
    }
    flushesSeen_ = flushes.size();
}

void FrameTraceRecorder::startLine(const char *output, int universe)
{
    text_ += "tick " + QByteArray::number(tick_) + ' ' + output;
    // Universe 0 stands for none known, as when Art-Net sent nothing, and is left out of the line.
    if (universe > 0)
        text_ += " universe " + QByteArray::number(universe);
    text_ += ':';
}

void FrameTraceRecorder::addLevels(const char *output, int universe, const uint8_t *levels, int count)
{
    startLine(output, universe);
    for (int s = 0; s < std::min(count, slotCount_); ++s)
        appendLevel(text_, levels[s]);
    text_ += '\n';
}

void FrameTraceRecorder::addNothing(const char *output, int universe)
{
    startLine(output, universe);
    text_ += " nothing sent\n";
}

void FrameTraceRecorder::note(const QString &text)
{
    text_ += "# " + text.toUtf8() + '\n';
}

} // namespace quill::test

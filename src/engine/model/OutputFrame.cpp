#include "engine/model/OutputFrame.h"

#include "core/DeskState.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputStep.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/model/ArtNetOutput.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {

constexpr int32_t kUniverseSlots = 512;

int32_t invertedLevel(int32_t level)
{
    return static_cast<int32_t>(std::clamp<int64_t>(255 - int64_t(level), INT32_MIN, INT32_MAX));
}

void fillUsbFrame(const OutputFrame &frame, int32_t universe, UsbFrameBuffer &usb)
{
    const int64_t base = int64_t(universe - 1) * kUniverseSlots;
    // Only channels the frame holds are read; a universe beyond them goes out dark.
    const int64_t held = std::clamp<int64_t>(int64_t(frame.channels) - base, 0, frame.copySlots);
    std::copy_n(frame.levels.data() + base, held, usb.data() + 1);
    std::fill(usb.data() + 1 + held, usb.data() + 1 + kUniverseSlots, 0);
}

void sendArtNet(const OutputFrame &frame)
{
    ArtNetOutput &out = artNetOutput();
    const int32_t slotCount = std::min(frame.channels, kArtNetMaxSlots);
    // A level a fade overshot (a capture at half dimmer stores 510) still goes out, as
    // the nearest byte, instead of stopping the whole output: the range clamps it.
    out.ArtNetSetTxDataRange(0, frame.levels.data(), slotCount);
    out.ArtNetReadWrite(-1);
}

// The walk over the interfaces of the GUI thread's own step: the collection stays as it is
// while an interface is inside its send, and a failure it reports is passed on after.
struct StepWalk {
    DmxOutputs &outputs;
    explicit StepWalk(DmxOutputs &o)
        : outputs(o)
    {
        outputs.beginStep();
    }
    ~StepWalk() { outputs.endStep(); }
    StepWalk(const StepWalk &) = delete;
    StepWalk &operator=(const StepWalk &) = delete;
};

} // namespace

void captureOutputFrame(const DeskState &d, const DmxOutputs &outputs, int32_t channels, OutputFrame &frame)
{
    channels = std::max(channels, 0);
    if (frame.levels.size() < size_t(channels))
        frame.levels.resize(size_t(channels));
    const int32_t *levels = d.dmxLevels.data() + 1;
    const bool *invert = d.channelInvert.data() + 1;
    int32_t *out = frame.levels.data();
    // Mostly no channel is inverted: the levels then go as one block, and finding that out
    // costs a small part of the copy.
    static_assert(sizeof(bool) == 1, "the invert flags are searched as bytes");
    if (channels > 0 && std::memchr(invert, 1, size_t(channels)) == nullptr)
        std::copy_n(levels, channels, out);
    else
        for (int32_t i = 0; i < channels; ++i)
            out[i] = invert[i] ? invertedLevel(levels[i]) : levels[i];
    frame.channels = channels;
    frame.levelsVersion = 0;
    captureOutputSwitches(outputs, frame);
}

void captureOutputSwitches(const DmxOutputs &outputs, OutputFrame &frame)
{
    frame.copySlots = std::clamp(outputs.copyLength / int32_t(sizeof(int32_t)), 0, kUniverseSlots);
    frame.usb = outputs.DMXDongle && !outputs.dmxDongleCollection.empty();
    frame.artNet = outputs.artNetEnabled;
}

void sendOutputFrame(const OutputFrame &frame, DmxOutputs &outputs, UsbFrameBuffer &usb, bool fromGuiThread)
{
    if (frame.usb) {
        auto &collection = outputs.dmxDongleCollection;
        if (fromGuiThread) {
            const StepWalk walk(outputs);
            const size_t count = collection.size();
            for (size_t k = 0; k < count && outputs.DMXDongle && k < collection.size(); ++k) {
                clsBrevaneDongle *iface = collection[k].get();
                // A place a search has not filled yet, or an interface that failed: the
                // others still get their frame.
                if (!iface || iface->outputFailed())
                    continue;
                outputs.currentDmxClass = iface;
                fillUsbFrame(frame, OutputStep::universeInUse(iface->myUniverseNumber, frame.channels), usb);
                iface->sendDmxData(usb.data() + 1);
            }
        } else {
            // The GUI thread changes the collection only under the device lock the caller
            // holds, and names the interface it serves itself.
            for (const auto &entry : collection) {
                clsBrevaneDongle *iface = entry.get();
                if (!iface || iface->outputFailed())
                    continue;
                fillUsbFrame(frame, OutputStep::universeInUse(iface->myUniverseNumber, frame.channels), usb);
                iface->sendDmxData(usb.data() + 1);
            }
        }
    }
    // Art-Net stopped since the tick made the frame: nothing more goes to an output that
    // has ended.
    if (frame.artNet && outputs.artNetEnabled)
        sendArtNet(frame);
}

} // namespace quill

#include "engine/OutputStep.h"

#include "core/DeskState.h"
#include "engine/DmxOutputs.h"
#include "engine/clsBrevaneDongle.h"
#include "platform/ArtNetOutput.h"

#include <algorithm>

namespace quill {
namespace {

int32_t invertedLevel(int32_t level)
{
    return static_cast<int32_t>(std::clamp<int64_t>(255 - int64_t(level), INT32_MIN, INT32_MAX));
}

} // namespace

void sendFrame(clsBrevaneDongle &interface, const int32_t *slots1to512)
{
    // The interface driver frames the 512 levels and writes them to its port.
    interface.sendDmxData(slots1to512);
}

int32_t OutputStep::universeInUse(int32_t universe, int32_t channelCount)
{
    int64_t u = universe;
    if (int64_t(channelCount) < u * kUniverseSlots)
        u = channelCount / kUniverseSlots;
    if (u <= 0)
        u = 1;
    return static_cast<int32_t>(u);
}

void OutputStep::fillFrame(const DeskState &d, int32_t universe, int32_t channels, int32_t copySlots)
{
    const int64_t base = int64_t(universe - 1) * kUniverseSlots;
    // Only channels the tables hold are read; a universe beyond them goes out dark.
    const int64_t held = std::clamp<int64_t>(int64_t(channels) - base, 0, copySlots);
    const int32_t *levels = d.dmxLevels.data() + base;
    const bool *invert = d.channelInvert.data() + base;
    int32_t *frame = usbFrameBuffer_.data();
    std::copy_n(levels + 1, held, frame + 1);
    std::fill(frame + 1 + held, frame + 1 + kUniverseSlots, 0);
    for (int64_t s = 1; s <= held; ++s) {
        if (invert[s])
            frame[s] = invertedLevel(frame[s]);
    }
}

void OutputStep::sendArtNet(const DeskState &d, int32_t channels)
{
    ArtNetOutput &out = artNetOutput();
    const int32_t slotCount = std::min(channels, kArtNetMaxSlots);
    const int32_t *levels = d.dmxLevels.data();
    const bool *invert = d.channelInvert.data();
    for (int32_t c = 1; c <= slotCount; ++c) {
        const int32_t v = invert[c] ? invertedLevel(levels[c]) : levels[c];
        // A level a fade overshot (a capture at half dimmer stores 510) still goes out,
        // as the nearest byte, instead of stopping the whole output.
        out.ArtNetSetTxData(c - 1, std::clamp(v, 0, 255));
    }
    out.ArtNetReadWrite(-1);
}

void OutputStep::run(DeskState &d, DmxOutputs &outputs)
{
    // The tables are sized together; should they ever disagree, read none past the
    // shortest rather than past the end of one.
    const int32_t tableChannels
        = std::min({d.dmxLevels.upper(), d.channelInvert.upper(), d.previousDmxLevels.upper()});
    const int32_t channels = std::clamp(d.channelCount, 0, std::max(tableChannels, 0));

    if (outputs.DMXDongle && !outputs.dmxDongleCollection.empty()) {
        const int32_t copySlots
            = std::clamp(outputs.copyLength / int32_t(sizeof(int32_t)), 0, kUniverseSlots);
        const size_t count = outputs.dmxDongleCollection.size();
        // The collection must stay as it is while an interface is inside its send; a
        // failure it reports is passed on after the step.
        struct Walk {
            DmxOutputs &o;
            explicit Walk(DmxOutputs &outputs)
                : o(outputs)
            {
                o.beginStep();
            }
            ~Walk() { o.endStep(); }
        } walk(outputs);
        for (size_t k = 0; k < count && outputs.DMXDongle && k < outputs.dmxDongleCollection.size(); ++k) {
            clsBrevaneDongle *iface = outputs.dmxDongleCollection[k].get();
            // A place a search has not filled yet, or an interface that failed: the others
            // still get their frame.
            if (!iface || iface->outputFailed())
                continue;
            outputs.currentDmxClass = iface;
            fillFrame(d, universeInUse(iface->myUniverseNumber, d.channelCount), channels, copySlots);
            sendFrame(*iface, usbFrameBuffer_.data() + 1);
        }
    }

    if (outputs.artNetEnabled)
        sendArtNet(d, channels);

    std::copy_n(d.dmxLevels.data() + 1, channels, d.previousDmxLevels.data() + 1);
}

} // namespace quill

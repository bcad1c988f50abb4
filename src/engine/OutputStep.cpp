#include "engine/OutputStep.h"

#include "core/DeskState.h"
#include "engine/DmxOutputs.h"
#include "engine/OutputSender.h"
#include "engine/clsBrevaneDongle.h"

#include <algorithm>

namespace quill {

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

void OutputStep::run(DeskState &d, DmxOutputs &outputs)
{
    // The tables are sized together; should they ever disagree, read none past the
    // shortest rather than past the end of one.
    const int32_t tableChannels
        = std::min({d.dmxLevels.upper(), d.channelInvert.upper(), d.previousDmxLevels.upper()});
    const int32_t channels = std::clamp(d.channelCount, 0, std::max(tableChannels, 0));

    if (sender_ && sender_->running()) {
        sender_->handOver(d, outputs, channels);
    } else {
        captureOutputFrame(d, outputs, channels, frame_);
        sendOutputFrame(frame_, outputs, usbFrameBuffer_, true);
    }

    std::copy_n(d.dmxLevels.data() + 1, channels, d.previousDmxLevels.data() + 1);
}

} // namespace quill

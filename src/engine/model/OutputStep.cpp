#include "engine/model/OutputStep.h"

#include "core/DeskState.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputSender.h"
#include "engine/model/clsBrevaneDongle.h"

#include <algorithm>
#include <cstring>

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

bool OutputStep::levelsMoved(const DeskState &d, int32_t channels)
{
    const int32_t *levels = d.dmxLevels.data() + 1;
    const bool *invert = d.channelInvert.data() + 1;
    static_assert(sizeof(bool) == sizeof(char), "the invert flags are compared as bytes");
    const size_t n = size_t(std::max(channels, 0));
    if (channels == lastChannels_ && d.dmxLevels.writeStamp() == levelsStamp_
        && d.channelInvert.writeStamp() == invertStamp_)
        return false;
    levelsStamp_ = d.dmxLevels.writeStamp();
    invertStamp_ = d.channelInvert.writeStamp();
    if (channels == lastChannels_
        && (n == 0
            || (std::memcmp(levels, lastLevels_.data(), n * sizeof(int32_t)) == 0
                && std::memcmp(invert, lastInvert_.data(), n) == 0)))
        return false;
    lastChannels_ = channels;
    if (n == 0)
        return true;
    // Grows only when the desk has more channels than it had.
    if (lastLevels_.size() < n) {
        lastLevels_.resize(n);
        lastInvert_.resize(n);
    }
    std::copy_n(levels, n, lastLevels_.data());
    std::memcpy(lastInvert_.data(), invert, n);
    return true;
}

void OutputStep::run(DeskState &d, DmxOutputs &outputs)
{
    // The tables are sized together; should they ever disagree, read none past the
    // shortest rather than past the end of one.
    const int32_t tableChannels
        = std::min({d.dmxLevels.upper(), d.channelInvert.upper(), d.previousDmxLevels.upper()});
    const int32_t channels = std::clamp(d.channelCount, 0, std::max(tableChannels, 0));

    const bool moved = levelsMoved(d, channels);
    if (moved)
        ++levelsVersion_;

    if (sender_ && sender_->running()) {
        sender_->handOver(d, outputs, channels, levelsVersion_);
    } else {
        if (frameVersion_ != levelsVersion_ || frame_.channels != channels) {
            captureOutputFrame(d, outputs, channels, frame_);
            frameVersion_ = levelsVersion_;
        } else {
            captureOutputSwitches(outputs, frame_);
        }
        sendOutputFrame(frame_, outputs, usbFrameBuffer_, true);
    }

    // Only the step writes the previous levels, so after a step where nothing moved they
    // are the live ones already.
    if (moved)
        std::copy_n(d.dmxLevels.data() + 1, channels, d.previousDmxLevels.data() + 1);
}

} // namespace quill

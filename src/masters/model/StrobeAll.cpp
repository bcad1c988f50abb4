/*
 * Drives the strobe channels straight in the desk's output table and puts them back afterwards.
 * on() copies the levels first, then marks each channel it takes in wrote_ and keeps the hold
 * flags it found; off() walks those marks and restores level and flags from the same tables. Both
 * refresh the pan and tilt snapshot on each call, but touch the marks only when on_ changes, so a
 * repeated call cannot overwrite what the first one saved.
 */
#include "masters/model/StrobeAll.h"

#include "core/BasicNumbers.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quill {

void StrobeAll::setIntensity(int32_t value)
{
    intensity_ = std::clamp(value, 0, 255);
}

void StrobeAll::setRate(int32_t value)
{
    rate_ = std::clamp(value, 1, 100);
}

int32_t StrobeAll::scaledRate(const DeskState &d, int32_t channel, int32_t rate)
{
    const double low = d.strobeLowValue[channel];
    const double high = d.strobeHighValue[channel];
    // With low 0, high 5 and rate 50 this is 2.5, which rounds to 2; a low above the high makes
    // the level fall as the rate rises.
    return static_cast<int32_t>(basic::roundHalfEven(low + rate * (high - low) / 100.0));
}

void StrobeAll::takePanTiltSnapshot(DeskState &d)
{
    const int32_t channels = std::min(d.channelCount, d.strobePanTiltLevels.upper());
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString a = std::as_const(d).channelAttribute[ch].trimmed();
        if (a == u"pan" || a == u"tilt")
            d.strobePanTiltLevels.set(ch, d.dmxLevels[ch]);
    }
}

void StrobeAll::sizeTo(int32_t channels)
{
    if (wrote_.upper() != channels) {
        wrote_.resize(channels);
        loneBefore_.resize(channels);
        spotlightBefore_.resize(channels);
    }
}

bool StrobeAll::holds(int32_t channel) const
{
    return on_ && channel >= 1 && channel <= wrote_.upper() && wrote_[channel];
}

void StrobeAll::on(DeskState &d, Neighbours &n)
{
    takePanTiltSnapshot(d);
    if (on_)
        return;
    n.recordEvent(QStringLiteral("Strobe All"));
    const int32_t channels = d.channelCount;
    sizeTo(channels);
    if (d.strobeChannelLevel.upper() < channels)
        d.strobeChannelLevel.resize(channels);
    // One block copy of the levels before anything strobes.
    std::memcpy(d.strobeChannelLevel.data() + 1, d.dmxLevels.data() + 1, sizeof(int32_t) * size_t(channels));

    // One selected fixture is enough to limit the strobe to the selection, so this is settled
    // before the channel loop.
    bool anySelected = false;
    for (int32_t f = 1; f <= d.fixtureCount && !anySelected; ++f)
        anySelected = deskSelection().isSelected(f);

    for (int32_t ch = 1; ch <= channels; ++ch) {
        wrote_[ch] = false;
        if (d.channelFree[ch])
            continue;
        if (anySelected && !deskSelection().isSelected(d.channelFixtureNumber[ch]))
            continue;
        const bool range = d.strobeRangeChannel[ch];
        const bool rate = d.strobeRateFlag[ch];
        const bool intensity = d.strobeIntensityFlag[ch];
        if (!range && !rate && !intensity)
            continue;
        // Skipped before anything is written, so wrote_ stays false and off() leaves the channel
        // alone as well.
        if (n.priorityOf(d.channelOwnerPlayback[ch]) >= kHighestPriority)
            continue;
        if (range || rate) {
            d.dmxLevels[ch] = scaledRate(d, ch, rate_);
        } else {
            d.dmxLevels[ch] = intensity_;
        }
        if (!range)
            d.strobeRangeChannel[ch] = false;
        wrote_[ch] = true;
        // Kept before the flags below are set, because off() gives back these and not plain false:
        // a channel held earlier stays held.
        loneBefore_[ch] = d.loneChannel[ch];
        spotlightBefore_[ch] = d.spotlightChannel[ch];
        // The playbacks neither fade nor take the channel while it strobes.
        d.loneChannel[ch] = true;
        d.spotlightChannel[ch] = true;
    }
    on_ = true;
}

void StrobeAll::off(DeskState &d, Neighbours &n)
{
    takePanTiltSnapshot(d);
    n.recordEvent(QStringLiteral("Strobe All Off"));
    if (!on_)
        return;
    // The tables can differ in size if the channel count changed while strobing, so only channels
    // present in all three are restored.
    const int32_t channels = std::min({d.channelCount, wrote_.upper(), d.strobeChannelLevel.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        if (!wrote_[ch])
            continue;
        wrote_[ch] = false;
        d.dmxLevels[ch] = d.strobeChannelLevel[ch];
        // A playback blackout that darkened the channel meanwhile keeps its hold.
        if (d.spotlightChannel[ch] && !d.loneChannel[ch])
            continue;
        d.loneChannel[ch] = loneBefore_[ch];
        d.spotlightChannel[ch] = spotlightBefore_[ch];
    }
    on_ = false;
}

} // namespace quill

/*
 * Decides whether hand programming may take a channel and writes the level once it may. claim
 * reads the channel's owner and the current playback from the desk state, asks the bound playbacks
 * about both and leaves the answer to decide, which changes nothing itself. setByHand does not ask
 * again, so a caller claims first.
 */
#include "core/ChannelClaims.h"

#include "core/DeskState.h"

#include <memory>

namespace quill {
namespace {

struct NoPlaybacks final : ChannelClaims::Playbacks {
    int32_t priority(int32_t) const override { return 0; }
    bool holdsSequence(int32_t) const override { return false; }
    bool running(int32_t) const override { return false; }
};

const ChannelClaims::Playbacks &noPlaybacks()
{
    static const NoPlaybacks none;
    return none;
}

std::unique_ptr<ChannelClaims> &bound()
{
    static std::unique_ptr<ChannelClaims> claims;
    return claims;
}

} // namespace

ChannelClaims::Decision ChannelClaims::decide(int32_t owner, int32_t ownerPriority, int32_t currentPlayback,
    int32_t currentPriority, bool currentHoldsSequence)
{
    Decision d;
    d.granted = currentPriority >= ownerPriority;
    d.currentPlayback = currentPlayback;
    // Owner 5 at priority 7, current playback 2 at priority 4 holding a sequence: refused, yet 5
    // becomes current.
    if (owner > 0 && owner != currentPlayback && currentHoldsSequence)
        d.currentPlayback = owner;
    return d;
}

bool ChannelClaims::claim(DeskState &d, int32_t channel) const
{
    const int32_t owner = channel >= 1 && channel <= d.channelCount ? d.channelOwnerPlayback[channel] : 0;
    const int32_t current = d.currentPlayback;
    const Decision decision = decide(owner, playbacks_.priority(owner), current, playbacks_.priority(current),
        playbacks_.holdsSequence(current));
    d.currentPlayback = decision.currentPlayback;
    return decision.granted;
}

void ChannelClaims::setByHand(DeskState &d, int32_t channel, int32_t level) const
{
    if (channel < 1 || channel > d.channelCount)
        return;
    d.dmxLevels[channel] = level;
    // claim may have just switched the current playback, so the channel can stay with its earlier
    // owner.
    d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
    if (playbacks_.running(d.currentPlayback))
        d.loneChannel[channel] = true;
}

ChannelClaims &channelClaims()
{
    if (!bound())
        bound() = std::make_unique<ChannelClaims>(noPlaybacks());
    return *bound();
}

void bindChannelClaims(const ChannelClaims::Playbacks *playbacks)
{
    // The earlier object is destroyed here, so no reference from channelClaims() may be kept
    // across a bind; the playbacks must outlive their binding.
    bound() = std::make_unique<ChannelClaims>(playbacks ? *playbacks : noPlaybacks());
}

} // namespace quill

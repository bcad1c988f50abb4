/*
 * Decides, channel by channel, whether a playback may take a channel, and writes the outcome to
 * both the desk state and the cuelist. stepClaim and maskClaim read the channel's owner before
 * they overwrite it, and both go through priorityPasses, which fills the cache of owner
 * priorities.
 */
#include "cuelist/model/SequenceClaims.h"

#include "core/DeskState.h"
#include "cuelist/model/Cuelist.h"

#include <utility>

namespace quill {

SequenceClaims::SequenceClaims(
    int32_t playbackNumber, int32_t priority, std::function<int32_t(int32_t)> priorityOf)
    : playback_(playbackNumber)
    , priority_(priority)
    , priorityOf_(std::move(priorityOf))
{
}

bool SequenceClaims::priorityPasses(int32_t owner)
{
    auto it = ownerPriorities_.constFind(owner);
    if (it == ownerPriorities_.constEnd())
        it = ownerPriorities_.insert(owner, priorityOf_(owner));
    // Equal priority is enough: a playback at 5 takes a channel from an owner at 5, but not from
    // one at 6.
    return priority_ >= it.value();
}

bool SequenceClaims::standAlone(const DeskState &d, int32_t channel)
{
    return d.spotlightChannel[channel] && !d.playbackBlackoutFlag[channel];
}

void SequenceClaims::stepClaim(Cuelist &cuelist, int32_t channel, int32_t step, int32_t level)
{
    DeskState &d = desk();
    if (std::as_const(d).channelAttribute[channel] == u"none")
        return;
    const int32_t owner = d.channelOwnerPlayback[channel];
    // A level of 0 on a channel the playback already owns goes through the full claim too; on
    // another's channel it only stores the 0.
    if (level != 0 || owner == playback_) {
        if (!priorityPasses(owner) || standAlone(d, channel))
            return;
        d.channelOwnerPlayback[channel] = static_cast<int16_t>(playback_);
        cuelist.setInSequence(channel, true);
        if (level != 0)
            d.loneChannel[channel] = false;
        cuelist.setLevel(channel, step, level);
        return;
    }
    cuelist.setLevel(channel, step, 0);
}

void SequenceClaims::maskClaim(Cuelist &cuelist, int32_t channel)
{
    DeskState &d = desk();
    if (!priorityPasses(d.channelOwnerPlayback[channel]))
        return;
    d.channelOwnerPlayback[channel] = static_cast<int16_t>(playback_);
    cuelist.setInSequence(channel, true);
}

} // namespace quill

/*
 * Spreads one fader value to the fader's own channel and to the matching channel of the other
 * selected fixtures. Each write waits for a claim on its channel, then goes to the live level and
 * to the current playback. While the playback runs, the fader's own channel is not written here,
 * only the followers.
 */
#include "palettes/model/HandFader.h"

#include "core/ChannelClaims.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackHandLevel.h"

#include <utility>

namespace quill {

std::vector<int32_t> moveHandFader(
    DeskState &d, PlaybackSet &set, const HandFaderMove &move, const std::vector<int32_t> &selected)
{
    std::vector<int32_t> followers;
    if (!move.playbackRunning) {
        // A hand change on a stopped playback asks the priority check like any other.
        int32_t own = move.channel;
        // Claim first: it can change d.currentPlayback, which is read afterwards.
        if (channelClaims().claim(d, own)) {
            d.dmxLevels[move.channel] = move.value;
            handLevelToPlayback(set, d.currentPlayback, move.channel, move.value);
        }
    }
    for (const int32_t i : selected) {
        if (i == move.fixture)
            continue;
        const int32_t slot = d.fixtureProfileSlot[i];
        // Profile slots count from 1, so a fixture without a loaded profile is passed over.
        if (slot < 1 || slot > d.profileSlotCount())
            continue;
        const int32_t start = d.fixtureStartChannel[i];
        const int32_t used = d.profile(slot).ChannelsUsed;
        // Start 11 with 4 channels used covers 11 to 14.
        for (int32_t j = start; j <= start + used - 1; ++j) {
            if (j < 1 || j > d.channelCount || j == move.channel)
                continue;
            if (std::as_const(d).channelAttribute[j] != move.channelName)
                continue;
            int32_t channel = j;
            if (channelClaims().claim(d, channel)) {
                d.dmxLevels[j] = move.value;
                d.channelOwnerPlayback[j] = d.channelOwnerPlayback[move.channel];
                handLevelToPlayback(set, d.currentPlayback, j, move.value);
                followers.push_back(j);
                if (move.playbackRunning && !move.liveMode)
                    d.loneChannel[j] = true;
            }
            // Only the first channel of that name counts, even when its claim was refused.
            break;
        }
    }
    return followers;
}

} // namespace quill

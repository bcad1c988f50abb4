#include "cuelist/model/PlaybackHandLevel.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackSet.h"
#include "engine/model/OutputClock.h"

#include <exception>

namespace quill {
namespace {

HandLevelMaster *boundMaster = nullptr;

} // namespace

void bindHandLevelMaster(HandLevelMaster *master)
{
    boundMaster = master;
}

void handLevelToPlayback(PlaybackSet &set, int32_t playback, int32_t channel, int32_t value)
{
    // The step takes the level as it was set by hand; only then does the grand master
    // put it out under its fader, so nothing recorded is ever dimmed. A caller that
    // records the output again as it stands gets the base level, not the dimmed one.
    if (boundMaster)
        boundMaster->undimOwnOutput(channel);
    if (PlaybackSet::Entry *p = set.withNumber(playback)) {
        const DeskState &d = desk();
        const int32_t level = channel >= 1 && channel <= d.channelCount ? d.dmxLevels[channel] : value;
        try {
            PlaybackSet::takeHandLevel(*p, channel, level);
        } catch (const std::exception &e) {
            outputClock().reportToOperator(QStringLiteral("Error in AdjustAllValues:") + describeError(e));
        }
    }
    if (boundMaster)
        boundMaster->holdHandLevel(channel);
}

} // namespace quill

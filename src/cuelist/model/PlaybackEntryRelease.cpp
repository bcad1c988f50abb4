#include "cuelist/model/PlaybackEntryRelease.h"

#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequencePanel.h"
#include "effects/audio/model/SoundToMatrixRunner.h"

#include <exception>
#include <utility>

namespace quill::playbackentry {

void clearLoadedSequence(PlaybackSet::Entry &p)
{
    clearSequence(p);
    if (p.sceneView)
        p.sceneView->sequenceCleared();
    sequencePanel().sequenceCleared();
    clsSoundToMatrix &matrix = soundToMatrix(p);
    matrix.setActive(false);
    matrix.setMatixName(QString());
}

void releaseChannels(PlaybackSet::Entry &p)
{
    DeskState &d = desk();
    Cuelist &cuelist = p.cuelist;
    const auto me = static_cast<int16_t>(p.number);
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        if (d.channelOwnerPlayback[c] != me)
            continue;
        // A channel the blackout made stand-alone is let go; one that was stand-alone
        // before the blackout stays with its own control.
        if (d.spotlightChannel[c] && d.playbackBlackoutFlag[c] && !cuelist.spotlightBeforeBlackout(c))
            d.spotlightChannel[c] = false;
        if (!d.spotlightChannel[c]) {
            d.channelOwnerPlayback[c] = 0;
            cuelist.setInSequence(c, false);
            d.dmxLevels[c] = isMovementCentreAttribute(std::as_const(d).channelAttribute[c]) ? 128 : 0;
        }
    }
    cuelist.releaseUnmarkedChannels();
    p.live = false;
    p.altered = false;
    p.liveName.clear();
    p.heading = QStringLiteral("Playback : ") + QString::number(p.number);
}

void releaseSequence(PlaybackSet::Entry &p)
{
    clearLoadedSequence(p);
    transport::stop(p);
    // A released playback starts its next sequence at full.
    try {
        playbacklevels::moveDimmer(p, 100);
        if (p.levelView)
            p.levelView->dimmerShown(100);
        if (desk().currentPlayback == p.number)
            playbackTransportDesk().panelDimmerShown(100);
    } catch (const std::exception &) {
    }
    releaseChannels(p);
}

void endFadeOut(PlaybackSet::Entry &p)
{
    if (p.transportView)
        p.transportView->fadeOutEnding();
    releaseSequence(p);
    p.engine.endFadeOut();
    p.priority = 5;
    if (p.transportView)
        p.transportView->withdraw();
    desk().currentPlayback = transport::firstShownPlayback(playbackSet());
    // Told once the playback has let its sequence go: the desk's refresh that this may
    // run at once must find the button off.
    playbackTransportDesk().fadeOutDone();
}

} // namespace quill::playbackentry

/*
 * Forwards a playback window's recording calls to functions that work on the window's entry,
 * adding two things of its own: a failed scene update is reported to the operator, and chaser
 * calls are matched against the window's playback number.
 */
#include "cuelist/frmPlayBackControl.h"

#include "cuelist/model/PlaybackEntryScenes.h"
#include "engine/frmPlayBackManager.h"

namespace quill {

void frmPlayBackControl::setCurrentStep(int32_t step)
{
    transport::setCurrentStep(entry(), step);
}

void frmPlayBackControl::updateCurrentSceneValues()
{
    QString error;
    if (!playbackentry::updateCurrentScene(entry(), &error))
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("Error Updateing Values, UpdateCurrentSceneValues:") + error);
}

void frmPlayBackControl::setFadeTimesFromMainDesk(bool allSteps)
{
    playbacklevels::takePanelTimes(entry(), allSteps, playbacklevels::panelTimes());
}

void frmPlayBackControl::updateChaserValue(int32_t channel, int32_t step, int32_t value, int32_t playback)
{
    if (playback == myPlaybackNumber)
        playbackentry::takeChaserValue(entry(), channel, step, value);
}

int32_t frmPlayBackControl::sendChaserValue(int32_t channel, int32_t step, int32_t playback)
{
    // A call meant for another playback gets 0 and leaves the entry unread.
    return playback == myPlaybackNumber ? playbackentry::chaserValue(entry(), channel, step) : 0;
}

} // namespace quill

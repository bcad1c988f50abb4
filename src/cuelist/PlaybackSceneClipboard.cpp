// The desk's one scene clipboard on a playback: copy, paste, insert and delete scenes.
#include "cuelist/frmPlayBackControl.h"

#include "core/DeskError.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "engine/frmPlayBackManager.h"

#include <algorithm>

namespace quill {

void frmPlayBackControl::clkCopyScene_Click()
{
    playbackentry::copyScene(entry());
    auto &manager = frmPlayBackManager::instance();
    manager.sceneMemoryBelongsToPlayBackNumber = myPlaybackNumber;
    manager.sceneCopiedFrom = cuelist_.currentStep();
}

void frmPlayBackControl::clkPasteScene_Click()
{
    auto &manager = frmPlayBackManager::instance();
    try {
        playbackentry::pasteSceneLevels(entry());
        // Before any copy the source is playback 0, which no window has: the times become 0.
        manager.returnFadeTimes(static_cast<int16_t>(manager.sceneMemoryBelongsToPlayBackNumber),
            manager.sceneCopiedFrom, myPlaybackNumber);
        // One step back and forward again: the playback re-enters the pasted step and shows it.
        cuelist_.setCurrentStep(std::max(cuelist_.currentStep() - 1, 0));
        cmdFoward_Click();
    } catch (const std::exception &e) {
        manager.reportToOperator(QStringLiteral("Error Pasting Scene: ") + describeError(e));
    }
}

void frmPlayBackControl::insertscene(bool, bool blackoutScene)
{
    if (playbackentry::insertScene(entry(), blackoutScene))
        clkPasteScene_Click();
}

void frmPlayBackControl::clkDeleteScene_Click()
{
    if (!playbackentry::deleteScene(entry()))
        return;
    displaySequenceData();
    cmdBack_Click();
}

} // namespace quill

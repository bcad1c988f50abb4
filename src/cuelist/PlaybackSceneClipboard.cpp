// The desk's one scene clipboard on a playback: copy, paste, insert and delete scenes.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "programming/Main.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace quill {
namespace {

void report(const QString &text)
{
    frmPlayBackManager::instance().reportToOperator(text);
}

// The channels every per-channel table of the playback and the desk holds.
int32_t channelsHeld(const frmPlayBackControl &p)
{
    const DeskState &d = desk();
    return std::min({d.channelCount, p.stepLevels.channels(), p.runningLevels.upper(),
        p.channelInSequence.upper(), d.channelOwnerPlayback.upper()});
}

} // namespace

void frmPlayBackControl::clkCopyScene_Click()
{
    DeskState &d = desk();
    if (currentStep < 0 || currentStep > stepLevels.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
    const int32_t channels = std::min({d.channelCount, stepLevels.channels(), d.sceneClipboard.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch)
        d.sceneClipboard[ch] = stepLevels(ch, currentStep);
    auto &manager = frmPlayBackManager::instance();
    manager.sceneMemoryBelongsToPlayBackNumber = myPlaybackNumber;
    manager.sceneCopiedFrom = currentStep;
}

void frmPlayBackControl::clkPasteScene_Click()
{
    try {
        DeskState &d = desk();
        const int32_t channels = std::min(d.channelCount, d.sceneClipboard.upper());
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (currentStep == 0)
                currentStep = 1;
            updateChaserValue(ch, currentStep, d.sceneClipboard[ch], myPlaybackNumber);
        }
        auto &manager = frmPlayBackManager::instance();
        manager.returnFadeTimes(static_cast<int16_t>(manager.sceneMemoryBelongsToPlayBackNumber),
            manager.sceneCopiedFrom, myPlaybackNumber);
        currentStep = std::max(currentStep - 1, 0);
        cmdFoward_Click();
    } catch (const std::exception &e) {
        report(QStringLiteral("Error Pasting Scene: ") + describeError(e));
    }
}

void frmPlayBackControl::insertscene(bool, bool blackoutScene)
{
    // Every caller inserts at the current step; the preset events of the moved steps follow
    // them once the programming panel's preset engine exists (changeMyStepNumber).
    DeskState &d = desk();
    const int32_t oldCount = stepCount;
    ++stepCount;
    int32_t n = oldCount + 2;
    reDimForStepCount(0, n);
    if (currentStep < 0 || currentStep > stepLevels.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));

    const int32_t channels
        = std::min({channelsHeld(*this), d.sceneClipboard.upper(), d.channelAttribute.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString &attribute = d.channelAttribute[ch];
        if (attribute == QLatin1String("none"))
            continue;
        if (!blackoutScene) {
            d.sceneClipboard[ch] = basic::clng(runningLevels[ch]);
        } else if (attribute.startsWith(QLatin1String("red")) || attribute.startsWith(QLatin1String("blue"))
            || attribute.startsWith(QLatin1String("green")) || attribute == QLatin1String("dimmer")) {
            d.sceneClipboard[ch] = 0;
        } else {
            d.sceneClipboard[ch] = stepLevels(ch, currentStep);
        }
    }

    const int32_t levelsUpTo = std::min(channels, stepLevels.channels());
    for (int32_t k = std::min(oldCount, stepLevels.upperStep() - 1); k >= std::max(currentStep, 0); --k) {
        for (int32_t ch = 1; ch <= levelsUpTo; ++ch)
            stepLevels(ch, k + 1) = stepLevels(ch, k);
        activeFadeUpTimes[k + 1] = activeFadeUpTimes[k];
        activeFadeDownTimes[k + 1] = activeFadeDownTimes[k];
        stepDelayUpTimes[k + 1] = stepDelayUpTimes[k];
        stepDelayDownTimes[k + 1] = stepDelayDownTimes[k];
        stepFollowTimes[k + 1] = stepFollowTimes[k];
        stepSceneNames[k + 1] = stepSceneNames[k];
        stepCommands[k + 1] = stepCommands[k];
        stepNextScene[k + 1] = stepNextScene[k];
        stepWaitForGo[k + 1] = stepWaitForGo[k];
    }
    clkPasteScene_Click();
}

void frmPlayBackControl::clkDeleteScene_Click()
{
    // The preset events of the deleted step go, and those of the later steps follow them,
    // once the programming panel's preset engine exists (removeEventIfInCurrentStep).
    if (stepCount <= 0 || currentStep < 1 || currentStep > stepCount)
        return;
    const DeskState &d = desk();
    const int32_t channels = channelsHeld(*this);
    const int32_t last = std::min(stepCount, stepLevels.upperStep());
    for (int32_t i = currentStep; i < last; ++i) {
        for (int32_t ch = 1; ch <= channels; ++ch) {
            stepLevels(ch, i) = stepLevels(ch, i + 1);
            if (d.channelOwnerPlayback[ch] == myPlaybackNumber)
                stepLevels(ch, i + 1) = 0;
        }
        // Every field of a step moves with its levels, so that a command or a name stays
        // with the scene it was written for.
        activeFadeUpTimes[i] = activeFadeUpTimes[i + 1];
        activeFadeDownTimes[i] = activeFadeDownTimes[i + 1];
        stepFadeUpTimes[i] = stepFadeUpTimes[i + 1];
        stepFadeDownTimes[i] = stepFadeDownTimes[i + 1];
        stepDelayUpTimes[i] = stepDelayUpTimes[i + 1];
        stepDelayDownTimes[i] = stepDelayDownTimes[i + 1];
        stepFollowTimes[i] = stepFollowTimes[i + 1];
        stepWaitForGo[i] = stepWaitForGo[i + 1];
        stepSceneNames[i] = stepSceneNames[i + 1];
        stepNextScene[i] = stepNextScene[i + 1];
        stepCommands[i] = stepCommands[i + 1];
    }
    --stepCount;
    displaySequenceData();
    cmdBack_Click();
}

} // namespace quill

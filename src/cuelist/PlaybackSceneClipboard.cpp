// The desk's one scene clipboard on a playback: copy, paste, insert and delete scenes.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/SequenceFile.h"
#include "engine/frmPlayBackManager.h"

#include <algorithm>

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

// The highest step every per-step table holds.
int32_t stepTablesTop(const frmPlayBackControl &p)
{
    return std::min({p.stepSceneNames.upper(), p.stepFadeUpTimes.upper(), p.stepFadeDownTimes.upper(),
        p.activeFadeUpTimes.upper(), p.activeFadeDownTimes.upper(), p.stepDelayUpTimes.upper(),
        p.stepDelayDownTimes.upper(), p.stepFollowTimes.upper(), p.stepWaitForGo.upper(),
        p.stepNextScene.upper(), p.stepCommands.upper(), p.stepLevels.upperStep()});
}

// A DMX level: whatever a clipboard or a running level holds, a step stores 0..255.
int32_t dmxLevel(int64_t level)
{
    return static_cast<int32_t>(std::clamp<int64_t>(level, 0, 255));
}

bool isIntensityOrColour(const QString &attribute)
{
    return attribute.startsWith(QLatin1String("red")) || attribute.startsWith(QLatin1String("blue"))
        || attribute.startsWith(QLatin1String("green")) || attribute == QLatin1String("dimmer");
}

// Every field of step `from` into step `to`, levels included.
void copyStep(frmPlayBackControl &p, int32_t from, int32_t to, int32_t channels)
{
    for (int32_t ch = 1; ch <= channels; ++ch)
        p.stepLevels(ch, to) = p.stepLevels(ch, from);
    p.activeFadeUpTimes[to] = p.activeFadeUpTimes[from];
    p.activeFadeDownTimes[to] = p.activeFadeDownTimes[from];
    p.stepFadeUpTimes[to] = p.stepFadeUpTimes[from];
    p.stepFadeDownTimes[to] = p.stepFadeDownTimes[from];
    p.stepDelayUpTimes[to] = p.stepDelayUpTimes[from];
    p.stepDelayDownTimes[to] = p.stepDelayDownTimes[from];
    p.stepFollowTimes[to] = p.stepFollowTimes[from];
    p.stepWaitForGo[to] = p.stepWaitForGo[from];
    p.stepSceneNames[to] = p.stepSceneNames[from];
    p.stepNextScene[to] = p.stepNextScene[from];
    p.stepCommands[to] = p.stepCommands[from];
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
            // updateChaserValue takes the channel only where the priorities let this
            // playback have it, and refuses a step outside the cuelist's range.
            updateChaserValue(ch, currentStep, dmxLevel(d.sceneClipboard[ch]), myPlaybackNumber);
        }
        auto &manager = frmPlayBackManager::instance();
        // Before any copy the source is playback 0, which no window has: the times become 0.
        manager.returnFadeTimes(static_cast<int16_t>(manager.sceneMemoryBelongsToPlayBackNumber),
            manager.sceneCopiedFrom, myPlaybackNumber);
        // One step back and forward again: the playback re-enters the pasted step and shows it.
        currentStep = std::max(currentStep - 1, 0);
        cmdFoward_Click();
    } catch (const std::exception &e) {
        report(QStringLiteral("Error Pasting Scene: ") + describeError(e));
    }
}

void frmPlayBackControl::insertscene(bool, bool blackoutScene)
{
    // Every caller inserts at the current step. A cuelist that cannot take one more step, or
    // a current step outside the cuelist's range, is left as it is: nothing is grown for it.
    const int32_t oldCount = stepCount;
    if (oldCount < 0 || oldCount + 1 > seqfile::kMaxSteps || currentStep < 0
        || currentStep > seqfile::kMaxSteps)
        return;
    DeskState &d = desk();
    ++stepCount;
    int32_t n = oldCount + 2;
    reDimForStepCount(0, n);
    if (currentStep > stepTablesTop(*this) && !makeRoomForStep(currentStep))
        return;

    const int32_t channels
        = std::min({channelsHeld(*this), d.sceneClipboard.upper(), d.channelAttribute.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString &attribute = d.channelAttribute[ch];
        // Unpatched channels keep what the clipboard held.
        if (attribute == QLatin1String("none"))
            continue;
        if (!blackoutScene)
            d.sceneClipboard[ch] = dmxLevel(basic::clng(runningLevels[ch]));
        else if (isIntensityOrColour(attribute))
            d.sceneClipboard[ch] = 0;
        else
            d.sceneClipboard[ch] = stepLevels(ch, currentStep);
    }

    // From the top down, so that no step is overwritten before it has moved; the cuelist's
    // preset events follow their steps.
    const int32_t levelsUpTo = std::min(channels, stepLevels.channels());
    EventCollection &events = *palettePreset().myEventCollection;
    for (int32_t k = std::min(oldCount, stepTablesTop(*this) - 1); k >= currentStep; --k) {
        copyStep(*this, k, k + 1, levelsUpTo);
        clsPalettePreset::changeMyStepNumber(events, k, k + 1);
    }
    // The command and the next-scene jump moved on with their step; the new scene runs
    // neither a second time.
    if (currentStep <= oldCount) {
        stepCommands[currentStep].clear();
        stepNextScene[currentStep] = 0;
    }
    clkPasteScene_Click();
}

void frmPlayBackControl::clkDeleteScene_Click()
{
    // An empty cuelist has no scene to delete (stepCount would go negative).
    if (stepCount <= 0 || currentStep < 0)
        return;
    // The deleted step's preset events of the palette category on show go with it; those of
    // each later step follow it down.
    EventCollection &events = *palettePreset().myEventCollection;
    clsPalettePreset::removeEventIfInCurrentStep(events, currentStep, false);
    const DeskState &d = desk();
    const int32_t channels = channelsHeld(*this);
    const int32_t last = std::min(stepCount, stepTablesTop(*this));
    const auto me = static_cast<int16_t>(myPlaybackNumber);
    for (int32_t i = currentStep; i < last; ++i) {
        // Every field of a step moves with its levels, so that a command, a name or a
        // next-scene jump stays with the scene it was written for.
        copyStep(*this, i + 1, i, channels);
        clsPalettePreset::changeMyStepNumber(events, i + 1, i);
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (d.channelOwnerPlayback[ch] == me)
                stepLevels(ch, i + 1) = 0;
        }
    }
    // The step left behind beyond the cuelist carries no command, jump or name of its own:
    // a scene recorded there later must not inherit the moved step's command.
    if (last >= 1) {
        stepCommands[last].clear();
        stepNextScene[last] = 0;
        stepSceneNames[last].clear();
        stepWaitForGo[last] = false;
    }
    --stepCount;
    displaySequenceData();
    cmdBack_Click();
}

} // namespace quill

// The desk's one scene clipboard on a playback: copy, paste, insert and delete scenes.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"

#include <algorithm>
#include <utility>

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
    return std::min({d.channelCount, p.cuelist().levelChannels(), p.engine().channels(),
        p.cuelist().channels(), d.channelOwnerPlayback.upper()});
}

// The highest step every per-step table holds.
int32_t stepTablesTop(const frmPlayBackControl &p)
{
    return p.cuelist().upperStep();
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
        p.cuelist().setLevel(ch, to, p.cuelist().level(ch, from));
    p.cuelist().setFadeUpTime(to, p.cuelist().fadeUpTime(from));
    p.cuelist().setFadeDownTime(to, p.cuelist().fadeDownTime(from));
    p.cuelist().setStoredFadeUpTime(to, p.cuelist().storedFadeUpTime(from));
    p.cuelist().setStoredFadeDownTime(to, p.cuelist().storedFadeDownTime(from));
    p.cuelist().setDelayUpTime(to, p.cuelist().delayUpTime(from));
    p.cuelist().setDelayDownTime(to, p.cuelist().delayDownTime(from));
    p.cuelist().setFollowTime(to, p.cuelist().followTime(from));
    p.cuelist().setWaitForGo(to, p.cuelist().waitForGo(from));
    p.cuelist().setSceneName(to, p.cuelist().sceneName(from));
    p.cuelist().setNextScene(to, p.cuelist().nextScene(from));
    p.cuelist().setCommand(to, p.cuelist().command(from));
}

} // namespace

void frmPlayBackControl::clkCopyScene_Click()
{
    DeskState &d = desk();
    if (cuelist_.currentStep() < 0 || cuelist_.currentStep() > cuelist_.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
    const int32_t channels = std::min({d.channelCount, cuelist_.levelChannels(), d.sceneClipboard.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch)
        d.sceneClipboard[ch] = cuelist_.level(ch, cuelist_.currentStep());
    auto &manager = frmPlayBackManager::instance();
    manager.sceneMemoryBelongsToPlayBackNumber = myPlaybackNumber;
    manager.sceneCopiedFrom = cuelist_.currentStep();
}

void frmPlayBackControl::clkPasteScene_Click()
{
    try {
        DeskState &d = desk();
        const int32_t channels = std::min(d.channelCount, d.sceneClipboard.upper());
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (cuelist_.currentStep() == 0)
                cuelist_.setCurrentStep(1);
            // updateChaserValue takes the channel only where the priorities let this
            // playback have it, and refuses a step outside the cuelist's range.
            updateChaserValue(ch, cuelist_.currentStep(), dmxLevel(d.sceneClipboard[ch]), myPlaybackNumber);
        }
        auto &manager = frmPlayBackManager::instance();
        // Before any copy the source is playback 0, which no window has: the times become 0.
        manager.returnFadeTimes(static_cast<int16_t>(manager.sceneMemoryBelongsToPlayBackNumber),
            manager.sceneCopiedFrom, myPlaybackNumber);
        // One step back and forward again: the playback re-enters the pasted step and shows it.
        cuelist_.setCurrentStep(std::max(cuelist_.currentStep() - 1, 0));
        cmdFoward_Click();
    } catch (const std::exception &e) {
        report(QStringLiteral("Error Pasting Scene: ") + describeError(e));
    }
}

void frmPlayBackControl::insertscene(bool, bool blackoutScene)
{
    // Every caller inserts at the current step. A cuelist that cannot take one more step, or
    // a current step outside the cuelist's range, is left as it is: nothing is grown for it.
    const int32_t oldCount = cuelist_.stepCount();
    if (oldCount < 0 || oldCount + 1 > seqfile::kMaxSteps || cuelist_.currentStep() < 0
        || cuelist_.currentStep() > seqfile::kMaxSteps)
        return;
    DeskState &d = desk();
    cuelist_.setStepCount(cuelist_.stepCount() + 1);
    int32_t n = oldCount + 2;
    reDimForStepCount(0, n);
    if (cuelist_.currentStep() > stepTablesTop(*this) && !makeRoomForStep(cuelist_.currentStep()))
        return;

    const int32_t channels
        = std::min({channelsHeld(*this), d.sceneClipboard.upper(), d.channelAttribute.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString &attribute = std::as_const(d).channelAttribute[ch];
        // Unpatched channels keep what the clipboard held.
        if (attribute == QLatin1String("none"))
            continue;
        if (!blackoutScene)
            d.sceneClipboard[ch] = dmxLevel(basic::clng(engine_.runningLevel(ch)));
        else if (isIntensityOrColour(attribute))
            d.sceneClipboard[ch] = 0;
        else
            d.sceneClipboard[ch] = cuelist_.level(ch, cuelist_.currentStep());
    }

    // From the top down, so that no step is overwritten before it has moved; the cuelist's
    // preset events follow their steps.
    const int32_t levelsUpTo = std::min(channels, cuelist_.levelChannels());
    EventCollection &events = *palettePreset().myEventCollection;
    for (int32_t k = std::min(oldCount, stepTablesTop(*this) - 1); k >= cuelist_.currentStep(); --k) {
        copyStep(*this, k, k + 1, levelsUpTo);
        clsPalettePreset::changeMyStepNumber(events, k, k + 1);
    }
    // The command and the next-scene jump moved on with their step; the new scene runs
    // neither a second time.
    if (cuelist_.currentStep() <= oldCount) {
        cuelist_.setCommand(cuelist_.currentStep(), QString());
        cuelist_.setNextScene(cuelist_.currentStep(), 0);
    }
    cuelist_.renumberJumpsAfterInserting(cuelist_.currentStep());
    clkPasteScene_Click();
}

void frmPlayBackControl::clkDeleteScene_Click()
{
    // An empty cuelist has no scene to delete (stepCount would go negative).
    if (cuelist_.stepCount() <= 0 || cuelist_.currentStep() < 0)
        return;
    // The deleted step's preset events of the palette category on show go with it; those of
    // each later step follow it down.
    EventCollection &events = *palettePreset().myEventCollection;
    clsPalettePreset::removeEventIfInCurrentStep(events, cuelist_.currentStep(), false);
    const DeskState &d = desk();
    const int32_t channels = channelsHeld(*this);
    const int32_t last = std::min(cuelist_.stepCount(), stepTablesTop(*this));
    const auto me = static_cast<int16_t>(myPlaybackNumber);
    for (int32_t i = cuelist_.currentStep(); i < last; ++i) {
        // Every field of a step moves with its levels, so that a command, a name or a
        // next-scene jump stays with the scene it was written for.
        copyStep(*this, i + 1, i, channels);
        clsPalettePreset::changeMyStepNumber(events, i + 1, i);
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (d.channelOwnerPlayback[ch] == me)
                cuelist_.setLevel(ch, i + 1, 0);
        }
    }
    // The step left behind beyond the cuelist carries no command, jump or name of its own:
    // a scene recorded there later must not inherit the moved step's command.
    if (last >= 1) {
        cuelist_.setCommand(last, QString());
        cuelist_.setNextScene(last, 0);
        cuelist_.setSceneName(last, QString());
        cuelist_.setWaitForGo(last, false);
    }
    cuelist_.setStepCount(cuelist_.stepCount() - 1);
    cuelist_.renumberJumpsAfterRemoving(cuelist_.currentStep());
    displaySequenceData();
    cmdBack_Click();
}

} // namespace quill

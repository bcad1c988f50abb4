#include "cuelist/model/PlaybackEntryScenes.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/model/OutputClock.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace quill::playbackentry {

namespace {

using Entry = PlaybackSet::Entry;

bool validChannel(int32_t channel)
{
    return channel >= 1 && channel <= desk().channelCount;
}

bool validStep(int32_t step)
{
    return step >= 0 && step <= seqfile::kMaxSteps;
}

// The channels every per-channel table of the playback and the desk holds.
int32_t channelsHeld(const Entry &p)
{
    const DeskState &d = desk();
    return std::min({d.channelCount, p.cuelist.levelChannels(), p.engine.channels(), p.cuelist.channels(),
        d.channelOwnerPlayback.upper()});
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
void copyStep(Cuelist &c, int32_t from, int32_t to, int32_t channels)
{
    for (int32_t ch = 1; ch <= channels; ++ch)
        c.setLevel(ch, to, c.level(ch, from));
    c.setFadeUpTime(to, c.fadeUpTime(from));
    c.setFadeDownTime(to, c.fadeDownTime(from));
    c.setStoredFadeUpTime(to, c.storedFadeUpTime(from));
    c.setStoredFadeDownTime(to, c.storedFadeDownTime(from));
    c.setDelayUpTime(to, c.delayUpTime(from));
    c.setDelayDownTime(to, c.delayDownTime(from));
    c.setFollowTime(to, c.followTime(from));
    c.setWaitForGo(to, c.waitForGo(from));
    c.setSceneName(to, c.sceneName(from));
    c.setNextScene(to, c.nextScene(from));
    c.setCommand(to, c.command(from));
}

} // namespace

bool growStepTables(Entry &p, int32_t n)
{
    try {
        const int32_t channels = desk().channelCount;
        p.cuelist.resize(n + 5, channels);
        p.engine.resizeChannels(channels);
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool makeRoomForStep(Entry &p, int32_t step)
{
    if (!validStep(step))
        return false;
    const int32_t channels = desk().channelCount;
    if (step > p.cuelist.upperStep() || p.cuelist.levelChannels() != channels
        || p.cuelist.channels() != channels || p.engine.channels() != channels)
        growStepTables(p, std::max(p.cuelist.stepCount(), step) + 1);
    return step <= p.cuelist.upperStep() && p.cuelist.levelChannels() == channels;
}

void takeChaserValue(Entry &p, int32_t channel, int32_t step, int32_t value)
{
    // A channel or step outside the cuelist's range is refused before anything grows.
    if (!validChannel(channel) || !validStep(step))
        return;
    DeskState &d = desk();
    Cuelist &cuelist = p.cuelist;
    // The desk's current playback may write the channel; a change to another playback's
    // channel may make that owner the current playback (the programming panel's rule).
    if (channelClaims().claim(d, channel)) {
        d.loneChannel[channel] = false;
        d.channelOwnerPlayback[channel] = static_cast<int16_t>(p.number);
        // A step beyond the tables makes the cuelist end at that step (it was the storage
        // that grew, not the cuelist by a step after it).
        if (step > cuelist.upperStep())
            cuelist.setStepCount(step);
        if (!makeRoomForStep(p, step))
            return;
        cuelist.setInSequence(channel, true);
        cuelist.setLevel(channel, step, value);
        if (!p.sequenceFile.isEmpty()) {
            p.altered = true;
            QString stored = p.sequenceFile;
            stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
            p.liveName = libParsePath::getPathPart(stored, 4);
        }
    }
    if (step > cuelist.stepCount()) {
        cuelist.setStepCount(step + 1);
        growStepTables(p, step + 2);
    }
}

int32_t chaserValue(Entry &p, int32_t channel, int32_t step)
{
    if (!validChannel(channel) || !validStep(step))
        return 0;
    Cuelist &cuelist = p.cuelist;
    const bool stored = step <= cuelist.upperStep() && channel <= cuelist.levelChannels();
    const int32_t value = stored ? cuelist.level(channel, step) : 0;
    if (step >= cuelist.stepCount()) {
        cuelist.setStepCount(step);
        growStepTables(p, step + 1);
    }
    return value;
}

bool updateCurrentScene(Entry &p, QString *error)
{
    if (p.recordPlusLast)
        return true;
    try {
        if (!makeRoomForStep(p, p.cuelist.currentStep()))
            throw DeskError(QStringLiteral("step %1 lies outside the steps 0 to %2")
                                .arg(p.cuelist.currentStep())
                                .arg(seqfile::kMaxSteps));
        p.engine.takeLiveOutputIntoCurrentStep();
        playbacklevels::takePanelTimes(p, false, playbacklevels::panelTimes());
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = describeError(e);
        return false;
    }
}

void copyScene(const Entry &p)
{
    DeskState &d = desk();
    const Cuelist &cuelist = p.cuelist;
    if (cuelist.currentStep() < 0 || cuelist.currentStep() > cuelist.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
    const int32_t channels = std::min({d.channelCount, cuelist.levelChannels(), d.sceneClipboard.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch)
        d.sceneClipboard[ch] = cuelist.level(ch, cuelist.currentStep());
}

void pasteSceneLevels(Entry &p)
{
    DeskState &d = desk();
    const int32_t channels = std::min(d.channelCount, d.sceneClipboard.upper());
    for (int32_t ch = 1; ch <= channels; ++ch) {
        if (p.cuelist.currentStep() == 0)
            p.cuelist.setCurrentStep(1);
        takeChaserValue(p, ch, p.cuelist.currentStep(), dmxLevel(d.sceneClipboard[ch]));
    }
}

bool insertScene(Entry &p, bool blackoutScene)
{
    // Every caller inserts at the current step. A cuelist that cannot take one more step, or
    // a current step outside the cuelist's range, is left as it is: nothing is grown for it.
    Cuelist &cuelist = p.cuelist;
    const int32_t oldCount = cuelist.stepCount();
    if (oldCount < 0 || oldCount + 1 > seqfile::kMaxSteps || cuelist.currentStep() < 0
        || cuelist.currentStep() > seqfile::kMaxSteps)
        return false;
    DeskState &d = desk();
    cuelist.setStepCount(cuelist.stepCount() + 1);
    growStepTables(p, oldCount + 2);
    if (cuelist.currentStep() > cuelist.upperStep() && !makeRoomForStep(p, cuelist.currentStep()))
        return false;

    const int32_t channels
        = std::min({channelsHeld(p), d.sceneClipboard.upper(), d.channelAttribute.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString &attribute = std::as_const(d).channelAttribute[ch];
        // Unpatched channels keep what the clipboard held.
        if (attribute == QLatin1String("none"))
            continue;
        if (!blackoutScene)
            d.sceneClipboard[ch] = dmxLevel(basic::clng(p.engine.runningLevel(ch)));
        else if (isIntensityOrColour(attribute))
            d.sceneClipboard[ch] = 0;
        else
            d.sceneClipboard[ch] = cuelist.level(ch, cuelist.currentStep());
    }

    // From the top down, so that no step is overwritten before it has moved; the cuelist's
    // preset events follow their steps.
    const int32_t levelsUpTo = std::min(channels, cuelist.levelChannels());
    EventCollection &events = *p.presets.myEventCollection;
    for (int32_t k = std::min(oldCount, cuelist.upperStep() - 1); k >= cuelist.currentStep(); --k) {
        copyStep(cuelist, k, k + 1, levelsUpTo);
        clsPalettePreset::changeMyStepNumber(events, k, k + 1);
    }
    // The command and the next-scene jump moved on with their step; the new scene runs
    // neither a second time.
    if (cuelist.currentStep() <= oldCount) {
        cuelist.setCommand(cuelist.currentStep(), QString());
        cuelist.setNextScene(cuelist.currentStep(), 0);
    }
    cuelist.renumberJumpsAfterInserting(cuelist.currentStep());
    return true;
}

bool deleteScene(Entry &p)
{
    Cuelist &cuelist = p.cuelist;
    // An empty cuelist has no scene to delete (stepCount would go negative).
    if (cuelist.stepCount() <= 0 || cuelist.currentStep() < 0)
        return false;
    // The deleted step's preset events of the palette category on show go with it; those of
    // each later step follow it down.
    EventCollection &events = *p.presets.myEventCollection;
    clsPalettePreset::removeEventIfInCurrentStep(events, cuelist.currentStep(), false);
    const DeskState &d = desk();
    const int32_t channels = channelsHeld(p);
    const int32_t last = std::min(cuelist.stepCount(), cuelist.upperStep());
    const auto me = static_cast<int16_t>(p.number);
    for (int32_t i = cuelist.currentStep(); i < last; ++i) {
        // Every field of a step moves with its levels, so that a command, a name or a
        // next-scene jump stays with the scene it was written for.
        copyStep(cuelist, i + 1, i, channels);
        clsPalettePreset::changeMyStepNumber(events, i + 1, i);
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (d.channelOwnerPlayback[ch] == me)
                cuelist.setLevel(ch, i + 1, 0);
        }
    }
    // The step left behind beyond the cuelist carries no command, jump or name of its own:
    // a scene recorded there later must not inherit the moved step's command.
    if (last >= 1) {
        cuelist.setCommand(last, QString());
        cuelist.setNextScene(last, 0);
        cuelist.setSceneName(last, QString());
        cuelist.setWaitForGo(last, false);
    }
    cuelist.setStepCount(cuelist.stepCount() - 1);
    cuelist.renumberJumpsAfterRemoving(cuelist.currentStep());
    return true;
}

void takeSourceTimes(Entry &p, int32_t sourcePlayback, int32_t sourceStep)
{
    try {
        playbacklevels::StepTimes times;
        if (const Entry *source = playbackSet().withNumber(sourcePlayback))
            times = playbacklevels::stepTimes(*source, sourceStep);
        int32_t currentStep = 0;
        playbacklevels::takeStepTimes(p, currentStep, times);
    } catch (const std::exception &e) {
        outputClock().reportToOperator(QStringLiteral("Error in returnFades: ") + describeError(e));
    }
}

bool pasteScene(Entry &p, int32_t sourcePlayback, int32_t sourceStep)
{
    try {
        pasteSceneLevels(p);
        takeSourceTimes(p, sourcePlayback, sourceStep);
        // One step back and forward again: the playback re-enters the pasted step and shows it.
        p.cuelist.setCurrentStep(std::max(p.cuelist.currentStep() - 1, 0));
        transport::stepForward(p);
        return true;
    } catch (const std::exception &e) {
        outputClock().reportToOperator(QStringLiteral("Error Pasting Scene: ") + describeError(e));
        return false;
    }
}

bool insertAndPasteScene(Entry &p, bool blackoutScene, int32_t sourcePlayback, int32_t sourceStep)
{
    if (!insertScene(p, blackoutScene))
        return false;
    pasteScene(p, sourcePlayback, sourceStep);
    return true;
}

bool deleteSceneAndStepBack(Entry &p)
{
    if (!deleteScene(p))
        return false;
    if (p.sceneView)
        p.sceneView->stepsChanged();
    transport::stepBack(p);
    return true;
}

void clearSequence(Entry &p)
{
    DeskState &d = desk();
    Cuelist &cuelist = p.cuelist;
    const int32_t steps = std::min(cuelist.stepCount(), cuelist.upperStep());
    const int32_t channels = std::min(d.channelCount, cuelist.levelChannels());
    for (int32_t j = 1; j <= steps; ++j) {
        for (int32_t c = 1; c <= channels; ++c)
            if (!d.spotlightChannel[c])
                cuelist.setLevel(c, j, 0);
        cuelist.setStepTime(j, 0);
        cuelist.setFadeUpTime(j, 0);
        cuelist.setFadeDownTime(j, 0);
        cuelist.setDelayUpTime(j, 0);
        cuelist.setDelayDownTime(j, 0);
        cuelist.setFollowTime(j, 0);
        cuelist.setSceneName(j, QString());
        cuelist.setCommand(j, QString());
        cuelist.setWaitForGo(j, false);
        cuelist.setNextScene(j, 0);
    }
    cuelist.setStepCount(0);
    cuelist.setCurrentStep(0);
    // The emptied steps hold only zeros now (a stand-alone channel's level stays): an
    // empty playback holds no levels.
    cuelist.releaseDarkSteps();
    p.engine.changeOption(&PlaybackOptions::fadeFromCurrentScene, false);
    p.sequenceFile.clear();
    p.engine.forgetBorrowedStep();
    p.blackoutReleased = true;
    p.recordPlusLast = false;
    p.priority = 5;
    // The cuelist's preset events go; the programming panel may still hold the old
    // collection, so a new one is made rather than the shared one emptied.
    p.presets.myEventCollection = std::make_shared<EventCollection>();
    p.live = false;
    p.altered = false;
}

QString currentSequence(const Entry &p, bool overRide)
{
    if (!overRide && p.engine.stopAndClearAfterFadeOut())
        return {};
    return p.sequenceFile;
}

QString liveAlias(const Entry &p)
{
    if (!p.altered && !p.live)
        return QStringLiteral("No");
    return p.liveName;
}

} // namespace quill::playbackentry

#include "cuelist/model/PlaybackTransportOps.h"

#include "cuelist/model/PlaybackEntryRelease.h"

#include "core/BasicNumbers.h"
#include "core/Cp1252.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "engine/model/OutputClock.h"
#include "platform/model/ColourNumber.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <utility>

namespace quill {
namespace {

// Unbound: a desk with no scheduler, no shape generator and no wing.
struct NoTransportDesk final : PlaybackTransportDesk {
    void recordTransport(const QString &) override { }
    bool liveLookUsable() override { return true; }
    void wingIndicatorsOff() override { }
};

PlaybackTransportDesk *boundDesk = nullptr;

void outOfRange()
{
    throw RangeError(QStringLiteral("Subscript out of range"));
}

void requireStep(const PlaybackSet::Entry &p, int32_t step)
{
    if (step < 0 || step > p.cuelist.upperStep())
        outOfRange();
}

// What the other shown playbacks of the set hold, asked from the newest down, and their
// priorities, for playback me.
class SetPlaybacks final : public OtherPlaybacks {
public:
    SetPlaybacks(const PlaybackSet &set, int32_t me)
        : set_(set)
        , me_(me)
    {
    }

    int32_t levelHeldFor(int32_t channel, bool &stacked) const override
    {
        return transport::levelHeldByOthers(set_, me_, channel, stacked);
    }

    int32_t priorityOf(int32_t playback) const override { return set_.priorityOf(playback); }

private:
    const PlaybackSet &set_;
    int32_t me_;
};

void takeClockInterval(PlaybackSet::Entry &p)
{
    p.engine.takeClockInterval(outputClock().timer().interval());
}

void showStepFades(PlaybackSet::Entry &p, const StepFades &fades)
{
    transport::keepStepFades(p, fades, p.transportView != nullptr);
    if (p.transportView)
        p.transportView->stepFadesComputed(fades);
}

void calculateStepFadeValues(PlaybackSet::Entry &p)
{
    takeClockInterval(p);
    showStepFades(p, p.engine.calculateStepFadeValues());
}

// The step advance, by the window with its neighbours, or by the engine alone.
void advanceStep(PlaybackSet::Entry &p, int32_t keepLevels)
{
    if (p.transportView) {
        p.transportView->advanceStep(keepLevels);
        return;
    }
    takeClockInterval(p);
    const StepAdvance r = p.engine.advanceStep(keepLevels);
    if (!r.error.isEmpty()) {
        outputClock().reportToOperator(
            QStringLiteral("Error in Sequence Step, Sequence Data has an Error") + r.error);
        p.engine.pause();
    }
}

// A new transition from the current step, cut at once: no follow, no delays; the step
// advance moves on from there.
void stepOnceFromHere(PlaybackSet::Entry &p)
{
    takeClockInterval(p);
    showStepFades(p, p.engine.cutFromCurrentStep());
    advanceStep(p, 0);
}

void showLiveFade(PlaybackSet::Entry &p, const LiveFade &fade)
{
    if (fade.fadesComputed)
        transport::keepStepFades(p, fade.fades, p.transportView != nullptr);
    if (p.transportView)
        p.transportView->liveFadeStarted(fade);
}

// The background a playback window is made with, which its blackout button shows until
// the first switch.
constexpr int32_t kWindowBackColour = rgbNumber(0x40, 0x40, 0x40);

// GO and Clear let go of whatever Pause held: the Pause buttons go grey, the panel's
// while the playback is the current one.
void releasePause(PlaybackSet::Entry &p)
{
    p.pauseHeld = false;
    if (p.transportView)
        p.transportView->pauseReleased();
    if (desk().currentPlayback == p.number)
        playbackTransportDesk().panelPauseShown(false);
}

} // namespace

PlaybackTransportDesk &playbackTransportDesk()
{
    static NoTransportDesk none;
    return boundDesk ? *boundDesk : none;
}

void bindPlaybackTransportDesk(PlaybackTransportDesk *desk)
{
    boundDesk = desk;
}

namespace transport {

void go(PlaybackSet::Entry &p)
{
    calculateStepFadeValues(p);
    // A playback that has not started, or stands on its last step, goes to step 1 from
    // whatever the stage shows now.
    if (p.cuelist.currentStep() == 0 || p.cuelist.currentStep() == p.cuelist.stepCount())
        fadeFromCurrent(p, 1, false, 0);
    p.engine.go();
    p.recordPlusLast = false;
    releasePause(p);
}

void stepForward(PlaybackSet::Entry &p)
{
    p.engine.holdAfterOneStep();
    p.recordPlusLast = false;
    stepOnceFromHere(p);
}

void stepBack(PlaybackSet::Entry &p)
{
    p.engine.holdAfterOneStep();
    p.recordPlusLast = false;
    Cuelist &c = p.cuelist;
    if (c.currentStep() >= 2 && c.currentStep() <= c.stepCount()) {
        const int32_t before = c.previousStep() - 1;
        requireStep(p, before);
        c.setCurrentStep(before);
        c.setNextStep(c.nextScene(before) > 0 ? c.nextScene(before) : c.previousStep());
    } else if (c.currentStep() == 1) {
        c.setNextStep(c.stepCount());
    } else {
        c.setCurrentStep(1);
        c.setNextStep(1);
    }
    // The step advance moves on from the step set here.
    stepOnceFromHere(p);
}

void toggleRun(PlaybackSet::Entry &p)
{
    if (p.engine.timerStatus() == -1)
        p.engine.pause();
    else
        p.engine.resume();
    p.pauseHeld = !p.engine.running();
    if (p.transportView)
        p.transportView->runToggled(p.engine.running());
    // The panel's Pause button follows every switch, whichever playback is current.
    playbackTransportDesk().panelPauseShown(p.pauseHeld);
}

void pause(PlaybackSet::Entry &p)
{
    toggleRun(p);
    // The file name is the text the scheduler's replay matches on, spelling included.
    playbackTransportDesk().recordTransport(QStringLiteral("Pause Playback"));
}

void stop(PlaybackSet::Entry &p)
{
    playbackTransportDesk().wingIndicatorsOff();
    p.engine.clear();
    p.recordPlusLast = false;
    if (p.transportView)
        p.transportView->cleared();
    playbackTransportDesk().panelStepCleared();
    // The output goes to rest; the dimmer stays where the operator put it.
    try {
        p.engine.restOwnedOutput();
    } catch (const std::exception &e) {
        outputClock().reportToOperator(QStringLiteral("clearValues: ") + describeError(e));
    }
    calculateStepFadeValues(p);
    p.engine.updateColorMixers();
    releasePause(p);
    playbackTransportDesk().recordTransport(QStringLiteral("Stop Playback"));
    // The rest and the fades from the slot before the first step may have left the
    // per-channel tables all zeros (a released cuelist always does): they go.
    p.engine.releaseIdleTables();
}

void blackout(
    PlaybackSet::Entry &p, bool forceStartState, bool theBlackoutState, bool bypassValues, bool bypassSwitch)
{
    try {
        // The panel's button takes the playback button's colour from before the switch,
        // which leaves it black while the playback is dark and white while it is lit.
        if (desk().currentPlayback == p.number)
            playbackTransportDesk().panelBlackoutShown(
                p.transportView ? p.transportView->blackoutColour() : blackoutColour(p));
        if (!bypassSwitch) {
            if (forceStartState)
                p.blackoutReleased = theBlackoutState;
            p.blackoutReleased = !p.blackoutReleased;
            p.blackoutSwitchedReleased = p.blackoutReleased;
            // The recorded row does what was pressed when the schedule plays it.
            playbackTransportDesk().recordTransport(p.blackoutReleased ? QStringLiteral("Restore Blackout")
                                                                       : QStringLiteral("Blackout Playback"));
        }
        if (p.transportView)
            p.transportView->blackoutTaken(!bypassSwitch);
        p.engine.applyBlackout(!p.blackoutReleased, bypassValues, SetPlaybacks(playbackSet(), p.number));
    } catch (const std::exception &e) {
        outputClock().reportToOperator(QStringLiteral(" Error in blackout: ") + describeError(e));
    }
}

void fadeFromCurrent(PlaybackSet::Entry &p, int32_t stepToFadeTo, bool realFade, int32_t borrowStep)
{
    takeClockInterval(p);
    // An error ends the fade silently; what was set before it stays.
    showLiveFade(p,
        p.engine.fadeFromCurrent(
            stepToFadeTo, realFade, borrowStep, playbackTransportDesk().liveLookUsable()));
}

void fadeFromCurrentOverride(PlaybackSet::Entry &p, int32_t stepToFadeTo)
{
    fadeFromCurrent(p, stepToFadeTo, true, stepToFadeTo - 1);
}

// ---- the step advance ----

StepAdvance takeNextStep(PlaybackSet::Entry &p, int32_t keepLevels)
{
    takeClockInterval(p);
    StepAdvance r = p.engine.advanceStep(keepLevels);
    if (r.lengthsComputed)
        p.fadeLengthsShown
            = std::pair {basic::clng(p.engine.fadeUpTicks()), basic::clng(p.engine.fadeDownTicks())};
    if (r.levelsWritten) {
        // The submaster panel remembers the step's stored levels, whoever owns the
        // channels (its memories check their range and may fail the step change); the
        // grand master takes those of the channels this playback owns as their base levels.
        const int32_t *levels = std::as_const(p.cuelist).levelRow(p.cuelist.currentStep());
        playbackTransportDesk().takeStepMemories(levels, std::max(desk().channelCount, 0));
        playbackTransportDesk().takeStepBaseLevels(p.number, levels);
    }
    if (!r.fadeError.isEmpty())
        logFadeError(p, r.fadeError, r.fadeErrorSource);
    return r;
}

void runStepCommand(PlaybackSet::Entry &p)
{
    if (p.engine.timerStatus() != -1)
        return;
    const int32_t c = p.cuelist.currentStep();
    requireStep(p, c);
    if (p.cuelist.hasCommand(c))
        playbackTransportDesk().runStepCommand(p.cuelist.command(c), p.number, p.sequenceFile);
}

void advanceStep(PlaybackSet::Entry &p, int32_t keepLevels)
{
    try {
        const StepAdvance r = takeNextStep(p, keepLevels);
        if (!r.error.isEmpty())
            throw DeskError(r.error);
        if (p.engine.recordingScene())
            p.engine.endSceneRecording();
        p.engine.updateColorMixers();
        p.engine.gridStepTaken();
        runStepCommand(p);
    } catch (const std::exception &e) {
        // This can arise inside the output tick, where nothing may wait on a dialog.
        outputClock().reportToOperator(
            QStringLiteral("Error in Sequence Step, Sequence Data has an Error") + describeError(e));
        p.engine.pause();
    }
}

void playOnByItself(PlaybackSet::Entry &p, const TickResult &result)
{
    if (!result.error.isEmpty())
        logFadeError(p, result.error, result.errorSource);
    else
        endFadeErrorRepeats(p);
    if (result.fadeOutEnded) {
        playbackentry::endFadeOut(p);
        return;
    }
    if (result.transitionEnded) {
        advanceStep(p, 0);
        p.engine.finishTransition();
    }
}

// ---- the fade error log ----

namespace {

void appendToFadeErrorLog(const QString &line)
{
    // Past its cap the log takes nothing more: a fault left running all night must not fill the disk.
    constexpr qint64 fadeErrorLogCap = 1024 * 1024;
    const QByteArray bytes = cp1252::encode(line + QStringLiteral("\r\n"));
    // A log grows a line at a time: appending leaves the earlier lines as they were.
    QFile file(paths::inProgramFolder(QStringLiteral("fadeErrorLog.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.size() + bytes.size() <= fadeErrorLogCap)
        file.write(bytes);
}

} // namespace

void logFadeError(PlaybackSet::Entry &p, const QString &description, const QString &source)
{
    const QString line = QString::number(p.cuelist.currentStep()) + QStringLiteral(" ,") + p.sequenceFile
        + QStringLiteral(",") + description + QStringLiteral(",") + QString::number(p.engine.dimmerValue())
        + QStringLiteral(",") + source;
    if (line == p.lastFadeErrorLine) {
        ++p.fadeErrorRepeats;
        return;
    }
    endFadeErrorRepeats(p);
    p.lastFadeErrorLine = line;
    appendToFadeErrorLog(line);
}

void endFadeErrorRepeats(PlaybackSet::Entry &p)
{
    if (p.fadeErrorRepeats > 0)
        appendToFadeErrorLog(
            p.lastFadeErrorLine + QStringLiteral(" (repeated %1 times)").arg(p.fadeErrorRepeats));
    p.fadeErrorRepeats = 0;
    p.lastFadeErrorLine.clear();
}

void fadeOut(PlaybackSet::Entry &p, bool &realFade, int32_t borrowStep)
{
    takeClockInterval(p);
    const LiveFade fade
        = p.engine.fadeOutFromCurrent(realFade, borrowStep, SetPlaybacks(playbackSet(), p.number));
    showLiveFade(p, fade);
    if (!fade.error.isEmpty())
        outputClock().reportToOperator(QStringLiteral(" Fade From ") + fade.error);
}

void setCurrentStep(PlaybackSet::Entry &p, int32_t step)
{
    p.cuelist.setCurrentStep(step);
    showOnPanel(p);
    if (p.transportView)
        p.transportView->currentStepSet();
}

void releaseLoneChannels(const PlaybackSet::Entry &p)
{
    DeskState &d = desk();
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        if (std::as_const(d).channelAttribute[c] != QLatin1String("none")
            && d.channelOwnerPlayback[c] == p.number && d.loneChannel[c])
            d.loneChannel[c] = false;
    }
}

bool running(const PlaybackSet::Entry &p)
{
    return p.engine.running();
}

bool fadingOut(const PlaybackSet::Entry &p)
{
    return p.engine.stopAndClearAfterFadeOut();
}

void keepStepFades(PlaybackSet::Entry &p, const StepFades &fades, bool shownByAWindow)
{
    if (fades.lengthsComputed)
        p.fadeLengthsShown = std::pair {basic::clng(fades.fadeUpTicks), basic::clng(fades.fadeDownTicks)};
    if (!shownByAWindow && !fades.error.isEmpty())
        logFadeError(p, fades.error, fades.errorSource);
}

void showOnPanel(PlaybackSet::Entry &p)
{
    if (!p.transportView && desk().currentPlayback == p.number)
        playbackTransportDesk().panelShowsPlayback(p);
}

int32_t blackoutColour(const PlaybackSet::Entry &p)
{
    if (!p.blackoutSwitchedReleased)
        return kWindowBackColour;
    return *p.blackoutSwitchedReleased ? rgbNumber(0, 0, 0) : rgbNumber(255, 255, 255);
}

bool shown(const PlaybackSet::Entry &p)
{
    return p.transportView && p.transportView->shown();
}

int32_t firstShownPlayback(const PlaybackSet &set)
{
    for (size_t i = 0; i < set.size(); ++i) {
        const std::shared_ptr<PlaybackSet::Entry> p = set.shared(i);
        if (p && shown(*p))
            return p->number == 0 ? 1 : p->number;
    }
    return 1;
}

void markRunningSequence(const PlaybackSet::Entry &p, const QString &sequence)
{
    if (p.transportView)
        p.transportView->runningSequenceMarked(sequence);
}

void sequenceLoaded(const PlaybackSet::Entry &p)
{
    if (p.transportView)
        p.transportView->sequenceLoaded();
}

int32_t currentStepLevel(const PlaybackSet::Entry &p, int32_t channel)
{
    if (channel < 1 || channel > desk().channelCount || channel > p.engine.channels()
        || channel > p.cuelist.levelChannels())
        outOfRange();
    if (!p.cuelist.inSequence(channel))
        return -1;
    requireStep(p, p.cuelist.currentStep());
    return p.cuelist.level(channel, p.cuelist.currentStep());
}

int32_t levelHeldByOthers(const PlaybackSet &set, int32_t me, int32_t channel, bool &stacked)
{
    for (size_t i = set.size(); i >= 1; --i) {
        const std::shared_ptr<PlaybackSet::Entry> other = set.shared(i - 1);
        if (!other || other->number == me || !shown(*other))
            continue;
        const int32_t level = currentStepLevel(*other, channel);
        if (level >= 0) {
            stacked = true;
            return level;
        }
        stacked = false;
    }
    return -1;
}

std::vector<std::shared_ptr<PlaybackSet::Entry>> withNumber(const PlaybackSet &set, int32_t playbackNumber)
{
    std::vector<std::shared_ptr<PlaybackSet::Entry>> found;
    for (size_t i = 0; i < set.size(); ++i) {
        if (std::shared_ptr<PlaybackSet::Entry> e = set.shared(i); e && e->number == playbackNumber)
            found.push_back(std::move(e));
    }
    return found;
}

void MasterPause::press(const PlaybackSet &set)
{
    // A plain toggle of every engine would start the playbacks that stood stopped (loaded
    // cues, a sequence stopped by hand): the pause only ever stops what runs, and gives back
    // exactly what it stopped.
    bool anyRunning = false;
    for (size_t i = 0; i < set.size(); ++i) {
        const std::shared_ptr<PlaybackSet::Entry> e = set.shared(i);
        if (!e || !running(*e))
            continue;
        anyRunning = true;
        paused_.push_back({e, e->sequenceFile});
        toggleRun(*e);
    }
    if (anyRunning)
        return;
    const std::vector<Paused> paused = std::exchange(paused_, {});
    for (const Paused &held : paused) {
        const std::shared_ptr<PlaybackSet::Entry> e = held.playback.lock();
        if (!e || running(*e) || e->sequenceFile != held.sequence)
            continue;
        // One the set no longer runs has ended with its playback.
        bool inSet = false;
        for (size_t i = 0; i < set.size() && !inSet; ++i)
            inSet = set.shared(i) == e;
        if (inSet)
            toggleRun(*e);
    }
}

} // namespace transport
} // namespace quill

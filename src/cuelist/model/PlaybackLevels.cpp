#include "cuelist/model/PlaybackLevels.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequencePanel.h"
#include "engine/model/OutputClock.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace quill {
namespace {

const FadeTimeDesk *boundDesk = nullptr;

// From this tempo on the fade-time fader no longer reseeds the tap tempo: a fade that
// short is not taken for a beat.
constexpr int32_t kTapResetLimitBpm = 225;

[[noreturn]] void outOfRange()
{
    throw RangeError(QStringLiteral("Subscript out of range"));
}

void requireStep(const PlaybackSet::Entry &p, int32_t step)
{
    if (step < 0 || step > p.cuelist.upperStep())
        outOfRange();
}

void requireChannel(const PlaybackSet::Entry &p, int32_t channel)
{
    if (channel < 1 || channel > desk().channelCount || channel > p.engine.channels()
        || channel > p.cuelist.levelChannels())
        outOfRange();
}

void markAltered(PlaybackSet::Entry &p)
{
    if (p.sequenceFile.isEmpty())
        return;
    p.altered = true;
    p.liveName = libParsePath::getPathPart(paths::toStored(p.sequenceFile), 4);
}

bool audioTrigger(const PlaybackSet::Entry &p)
{
    return p.triggerOption == 2;
}

// The lengths of the current step's transition and its increments, counted in the output
// clock's ticks, shown where the playback is shown.
StepFades computeStepFades(PlaybackSet::Entry &p)
{
    p.engine.takeClockInterval(outputClock().timer().interval());
    StepFades fades = p.engine.calculateStepFadeValues();
    transport::keepStepFades(p, fades, p.levelView != nullptr);
    if (p.levelView)
        p.levelView->stepFadesComputed(fades);
    return fades;
}

// The fader stands at the value, shown where the playback is shown.
void placeFader(PlaybackSet::Entry &p, int32_t value)
{
    p.fadeTimeFader = std::clamp(value, 0, playbacklevels::kFadeTimeFaderLongest);
    if (p.levelView)
        p.levelView->fadeTimeFaderShown(p.fadeTimeFader);
}

// Five steps of the fader in the direction, as the desk's fade keys move it.
bool stepFader(PlaybackSet::Entry &p, int32_t by)
{
    const int32_t value = p.fadeTimeFader;
    if (by > 0 ? value + 10 >= playbacklevels::kFadeTimeFaderLongest : value - 10 <= 0)
        return false;
    placeFader(p, value + by);
    p.engine.changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    playbacklevels::applyFadeTimeFader(p);
    transport::showOnPanel(p);
    if (p.levelView)
        p.levelView->fadeTimeFaderSet();
    return true;
}

// The text of a time box as a Single; a text that is not a number is refused as a type
// mismatch.
float singleFromText(const QString &text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    if (!ok)
        throw DeskError(QStringLiteral("Type mismatch"));
    return value;
}

} // namespace

void bindFadeTimeDesk(const FadeTimeDesk *desk)
{
    boundDesk = desk;
}

namespace playbacklevels {

// ---- the dimmer and the masters ----

void setDimmer(PlaybackSet::Entry &p, int32_t value)
{
    p.engine.dimmerMoved(value);
    if (p.levelView)
        p.levelView->dimmerShown(value);
    // A playback that has not started its cuelist keeps its output; its start uses the
    // new factor.
    if (p.cuelist.currentStep() == 0)
        return;
    p.engine.rescaleOwnedOutput();
    p.engine.updateColorMixers();
}

void moveDimmer(PlaybackSet::Entry &p, int32_t value)
{
    p.engine.dimmerMoved(value);
}

void takeGrandMaster(PlaybackSet::Entry &p, int32_t value)
{
    p.engine.grandMasterMoved(value);
    p.engine.rescaleOwnedOutput();
    p.engine.updateColorMixers();
}

void takeMasterDimmer(PlaybackSet::Entry &p, int32_t value)
{
    // The grand master window has written the dimmer channels itself; the engine keeps
    // them under the fader from its next write on.
    p.engine.masterDimmerMoved(value);
}

void updateColorMixers(PlaybackSet::Entry &p)
{
    p.engine.updateColorMixers();
}

// ---- the master fade-time fader ----

void setFadeTimeFader(PlaybackSet::Entry &p, int32_t value)
{
    placeFader(p, value);
    applyFadeTimeFader(p);
}

void applyFadeTimeFader(PlaybackSet::Entry &p)
{
    Cuelist &cuelist = p.cuelist;
    PlaybackEngine &engine = p.engine;
    if (cuelist.currentStep() == 0)
        return;
    // Single precision throughout, as the times are stored; t = 3 x V / M seconds, so the
    // output interval cancels out (an interval not yet set cannot divide).
    const auto interval = static_cast<float>(outputClock().timer().interval());
    const auto minimum = static_cast<float>(kFadeTimeFaderLongest);
    const auto value = static_cast<float>(p.fadeTimeFader);
    float t = 0.0f;
    if (interval > 0.0f) {
        const float perTick = interval / (minimum / 3.0f);
        t = value * perTick / interval;
    } else {
        t = 3.0f * value / minimum;
    }
    FadeTimeTaken taken;
    taken.fadeTime = static_cast<float>(basic::roundHalfEven(static_cast<double>(t) * 100.0) / 100.0);
    const bool running = engine.timerStatus() == -1;

    if (!running) {
        if (cuelist.currentStep() > 0 && cuelist.currentStep() <= cuelist.upperStep()) {
            cuelist.setFadeUpTime(cuelist.currentStep(), taken.fadeTime);
            cuelist.setFadeDownTime(cuelist.currentStep(), taken.fadeTime);
        }
    } else {
        const bool panelFadeHeld = boundDesk && boundDesk->panelFadeHeld();
        const int32_t last = std::min(cuelist.stepCount() + 1, cuelist.upperStep());
        for (int32_t s = 1; s <= last; ++s) {
            cuelist.setFadeDownTime(s, taken.fadeTime);
            cuelist.setFadeUpTime(s, taken.fadeTime);
            if (panelFadeHeld) {
                cuelist.setStoredFadeDownTime(s, taken.fadeTime);
                cuelist.setStoredFadeUpTime(s, taken.fadeTime);
            }
        }
    }

    // With the sequence's own times in force the stored times go back into the active
    // ones: the fader then changes the cuelist only while the panel's fade is held.
    if (running && engine.useSequenceFadeTime() && !audioTrigger(p))
        useSequenceFadeTime(p, true);

    taken.fades = computeStepFades(p);

    // The tempo at which one fade lasts one beat (the small addend keeps a fade of 0 from
    // dividing by zero: it reads 600000).
    taken.bpm = static_cast<int32_t>(basic::roundHalfEven(60.0 / (static_cast<double>(t) + 0.0001)));
    if (taken.bpm < kTapResetLimitBpm)
        p.tapTempo.resetBPM(static_cast<float>(taken.bpm));

    // A new fade time finishes the fades of a running transition: the next tick writes
    // their targets and the next transition fades with the new time. A stopped playback
    // keeps its counts, so that its next GO fades rather than cuts.
    if (running)
        engine.finishFades();
    transport::showOnPanel(p);
    if (p.levelView)
        p.levelView->fadeTimeTaken(taken);
}

void setFadeTimeFaderFromDesk(PlaybackSet::Entry &p, int32_t value)
{
    setFadeTimeFader(p, value);
    transport::showOnPanel(p);
    if (p.levelView)
        p.levelView->fadeTimeFaderSet();
}

bool raiseFadeTimeFader(PlaybackSet::Entry &p)
{
    return stepFader(p, 5);
}

bool lowerFadeTimeFader(PlaybackSet::Entry &p)
{
    return stepFader(p, -5);
}

void takeTempo(PlaybackSet::Entry &p, int32_t bpm)
{
    if (bpm == 0)
        return;
    try {
        // A tempo reaches a playback only on Audio, or on every playback with "Global".
        if (!audioTrigger(p) && !(boundDesk && boundDesk->tempoReachesEveryPlayback()))
            return;
        const double minimum = kFadeTimeFaderLongest;
        const int32_t v = std::min(
            static_cast<int32_t>(basic::roundHalfEven(60.0 / bpm * minimum / 3.0)), kFadeTimeFaderLongest);
        if (v != p.fadeTimeFader || p.applyBpmFadeTime) {
            p.engine.changeOption(&PlaybackOptions::useSequenceFadeTime, false);
            // A fader that already stands there does not move, but a playback just
            // switched to Audio must still take the tempo's fade time; one that would
            // move past its end stands at the end.
            const bool differs = v != p.fadeTimeFader;
            const int32_t before = p.fadeTimeFader;
            placeFader(p, v);
            if (p.fadeTimeFader != before || !differs)
                applyFadeTimeFader(p);
            p.applyBpmFadeTime = false;
        }
        p.tapTempo.resetBPM(static_cast<float>(bpm));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error setting fadetime:") + QString::fromUtf8(e.what()));
    }
}

void tapTempo(PlaybackSet::Entry &p)
{
    clsBpmTimer &tempo = p.tapTempo;
    tempo.beatPressed();
    const int32_t bpm = tempo.myBpm();
    if (p.levelView)
        p.levelView->tempoTapped(bpm);
    // No tempo: nothing to divide by.
    if (bpm <= 0)
        return;
    const double v = basic::roundHalfEven(kFadeTimeFaderLongest / 3.0 * (60.0 / bpm));
    const auto value = static_cast<int32_t>(std::min(v, static_cast<double>(kFadeTimeFaderLongest)));
    // As the fader's own move: a fader that stands there already takes nothing.
    if (value != p.fadeTimeFader)
        setFadeTimeFader(p, value);
    if (p.engine.useSequenceFadeTime() && p.engine.timerStatus() == -1)
        useSequenceFadeTime(p, false);
    computeStepFades(p);
}

void takeBeat(PlaybackSet::Entry &p, bool fromMain)
{
    if (!fromMain && !audioTrigger(p))
        return;
    tapTempo(p);
    transport::showOnPanel(p);
    if (p.levelView)
        p.levelView->fadeTimeFaderSet();
}

void useSequenceFadeTime(PlaybackSet::Entry &p, bool own)
{
    p.engine.changeOption(&PlaybackOptions::useSequenceFadeTime, own);
    if (own)
        PlaybackSet::useStoredFadeTimes(p);
    // What shows the playback shows the choice; without the steps' own times the steps
    // take the fader's.
    if (p.handler)
        p.handler->sequenceFadeTimeTaken(own);
    else if (!own)
        applyFadeTimeFader(p);
}

// ---- the times of the steps ----

StepTimes stepTimes(const PlaybackSet::Entry &p, int32_t step)
{
    requireStep(p, step);
    const Cuelist &c = p.cuelist;
    return StepTimes {c.fadeUpTime(step), c.fadeDownTime(step), c.delayDownTime(step), c.delayUpTime(step),
        c.followTime(step)};
}

void takeStepTimes(PlaybackSet::Entry &p, int32_t &step, const StepTimes &times)
{
    if (step == 0)
        step = p.cuelist.currentStep();
    requireStep(p, step);
    Cuelist &c = p.cuelist;
    c.setFadeUpTime(step, times.fadeUp);
    c.setFadeDownTime(step, times.fadeDown);
    c.setDelayDownTime(step, times.delayDown);
    c.setDelayUpTime(step, times.delayUp);
    c.setFollowTime(step, times.follow);
}

void setEveryStepTime(PlaybackSet::Entry &p, int32_t box, const QString &text)
{
    if (box < 0 || box > 4)
        return;
    const float value = singleFromText(text);
    Cuelist &c = p.cuelist;
    const int32_t last = c.stepCount() + 1;
    requireStep(p, last);
    for (int32_t s = 1; s <= last; ++s) {
        switch (box) {
        case 0:
            c.setFadeUpTime(s, value);
            c.setStoredFadeUpTime(s, value);
            break;
        case 1:
            c.setFadeDownTime(s, value);
            c.setStoredFadeDownTime(s, value);
            break;
        case 2:
            c.setDelayUpTime(s, value);
            break;
        case 3:
            c.setDelayDownTime(s, value);
            break;
        default:
            c.setFollowTime(s, value);
            break;
        }
    }
}

QString panelTimeText(int32_t box)
{
    return boundDesk ? boundDesk->panelTimeText(box) : QString();
}

// ---- motion fade and the fade from the current look ----

void setUseMotionfade(PlaybackSet::Entry &p, bool on)
{
    p.engine.changeOption(&PlaybackOptions::useMotionfade, on);
    // The window shows its own box; the panel's "  Fade Scenes" box follows with or
    // without a window.
    if (p.handler)
        p.handler->motionfadeTaken(on);
    sequencePanel().showMotionFade(on);
}

void overrideCrossFadeTimes(PlaybackSet::Entry &p, float time)
{
    PlaybackOptions options = p.engine.options();
    if (time > 0) {
        options.fadeFromCurrentFadeDownTime = time;
        options.fadeFromCurrentFadeUpTime = time;
        options.overRideCrossFadeTimes = true;
    } else {
        options.overRideCrossFadeTimes = false;
    }
    p.engine.applyOptions(options);
}

// ---- the manual crossfader ----

void crossfadeTo(PlaybackSet::Entry &p, float position)
{
    PlaybackEngine &engine = p.engine;
    const auto wholeTicks = [](float ticks) {
        const double r = basic::roundHalfEven(static_cast<double>(ticks));
        return r > 0 ? static_cast<int32_t>(std::min(r, double(INT32_MAX - 1))) : 0;
    };
    // Each fade's length as its slider spans it; the count stays on it.
    const auto [upLength, downLength] = p.levelView ? p.levelView->fadeLengthsShown()
        : p.fadeLengthsShown
        ? *p.fadeLengthsShown
        : std::pair {wholeTicks(engine.fadeUpTicks()), wholeTicks(engine.fadeDownTicks())};
    const auto countAt = [position](int32_t length) {
        return std::clamp(basic::clng(double(length) * double(position)), 0, std::max(length, 0));
    };
    const int32_t up = countAt(upLength);
    const int32_t down = countAt(downLength);
    if (engine.scrubFade(true, up))
        engine.updateColorMixers();
    if (engine.scrubFade(false, down))
        engine.updateColorMixers();
    if (p.levelView)
        p.levelView->crossfadeShown(up, down);
}

void holdUnderCrossfader(PlaybackSet::Entry &p, bool held)
{
    PlaybackEngine &engine = p.engine;
    if (held == engine.manualCrossfade())
        return;
    engine.holdUnderCrossfader(held);
    if (held)
        return;
    // The fader let go of a transition half done: a stopped playback moves on to the step
    // it was fading to, and the rest of the fade is cut.
    if (engine.timerStatus() == 0) {
        if (p.levelView) {
            p.levelView->advanceStepShown();
        } else {
            engine.takeClockInterval(outputClock().timer().interval());
            engine.advanceStep(0);
        }
    }
    engine.finishFades();
}

// ---- the panel's times into the steps ----

PanelTimes panelTimes()
{
    const auto box = [](int32_t i) { return basic::val(panelTimeText(i)); };
    return PanelTimes {static_cast<float>(box(0)), static_cast<float>(box(1)), static_cast<float>(box(2)),
        static_cast<float>(box(3)), static_cast<float>(box(4)), box(5)};
}

void takePanelTimes(PlaybackSet::Entry &p, bool allSteps, const PanelTimes &t)
{
    Cuelist &c = p.cuelist;
    const bool setNext = t.nextScene > -1 && p.engine.timerStatus() == 0;
    const auto nextScene = static_cast<int32_t>(
        std::clamp(basic::roundHalfEven(t.nextScene), double(INT32_MIN), double(INT32_MAX)));
    const int32_t upper = c.upperStep();
    const int32_t first = allSteps ? 0 : c.currentStep();
    const int32_t last = allSteps ? c.stepCount() : c.currentStep();
    const auto writeTimes = [&](int32_t i) {
        c.setStoredFadeUpTime(i, t.fadeUp);
        c.setFadeUpTime(i, t.fadeUp);
        c.setStoredFadeDownTime(i, t.fadeDown);
        c.setFadeDownTime(i, t.fadeDown);
        c.setDelayUpTime(i, t.delayUp);
        c.setDelayDownTime(i, t.delayDown);
        c.setFollowTime(i, t.follow);
    };
    for (int32_t i = std::max(first, 0); i <= last; ++i) {
        if (i > c.stepCount() || i >= upper - 1)
            continue;
        writeTimes(i);
        if (setNext)
            c.setNextScene(i, nextScene);
        if (c.sceneName(i).isEmpty())
            c.setSceneName(i, QStringLiteral("Scene ") + QString::number(i));
        // A step being recorded as a new one gets the same times as the step it follows.
        if (p.engine.recordingScene())
            writeTimes(i + 1);
    }
}

// ---- one channel and the movement ----

void moveChannel(PlaybackSet::Entry &p, int32_t channel, int32_t increment)
{
    requireChannel(p, channel);
    Cuelist &c = p.cuelist;
    if (p.engine.timerStatus() == -1) {
        requireStep(p, c.stepCount());
        for (int32_t s = 1; s <= c.stepCount(); ++s) {
            const int32_t v = std::clamp(c.level(channel, s) + increment, 0, 255);
            c.setLevel(channel, s, v);
            if (s == c.currentStep())
                p.engine.takeLevel(channel, float(v));
        }
    }
    p.engine.restartFades();
    computeStepFades(p);
    markAltered(p);
}

MovementRange movementRange(const PlaybackSet::Entry &p, int32_t fixture)
{
    const DeskState &d = desk();
    const Cuelist &cuelist = p.cuelist;
    // A fixture number outside the tables, or a channel outside the cuelist, counts as a
    // fixture without that channel: the callers place a marker, nothing more.
    auto channelOf = [&](const Table<int16_t> &table) -> int32_t {
        if (fixture < 1 || fixture > table.upper())
            return 0;
        const int32_t c = table[fixture];
        return c >= 1 && c <= cuelist.levelChannels() ? c : 0;
    };
    const int32_t lastStep = std::min(cuelist.stepCount(), cuelist.upperStep());
    auto scan = [&](int32_t channel, int16_t &high, int16_t &low, int16_t &centre) {
        int32_t h = 0;
        int32_t l = 255;
        bool found = false;
        if (channel != 0) {
            for (int32_t s = 1; s <= lastStep; ++s) {
                const int32_t v = cuelist.level(channel, s);
                if (v > h)
                    h = v;
                if (v < l) {
                    l = v;
                    found = true;
                }
            }
        }
        if (!found)
            l = 0;
        high = static_cast<int16_t>(h);
        low = static_cast<int16_t>(l);
        centre = static_cast<int16_t>(basic::roundHalfEven((h - l) / 2.0 + l));
    };
    MovementRange r;
    scan(channelOf(d.fixturePanChannel), r.highPan, r.lowPan, r.panCenter);
    scan(channelOf(d.fixtureTiltChannel), r.highTilt, r.lowTilt, r.tiltCenter);
    return r;
}

} // namespace playbacklevels
} // namespace quill

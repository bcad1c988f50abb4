// The playback's engine: one tick of its transition (follow, delays, fades), the channel
// loop that fades and writes the channels it owns, the step advance with the fade
// computation of the next transition, and the colour mixers' display colours.
//
// The tick runs inside the output clock's tick for every running playback, so the
// channel loop is written for speed: raw table pointers taken once after the sizes were
// checked, invariants hoisted, cheap flags tested first, nothing allocated.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/Cp1252.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "cuelist/clsEventEngine.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "masters/Submaster.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace quill {

namespace {

const QString kApplyFadeTickSource = QStringLiteral("frmPlayBackControl.applyFadeTick");
const QString kStepFadeSource = QStringLiteral("frmPlayBackControl.calculateStepFadeValues");

[[noreturn]] void subscriptOutOfRange()
{
    throw RangeError(QStringLiteral("Subscript out of range"));
}

// Index i of a table, checked in every build: a bad index is an error of the operation,
// not a write over the neighbouring memory.
template<class T> T &at(Table<T> &t, int i)
{
    if (i < 0 || i > t.upper())
        subscriptOutOfRange();
    return t.data()[i];
}
template<class T> const T &at(const Table<T> &t, int i)
{
    if (i < 0 || i > t.upper())
        subscriptOutOfRange();
    return t.data()[i];
}

// A step of the cuelist's tables, checked in every build like at().
int32_t checkedStep(const Cuelist &cuelist, int32_t step)
{
    if (step < 0 || step > cuelist.upperStep())
        subscriptOutOfRange();
    return step;
}

bool isNoneText(const QString &attribute)
{
    return QStringView(attribute) == QStringView(u"none");
}

// Size first: almost every patched channel fails here without looking at the text.
inline bool isFree(const QString &attribute)
{
    return attribute.size() == 4 && isNoneText(attribute);
}

// What a DMX slot can hold. NaN gives 0.
int32_t clampLevel(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<int32_t>(v);
}

// The playback dimmer and grand master as one factor (Single, as the desk keeps it).
float masterDimmerFactor(int32_t dimmerValue)
{
    const double gm = frmPageSubmasters::instance().grandMasterValue();
    return static_cast<float>(gm / 100.0 * dimmerValue / 100.0);
}

// A slider shows a count; a count that runs past the slider's range (or is run out)
// shows as the end of the range.
void showCount(Slider *slider, const TickCounter &counter)
{
    const int32_t lo = std::min(slider->Min(), slider->Max());
    const int32_t hi = std::max(slider->Min(), slider->Max());
    slider->setValueTo(std::clamp(counter.shown(), lo, hi));
}

// Only blanks count as an empty command.
bool hasCommand(const QString &command)
{
    return std::any_of(command.cbegin(), command.cend(), [](QChar ch) { return ch != u' '; });
}

// Writes the colour as decimal text into a channel's colour text. The text is written
// into the cell's own buffer, and only when it changes, so that the colours of a fade
// cost no allocation tick after tick.
void storeColourText(QString &cell, int32_t colour)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, colour);
    const auto length = static_cast<qsizetype>(result.ptr - buffer);
    // Compared by hand: a handful of digits, far below the cost of a general compare.
    if (cell.size() == length) {
        const QChar *now = cell.constData();
        qsizetype i = 0;
        while (i < length && now[i].unicode() == char16_t(buffer[i]))
            ++i;
        if (i == length)
            return;
    }
    cell.resize(length);
    QChar *out = cell.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(buffer[i]);
}

int32_t colourComponent(int32_t level)
{
    return std::clamp(level, 0, 255);
}

// The levels written into dmxLevels for one tick at one dimmer factor. Both tables hold
// whole(k x factor) for k = 0..255, clamped into a slot; a running level is a Single
// times the Single factor, a stored step level a Long times it (computed in double).
struct ScaledLevels {
    std::array<int32_t, 256> running {};
    std::array<int32_t, 256> stored {};
    float factor = 1.0f;

    void fill(float f)
    {
        factor = f;
        if (f == 1.0f) {
            // Both masters full, the usual case: no rounding to do.
            for (int32_t k = 0; k < 256; ++k)
                running[size_t(k)] = stored[size_t(k)] = k;
            return;
        }
        for (int32_t k = 0; k < 256; ++k) {
            const double single = double(float(k) * f);
            const double full = double(k) * double(f);
            running[size_t(k)] = clampLevel(basic::roundHalfEven(single));
            stored[size_t(k)] = single == full ? running[size_t(k)] : clampLevel(basic::roundHalfEven(full));
        }
    }

    // A running level: its integer part (cut toward zero), scaled or not, in a slot.
    int32_t fromRunning(float r, bool scaled) const
    {
        if (r > -1.0f && r < 256.0f) {
            const auto k = static_cast<int32_t>(r);
            return scaled ? running[size_t(k)] : k;
        }
        return runningBeyondSlot(r, scaled);
    }

    // A stored step level, scaled or not, in a slot.
    int32_t fromStored(int32_t level, bool scaled) const
    {
        if (level >= 0 && level <= 255)
            return scaled ? stored[size_t(level)] : level;
        return storedBeyondSlot(level, scaled);
    }

    [[gnu::noinline]] int32_t runningBeyondSlot(float r, bool scaled) const
    {
        if (std::isnan(r))
            return 0;
        const float whole = std::trunc(r);
        return clampLevel(scaled ? basic::roundHalfEven(double(whole * factor)) : double(whole));
    }
    [[gnu::noinline]] int32_t storedBeyondSlot(int32_t level, bool scaled) const
    {
        return clampLevel(scaled ? basic::roundHalfEven(double(level) * double(factor)) : double(level));
    }
};

// One tick's channel loop: the tables it walks (checked to hold every channel) and the
// state of the transition, fixed for the whole pass.
struct FadePass {
    int32_t channels = 0;
    const QString *attribute = nullptr;
    const bool *lone = nullptr;
    const bool *spotlight = nullptr;
    const bool *fade = nullptr;
    const bool *fadeOut = nullptr;
    const int16_t *owner = nullptr;
    int32_t *dmx = nullptr;
    float *running = nullptr;
    const float *upBy = nullptr;
    const float *downBy = nullptr;
    const bool *stacked = nullptr;
    const int32_t *target = nullptr; // the levels of nextStep
    int32_t me = 0;
    bool downOpen = false; // the delay-down has run out
    bool upOpen = false;
    bool downRunning = false; // the fade-down still counts
    bool upRunning = false;
};

// Levels beyond a slot (a capture at a low dimmer stores more than 255) are kept as they
// are in the running levels, which are before the dimmer; only what goes into dmxLevels
// is brought into 0..255. Playing decides the write rules: while a fade-out-and-clear
// runs, levels go out without the dimmer.
// Kept out of line: the loop gets the registers to itself.
template<bool Playing> [[gnu::noinline]] void fadeChannels(const FadePass &p, const ScaledLevels &scaled)
{
    const int32_t channels = p.channels;
    const QString *const attribute = p.attribute;
    const bool *const lone = p.lone;
    const bool *const spotlight = p.spotlight;
    const bool *const fade = p.fade;
    const bool *const fadeOut = p.fadeOut;
    const int16_t *const owner = p.owner;
    int32_t *const dmx = p.dmx;
    float *const running = p.running;
    const float *const upBy = p.upBy;
    const float *const downBy = p.downBy;
    const bool *const stacked = p.stacked;
    const int32_t *const target = p.target;
    const int32_t me = p.me;
    const bool downOpen = p.downOpen;
    const bool upOpen = p.upOpen;
    const bool downRunning = p.downRunning;
    const bool upRunning = p.upRunning;

    for (int32_t c = 1; c <= channels; ++c) {
        if (!fade[c] | lone[c] | spotlight[c])
            continue;
        if (isFree(attribute[c]))
            continue;
        const float down = downBy[c];
        bool moving;
        if (down > 0.0f && downOpen) {
            moving = downRunning;
            if (moving)
                running[c] -= down;
        } else if (down == 0.0f && upOpen) {
            moving = upRunning;
            if (moving)
                running[c] += std::fabs(upBy[c]);
        } else {
            // Going down while its delay-down runs, or waiting for the delay-up.
            continue;
        }
        // The running level moves whoever owns the channel; only the owner writes.
        if (owner[c] != me)
            continue;
        if constexpr (Playing) {
            dmx[c] = moving ? scaled.fromRunning(running[c], fadeOut[c])
                            : scaled.fromStored(target[c], fadeOut[c]);
        } else if (moving) {
            // A channel without a fader level only where another playback holds a level.
            if (fadeOut[c] || stacked[c])
                dmx[c] = scaled.fromRunning(running[c], false);
        } else {
            dmx[c] = scaled.fromStored(target[c], false);
        }
    }
}

// The middle of a crossfade, the tick the desk spends most time in: both delays over,
// both fades counting, the dimmer applied. The same rules as fadeChannels<true> with the
// transition's state folded in: every faded channel moves and its owner writes it.
[[gnu::noinline]] void fadeChannelsMidCrossfade(const FadePass &p, const ScaledLevels &scaled)
{
    const int32_t channels = p.channels;
    const QString *const attribute = p.attribute;
    const bool *const lone = p.lone;
    const bool *const spotlight = p.spotlight;
    const bool *const fade = p.fade;
    const bool *const fadeOut = p.fadeOut;
    const int16_t *const owner = p.owner;
    int32_t *const dmx = p.dmx;
    float *const running = p.running;
    const float *const upBy = p.upBy;
    const float *const downBy = p.downBy;
    const int32_t me = p.me;

    for (int32_t c = 1; c <= channels; ++c) {
        if (!fade[c] | lone[c] | spotlight[c])
            continue;
        if (isFree(attribute[c]))
            continue;
        const float down = downBy[c];
        float r;
        if (down > 0.0f)
            r = running[c] - down;
        else if (down == 0.0f)
            r = running[c] + std::fabs(upBy[c]);
        else
            continue;
        running[c] = r;
        if (owner[c] == me)
            dmx[c] = scaled.fromRunning(r, fadeOut[c]);
    }
}

} // namespace

// =========================================================================================
// One tick
// =========================================================================================

void frmPlayBackControl::tmrPlayBackEvent_Timer()
{
    if (timerStatus != -1 || manualCrossfade)
        return;
    DeskState &d = desk();

    if (followCount.pending(followTicks)) {
        ++followCount.count;
        if (d.currentPlayback == myPlaybackNumber) {
            const double percent = double(followCount.count) / double(followTicks) * 100.0;
            // The bar refuses a value above its maximum; the hold display then stays.
            Main::instance().setBarValue(4, basic::clng(percent));
        }
        followDone = false;
    } else {
        followDone = true;
    }
    // A fade-out does not wait the follow time.
    if (stopAndClearAfterFadeOut)
        followDone = true;
    if (!followDone)
        return;

    if (delayUpCount.pending(delayUpTicks)) {
        ++delayUpCount.count;
        showCount(pbDelayIn, delayUpCount);
        delayUpDone = false;
    } else {
        delayUpDone = true;
    }
    if (delayDownCount.pending(delayDownTicks)) {
        ++delayDownCount.count;
        showCount(pbDelayOut, delayDownCount);
        delayDownDone = false;
    } else {
        delayDownDone = true;
    }
    // The fade counts run on past their lengths until the whole transition has ended.
    if (delayUpDone)
        ++fadeUpCount.count;
    if (delayDownDone)
        ++fadeDownCount.count;

    applyFadeTick();

    if (delayDownCount.pending(delayDownTicks) || delayUpCount.pending(delayUpTicks)
        || fadeUpCount.pending(fadeUpTicks) || fadeDownCount.pending(fadeDownTicks))
        return;

    if (stopAndClearAfterFadeOut) {
        frmSequenceShortcuts::instance().doneWithFade(false);
        clearsequence();
        manualCrossfade = false;
        overRideCrossFadeTimes = false;
        stopAndClearAfterFadeOut = false;
        playbackPriority = 5;
        hide();
        desk().currentPlayback = frmPlayBackManager::instance().returnFirstPlayback();
        return;
    }

    advanceStep(0);
    // advanceStep has reset the follow count already.
    fadeUpCount.reset();
    fadeDownCount.reset();
    delayUpCount.reset();
    delayDownCount.reset();
    if (stopAfterStep)
        timerStatus = 0;
    if (cuelist_.currentStep() > 0 && cuelist_.currentStep() <= cuelist_.upperStep() && cuelist_.waitForGo(cuelist_.currentStep()))
        timerStatus = 0;
}

float frmPlayBackControl::roundDown(float value) const
{
    // Adding 0 turns the -0 of a small negative level into 0.
    return std::trunc(value) + 0.0f;
}

// =========================================================================================
// Channel loop
// =========================================================================================

void frmPlayBackControl::applyFadeTick()
{
    try {
        DeskState &d = desk();
        dimmerFactor = masterDimmerFactor(sliderDimmer->Value());

        const int32_t channels = d.channelCount;
        // With "Motionfade" cleared no channel is written: every step change cuts.
        if (useMotionfade && channels > 0) {
            if (d.channelAttribute.upper() < channels || d.loneChannel.upper() < channels
                || d.spotlightChannel.upper() < channels || d.channelFade.upper() < channels
                || d.channelFadeOut.upper() < channels || d.channelOwnerPlayback.upper() < channels
                || d.dmxLevels.upper() < channels || runningLevels.upper() < channels
                || fadeUpIncrements.upper() < channels || fadeDownIncrements.upper() < channels
                || stackedChannel.upper() < channels || cuelist_.levelChannels() < channels || cuelist_.nextStep() < 0
                || cuelist_.nextStep() > cuelist_.upperStep())
                subscriptOutOfRange();

            FadePass pass;
            pass.channels = channels;
            pass.attribute = d.channelAttribute.data();
            pass.lone = d.loneChannel.data();
            pass.spotlight = d.spotlightChannel.data();
            pass.fade = d.channelFade.data();
            pass.fadeOut = d.channelFadeOut.data();
            pass.owner = d.channelOwnerPlayback.data();
            pass.dmx = d.dmxLevels.data();
            pass.running = runningLevels.data();
            pass.upBy = fadeUpIncrements.data();
            pass.downBy = fadeDownIncrements.data();
            pass.stacked = stackedChannel.data();
            pass.target = cuelist_.levelRow(cuelist_.nextStep());
            pass.me = myPlaybackNumber;
            pass.downOpen = delayDownDone;
            pass.upOpen = delayUpDone;
            pass.downRunning = fadeDownCount.pending(fadeDownTicks);
            pass.upRunning = fadeUpCount.pending(fadeUpTicks);
            ScaledLevels scaled;
            if (stopAndClearAfterFadeOut) {
                scaled.factor = dimmerFactor; // the levels go out unscaled
                fadeChannels<false>(pass, scaled);
            } else {
                scaled.fill(dimmerFactor);
                if (pass.downOpen && pass.upOpen && pass.downRunning && pass.upRunning)
                    fadeChannelsMidCrossfade(pass, scaled);
                else
                    fadeChannels<true>(pass, scaled);
            }
        }

        showCount(pbFadeIn, fadeUpCount);
        showCount(pbFadeOut, fadeDownCount);

        if (stopAndClearAfterFadeOut) {
            int32_t percent = 100;
            if (!fadeDownCount.runOut) {
                if (fadeDownTicks == 0.0f)
                    throw DeskError(QStringLiteral("Division by zero"));
                percent = basic::clng(double(fadeDownCount.count) / double(fadeDownTicks) * 100.0);
            }
            frmSequenceShortcuts::instance().updateFadeOutText(theSequenceFilename, percent);
        }

        updateFineChannels();
    } catch (const std::exception &e) {
        // The tick goes on; the fine channels and colour mixers wait for the next tick.
        logFadeError(describeError(e), kApplyFadeTickSource);
        return;
    }
    updateColorMixers();
}

void frmPlayBackControl::updateFineChannels()
{
    DeskState &d = desk();
    const int32_t fixtures = d.fixtureCount;
    if (fixtures <= 0)
        return;
    if (fixtures > d.fixturePanFineChannel.upper() || fixtures > d.fixtureTiltFineChannel.upper()
        || fixtures > d.fixturePanChannel.upper() || fixtures > d.fixtureTiltChannel.upper())
        subscriptOutOfRange();
    const int32_t me = myPlaybackNumber;

    // The fine channel carries the fraction of the coarse running level; a whole
    // coarse level (0) leaves the fine channel as it is.
    auto follow = [&](int32_t coarse, int32_t fine) {
        if (at(d.channelOwnerPlayback, coarse) != me || at(d.loneChannel, fine))
            return;
        at(d.channelOwnerPlayback, fine) = static_cast<int16_t>(me);
        const int32_t v = basic::clng(double(at(runningLevels, coarse) * 255.0f)) % 255;
        if (v > 0)
            at(d.dmxLevels, fine) = v;
    };

    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t panFine = d.fixturePanFineChannel[f];
        const int32_t tiltFine = d.fixtureTiltFineChannel[f];
        if (panFine == 0 || tiltFine == 0)
            continue;
        if (at(d.spotlightChannel, panFine))
            continue;
        follow(d.fixturePanChannel[f], panFine);
        follow(d.fixtureTiltChannel[f], tiltFine);
    }
}

void frmPlayBackControl::logFadeError(const QString &description, const QString &source)
{
    const QString line = QString::number(cuelist_.currentStep()) + QStringLiteral(" ,") + theSequenceFilename
        + QStringLiteral(",") + description + QStringLiteral(",") + QString::number(sliderDimmer->Value())
        + QStringLiteral(",") + source + QStringLiteral("\r\n");
    // A log grows a line at a time: appending leaves the earlier lines as they were.
    QFile file(paths::inProgramFolder(QStringLiteral("fadeErrorLog.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(cp1252::encode(line));
}

// =========================================================================================
// Step advance and step fade computation
// =========================================================================================

void frmPlayBackControl::advanceStep(int32_t keepLevels)
{
    try {
        if (backColor(Shape3) == 0xFF0000) {
            setBackColor(Shape3, 0xC0);
            setBackColor(ckForceFadeTime, 0xC0);
            setBackColor(chkUseMotionfade, 0xC0);
        }
        delayDownCount.reset();
        delayUpCount.reset();
        followCount.reset();
        dimmerFactor = masterDimmerFactor(sliderDimmer->Value());
        cuelist_.setPreviousStep(cuelist_.currentStep());

        // New current and next step.
        const int32_t S = cuelist_.stepCount();
        int32_t c = cuelist_.currentStep();
        auto jump = [&](int32_t s) {
            const int32_t target = cuelist_.nextScene(checkedStep(cuelist_, s));
            return target >= 1 && target <= S ? target : 0;
        };
        auto follower = [&](int32_t s) {
            if (const int32_t j = jump(s))
                return j;
            return s < S ? s + 1 : 1;
        };
        if (gridStepPending) {
            if (c < S) {
                if (cuelist_.nextScene(checkedStep(cuelist_, c)) <= S)
                    cuelist_.setNextStep(1);
            } else if (S == 1) {
                c = 1;
                cuelist_.setNextStep(1);
            } else if (c == S && !recordingScene) {
                c = jump(S);
                cuelist_.setNextStep(std::min(c + 1, S));
            }
        } else {
            if (c < S) {
                const int32_t j = jump(c);
                c = j ? j : c + 1;
            } else if (S == 1) {
                c = 1;
            } else if (c == S && !recordingScene) {
                const int32_t j = jump(S);
                c = j ? j : 1;
            }
            cuelist_.setNextStep(follower(c));
        }
        cuelist_.setCurrentStep(c);

        DeskState &d = desk();
        const int32_t channels = d.channelCount;
        if (!recordingScene && keepLevels == 0 && channels > 0) {
            if (c < 0 || c > cuelist_.upperStep() || cuelist_.levelChannels() < channels
                || d.spotlightChannel.upper() < channels || d.channelAttribute.upper() < channels
                || d.loneChannel.upper() < channels || d.channelOwnerPlayback.upper() < channels
                || d.channelFadeOut.upper() < channels || d.dmxLevels.upper() < channels
                || runningLevels.upper() < channels)
                subscriptOutOfRange();
            const int32_t *levels = cuelist_.levelRow(c);
            const int32_t me = myPlaybackNumber;
            ScaledLevels scaled;
            scaled.fill(dimmerFactor);
            Submaster &submaster = Submaster::instance();
            MasterFader &masterFader = MasterFader::instance();
            for (int32_t ch = 1; ch <= channels; ++ch) {
                const int32_t level = levels[ch];
                if (!d.spotlightChannel[ch] && !d.loneChannel[ch] && !isFree(d.channelAttribute[ch])) {
                    // Brought into a slot like the tick's writes, so that a stored level
                    // beyond 255 never reaches the output.
                    if (d.channelOwnerPlayback[ch] == me)
                        d.dmxLevels[ch] = scaled.fromStored(level, d.channelFadeOut[ch]);
                    runningLevels[ch] = static_cast<float>(level);
                }
                const int16_t memory = basic::cint(level);
                submaster.setMyValuemem(memory, ch);
                masterFader.setMyValuemem(memory, ch);
            }
        }

        // Give back the stored levels of a step that a fade from the current output
        // borrowed.
        if (restoreSavedStep) {
            if (S >= savedStepNumber && c >= 1 && channels > 0) {
                if (savedStepNumber < 0 || savedStepNumber > cuelist_.upperStep()
                    || savedStepLevels.upper() < channels)
                    subscriptOutOfRange();
                int32_t *saved = cuelist_.levelRow(savedStepNumber);
                const int32_t *from = savedStepLevels.data();
                std::copy(from + 1, from + channels + 1, saved + 1);
            }
            restoreSavedStep = false;
        }

        calculateStepFadeValues();

        // "Play Trigger": every step change waits for the next GO.
        if (!autoAdvance)
            timerStatus = 0;

        const QString stepText = QString::number(cuelist_.currentStep()) + QStringLiteral(":") + QString::number(S);
        if (d.currentPlayback == myPlaybackNumber) {
            QLabel *label = Main::instance().stepNumber;
            label->setText(stepText);
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, fromColourNumber(0xFF00));
            label->setPalette(pal);
        }
        if (recordingScene) {
            recordingScene = false;
        } else {
            lblStepNumber->setText(stepText);
            showFadetimeOnMain();
        }
        updateProgressBars();
        updateColorMixers();
        gridStepPending = false;

        // The command runs only while the playback still runs after the step change.
        if (timerStatus == -1) {
            const QString &command = cuelist_.command(checkedStep(cuelist_, c));
            if (hasCommand(command))
                stepCommandEngine().readAndExecuteEventString(command, myPlaybackNumber, theSequenceFilename);
        }
    } catch (const std::exception &e) {
        // This can arise inside the output tick, where nothing may wait on a dialog.
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("Error in Sequence Step, Sequence Data has an Error") + describeError(e));
        timerStatus = 0;
    }
}

void frmPlayBackControl::calculateStepFadeValues()
{
    if (cuelist_.currentStep() < 0)
        return;
    try {
        const int32_t interval = frmPlayBackManager::instance().HiResTimer1.interval();
        if (interval == 0)
            throw DeskError(QStringLiteral("Division by zero"));
        ticksPerSecond = basic::clng(1000.0 / interval);

        const int32_t c = checkedStep(cuelist_, cuelist_.currentStep());
        const double perSecond = ticksPerSecond;
        fadeUpTicks = static_cast<float>(double(cuelist_.fadeUpTime(c)) * perSecond);
        fadeDownTicks = static_cast<float>(double(cuelist_.fadeDownTime(c)) * perSecond);
        if (useSequenceFadeTime) {
            delayUpTicks = static_cast<float>(double(cuelist_.delayUpTime(c)) * perSecond);
            delayDownTicks = static_cast<float>(double(cuelist_.delayDownTime(c)) * perSecond);
            followTicks = static_cast<float>(double(cuelist_.followTime(c)) * perSecond);
        } else {
            delayUpTicks = 0;
            delayDownTicks = 0;
            followTicks = 0;
        }
        // A zero fade time is a one-second fade, never a cut.
        if (fadeUpTicks == 0.0f)
            fadeUpTicks = static_cast<float>(ticksPerSecond);
        if (fadeDownTicks == 0.0f)
            fadeDownTicks = static_cast<float>(ticksPerSecond);

        pbDelayIn->setMinMax(0, basic::clng(delayUpTicks));
        pbDelayOut->setMinMax(0, basic::clng(delayDownTicks));
        pbFadeIn->setMinMax(0, basic::clng(fadeUpTicks));
        pbFadeOut->setMinMax(0, basic::clng(fadeDownTicks));
        pbDelayIn->setValueTo(0);
        pbDelayOut->setValueTo(0);
        pbFadeIn->setValueTo(0);
        pbFadeOut->setValueTo(0);

        DeskState &d = desk();
        const int32_t channels = d.channelCount;
        if (channels <= 0)
            return;
        if (d.channelAttribute.upper() < channels || d.channelFade.upper() < channels
            || fadeUpIncrements.upper() < channels || fadeDownIncrements.upper() < channels
            || cuelist_.levelChannels() < channels || c > cuelist_.upperStep() || cuelist_.nextStep() < 0
            || cuelist_.nextStep() > cuelist_.upperStep())
            subscriptOutOfRange();
        const QString *attribute = d.channelAttribute.data();
        const bool *fade = d.channelFade.data();
        const int32_t *from = cuelist_.levelRow(c);
        const int32_t *to = cuelist_.levelRow(cuelist_.nextStep());
        float *up = fadeUpIncrements.data();
        float *down = fadeDownIncrements.data();
        const double upTicks = fadeUpTicks;
        const double downTicks = fadeDownTicks;
        // The direction comes from the two stored steps, not from the running level.
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (!fade[ch] || isFree(attribute[ch]))
                continue;
            const int32_t delta = from[ch] - to[ch];
            if (delta < 0) {
                down[ch] = 0;
                up[ch] = static_cast<float>(delta / upTicks);
            } else if (delta > 0) {
                up[ch] = 0;
                down[ch] = static_cast<float>(delta / downTicks);
            } else {
                up[ch] = 0;
                down[ch] = 0;
            }
        }
    } catch (const std::exception &e) {
        // The increments computed so far stay.
        logFadeError(describeError(e), kStepFadeSource);
    }
}

// =========================================================================================
// Colour mixers
// =========================================================================================

void frmPlayBackControl::updateColorMixers()
{
    // A role channel outside the tables ends the pass; the fixtures not reached keep
    // their colour text until the next call.
    try {
        DeskState &d = desk();
        const int32_t me = myPlaybackNumber;
        const int32_t fixtures = d.fixtureCount;
        const int32_t lastSlot = static_cast<int32_t>(d.fixtureProfiles.size()) - 1;

        auto owned = [&](int32_t ch) { return at(d.channelOwnerPlayback, ch) == me; };
        auto level = [&](int32_t ch) { return at(d.dmxLevels, ch); };
        auto store = [&](int32_t colour, int32_t a, int32_t b, int32_t c) {
            storeColourText(at(d.channelColorText, a), colour);
            storeColourText(at(d.channelColorText, b), colour);
            storeColourText(at(d.channelColorText, c), colour);
        };
        // dmxLevels already carry the dimmer factor of intensity and colour channels.
        auto rgbOf = [&](int32_t r, int32_t g, int32_t b) {
            return rgbNumber(colourComponent(level(r)), colourComponent(level(g)), colourComponent(level(b)));
        };

        for (int32_t f = 1; f <= fixtures; ++f) {
            const int32_t base = at(d.fixtureStartChannel, f) - 1;
            const int32_t slot = at(d.fixtureProfileSlot, f);
            if (slot < 0 || slot > lastSlot)
                return;
            const ClsFixture *profile = d.fixtureProfiles[size_t(slot)].get();
            if (!profile)
                continue;

            if (profile->rgbFixture()) {
                const int32_t r = base + profile->redChannel();
                const int32_t g = base + profile->greenChannel();
                const int32_t b = base + profile->blueChannel();
                // A red channel that nobody holds follows whichever playback runs this.
                if (at(d.channelOwnerPlayback, r) == 0 || owned(r) || owned(g) || owned(b))
                    store(rgbOf(r, g, b), b, r, g);
            }
            if (profile->rgbMulti()) {
                const std::array<std::array<int32_t, 3>, 3> sets {{
                    {profile->redChannel1(), profile->greenChannel1(), profile->blueChannel1()},
                    {profile->redChannel2(), profile->greenChannel2(), profile->blueChannel2()},
                    {profile->redChannel3(), profile->greenChannel3(), profile->blueChannel3()},
                }};
                for (const auto &set : sets) {
                    if (set[0] == 0)
                        continue;
                    const int32_t r = base + set[0];
                    const int32_t g = base + set[1];
                    const int32_t b = base + set[2];
                    if (owned(r) || owned(g) || owned(b))
                        store(rgbOf(r, g, b), b, r, g);
                }
            }
            if (profile->cmyFixture()) {
                const int32_t c = base + profile->cyanChannel();
                const int32_t m = base + profile->magentaChannel();
                const int32_t y = base + profile->YellowChannel();
                if (owned(c) || owned(m) || owned(y)) {
                    const int32_t colour = rgbNumber(colourComponent(std::abs(255 - level(c))),
                        colourComponent(std::abs(255 - level(m))), colourComponent(std::abs(255 - level(y))));
                    store(colour, c, m, y);
                }
            }
        }
    } catch (const std::exception &) {
        // Silently: the display colours catch up on the next call.
    }
}

} // namespace quill

#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "effects/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QFrame>
#include <algorithm>
#include <exception>

namespace quill {

namespace {

// The strip behind the mode boxes turns this colour while a fade from the live output
// runs; the next step advance gives it back its dark red.
constexpr int32_t kFadeFromCurrentColour = 0xFF0000;

const QLatin1String kNoAttribute("none");

RangeError subscriptOutOfRange()
{
    return RangeError(QStringLiteral("Subscript out of range"));
}

// Output levels are bytes: a product of a level and a factor above 1 (a capture at a
// lowered dimmer stores levels above 255) must not reach the output as more than 255.
int32_t outputLevel(double level)
{
    return std::clamp(static_cast<int32_t>(basic::roundHalfEven(level)), 0, 255);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Fade from the live output and fade out to the other playbacks
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep)
{
    try {
        const int32_t lastStep = cuelist_.upperStep();
        // A step number from a command or a remote that lies outside the cuelist's tables
        // would make the engine fade towards memory that is not there: refused whole.
        if (stepToFadeTo < 0 || stepToFadeTo > lastStep || thecurrentStep > lastStep)
            return;

        if (thecurrentStep > 0) {
            cuelist_.setCurrentStep(thecurrentStep);
            if (engine_.overRideCrossFadeTimes()) {
                cuelist_.setFadeUpTime(thecurrentStep, engine_.fadeFromCurrentFadeUpTime());
                cuelist_.setFadeDownTime(thecurrentStep, engine_.fadeFromCurrentFadeDownTime());
            }
        } else if (thecurrentStep == 0) {
            cuelist_.setCurrentStep(0);
            // The cross-fade into the cuelist takes the fade-up time for the channels that go
            // down as well.
            cuelist_.setFadeUpTime(0, engine_.fadeFromCurrentFadeUpTime());
            cuelist_.setFadeDownTime(0, engine_.fadeFromCurrentFadeUpTime());
            setBackColor(Shape3, kFadeFromCurrentColour);
            setBackColor(ckForceFadeTime, kFadeFromCurrentColour);
            setBackColor(chkUseMotionfade, kFadeFromCurrentColour);
        }

        // While the shape generator sizes a shape or moves its centre it writes the output
        // itself; what it shows then is no look to start from.
        const ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
        if (!shapes.sizingShape && !shapes.movingCenter) {
            engine_.setDimmerFactor(currentDimmerFactor(sliderDimmer->Value()));
            if (cuelist_.currentStep() < 0 || cuelist_.currentStep() > lastStep)
                throw subscriptOutOfRange();
            DeskState &d = desk();
            const int32_t channelsHeld = std::min(
                {cuelist_.levelChannels(), engine_.channels(), engine_.channels(), d.dmxLevels.upper()});
            // The reciprocal is a Single and the product a Double, as the stored levels were
            // always computed.
            const float inverse = engine_.dimmerFactor() > 0 ? 1.0f / engine_.dimmerFactor() : 0.0f;
            for (int32_t c = 1; c <= d.channelCount; ++c) {
                if (c > channelsHeld)
                    throw subscriptOutOfRange();
                if (d.channelAttribute[c] == kNoAttribute)
                    continue;
                engine_.setSavedStepLevel(c, cuelist_.level(c, cuelist_.currentStep()));
                const int32_t live = d.dmxLevels[c];
                if (d.channelFadeOut[c] && engine_.dimmerFactor() > 0) {
                    // The engine multiplies by the factor again when it writes, so the output
                    // stays where it was.
                    const double q = static_cast<double>(inverse) * live;
                    cuelist_.setLevel(
                        c, cuelist_.currentStep(), static_cast<int32_t>(basic::roundHalfEven(q)));
                    engine_.setRunningLevel(c, static_cast<float>(q));
                } else if (d.channelFadeOut[c]) {
                    cuelist_.setLevel(c, cuelist_.currentStep(), 0);
                    engine_.setRunningLevel(c, 0);
                } else {
                    cuelist_.setLevel(c, cuelist_.currentStep(), live);
                    engine_.setRunningLevel(c, static_cast<float>(live));
                }
            }
            engine_.setRestoreSavedStep(true);
            engine_.setSavedStepNumber(cuelist_.currentStep());
            cuelist_.setNextStep(stepToFadeTo);
        }

        if (engine_.timerStatus() == 0) {
            engine_.resetCount(Transition::FadeUp);
            engine_.resetCount(Transition::FadeDown);
            engine_.resetCount(Transition::DelayUp);
            engine_.resetCount(Transition::DelayDown);
        } else if (!engine_.overRideCrossFadeTimes()) {
            // A running playback without times of its own cuts to the target.
            engine_.markRunOut(Transition::FadeUp);
            engine_.markRunOut(Transition::FadeDown);
            engine_.markRunOut(Transition::DelayUp);
            engine_.markRunOut(Transition::DelayDown);
        }

        calculateStepFadeValues();
        engine_.setDelayDownTicks(0);
        engine_.setDelayUpTicks(0);
        if (!realFade) {
            engine_.markRunOut(Transition::FadeUp);
            engine_.markRunOut(Transition::FadeDown);
        }
        engine_.setTimerStatus(-1);
    } catch (const std::exception &) {
        // Ends where it failed; what was set so far stays.
    }
}

void frmPlayBackControl::fadeFromCurrentOveride(int32_t stepToFadeTo)
{
    fadeFromCurrent(stepToFadeTo, true, stepToFadeTo - 1);
}

void frmPlayBackControl::fadeOutFromCurrent(bool &realFade, int32_t thecurrentStep)
{
    try {
        const int32_t lastStep = cuelist_.upperStep();
        auto checkStep = [lastStep](int32_t step) {
            if (step < 0 || step > lastStep)
                throw subscriptOutOfRange();
        };

        if (thecurrentStep >= 0) {
            if (thecurrentStep > 0) {
                checkStep(thecurrentStep);
                cuelist_.setCurrentStep(thecurrentStep);
            }
            if (engine_.overRideCrossFadeTimes()) {
                checkStep(cuelist_.currentStep());
                cuelist_.setFadeUpTime(cuelist_.currentStep(), engine_.fadeFromCurrentFadeUpTime());
                cuelist_.setFadeDownTime(cuelist_.currentStep(), engine_.fadeFromCurrentFadeDownTime());
            } else if (!engine_.fadeFromCurrentScene()) {
                realFade = false;
            }
            if (thecurrentStep == 0) {
                setBackColor(Shape3, kFadeFromCurrentColour);
                setBackColor(ckForceFadeTime, kFadeFromCurrentColour);
                setBackColor(chkUseMotionfade, kFadeFromCurrentColour);
            }
        }
        checkStep(cuelist_.currentStep());
        if (!engine_.overRideCrossFadeTimes()) {
            // The fade-down time serves both directions of a fade-out.
            cuelist_.setFadeUpTime(cuelist_.currentStep(), engine_.fadeFromCurrentFadeDownTime());
            cuelist_.setFadeDownTime(cuelist_.currentStep(), engine_.fadeFromCurrentFadeDownTime());
        }

        DeskState &d = desk();
        const int32_t channelsHeld = std::min({cuelist_.levelChannels(), engine_.channels(),
            engine_.channels(), engine_.channels(), d.dmxLevels.upper()});
        // A fade-out writes without the dimmer factor, so the output is taken as it is.
        for (int32_t c = 1; c <= d.channelCount; ++c) {
            if (c > channelsHeld)
                throw subscriptOutOfRange();
            if (d.channelAttribute[c] == kNoAttribute || d.channelOwnerPlayback[c] != myPlaybackNumber)
                continue;
            engine_.setSavedStepLevel(c, cuelist_.level(c, cuelist_.currentStep()));
            cuelist_.setLevel(c, cuelist_.currentStep(), d.dmxLevels[c]);
            engine_.setRunningLevel(c, static_cast<float>(d.dmxLevels[c]));
        }

        if (engine_.restoreSavedStep()) {
            engine_.resetCount(Transition::FadeUp);
            engine_.resetCount(Transition::FadeDown);
            engine_.resetCount(Transition::DelayUp);
            engine_.resetCount(Transition::DelayDown);
        }
        engine_.setRestoreSavedStep(true);
        engine_.setSavedStepNumber(cuelist_.currentStep());
        cuelist_.setNextStep(cuelist_.stepCount() + 1);
        checkStep(cuelist_.nextStep());

        const frmPlayBackManager &manager = frmPlayBackManager::instance();
        for (int32_t c = 1; c <= d.channelCount; ++c) {
            bool stacked = false;
            const int32_t v = manager.returnValueforStep1(c, myPlaybackNumber, stacked);
            int32_t target;
            if (d.channelFadeOut[c]) {
                // Another playback's borrowed step may hold more than a byte (a capture at a
                // lowered dimmer), and the factor may exceed 1: the target stays a level.
                target = std::min(
                    static_cast<int32_t>(basic::roundHalfEven(double(engine_.dimmerFactor()) * v)), 255);
                if (target == -1)
                    target = 0;
            } else if (!d.channelAttribute[c].startsWith(QLatin1String("pan"))
                && !d.channelAttribute[c].startsWith(QLatin1String("tilt"))) {
                target = v; // -1: no level, the channel is left alone while the fade runs
            } else {
                // A moving head stays where it is unless another playback positions it.
                target = stacked && v > 0 ? v : cuelist_.level(c, cuelist_.currentStep());
            }
            cuelist_.setLevel(c, cuelist_.nextStep(), target);
            engine_.setStacked(c, stacked);
        }

        calculateStepFadeValues();
        engine_.setDelayDownTicks(0);
        engine_.setDelayUpTicks(0);
        engine_.resetCount(Transition::FadeUp);
        engine_.resetCount(Transition::FadeDown);
        if (!realFade) {
            engine_.markRunOut(Transition::FadeUp);
            engine_.markRunOut(Transition::FadeDown);
            engine_.markRunOut(Transition::Follow);
        }
        engine_.setStopAndClearAfterFadeOut(true);
        engine_.setTimerStatus(-1);
    } catch (const DeskError &e) {
        frmPlayBackManager::instance().reportToOperator(QStringLiteral(" Fade From ") + e.description());
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral(" Fade From ") + QString::fromLocal8Bit(e.what()));
    }
}

bool frmPlayBackControl::getFadeStatus(bool setStatus)
{
    const std::optional<bool> flag = readFadeFromCurrentFlag(theSequenceFilename);
    if (!flag)
        return false;
    if (setStatus)
        engine_.setFadeFromCurrentScene(*flag);
    return *flag;
}

// ---------------------------------------------------------------------------------------
// Playback dimmer and grand master
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::sliderDimmer_Scroll()
{
    try {
        engine_.setDimmerFactor(currentDimmerFactor(sliderDimmer->Value()));
        // The output follows on the next tick; only the panel's mirror moves at once.
        if (desk().currentPlayback == myPlaybackNumber)
            Main::instance().sldrDimmer->setValueTo(sliderDimmer->Value());
    } catch (const std::exception &) {
    }
}

void frmPlayBackControl::changeDimmerValue(int32_t theValue)
{
    sliderDimmer->setValueTo(theValue);
    sliderDimmer_Scroll();
}

void frmPlayBackControl::setTheSliderValue(int32_t theValue)
{
    engine_.setDimmerFactor(currentDimmerFactor(theValue));
    sliderDimmer->setValueTo(theValue);
    // A playback that has not started its cuelist keeps its output; its start uses the
    // new factor.
    if (cuelist_.currentStep() == 0)
        return;
    rescaleOwnedOutput();
    updateColorMixers();
}

void frmPlayBackControl::changeGrandMaster()
{
    engine_.setDimmerFactor(currentDimmerFactor(sliderDimmer->Value()));
    rescaleOwnedOutput();
    updateColorMixers();
}

int16_t frmPlayBackControl::getDimmerValue() const
{
    return static_cast<int16_t>(sliderDimmer->Value());
}

bool frmPlayBackControl::applyDimmerToChannel(int32_t fixture)
{
    bool result = false;
    try {
        DeskState &d = desk();
        if (fixture < 1 || fixture > d.fixtureProfileSlot.upper() || fixture > d.fixtureStartChannel.upper())
            return false;
        const int32_t slot = d.fixtureProfileSlot[fixture];
        if (slot < 1 || slot > d.profileSlotCount())
            return false;
        const ClsFixture *profile = d.fixtureProfiles[static_cast<size_t>(slot)].get();
        if (!profile || profile->dimmmerChannel() != 0)
            return false;

        const int32_t base = d.fixtureStartChannel[fixture] - 1;
        const int32_t channelsHeld = std::min(
            {d.channelCount, d.dmxLevels.upper(), d.channelOwnerPlayback.upper(), engine_.channels()});
        // Returns false at the first role channel outside the desk: the rest of the
        // fixture is then left as it is.
        auto rescale = [&](int32_t roleSlot) {
            if (roleSlot <= 0)
                return true;
            const int32_t c = base + roleSlot;
            if (c < 1 || c > channelsHeld)
                return false;
            if (d.channelOwnerPlayback[c] == myPlaybackNumber) {
                d.dmxLevels[c] = outputLevel(engine_.runningLevel(c) * engine_.dimmerFactor());
                result = true;
            }
            return true;
        };
        if (profile->rgbFixture()) {
            if (!rescale(profile->redChannel()) || !rescale(profile->blueChannel())
                || !rescale(profile->greenChannel()))
                return result;
        }
        const int32_t numbered[] = {profile->redChannel1(), profile->blueChannel1(), profile->greenChannel1(),
            profile->redChannel2(), profile->blueChannel2(), profile->greenChannel2(), profile->redChannel3(),
            profile->blueChannel3(), profile->greenChannel3()};
        for (const int32_t roleSlot : numbered) {
            if (!rescale(roleSlot))
                return result;
        }
    } catch (const std::exception &) {
    }
    return result;
}

void frmPlayBackControl::rescaleOwnedOutput()
{
    DeskState &d = desk();
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (applyDimmerToChannel(f))
            continue;
        if (f > d.fixtureDimmerChannel.upper())
            throw subscriptOutOfRange();
        const int32_t dimmer = d.fixtureDimmerChannel[f];
        if (dimmer <= 0)
            continue;
        if (dimmer > d.channelOwnerPlayback.upper() || dimmer > d.dmxLevels.upper()
            || dimmer > engine_.channels())
            throw subscriptOutOfRange();
        if (d.channelOwnerPlayback[dimmer] == myPlaybackNumber)
            d.dmxLevels[dimmer] = outputLevel(engine_.runningLevel(dimmer) * engine_.dimmerFactor());
    }
}

float frmPlayBackControl::currentDimmerFactor(int32_t dimmerValue) const
{
    const double grandMaster = frmPageSubmasters::instance().grandMasterValue();
    return static_cast<float>(grandMaster / 100.0 * dimmerValue / 100.0);
}

// ---------------------------------------------------------------------------------------
// Movement centre
// ---------------------------------------------------------------------------------------

frmPlayBackControl::MovementRange frmPlayBackControl::findMovementRange(int32_t fixture) const
{
    const DeskState &d = desk();
    // A fixture number outside the tables, or a channel outside the cuelist, counts as a
    // fixture without that channel: the callers place a marker, nothing more.
    auto channelOf = [&](const Table<int16_t> &table) -> int32_t {
        if (fixture < 1 || fixture > table.upper())
            return 0;
        const int32_t c = table[fixture];
        return c >= 1 && c <= cuelist_.levelChannels() ? c : 0;
    };
    const int32_t lastStep = std::min(cuelist_.stepCount(), cuelist_.upperStep());
    auto scan = [&](int32_t channel, int16_t &high, int16_t &low, int16_t &centre) {
        int32_t h = 0;
        int32_t l = 255;
        bool found = false;
        if (channel != 0) {
            for (int32_t s = 1; s <= lastStep; ++s) {
                const int32_t v = cuelist_.level(channel, s);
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

void frmPlayBackControl::returnCenter(int32_t fixture, int32_t &x, int32_t &y) const
{
    const MovementRange r = findMovementRange(fixture);
    x = r.panCenter;
    y = r.tiltCenter;
}

} // namespace quill

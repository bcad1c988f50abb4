// The playback engine: one tick of its transition (follow, delays, fades), the step
// advance with the fade computation of the next transition, and the colour mixers'
// display colours. The channel loop of the tick lives in ChannelPass.
#include "cuelist/model/PlaybackEngine.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/ChannelPass.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/FixtureRolePasses.h"
#include "cuelist/model/StepFadeIncrements.h"
#include "fixtures/model/ClsFixture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quill {

TickResult combinedTicks(const TickResult &earlier, const TickResult &later)
{
    TickResult r = later;
    const auto keep = [](bool laterMoved, bool earlierMoved, int32_t &value, int32_t earlierValue) {
        if (!laterMoved && earlierMoved)
            value = earlierValue;
        return laterMoved || earlierMoved;
    };
    r.followShown = keep(later.followShown, earlier.followShown, r.followPercent, earlier.followPercent);
    r.delayUpMoved = keep(later.delayUpMoved, earlier.delayUpMoved, r.delayUpShown, earlier.delayUpShown);
    r.delayDownMoved
        = keep(later.delayDownMoved, earlier.delayDownMoved, r.delayDownShown, earlier.delayDownShown);
    if (!later.fadesMoved && earlier.fadesMoved) {
        r.fadesMoved = true;
        r.fadeUpShown = earlier.fadeUpShown;
        r.fadeDownShown = earlier.fadeDownShown;
    }
    r.fadeOutMoved = keep(later.fadeOutMoved, earlier.fadeOutMoved, r.fadeOutPercent, earlier.fadeOutPercent);
    r.fadeOutEnded = later.fadeOutEnded || earlier.fadeOutEnded;
    r.transitionEnded = later.transitionEnded || earlier.transitionEnded;
    if (later.error.isEmpty()) {
        r.error = earlier.error;
        r.errorSource = earlier.errorSource;
    }
    return r;
}

using namespace engine;

namespace {

const QString kApplyFadeTickSource = QStringLiteral("frmPlayBackControl.applyFadeTick");
const QString kStepFadeSource = QStringLiteral("frmPlayBackControl.calculateStepFadeValues");

} // namespace

PlaybackEngine::PlaybackEngine(Cuelist &cuelist)
    : cuelist_(cuelist)
{
}

void PlaybackEngine::dimmerMoved(int32_t value)
{
    dimmerValue_ = std::clamp(value, 0, 100);
    updateDimmerFactor();
}

void PlaybackEngine::grandMasterMoved(int32_t value)
{
    grandMaster_ = std::clamp(value, 0, 100);
    updateDimmerFactor();
}

void PlaybackEngine::updateDimmerFactor()
{
    lookChecked_ = false;
    dimmerFactor_ = static_cast<float>(double(grandMaster_) / 100.0 * dimmerValue_ / 100.0);
}

void PlaybackEngine::masterDimmerMoved(int32_t value)
{
    masterDimmer_ = std::clamp(value, 0, 100);
    lookChecked_ = false;
    // Single precision, as the grand master window scales by it.
    masterScale_ = static_cast<float>(masterDimmer_) / 100.0f;
}

bool PlaybackEngine::isFixtureDimmerChannel(const DeskState &d, int32_t channel)
{
    if (channel < 1 || channel > d.channelFixtureNumber.upper())
        return false;
    const int32_t f = d.channelFixtureNumber[channel];
    return f >= 1 && f <= d.fixtureCount && f <= d.fixtureDimmerChannel.upper()
        && d.fixtureDimmerChannel[f] == channel;
}

uint8_t PlaybackEngine::scaleClass(int32_t channel) const
{
    const DeskState &d = desk();
    uint8_t scale = channel >= 1 && channel <= d.channelFadeOut.upper() && d.channelFadeOut[channel]
        ? ScaledLevels::kFactor
        : 0;
    if (masterDimmer_ < 100 && isFixtureDimmerChannel(d, channel))
        scale |= ScaledLevels::kMaster;
    return scale;
}

float PlaybackEngine::outputFactor(int32_t channel) const
{
    return factorOf(scaleClass(channel));
}

float PlaybackEngine::factorOf(uint8_t scale) const
{
    const float factor = scale & ScaledLevels::kFactor ? dimmerFactor_ : 1.0f;
    return scale & ScaledLevels::kMaster ? factor * masterScale_ : factor;
}

// =========================================================================================
// The masters' rescale
// =========================================================================================

namespace {

// Output levels are bytes: a product of a level and a factor above 1 (a capture at a
// lowered dimmer stores levels above 255) must not reach the output as more than 255.
int32_t outputLevel(double level)
{
    return std::clamp(static_cast<int32_t>(basic::roundHalfEven(level)), 0, 255);
}

} // namespace

bool PlaybackEngine::applyDimmerToChannel(int32_t fixture)
{
    bool result = false;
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
    const int32_t channelsHeld
        = std::min({d.channelCount, d.dmxLevels.upper(), d.channelOwnerPlayback.upper(), channels()});
    // False at the first role channel outside the desk: the rest of the fixture is then
    // left as it is.
    auto rescale = [&](int32_t roleSlot) {
        if (roleSlot <= 0)
            return true;
        const int32_t c = base + roleSlot;
        if (c < 1 || c > channelsHeld)
            return false;
        if (d.channelOwnerPlayback[c] == me_) {
            d.dmxLevels[c] = outputLevel(runningLevels_[c] * dimmerFactor_);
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
    return result;
}

void PlaybackEngine::rescaleOwnedOutput()
{
    lookChecked_ = false;
    DeskState &d = desk();
    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        if (applyDimmerToChannel(f))
            continue;
        if (f > d.fixtureDimmerChannel.upper())
            subscriptOutOfRange();
        const int32_t dimmer = d.fixtureDimmerChannel[f];
        if (dimmer <= 0)
            continue;
        if (dimmer > d.channelOwnerPlayback.upper() || dimmer > d.dmxLevels.upper() || dimmer > channels())
            subscriptOutOfRange();
        // The master dimmer stays on a dimmer channel whatever the playback's own masters do.
        if (d.channelOwnerPlayback[dimmer] == me_)
            d.dmxLevels[dimmer]
                = outputLevel(double(runningLevels_[dimmer] * dimmerFactor_) * double(masterScale_));
    }
}

void PlaybackEngine::resizeChannels(int32_t channelCount)
{
    lookChecked_ = false;
    fadeDownIncrements_.resize(channelCount);
    fadeUpIncrements_.resize(channelCount);
    stackedChannel_.resize(channelCount);
    runningLevels_.resize(channelCount);
    savedStepLevels_.resize(channelCount);
}

TickCounter &PlaybackEngine::counterOf(Transition t)
{
    switch (t) {
    case Transition::Follow:
        return followCount_;
    case Transition::DelayUp:
        return delayUpCount_;
    case Transition::DelayDown:
        return delayDownCount_;
    case Transition::FadeUp:
        return fadeUpCount_;
    case Transition::FadeDown:
        break;
    }
    return fadeDownCount_;
}

void PlaybackEngine::resetCounts()
{
    fadeUpCount_.reset();
    fadeDownCount_.reset();
    delayUpCount_.reset();
    delayDownCount_.reset();
}

void PlaybackEngine::restartTransition()
{
    followCount_.reset();
    resetCounts();
}

// =========================================================================================
// One tick
// =========================================================================================

TickResult PlaybackEngine::tick()
{
    TickResult result;
    lookChecked_ = false;
    if (timerStatus_ != -1 || manualCrossfade_)
        return result;
    // A look held on stage: the transition would only lead the step back into itself, so
    // the tick just makes sure nothing moved the look since; once something did, the
    // transition runs as always and its step advance puts the look back.
    if (holdsLook() && lookInPlace()) {
        lookChecked_ = true;
        return result;
    }
    DeskState &d = desk();

    if (followCount_.pending(followTicks_)) {
        ++followCount_.count;
        if (d.currentPlayback == me_) {
            const double percent = double(followCount_.count) / double(followTicks_) * 100.0;
            result.followShown = true;
            result.followPercent = basic::clng(percent);
        }
        followDone_ = false;
    } else {
        followDone_ = true;
    }
    // A fade-out does not wait the follow time.
    if (stopAndClearAfterFadeOut_)
        followDone_ = true;
    if (!followDone_)
        return result;

    if (delayUpCount_.pending(delayUpTicks_)) {
        ++delayUpCount_.count;
        result.delayUpMoved = true;
        result.delayUpShown = delayUpCount_.shown();
        delayUpDone_ = false;
    } else {
        delayUpDone_ = true;
    }
    if (delayDownCount_.pending(delayDownTicks_)) {
        ++delayDownCount_.count;
        result.delayDownMoved = true;
        result.delayDownShown = delayDownCount_.shown();
        delayDownDone_ = false;
    } else {
        delayDownDone_ = true;
    }
    // The fade counts run on past their lengths until the whole transition has ended.
    if (delayUpDone_)
        ++fadeUpCount_.count;
    if (delayDownDone_)
        ++fadeDownCount_.count;

    applyFadeTick(result);

    if (delayDownCount_.pending(delayDownTicks_) || delayUpCount_.pending(delayUpTicks_)
        || fadeUpCount_.pending(fadeUpTicks_) || fadeDownCount_.pending(fadeDownTicks_))
        return result;

    if (stopAndClearAfterFadeOut_)
        result.fadeOutEnded = true;
    else
        result.transitionEnded = true;
    return result;
}

bool PlaybackEngine::hasWork() const
{
    // Stopped, or left alone under the manual crossfader, the tick does nothing at all.
    if (timerStatus_ != -1 || manualCrossfade_)
        return false;
    return !(lookChecked_ && holdsLook());
}

bool PlaybackEngine::holdsLook() const
{
    // Whatever the step advance or finishTransition would change besides the levels: the
    // engine stopping after the transition, a fade-out, a scene recording, a step chosen
    // on the grid, a borrowed step to give back.
    if (timerStatus_ != -1 || manualCrossfade_ || stopAndClearAfterFadeOut_ || stopAfterStep_
        || !options_.autoAdvance || recordingScene_ || gridStepPending_ || restoreSavedStep_)
        return false;
    const int32_t c = cuelist_.currentStep();
    const int32_t steps = cuelist_.stepCount();
    if (c < 1 || c > steps || c > cuelist_.upperStep() || cuelist_.nextStep() != c)
        return false;
    // The advance goes from c to the step after it, or where its jump leads: back to c
    // only on a cuelist of one step or a step that jumps to itself.
    if (steps != 1 && cuelist_.nextScene(c) != c)
        return false;
    // And it has led there once already: the step before is the step itself, as every
    // advance from here on leaves it (Back goes on from it).
    if (cuelist_.previousStep() != c)
        return false;
    if (cuelist_.waitForGo(c) || cuelist_.hasCommand(c))
        return false;
    // The transition has not started: no count has moved or been run out.
    for (const TickCounter *t :
        {&followCount_, &delayUpCount_, &delayDownCount_, &fadeUpCount_, &fadeDownCount_})
        if (t->count != 0 || t->runOut)
            return false;
    // No hold or delay counts toward anything, neither in the lengths computed nor in the
    // step's own times the next advance computes them from.
    if (followTicks_ != 0.0f || delayUpTicks_ != 0.0f || delayDownTicks_ != 0.0f)
        return false;
    return !options_.useSequenceFadeTime
        || (cuelist_.followTime(c) == 0.0f && cuelist_.delayUpTime(c) == 0.0f
            && cuelist_.delayDownTime(c) == 0.0f);
}

bool PlaybackEngine::stepLevelsFit(const DeskState &d, int32_t step) const
{
    const int32_t channels = d.channelCount;
    return step >= 0 && step <= cuelist_.upperStep() && cuelist_.levelChannels() >= channels
        && d.spotlightChannel.upper() >= channels && d.channelFree.upper() >= channels
        && d.loneChannel.upper() >= channels && d.channelOwnerPlayback.upper() >= channels
        && d.channelFadeOut.upper() >= channels && d.dmxLevels.upper() >= channels
        && runningLevels_.upper() >= channels;
}

bool PlaybackEngine::lookInPlace() const
{
    const DeskState &d = desk();
    const int32_t channels = d.channelCount;
    if (channels <= 0)
        return true;
    const int32_t c = cuelist_.currentStep();
    if (!stepLevelsFit(d, c) || d.channelFade.upper() < channels || fadeUpIncrements_.upper() < channels
        || fadeDownIncrements_.upper() < channels)
        return false;
    const int32_t *levels = std::as_const(cuelist_).levelRow(c);
    ScaledLevels scaled;
    scaled.fill(dimmerFactor_, masterScale_);
    // Where the step advance writes, what it would write stands; no faded channel has an
    // increment left that the transition would add.
    for (int32_t ch = 1; ch <= channels; ++ch) {
        if (d.spotlightChannel[ch] || d.loneChannel[ch] || d.channelFree[ch])
            continue;
        const int32_t level = levels[ch];
        if (runningLevels_[ch] != static_cast<float>(level))
            return false;
        if (d.channelOwnerPlayback[ch] == me_ && d.dmxLevels[ch] != scaled.fromStored(level, scaleClass(ch)))
            return false;
        if (d.channelFade[ch] && (fadeUpIncrements_[ch] != 0.0f || fadeDownIncrements_[ch] != 0.0f))
            return false;
    }
    return true;
}

void PlaybackEngine::finishTransition()
{
    // The step advance has reset the follow count already.
    fadeUpCount_.reset();
    fadeDownCount_.reset();
    delayUpCount_.reset();
    delayDownCount_.reset();
    if (stopAfterStep_)
        timerStatus_ = 0;
    const int32_t c = cuelist_.currentStep();
    if (c > 0 && c <= cuelist_.upperStep() && cuelist_.waitForGo(c))
        timerStatus_ = 0;
}

float PlaybackEngine::roundDown(float value)
{
    // Adding 0 turns the -0 of a small negative level into 0.
    return std::trunc(value) + 0.0f;
}

// =========================================================================================
// Channel loop
// =========================================================================================

void PlaybackEngine::applyFadeTick(TickResult &result)
{
    try {
        DeskState &d = desk();
        const int32_t channels = d.channelCount;
        // With "Motionfade" cleared no channel is written: every step change cuts.
        if (options_.useMotionfade && channels > 0) {
            if (d.channelFree.upper() < channels || d.loneChannel.upper() < channels
                || d.spotlightChannel.upper() < channels || d.channelFade.upper() < channels
                || d.channelFadeOut.upper() < channels || d.channelOwnerPlayback.upper() < channels
                || d.dmxLevels.upper() < channels || runningLevels_.upper() < channels
                || fadeUpIncrements_.upper() < channels || fadeDownIncrements_.upper() < channels
                || stackedChannel_.upper() < channels || cuelist_.levelChannels() < channels
                || cuelist_.nextStep() < 0 || cuelist_.nextStep() > cuelist_.upperStep())
                subscriptOutOfRange();

            FadePass pass;
            pass.channels = channels;
            pass.free = d.channelFree.data();
            pass.lone = d.loneChannel.data();
            pass.spotlight = d.spotlightChannel.data();
            pass.fade = d.channelFade.data();
            pass.fadeOut = d.channelFadeOut.data();
            pass.owner = d.channelOwnerPlayback.data();
            pass.dmx = d.dmxLevels.data();
            // The first tick of a playback takes the tables its fades move; the stacked
            // marks only a fade-out reads.
            pass.running = runningLevels_.data();
            pass.upBy = fadeUpIncrements_.data();
            pass.downBy = fadeDownIncrements_.data();
            if (stopAndClearAfterFadeOut_)
                pass.stacked = stackedChannel_.data();
            pass.target = std::as_const(cuelist_).levelRow(cuelist_.nextStep());
            pass.me = me_;
            pass.downOpen = delayDownDone_;
            pass.upOpen = delayUpDone_;
            pass.downRunning = fadeDownCount_.pending(fadeDownTicks_);
            pass.upRunning = fadeUpCount_.pending(fadeUpTicks_);
            ScaledLevels scaled;
            if (stopAndClearAfterFadeOut_) {
                // The levels go out unscaled: a fade-out fades from the output as it stands.
                fadeChannels<false>(pass, scaled);
            } else {
                if (masterDimmer_ < 100)
                    watchMasterDimmer(pass, d);
                scaled.fill(dimmerFactor_, masterScale_);
                if (pass.downOpen && pass.upOpen && pass.downRunning && pass.upRunning)
                    fadeChannelsMidCrossfade(pass, scaled);
                else
                    fadeChannels<true>(pass, scaled);
            }
        }

        result.fadesMoved = true;
        result.fadeUpShown = fadeUpCount_.shown();
        result.fadeDownShown = fadeDownCount_.shown();

        if (stopAndClearAfterFadeOut_) {
            int32_t percent = 100;
            if (!fadeDownCount_.runOut) {
                if (fadeDownTicks_ == 0.0f)
                    throw DeskError(QStringLiteral("Division by zero"));
                percent = basic::clng(double(fadeDownCount_.count) / double(fadeDownTicks_) * 100.0);
            }
            result.fadeOutMoved = true;
            result.fadeOutPercent = percent;
        }

        followFineChannels(desk(), me_, runningLevels_);
    } catch (const std::exception &e) {
        // The tick goes on; the fine channels and colour mixers wait for the next tick.
        result.error = describeError(e);
        result.errorSource = kApplyFadeTickSource;
        return;
    }
    updateColorMixers();
}

// =========================================================================================
// Step advance and step fade computation
// =========================================================================================

StepAdvance PlaybackEngine::advanceStep(int32_t keepLevels)
{
    StepAdvance result;
    try {
        delayDownCount_.reset();
        delayUpCount_.reset();
        followCount_.reset();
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
        if (gridStepPending_) {
            if (c < S) {
                if (cuelist_.nextScene(checkedStep(cuelist_, c)) <= S)
                    cuelist_.setNextStep(1);
            } else if (S == 1) {
                c = 1;
                cuelist_.setNextStep(1);
            } else if (c == S && !recordingScene_) {
                c = jump(S);
                cuelist_.setNextStep(std::min(c + 1, S));
            }
        } else {
            if (c < S) {
                const int32_t j = jump(c);
                c = j ? j : c + 1;
            } else if (S == 1) {
                c = 1;
            } else if (c == S && !recordingScene_) {
                const int32_t j = jump(S);
                c = j ? j : 1;
            }
            cuelist_.setNextStep(follower(c));
        }
        cuelist_.setCurrentStep(c);

        DeskState &d = desk();
        const int32_t channels = d.channelCount;
        if (!recordingScene_ && keepLevels == 0 && channels > 0) {
            if (!stepLevelsFit(d, c))
                subscriptOutOfRange();
            const int32_t *levels = std::as_const(cuelist_).levelRow(c);
            // Taken at the first level other than 0: a table without memory reads 0 already.
            float *running = runningLevels_.heldData();
            const int32_t me = me_;
            ScaledLevels scaled;
            scaled.fill(dimmerFactor_, masterScale_);
            for (int32_t ch = 1; ch <= channels; ++ch) {
                const int32_t level = levels[ch];
                if (!d.spotlightChannel[ch] && !d.loneChannel[ch] && !d.channelFree[ch]) {
                    // Brought into a slot like the tick's writes, so that a stored level
                    // beyond 255 never reaches the output.
                    if (d.channelOwnerPlayback[ch] == me)
                        d.dmxLevels[ch] = scaled.fromStored(level, scaleClass(ch));
                    if (running || level != 0) {
                        if (!running)
                            running = runningLevels_.data();
                        running[ch] = static_cast<float>(level);
                    }
                }
            }
            result.levelsWritten = true;
        }

        // Give back the stored levels of a step that a fade from the current output
        // borrowed.
        if (restoreSavedStep_) {
            if (S >= savedStepNumber_ && c >= 1 && channels > 0) {
                if (savedStepNumber_ < 0 || savedStepNumber_ > cuelist_.upperStep()
                    || savedStepLevels_.upper() < channels)
                    subscriptOutOfRange();
                int32_t *saved = cuelist_.levelRow(savedStepNumber_);
                if (const int32_t *from = savedStepLevels_.heldData())
                    std::copy(from + 1, from + channels + 1, saved + 1);
                else
                    std::fill(saved + 1, saved + channels + 1, 0);
            }
            restoreSavedStep_ = false;
        }

        const StepFades fades = calculateStepFadeValues();
        result.lengthsComputed = fades.lengthsComputed;
        result.fadeError = fades.error;
        result.fadeErrorSource = fades.errorSource;

        // "Play Trigger": every step change waits for the next GO.
        if (!options_.autoAdvance)
            timerStatus_ = 0;

    } catch (const std::exception &e) {
        result.error = describeError(e);
        timerStatus_ = 0;
    }
    return result;
}

StepFades PlaybackEngine::calculateStepFadeValues()
{
    StepFades result;
    if (cuelist_.currentStep() < 0)
        return result;
    try {
        const int32_t interval = tickInterval_;
        if (interval == 0)
            throw DeskError(QStringLiteral("Division by zero"));
        ticksPerSecond_ = basic::clng(1000.0 / interval);

        const int32_t c = checkedStep(cuelist_, cuelist_.currentStep());
        const double perSecond = ticksPerSecond_;
        fadeUpTicks_ = static_cast<float>(double(cuelist_.fadeUpTime(c)) * perSecond);
        fadeDownTicks_ = static_cast<float>(double(cuelist_.fadeDownTime(c)) * perSecond);
        if (options_.useSequenceFadeTime) {
            delayUpTicks_ = static_cast<float>(double(cuelist_.delayUpTime(c)) * perSecond);
            delayDownTicks_ = static_cast<float>(double(cuelist_.delayDownTime(c)) * perSecond);
            followTicks_ = static_cast<float>(double(cuelist_.followTime(c)) * perSecond);
        } else {
            delayUpTicks_ = 0;
            delayDownTicks_ = 0;
            followTicks_ = 0;
        }
        // A zero fade time is a one-second fade, never a cut.
        if (fadeUpTicks_ == 0.0f)
            fadeUpTicks_ = static_cast<float>(ticksPerSecond_);
        if (fadeDownTicks_ == 0.0f)
            fadeDownTicks_ = static_cast<float>(ticksPerSecond_);

        result.lengthsComputed = true;
        result.delayUpTicks = delayUpTicks_;
        result.delayDownTicks = delayDownTicks_;
        result.fadeUpTicks = fadeUpTicks_;
        result.fadeDownTicks = fadeDownTicks_;

        computeStepIncrements(
            desk(), cuelist_, c, fadeUpTicks_, fadeDownTicks_, fadeUpIncrements_, fadeDownIncrements_);
    } catch (const std::exception &e) {
        // The increments computed so far stay.
        result.error = describeError(e);
        result.errorSource = kStepFadeSource;
    }
    return result;
}

// =========================================================================================
// Transport
// =========================================================================================

void PlaybackEngine::go()
{
    timerStatus_ = -1;
    stopAfterStep_ = false;
}

bool PlaybackEngine::scrubFade(bool up, int32_t count)
{
    DeskState &d = desk();
    const int32_t current = cuelist_.currentStep();
    const int32_t next = cuelist_.nextStep();
    if (current < 0 || current > cuelist_.upperStep() || next < 0 || next > cuelist_.upperStep())
        return false;
    const int32_t last
        = std::min({d.channelCount, cuelist_.levelChannels(), channels(), d.dmxLevels.upper()});
    for (int32_t c = 1; c <= last; ++c) {
        const float inc = up ? fadeUpIncrements_[c] : fadeDownIncrements_[c];
        if (up ? !(inc < 0) : !(inc > 0))
            continue;
        if (d.channelOwnerPlayback[c] != me_ || !d.channelFade[c] || d.loneChannel[c]
            || d.spotlightChannel[c])
            continue;
        const int32_t from = cuelist_.level(c, current);
        if (from == cuelist_.level(c, next))
            continue;
        const float level = up ? static_cast<float>(from) + std::fabs(inc) * static_cast<float>(count)
                               : static_cast<float>(from) - inc * static_cast<float>(count);
        runningLevels_.set(c, level);
        d.dmxLevels[c]
            = static_cast<int32_t>(basic::roundHalfEven(static_cast<double>(level * outputFactor(c))));
    }
    // A count set by hand stands for itself, never for a run-out part.
    counterOf(up ? Transition::FadeUp : Transition::FadeDown) = TickCounter {count, false};
    return true;
}

void PlaybackEngine::holdAfterOneStep()
{
    timerStatus_ = 0;
    stopAfterStep_ = true;
}

StepFades PlaybackEngine::cutFromCurrentStep()
{
    resetCounts();
    StepFades fades = calculateStepFadeValues();
    delayUpTicks_ = 0;
    delayDownTicks_ = 0;
    followTicks_ = 0;
    return fades;
}

void PlaybackEngine::clear()
{
    timerStatus_ = 0;
    stopAfterStep_ = false;
    cuelist_.setCurrentStep(0);
    cuelist_.setNextStep(1);
    releaseIdleTables();
}

void PlaybackEngine::holdChannelMemory()
{
    runningLevels_.keep();
    fadeUpIncrements_.keep();
    fadeDownIncrements_.keep();
    stackedChannel_.keep();
    savedStepLevels_.keep();
}

void PlaybackEngine::releaseIdleTables()
{
    // Only a table of zeros goes: every later read of it answers as before.
    runningLevels_.releaseIfDefault();
    fadeUpIncrements_.releaseIfDefault();
    fadeDownIncrements_.releaseIfDefault();
    stackedChannel_.releaseIfDefault();
    savedStepLevels_.releaseIfDefault();
}

bool isMovementCentreAttribute(const QString &attribute)
{
    return attribute == QLatin1String("pan") || attribute == QLatin1String("tilt");
}

void PlaybackEngine::restOwnedOutput()
{
    lookChecked_ = false;
    DeskState &d = desk();
    // A playback that has no number yet (its window's Load runs before the registry
    // numbers it) owns nothing: owner 0 marks channels nobody holds, which may be lit by
    // hand.
    const int32_t channels = me_ >= 1 ? d.channelCount : 0;
    for (int32_t c = 1; c <= channels; ++c) {
        if (d.channelOwnerPlayback[c] != me_ || d.spotlightChannel[c])
            continue;
        // Movement rests in the middle of its range, everything else at 0.
        const int32_t rest = isMovementCentreAttribute(std::as_const(d).channelAttribute[c]) ? 128 : 0;
        runningLevels_.checkedSet(c, float(rest));
        d.dmxLevels[c] = rest;
        d.loneChannel[c] = false;
    }
}

// =========================================================================================
// Fades from and to the live output
// =========================================================================================

LiveFade PlaybackEngine::fadeFromCurrent(
    int32_t stepToFadeTo, bool realFade, int32_t borrowStep, bool captureLive)
{
    LiveFade result;
    try {
        const int32_t lastStep = cuelist_.upperStep();
        // A step number from a command or a remote that lies outside the cuelist's tables
        // would make the engine fade towards memory that is not there: refused whole.
        if (stepToFadeTo < 0 || stepToFadeTo > lastStep || borrowStep > lastStep)
            return result;

        if (borrowStep > 0) {
            cuelist_.setCurrentStep(borrowStep);
            if (options_.overRideCrossFadeTimes) {
                cuelist_.setFadeUpTime(borrowStep, options_.fadeFromCurrentFadeUpTime);
                cuelist_.setFadeDownTime(borrowStep, options_.fadeFromCurrentFadeDownTime);
            }
        } else if (borrowStep == 0) {
            cuelist_.setCurrentStep(0);
            // The cross-fade into the cuelist takes the fade-up time for the channels that
            // go down as well.
            cuelist_.setFadeUpTime(0, options_.fadeFromCurrentFadeUpTime);
            cuelist_.setFadeDownTime(0, options_.fadeFromCurrentFadeUpTime);
            result.marksStrip = true;
        }

        if (captureLive) {
            const int32_t step = checkedStep(cuelist_, cuelist_.currentStep());
            DeskState &d = desk();
            const int32_t channelsHeld = std::min({cuelist_.levelChannels(), channels(), d.dmxLevels.upper(),
                d.channelFree.upper(), d.channelFadeOut.upper()});
            // Every channel with an attribute is captured, whichever playback owns it.
            for (int32_t c = 1; c <= d.channelCount; ++c) {
                if (c > channelsHeld)
                    subscriptOutOfRange();
                if (d.channelFree[c])
                    continue;
                savedStepLevels_.set(c, cuelist_.level(c, step));
                const int32_t live = d.dmxLevels[c];
                // A fixture's dimmer channel is under the master dimmer as well: the grand
                // master window or the playback scaled it once, and the capture takes that
                // out again, or the master would scale it twice.
                const uint8_t scale = scaleClass(c);
                const float factor = factorOf(scale);
                if (scale != 0 && factor > 0) {
                    // The engine multiplies by the factor again when it writes, so the
                    // output stays where it was. The reciprocal is a Single and the product
                    // a Double, as the stored levels were always computed.
                    const double q = static_cast<double>(1.0f / factor) * live;
                    cuelist_.setLevel(c, step, static_cast<int32_t>(basic::roundHalfEven(q)));
                    runningLevels_.set(c, static_cast<float>(q));
                } else if (scale != 0) {
                    cuelist_.setLevel(c, step, 0);
                    runningLevels_.set(c, 0);
                } else {
                    cuelist_.setLevel(c, step, live);
                    runningLevels_.set(c, static_cast<float>(live));
                }
            }
            restoreSavedStep_ = true;
            savedStepNumber_ = step;
            cuelist_.setNextStep(stepToFadeTo);
        }

        if (timerStatus_ == 0) {
            resetCounts();
        } else if (!options_.overRideCrossFadeTimes) {
            // A running playback without times of its own cuts to the target.
            fadeUpCount_.markRunOut();
            fadeDownCount_.markRunOut();
            delayUpCount_.markRunOut();
            delayDownCount_.markRunOut();
        }

        result.fades = calculateStepFadeValues();
        result.fadesComputed = true;
        // A fade from the live output has no delays.
        delayDownTicks_ = 0;
        delayUpTicks_ = 0;
        if (!realFade) {
            fadeUpCount_.markRunOut();
            fadeDownCount_.markRunOut();
        }
        timerStatus_ = -1;
    } catch (const std::exception &e) {
        result.error = describeError(e);
    }
    return result;
}

LiveFade PlaybackEngine::fadeOutFromCurrent(bool &realFade, int32_t borrowStep, const OtherPlaybacks &others)
{
    LiveFade result;
    try {
        if (borrowStep >= 0) {
            if (borrowStep > 0)
                cuelist_.setCurrentStep(checkedStep(cuelist_, borrowStep));
            if (options_.overRideCrossFadeTimes) {
                const int32_t step = checkedStep(cuelist_, cuelist_.currentStep());
                cuelist_.setFadeUpTime(step, options_.fadeFromCurrentFadeUpTime);
                cuelist_.setFadeDownTime(step, options_.fadeFromCurrentFadeDownTime);
            } else if (!options_.fadeFromCurrentScene) {
                realFade = false;
            }
            result.marksStrip = borrowStep == 0;
        }
        const int32_t step = checkedStep(cuelist_, cuelist_.currentStep());
        if (!options_.overRideCrossFadeTimes) {
            // The fade-down time serves both directions of a fade-out.
            cuelist_.setFadeUpTime(step, options_.fadeFromCurrentFadeDownTime);
            cuelist_.setFadeDownTime(step, options_.fadeFromCurrentFadeDownTime);
        }

        DeskState &d = desk();
        const int32_t channelsHeld = std::min({cuelist_.levelChannels(), channels(), d.dmxLevels.upper(),
            d.channelFree.upper(), d.channelOwnerPlayback.upper()});
        // A fade-out writes without the dimmer factor, so the output is taken as it is.
        for (int32_t c = 1; c <= d.channelCount; ++c) {
            if (c > channelsHeld)
                subscriptOutOfRange();
            if (d.channelFree[c] || d.channelOwnerPlayback[c] != me_)
                continue;
            savedStepLevels_.set(c, cuelist_.level(c, step));
            cuelist_.setLevel(c, step, d.dmxLevels[c]);
            runningLevels_.set(c, static_cast<float>(d.dmxLevels[c]));
        }

        if (restoreSavedStep_)
            resetCounts();
        restoreSavedStep_ = true;
        savedStepNumber_ = step;
        cuelist_.setNextStep(cuelist_.stepCount() + 1);
        const int32_t target = checkedStep(cuelist_, cuelist_.nextStep());

        for (int32_t c = 1; c <= d.channelCount; ++c) {
            bool stacked = false;
            const int32_t v = others.levelHeldFor(c, stacked);
            int32_t level;
            const uint8_t scale = scaleClass(c);
            if (d.channelFadeOut[c]) {
                // Another playback's borrowed step may hold more than a byte (a capture at a
                // lowered dimmer), and the factor may exceed 1: the target stays a level.
                // The fade runs on the output as it stands, so a fixture's dimmer channel
                // fades towards its level under the master dimmer too.
                level
                    = std::min(static_cast<int32_t>(basic::roundHalfEven(double(factorOf(scale)) * v)), 255);
                if (level == -1)
                    level = 0;
            } else if (scale != 0 && v >= 0) {
                level = std::min(static_cast<int32_t>(basic::roundHalfEven(double(masterScale_) * v)), 255);
            } else if (!std::as_const(d).channelAttribute[c].startsWith(QLatin1String("pan"))
                && !std::as_const(d).channelAttribute[c].startsWith(QLatin1String("tilt"))) {
                level = v; // -1: no level, the channel is left alone while the fade runs
            } else {
                // A moving head stays where it is unless another playback positions it.
                level = stacked && v > 0 ? v : cuelist_.level(c, step);
            }
            cuelist_.setLevel(c, target, level);
            stackedChannel_.checkedSet(c, stacked);
        }

        result.fades = calculateStepFadeValues();
        result.fadesComputed = true;
        delayDownTicks_ = 0;
        delayUpTicks_ = 0;
        fadeUpCount_.reset();
        fadeDownCount_.reset();
        if (!realFade) {
            fadeUpCount_.markRunOut();
            fadeDownCount_.markRunOut();
            followCount_.markRunOut();
        }
        stopAndClearAfterFadeOut_ = true;
        timerStatus_ = -1;
    } catch (const std::exception &e) {
        result.error = describeError(e);
    }
    return result;
}

void PlaybackEngine::takeLiveOutputIntoCurrentStep()
{
    lookChecked_ = false;
    DeskState &d = desk();
    const int32_t step = checkedStep(cuelist_, cuelist_.currentStep());
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        if (d.channelOwnerPlayback[c] != me_)
            continue;
        const uint8_t scale = scaleClass(c);
        if (scale != 0) {
            // The step holds what the masters scale back to the level on stage.
            const float factor = factorOf(scale);
            if (factor > 0) {
                const double level = static_cast<double>(d.dmxLevels[c]) / static_cast<double>(factor);
                cuelist_.setLevel(c, step, basic::clng(level));
                runningLevels_.checkedSet(c, static_cast<float>(level));
            } else {
                cuelist_.setLevel(c, step, 0);
                runningLevels_.checkedSet(c, 0);
            }
        } else {
            cuelist_.setLevel(c, step, d.dmxLevels[c]);
            runningLevels_.checkedSet(c, static_cast<float>(d.dmxLevels[c]));
        }
    }
}

// =========================================================================================
// Playback blackout
// =========================================================================================

namespace {

constexpr int32_t kTopPriority = 10;

void requireChannel(int32_t c)
{
    if (c < 1 || c > desk().channelCount)
        subscriptOutOfRange();
}

// What the blackout leaves lit on a fixture without a shutter: its movement and its strobe.
bool keptLitThroughBlackout(const DeskState &d, int32_t fixture, int32_t c)
{
    if (c == d.fixturePanChannel[fixture] || c == d.fixtureTiltChannel[fixture]
        || c == d.fixturePanFineChannel[fixture] || c == d.fixtureTiltFineChannel[fixture])
        return true;
    const QString attribute = d.channelAttribute[c].toLower();
    return attribute == QLatin1String("strobe intensity") || attribute == QLatin1String("strobe rate");
}

// The channel count of a fixture's profile; a slot that holds no profile has none.
int32_t profileChannelCount(const DeskState &d, int32_t slot)
{
    if (slot < 1 || slot > d.profileSlotCount())
        subscriptOutOfRange();
    const FixtureProfilePtr &profile = d.fixtureProfiles[size_t(slot)];
    return profile ? profile->ChannelsUsed : 0;
}

} // namespace

void PlaybackEngine::applyBlackout(bool dark, bool byPassValues, const OtherPlaybacks &others)
{
    lookChecked_ = false;
    DeskState &d = desk();
    const int16_t me = static_cast<int16_t>(me_);
    auto remember = [&](int32_t c) {
        if (!d.playbackBlackoutFlag[c])
            cuelist_.setSpotlightBeforeBlackout(c, d.spotlightChannel[c]);
    };
    auto restore = [&](int32_t c) {
        if (d.channelOwnerPlayback[c] != me || !d.playbackBlackoutFlag[c])
            return;
        if (!byPassValues) {
            const int32_t level = cuelist_.level(c, checkedStep(cuelist_, cuelist_.currentStep()));
            runningLevels_.checkedSet(c, float(level));
            // Intensity and colour come back through the masters like every other write of
            // the playback: a grand master at 0 keeps them dark.
            const uint8_t scale = scaleClass(c);
            d.dmxLevels[c]
                = scale != 0 ? std::min(basic::clng(double(level) * double(factorOf(scale))), 255) : level;
        }
        d.playbackBlackoutFlag[c] = false;
        d.spotlightChannel[c] = cuelist_.spotlightBeforeBlackout(c);
    };

    for (int32_t f = 1; f <= d.fixtureCount; ++f) {
        const int32_t shutter = d.fixtureShutterChannel[f];
        if (shutter >= 1) {
            requireChannel(shutter);
            if (dark) {
                if (d.channelOwnerPlayback[shutter] != me)
                    continue;
                remember(shutter);
                if (d.spotlightChannel[shutter]
                    || others.priorityOf(d.channelOwnerPlayback[shutter]) == kTopPriority)
                    continue;
                d.spotlightChannel[shutter] = true;
                d.loneChannel[shutter] = false;
                runningLevels_.checkedSet(shutter, 0);
                d.dmxLevels[shutter] = 0;
                d.playbackBlackoutFlag[shutter] = true;
            } else {
                restore(shutter);
            }
            continue;
        }
        if (shutter != 0)
            continue;
        const int32_t start = d.fixtureStartChannel[f];
        const int32_t count = profileChannelCount(d, d.fixtureProfileSlot[f]);
        for (int32_t c = start; c <= start + count - 1; ++c) {
            requireChannel(c);
            if (dark) {
                if (d.channelOwnerPlayback[c] != me)
                    continue;
                remember(c);
                if (keptLitThroughBlackout(d, f, c))
                    continue;
                if (others.priorityOf(d.channelOwnerPlayback[c]) == kTopPriority)
                    continue;
                d.spotlightChannel[c] = true;
                d.dmxLevels[c] = 0;
                runningLevels_.checkedSet(c, 0);
                d.playbackBlackoutFlag[c] = true;
            } else if (!keptLitThroughBlackout(d, f, c)) {
                restore(c);
            }
        }
    }
}

void PlaybackEngine::updateColorMixers()
{
    updateColourMixerTexts(desk(), me_);
}

void PlaybackEngine::moveChannels(int32_t oldStart, int32_t newStart, int32_t count)
{
    lookChecked_ = false;
    // A table without memory holds only zeros, which a move leaves as they are.
    moveChannelEntries(runningLevels_, oldStart, newStart, count);
    moveChannelEntries(fadeUpIncrements_, oldStart, newStart, count);
    moveChannelEntries(fadeDownIncrements_, oldStart, newStart, count);
    moveChannelEntries(stackedChannel_, oldStart, newStart, count);
    moveChannelEntries(savedStepLevels_, oldStart, newStart, count);
}

} // namespace quill

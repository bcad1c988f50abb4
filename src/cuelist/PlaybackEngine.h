#pragma once

#include "core/Table.h"

#include <QString>
#include <cstdint>

namespace quill {

class Cuelist;

// One count of a transition (follow, a delay or a fade), in output ticks. A count can be
// marked as run out: the engine then treats its part of the transition as over at once,
// whatever its length, which is how a fade is turned into a cut.
struct TickCounter {
    int32_t count = 0;
    bool runOut = false;

    void reset()
    {
        count = 0;
        runOut = false;
    }
    void markRunOut() { runOut = true; }
    // True while ticks are still to count towards a length of `ticks`.
    bool pending(float ticks) const { return !runOut && ticks > static_cast<float>(count); }
    // What the transition sliders show.
    int32_t shown() const { return runOut ? INT32_MAX : count; }
};

// The four parts of a transition and the hold before it.
enum class Transition { Follow, DelayUp, DelayDown, FadeUp, FadeDown };

// What one tick changed, for the window to show and to pass on. Nothing in it allocates
// unless an error is reported.
struct TickResult {
    // The follow count moved while this playback is the desk's current one: the panel's
    // hold bar shows followPercent.
    bool followShown = false;
    int32_t followPercent = 0;
    // A count moved; the values are what its slider shows (TickCounter::shown).
    bool delayUpMoved = false;
    bool delayDownMoved = false;
    bool fadesMoved = false;
    int32_t delayUpShown = 0;
    int32_t delayDownShown = 0;
    int32_t fadeUpShown = 0;
    int32_t fadeDownShown = 0;
    // A fade-out-and-clear runs: how far, in percent, for the shortcut buttons.
    bool fadeOutMoved = false;
    int32_t fadeOutPercent = 0;
    // The transition is over: a fade-out-and-clear ended (the window clears and hides the
    // playback), or a step transition ended (the window advances the step, then calls
    // finishTransition).
    bool fadeOutEnded = false;
    bool transitionEnded = false;
    // A run-time error of the fade computation, for the fade error log; empty for none.
    QString error;
    QString errorSource;
};

// What a step advance did, for the window's displays and neighbours.
struct StepAdvance {
    // The new current step's levels went out: the submaster memories take them.
    bool levelsWritten = false;
    // The step fade computation reached the transition lengths: the sliders take them.
    bool lengthsComputed = false;
    // An error of the fade computation, for the fade error log; empty for none.
    QString fadeError;
    QString fadeErrorSource;
    // An error of the advance itself; the engine has stopped. Empty for none.
    QString error;
};

// What the step fade computation did (see StepAdvance).
struct StepFades {
    bool lengthsComputed = false;
    QString error;
    QString errorSource;
};

// The playback engine: the transition (follow, delays, fades) of one playback through its
// cuelist, the channel loop that fades and writes the channels the playback owns, the step
// advance and the step fade computation, and the colour mixers' display colours. It works
// on a Cuelist and the desk tables; it reads no control and calls no window: the masters
// and the output clock's interval are values given to it, and each tick returns what
// changed.
//
// Levels: the engine keeps and fades the levels of intensity and colour channels before
// the dimmer factor; the factor is applied when a level is written into dmxLevels. Times
// are seconds, lengths and counts ticks of the output clock. Runs on the GUI thread
// inside the output tick: nothing in a steady tick allocates.
class PlaybackEngine {
public:
    explicit PlaybackEngine(Cuelist &cuelist);

    // =====================================================================================
    // What the engine is given
    // =====================================================================================
    int32_t playbackNumber() const { return me_; }
    void setPlaybackNumber(int32_t number) { me_ = number; }
    // The playback dimmer and the grand master, 0..100 each. The factor is worked out from
    // them where the engine writes levels.
    void setMasters(int32_t dimmerValue, int32_t grandMaster);
    int32_t dimmerValue() const { return dimmerValue_; }
    // The output clock's interval in milliseconds (0 fails the step fade computation).
    void setTickInterval(int32_t milliseconds) { tickInterval_ = milliseconds; }
    // The factor of the masters given now (Single, as the desk keeps it).
    float mastersFactor() const;

    // Sizes the per-channel tables to 1..channelCount, keeping their entries.
    void resizeChannels(int32_t channelCount);

    // =====================================================================================
    // Tick, step advance, step fades
    // =====================================================================================
    // One tick of a running playback; does nothing while stopped or under a manual
    // crossfade. When the result says transitionEnded, the caller advances the step and
    // then calls finishTransition.
    TickResult tick();
    // After the step advance that ended a transition: the counts start over, and the
    // engine stops after one step or at a step that waits for GO.
    void finishTransition();
    // Makes the next step current; keepLevels non-zero writes no levels (scene recording).
    StepAdvance advanceStep(int32_t keepLevels);
    // The lengths of the current step's transition and the per-channel increments towards
    // the next step.
    StepFades calculateStepFadeValues();
    // The display colours of the fixtures this playback colours.
    void updateColorMixers();
    // The integer part of a level, cut toward zero.
    static float roundDown(float value);

    // =====================================================================================
    // Transition state
    // =====================================================================================
    int16_t timerStatus() const { return timerStatus_; } // -1 running, 0 stopped
    void setTimerStatus(int16_t status) { timerStatus_ = status; }
    bool running() const { return timerStatus_ != 0; }

    float followTicks() const { return followTicks_; }
    float delayUpTicks() const { return delayUpTicks_; }
    float delayDownTicks() const { return delayDownTicks_; }
    float fadeUpTicks() const { return fadeUpTicks_; }
    float fadeDownTicks() const { return fadeDownTicks_; }
    void setFollowTicks(float ticks) { followTicks_ = ticks; }
    void setDelayUpTicks(float ticks) { delayUpTicks_ = ticks; }
    void setDelayDownTicks(float ticks) { delayDownTicks_ = ticks; }
    void setFadeUpTicks(float ticks) { fadeUpTicks_ = ticks; }
    void setFadeDownTicks(float ticks) { fadeDownTicks_ = ticks; }
    int32_t ticksPerSecond() const { return ticksPerSecond_; }

    const TickCounter &counter(Transition t) const
    {
        return const_cast<PlaybackEngine *>(this)->counterOf(t);
    }
    void setCount(Transition t, int32_t count) { counterOf(t).count = count; }
    // A count set by hand (a dragged slider) stands for itself, never for a run-out part.
    void setCountByHand(Transition t, int32_t count) { counterOf(t) = TickCounter {count, false}; }
    void markRunOut(Transition t) { counterOf(t).markRunOut(); }
    void resetCount(Transition t) { counterOf(t).reset(); }
    // Every count of the transition starts over.
    void resetCounts();

    bool followDone() const { return followDone_; }
    bool delayUpDone() const { return delayUpDone_; }
    bool delayDownDone() const { return delayDownDone_; }

    // =====================================================================================
    // Per-channel state, 1..channels()
    // =====================================================================================
    int32_t channels() const { return runningLevels_.upper(); }
    float runningLevel(int32_t c) const { return runningLevels_[c]; }
    void setRunningLevel(int32_t c, float level) { runningLevels_[c] = level; }
    // Negative or 0; the tick adds the absolute value.
    float fadeUpIncrement(int32_t c) const { return fadeUpIncrements_[c]; }
    void setFadeUpIncrement(int32_t c, float by) { fadeUpIncrements_[c] = by; }
    // Positive or 0.
    float fadeDownIncrement(int32_t c) const { return fadeDownIncrements_[c]; }
    void setFadeDownIncrement(int32_t c, float by) { fadeDownIncrements_[c] = by; }
    // During a fade-out: another playback holds a level for the channel.
    bool stacked(int32_t c) const { return stackedChannel_[c]; }
    void setStacked(int32_t c, bool held) { stackedChannel_[c] = held; }
    // The stored levels of a step that a fade from the current output borrowed.
    int32_t savedStepLevel(int32_t c) const { return savedStepLevels_[c]; }
    void setSavedStepLevel(int32_t c, int32_t level) { savedStepLevels_[c] = level; }
    bool restoreSavedStep() const { return restoreSavedStep_; }
    void setRestoreSavedStep(bool restore) { restoreSavedStep_ = restore; }
    int32_t savedStepNumber() const { return savedStepNumber_; }
    void setSavedStepNumber(int32_t step) { savedStepNumber_ = step; }

    // =====================================================================================
    // Factor and flags
    // =====================================================================================
    float dimmerFactor() const { return dimmerFactor_; }
    void setDimmerFactor(float factor) { dimmerFactor_ = factor; }
    bool manualCrossfade() const { return manualCrossfade_; }
    void setManualCrossfade(bool manual) { manualCrossfade_ = manual; }
    bool stopAfterStep() const { return stopAfterStep_; }
    void setStopAfterStep(bool stop) { stopAfterStep_ = stop; }
    bool stopAndClearAfterFadeOut() const { return stopAndClearAfterFadeOut_; }
    void setStopAndClearAfterFadeOut(bool clear) { stopAndClearAfterFadeOut_ = clear; }
    // False for Play Trigger: every step change waits for the next GO.
    bool autoAdvance() const { return autoAdvance_; }
    void setAutoAdvance(bool advance) { autoAdvance_ = advance; }
    // The steps' own delays and follow times drive the transition.
    bool useSequenceFadeTime() const { return useSequenceFadeTime_; }
    void setUseSequenceFadeTime(bool use) { useSequenceFadeTime_ = use; }
    // With it cleared no channel is written by the tick: every step change cuts.
    bool useMotionfade() const { return useMotionfade_; }
    void setUseMotionfade(bool use) { useMotionfade_ = use; }
    bool fadeFromCurrentScene() const { return fadeFromCurrentScene_; }
    void setFadeFromCurrentScene(bool fade) { fadeFromCurrentScene_ = fade; }
    float fadeFromCurrentFadeUpTime() const { return fadeFromCurrentFadeUpTime_; }
    void setFadeFromCurrentFadeUpTime(float seconds) { fadeFromCurrentFadeUpTime_ = seconds; }
    float fadeFromCurrentFadeDownTime() const { return fadeFromCurrentFadeDownTime_; }
    void setFadeFromCurrentFadeDownTime(float seconds) { fadeFromCurrentFadeDownTime_ = seconds; }
    bool overRideCrossFadeTimes() const { return overRideCrossFadeTimes_; }
    void setOverRideCrossFadeTimes(bool overRide) { overRideCrossFadeTimes_ = overRide; }
    // The step advance of a scene recording (writes no levels, keeps the last step).
    bool recordingScene() const { return recordingScene_; }
    void setRecordingScene(bool recording) { recordingScene_ = recording; }
    // The grid chose the step: the advance keeps it.
    bool gridStepPending() const { return gridStepPending_; }
    void setGridStepPending(bool pending) { gridStepPending_ = pending; }

private:
    TickCounter &counterOf(Transition t);
    void applyFadeTick(TickResult &result);
    void updateFineChannels();

    Cuelist &cuelist_;
    int32_t me_ = 0;
    int32_t dimmerValue_ = 100;
    int32_t grandMaster_ = 100;
    int32_t tickInterval_ = 50;

    int16_t timerStatus_ = 0;
    float followTicks_ = 0, delayUpTicks_ = 0, delayDownTicks_ = 0, fadeUpTicks_ = 0, fadeDownTicks_ = 0;
    TickCounter followCount_, delayUpCount_, delayDownCount_, fadeUpCount_, fadeDownCount_;
    bool followDone_ = false, delayUpDone_ = false, delayDownDone_ = false;
    Table<float> runningLevels_;
    Table<float> fadeUpIncrements_;
    Table<float> fadeDownIncrements_;
    Table<bool> stackedChannel_;
    Table<int32_t> savedStepLevels_;
    bool restoreSavedStep_ = false;
    int32_t savedStepNumber_ = 0;
    float dimmerFactor_ = 1.0f;
    bool manualCrossfade_ = false;
    bool stopAfterStep_ = false;
    bool stopAndClearAfterFadeOut_ = false;
    int32_t ticksPerSecond_ = 20;
    bool autoAdvance_ = true;
    bool useSequenceFadeTime_ = true;
    bool useMotionfade_ = true;
    bool fadeFromCurrentScene_ = false;
    float fadeFromCurrentFadeUpTime_ = 0.0f;
    float fadeFromCurrentFadeDownTime_ = 0.0f;
    bool overRideCrossFadeTimes_ = false;
    bool recordingScene_ = false;
    bool gridStepPending_ = false;

public:
    // A patched fixture moved from the channels oldStart.. to newStart.. (count channels,
    // absolute): the running levels, fade increments and borrowed step levels follow it,
    // so that a transition under way goes on on the new channels from the next tick. The
    // channels it left hold nothing.
    void moveChannels(int32_t oldStart, int32_t newStart, int32_t count);
};

} // namespace quill

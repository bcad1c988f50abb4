#pragma once

#include "cuelist/model/OnDemandTable.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace quill {

class Cuelist;
struct DeskState;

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

// What two ticks in a row changed, as one result: every count that moved in either shows
// its latest value, an end or an error of either is kept (the later error first).
TickResult combinedTicks(const TickResult &earlier, const TickResult &later);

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
    // The lengths it reached, in ticks, for the transition sliders.
    float delayUpTicks = 0, delayDownTicks = 0, fadeUpTicks = 0, fadeDownTicks = 0;
    QString error;
    QString errorSource;
};

// What a fade from the live output, or a fade out of it, set up, for the window to show.
struct LiveFade {
    // The fade starts from the slot before the first step, or fades out from where the
    // playback stands: the window marks its mode strip until the next step advance.
    bool marksStrip = false;
    // The step fade computation ran (its lengths go to the transition sliders).
    bool fadesComputed = false;
    StepFades fades;
    // The error that ended the operation, empty for none; what was set before it stays.
    QString error;
};

// What the operator sets for a playback, given to the engine as one value: the options of
// its window and of its sequence file, and the desk's override of the fade-from-current
// times.
struct PlaybackOptions {
    // False for Play Trigger: every step change waits for the next GO.
    bool autoAdvance = true;
    // The steps' own delays and follow times drive the transition.
    bool useSequenceFadeTime = true;
    // With it cleared no channel is written by the tick: every step change cuts.
    bool useMotionfade = true;
    // A cuelist loaded on a live stage fades in from what the stage shows.
    bool fadeFromCurrentScene = false;
    // The times (seconds) of a fade from or out of the live output.
    float fadeFromCurrentFadeUpTime = 0.0f;
    float fadeFromCurrentFadeDownTime = 0.0f;
    // Those times hold for a running playback and for a borrowed step as well.
    bool overRideCrossFadeTimes = false;

    bool operator==(const PlaybackOptions &) const = default;
};

// What the other playbacks hold, for a fade-out towards them and for the blackout's
// priority rule. The playback window answers through the registry of playbacks.
class OtherPlaybacks {
public:
    // The level another shown playback holds for the channel in its current step, with
    // stacked true; -1 with stacked false when none does.
    virtual int32_t levelHeldFor(int32_t channel, bool &stacked) const = 0;
    // The priority (1..10) of the playback with that number.
    virtual int32_t priorityOf(int32_t playback) const = 0;

protected:
    ~OtherPlaybacks() = default;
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
    // The registry gives the playback its number: the channels it owns carry it.
    void renumber(int32_t number) { me_ = number; }
    // The output clock runs at this interval in milliseconds (0 fails the step fade
    // computation); the next step fade computation counts in its ticks.
    void takeClockInterval(int32_t milliseconds) { tickInterval_ = milliseconds; }

    // The operator's options, taken whole; the next tick, step advance or fade follows them.
    const PlaybackOptions &options() const { return options_; }
    void applyOptions(const PlaybackOptions &options) { options_ = options; }
    // One option changes, the others stay: changeOption(&PlaybackOptions::useMotionfade, on).
    template<typename T> void changeOption(T PlaybackOptions::*option, std::type_identity_t<T> value)
    {
        options_.*option = value;
    }

    // =====================================================================================
    // The masters: the playback's dimmer and the desk's grand master
    // =====================================================================================
    // Each 0..100 (a value beyond is taken as the nearest end). Whatever moves a master
    // gives its value here at once; the tick never asks for it. The factor follows at
    // once, but the output only on the next tick or through rescaleOwnedOutput.
    void dimmerMoved(int32_t value);
    void grandMasterMoved(int32_t value);
    int32_t dimmerValue() const { return dimmerValue_; }
    int32_t grandMaster() const { return grandMaster_; }
    // Grand master / 100 x dimmer / 100, worked out in double and kept as a Single, as the
    // desk always kept it: what intensity and colour channels go out times.
    float dimmerFactor() const { return dimmerFactor_; }
    // A master moved: every owned dimmer channel, and the owned red, green and blue
    // channels (numbered ones included) of a fixture without a dimmer, take the factor at
    // once, also on a playback whose tick does not run. Other intensity and colour
    // channels follow on the next tick. A fixture's dimmer channel outside the tables
    // throws RangeError; a bad profile slot or colour channel only skips that fixture.
    void rescaleOwnedOutput();

    // The master dimmer, the fader of the "Grand Master" window (0..100, a value beyond is
    // taken as the nearest end): the dimmer channel of every fixture goes out times it as
    // well, on every write of the engine, so that a running playback stays under it. The
    // window writes the channels itself when its fader moves; the engine applies it from
    // its next write on. Not part of dimmerFactor, which the window multiplies by itself.
    void masterDimmerMoved(int32_t value);
    int32_t masterDimmer() const { return masterDimmer_; }
    // What a level of the channel goes out times: the dimmer factor on intensity and
    // colour channels, and the master dimmer on a fixture's dimmer channel.
    float outputFactor(int32_t channel) const;
    // The channel is the dimmer channel of its fixture (the layout's fixture numbers and
    // dimmer channels), the channels the master dimmer acts on.
    static bool isFixtureDimmerChannel(const DeskState &d, int32_t channel);

    // Sizes the per-channel tables to 1..channelCount, keeping their entries; a table
    // without memory takes none for it.
    void resizeChannels(int32_t channelCount);

    // =====================================================================================
    // Tick, step advance, step fades
    // =====================================================================================
    // One tick of a running playback; does nothing while stopped or under a manual
    // crossfade. When the result says transitionEnded, the caller advances the step and
    // then calls finishTransition. A playback holding a look (holdsLook) whose levels all
    // stand where its step advance put them moves nothing either.
    TickResult tick();
    // Whether the next tick could change anything without an operation coming first: false
    // while stopped, under the manual crossfader, and while the last tick found the look
    // it holds in place. Every way out of those comes as an operation on the engine (GO,
    // Pause, a step button, a fade-out, a master or a hand level moved) or on its cuelist.
    bool hasWork() const;
    // The playback runs and its transition would only lead its step back into itself (a
    // cuelist of one step, or a step that jumps to itself, on Auto Trigger), as it did
    // once already, with nothing on the way: no follow or delay time, no count started, no
    // step command, no wait for GO, nothing to stop or end after it. Such a transition
    // changes nothing but the levels the step advance writes back.
    bool holdsLook() const;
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
    // What the operator did
    // =====================================================================================
    // GO: the engine runs on through the cuelist.
    void go();
    // Pause and its release: the transition holds where it is, or goes on from there.
    void pause() { timerStatus_ = 0; }
    void resume() { timerStatus_ = -1; }
    // Runs on (resume) or holds (pause).
    void run(bool running) { running ? resume() : pause(); }
    // A transition slider dragged by hand: the engine pauses and the count stands where
    // the slider is.
    void holdCountAt(Transition t, int32_t count)
    {
        pause();
        // A count set by hand stands for itself, never for a run-out part.
        counterOf(t) = TickCounter {count, false};
    }
    // The fades of the transition under way end: the next tick writes their targets.
    void finishFades()
    {
        fadeUpCount_.markRunOut();
        fadeDownCount_.markRunOut();
    }
    // The fades count again from their start (a step edited while it plays).
    void restartFades()
    {
        fadeUpCount_.reset();
        fadeDownCount_.reset();
    }
    // The manual crossfader takes the playback (held) or lets it go: while it holds it the
    // tick leaves the playback alone, and a fade from the live output then takes a second
    // each way.
    void holdUnderCrossfader(bool held)
    {
        manualCrossfade_ = held;
        options_.fadeFromCurrentFadeUpTime = 1.0f;
        options_.fadeFromCurrentFadeDownTime = 1.0f;
    }
    // The operator drags a fade slider (or the crossfader moves it) to `count` ticks of the
    // fade up or down: every faded channel of that direction that the playback owns goes
    // to where the fade would be then, and the count stands there. Channels another part of
    // the desk holds by itself (lone or spotlight) are left to it, as in the tick. Nothing
    // while the current or next step lies outside the cuelist's tables (false).
    bool scrubFade(bool up, int32_t count);
    // A new cuelist comes in: a fade-out-and-clear under way ends without clearing.
    void dropFadeOut() { stopAndClearAfterFadeOut_ = false; }
    // A fade-out-and-clear is over: no manual crossfade holds the playback any more and
    // its transitions take their own times again.
    void endFadeOut()
    {
        manualCrossfade_ = false;
        options_.overRideCrossFadeTimes = false;
        stopAndClearAfterFadeOut_ = false;
    }
    // Back or Forward: the engine stops, and once started again runs one transition.
    void holdAfterOneStep();
    // What Back and Forward end with before their step advance: the counts start over
    // and the step fades are computed without follow and delays, so the advance cuts.
    StepFades cutFromCurrentStep();
    // Clear: the engine stops on the slot before the first step, in continuous mode. A
    // per-channel table that holds only zeros gives its memory back.
    void clear();
    // Every per-channel table that holds only zeros (false) gives its memory back; what
    // reads it reads the same.
    void releaseIdleTables();
    // Every per-channel table takes its memory now and keeps it, as the tables held from
    // their sizing once did; what reads them reads the same. The memory tests compare the
    // two ways of holding with it.
    void holdChannelMemory();
    // The owned channels that are not stand-alone go to rest: pan and tilt (exactly those
    // attributes) to the middle, 128, everything else to 0; none stays held by hand.
    void restOwnedOutput();

    // Starts the transition to stepToFadeTo from what the stage shows now. borrowStep is
    // the step whose levels stand in for the live output (0 the slot before the first
    // step, below 0 none); its stored levels come back at the next step advance. With
    // captureLive false (the movement generator writes the output itself) nothing is
    // captured and the previous target stays. realFade false cuts. A running playback
    // without the override of the fade-from-current times cuts too. A step outside the
    // cuelist's tables is refused; any other error ends the operation where it failed.
    LiveFade fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t borrowStep, bool captureLive);
    // Fades the owned channels out towards what the other playbacks hold, then the
    // playback clears (the tick's fadeOutEnded). realFade comes back false when it cuts.
    LiveFade fadeOutFromCurrent(bool &realFade, int32_t borrowStep, const OtherPlaybacks &others);
    // The live output of the owned channels into the current step, as if recorded there:
    // intensity and colour divided by the dimmer factor (0 while it is 0).
    void takeLiveOutputIntoCurrentStep();
    // The playback blackout: dark closes the shutters (or darkens every channel but
    // movement and strobe of a fixture without one) of the owned fixtures, except at
    // priority 10; released gives the flagged channels back their current step's levels
    // through the masters (unless byPassValues) and their stand-alone state. Throws on a
    // channel or step outside the tables; the channels handled before it keep their state.
    void applyBlackout(bool dark, bool byPassValues, const OtherPlaybacks &others);

    // =====================================================================================
    // Transition state
    // =====================================================================================
    int16_t timerStatus() const { return timerStatus_; } // -1 running, 0 stopped
    bool running() const { return timerStatus_ != 0; }

    float followTicks() const { return followTicks_; }
    float delayUpTicks() const { return delayUpTicks_; }
    float delayDownTicks() const { return delayDownTicks_; }
    float fadeUpTicks() const { return fadeUpTicks_; }
    float fadeDownTicks() const { return fadeDownTicks_; }
    int32_t ticksPerSecond() const { return ticksPerSecond_; }

    const TickCounter &counter(Transition t) const
    {
        return const_cast<PlaybackEngine *>(this)->counterOf(t);
    }
    // That part of the transition is over at once: the next tick takes it as run out.
    void markRunOut(Transition t) { counterOf(t).markRunOut(); }
    // Every count of the transition but the follow starts over.
    void resetCounts();
    // The transition starts over from its first tick: the follow and every count at 0.
    void restartTransition();

    bool followDone() const { return followDone_; }
    bool delayUpDone() const { return delayUpDone_; }
    bool delayDownDone() const { return delayDownDone_; }

    // =====================================================================================
    // Per-channel state, 1..channels()
    // =====================================================================================
    // Each table takes memory only once the engine stores something other than 0 (false)
    // in it, or its tick runs: a playback that plays nothing holds none, and reads 0.
    int32_t channels() const { return runningLevels_.upper(); }
    float runningLevel(int32_t c) const { return runningLevels_[c]; }
    // The channel stands at the level now (a level set by hand, a claim, a live edit of
    // the step): its fade goes on from there. A channel outside the table throws RangeError.
    void takeLevel(int32_t c, float level)
    {
        runningLevels_.set(c, level);
        lookChecked_ = false;
    }
    // Negative or 0; the tick adds the absolute value.
    float fadeUpIncrement(int32_t c) const { return fadeUpIncrements_[c]; }
    // Positive or 0.
    float fadeDownIncrement(int32_t c) const { return fadeDownIncrements_[c]; }
    // During a fade-out: another playback holds a level for the channel.
    bool stacked(int32_t c) const { return stackedChannel_[c]; }
    // The stored levels of a step that a fade from the current output borrowed.
    int32_t savedStepLevel(int32_t c) const { return savedStepLevels_[c]; }
    // The bytes the per-channel tables hold.
    size_t channelBytesHeld() const
    {
        return runningLevels_.bytesHeld() + fadeUpIncrements_.bytesHeld() + fadeDownIncrements_.bytesHeld()
            + stackedChannel_.bytesHeld() + savedStepLevels_.bytesHeld();
    }
    bool restoreSavedStep() const { return restoreSavedStep_; }
    int32_t savedStepNumber() const { return savedStepNumber_; }
    // The cuelist the borrowed step belonged to is gone: nothing is given back to it.
    void forgetBorrowedStep() { restoreSavedStep_ = false; }

    // =====================================================================================
    // Flags
    // =====================================================================================
    bool manualCrossfade() const { return manualCrossfade_; }
    bool stopAfterStep() const { return stopAfterStep_; }
    bool stopAndClearAfterFadeOut() const { return stopAndClearAfterFadeOut_; }
    // The options one by one (see PlaybackOptions).
    bool autoAdvance() const { return options_.autoAdvance; }
    bool useSequenceFadeTime() const { return options_.useSequenceFadeTime; }
    bool useMotionfade() const { return options_.useMotionfade; }
    bool fadeFromCurrentScene() const { return options_.fadeFromCurrentScene; }
    float fadeFromCurrentFadeUpTime() const { return options_.fadeFromCurrentFadeUpTime; }
    float fadeFromCurrentFadeDownTime() const { return options_.fadeFromCurrentFadeDownTime; }
    bool overRideCrossFadeTimes() const { return options_.overRideCrossFadeTimes; }
    // A scene recording: its step advance writes no levels and keeps the last step. It
    // ends once the recorded step is in place.
    bool recordingScene() const { return recordingScene_; }
    void beginSceneRecording() { recordingScene_ = true; }
    void endSceneRecording() { recordingScene_ = false; }
    // The grid chose the next step: the step advance keeps it, then the choice is spent.
    bool gridStepPending() const { return gridStepPending_; }
    void stepChosenOnGrid() { gridStepPending_ = true; }
    void gridStepTaken() { gridStepPending_ = false; }

private:
    void updateDimmerFactor();
    // How the channel goes out: bit 0 times the dimmer factor, bit 1 times the master dimmer.
    uint8_t scaleClass(int32_t channel) const;
    float factorOf(uint8_t scale) const;
    // The rescale of the colour channels of one fixture without a dimmer; true when it
    // rescaled at least one.
    bool applyDimmerToChannel(int32_t fixture);
    TickCounter &counterOf(Transition t);
    void applyFadeTick(TickResult &result);
    // The desk's tables and the engine's hold every channel for the step's levels.
    bool stepLevelsFit(const DeskState &d, int32_t step) const;
    // Every level the step advance writes stands as it would write it (running levels,
    // the owned output through the masters) and no faded channel has an increment left.
    bool lookInPlace() const;

    Cuelist &cuelist_;
    int32_t me_ = 0;
    int32_t dimmerValue_ = 100;
    int32_t grandMaster_ = 100;
    int32_t masterDimmer_ = 100;
    float masterScale_ = 1.0f; // masterDimmer_ / 100
    int32_t tickInterval_ = 50;

    int16_t timerStatus_ = 0;
    float followTicks_ = 0, delayUpTicks_ = 0, delayDownTicks_ = 0, fadeUpTicks_ = 0, fadeDownTicks_ = 0;
    TickCounter followCount_, delayUpCount_, delayDownCount_, fadeUpCount_, fadeDownCount_;
    bool followDone_ = false, delayUpDone_ = false, delayDownDone_ = false;
    OnDemandTable<float> runningLevels_;
    OnDemandTable<float> fadeUpIncrements_;
    OnDemandTable<float> fadeDownIncrements_;
    OnDemandTable<bool> stackedChannel_;
    OnDemandTable<int32_t> savedStepLevels_;
    bool restoreSavedStep_ = false;
    int32_t savedStepNumber_ = 0;
    float dimmerFactor_ = 1.0f;
    bool manualCrossfade_ = false;
    bool stopAfterStep_ = false;
    bool stopAndClearAfterFadeOut_ = false;
    int32_t ticksPerSecond_ = 20;
    PlaybackOptions options_;
    bool recordingScene_ = false;
    bool gridStepPending_ = false;
    // The last tick found the look it holds in place (lookInPlace); a master or a level
    // taken since may have moved it.
    bool lookChecked_ = false;

    // The unit tests' probe of the tick's channel pass on increments of any bits.
    friend struct ChannelPassProbe;

public:
    // A patched fixture moved from the channels oldStart.. to newStart.. (count channels,
    // absolute): the running levels, fade increments and borrowed step levels follow it,
    // so that a transition under way goes on on the new channels from the next tick. The
    // channels it left hold nothing.
    void moveChannels(int32_t oldStart, int32_t newStart, int32_t count);
};

// "pan" and "tilt": the channels whose rest is the middle of their range (128).
bool isMovementCentreAttribute(const QString &attribute);

} // namespace quill

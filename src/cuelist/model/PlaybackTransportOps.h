#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The transport of one playback of the set: GO, the step buttons, Pause, Clear, the fades
// from and out of the live output, the playback's blackout and what the desk asks of its
// running state. The same operation runs whether the main window's command or the
// playback window's own button asks for it, and with no window at all.
namespace quill {

// What shows a playback's transport (its window, while one is made around the entry).
// Each is told after the operation changed the entry; none of it changes the output.
class PlaybackTransportView {
public:
    // The step advance with its neighbours: the submaster memories, the grand master's
    // base levels, the step displays, the step command. Without a view the engine
    // advances by itself.
    virtual void advanceStep(int32_t keepLevels) = 0;
    // The step fade computation ran (its lengths go to the transition sliders).
    virtual void stepFadesComputed(const StepFades &fades) = 0;
    // A fade from or out of the live output was set up.
    virtual void liveFadeStarted(const LiveFade &fade) = 0;
    // GO or Clear let go of whatever Pause held.
    virtual void pauseReleased() = 0;
    // Pause switched the engine's run (on to running, or off).
    virtual void runToggled(bool running) = 0;
    // Clear stopped the playback on the slot before its first step.
    virtual void cleared() = 0;
    // The current step was set by number.
    virtual void currentStepSet() = 0;
    // The blackout is about to reach the output; switched: the playback's own blackout
    // changed (blackoutReleased holds the new state).
    virtual void blackoutTaken(bool switched) = 0;
    // The colour its blackout button shows now.
    virtual int32_t blackoutColour() const = 0;
    // The window is shown (a hidden or a windowless playback is not).
    virtual bool shown() const = 0;
    // The shortcut buttons and the window's icon mark whether the sequence (the file
    // below the Sequences folder) runs on the desk.
    virtual void runningSequenceMarked(const QString &sequence) = 0;
    // A sequence was loaded into the playback: the window's heading and the programming
    // panel's playback button name it.
    virtual void sequenceLoaded() = 0;
    // The entry's caption changed: the window's title shows it.
    virtual void captionChanged() { }
    // A fade-out-and-clear ended: its progress is shown on the desk's button for the last
    // time and what the transition sliders would show is over.
    virtual void fadeOutEnding() { }
    // The playback goes out of sight: its window hides.
    virtual void withdraw() { }

protected:
    ~PlaybackTransportView() = default;
};

// What the transport asks of the desk around the playbacks, bound once when the desk is
// put together. Unbound, nothing is recorded, the output is always a look to fade from
// and there is no wing.
class PlaybackTransportDesk {
public:
    // The scheduler's real-time recording of a transport action (while it records).
    virtual void recordTransport(const QString &kind) = 0;
    // The output shows a look a fade can start from: nothing (the shape generator sizing a
    // shape or moving its centre) writes it by itself.
    virtual bool liveLookUsable() = 0;
    // The control wing's step indicators go dark.
    virtual void wingIndicatorsOff() = 0;
    // A playback was cleared: the programming panel's step display reads 0, whichever
    // playback is the current one.
    virtual void panelStepCleared() { }
    // The programming panel's dimmer shows the current playback's dimmer at the value.
    virtual void panelDimmerShown(int32_t /*value*/) { }
    // The programming panel's Pause button shows a playback stopped by Pause (red) or
    // not (grey).
    virtual void panelPauseShown(bool /*held*/) { }
    // The programming panel's blackout button takes the colour (a colour number).
    virtual void panelBlackoutShown(int32_t /*colour*/) { }
    // The playback's window is made, hidden, when it has none yet: a first recorded scene
    // shows it.
    virtual void makeWindow(PlaybackSet::Entry & /*playback*/) { }
    // The panel shows the desk's current playback, which has no window.
    virtual void panelShowsPlayback(PlaybackSet::Entry & /*playback*/) { }
    // A fade-out-and-clear ended: the button desk's deferred refresh may run.
    virtual void fadeOutDone() { }
    // A step's stored levels (the step's row, channels 1..channels): the submaster panel
    // remembers them, failing the step change with OverflowError at a level beyond 16 bits,
    // and the grand master takes those of the channels the playback owns as their base levels.
    virtual void takeStepMemories(const int32_t * /*levelRow*/, int32_t /*channels*/) { }
    virtual void takeStepBaseLevels(int32_t /*playback*/, const int32_t * /*levelRow*/) { }
    // A step's command ("type,param1,param2,notes") runs for the playback.
    virtual void runStepCommand(
        const QString & /*command*/, int32_t /*playback*/, const QString & /*sequenceFile*/)
    {
    }

protected:
    ~PlaybackTransportDesk() = default;
};

void bindPlaybackTransportDesk(PlaybackTransportDesk *desk);
// The desk bound, or one that records nothing.
PlaybackTransportDesk &playbackTransportDesk();

namespace transport {

// ---- the window's buttons ----

// GO: a playback that has not started or stands on its last step goes to step 1 with a
// cut from the live output; the engine runs and "record plus last" ends.
void go(PlaybackSet::Entry &playback);
// Forward and Back: one step on or back from where the playback stands, cut at once, and
// the playback holds there.
void stepForward(PlaybackSet::Entry &playback);
void stepBack(PlaybackSet::Entry &playback);
// Pause: the engine's run switches (runs on, or stops where it is).
void toggleRun(PlaybackSet::Entry &playback);
// The Pause button: the switch, recorded by the scheduler's real-time recording.
void pause(PlaybackSet::Entry &playback);
// Clear: the playback stops on the slot before its first step and its output goes to
// rest (the dimmer stays).
void stop(PlaybackSet::Entry &playback);
// The playback's blackout button (and the desk's, with the state forced): dark or lit.
// bypassSwitch applies the state held without switching it; bypassValues leaves the
// channels of higher-priority playbacks alone as the engine decides.
void blackout(PlaybackSet::Entry &playback, bool forceStartState, bool theBlackoutState, bool bypassValues,
    bool bypassSwitch);

// ---- the step advance ----

// The engine takes the next step (keepLevels: see PlaybackEngine::advanceStep); the
// submaster memories and the grand master's base levels take its stored levels, and a fault
// of its fade computation goes to the fade error log. Throws what the memories throw (see
// PlaybackTransportDesk); the engine's own error is left in the result.
StepAdvance takeNextStep(PlaybackSet::Entry &playback, int32_t keepLevels);
// The current step's command, while the playback still runs after the step change.
void runStepCommand(PlaybackSet::Entry &playback);
// The whole advance of a playback no window shows: the next step and its command; an
// error is told to the operator and pauses the playback.
void advanceStep(PlaybackSet::Entry &playback, int32_t keepLevels);
// What a tick left to a playback no window shows: a fade error is logged, a transition
// that ended advances, a fade-out that ended lets the sequence go (playbackentry::endFadeOut).
void playOnByItself(PlaybackSet::Entry &playback, const TickResult &result);

// ---- the fade error log ----
// A run-time error of the fade computation goes to "fadeErrorLog.txt". A fault that
// persists comes back on every tick: the same line again is only counted, and the count
// is written once the fault changes or clears, so the file does not grow by the tick.
void logFadeError(PlaybackSet::Entry &playback, const QString &description, const QString &source);
// A tick without a fade error ends the run of repeats of the last logged line.
void endFadeErrorRepeats(PlaybackSet::Entry &playback);

// ---- fades from and out of the live output ----

// A fade from what the output shows to stepToFadeTo (borrowStep: the step whose times it
// takes, 0 for its own); realFade false cuts.
void fadeFromCurrent(PlaybackSet::Entry &playback, int32_t stepToFadeTo, bool realFade, int32_t borrowStep);
// The same with the times of the step before it.
void fadeFromCurrentOverride(PlaybackSet::Entry &playback, int32_t stepToFadeTo);
// The playback fades out to what the other shown playbacks hold and is cleared at the end
// (borrowStep: the step whose times it takes, 0 for its own). realFade comes back false
// when there was nothing to fade and the playback cut instead.
void fadeOut(PlaybackSet::Entry &playback, bool &realFade, int32_t borrowStep);

// ---- steps ----

// The current step is set by number (nothing else moves until the next advance).
void setCurrentStep(PlaybackSet::Entry &playback, int32_t step);
// As the playback starts, the patched channels it owns that stood on their own control
// (lone) follow it again.
void releaseLoneChannels(const PlaybackSet::Entry &playback);

// ---- running state ----

// The colour of the playback's blackout button as its state gives it: black while the
// last switch left it lit, white while it left it dark; before any switch the colour a
// playback window has as it is made.
int32_t blackoutColour(const PlaybackSet::Entry &playback);

// A step fade computation: the playback keeps the transition lengths it reached as its
// transition sliders span them. Its failure goes to the fade log here for a playback no
// window shows (shownByAWindow false); a window logs it as it shows the fades.
void keepStepFades(PlaybackSet::Entry &playback, const StepFades &fades, bool shownByAWindow);

// The panel is to show the playback, when it is the desk's current one: a window shows it on
// the panel itself, a playback without one through PlaybackTransportDesk::panelShowsPlayback.
void showOnPanel(PlaybackSet::Entry &playback);

// The playback runs (its step timer is on).
bool running(const PlaybackSet::Entry &playback);
// It fades out towards its clear.
bool fadingOut(const PlaybackSet::Entry &playback);
// The window of the entry is shown.
bool shown(const PlaybackSet::Entry &playback);
// The number of the first shown playback in the order made; 1 when none is shown or that
// number is 0.
int32_t firstShownPlayback(const PlaybackSet &set);
// What shows the playback marks whether the sequence runs; nothing without a window.
void markRunningSequence(const PlaybackSet::Entry &playback, const QString &sequence);
// What shows the playback names the sequence just loaded into it.
void sequenceLoaded(const PlaybackSet::Entry &playback);
// The level the playback holds for the channel in its current step; -1 when the channel is
// not in its sequence. A channel or step outside its tables throws RangeError.
int32_t currentStepLevel(const PlaybackSet::Entry &playback, int32_t channel);
// The level another shown playback than number me holds for the channel in its current
// step, asked from the newest down, with stacked true; -1 with stacked false when none
// has the channel in its sequence. A channel or step outside a playback's tables throws
// RangeError.
int32_t levelHeldByOthers(const PlaybackSet &set, int32_t me, int32_t channel, bool &stacked);

// ---- every playback with a number, in the order made ----

// The playbacks with that number, in the order made (an entry ended during a tick is
// skipped).
std::vector<std::shared_ptr<PlaybackSet::Entry>> withNumber(const PlaybackSet &set, int32_t playbackNumber);

// Master Pause: while any playback runs, every running one is paused and remembered;
// pressed again while none runs, those it paused run on. A stopped playback it did not
// pause, one that holds another sequence since, or one that has ended is never started.
class MasterPause {
public:
    void press(const PlaybackSet &set);
    // The playbacks it holds paused now.
    size_t held() const { return paused_.size(); }

private:
    struct Paused {
        std::weak_ptr<PlaybackSet::Entry> playback;
        QString sequence;
    };
    std::vector<Paused> paused_;
};

} // namespace transport
} // namespace quill

#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>
#include <utility>

namespace quill {

// What one application of the fade-time fader did, for what shows the playback.
struct FadeTimeTaken {
    // The fade time in seconds, to two decimals, as the programming panel's fade boxes show it.
    float fadeTime = 0.0f;
    // The tempo at which one fade lasts one beat.
    int32_t bpm = 0;
    // The step fade computation that followed.
    StepFades fades;
};

// What shows a playback's levels and fade times (its window, while it has one): told at
// once whenever an operation of playbacklevels changes what it shows. A playback without
// one holds the same values; nothing is shown.
class PlaybackLevelView {
public:
    // The playback's dimmer fader stands at the value (0..100).
    virtual void dimmerShown(int32_t value) = 0;
    // The fade-time fader stands at the value (0..5000).
    virtual void fadeTimeFaderShown(int32_t value) = 0;
    // The fader's time went into the steps: the panel's fade boxes, the tempo label, the
    // tap tempo and the transition sliders follow.
    virtual void fadeTimeTaken(const FadeTimeTaken &taken) = 0;
    // A tap (the beat-sync button, a beat) measured the tempo: its label shows it.
    virtual void tempoTapped(int32_t bpm) = 0;
    // The fader was set from outside the playback's own fader: the desk's display of the
    // current step follows.
    virtual void fadeTimeFaderSet() = 0;
    // A step fade computation ran (its lengths go to the transition sliders, its error to
    // the fade error log).
    virtual void stepFadesComputed(const StepFades &fades) = 0;
    // The lengths in ticks the fade sliders span, up and down: the crossfader's range.
    virtual std::pair<int32_t, int32_t> fadeLengthsShown() const = 0;
    // The crossfader stands the fades at these counts: the fade sliders show them.
    virtual void crossfadeShown(int32_t fadeUpCount, int32_t fadeDownCount) = 0;
    // The crossfader let go of a stopped playback: its next step comes, shown and passed
    // on to what follows it, as a step advance of the playback's own.
    virtual void advanceStepShown() = 0;

protected:
    ~PlaybackLevelView() = default;
};

// What the fade-time fader and the step times ask of the desk around the playbacks, bound
// once when the desk is put together; unbound, the panel's fade is never held, a tempo
// reaches only Audio playbacks and every time box reads empty.
class FadeTimeDesk {
public:
    // The programming panel's fade slider is held by the operator.
    virtual bool panelFadeHeld() const = 0;
    // The desk window's "Global" option: a tempo reaches every playback.
    virtual bool tempoReachesEveryPlayback() const = 0;
    // The text of the programming panel's time box (0 fade up .. 5 next scene).
    virtual QString panelTimeText(int32_t box) const = 0;

protected:
    ~FadeTimeDesk() = default;
};
void bindFadeTimeDesk(const FadeTimeDesk *desk);

// The levels and fade times of one playback of the set, the same whether a window shows
// it or not: its dimmer under the grand master, the master fade-time fader and the fade
// times of its steps, the cross-fade times, a nudge of one channel, its movement centre
// and its colour mixers. Each operation changes the entry and its engine, and tells the
// entry's level view (and the set's handler, for what it already shows) what changed.
// A step or channel outside the playback's tables throws RangeError, with what was done
// before it kept. GUI thread only.
namespace playbacklevels {

// The fade-time fader's range, 0..this; its value v stands for 3 x v / 5000 seconds.
constexpr int32_t kFadeTimeFaderLongest = 5000;

// ---- the dimmer and the masters ----
// The playback's dimmer is set (the desk, the panel, a submaster, a sequence loading):
// the factor follows, and unless the playback has not started its cuelist its owned
// output is rescaled at once and its colour mixers follow.
void setDimmer(PlaybackSet::Entry &playback, int32_t value);
// The playback's own dimmer fader moved: only the factor follows; a running playback
// writes with it from its next tick.
void moveDimmer(PlaybackSet::Entry &playback, int32_t value);
// The desk's grand master stands at the value: factor, owned output and colour mixers
// follow, whether the playback runs or not.
void takeGrandMaster(PlaybackSet::Entry &playback, int32_t value);
// The master dimmer of the "Grand Master" window stands at the value: the engine keeps
// the fixtures' dimmer channels under it from its next write on.
void takeMasterDimmer(PlaybackSet::Entry &playback, int32_t value);
// The display colours of the fixtures the playback colours.
void updateColorMixers(PlaybackSet::Entry &playback);

// ---- the master fade-time fader ----
// The fader stands at the value (taken into 0..5000) and its time goes into the steps.
void setFadeTimeFader(PlaybackSet::Entry &playback, int32_t value);
// The fader's time goes into the steps: for every step and the slot after the last while
// the playback runs (and their stored times too while the panel's fade is held), for the
// current step only while it is stopped; nothing before its first step. The fades of a
// running transition end, so that the next one fades with the new time.
void applyFadeTimeFader(PlaybackSet::Entry &playback);
// The fader is set from outside (the desk, the panel): the steps take its time and the
// desk's display of the current step follows.
void setFadeTimeFaderFromDesk(PlaybackSet::Entry &playback, int32_t value);
// Five steps up or down, while that leaves the fader more than 10 inside its range; the
// sequence's own times are then off. False when it did not move.
bool raiseFadeTimeFader(PlaybackSet::Entry &playback);
bool lowerFadeTimeFader(PlaybackSet::Entry &playback);
// A tempo (bpm, 0 for none) sets the fader so that one fade lasts one beat, on an Audio
// playback or on every playback with the desk's "Global" option; the tap tempo goes on
// from it.
void takeTempo(PlaybackSet::Entry &playback, int32_t bpm);
// One tap on the playback's beat-sync button: the tap tempo measures the time since the
// last tap and the fader goes where one fade lasts one beat (its time into the steps as
// the fader's own move gives it); a running playback on the steps' own times takes the
// fader's from then on, and the transition running takes the new lengths. A tempo of 0
// (a reseed with no interval measured since) leaves the fader and the times alone.
void tapTempo(PlaybackSet::Entry &playback);
// A beat handed to the playback (the beat detector's, the desk's tap): a tap when it comes
// from the desk's own tap button or the playback runs on Audio; the desk's display of the
// current step then follows. Any other beat passes it by.
void takeBeat(PlaybackSet::Entry &playback, bool fromMain);
// The steps' own fade times (true: the stored times come back) or the fader's (false).
void useSequenceFadeTime(PlaybackSet::Entry &playback, bool own);

// ---- the times of the steps ----
struct StepTimes {
    float fadeUp = 0, fadeDown = 0, delayDown = 0, delayUp = 0, follow = 0;
};
// The active times of the step (0 is the slot before the first step).
StepTimes stepTimes(const PlaybackSet::Entry &playback, int32_t step);
// The times into the step's active tables (0: the current step, and step then names it);
// the stored fade times stay.
void takeStepTimes(PlaybackSet::Entry &playback, int32_t &step, const StepTimes &times);
// One time of every step 1..stepCount + 1, given as the text of the panel's box of that
// time (0 fade up and 1 fade down, active and stored; 2 delay up, 3 delay down, 4 follow;
// any other box changes nothing). A text that is not a number throws DeskError.
void setEveryStepTime(PlaybackSet::Entry &playback, int32_t box, const QString &text);
// The panel's time boxes as the desk's unbound FadeTimeDesk gives them.
QString panelTimeText(int32_t box);

// ---- motion fade and the fade from the current look ----
// Every step change fades (true) or cuts; the playback's box and the panel's follow.
void setUseMotionfade(PlaybackSet::Entry &playback, bool on);
// The fade from the current look takes the time both ways (above 0), or keeps the stored
// times with the override off.
void overrideCrossFadeTimes(PlaybackSet::Entry &playback, float time);

// ---- the manual crossfader ----
// The crossfader (0..1) stands both fades of the transition where they would be that far
// through (the counts taken within each fade's length as the fade sliders span it, or in
// whole ticks without them); the owned channels follow at once and the colour mixers
// with them.
void crossfadeTo(PlaybackSet::Entry &playback, float position);
// The crossfader takes the playback (its tick then leaves it alone, a fade from the live
// output takes a second each way) or lets it go: a stopped playback then moves on to the
// step it was fading to, and the rest of the fade is cut. Nothing when it already is so.
void holdUnderCrossfader(PlaybackSet::Entry &playback, bool held);

// ---- the panel's times into the steps ----
// The programming panel's six time boxes as numbers (the leading number of each text).
struct PanelTimes {
    float fadeUp = 0, fadeDown = 0, delayUp = 0, delayDown = 0, follow = 0;
    double nextScene = 0;
};
PanelTimes panelTimes();
// The times into the current step, or into every step 0..stepCount, active and stored;
// the next scene too while the playback is stopped (unless the box reads -1 or less). A
// step without a name is named "Scene n"; a step recorded as a new one gives the step
// after it the same times.
void takePanelTimes(PlaybackSet::Entry &playback, bool allSteps, const PanelTimes &times);

// ---- one channel and the movement ----
// A pan or tilt nudge of a channel the playback owns: while it runs, every step moves by
// the increment (kept within 0..255) and the current one at once; either way its fades
// count again and the playback is altered.
void moveChannel(PlaybackSet::Entry &playback, int32_t channel, int32_t increment);
// The highest and lowest pan and tilt level a fixture takes over the playback's steps and
// the middle of each (halves to even); a fixture without the channel gives 0s.
struct MovementRange {
    int16_t highPan = 0, lowPan = 0, highTilt = 0, lowTilt = 0, panCenter = 0, tiltCenter = 0;
};
MovementRange movementRange(const PlaybackSet::Entry &playback, int32_t fixture);

} // namespace playbacklevels
} // namespace quill

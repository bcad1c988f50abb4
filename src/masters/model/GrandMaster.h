#pragma once

#include "core/Table.h"

#include <cstdint>
#include <optional>

namespace quill {

struct DeskState;

// The grand master of the fixtures' dimmer channels, apart from the group submasters'
// fader that the playbacks apply in their own fades: one fader (0..100) that writes the
// dimmer channel of every patched fixture from its base level, and the timed fade that
// carries the fader down to 0 or up to 100.
//
// Base levels. Each channel keeps the level it has with the grand master at full, before
// the owning playback's dimmer: the playbacks give it their step's levels at every step
// advance, the programming panel the levels it sets by hand, and when the window becomes
// active it takes what the playbacks have put out since, divided by their dimmer. Output
// the grand master dimmed itself is never taken for a base level: bringing the fader back
// to 100 always gives the levels back.
//
// The fader writes the dimmer channels when it moves: base level x the owning playback's
// level factor (its dimmer times the group grand master, exactly, not rounded to 0 or 1;
// 1 for a channel no playback owns) x fader / 100, halves to even. The playbacks are
// given the fader's position too and put out every fixture dimmer channel they write
// under it, so that a running chase stays down with a cue that waits for GO; their
// output there is scaled by the fader once, and the base levels taken from it divide
// that share out again.
//
// The fade: the caption of the window's button and the fade timer (50 ms) say where it
// stands (ready to fade out, fading out, ready to fade up, fading up). Each tick moves the
// level by 100 / (ticks in the fade time); a fade-out that reaches 1 or less ends at 0 and
// asks for the grand blackout, a fade up asks for it to end.
//
// A plain class: the window shows its state and feeds it the fader, the button and the
// timer; nothing here touches a control. GUI thread only.
class GrandMaster {
public:
    // The playbacks as the grand master asks after them.
    class Playbacks {
    public:
        // The level factor of the playback with that number (its dimmer x the group grand
        // master, each over 100); none when no playback window carries the number.
        virtual std::optional<double> levelFactor(int32_t playback) const = 0;

    protected:
        ~Playbacks() = default;
    };

    enum class Caption { FadeOut, Cancel, FadeUp };
    // What the window does after a call: the grand blackout to switch (through the
    // programming panel's label, the one switch of it), the fader to show.
    struct Outcome {
        std::optional<bool> blackout; // switch the grand blackout on (true) or off
        bool faderMoved = false;
    };

    static constexpr int32_t kFull = 100;
    static constexpr int32_t kTickMs = 50;

    // ---- base levels ----
    // Resizes the memory to the desk's channel count (keeping it) and stores value for
    // the channel; nothing is written to the output until the fader moves.
    void setMyValuemem(int32_t value, int32_t channel, const DeskState &d);
    int32_t myValuemem(int32_t channel) const;
    // The window became active: unless the fader has been at 0 since it was last at 100,
    // every channel takes the level the playbacks (or the operator) set since, where the
    // output no longer holds what the grand master wrote there. The playbacks put out a
    // fixture's dimmer channel under the fader too, so that share is taken out again.
    void takeBaseLevels(const DeskState &d, const Playbacks &playbacks);
    // A level the operator has just put into the output by hand: on a fixture's dimmer
    // channel, with the fader below full, it becomes the channel's base level and goes out
    // times the fader, so that the fader holds over hand levels too and a later move
    // rescales from the hand level. At full, and on every other channel, nothing changes.
    void holdHandLevel(int32_t channel, DeskState &d);
    // Before a channel's output is recorded as a hand level: where it still holds what the
    // grand master dimmed itself, the output gets the base level back, so that what a step
    // takes is never dimmed and holdHandLevel does not dim it twice.
    void undimOwnOutput(int32_t channel, DeskState &d) const;

    // ---- the fader ----
    int32_t faderPosition() const { return position_; }
    // The fader's change, by the operator or by the program: at 0 the button offers the
    // fade up and the timer stops; at 100 it offers the fade-out; then the fader applies.
    void faderChanged(int32_t position, DeskState &d, const Playbacks &playbacks);
    // Writes every fixture's dimmer channel for the fader's position.
    void applyFader(DeskState &d, const Playbacks &playbacks);
    void dragStart() { faderDragging_ = true; }
    void dragEnd();
    bool faderDragging() const { return faderDragging_; }

    // ---- the timed fade ----
    // Seconds 0..59 and hundredths 0..99; the next tick computes its step anew.
    void setFadeTime(int32_t seconds, int32_t hundredths);
    int32_t fadeSeconds() const { return seconds_; }
    int32_t fadeHundredths() const { return hundredths_; }
    // The button: "Fade Out" starts the fade-out, "Cancel" brings the fader back to 100,
    // "Fade Up" ends the grand blackout when it is on and starts the fade up.
    Outcome clickFadeButton(bool blackoutOn, DeskState &d, const Playbacks &playbacks);
    // One tick of the fade timer (while timerRunning()).
    Outcome fadeTick(bool blackoutOn, DeskState &d, const Playbacks &playbacks);
    bool timerRunning() const { return timerRunning_; }
    Caption caption() const { return caption_; }
    float masterLevel() const { return masterLevel_; }
    float fadeStep() const { return fadeStep_; }
    int32_t fadeDirection() const { return fadeDirection_; }
    bool fadedToZero() const { return fadedToZero_; }

    // ---- the window ----
    // Every opening starts the controls afresh: fader at 100, "Fade Out", timer off. The
    // base levels and fadedToZero stay.
    void reopen();
    // The window closes: the dimmer channels the grand master still holds dimmed go back
    // to their full levels (a playback's level written since stays), and the fader's
    // memory returns to 100.
    void restoreDimmedChannels(DeskState &d, const Playbacks &playbacks);

private:
    // A fixture's dimmer channel with the fader below full: hand levels there go out under it.
    bool holdsHandLevels(int32_t channel, const DeskState &d) const;
    double factorOf(int32_t owner, const Playbacks &playbacks) const;
    // The base level of one channel from the output, which its playback put out times its
    // level factor and master (the fader's share, 1 where the fader does not reach).
    void takeBaseLevel(int32_t c, double master, const DeskState &d, const Playbacks &playbacks);
    void sizeTo(int32_t channels);
    void setPosition(int32_t position, DeskState &d, const Playbacks &playbacks);

    Table<int32_t> myValuemem_;
    // What the grand master last wrote into each channel's output, -1 where it wrote
    // nothing: the output that still holds it is the grand master's own, never a base level.
    Table<int32_t> written_;
    int32_t position_ = kFull;
    float masterLevel_ = kFull;
    float fadeStep_ = 0;
    bool stepPending_ = true;
    int32_t fadeDirection_ = 0;
    bool faderDragging_ = false;
    bool fadedToZero_ = false;
    bool timerRunning_ = false;
    Caption caption_ = Caption::FadeOut;
    int32_t seconds_ = 1;
    int32_t hundredths_ = 1;
};

} // namespace quill

#pragma once

#include "core/Table.h"

#include <QString>
#include <cstdint>

namespace quill {

struct DeskState;

// The fog and haze control's own logic: the four fader values (fog output, fan speed,
// burst duration, pause between bursts), the fog button that fogs while held, and timed
// fog, which fires a burst, waits the pause, and fires again. It knows no DMX channel: it
// says when fog starts (hit) and stops (release); FogChannels writes the levels.
//
// Times are whole seconds of the desk's monotonic clock, compared as times: a burst
// running across midnight ends on time, and a clock set back by hand does not stall it. A
// burst starts at the first tick whose second is past the time it is due, and ends at the
// first tick whose second is past its start plus the duration, so a duration of 0 still
// fogs until the next second.
//
// A plain class; the control widget shows its state and feeds it the faders, the buttons
// and its 500 ms timer. GUI thread only.
class FogTimer {
public:
    struct Events {
        bool hit = false;
        bool release = false;
    };

    // Theme colours of the two buttons (red + 256 x green + 65536 x blue).
    static constexpr uint32_t kRed = 255;
    static constexpr uint32_t kGreen = 65280;
    static constexpr uint32_t kOrange = 33023;
    static constexpr uint32_t kYellow = 65535;
    static constexpr uint32_t kDarkRed = 192;
    static constexpr int32_t kTickMs = 500;

    explicit FogTimer(int64_t nowMs);

    // ---- the faders (their change, by the operator or the program) ----
    int32_t fogValue = 255; // 0..255
    int32_t fanValue = 0; // 0..255; 0 until the fan fader first moves
    int32_t myDuration = 0; // seconds, 0..50
    int32_t myFrequency = 200; // seconds, 1..2,400
    void fogIntensityChanged(int32_t position) { fogValue = position; }
    void fanSpeedChanged(int32_t position) { fanValue = position; }
    void durationChanged(int32_t position) { myDuration = position; }
    // A new pause also makes the next burst due now.
    void frequencyChanged(int32_t position, int64_t nowMs);

    // ---- the fog button ----
    Events pressFog();
    Events releaseFog();
    uint32_t fogButtonColour() const { return fogButtonColour_; }

    // ---- timed fog ----
    // Switches timed fog on (the first burst within about a second) or off; switched off
    // during a burst, the burst ends with it.
    Events switchTimedFog(int64_t nowMs);
    // One tick of the 500 ms timer: a burst that is due starts, one that has run its
    // duration ends, and the progress bar counts down the phase.
    Events tick(int64_t nowMs);
    bool timerRunning() const { return timerRunning_; }
    bool timedFogOn() const { return timedFogOn_; }
    uint32_t switchColour() const { return switchColour_; }
    QString switchCaption() const { return switchCaption_; }
    int64_t nextBurstMs() const { return myNextTime_; }
    int64_t burstEndMs() const { return fogOffTime_; }

    // ---- the progress bar (minimum 0) ----
    int32_t progressMaximum() const { return progressMaximum_; }
    int32_t progressValue() const { return progressValue_; }

    // Seconds shown as minutes with two decimals: 30 as "00.50", 200 as "03.33".
    static QString minutesText(int32_t seconds);

private:
    static int64_t secondOf(int64_t ms) { return ms >= 0 ? ms / 1000 : (ms - 999) / 1000; }

    int64_t myNextTime_ = 0;
    int64_t fogOffTime_ = 0;
    bool timedFogOn_ = false;
    bool timerRunning_ = false;
    uint32_t fogButtonColour_ = kYellow;
    uint32_t switchColour_ = kDarkRed;
    QString switchCaption_ = QStringLiteral("Enable Fog Haze Timer");
    int32_t progressMaximum_ = 200;
    int32_t progressValue_ = 0;
};

// The fog panel's levels: a hit writes the fog level into the fog channel of every patched
// fixture that has one and the fan level into every haze-fan channel, and holds them
// against the playbacks (loneChannel); a release gives them their rest level (0) and frees
// them. Channel owners stay as they are.
class FogChannels {
public:
    // The level each fog and haze-fan channel gets on release; a hit sets it to 0.
    Table<int32_t> foggers;
    void redimFoggers(int32_t totalNumber) { foggers.resize(totalNumber); }
    void hit(DeskState &d, int32_t fogValue, int32_t fanValue);
    void release(DeskState &d);
};

} // namespace quill

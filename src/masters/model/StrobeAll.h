#pragma once

#include "core/Table.h"

#include <QString>
#include <cstdint>

namespace quill {

struct DeskState;

// Strobe All: every strobe channel of the selected fixtures (of all fixtures when none is
// selected) goes to its strobe level and is held there against the playbacks until Strobe
// All ends, which gives exactly those channels the levels they had when it began.
//
// A strobe channel carries one of the flags strobeRangeChannel (strobes inside its own
// range, at the rate), strobeRateFlag (its range at the rate) or strobeIntensityFlag (the
// intensity level). The rate is a percentage of each channel's strobe range, from
// strobeLowValue to strobeHighValue. A channel whose owning playback stands at priority 10
// is left alone; a channel whose attribute is "none" is skipped whatever its flags.
//
// A plain class over the desk tables: the strobe controller window holds the two faders
// and the button and calls it. GUI thread only, between output ticks.
class StrobeAll {
public:
    // What Strobe All asks of the rest of the desk beside the selection (deskSelection()).
    class Neighbours {
    public:
        // The priority of the playback with that number; 0 when no playback window
        // carries it.
        virtual int32_t priorityOf(int32_t playback) const = 0;
        // The scheduler records the event while it records the operator's actions.
        virtual void recordEvent(const QString &event) = 0;

    protected:
        ~Neighbours() = default;
    };

    static constexpr int32_t kHighestPriority = 10;

    // 0..255, the level of strobe intensity channels; 1..100, the rate in percent.
    void setIntensity(int32_t value);
    void setRate(int32_t value);
    int32_t intensity() const { return intensity_; }
    int32_t rate() const { return rate_; }

    // Saves every level, then drives and holds the strobe channels. While it is on a
    // second call does nothing more: the levels saved at its start stay.
    void on(DeskState &d, Neighbours &n);
    // Gives every channel Strobe All wrote its saved level back and frees it for the
    // playbacks; with Strobe All off it only records the event.
    void off(DeskState &d, Neighbours &n);
    bool isOn() const { return on_; }
    // Whether Strobe All drives the channel now.
    bool holds(int32_t channel) const;

    // The level of a rate channel: low + rate x (high - low) / 100, halves to even.
    static int32_t scaledRate(const DeskState &d, int32_t channel, int32_t rate);
    // The pan and tilt channels' levels into strobePanTiltLevels (every call takes it).
    static void takePanTiltSnapshot(DeskState &d);

private:
    void sizeTo(int32_t channels);

    int32_t intensity_ = 100;
    int32_t rate_ = 100;
    bool on_ = false;
    // Per channel: written by this Strobe All, and the hold flags it found there.
    Table<bool> wrote_;
    Table<bool> loneBefore_;
    Table<bool> spotlightBefore_;
};

} // namespace quill

#pragma once

// The playback engine's channel pass: one tick's walk over the channels a playback fades,
// moving their running levels and writing the owned ones into dmxLevels through the
// masters. It runs inside the output clock's tick for every running playback, so it is
// written for speed: raw table pointers taken once after the sizes were checked,
// invariants hoisted, cheap flags tested first, nothing allocated, and the middle of a
// crossfade, where the desk spends most ticks, sixteen channels at a time.
#include "core/BasicNumbers.h"
#include "cuelist/model/CheckedAccess.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quill {

struct DeskState;

namespace engine {

// The levels written into dmxLevels for one tick at one dimmer factor and one master
// dimmer. A channel goes out by its scale class: bit 0 set for intensity and colour (times
// the dimmer factor), bit 1 for a fixture's dimmer channel under the master dimmer (times
// it as well). Each class holds whole(k x its factor) for k = 0..255, clamped into a slot;
// a running level is a Single times the Single factor, a stored step level a Long times
// the factors (computed in double, as the grand master window computes its own writes).
struct ScaledLevels {
    static constexpr uint8_t kFactor = 1;
    static constexpr uint8_t kMaster = 2;
    std::array<std::array<int32_t, 256>, 4> running {}; // class 0 unused
    std::array<std::array<int32_t, 256>, 4> stored {};
    // Each class's factor for a running level, and its two factors for a stored level.
    std::array<float, 4> single {1.0f, 1.0f, 1.0f, 1.0f};
    std::array<double, 4> fullFactor {1.0, 1.0, 1.0, 1.0};
    std::array<double, 4> fullMaster {1.0, 1.0, 1.0, 1.0};

    void fill(float dimmerFactor, float master = 1.0f)
    {
        single = {1.0f, dimmerFactor, master, dimmerFactor * master};
        fullFactor = {1.0, double(dimmerFactor), 1.0, double(dimmerFactor)};
        fullMaster = {1.0, 1.0, double(master), double(master)};
        fillClass(kFactor);
        // The master at full, the usual case: no channel goes out by its classes (the
        // engine gives a channel the master bit only below full), so they stay unfilled.
        if (master == 1.0f)
            return;
        fillClass(kMaster);
        fillClass(kMaster | kFactor);
    }

    // A running level: its integer part (cut toward zero), scaled by its class, in a slot.
    // Class 0 needs no table: unscaled levels go out right also before fill.
    int32_t fromRunning(float r, uint8_t scale) const
    {
        if (r > -1.0f && r < 256.0f) {
            const auto k = static_cast<int32_t>(r);
            return scale ? running[scale][size_t(k)] : k;
        }
        return runningBeyondSlot(r, scale);
    }

    // A stored step level, scaled by its class, in a slot.
    int32_t fromStored(int32_t level, uint8_t scale) const
    {
        if (level >= 0 && level <= 255)
            return scale ? stored[scale][size_t(level)] : level;
        return storedBeyondSlot(level, scale);
    }

    [[gnu::noinline]] int32_t runningBeyondSlot(float r, uint8_t scale) const
    {
        if (std::isnan(r))
            return 0;
        const float whole = std::trunc(r);
        return clampLevel(scale ? basic::roundHalfEven(double(whole * single[scale])) : double(whole));
    }
    [[gnu::noinline]] int32_t storedBeyondSlot(int32_t level, uint8_t scale) const
    {
        return clampLevel(scale ? basic::roundHalfEven(storedTimes(level, scale)) : double(level));
    }

private:
    double storedTimes(int32_t level, uint8_t scale) const
    {
        return double(level) * fullFactor[scale] * fullMaster[scale];
    }
    void fillClass(uint8_t scale)
    {
        const float f = single[scale];
        if (f == 1.0f) {
            // No rounding to do.
            for (int32_t k = 0; k < 256; ++k)
                running[scale][size_t(k)] = stored[scale][size_t(k)] = k;
            return;
        }
        for (int32_t k = 0; k < 256; ++k) {
            const double one = double(float(k) * f);
            const double two = storedTimes(k, scale);
            running[scale][size_t(k)] = clampLevel(basic::roundHalfEven(one));
            stored[scale][size_t(k)]
                = one == two ? running[scale][size_t(k)] : clampLevel(basic::roundHalfEven(two));
        }
    }
};

// One tick's channel loop: the tables it walks (checked to hold every channel) and the
// state of the transition, fixed for the whole pass.
struct FadePass {
    int32_t channels = 0;
    const bool *free = nullptr; // channelFree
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
    // Below full, the master dimmer scales the fixtures' dimmer channels: each channel's
    // fixture (channelFixtureNumber) and the fixtures' dimmer channels, 1..fixtures.
    bool masterDown = false;
    const int16_t *fixtureOf = nullptr;
    const int16_t *dimmerOf = nullptr;
    int32_t fixtures = 0;

    // The scale class (ScaledLevels) the channel goes out by.
    uint8_t scaleOf(int32_t c) const
    {
        uint8_t scale = fadeOut[c] ? ScaledLevels::kFactor : 0;
        if (masterDown) {
            const int32_t f = fixtureOf[c];
            if (f >= 1 && f <= fixtures && dimmerOf[f] == c)
                scale |= ScaledLevels::kMaster;
        }
        return scale;
    }
};

// Below full, the channel loop scales the fixtures' dimmer channels by the master dimmer.
void watchMasterDimmer(FadePass &pass, const DeskState &d);

// The pass while some part of the transition waits or has ended. Levels beyond a slot (a
// capture at a low dimmer stores more than 255) are kept as they are in the running
// levels, which are before the dimmer; only what goes into dmxLevels is brought into
// 0..255. Playing decides the write rules: while a fade-out-and-clear runs (false),
// levels go out without the dimmer.
template<bool Playing> void fadeChannels(const FadePass &p, const ScaledLevels &scaled);

// The middle of a crossfade, the tick the desk spends most time in: both delays over,
// both fades counting, the dimmer applied. The same rules as fadeChannels<true> with the
// transition's state folded in: every faded channel moves and its owner writes it.
void fadeChannelsMidCrossfade(const FadePass &p, const ScaledLevels &scaled);

} // namespace engine
} // namespace quill

#pragma once

#include "core/DeskState.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace quill::bench {

// Channels 1..channels as faded intensity channels, each owned by playback (c - 1) mod P + 1.
inline void makeFadedIntensityChannels(DeskState &d, int32_t channels, int32_t playbacks)
{
    for (int32_t c = 1; c <= channels; ++c) {
        d.setChannelAttribute(c, QStringLiteral("dimmer"));
        d.channelFade[c] = true;
        d.channelFadeOut[c] = true;
        d.channelOwnerPlayback[c] = static_cast<int16_t>((c - 1) % playbacks + 1);
    }
}

// One playback without its window, as the engine benchmarks tick it.
struct FadingPlayback {
    Cuelist cuelist;
    PlaybackEngine engine {cuelist};
};

constexpr float kLongFadeSeconds = 1000.0f; // 40,000 ticks at 25 ms

// Playback n with two steps over every channel (half the channels go up, half go down),
// sitting at the start of its long crossfade from step 1 to step 2 and running: the
// steady middle of a fade that no step change interrupts while it is measured.
inline std::unique_ptr<FadingPlayback> makeFadingPlayback(int32_t n, int32_t channels, int32_t dimmer)
{
    auto p = std::make_unique<FadingPlayback>();
    p->cuelist.resize(8, channels);
    p->cuelist.setStepCount(2);
    p->engine.resizeChannels(channels);
    p->engine.renumber(n);
    p->engine.takeClockInterval(25);
    p->engine.dimmerMoved(dimmer);
    p->engine.grandMasterMoved(100);
    for (int32_t s = 0; s <= p->cuelist.upperStep(); ++s) {
        p->cuelist.setFadeUpTime(s, kLongFadeSeconds);
        p->cuelist.setStoredFadeUpTime(s, kLongFadeSeconds);
        p->cuelist.setFadeDownTime(s, kLongFadeSeconds);
        p->cuelist.setStoredFadeDownTime(s, kLongFadeSeconds);
    }
    for (int32_t c = 1; c <= channels; ++c) {
        const bool up = (c & 1) != 0;
        p->cuelist.setLevel(c, 1, up ? 0 : 255);
        p->cuelist.setLevel(c, 2, up ? 255 : 0);
        p->engine.takeLevel(c, static_cast<float>(p->cuelist.level(c, 1)));
        p->cuelist.setInSequence(c, true);
    }
    p->cuelist.setCurrentStep(1);
    p->cuelist.setNextStep(2);
    p->engine.calculateStepFadeValues();
    p->engine.resume();
    return p;
}

} // namespace quill::bench

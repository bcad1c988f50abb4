#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace quill::test {

// A playback of a plain PlaybackSet, with no window, made the way the desk makes one and
// put into the state a test needs through the engine's own operations only: a cuelist of
// a number of steps with the given levels and times, the channels it owns, its masters
// and options, and where it stands.
//
//     PlaybackSet set;
//     PlaybackSet::Entry &p = PlaybackEngineBuilder(set, 1, 2)
//                                 .owns(1, 3)
//                                 .levels(2, {{1, 200}})
//                                 .fadeTimes(1.0f, 1.0f)
//                                 .dimmer(50)
//                                 .runningFrom(1, 2)
//                                 .build();
//
// The desk tables must be sized already (CoreDeskFixture and tables::redimForMoreUniverses);
// the cuelist and the engine take the desk's channel count. The set owns the entry.
class PlaybackEngineBuilder {
public:
    // A playback of that number whose cuelist holds `steps` steps, all dark, every time 0,
    // the masters at full, at 20 ticks a second.
    PlaybackEngineBuilder(PlaybackSet &set, int32_t number, int32_t steps);

    // The output clock's interval (ticks per second follow from it).
    PlaybackEngineBuilder &tickInterval(int32_t milliseconds);
    // Stores levels (channel, level) into one step.
    PlaybackEngineBuilder &levels(int32_t step, std::initializer_list<std::pair<int32_t, int32_t>> levels);
    // Every step gets the same fade-up and fade-down time (stored and active), in seconds.
    PlaybackEngineBuilder &fadeTimes(float up, float down);
    // The follow and delay times of one step, in seconds.
    PlaybackEngineBuilder &stepTimes(int32_t step, float follow, float delayUp, float delayDown);
    // The playback owns channels first..last and has them in its cuelist.
    PlaybackEngineBuilder &owns(int32_t first, int32_t last);
    // The masters as their faders give them (each 0..100).
    PlaybackEngineBuilder &dimmer(int32_t value);
    PlaybackEngineBuilder &grandMaster(int32_t value);
    PlaybackEngineBuilder &masterDimmer(int32_t value);
    PlaybackEngineBuilder &options(const PlaybackOptions &options);
    // Where it stands once built: on `current`, leaving toward `next` from a standstill as
    // GO starts it (the running levels at the current step's levels, the transition from
    // its start, the lengths computed, the engine running). Without it the playback stands
    // stopped on the slot before its first step.
    PlaybackEngineBuilder &runningFrom(int32_t current, int32_t next);

    // The playback, in the set.
    PlaybackSet::Entry &build();

private:
    std::shared_ptr<PlaybackSet::Entry> entry_;
    int32_t current_ = -1;
    int32_t next_ = 0;
};

// The playback leaves `current` toward `next` from a standstill, as GO starts it: the
// running levels at the current step's levels, the transition from its start, the lengths
// computed, the engine on. The errors of the step fade computation are the result's.
StepFades startFrom(PlaybackSet::Entry &p, int32_t current, int32_t next);

// Channels first..last get the attribute and the fade flags (faded; scaled by the masters
// when fadeOut, as an intensity channel is).
void patchChannels(int32_t first, int32_t last, const QString &attribute = QStringLiteral("dimmer"),
    bool fade = true, bool fadeOut = true);

// n ticks of one playback through its set, as the output clock gives them.
void tick(PlaybackSet &set, PlaybackSet::Entry &p, int32_t n = 1);

} // namespace quill::test

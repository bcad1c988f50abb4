#pragma once

#include <QHash>
#include <cstdint>
#include <functional>

namespace quill {

class Cuelist;
struct DeskState;

// The rules by which a playback takes channels as its sequence loads or refreshes: its
// priority must be at least that of the channel's owner (a free channel has priority 0),
// and a stand-alone (spotlight) channel is taken only while a playback blackout is what
// holds it dark. Each owner's priority is asked once, so one object serves one pass over
// the channels and must not outlive a change of priority.
class SequenceClaims {
public:
    // priorityOf: the priority of a playback by number (0 for none).
    SequenceClaims(int32_t playbackNumber, int32_t priority, std::function<int32_t(int32_t)> priorityOf);

    bool priorityPasses(int32_t owner);
    static bool standAlone(const DeskState &d, int32_t channel);

    // The claim for one level of a step record read from a file: stores it in the cuelist
    // and takes the channel, stores 0 without taking it, or leaves both alone.
    void stepClaim(Cuelist &cuelist, int32_t channel, int32_t step, int32_t level);
    // The claim of a 255 in a mask record: takes the channel when the priority allows.
    void maskClaim(Cuelist &cuelist, int32_t channel);

private:
    int32_t playback_ = 0;
    int32_t priority_ = 0;
    std::function<int32_t(int32_t)> priorityOf_;
    QHash<int32_t, int32_t> ownerPriorities_;
};

} // namespace quill

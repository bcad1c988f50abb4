#pragma once

// The per-channel increments of a step transition: what each faded channel's running
// level moves by in one tick of the fade up or down, from the levels of one stored step
// towards those of the cuelist's next step.
#include "cuelist/model/OnDemandTable.h"

#include <cstdint>

namespace quill {

class Cuelist;
struct DeskState;

namespace engine {

// The increments from step `step` towards the cuelist's next step over fades of the given
// lengths in ticks: a channel going up gets a negative fade-up increment, one going down
// a positive fade-down increment, the other 0. The direction comes from the two stored
// steps, not from the running level. A table without memory takes it only at its first
// increment other than 0. A step or table too small for the channels throws RangeError;
// the increments computed so far stay.
void computeStepIncrements(const DeskState &d, const Cuelist &cuelist, int32_t step, float fadeUpTicks,
    float fadeDownTicks, OnDemandTable<float> &upIncrements, OnDemandTable<float> &downIncrements);

} // namespace engine
} // namespace quill

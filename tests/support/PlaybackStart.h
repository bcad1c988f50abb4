#pragma once

#include "cuelist/frmPlayBackControl.h"

#include <cstdint>

namespace quill::test {

// The playback leaves `current` toward `next` from a standstill, as GO starts it: counters
// at 0, lengths computed, engine on.
inline void startFrom(frmPlayBackControl &p, int32_t current, int32_t next)
{
    p.cuelist().setCurrentStep(current);
    p.cuelist().setNextStep(next);
    p.engine().restartTransition();
    p.calculateStepFadeValues();
    p.engine().resume();
}

} // namespace quill::test

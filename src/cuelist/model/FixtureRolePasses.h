#pragma once

// The passes over the patch's fixture roles that follow a playback's channel pass: the
// fine channels of pan and tilt take the fraction of their coarse running levels, and the
// colour mixers' channels take the display colour their levels make.
#include "cuelist/model/OnDemandTable.h"

#include <cstdint>

namespace quill {

struct DeskState;

namespace engine {

// The fine channels of the fixtures whose coarse pan or tilt the playback owns carry the
// fraction of the coarse running level; a whole coarse level leaves them as they are. A
// role channel outside the tables throws RangeError.
void followFineChannels(DeskState &d, int32_t me, const OnDemandTable<float> &runningLevels);

// The display colours of the fixtures the playback colours. A role channel outside the
// tables ends the pass; the fixtures not reached keep their colour text until the next
// call.
void updateColourMixerTexts(DeskState &d, int32_t me);

} // namespace engine
} // namespace quill

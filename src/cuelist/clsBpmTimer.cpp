#include "cuelist/clsBpmTimer.h"

namespace quill {

int32_t clsBpmTimer::myBpm() const
{
    return 0;
} // STUB
void clsBpmTimer::beatPressed(const char *) { } // STUB
void clsBpmTimer::resetBPM(float) { } // STUB

} // namespace quill

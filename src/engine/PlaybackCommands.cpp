#include "engine/frmPlayBackManager.h"

namespace quill {

void frmPlayBackManager::adjustGranmaster() { } // STUB

int32_t frmPlayBackManager::returnValueforStep1(int32_t channel, int32_t callingPlayback, bool &stacked) const
{
    for (int32_t i = DocumentCount; i >= 1; --i) {
        frmPlayBackControl *w = playbackWindows[size_t(i)];
        if (!w || w->myPlaybackNumber == callingPlayback || !w->Visible())
            continue;
        const int32_t v = w->returnValueOfStep1(channel);
        if (v >= 0) {
            stacked = true;
            return v;
        }
        stacked = false;
    }
    return -1;
}

} // namespace quill

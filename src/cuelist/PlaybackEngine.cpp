#include "cuelist/frmPlayBackControl.h"

namespace quill {

void frmPlayBackControl::tmrPlayBackEvent_Timer() { } // STUB
float frmPlayBackControl::roundDown(float value) const
{
    return {};
} // STUB
void frmPlayBackControl::applyFadeTick() { } // STUB
void frmPlayBackControl::updateFineChannels() { } // STUB
void frmPlayBackControl::logFadeError(const QString &description, const QString &source) { } // STUB
void frmPlayBackControl::advanceStep(int32_t keepLevels) { } // STUB
void frmPlayBackControl::calculateStepFadeValues() { } // STUB
void frmPlayBackControl::updateColorMixers() { } // STUB

} // namespace quill

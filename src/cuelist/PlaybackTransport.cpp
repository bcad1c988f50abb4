#include "cuelist/frmPlayBackControl.h"

namespace quill {

void frmPlayBackControl::cmdGo_Click() { } // STUB
void frmPlayBackControl::cmdGo_MouseUp() { } // STUB
void frmPlayBackControl::cmdPause_Click() { } // STUB
void frmPlayBackControl::cmdClear_Click() { } // STUB
void frmPlayBackControl::cmdClear_MouseUp() { } // STUB
void frmPlayBackControl::cmdBack_Click() { } // STUB
void frmPlayBackControl::cmdFoward_Click() { } // STUB
void frmPlayBackControl::cmdRecordScene_Click() { } // STUB
void frmPlayBackControl::cmdRecordAndAddScene_Click() { } // STUB
void frmPlayBackControl::cmdBlackOut_Click() { } // STUB
void frmPlayBackControl::blackOutMyControlledShutters(
    bool forceStartState, bool theBlackoutState, bool byPassValues, bool bypassSwitch)
{
} // STUB
void frmPlayBackControl::clearValues() { } // STUB
void frmPlayBackControl::turnOffWingIndicators() { } // STUB
void frmPlayBackControl::refreshPlaybackStatusOnShortcuts() { } // STUB
void frmPlayBackControl::setWaitForGO(bool theValue) { } // STUB
void frmPlayBackControl::setTriggerType(int32_t type) { } // STUB
int16_t frmPlayBackControl::getTriggerType() const
{
    return {};
} // STUB
void frmPlayBackControl::clearsequence() { } // STUB
void frmPlayBackControl::releaseMyChannels() { } // STUB
void frmPlayBackControl::chkUseMotionfade_Click() { } // STUB

} // namespace quill

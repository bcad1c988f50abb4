#include "cuelist/frmPlayBackControl.h"

namespace quill {

void frmPlayBackControl::updateProgressBars() { } // STUB
void frmPlayBackControl::showFadetimeOnMain() { } // STUB
void frmPlayBackControl::pbFadeIn_ValueChanged(int32_t value) { } // STUB
void frmPlayBackControl::pbFadeOut_ValueChanged(int32_t value) { } // STUB
void frmPlayBackControl::pbDelayIn_ValueChanged(int32_t value) { } // STUB
void frmPlayBackControl::pbDelayOut_ValueChanged(int32_t value) { } // STUB
void frmPlayBackControl::pbFadeIn_Scroll() { } // STUB
void frmPlayBackControl::pbFadeOut_Scroll() { } // STUB
void frmPlayBackControl::pbDelayIn_Scroll() { } // STUB
void frmPlayBackControl::pbDelayOut_Scroll() { } // STUB
void frmPlayBackControl::pbFadeIn_DragStart() { } // STUB
void frmPlayBackControl::pbFadeOut_DragStart() { } // STUB
void frmPlayBackControl::optMode_Click(int32_t index) { } // STUB
void frmPlayBackControl::msfgSequenceDetail_MouseDown() { } // STUB
void frmPlayBackControl::vsliderFadeTime_Changed() { } // STUB
void frmPlayBackControl::setFadeTimeSlider(int32_t &bpm) { } // STUB
void frmPlayBackControl::txtSceneName_GotFocus() { } // STUB
void frmPlayBackControl::txtSceneName_LostFocus() { } // STUB
void frmPlayBackControl::txtSceneName_KeyUp(int32_t keyCode) { } // STUB
void frmPlayBackControl::VScroll1_Change() { } // STUB
void frmPlayBackControl::cmbBeatSync_Click() { } // STUB
void frmPlayBackControl::cmbBeatSync_MouseDown(int32_t button) { } // STUB
void frmPlayBackControl::cmbBeatSync_MouseUp(int32_t button) { } // STUB

} // namespace quill

#include "cuelist/frmPlayBackControl.h"

namespace quill {

void frmPlayBackControl::fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep) {
} // STUB
void frmPlayBackControl::fadeFromCurrentOveride(int32_t stepToFadeTo) { } // STUB
void frmPlayBackControl::fadeOutFromCurrent(bool &realFade, int32_t thecurrentStep) { } // STUB
bool frmPlayBackControl::getFadeStatus(bool setStatus)
{
    return {};
} // STUB
void frmPlayBackControl::sliderDimmer_Scroll() { } // STUB
void frmPlayBackControl::changeDimmerValue(int32_t theValue) { } // STUB
void frmPlayBackControl::setTheSliderValue(int32_t theValue) { } // STUB
void frmPlayBackControl::changeGrandMaster() { } // STUB
int16_t frmPlayBackControl::getDimmerValue() const
{
    return {};
} // STUB
bool frmPlayBackControl::applyDimmerToChannel(int32_t fixture)
{
    return {};
} // STUB
void frmPlayBackControl::rescaleOwnedOutput() { } // STUB
float frmPlayBackControl::currentDimmerFactor(int32_t dimmerValue) const
{
    return {};
} // STUB
frmPlayBackControl::MovementRange frmPlayBackControl::findMovementRange(int32_t fixture) const
{
    return {};
} // STUB
void frmPlayBackControl::returnCenter(int32_t fixture, int32_t &x, int32_t &y) const { } // STUB

} // namespace quill

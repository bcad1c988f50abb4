#include "cuelist/frmPlayBackControl.h"

namespace quill {

void frmPlayBackControl::Form_Activate() { } // STUB
bool frmPlayBackControl::returnCurrentAutoGO() const
{
    return {};
} // STUB
QString frmPlayBackControl::getSceneStringLong() const
{
    return {};
} // STUB
bool frmPlayBackControl::returnAudioToMatrixStatus() const
{
    return {};
} // STUB
void frmPlayBackControl::recieveAudioData(const std::vector<float> &theData) { } // STUB
void frmPlayBackControl::setMaxSequenceSteps(int32_t &steps) { } // STUB
void frmPlayBackControl::checkActivePlaybacks(const QString &theSequence) { } // STUB
void frmPlayBackControl::setTimerStatus()
{
    timerStatus = timerStatus != 0 ? 0 : -1;
} // STUB
void frmPlayBackControl::setManualCrossfade(bool theStatus) { } // STUB
void frmPlayBackControl::setCrossFadeStatus(float position) { } // STUB
QString frmPlayBackControl::returnCurrentSequence(bool overRide) const
{
    return !overRide && stopAndClearAfterFadeOut ? QString() : theSequenceFilename;
} // STUB
void frmPlayBackControl::setUseSequenceFadetime(bool valueBool) { } // STUB
void frmPlayBackControl::setAutoTrigger(int32_t triggerNumber, bool save) { } // STUB
void frmPlayBackControl::setFadeTimeSliderValue(int32_t theValue) { } // STUB
void frmPlayBackControl::increaseFadeTimeSliderValue() { } // STUB
void frmPlayBackControl::decreaseFadeTimeSliderValue() { } // STUB
void frmPlayBackControl::recieveTheBeat(bool fromMain) { } // STUB
void frmPlayBackControl::setAllFadeValues(int32_t txtIndex) { } // STUB
void frmPlayBackControl::giveMeFadeTimes(
    int32_t forStep, float &fadeup, float &fadedown, float &delaydown, float &delayup, float &follow) const
{
} // STUB
void frmPlayBackControl::setMyFadeTimes(
    int32_t &forStep, float fadeup, float fadedown, float delaydown, float delayup, float follow)
{
} // STUB
void frmPlayBackControl::setSceneNameForPlayback(int32_t &stepNumber, const QString &scenename) { } // STUB
QString frmPlayBackControl::getSceneNameForPlayback(int32_t stepNumber) const
{
    return {};
} // STUB
void frmPlayBackControl::setSceneStringLong(const QString &theString, int32_t stepNumber) { } // STUB
int32_t frmPlayBackControl::returnValueOfStep1(int32_t theChannel) const
{
    return {};
} // STUB
void frmPlayBackControl::movementMoveChannel(int32_t channel, int32_t increment) { } // STUB
void frmPlayBackControl::adjustChaserValuesInRealTime(int32_t theChannelNumber, int32_t theChannelValue) {
} // STUB
void frmPlayBackControl::releaseMyLoneChannels() { } // STUB
void frmPlayBackControl::recieveEvent(const std::shared_ptr<clsEvent> &theEvent) { } // STUB
void frmPlayBackControl::startAudioMatrix(
    const QString &matrixName, int32_t frontColor, int32_t BackColor, int32_t themode)
{
} // STUB

} // namespace quill

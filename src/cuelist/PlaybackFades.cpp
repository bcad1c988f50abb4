#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "masters/MasterFader.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QFrame>
#include <algorithm>
#include <exception>

namespace quill {

namespace {

// The strip behind the mode boxes turns this colour while a fade from the live output
// runs; the next step advance gives it back its dark red.
constexpr int32_t kFadeFromCurrentColour = 0xFF0000;

} // namespace

int32_t playbackseq::RegistryPlaybacks::levelHeldFor(int32_t channel, bool &stacked) const
{
    return frmPlayBackManager::instance().returnValueforStep1(channel, me_, stacked);
}

int32_t playbackseq::RegistryPlaybacks::priorityOf(int32_t playback) const
{
    return frmPlayBackManager::instance().reportPlayBackPriority(playback);
}

// ---------------------------------------------------------------------------------------
// Fade from the live output and fade out to the other playbacks
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::showLiveFade(const LiveFade &fade)
{
    if (fade.marksStrip) {
        setBackColor(Shape3, kFadeFromCurrentColour);
        setBackColor(ckForceFadeTime, kFadeFromCurrentColour);
        setBackColor(chkUseMotionfade, kFadeFromCurrentColour);
    }
    if (fade.fadesComputed)
        showStepFades(fade.fades);
}

void frmPlayBackControl::fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep)
{
    transport::fadeFromCurrent(entry(), stepToFadeTo, realFade, thecurrentStep);
}

void frmPlayBackControl::fadeFromCurrentOveride(int32_t stepToFadeTo)
{
    transport::fadeFromCurrentOverride(entry(), stepToFadeTo);
}

void frmPlayBackControl::fadeOutFromCurrent(bool &realFade, int32_t thecurrentStep)
{
    transport::fadeOut(entry(), realFade, thecurrentStep);
}

bool frmPlayBackControl::getFadeStatus(bool setStatus)
{
    const std::optional<bool> flag = readFadeFromCurrentFlag(theSequenceFilename);
    if (!flag)
        return false;
    if (setStatus)
        engine_.changeOption(&PlaybackOptions::fadeFromCurrentScene, *flag);
    return *flag;
}

// ---------------------------------------------------------------------------------------
// Playback dimmer and grand master
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::followMasters()
{
    engine_.grandMasterMoved(frmPageSubmasters::instance().grandMasterValue());
    engine_.masterDimmerMoved(MasterFader::masterDimmerValue());
    engine_.dimmerMoved(sliderDimmer->Value());
    connect(sliderDimmer, &Slider::ValueChanged, this, &frmPlayBackControl::sliderDimmer_Change);
}

void frmPlayBackControl::sliderDimmer_Change(int32_t value)
{
    // Whoever moved the slider, the engine's dimmer is what it shows.
    engine_.dimmerMoved(value);
}

void frmPlayBackControl::sliderDimmer_Scroll()
{
    try {
        engine_.dimmerMoved(sliderDimmer->Value());
        // The output follows on the next tick; only the panel's mirror moves at once.
        if (desk().currentPlayback == myPlaybackNumber)
            Main::instance().sldrDimmer->setValueTo(sliderDimmer->Value());
    } catch (const std::exception &) {
    }
}

void frmPlayBackControl::changeDimmerValue(int32_t theValue)
{
    sliderDimmer->setValueTo(theValue);
    sliderDimmer_Scroll();
}

void frmPlayBackControl::setTheSliderValue(int32_t theValue)
{
    engine_.dimmerMoved(theValue);
    sliderDimmer->setValueTo(theValue);
    // A playback that has not started its cuelist keeps its output; its start uses the
    // new factor.
    if (cuelist_.currentStep() == 0)
        return;
    engine_.rescaleOwnedOutput();
    updateColorMixers();
}

void frmPlayBackControl::changeGrandMaster()
{
    engine_.grandMasterMoved(frmPageSubmasters::instance().grandMasterValue());
    engine_.rescaleOwnedOutput();
    updateColorMixers();
}

void frmPlayBackControl::changeMasterDimmer()
{
    // The grand master window has written the dimmer channels itself; the engine keeps
    // them under the fader from its next write on.
    engine_.masterDimmerMoved(MasterFader::masterDimmerValue());
}

int16_t frmPlayBackControl::getDimmerValue() const
{
    return static_cast<int16_t>(engine_.dimmerValue());
}

// ---------------------------------------------------------------------------------------
// Movement centre
// ---------------------------------------------------------------------------------------

frmPlayBackControl::MovementRange frmPlayBackControl::findMovementRange(int32_t fixture) const
{
    const DeskState &d = desk();
    // A fixture number outside the tables, or a channel outside the cuelist, counts as a
    // fixture without that channel: the callers place a marker, nothing more.
    auto channelOf = [&](const Table<int16_t> &table) -> int32_t {
        if (fixture < 1 || fixture > table.upper())
            return 0;
        const int32_t c = table[fixture];
        return c >= 1 && c <= cuelist_.levelChannels() ? c : 0;
    };
    const int32_t lastStep = std::min(cuelist_.stepCount(), cuelist_.upperStep());
    auto scan = [&](int32_t channel, int16_t &high, int16_t &low, int16_t &centre) {
        int32_t h = 0;
        int32_t l = 255;
        bool found = false;
        if (channel != 0) {
            for (int32_t s = 1; s <= lastStep; ++s) {
                const int32_t v = cuelist_.level(channel, s);
                if (v > h)
                    h = v;
                if (v < l) {
                    l = v;
                    found = true;
                }
            }
        }
        if (!found)
            l = 0;
        high = static_cast<int16_t>(h);
        low = static_cast<int16_t>(l);
        centre = static_cast<int16_t>(basic::roundHalfEven((h - l) / 2.0 + l));
    };
    MovementRange r;
    scan(channelOf(d.fixturePanChannel), r.highPan, r.lowPan, r.panCenter);
    scan(channelOf(d.fixtureTiltChannel), r.highTilt, r.lowTilt, r.tiltCenter);
    return r;
}

void frmPlayBackControl::returnCenter(int32_t fixture, int32_t &x, int32_t &y) const
{
    const MovementRange r = findMovementRange(fixture);
    x = r.panCenter;
    y = r.tiltCenter;
}

} // namespace quill

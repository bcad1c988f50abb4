/*
 * Connects a playback window to the model code that does the work. Questions about the other
 * playbacks go to the playback manager, while fades, dimmer, grand master and movement centre are
 * handed, with the window's entry(), to functions in transport and playbacklevels. The fade option
 * and dimmer value live in the engine, so the methods here keep no copy of them.
 */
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

int32_t playbackseq::RegistryPlaybacks::levelHeldFor(int32_t channel, bool &stacked) const
{
    // `stacked` is handed on by reference, so what the manager writes there reaches the caller
    // beside the returned level.
    return frmPlayBackManager::instance().returnValueforStep1(channel, me_, stacked);
}

int32_t playbackseq::RegistryPlaybacks::priorityOf(int32_t playback) const
{
    return frmPlayBackManager::instance().reportPlayBackPriority(playback);
}

// ---------------------------------------------------------------------------------------
// Fade from the live output and fade out to the other playbacks
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep)
{
    transport::fadeFromCurrent(entry(), stepToFadeTo, realFade, thecurrentStep);
}

bool frmPlayBackControl::getFadeStatus(bool setStatus)
{
    // Without a flag the answer is false and the engine's option stays as it was, even when
    // setStatus is true; a caller can't tell this from a stored false.
    const std::optional<bool> flag = readFadeFromCurrentFlag(theSequenceFilename);
    if (!flag)
        return false;
    // A stored false is applied too, switching the option off; with setStatus false the call is
    // only a query.
    if (setStatus)
        engine_.changeOption(&PlaybackOptions::fadeFromCurrentScene, *flag);
    return *flag;
}

// ---------------------------------------------------------------------------------------
// Playback dimmer and grand master
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::setTheSliderValue(int32_t theValue)
{
    playbacklevels::setDimmer(entry(), theValue);
}

void frmPlayBackControl::changeGrandMaster()
{
    // The value is fetched at the moment of the call, so the submaster page must already hold the
    // new one.
    playbacklevels::takeGrandMaster(entry(), frmPageSubmasters::instance().grandMasterValue());
}

int16_t frmPlayBackControl::getDimmerValue() const
{
    // The dimmer runs 0..100, so the narrowing loses nothing.
    return static_cast<int16_t>(engine_.dimmerValue());
}

// ---------------------------------------------------------------------------------------
// Movement centre
// ---------------------------------------------------------------------------------------

void frmPlayBackControl::returnCenter(int32_t fixture, int32_t &x, int32_t &y) const
{
    // One lookup serves both axes: pan goes to x, tilt to y, overwriting what the caller had
    // there.
    const MovementRange r = playbacklevels::movementRange(entry(), fixture);
    x = r.panCenter;
    y = r.tiltCenter;
}

} // namespace quill

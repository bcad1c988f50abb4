#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "cuelist/model/clsBpmTimer.h"
#include "desk/Shortcuts.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

constexpr int32_t kWhite = rgbNumber(255, 255, 255);
constexpr int32_t kBlack = rgbNumber(0, 0, 0);

// The scheduler's real-time recording of a transport action. The file name is the text
// the scheduler's replay matches on, spelling included.
void recordTransport(const QString &kind)
{
    if (Scheduler::isLoaded() && Scheduler::instance().myRecordMode)
        Scheduler::instance().recordEvent(QStringLiteral("Not Apllicable"), kind);
}

bool isMainPlaybackNumber(int32_t n)
{
    return n >= 1 && n <= 8;
}

void requireStep(const frmPlayBackControl &p, int32_t step)
{
    if (step < 0 || step > p.cuelist().upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
}

bool isMovementCentreAttribute(const QString &attribute)
{
    return attribute == QLatin1String("pan") || attribute == QLatin1String("tilt");
}

} // namespace

// ---- buttons ----

void frmPlayBackControl::cmdGo_Click()
{
    calculateStepFadeValues();
    // A playback that has not started, or stands on its last step, goes to step 1 from
    // whatever the stage shows now.
    if (cuelist_.currentStep() == 0 || cuelist_.currentStep() == cuelist_.stepCount())
        fadeFromCurrent(1, false, 0);
    engine_.go();
    recordPlusLast = false;
    showPauseHeld(false);
}

void frmPlayBackControl::cmdGo_MouseUp()
{
    if (isMainPlaybackNumber(myPlaybackNumber))
        Main::instance().play(myPlaybackNumber, false);
}

void frmPlayBackControl::cmdPause_Click()
{
    setTimerStatus();
    recordTransport(QStringLiteral("Pause Playback"));
}

void frmPlayBackControl::cmdClear_Click()
{
    turnOffWingIndicators();
    engine_.clear();
    recordPlusLast = false;
    lblStepNumber->setText(QStringLiteral("0"));
    Main::instance().stepNumber->setText(QStringLiteral("0"));
    // The output goes to rest; the dimmer stays where the operator put it.
    restOwnedOutput();
    calculateStepFadeValues();
    updateColorMixers();
    showPauseHeld(false);
    recordTransport(QStringLiteral("Stop Playback"));
    // The rest and the fades from the slot before the first step may have left the
    // per-channel tables all zeros (a released cuelist always does): they go.
    engine_.releaseIdleTables();
}

void frmPlayBackControl::cmdClear_MouseUp()
{
    if (isMainPlaybackNumber(myPlaybackNumber))
        Main::instance().stopchase(myPlaybackNumber, false);
}

void frmPlayBackControl::cmdBack_Click()
{
    engine_.holdAfterOneStep();
    recordPlusLast = false;
    if (cuelist_.currentStep() >= 2 && cuelist_.currentStep() <= cuelist_.stepCount()) {
        const int32_t before = cuelist_.previousStep() - 1;
        requireStep(*this, before);
        cuelist_.setCurrentStep(before);
        cuelist_.setNextStep(
            cuelist_.nextScene(before) > 0 ? cuelist_.nextScene(before) : cuelist_.previousStep());
    } else if (cuelist_.currentStep() == 1) {
        cuelist_.setNextStep(cuelist_.stepCount());
    } else {
        cuelist_.setCurrentStep(1);
        cuelist_.setNextStep(1);
    }
    // The step advance moves on from the step set here.
    stepOnceFromHere();
}

void frmPlayBackControl::stepOnceFromHere()
{
    // A new transition from the current step, cut at once: no follow, no delays.
    takeClockInterval();
    showStepFades(engine_.cutFromCurrentStep());
    advanceStep(0);
}

void frmPlayBackControl::cmdFoward_Click()
{
    engine_.holdAfterOneStep();
    recordPlusLast = false;
    stepOnceFromHere();
}

void frmPlayBackControl::cmdRecordScene_Click()
{
    recordScene(false);
}

void frmPlayBackControl::cmdRecordAndAddScene_Click()
{
    if (const QString why = recordAndAddRefusal(); !why.isEmpty()) {
        frmPlayBackManager::instance().reportToOperator(why);
        return;
    }
    recordScene(true);
}

void frmPlayBackControl::cmdBlackOut_Click()
{
    blackOutMyControlledShutters(false, false, false, false);
}

// ---- playback blackout ----

void frmPlayBackControl::blackOutMyControlledShutters(
    bool forceStartState, bool theBlackoutState, bool byPassValues, bool bypassSwitch)
{
    try {
        DeskState &d = desk();
        // The panel takes the window button's colour from before the switch below, which
        // leaves it black while the playback is dark and white while it is lit.
        if (d.currentPlayback == myPlaybackNumber)
            Main::instance().cmdBlackOut->setThemeColor(backColor(cmdBlackOut));

        if (!bypassSwitch) {
            if (forceStartState)
                blackoutReleased = theBlackoutState;
            if (blackoutReleased) {
                setBackColor(cmdBlackOut, kWhite);
                blackoutReleased = false;
                // The recorded row does what was pressed when the schedule plays it.
                recordTransport(QStringLiteral("Blackout Playback"));
            } else {
                setBackColor(cmdBlackOut, kBlack);
                blackoutReleased = true;
                recordTransport(QStringLiteral("Restore Blackout"));
            }
        }

        engine_.applyBlackout(
            !blackoutReleased, byPassValues, playbackseq::RegistryPlaybacks(myPlaybackNumber));
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral(" Error in blackout: ") + describeError(e));
    }
}

void frmPlayBackControl::restOwnedOutput()
{
    try {
        engine_.restOwnedOutput();
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(QStringLiteral("clearValues: ") + describeError(e));
    }
}

void frmPlayBackControl::clearValues()
{
    try {
        engine_.restOwnedOutput();
        changeDimmerValue(100);
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(QStringLiteral("clearValues: ") + describeError(e));
    }
}

void frmPlayBackControl::turnOffWingIndicators()
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    for (int32_t k = 0; k < 8; ++k)
        MIDIEngine::sendWingNoteOff(1, 52 + 5 * k, 0);
}

void frmPlayBackControl::refreshPlaybackStatusOnShortcuts()
{
    if (theSequenceFilename.size() < 6)
        return;
    const qsizetype prefix = (programFolder() + QStringLiteral("\\Sequences\\")).size();
    const QString relative = theSequenceFilename.right(theSequenceFilename.size() - prefix);
    checkActivePlaybacks(relative);
    // The master shortcuts mark it too; a window not loaded yet marks at its load.
    if (Shortcuts::isLoaded())
        Shortcuts::instance().checkActivePlaybacks(relative);
}

void frmPlayBackControl::setWaitForGO(bool theValue)
{
    playbackentry::setCurrentWaitForGo(entry(), theValue);
}

// ---- trigger type, priority, release ----

void frmPlayBackControl::setTriggerType(int32_t type)
{
    PlaybackSet::takeTrigger(entry(), type);
}

void frmPlayBackControl::triggerTaken(int32_t type)
{
    // The option shown is the trigger taken, and clicking it once more changes nothing.
    const int32_t option = type == 1 ? 0 : type == 0 ? 1 : type == 2 ? 2 : -1;
    if (option < 0)
        return;
    optMode[size_t(option)]->setChecked(true);
    optMode_Click(option);
    if (type == 2) {
        int32_t bpm = bpmTimer().myBpm();
        setFadeTimeSlider(bpm);
    }
}

int16_t frmPlayBackControl::getTriggerType() const
{
    return PlaybackSet::triggerType(entry());
}

void frmPlayBackControl::clearsequence()
{
    clearLoadedSequence();
    cmdClear_Click();
    // A released playback starts its next sequence at full.
    changeDimmerValue(100);
    releaseMyChannels();
}

void frmPlayBackControl::releaseMyChannels()
{
    DeskState &d = desk();
    const int16_t me = static_cast<int16_t>(myPlaybackNumber);
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        if (d.channelOwnerPlayback[c] != me)
            continue;
        // A channel the blackout made stand-alone is let go; one that was stand-alone
        // before the blackout stays with its own control.
        if (d.spotlightChannel[c] && d.playbackBlackoutFlag[c] && !cuelist_.spotlightBeforeBlackout(c))
            d.spotlightChannel[c] = false;
        if (!d.spotlightChannel[c]) {
            d.channelOwnerPlayback[c] = 0;
            cuelist_.setInSequence(c, false);
            d.dmxLevels[c] = isMovementCentreAttribute(std::as_const(d).channelAttribute[c]) ? 128 : 0;
        }
    }
    cuelist_.releaseUnmarkedChannels();
    iAmLivePlayback = false;
    alteredPlayback = false;
    livePlaybackName.clear();
    originalHeading = QStringLiteral("Playback : ") + QString::number(myPlaybackNumber);
}

void frmPlayBackControl::chkUseMotionfade_Click()
{
    engine_.changeOption(&PlaybackOptions::useMotionfade, chkUseMotionfade->isChecked());
    // The flag goes to the desk's current playback, the one desk actions reach, and the
    // panel's "  Fade Scenes" box shows it.
    frmPlayBackManager::instance().setUseMotionfade(desk().currentPlayback, engine_.useMotionfade());
}

} // namespace quill

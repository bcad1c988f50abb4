// The playback window's side of its engine: it gives the engine the masters and the
// output clock's interval, runs the tick, the step advance and the step fade computation,
// and shows what they changed: the transition sliders, the panel's step display and hold
// bar, the shortcut buttons' fade-out text, the submaster memories, the step command and
// the fade error log.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "programming/Main.h"
#include "programming/PanelPlaybackMirror.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QString>

#include <algorithm>
#include <utility>

namespace quill {

namespace {

// A slider shows a count; a count that runs past the slider's range (or is run out)
// shows as the end of the range. A slider already there is left alone, so that a tick
// costs no widget work for a count that shows no change.
void showCount(Slider *slider, int32_t shown)
{
    const int32_t lo = std::min(slider->Min(), slider->Max());
    const int32_t hi = std::max(slider->Min(), slider->Max());
    const int32_t value = std::clamp(shown, lo, hi);
    if (slider->Value() != value)
        slider->setValueTo(value);
}

} // namespace

void frmPlayBackControl::takeClockInterval()
{
    engine_.takeClockInterval(outputClock().timer().interval());
}

// =========================================================================================
// One tick
// =========================================================================================

void frmPlayBackControl::tmrPlayBackEvent_Timer()
{
    playbackSet().tick(*entry_);
}

void frmPlayBackControl::applyTickResult(const TickResult &r)
{
    // Inside the tick the window only keeps what is to be shown; the display refresh shows
    // it in the event loop (showTickDisplay).
    TickDisplay &shown = tickDisplay_;
    bool changed = false;
    if (r.followShown) {
        shown.follow = true;
        shown.followPercent = r.followPercent;
        changed = true;
    }
    if (r.delayUpMoved) {
        shown.delayUp = true;
        shown.delayUpShown = r.delayUpShown;
        changed = true;
    }
    if (r.delayDownMoved) {
        shown.delayDown = true;
        shown.delayDownShown = r.delayDownShown;
        changed = true;
    }
    if (r.fadesMoved) {
        shown.fades = true;
        shown.fadeUpShown = r.fadeUpShown;
        shown.fadeDownShown = r.fadeDownShown;
        changed = true;
    }
    if (r.fadeOutMoved) {
        shown.fadeOut = true;
        shown.fadeOutPercent = r.fadeOutPercent;
        changed = true;
    }
    if (changed)
        tickDisplayRefresh_.markStale();
    if (!r.error.isEmpty())
        transport::logFadeError(entry(), r.error, r.errorSource);
    else
        transport::endFadeErrorRepeats(entry());

    if (r.fadeOutEnded) {
        // The shortcut buttons' fade-out text ends while the file is still named; what the
        // sliders would show is over with the playback.
        showFadeOutProgress();
        dropTransitionDisplay();
        clearsequence();
        engine_.endFadeOut();
        playbackPriority = 5;
        hide();
        desk().currentPlayback = frmPlayBackManager::instance().returnFirstPlayback();
        // Told once the playback has let its sequence go: the desk's refresh that this may
        // run at once must find the button off.
        frmSequenceShortcuts::instance().doneWithFade(false);
        return;
    }
    if (r.transitionEnded) {
        advanceStep(0);
        engine_.finishTransition();
    }
}

void frmPlayBackControl::showTickDisplay()
{
    TickDisplay &shown = tickDisplay_;
    // The hold bar is the current playback's only: one that stopped being current since
    // the tick leaves the bar to the new one.
    if (shown.follow && desk().currentPlayback == myPlaybackNumber) {
        // The bar refuses a value above its maximum; the hold display then stays.
        Main::instance().playbackMirror->setBarValue(4, shown.followPercent);
    }
    if (shown.delayUp)
        showCount(pbDelayIn, shown.delayUpShown);
    if (shown.delayDown)
        showCount(pbDelayOut, shown.delayDownShown);
    if (shown.fades) {
        showCount(pbFadeIn, shown.fadeUpShown);
        showCount(pbFadeOut, shown.fadeDownShown);
    }
    showFadeOutProgress();
    shown = TickDisplay {};
}

void frmPlayBackControl::showFadeOutProgress()
{
    if (!tickDisplay_.fadeOut)
        return;
    tickDisplay_.fadeOut = false;
    // A fade-out the operator ended since (Clear, a new sequence) has no progress to show.
    if (!engine_.stopAndClearAfterFadeOut())
        return;
    frmSequenceShortcuts::instance().updateFadeOutText(theSequenceFilename, tickDisplay_.fadeOutPercent);
}

void frmPlayBackControl::dropTransitionDisplay()
{
    TickDisplay &shown = tickDisplay_;
    shown.follow = false;
    shown.delayUp = false;
    shown.delayDown = false;
    shown.fades = false;
    if (!shown.fadeOut)
        tickDisplayRefresh_.markShown();
}

float frmPlayBackControl::roundDown(float value) const
{
    return PlaybackEngine::roundDown(value);
}

// =========================================================================================
// Step advance and step fade computation
// =========================================================================================

void frmPlayBackControl::advanceStep(int32_t keepLevels)
{
    try {
        if (backColor(Shape3) == 0xFF0000) {
            setBackColor(Shape3, 0xC0);
            setBackColor(ckForceFadeTime, 0xC0);
            setBackColor(chkUseMotionfade, 0xC0);
        }
        const StepAdvance r = transport::takeNextStep(entry(), keepLevels);
        if (r.lengthsComputed)
            showTransitionLengths();
        if (!r.error.isEmpty())
            throw DeskError(r.error);

        const int32_t S = cuelist_.stepCount();
        const QString stepText
            = QString::number(cuelist_.currentStep()) + QStringLiteral(":") + QString::number(S);
        if (desk().currentPlayback == myPlaybackNumber) {
            QLabel *label = Main::instance().stepNumber;
            label->setText(stepText);
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, fromColourNumber(0xFF00));
            label->setPalette(pal);
        }
        if (engine_.recordingScene()) {
            engine_.endSceneRecording();
        } else {
            lblStepNumber->setText(stepText);
            showFadetimeOnMain();
        }
        updateProgressBars();
        updateColorMixers();
        engine_.gridStepTaken();

        transport::runStepCommand(entry());
    } catch (const std::exception &e) {
        // This can arise inside the output tick, where nothing may wait on a dialog.
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("Error in Sequence Step, Sequence Data has an Error") + describeError(e));
        engine_.pause();
    }
}

void frmPlayBackControl::calculateStepFadeValues()
{
    takeClockInterval();
    showStepFades(engine_.calculateStepFadeValues());
}

void frmPlayBackControl::showStepFades(const StepFades &fades)
{
    if (fades.lengthsComputed)
        showTransitionLengths(
            fades.delayUpTicks, fades.delayDownTicks, fades.fadeUpTicks, fades.fadeDownTicks);
    // The increments computed so far stay.
    if (!fades.error.isEmpty())
        transport::logFadeError(entry(), fades.error, fades.errorSource);
}

void frmPlayBackControl::showTransitionLengths()
{
    showTransitionLengths(
        engine_.delayUpTicks(), engine_.delayDownTicks(), engine_.fadeUpTicks(), engine_.fadeDownTicks());
}

void frmPlayBackControl::showTransitionLengths(float delayUp, float delayDown, float fadeUp, float fadeDown)
{
    // What the ticks of the transition before left for the sliders is over.
    dropTransitionDisplay();
    pbDelayIn->setMinMax(0, basic::clng(delayUp));
    pbDelayOut->setMinMax(0, basic::clng(delayDown));
    pbFadeIn->setMinMax(0, basic::clng(fadeUp));
    pbFadeOut->setMinMax(0, basic::clng(fadeDown));
    pbDelayIn->setValueTo(0);
    pbDelayOut->setValueTo(0);
    pbFadeIn->setValueTo(0);
    pbFadeOut->setValueTo(0);
}

void frmPlayBackControl::updateColorMixers()
{
    engine_.updateColorMixers();
}

} // namespace quill

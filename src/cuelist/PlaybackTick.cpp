// The playback window's side of its engine: it gives the engine the masters and the
// output clock's interval, runs the tick, the step advance and the step fade computation,
// and shows what they changed: the transition sliders, the panel's step display and hold
// bar, the shortcut buttons' fade-out text, the submaster memories, the step command and
// the fade error log.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryRelease.h"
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
#include <QString>

#include <algorithm>
#include <utility>

namespace quill {

void frmPlayBackControl::takeClockInterval()
{
    engine_.takeClockInterval(outputClock().timer().interval());
}

// =========================================================================================
// One tick
// =========================================================================================

void frmPlayBackControl::applyTickResult(const TickResult &r)
{
    // Inside the tick the transport only keeps what is to be shown; the display refresh
    // shows it in the event loop.
    transport->keepTickResult(r);
    if (!r.error.isEmpty())
        transport::logFadeError(entry(), r.error, r.errorSource);
    else
        transport::endFadeErrorRepeats(entry());

    if (r.fadeOutEnded) {
        playbackentry::endFadeOut(entry());
        return;
    }
    if (r.transitionEnded) {
        advanceStep(0);
        engine_.finishTransition();
    }
}

// =========================================================================================
// Step advance and step fade computation
// =========================================================================================

void frmPlayBackControl::advanceStep(int32_t keepLevels)
{
    try {
        transport->unmarkLiveFade();
        const StepAdvance r = transport::takeNextStep(entry(), keepLevels);
        if (r.lengthsComputed)
            transport->showTransitionLengths();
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
            transport->lblStepNumber->setText(stepText);
            showFadetimeOnMain();
        }
        transport->updateProgressBars();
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
    transport->showStepFades(engine_.calculateStepFadeValues());
}

void frmPlayBackControl::updateColorMixers()
{
    engine_.updateColorMixers();
}

} // namespace quill

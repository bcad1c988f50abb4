#include "cuelist/PlaybackTransportShown.h"

#include "cuelist/frmPlayBackControl.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"

#include <QLabel>
#include <QPushButton>

namespace quill {
namespace {

// The colours Pause gives its buttons: red while the playback stands stopped.
constexpr int32_t kPauseStoppedColour = rgbNumber(255, 0, 0);
constexpr int32_t kPauseRunningColour = rgbNumber(128, 128, 128);

} // namespace

void PlaybackTransportShown::advanceStep(int32_t keepLevels)
{
    window_.advanceStep(keepLevels);
}

void PlaybackTransportShown::stepFadesComputed(const StepFades &fades)
{
    window_.transport->showStepFades(fades);
}

void PlaybackTransportShown::liveFadeStarted(const LiveFade &fade)
{
    window_.transport->showLiveFade(fade);
}

void PlaybackTransportShown::pauseReleased()
{
    window_.transport->showPauseHeld(false);
}

void PlaybackTransportShown::runToggled(bool running)
{
    setBackColor(window_.transport->cmdPause, running ? kPauseRunningColour : kPauseStoppedColour);
}

void PlaybackTransportShown::cleared()
{
    window_.transport->lblStepNumber->setText(QStringLiteral("0"));
}

void PlaybackTransportShown::currentStepSet()
{
    window_.showFadetimeOnMain();
}

void PlaybackTransportShown::blackoutTaken(bool switched)
{
    if (switched)
        setBackColor(window_.transport->cmdBlackOut, transport::blackoutColour(window_.entry()));
}

int32_t PlaybackTransportShown::blackoutColour() const
{
    // Until the first switch the button shows the window's background, which follows
    // the window's activation.
    return backColor(window_.transport->cmdBlackOut);
}

bool PlaybackTransportShown::shown() const
{
    return window_.Visible();
}

void PlaybackTransportShown::runningSequenceMarked(const QString &sequence)
{
    window_.checkActivePlaybacks(sequence);
}

void PlaybackTransportShown::sequenceLoaded()
{
    window_.showSequenceName();
}

void PlaybackTransportShown::captionChanged()
{
    window_.setWindowTitle(window_.entry().caption);
}

void PlaybackTransportShown::fadeOutEnding()
{
    // The shortcut buttons' fade-out text ends while the file is still named; what the
    // sliders would show is over with the playback.
    window_.transport->showFadeOutProgress();
    window_.transport->dropTransitionDisplay();
}

void PlaybackTransportShown::withdraw()
{
    window_.hide();
}

} // namespace quill

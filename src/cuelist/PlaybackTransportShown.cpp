#include "cuelist/PlaybackTransportShown.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "programming/Main.h"

#include <QLabel>
#include <QPushButton>

namespace quill {
namespace {

constexpr int32_t kWhite = rgbNumber(255, 255, 255);
constexpr int32_t kBlack = rgbNumber(0, 0, 0);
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
    const int32_t colour = running ? kPauseRunningColour : kPauseStoppedColour;
    setBackColor(window_.transport->cmdPause, colour);
    setBackColor(Main::instance().cmdPause, colour);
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
    // The panel takes the window button's colour from before the switch, which leaves it
    // black while the playback is dark and white while it is lit.
    if (desk().currentPlayback == window_.myPlaybackNumber)
        Main::instance().cmdBlackOut->setThemeColor(backColor(window_.transport->cmdBlackOut));
    if (switched)
        setBackColor(window_.transport->cmdBlackOut, window_.blackoutReleased ? kBlack : kWhite);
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

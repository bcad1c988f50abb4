/*
 * Puts changes of a playback entry's levels and times on the controls that show them, most of them
 * in the window's transport and the fade boxes on the programming panel. Values come in as
 * arguments and go straight to the controls; one method goes the other way and reads the fade
 * lengths back.
 */
#include "cuelist/PlaybackLevelDisplay.h"

#include "core/DeskState.h"
#include "platform/Slider.h"
#include "programming/Main.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quill {

void frmPlayBackControl::LevelDisplay::dimmerShown(int32_t value)
{
    w_.transport->sliderDimmer->setValueTo(value);
}

void frmPlayBackControl::LevelDisplay::fadeTimeFaderShown(int32_t value)
{
    // Setting an equal value is skipped; otherwise the fader's signals stay blocked until this
    // method returns.
    Slider *fader = w_.transport->vsliderFadeTime;
    if (fader->Value() == value)
        return;
    // Shown, not moved: the entry has the value already.
    const QSignalBlocker hold(fader);
    fader->setValueTo(value);
}

void frmPlayBackControl::LevelDisplay::fadeTimeTaken(const FadeTimeTaken &taken)
{
    // The panel's boxes follow only the desk's current playback.
    if (desk().currentPlayback == w_.myPlaybackNumber) {
        Main &panel = Main::instance();
        panel.txtfadeTime[0]->setText(QString::number(taken.fadeTime));
        panel.txtfadeTime[1]->setText(QString::number(taken.fadeTime));
    }
    const QString bpm = QString::number(taken.bpm);
    // A blank stands where a minus sign would: 120 gives " 120", while tempoTapped writes "120".
    w_.transport->lblBPM->setText(taken.bpm >= 0 ? QStringLiteral(" ") + bpm : bpm);
    w_.transport->updateProgressBars();
}

void frmPlayBackControl::LevelDisplay::tempoTapped(int32_t bpm)
{
    w_.transport->lblBPM->setText(QString::number(bpm));
}

std::pair<int32_t, int32_t> frmPlayBackControl::LevelDisplay::fadeLengthsShown() const
{
    return {w_.transport->pbFadeIn->Max(), w_.transport->pbFadeOut->Max()};
}

void frmPlayBackControl::LevelDisplay::crossfadeShown(int32_t fadeUpCount, int32_t fadeDownCount)
{
    // The fader sets the sliders itself: what the ticks left before is older.
    w_.transport->dropTransitionDisplay();
    w_.transport->pbFadeIn->setValueTo(fadeUpCount);
    w_.transport->pbFadeOut->setValueTo(fadeDownCount);
}

} // namespace quill

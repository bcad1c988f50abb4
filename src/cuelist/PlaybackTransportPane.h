#pragma once

#include "core/DisplayRefresh.h"
#include "cuelist/model/PlaybackEngine.h"
#include "cuelist/model/PlaybackSet.h"

#include <QObject>
#include <QRect>
#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace quill {

class ButtonPlus;
class Slider;
class frmPlayBackControl;

// The playback window's transport: the GO, Pause, Back, Forward, Clear and blackout
// buttons, the tap tempo with its label and the step count, the six faders under their
// captions (the four transition sliders, the playback dimmer, the master fade time) and
// the trigger options on their strip, with what each control does to the window's entry
// and what the entry's ticks leave for the sliders. The controls stand on the window's
// body at the places the window has always given them, so that a click between them is
// still a click on the window's background.
class PlaybackTransportPane final : public QObject {
    Q_OBJECT
public:
    PlaybackTransportPane(frmPlayBackControl &window, QWidget *body);
    ~PlaybackTransportPane() override;
    PlaybackTransportPane(const PlaybackTransportPane &) = delete;
    PlaybackTransportPane &operator=(const PlaybackTransportPane &) = delete;

    // Every control at its place, in twips on the window's client area.
    void layOut();
    // The place on the window's body of the button in column 0..3 of the second row of
    // buttons (Clear, blackout, then the window's two record buttons).
    static QRect secondRowButtonPlace(int column);
    // The engine follows the dimmer fader from now on; run once when the window is made
    // (the entry came with its masters).
    void followMasters();

    QPushButton *cmdGo = nullptr;
    QPushButton *cmdPause = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdFoward = nullptr;
    ButtonPlus *cmdBlackOut = nullptr;
    QPushButton *cmbBeatSync = nullptr;
    QLabel *lblBPM = nullptr;
    QLabel *lblStepNumber = nullptr;
    Slider *pbFadeIn = nullptr; // "FadeUp"
    Slider *pbFadeOut = nullptr; // "FadeDwn"
    Slider *pbDelayIn = nullptr; // "DelayUP"
    Slider *pbDelayOut = nullptr; // "DelayDwn"
    Slider *sliderDimmer = nullptr; // "PlayBack Dimmer", 0..100
    Slider *vsliderFadeTime = nullptr; // "Master FadeTime": Min 5000, Max 0
    QLabel *lblFadeIn = nullptr;
    QLabel *lblFadeOut = nullptr;
    QLabel *lblDelayIn = nullptr;
    QLabel *lblDelayOut = nullptr;
    QLabel *lblDimmer = nullptr;
    QLabel *lblFadeTime = nullptr;
    std::array<QRadioButton *, 3> optMode {}; // "Auto Trigger", "Play Trigger", "Audio"
    QCheckBox *ckForceFadeTime = nullptr; // "Use Fadetime"
    QCheckBox *chkUseMotionfade = nullptr; // "Motionfade"
    QFrame *Shape3 = nullptr; // the strip behind the mode boxes

    // ---- the buttons ----
    void cmdGo_Click();
    // GO and Clear of the desk's main playbacks 1..8 reach the programming panel's too.
    void cmdGo_MouseUp();
    void cmdPause_Click();
    void cmdClear_Click();
    void cmdClear_MouseUp();
    void cmdBack_Click();
    void cmdFoward_Click();
    void cmdBlackOut_Click();
    // One tap of the tap tempo; the right button holds the playback while it is down and
    // its release takes one step on the beat, then taps (button 2 is the right one).
    void cmbBeatSync_Click();
    void cmbBeatSync_MouseDown(int32_t button);
    void cmbBeatSync_MouseUp(int32_t button);
    // The window's Pause button lit red while Pause holds the playback, grey otherwise
    // (the panel's follows through the transport's desk).
    void showPauseHeld(bool held);

    // ---- the faders ----
    // A transition slider moved: the panel's bar of that column follows.
    void pbFadeIn_ValueChanged(int32_t value);
    void pbFadeOut_ValueChanged(int32_t value);
    void pbDelayIn_ValueChanged(int32_t value);
    void pbDelayOut_ValueChanged(int32_t value);
    // Dragged by the operator: the fades and delays stand where they would be.
    void pbFadeIn_Scroll();
    void pbFadeOut_Scroll();
    void pbDelayIn_Scroll();
    void pbDelayOut_Scroll();
    void pbFadeIn_DragStart();
    void pbFadeOut_DragStart();
    void sliderDimmer_Scroll();
    // The dimmer fader at the value, as if the operator had moved it there.
    void changeDimmerValue(int32_t value);
    // Scroll and ValueChanged of vsliderFadeTime.
    void vsliderFadeTime_Changed();

    // ---- the trigger options ----
    // With Play Trigger the step advance stops the engine after every step.
    void optMode_Click(int32_t index);
    void chkUseMotionfade_Click();
    // The strip and its boxes red while a fade from the live output runs, back to their
    // dark red at the next step advance.
    void markLiveFade();
    void unmarkLiveFade();

    // ---- what the ticks and the steps leave for the sliders ----
    // Inside the tick: what it left to show is kept for the display refresh.
    void keepTickResult(const TickResult &result);
    // The sliders span the transition that starts (the step fade computation's lengths),
    // and the panel's bars with them.
    void updateProgressBars();
    void showTransitionLengths();
    void showTransitionLengths(float delayUp, float delayDown, float fadeUp, float fadeDown);
    // The lengths a step fade computation reached; its error goes to the fade error log.
    void showStepFades(const StepFades &fades);
    // After a fade from or out of the live output was set up.
    void showLiveFade(const LiveFade &fade);
    // The sliders and the hold bar were set directly (a step change, the manual fader):
    // what the ticks left for them before is older and is not shown.
    void dropTransitionDisplay();
    // The fade-out's progress on the shortcut buttons, when a tick left one.
    void showFadeOutProgress();

private:
    PlaybackSet::Entry &entry() const;
    void createControls(QWidget *body);
    // The display refresh: the waiting values go to the controls that do not show them yet.
    void showTickDisplay();

    frmPlayBackControl &w_;
    // What the engine's ticks left for the window to show: the transition sliders, the
    // panel's hold bar and the shortcut buttons' fade-out progress. Written inside the
    // tick, shown by the display refresh in the event loop; a flag tells a value waits.
    struct TickDisplay {
        bool follow = false;
        bool delayUp = false;
        bool delayDown = false;
        bool fades = false;
        bool fadeOut = false;
        int32_t followPercent = 0;
        int32_t delayUpShown = 0;
        int32_t delayDownShown = 0;
        int32_t fadeUpShown = 0;
        int32_t fadeDownShown = 0;
        int32_t fadeOutPercent = 0;
    };
    TickDisplay tickDisplay_;
    // Last member: the display refresh stops calling before anything else of the pane goes.
    RefreshedDisplay<PlaybackTransportPane> tickDisplayRefresh_ {
        displayRefresh(), *this, &PlaybackTransportPane::showTickDisplay};
};

} // namespace quill

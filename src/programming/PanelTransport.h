#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QLabel;
class QWidget;

namespace quill {

class ButtonPlus;
class Main;

// The programming panel's transport: play, pause and stop of the current playback, its
// lock and blackout, the grand blackout, the playback buttons, the playback selector, the
// scene list and the fade-time fader. Its controls float on the panel among the others
// (the panel lays them all out in its rows), so it is a controller parented to the panel;
// it owns the transport's own controls and handlers and drives the mirror controls the
// panel keeps for the playbacks.
class PanelTransport : public QObject {
public:
    // Makes the transport's own controls on the panel; connectControls wires them once the
    // panel has laid them out.
    explicit PanelTransport(Main &panel);
    void connectControls();

    ButtonPlus *cmdOveride = nullptr; // "Playback": a drop-down of the shown playbacks
    QLabel *lblBlackout = nullptr; // the grand blackout: opaque while it is on

    // The captions of the shown playback windows in window order, each under its
    // playback number in decimal; rebuilt whole by updateLoadedPlaybackCollection.
    struct LoadedPlayback {
        QString key;
        QString caption;
    };
    std::vector<LoadedPlayback> loadedPlaybacks;
    void updateLoadedPlaybackCollection();
    // The numbers of the playback windows, each once, in window order.
    static std::vector<int32_t> shownPlaybackNumbers();

    // Whether a command of the panel may act now. The controls a priority-10 current
    // playback locks are refused while it is current, and the controls the user mode
    // guards are refused outside "Programmer/User", also when the command comes from a
    // key or a wing note rather than from the (then disabled) button.
    bool panelCommandAllowed(const QWidget *control) const;
    // True while the current playback has priority 10.
    bool currentPlaybackLocked() const;
    // Whether a command may record into or edit the current playback's cuelist now: never
    // while it is locked, whichever button, key, menu or wing note calls the command. The
    // refusal is silent; the panel shows "LOCKED" all the while.
    bool mayEditCurrentPlayback() const;

    // Play, pause and stop of the current playback. Stop with the current playback
    // locked stops every other running playback instead.
    void BTON_MouseDown();
    void BTON_MouseUp();
    void cmdPause_MouseDown();
    void cmdPause_Click();
    void cmdPause_MouseUp();
    void BT_OFf_MouseDown(Qt::MouseButton button, int32_t shift, float x, float y);
    void BT_OFf_MouseUp();
    // The previous and next step of the current playback.
    void StepFoward_Click();
    void StepPrevious_Click();

    // Lock (priority 10) and unlock (priority 5) of the current playback.
    void cmdAllPlaybacks_Click();
    // Blackout of the current playback, and the grand blackout of every shown playback.
    void cmdBlackout_MouseUp();
    // The one switch of the grand blackout: every other control that offers it (the top
    // bar's button, the Delete key, the grand master) clicks this label. The label and the
    // top bar's button then show the new state.
    void lblBlackout_Click();
    void lblBlackout_MouseMove();
    // "Master": the grand master window, on top.
    void lblMaster_Click();
    // The fog and haze panel shown, and recorded as opened (quillmora.ini [Windows]).
    void showFogWindow();
    // The fixture list shown on top, below the layout, and recorded as opened, with its
    // "Locate Fixture" switch.
    void showFixtureListWindow();
    // Toggles whether the current step waits for GO, with the wing's auto-GO light.
    void cmdAutoFollow_MouseUp();
    void chkFade_Click();
    void chkUseFadetime_Click();

    // The panel's fade-time fader. Its drag start: a current playback that holds a
    // sequence takes the panel's fade time over the sequence's own ("FADETIME Overide"
    // ticked); the fader is held until the drag ends. Any change of its value goes to the
    // current playback's fade-time fader.
    void sldrFadetime_DragStart();
    void sldrFadetime_Change();
    void sldrFadetime_DragEnd();
    // The operator moved it: the value goes to the current playback.
    void sldrFadetime_Scroll();
    // Moves the fader as the operator would (the control wing's wheel, the group submasters,
    // the pixel matrix) and ticks "FADETIME Overide".
    void setFadeTimeSlider(int32_t value);
    // The current playback's sequence grid shows its times again (when its window is shown).
    void useseqfadecheck_Click();
    // A click on time box index opens the keypad for it at the panel's lower right.
    void txtfadeTime_Click(int32_t index);

    // "NEW Playback" (0), "Clear Current PB" (1), "CLEAR ALL" (2); other indexes do nothing.
    void cmdCreateNew_MouseDown(int32_t index);
    void cmdCreateNew_Click(int32_t index);
    void cmdCreateNew_MouseUp(int32_t index);

    // The playback selector and the scene list.
    void cmdOveride_Dropdown();
    void cmdOveride_ItemPicked(int32_t index, const QString &caption);
    void cmdSceneList_Dropdown();
    void cmdSceneList_ItemPicked(int32_t index);
    void cmdEdit_Click();
    void cmdShowProperties_Click();

    // Selects on the layout the fixtures whose channels the current playback owns and shows
    // their view.
    void selectCurrentChaserActiveFixtures();
    // True when a window of exactly that name is loaded.
    bool checkIfForIsLoaded(const QString &theName) const;
    // The panel became the active window: the splash screen goes.
    void Form_Activate();
    // The operator typed into the scene-name box: the text names the current playback's
    // current scene. Text the desk puts there itself names nothing.
    void txtSequenceDetails_Change();

private:
    void clearLayoutSelection();

    Main &panel_;
};

} // namespace quill

#pragma once

#include "core/DisplayRefresh.h"
#include "core/Table.h"
#include "cuelist/PlaybackScenesShown.h"
#include "cuelist/PlaybackShortcutPane.h"
#include "cuelist/PlaybackTransportPane.h"
#include "cuelist/PlaybackTransportShown.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackSet.h"
#include "palettes/model/clsPalettePreset.h"

#include <QMdiSubWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QEvent;
class QFocusEvent;
class QPoint;
class QResizeEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;

namespace quill {

class ButtonPlus;
class PlaybackGridPane;
class Slider;
class clsScrolling;
class clsSoundToMatrix;
class PlaybackMenusPane;
class PlaybackWindowEvents;

// A playback's number and display name, handed out for the live or altered playbacks
// that are shown (the control palette lists the names and keeps the numbers).
struct clsLivePlayback {
    int32_t myPlaybackNumber = 0;
    QString myPlaybackName;
};

// The window of one playback: it shows the playback's entry of the playback set (its
// cuelist and engine, which it keeps alive while it exists) and carries out what each
// tick leaves to the desk. The main window creates it with the entry, as a child window
// of its workspace, keeps it in the playback registry and addresses it by its number. Everything runs on the
// GUI thread; the output tick calls the engine's tick between events, so no operation here interleaves with a
// tick.
//
// Levels: a playback keeps and fades the levels of intensity and colour channels before
// its dimmer factor; the factor is applied when a level is written into dmxLevels, and a
// capture of the live output divides by it. Times are seconds, lengths and counts ticks
// of the output clock.
class frmPlayBackControl : public QMdiSubWindow, private PlaybackSet::Handler {
    Q_OBJECT
public:
    frmPlayBackControl(std::shared_ptr<PlaybackSet::Entry> entry, QWidget *parent = nullptr);
    // The playback this window shows.
    PlaybackSet::Entry &entry() const { return *entry_; }
    ~frmPlayBackControl() override;

    // The playback this window shows; first, for the fields that are the entry's own.
    std::shared_ptr<PlaybackSet::Entry> entry_;

    // =====================================================================================
    // Identity and window
    // =====================================================================================
    // The registry index as decimal text, set once at creation (the entry's).
    QString &Tag = entry_->tag;
    int32_t myPlaybackNumber = 0;
    // Playbacks 1 to 8 are the desk's main playbacks and mirror on the programming panel.
    bool isMainPlayback = false;
    // The column of this playback in the panel's per-step tables: its number for 1..8,
    // else 1.
    int32_t deskSlot = 0;
    // Called once by the main window when it creates the window around its entry (which
    // holds the number already).
    void setMyPlayBackNumber(int32_t numberToSetTo);
    // The window became the active child window: it becomes the desk's current playback.
    void Form_Activate();

    // Shown in the workspace. Tested on the window's own flag, so that a playback counts
    // as shown while the main window itself is hidden (as at start-up and in tests).
    bool Visible() const { return !isHidden(); }
    QString Caption() const { return windowTitle(); }
    // Title and heading together.
    void setCaption(const QString &theCaption);

    QString &originalHeading = entry_->heading;
    QString &PlaybackAlias = entry_->alias;
    bool &iAmLivePlayback = entry_->live;
    bool &alteredPlayback = entry_->altered;
    QString &livePlaybackName = entry_->liveName;

    // =====================================================================================
    // Cuelist in memory
    // =====================================================================================
    QString &theSequenceFilename = entry_->sequenceFile;
    int32_t &playbackPriority = entry_->priority; // 1..10

    // The steps, their tables and where the playback stands in them.
    Cuelist &cuelist() { return cuelist_; }
    const Cuelist &cuelist() const { return cuelist_; }
    // The transition through the cuelist: counts, running levels, factor and flags.
    PlaybackEngine &engine() { return engine_; }
    const PlaybackEngine &engine() const { return engine_; }

    // Sizes every table for n steps (n comes back increased by 5); Count is not used.
    // An empty cuelist then records the current output as its first scene.
    void reDimForStepCount(int32_t Count, int32_t &n);

    // =====================================================================================
    // Engine: tick and per-channel fades
    // =====================================================================================

    // =====================================================================================
    // Step advance and step fade computation
    // =====================================================================================
    // Makes the next step current; keepLevels non-zero writes no levels (scene recording).
    void advanceStep(int32_t keepLevels);
    void calculateStepFadeValues();

    // =====================================================================================
    // Colour mixers
    // =====================================================================================
    void updateColorMixers();

    // =====================================================================================
    // Panel display
    // =====================================================================================
    void showFadetimeOnMain();

    // =====================================================================================
    // Fade from current and fade out
    // =====================================================================================
    void fadeFromCurrent(int32_t stepToFadeTo, bool realFade, int32_t thecurrentStep);
    // The fade-from-current flag stored in the loaded file; setStatus also keeps it.
    bool getFadeStatus(bool setStatus);

    // =====================================================================================
    // Playback dimmer and grand master
    // =====================================================================================
    void setTheSliderValue(int32_t theValue);
    void changeGrandMaster();
    int16_t getDimmerValue() const;

    // =====================================================================================
    // Movement centre
    // =====================================================================================
    using MovementRange = playbacklevels::MovementRange;
    void returnCenter(int32_t fixture, int32_t &x, int32_t &y) const;

    // =====================================================================================
    // Fade-time slider, scene-name box, shortcut frame scrolling
    // =====================================================================================
    void setFadeTimeSlider(int32_t &bpm);
    void VScroll1_Change();
    bool &applyBpmFadeTime = entry_->applyBpmFadeTime;

    // =====================================================================================
    // Playback control interface
    // =====================================================================================
    bool getTimerStatus() const { return engine_.running(); }
    int32_t giveMeMaxStep() const { return cuelist_.stepCount(); }
    bool &recordPlusLast = entry_->recordPlusLast;
    void setRecordPlusLast(bool theBool) { recordPlusLast = theBool; }
    bool &showPlaybackShortcuts = entry_->showShortcuts;
    bool getShowPlaybackShortcuts() const { return showPlaybackShortcuts; }
    bool getUseSequenceFadetime() const { return engine_.useSequenceFadeTime(); }
    bool returnAudioToMatrixStatus() const;
    void recieveAudioData(const std::vector<float> &theData);

    void checkActivePlaybacks(const QString &theSequence);
    // Empty text while the playback fades out to clear (it then counts as free) unless
    // overRide is true; otherwise the loaded file.
    QString returnCurrentSequence(bool overRide) const;
    void setUseSequenceFadetime(bool valueBool);
    void setAllFadeValues(int32_t txtIndex);
    void giveMeFadeTimes(int32_t forStep, float &fadeup, float &fadedown, float &delaydown, float &delayup,
        float &follow) const;
    void setMyFadeTimes(
        int32_t &forStep, float fadeup, float fadedown, float delaydown, float delayup, float follow);
    void adjustChaserValuesInRealTime(int32_t theChannelNumber, int32_t theChannelValue);

    // =====================================================================================
    // Transport and blackout
    // =====================================================================================
    void cmdGo_Click() { transport->cmdGo_Click(); }
    void cmdClear_Click() { transport->cmdClear_Click(); }
    void cmdBack_Click() { transport->cmdBack_Click(); }
    void cmdRecordScene_Click();
    void cmdRecordAndAddScene_Click();
    // The playback's owned output goes to rest and its dimmer back to full (the window's
    // lifecycle).
    void clearValues();
    void refreshPlaybackStatusOnShortcuts();
    // True while the playback's fixtures are lit; false while blacked out.
    bool &blackoutReleased = entry_->blackoutReleased;

    // =====================================================================================
    // Tap tempo
    // =====================================================================================

    // =====================================================================================
    // Trigger type, priority, release
    // =====================================================================================
    // 1 Auto Trigger, 0 Play Trigger, 2 Audio; anything else changes nothing.
    void setTriggerType(int32_t type);
    void setPriority(int32_t level) { playbackPriority = level; }
    // Clears the loaded sequence and releases the playback.
    void clearsequence();
    void releaseMyChannels();

    // =====================================================================================
    // Sequence load, channel claiming, scene recording, lifecycle
    // =====================================================================================
    // Reads the sequence file into the cuelist and claims its channels; the playback is left
    // at step 0 for its caller to start. crossFade 0 takes the fade from the current output
    // from the file, 1 fades from the current output with the times the playback has, any
    // other value leaves those settings alone. A file that is missing or damaged is refused
    // with a message and the playback keeps what it had (false).
    bool loadSeqenceIntoMemory(const QString &sequenceName, int32_t crossFade);
    // Forgets the loaded sequence: no steps, no file, blackout released, priority 5, not
    // live and not altered.
    void clearLoadedSequence();
    // Records the current output into the current step, or as a new step with addscene.
    void recordScene(bool addscene);
    // Why Rec+ cannot record into this playback now, empty when it can: while a chase of
    // several steps runs, the scene after the current one would be written over with the
    // look of a fade half-way through.
    QString recordAndAddRefusal() const;
    // Reloads the playback's shortcut buttons.
    void loadShortcutsOnFrame();

    // BEGIN sequence file and recording members
    // The window's "Load Sequence Cuelist": asks for a file, loads it and starts it with
    // the trigger the operator chooses. Cancel loads nothing.
    void loadSequence();
    // Writes the cuelist as a sequence file. saveToPlayback is the home playback stored in
    // the file (0 none); autoPlay "1" Auto Trigger, "0" Play Trigger, anything else Audio;
    // saveMode 0 everything, 1 pan and tilt only, 2 all but pan and tilt (the dropped
    // channels are released), -1 a copy under fileName that leaves the playback on its own
    // file; doNotAsk shows no save dialog; fileName is a button name or a full path, empty
    // for the loaded file. True when the file was written; a refused question, a cancelled
    // dialog or a failed write leaves the old file and the playback as they were.
    // replaceAgreed: the caller has asked about replacing an existing file already.
    bool saveSequence(int32_t saveToPlayback, const QString &autoPlay, int32_t saveMode, bool doNotAsk,
        const QString &fileName, bool replaceAgreed = false);
    // Rewrites the start settings (step and mask records, home playback, trigger) of the
    // loaded file in place; its extended and final records stay.
    void saveUseSequenceFadetime();
    // Rewrites the trigger text of the loaded file with the trigger the window shows (its
    // other bytes stay), written whole or not at all; then seeds the tap tempo from the
    // beat detector.
    void SaveUseSequenceFadetimeShort();

    // Takes the channels again: from the cuelist in memory for a live or altered cuelist,
    // else by reading the loaded file again.
    void refreshPlaybackChannels();

    void setCurrentStep(int32_t step);
    // Stores the live output of the owned channels into the current step (divided by the
    // dimmer factor for intensity and colour) with the panel's times.
    void updateCurrentSceneValues();
    // The panel's six time boxes into the current step, or into steps 0..stepCount.
    void setFadeTimesFromMainDesk(bool allSteps);
    // Program and read one channel of one step; only the playback with that number acts.
    // A channel outside 1..channelCount or a step outside 0..32767 changes nothing (and
    // reads 0).
    void updateChaserValue(int32_t channel, int32_t step, int32_t value, int32_t playback);
    int32_t sendChaserValue(int32_t channel, int32_t step, int32_t playback);

    // The window's Load: run once by the constructor, it shows the entry as it stands.
    void Form_Load();
    void stopActiveSoundToMatrix();
    // END sequence file and recording members

    // =====================================================================================
    // Owned objects, created on first use
    // =====================================================================================
    // The tap tempo is the entry's.
    clsBpmTimer &bpmTimer() { return entry_->tapTempo; }
    clsSoundToMatrix &soundToMatrix();
    clsScrolling &shortcutScroller();

    // BEGIN cuelist operations used by the main window
    // END cuelist operations used by the main window

    // BEGIN menu and shortcut members
    // The window's menus ("Menu", "RemoteMenu"); the shortcut buttons' menu is the
    // shortcut frame's (frmShorstcuts, under Controls).
    PlaybackMenusPane *menus = nullptr;
    // END menu and shortcut members

    // BEGIN window event members
    // The window's own events (Form_Click, Form_KeyDown, Form_Resize, ...) and its first
    // place in the workspace.
    PlaybackWindowEvents *events = nullptr;
    // END window event members

    // =====================================================================================
    // Controls
    // =====================================================================================
    // The transport buttons, the faders and the trigger options (PlaybackTransportPane.h).
    std::unique_ptr<PlaybackTransportPane> transport;
    // The pane's trigger options, motion-fade box and tap button, as the window's own
    // handlers reach them.
    std::array<QRadioButton *, 3> optMode {};
    QCheckBox *chkUseMotionfade = nullptr;
    QPushButton *cmbBeatSync = nullptr;
    QPushButton *cmdRecordScene = nullptr;
    QPushButton *cmdRecordAndAddScene = nullptr;
    // The cuelist grid and its scene-name box (PlaybackGridPane.h); the two controls are
    // also reached here by their names.
    PlaybackGridPane *grid = nullptr;
    QLineEdit *txtSceneName = nullptr;
    QTableWidget *msfgSequenceDetail = nullptr;
    PlaybackShortcutPane *frmShorstcuts = nullptr; // "Playback Shortcuts"
    // The shortcut frame's bars.
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    // The playback's shortcut buttons frmShorstcuts->cmdShortcut(1..n); entry 0 is the
    // hidden template cmdShortcut(0) once the frame has built it.
    std::vector<QPushButton *> shortcutButtons {nullptr};
    // Whether desk keys reach the desk's key bindings (false while a text box edits).
    bool KeyPreview = true;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    // Every control that shows a state of the entry shows the state it holds.
    void showEntry();
    // The panel's playback button and this window's heading name the sequence held now.
    void showSequenceName();
    // Every control at its place; the grid and the shortcut frame then follow the size.
    void layOutControls();
    // Keeps what a tick changed for the display and passes it on; a transition that ended
    // advances the step.
    void applyTickResult(const TickResult &result);
    void tickDone(const TickResult &result) override { applyTickResult(result); }
    // What the window and the programming panel show of a sequence loading into it.
    void sequenceFadeTimeTaken(bool useSequenceFadeTime) override;
    void motionfadeTaken(bool useMotionfade) override;
    void triggerTaken(int32_t triggerType) override;
    // What the window and the programming panel show of the playback's levels and fade
    // times as the operations on its entry change them (PlaybackLevelDisplay.h).
    class LevelDisplay;
    friend class LevelDisplay;
    std::unique_ptr<LevelDisplay> levelDisplay_;
    // The engine's step fades count in the output clock's ticks.
    void takeClockInterval();
    // What the window shows of its entry's transport.
    friend class PlaybackTransportShown;
    PlaybackTransportShown transportShown_ {*this};
    // What the window shows of its entry's scenes as they are recorded.
    PlaybackScenesShown scenesShown_ {*this};

    Cuelist &cuelist_;
    PlaybackEngine &engine_;
};

// The programming panel shows the desk's current playback: its step, the step's times, the
// lock of a priority-10 playback, the step's command and scene; the palette marks the
// presets of the step. Nothing for another playback. A playback needs no window for it.
void showPlaybackOnPanel(PlaybackSet::Entry &playback);

} // namespace quill

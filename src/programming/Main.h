#pragma once

#include "core/DisplayRefresh.h"
#include "engine/model/OutputClock.h"
#include "engine/model/PanelLink.h"
#include "palettes/model/clsPalettePreset.h"
#include "programming/StepNumberLabel.h"
#include "programming/model/DeskStepTables.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quill {

class ButtonPlus;
class DisplayBar;
class PanelDeskKeys;
class PanelFixtureCommands;
class PanelFixtureLayout;
class PanelLayoutWindow;
class PanelPlaybackMirror;
class PanelRecorder;
class PanelSelectionNeighbours;
class PanelShowManagement;
class PanelStartup;
class PanelTransport;
class Slider;
class clsBrevaneDongle;

// The programming panel. It carries the show-wide operations of the desk core and of
// other subsystems; each is a thin call into the module of its own subsystem's folder,
// with what concerns windows added here. Members are grouped by subsystem.
class Main : public QWidget, public PanelLink {
    Q_OBJECT
public:
    static Main &instance();
    Main();
    ~Main() override;

    // ---- desk core: tables ----
    // Grows or shrinks every table to numberOfChannels and unloads the playback windows so
    // they size their own state again.
    void redimForMoreUniverses(int32_t &numberOfChannels);
    // Empties the show over fixtures and channels fromhowmany..tohowmany; with reDimMe the
    // desk goes back to one universe.
    void clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe);
    void setOriginalPostionForAllFixtures();
    static bool FileExists(const QString &fileName);
    void resetAreaLimitsForFixture(int32_t fixture);

    // ---- DMX output: interfaces and Art-Net ----
    // The desk's outputs (dmxOutputs()), under the panel's names.
    // True while at least one USB-DMX interface is open.
    bool &DMXDongle();
    // The open interfaces, in the order the search opened them (position n is device n - 1).
    std::vector<std::unique_ptr<clsBrevaneDongle>> &dmxDongleCollection();
    // Bytes of the level table copied per universe (512 levels of 4 bytes).
    int32_t &copyLength();
    bool &artNetEnabled();
    // The interface the output step is serving.
    clsBrevaneDongle *&currentDmxClass();
    // BEGIN interface search members
    // Searches the USB-DMX interfaces again and rebuilds dmxDongleCollection with the output
    // timer off; an error reaches the caller with the timer left off.
    void clkBrevaneDmxDongle_Click();
    // END interface search members

    // ---- show load, save and management; naming and confirmation dialogs ----
    // BEGIN show management members
    // Loading, saving and backing up the show, and the re-creation of its sequences
    // (PanelShowManagement).
    PanelShowManagement *showManagement = nullptr;
    // The show's own modules, the start-up and the windows that load or save a show
    // reach it through these.
    // Reads a show: Action 1 asks for the file, 0 loads fileName. Callers test showLoadOk.
    void loadConfiguration(const QString &fileName, int16_t Action);
    // Writes the show; true when a file was written (Cancel writes nothing).
    bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming);
    void resaveShow(const QString &newConfigName);
    bool backUpConfiguration(bool showResult);
    void loadTheConfiguration(bool ask, const QString &fileName);
    // END show management members

    // ---- start-up, shutdown, panel menus, settings, user modes ----
    // BEGIN start-up members
    // The user mode ("Programmer/User", "User Only" or "Playback Only") and the mode
    // password in its stored form.
    QString userMode = QStringLiteral("Programmer/User");
    QString passWord;
    // The fixture the per-fixture menus act on.
    int16_t currentfixture = 1;
    // Art-Net output on and off (the settings window's box, the start-up).
    void startArtNet();
    void stopArtnet();
    // The close, the files dropped on the panel, the panel's place and the user modes'
    // switch (PanelStartup).
    PanelStartup *startup = nullptr;
    // The one way the desk ends (the top bar, the main window, the shutdown).
    void closeProgram(bool click, const QString &startNew);
    // The computer ends the desk: the orderly end without a question (PanelStartup).
    void endForTheSystem();
    // The panel's pop-up menus and their commands.
    class PanelMenus;
    PanelMenus &menus() const { return *menus_; }

private:
    // Made first of the panel's parts; a child of the panel.
    PanelMenus *menus_ = nullptr;

public:
    // END start-up members

    // ---- fixture layout and patching ----
    // BEGIN fixture layout members
    // The layout's icons, the fixture types, the Groups menu's items and the removal of
    // fixtures (PanelFixtureLayout).
    PanelFixtureLayout *fixtureLayout = nullptr;
    // What the patch, the fixture properties and the show load call on the panel.
    void fixture_layout(int16_t first, bool hideOnly);
    void refreshLoadedFixtureTypes();
    void findPanandTilt(int16_t fixtureNumber);
    void findIfBeamHasShutter(int16_t fixtureNumber);
    void findifcolormixer(int16_t fixtureNumber);
    void getFixtureDimmersandFoggers();
    // "Remove Currently Selected Fixture(s)" on the patch list's confirmed fixtures.
    void removefixture_Click(const std::vector<int32_t> &fixtures);
    // The "Groups" menu: item 0 "Deselect All Groups ", item g stands for group g.
    std::vector<QAction *> selectgroup;
    // END fixture layout members

    // BEGIN fixture command members
    // Set by a caller for one group choice: the group joins the selection instead of
    // replacing it.
    bool shiftButton = false;
    // The Groups menu, the fixture pop-up and the master shortcuts' commands
    // (PanelFixtureCommands).
    PanelFixtureCommands *fixtureCommands = nullptr;
    // What the layout's groups, the patch and the shortcuts window call on the panel.
    void loadsyncmem();
    void deleteAGroup(int32_t slot);
    void renameAGroup(int32_t slot);
    void clkEditFixtureDefinition_Click();
    void renamefixture_Click();
    void removepath_Click();
    // END fixture command members

    // BEGIN layout window members
    // The pixel matrix the next "Remove This MATRIX" removes (set by the layout).
    QString matrixToDelete;
    // The commands on the layout window (PanelLayoutWindow).
    PanelLayoutWindow *layoutWindow = nullptr;
    // Every matrix cell's icon into pixel mode (the layout's build calls it).
    void setMatrixPixelModes();
    // END layout window members

    // ---- the current playback's state on the panel ----
    // BEGIN playback mirror members
    // The panel's controls that the current playback writes, made by the playback mirror
    // (PanelPlaybackMirror). The panel's transport (MainTransportPanel) lays them out.
    PanelPlaybackMirror *playbackMirror = nullptr;
    // "Fade Up", "Fade Dwn", "Delay Up", "DelayDown", "Hold Time".
    std::array<DisplayBar *, 5> pBar {};
    // Their values are written through the playback mirror's setBarValue.
    // Fade up, fade down, delay up, delay down, hold (seconds as text) and next scene.
    std::array<QLineEdit *, 6> txtfadeTime {};
    // "current step:step count"; it takes the small font from step 1000 on.
    StepNumberLabel *stepNumber = nullptr;
    QLineEdit *txtSequenceDetails = nullptr;
    void updateSequenceDetails(const QString &text);
    // The programming and transport buttons locked while a priority-10 playback is current.
    QPushButton *BT_OFf = nullptr;
    QPushButton *BTON = nullptr;
    QPushButton *cmdPause = nullptr;
    QPushButton *cmdSaveChanges = nullptr;
    QPushButton *StepFoward = nullptr;
    QPushButton *StepPrevious = nullptr;
    QPushButton *bt_store = nullptr;
    QPushButton *cmdRecordAndAddScene = nullptr;
    ButtonPlus *cmdSceneList = nullptr; // "Scene List", a drop-down of the scenes
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdShowProperties = nullptr; // "CMD"
    ButtonPlus *cmdAutoFollow = nullptr; // "Auto GO"
    // "NEW Playback", "Clear Current PB", "CLEAR ALL".
    std::array<QPushButton *, 3> cmdCreateNew {};
    ButtonPlus *cmdBlackOut = nullptr;
    QPushButton *cmdAllPlaybacks = nullptr;
    // The panel's playback-dimmer slider, 0..100.
    Slider *sldrDimmer = nullptr;
    // Its caption: "Playback Dimmer" until the slider first changes, then the value.
    QLabel *lblPlaybackDimmer = nullptr;
    // Its handlers are the playback mirror's.
    // The panel's fade-time fader: the current playback's fade time on the playbacks' fader
    // scale, from 5000 at its left (slow) to 10 at its right (fast); its caption lblSpeed
    // below it.
    Slider *sldrFadetime = nullptr;
    QLabel *lblSpeed = nullptr;
    // Its handlers are the transport's.
    // The fade time and its tempo under the fader ("0.60 Seconds", "100BPM").
    QLabel *lblFadeTime = nullptr;
    QLabel *lblBPM = nullptr;
    // Moves the fader as the operator would (the control wing's wheel, the group submasters,
    // the pixel matrix) and ticks "FADETIME Overide".
    void setFadeTimeSlider(int32_t value);
    // True while the panel's fade-time slider is held or set by code.
    bool mouseDownOnFade = false;
    // The text printed over the panel ("LOCKED"), empty when cleared.
    QString printedText;
    // The grand blackout ("BlackOut" lit): the desk's one state of it, which the top bar,
    // the panel and the grand master all read.
    bool returnGrandBlackoutState() const;
    // The preset events of the sequence being edited, shared with the playback that last
    // added one.
    std::shared_ptr<EventCollection> eventCollection = std::make_shared<EventCollection>();
    // END playback mirror members

    // ---- playbacks started and stopped from the panel ----
    // BEGIN playback control members
    // The current playback's display text for the all-playbacks button: its alias, else
    // its number and loaded sequence, else "Programmer - " and its number. On the way it
    // shows that playback's priority on cmdAllPlaybacks, its blackout on cmdBlackOut and
    // its dimmer on sldrDimmer.
    QString returnSequenceNameForCurrentChaser();
    // A playback starts: the panel follows it (step label, play state).
    void play(int32_t chasertoplay, bool fromChaser);
    // Button 1: the current playback stops (its held channels go back to its fades);
    // button 2: its pause shows on the stop button's tool tip; any other: nothing.
    void stopchase(int32_t button, bool fromChase);
    // True once a playback has been started through the panel.
    bool playing = false;
    // END playback control members

    // BEGIN clear sequence question members
    // "Clear Current Sequence/ Start New Sequence": puts the question whether to clear the
    // current playback's sequence and release it (clearCurrentPlayback on OK), and starts
    // the sequence being edited without preset events.
    void clearsequence_Click();
    // The confirmed clear: the current playback's cuelist goes, the playback stops, lets
    // its channels go and hides, and playback 1 becomes current.
    void clearCurrentPlayback();
    // END clear sequence question members

    // BEGIN panel transport members
    // The transport's controls and handlers (PanelTransport); it lays nothing out, the
    // panel's rows hold its controls with the others.
    PanelTransport &transport() const { return *transport_; }
    QLabel *lblMaster = nullptr; // "Master": opens the grand master
    QCheckBox *chkFade = nullptr; // "  Fade Scenes"
    QCheckBox *chkUseFadetime = nullptr; // "FADETIME Overide"

    // The pressed look of any push button of any window: the button's colour is kept and
    // it shows white until changeButtonColorBack. One colour is kept for every button.
    void changeButtonColor(QPushButton *theButton);
    void changeButtonColorBack(QPushButton *theButton);

    // The transport's commands other windows give (the schedule, the start-up, the fixture
    // clipboard, the top bar, the grand master, the pixel matrix, the shortcuts) are
    // transport()'s.
    void selectCurrentChaserActiveFixtures();

    // ---- desk step tables ----
    // The length of the longest cuelist held by a playback window, plus one; 0 with none.
    int32_t checkForLargestChaser() const;
    // Every desk step table to steps 0..n, for every playback the desk has.
    void reDimMyVariables(int32_t n);
    // The loader's times of one step of a playback (the tables grow to hold it).
    void storeDeskStepTimes(int32_t playback, int32_t step, const DeskStepTables::StepTimes &times);
    DeskStepTables &deskStepTables() { return *deskStepTables_; }

    // ---- movement shapes ----
    // Applies the saved shape file at path to the selected fixtures on the current
    // playback, from step 1 or after its last step (append); sizes above 0 scale it about
    // the centre (centreX, centreY), or each fixture's kept centre when both are 0. True
    // when the whole file was applied; with no fixture selected, or a file that is no sound
    // shape, it says so and writes nothing.
    bool ShapeGenerator(
        bool append, const QString &path, int32_t sizeX, int32_t sizeY, int32_t centreX, int32_t centreY);
    // Saves the movement the current playback gives the first selected fixture as the
    // shape file Shapes\<name>.QSH, or where the save dialog says when name is blank (a
    // cancelled dialog saves nothing and says nothing); then every shape's preview picture
    // is drawn again. A movement no shape file could hold is refused with its reason.
    // True when the file was written.
    bool saveCurrentShapeFunction(const QString &name);

protected:
    // Prints printedText ("LOCKED") across the panel.
    void paintEvent(QPaintEvent *event) override;

private:
    void layOutPanel();
    PanelTransport *transport_ = nullptr;
    int32_t pressedButtonColor = 0x404040;
    std::unique_ptr<DeskStepTables> deskStepTables_ = std::make_unique<DeskStepTables>();

public:
    // END panel transport members
    // BEGIN selection neighbour members
    // What the layout's selection and the fixture list ask of the panel
    // (PanelSelectionNeighbours), which they reach through these.
    PanelSelectionNeighbours *selectionNeighbours = nullptr;
    void checkGroupSelected(int32_t index);
    void highLightFixture(int32_t f, bool releaseOnly);
    void listselect(bool fromListMouse, int32_t listIndex);
    void HideMouse();
    void ShowMouse();
    // END selection neighbour members
    // BEGIN desk keys members
    // The desk keys and the control wing's notes (PanelDeskKeys).
    PanelDeskKeys &keys() const { return *keys_; }
    // The desk keys and wing notes other windows hand to the panel (the fixture list, the
    // MIDI input, the group submasters).
    void Keyshortcuts(int32_t keyCode, int32_t shift);
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity);
    // The name typed into the scene-name box for the look being set up: the next Rec+ gives
    // it to the scene it makes (and the scene the typing renamed meanwhile gets its name
    // back). Until then the typing renames the current scene, as the box always did.
    struct TypedSceneName {
        int32_t playback = 0;
        int32_t step = 0;
        QString nameBefore;
    };
    std::optional<TypedSceneName> typedSceneName;

private:
    PanelDeskKeys *keys_ = nullptr;

public:
    // END desk keys members
    // BEGIN desk lifecycle members
    // "Clear Configuration / Start New Show" (the top bar's "New"): asks with the
    // confirmation dialog, whose OK starts the new show.
    void clearall_Click();

protected:
    // The panel's close request: Art-Net ends when it is on and the web remote's server
    // stops. It never refuses.
    void closeEvent(QCloseEvent *event) override;

public:
    // END desk lifecycle members
    // BEGIN panel recording members
    // ---- priority check and live recording ----
    // True when the current playback may take theChannel (its priority is at least that
    // of the channel's owner; a free channel always). The answer is fixed before a hand
    // change to another playback's channel, made while the current playback holds a
    // sequence, makes that owner the current playback, whatever the answer.
    bool checkPriorities(int32_t &theChannel);
    // Folds the live output into the current scene of the current playback; nothing while
    // a chase of several steps runs.
    void autoRecord();
    // True while the control wing's wheels belong to the panel (its fade time).
    bool mainHasPanTiltWheels() const { return wingFadeTimeAdjust; }
    bool wingFadeTimeAdjust = false;
    // The record and save buttons' handlers, the static snapshot and the scene commands of
    // the Edit menu (PanelRecorder).
    PanelRecorder &recorder() const { return *recorder_; }

    // ---- saving sequences ----
    // Writes eventCollection as the preset-event companion at path (the sequence's path
    // with ".UQF"). The old file is replaced only by a complete new one.
    void saveAsFixtureData(const QString &path);
    // The same for the events of one playback's cuelist of stepCount steps (its own save).
    void saveAsFixtureData(const QString &path, const EventCollection &events, int32_t stepCount);

    // ---- Advanced menu ----
    // Runs when the Advanced menu opens: the loaded playbacks are listed again.
    void Prefrences_Click();
    // "TimeLine Button Scheduler".
    void schedulerclick_Click();

private:
    PanelRecorder *recorder_ = nullptr;

public:
    // END panel recording members

private:
    // What the main window and the output side ask of the panel.
    void showCurrentPlaybackState() override;
    void requestClose() override;
    void searchInterfaces() override;
    // Each output tick: a new current playback shows its name, lock and blackout on
    // cmdAllPlaybacks, on the next display refresh.
    void followCurrentPlayback();
    void showCurrentPlaybackName();
    int32_t lastCurrentPlayback_ = 0;
    RefreshedDisplay<Main> currentPlaybackDisplay_ {displayRefresh(), *this, &Main::showCurrentPlaybackName};
    // Last member: it stops calling the panel before anything else of it goes.
    ClockChore<Main> followOutput_ {
        outputClock(), OutputClock::Stage::FollowOutput, *this, &Main::followCurrentPlayback};
};

} // namespace quill

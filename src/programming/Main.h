#pragma once

#include "palettes/clsPalettePreset.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quill {

class ButtonPlus;
class Slider;
class clsBrevaneDongle;

// The programming panel. It carries the show-wide operations of the desk core and of
// other subsystems; each is a thin call into the module of its own subsystem's folder,
// with what concerns windows added here. Members are grouped by subsystem.
class Main : public QWidget {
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
    // True while at least one USB-DMX interface is open.
    bool DMXDongle = false;
    // The open interfaces, in the order the search opened them (position n is device n - 1).
    std::vector<std::unique_ptr<clsBrevaneDongle>> dmxDongleCollection;
    // Bytes of the level table copied per universe (512 levels of 4 bytes).
    int32_t copyLength = 2048;
    bool artNetEnabled = false;
    // The interface the output step is serving.
    clsBrevaneDongle *currentDmxClass = nullptr;
    // BEGIN interface search members
    // Searches the USB-DMX interfaces again and rebuilds dmxDongleCollection with the output
    // timer off; an error reaches the caller with the timer left off.
    void clkBrevaneDmxDongle_Click();
    // END interface search members

    // ---- show load, save and management; naming and confirmation dialogs ----
    // BEGIN show management members
    // Reads a show: Action 1 asks for the file, 0 loads fileName. Callers test showLoadOk.
    void loadConfiguration(const QString &fileName, int16_t Action);
    // Writes the show; true when a file was written (Cancel writes nothing).
    bool saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming);
    // Copies the show's Sequences and Palettes folders to folders of the new name.
    void resaveShow(const QString &newConfigName);
    // Backs the show up into Backup\<show>; true when everything was copied.
    bool backUpConfiguration(bool showResult);
    // The load of another show with the desk rebuilt around it.
    void loadTheConfiguration(bool ask, const QString &fileName);
    // "Load Configuration": the load with its rebuild, asking for the file.
    void LOADCONFIG_Click();
    // The workspace file: where the visible windows stand. No control offers them yet.
    void saveWorkspace();
    void loadWorkspace();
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
    // Switches every control the user modes guard, on every window that has them.
    void disableSaveMenu(bool enable);
    // The one way the desk ends: save questions, the panel's place, the quit question.
    void closeProgram(bool click, const QString &startNew);
    // True on Yes to "Are you sure you want to quit program and stop all running sequences".
    bool confirmClose();
    // The "Quit" item of the file menu; it does nothing, the top bar's close button quits.
    void Programmende_Click();
    // A dropped file: one file only, acted on by its extension.
    void dropFiles(const QStringList &paths);
    // The panel's pop-up menus and their commands.
    class PanelMenus;
    PanelMenus &menus() const { return *menus_; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Built while the panel is constructed; a child of the panel.
    static PanelMenus *makeMenus(Main *panel);
    PanelMenus *menus_ = makeMenus(this);

public:
    // END start-up members

    // ---- fixture layout and patching ----
    // BEGIN fixture layout members
    // How many fixtures the next fixture_layout builds icons for, from its first number.
    int32_t layoutIconCount = 0;
    // Builds (or with hideOnly only hides) the layout's icons of fixtures first ..
    // first + layoutIconCount - 1 and classifies those fixtures.
    void fixture_layout(int16_t first, bool hideOnly);
    // Re-derives start channel, profile slot and role channels of every patched fixture.
    void refreshLoadedFixtureTypes();
    void findlightclass(int16_t fixtureNumber);
    void findPanandTilt(int16_t fixtureNumber);
    void findIfBeamHasShutter(int16_t fixtureNumber);
    void findifcolormixer(int16_t fixtureNumber);
    void getFixtureDimmersandFoggers();
    // The "Groups" menu: item 0 "Deselect All Groups ", item g stands for group g.
    std::vector<QAction *> selectgroup;
    // Gives group g its menu item captioned caption; an item that exists only takes the
    // caption, so a patch never stops on it.
    void createGroupMenuItem(int g, const QString &caption);
    // "Remove Currently Selected Fixture(s)": removes the fixtures selected on the layout
    // after its question. The layout does not keep a selection yet, so none is passed.
    void removefixture_Click();
    // The same command on the given fixture numbers (the patch list's confirmed row).
    void removefixture_Click(const std::vector<int32_t> &fixtures);
    // The rebuild after removals: layout, profiles, fixture types, save, live mirror.
    void refreshAfterRemoveAFixture();
    // END fixture layout members

    // ---- the current playback's state on the panel ----
    // BEGIN playback mirror members
    // The panel's controls that the current playback writes. Their places on the panel
    // come with the panel's transport.
    // "Fade Up", "Fade Dwn", "Delay Up", "DelayDown", "Hold Time".
    std::array<QProgressBar *, 5> pBar {};
    // Like the bought bar: a value above the maximum is refused (false) and changes nothing.
    bool setBarValue(int index, int32_t value);
    // Fade up, fade down, delay up, delay down, hold (seconds as text) and next scene.
    std::array<QLineEdit *, 6> txtfadeTime {};
    QLabel *stepNumber = nullptr;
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
    QPushButton *cmdSceneList = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdShowProperties = nullptr; // "CMD"
    ButtonPlus *cmdAutoFollow = nullptr; // "Auto GO"
    std::array<QPushButton *, 2> cmdCreateNew {};
    ButtonPlus *cmdBlackOut = nullptr;
    QPushButton *cmdAllPlaybacks = nullptr;
    // The panel's playback-dimmer slider, 0..100.
    Slider *sldrDimmer = nullptr;
    // True while the panel's fade-time slider is held or set by code.
    bool mouseDownOnFade = false;
    // The text printed over the panel ("LOCKED"), empty when cleared.
    QString printedText;
    // The grand blackout ("BlackOut" lit).
    bool grandBlackout = false;
    bool returnGrandBlackoutState() const { return grandBlackout; }
    // The preset events of the sequence being edited, shared with the playback that last
    // added one.
    std::shared_ptr<EventCollection> eventCollection = std::make_shared<EventCollection>();
    // END playback mirror members

    // ---- playbacks started and stopped from the panel ----
    // BEGIN playback control members
    // The current playback's display text for the all-playbacks button: its alias, else
    // its number and loaded sequence, else "Programmer - " and its number. On the way it
    // shows that playback's priority on cmdAllPlaybacks and its blackout on cmdBlackOut.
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
    // current playback's sequence and release it (the confirmation dialog does the clear
    // on OK), and starts the sequence being edited without preset events.
    void clearsequence_Click();
    // END clear sequence question members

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
    QPushButton *cmdSaveMulti = nullptr; // "Save Multi"
    ButtonPlus *cmdBPM = nullptr; // "Static Snapshot"
    // "Record Over current scene".
    void bt_store_Click();
    // "Record scene and add new scene".
    void cmdRecordAndAddScene_Click();
    // "Save Sequence As Button": the save-sequence command.
    void cmdSaveChanges_Click();
    void cmdSaveMulti_Click();
    // The Static Snapshot: a new playback takes every owned channel and every preset event,
    // then the look is saved as a button.
    void cmdBPM_MouseDown();
    void cmdBPM_MouseUp();
    void takeStaticSnapshot();

    // ---- saving sequences ----
    // "Save Sequence": records a first scene into an empty current playback and opens the
    // save dialog for it.
    void SaveSeq_Click();
    // Writes eventCollection as the preset-event companion at path (the sequence's path
    // with ".UQF"). The old file is replaced only by a complete new one.
    void saveAsFixtureData(const QString &path);
    // The same for the events of one playback's cuelist of stepCount steps (its own save).
    void saveAsFixtureData(const QString &path, const EventCollection &events, int32_t stepCount);

    // ---- scene editing (the Edit menu) ----
    void copyscene_Click();
    void pastescene_Click();
    void insertscene_Click();
    void clkInsertBlackoutScene_Click();
    void removescene_Click();

    // ---- Advanced menu ----
    // Runs when the Advanced menu opens: the loaded playbacks are listed again.
    void Prefrences_Click();
    // "TimeLine Button Scheduler".
    void schedulerclick_Click();

private:
    void createRecordingControls();

public:
    // END panel recording members

private:
    void createPlaybackMirror();
};

} // namespace quill

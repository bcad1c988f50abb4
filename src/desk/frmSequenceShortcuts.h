#pragma once

#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButtonTimers.h"
#include "desk/DeskGroupCueList.h"
#include "desk/DeskGroupsPane.h"
#include "desk/DeskMidiBindings.h"
#include "desk/DeskMultiButtons.h"
#include "desk/DeskWebRemote.h"
#include "desk/model/AutoPilot.h"
#include "desk/model/ButtonCommands.h"
#include "desk/model/ButtonFace.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeskPages.h"
#include "desk/model/SequenceCollection.h"
#include "engine/model/OutputClock.h"

#include <QHash>
#include <QHostAddress>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QTimer;
class QPushButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

namespace quill {

class Slider;
namespace webaccess {
class WebAccess;
}
class PageSettings;
class ButtonPlus;
class DeskBottomTools;
class DeskButton;
class UpDown;

// The button desk "Sequence Shortcuts": a strip of page tabs along the top and below it the
// buttons of one page. A page is a folder of the show and each button a file in it
// (desk/model/DeskPages.h); the window keeps a pool of button controls that every page reuses,
// places them from the page's "pageSetting.ini" (desk/model/PageSettings.h) or on the grid, and
// shows on each whether what it starts is playing. Pressing a button is the triggering's
// (the click answers that it is still to come); the page commands, the moves and the
// faces are here. Button groups (desk/DeskGroupsPane.h) and the button menu's commands
// (frmSequenceShortcutsCommands.cpp) live in their own files.
class frmSequenceShortcuts : public QWidget {
    Q_OBJECT
public:
    static frmSequenceShortcuts &instance();
    frmSequenceShortcuts();
    ~frmSequenceShortcuts() override;

    // ---- pages ----
    // The page folders of the show (Sequences\<currentShowName>), in tab order; the show
    // gets "Page 1" when it has none. Without a show name there are no pages.
    QStringList pages;
    // The name of the page shown (its folder name).
    QString currentPage;
    // The tab of the page shown (green); 0 when none is.
    int32_t currentPageIndex = 0;
    // The buttons of the page shown are cmdSequence[1..currentPageButtonCount].
    int32_t currentPageButtonCount = 0;
    // The button files of the current page (sequence, multi, auto-pilot and timeline
    // buttons), in control order.
    QStringList currentPageButtons;
    // Rebuilds the page tabs from the page folders (and empties shortcutCollection).
    void loadPageButtons();
    // The page's key binding, else its MIDI binding, else empty.
    QString returnPageShortcut(const QString &page) const;
    // Shows the page of the green tab again.
    void pressActivePageButton();
    // Shows the current page again through its tab, when the desk is visible.
    void refreshCurrentPage();
    // Reloads the current page's groups and buttons without the tab click (after a binding
    // changed): tab colours stay.
    void getPageDataForCurrentPage();
    // Shows the first page whose tab caption begins with the text.
    void pressPageButton(const QString &text);
    // The playback that plays the sequence button of that name on the current page: its
    // sequence is this page's file and it runs (Play trigger, waiting for GO, or its engine
    // running); 0 when none.
    int32_t returnPlaybackForButton(const QString &name) const;
    // Brings the faces of the shown page in line with what runs and shows sequences that
    // fade out (the top bar's Playback Mode).
    void updateCurrentPage();
    bool isPlaybackFadingOut(int32_t playback) const;

    // ---- page commands ----
    // Tab 0 ("Add New Page"), or any tab while no page tab exists, asks for a new page;
    // another tab shows its page.
    void cmdPages_Click(int32_t index);
    // A right press on a page tab opens the page menu for its page.
    void cmdPages_MouseDown(int32_t index, int32_t button);
    void clkRenamePage_Click();
    void clkDeletePage_Click();
    void clkDuplicatePage_Click();
    // The new-show command: every page and the show's desk files go, "Page 1" is made.
    void deleteAllPages();
    // The shown page's buttons go before another show takes the desk, so that no face
    // refreshed afterwards writes an old button's state into the new show's folder.
    void putPageAway();

    // ---- the buttons of the page ----
    // The pool: element 0 is the hidden template, 1..count the buttons of the page shown.
    // Made at load (kPoolSize) and grown for a page with more buttons.
    std::vector<DeskButton *> cmdSequence;
    // The playing buttons' records, keyed by the trimmed button name.
    SequenceCollection shortcutCollection;
    // The button the next button command acts on: the one clicked last.
    QString lastButtonName;
    int32_t lastButtonIndex = 0;
    // A button's name, state text ("off", "multi on", ...) and place in twips of the desk.
    QString buttonName(int32_t index) const;
    QString buttonState(int32_t index) const;
    QPointF buttonPlace(int32_t index) const; // x = left, y = top
    void moveButton(int32_t index, double left, double top);
    // Prints over the button's state picture its name (in two halves when too wide),
    // "FADING OUT" with fading, its key, MIDI note or wing key, and the clock mark of an
    // active daily timer; with the wing on and the desk shown, the wing key bound to the
    // button lights while it plays (frmSequenceShortcutsFaces.cpp). Callers pass an empty
    // text.
    void drawButtonFace(int32_t index, bool fading, const QString &text);
    // The face of a pressed sequence button: locked (its playback at priority 10) or on.
    void setButtonFaceMark(int32_t index);
    // Sets the state text and records it for the page in the show's shortcutsStatus.ini.
    void setButtonStatus(int32_t index, const QString &state);
    // Adds the record under the key (a key present keeps its record), lights the wing's
    // group LED and colours the tabs whose page has a playing button.
    void lightWingGroupStrip(const std::shared_ptr<clsSequence> &record, const QString &key);
    // The click of a desk button (mouse button, modifiers, point in the button, twips).
    void cmdSequence_MouseDown(int32_t index, int32_t button, int32_t shift, double x, double y);
    void cmdSequence_MouseUp(int32_t index, int32_t button, int32_t shift, double x, double y);
    // The hold timer (100 ms): a button held down for more than three ticks is lifted to
    // be moved.
    void buttonTimer_Timer();
    QTimer *buttonTimer = nullptr;

    // ---- moving buttons ----
    int32_t movingButtonIndex = 0; // the lifted button; 0 when none is
    int32_t moveStartTop = 0;
    int32_t moveStartLeft = 0;
    double snapX = 0;
    double snapY = 0;
    // Lifts the button to be moved ("Move Button Position", a long hold): it follows the
    // pointer until a left click on the page drops it.
    void liftButton(int32_t index);
    // The page background's mouse handlers (x, y in twips of the desk).
    void Form_MouseDown(int32_t button, int32_t shift, double x, double y);
    void Form_MouseMove(int32_t button, int32_t shift, double x, double y);
    void Form_MouseUp(int32_t button, int32_t shift, double x, double y);
    // Stores the place and the group there in the page's settings; with an empty name
    // the selected button's present place.
    void savePosition(const QString &name, double top, double left);
    void savePosition();
    bool readButtonPosition(const QString &name, double &top, double &left) const;
    bool hasLeftNeighbour(int32_t index) const;
    int32_t buttonAtSamePlace(int32_t index) const;
    // Nearest multiples of round(factor x 1440), halves up.
    void snapToGrid(double x, double y, double factor);

    // ---- desk state the triggering shares ----
    bool backgroundOverride = false;
    bool flashButton = false;
    float theCurrentY = 0;
    QString currentMultiEditing;
    QStringList activeMultiNames; // the multi buttons that are on
    QString pageButtonMode; // "Default", "Release", "Stack"

    // ---- groups (desk/DeskGroupsPane.h) ----
    // The top bar's "Group Buttons" (leave false) toggles group drawing; a group drawn
    // (leave true) ends it.
    void setGroupCreate(bool leave) { groupsPane->setGroupCreate(leave); }

    // ---- page button mode and the wing's page keys (button commands) ----
    void loadPageButtonMode();
    void turnOffWingIndicators();
    void showPageOnWing(int32_t note);
    // ---- button commands (frmSequenceShortcutsCommands.cpp) ----
    // The control wing is in use (the top bar's QuillmoraControlWing; false before the top
    // bar is made).
    static bool controlWingEnabled();
    // The file work of the commands on the current show's folder.
    ButtonCommands buttonCommands() const;
    // The button menu clkMenu, in its order; it is set for the button clicked last
    // (lastButtonName, lastButtonIndex) each time it opens.
    QAction *clkMoveShortcutPage = nullptr;
    QAction *clkMoveButton = nullptr;
    QAction *cmdEditButton = nullptr;
    QAction *clkAdjustFadeInFadeOut = nullptr;
    QAction *clkKeyboardShortcuts = nullptr;
    QAction *clkAssignMidiNote = nullptr;
    QAction *clkRenameShortcut = nullptr;
    QAction *clkDeleteShortcut = nullptr;
    QAction *clkViewPresetData = nullptr;
    QAction *clkRefreshButtonSequecne = nullptr;
    QAction *clkSetTimer = nullptr;
    QAction *clkBumpOption = nullptr;
    void clkMoveShortcutPage_Click();
    void clkMoveButton_Click();
    void cmdEditButton_Click();
    void clkAdjustFadeInFadeOut_Click();
    void clkKeyboardShortcuts_Click();
    void clkAssignMidiNote_Click();
    void clkRenameShortcut_Click();
    void clkDeleteShortcut_Click();
    void clkViewPresetData_Click();
    void clkRefreshButtonSequecne_Click();
    void clkSetTimer_Click();
    void clkBumpOption_Click();
    void clkAssignKeyboardShortcutPage_Click();
    void clkAssignMidiShortcutForPage_Click();
    // What the assignment dialog is opened with: the button (empty for a page), the page,
    // its binding now, "keyboard" or "midi", and the trigger mode stored for it.
    struct AssignmentRequest {
        QString theShortcutName;
        QString theCurrentPage;
        QString theCurrentShortcut;
        QString theMyMode;
        QString latch;
    };
    AssignmentRequest assignmentRequest;
    // Opens the assignment dialog afresh for the request (the group submasters' MIDI menu
    // too).
    void openAssignment(const AssignmentRequest &request, const QString &command);
    // The new-button place at the bottom right of the desk, 1200 twips in from its edges:
    // where a copy or a new button is stored on its page.
    ButtonCommands::Place newButtonPlace() const;
    // After a copy, which stored it in the new-button place: the target page is shown with
    // it, then the active page again.
    void placeCopiedButton(const QString &targetPage, const QString &targetName);
    // The key binding of a button on the current page, both ways (or, given a key, of the
    // button bound to it).
    void deleteKeyboardShortcut(const QString &name);
    void renameButtonAssignment(
        const QString &oldName, const QString &newName, const QString &assignment, const QString &page);
    void renamePageAssignment(const QString &oldPage, const QString &newPage, const QString &assignment);
    void deletePagePosition(const QString &name);
    void deleteMultiMembers(const QString &mulPath);
    // The page button mode: the hidden desk button and the top bar's cmdButtonMode run
    // cmdLockorStack_Click, Default -> Release -> Stack -> Default, stored at once.
    QPushButton *cmdLockorStack = nullptr;
    void cmdLockorStack_Click();
    void savePageButtonMode();
    // Reset Page (the top bar's cmdResetPage): after the operator's OK the page's
    // pageSetting.ini goes, so its buttons fall back onto the grid and its groups, bump
    // flags and button mode are gone. The button files themselves are untouched.
    void cmdReset_Click();
    // ---- end button commands ----

    // Controls.
    QFrame *frmPages = nullptr;
    std::vector<ButtonPlus *> cmdPages; // 0: "Add New Page"
    QMenu *clkPageMenu = nullptr;
    QAction *clkRenamePage = nullptr;
    QAction *clkDeletePage = nullptr;
    QAction *clkAssignKeyboardShortcutPage = nullptr;
    QAction *clkAssignMidiShortcutForPage = nullptr;
    QAction *clkDuplicatePage = nullptr;
    // The button menu (right click on a button); its commands are added by the button
    // commands.
    QMenu *clkMenu = nullptr;

    // The faces a button shows.
    enum class Face {
        Off,
        OffRelease,
        OffStack,
        On,
        OnLocked,
        AutoOff,
        AutoOn,
        MultiOff,
        MultiOn,
        TimelineOff,
        TimelineOn
    };
    // The off face of the page's button mode (Default, Release or Stack).
    Face imgOff = Face::Off;
    // The folder of a page of the current show.
    static QString pageFolder(const QString &page);
    // The folder of the current page, made when missing: where a sequence saved from a
    // playback goes. With no page chosen yet the desk takes its first page, as showing the
    // desk would (a show without page folders gets "Page 1" first), so the sequence lands
    // on a page the operator finds it on. Empty for a show without a name: it has no pages.
    QString currentPageFolder();
    // Every page in turn: the sequence buttons recorded "on" for that page in the show's
    // shortcutsStatus.ini are pressed again (loaded into a free playback and started, at
    // priority 10 when recorded "Locked"), unless their sequence already runs. A failure
    // says "StartupSequence: " and its description and ends the walk. Multi, auto-pilot
    // and timeline buttons come back with the desk's triggering.
    void startUpSequencesFromIniFile();
    // Whether some playback has a sequence of the page's folder loaded, running or not.
    bool pageHasLoadedSequence(const QString &page) const;
    bool firstLoad = false; // the restore has run
    bool restoreRunning = false;
    // The desk has a monitor of its own (dual view), set by the top bar's Programming Mode.
    bool dualViewMode = false;

    // ---- web remote (desk/DeskWebRemote.h) ----
    // What the top bar, Preferences, the show commands and the shutdown call of the remote.
    void StartServer(int32_t &port) { webRemote->StartServer(port); }
    void StopServer() { webRemote->StopServer(); }
    QString getIP() const { return webRemote->getIP(); }
    int32_t getPort() const { return webRemote->getPort(); }
    webaccess::WebAccess &webAccess() { return webRemote->webAccess(); }
    QHostAddress webListenAddress(bool report) const { return webRemote->webListenAddress(report); }
    void setWebCode(const QString &key, const QString &code, std::function<void(const QString &error)> done)
    {
        webRemote->setWebCode(key, code, std::move(done));
    }
    bool clearWebCode(const QString &key) { return webRemote->clearWebCode(key); }
    void restartServer() { webRemote->restartServer(); }

    // A playback's fade has ended. Calls closer together than 0.8 s (unless byPass) only
    // defer the refresh of the page to checkDoneWithFadeDelay, so that a run of playbacks
    // finishing together redraws the page once.
    void doneWithFade(bool byPass);
    void checkDoneWithFadeDelay();
    // Redraws the running and fading marks of the current page's buttons without reloading
    // the page (after a playback was started, stopped or loaded).
    void refreshPageOnly();
    bool refreshPending() const { return refreshPending_; }
    int32_t pageRefreshCount() const { return pageRefreshCount_; }

    // How far (percent) the fade-out of a sequence file has come: a bar grows along the top
    // of the buttons named like the file (its base name); 100 or more restores their faces.
    void updateFadeOutText(const QString &sequenceFile, int32_t percent);
    int32_t fadeOutPercent(const QString &fileNamePart) const
    {
        return fadeOutPercent_.value(fileNamePart, -1);
    }

    // BEGIN pressed button members
    // The desk's pressed sequence buttons by sequence file (below the Sequences folder),
    // each with the playback that holds the file (0 none), and its multi and auto-pilot
    // buttons by file.
    struct PressedButton {
        QString sequenceFile;
        int32_t playback = 0;
    };
    std::vector<PressedButton> pressedButtons;
    QStringList multiButtons;
    QStringList autoPilotButtons;
    // Every pressed button's playback refreshes its channels (taking over what its
    // priority allows), the wing lights the group keys of the page's running buttons, the
    // tabs and the page's faces follow; the pressed buttons are linked again with the
    // playbacks that hold their files.
    void refreshCurrentlyPlaying();
    // The desk reset of the panel's clear commands: the page released as Release Page
    // releases it (releaseAllAndCreateNew with true), then the pressed, multi and
    // auto-pilot collections emptied and the page redrawn.
    void removeAllButtonCollections();
    // END pressed button members

    // BEGIN press members (frmSequenceShortcutsPress.cpp)
    // An "off" sequence button goes on: with stackFlag 1 on top of what plays, otherwise
    // after the playing buttons of its group are released; its sequence is loaded into a
    // free playback at its group's level. An "on" button is released (fades out) unless it
    // is locked. crossFade 1 fades the new playback in from the current scene.
    void pressSequenceButton(int32_t index, int32_t stackFlag, int32_t crossFade);
    // A timeline button pressed while off: the page released, the scheduler opened below
    // the desk, the button's schedule loaded and run. Pressed while on: the run stopped
    // and the scheduler closed.
    void startTimelineButton(int32_t index);
    void stopTimelineButton();
    // Loads the button's sequence into a free playback, hidden; playback ends as its
    // number. False (playback 0, the reason told) when the sequence file is missing or
    // no playback took it.
    bool executecmdSequence(int32_t index, int32_t &playback, int32_t crossFade, int32_t level);
    // The group's level ("SubMaster" of the group in the page's settings, 100 missing).
    int32_t getSequenceGroupLevel(const clsSequence &record) const;
    // Releases the playing, unlocked "on" buttons of the calling button's group (-1 every
    // group, 0 the ungrouped ones). A button that fails is passed over.
    void releaseAllOnPage(int32_t callingIndex);
    // True: every button of the page goes (multi, sequence, auto-pilot, timeline).
    // False: a new button is made.
    void releaseAllAndCreateNew(bool release);
    // Locked: the button's playback runs at priority 10.
    bool isButtonLocked(int32_t index) const;
    bool isButtonAudioTriggered(int32_t index) const;
    void toggleButtonLock(int32_t index, int32_t playback);
    void setButtonLocked(bool locked, int32_t index);
    // Tabs with a pressed button of their page show green.
    void colourPageTabs();
    // Turns every running timeline button of the page off through its click.
    void stopTimelineButtons();
    // The playback the last successful load went to.
    int32_t lastLoadedPlayback = 0;
    void forgetPressed(const QString &sequenceFile);
    // END press members

    // The desk's MIDI bindings (desk/DeskMidiBindings.h): the engine offers every
    // message here in the second place of its chain; true when a binding took it.
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity)
    {
        return midiBindings_->recieveMidiNote(note, channel, velocity);
    }
    // BEGIN bindings members
    // The key bindings of keyboardShortcuts.ini (frmSequenceShortcutsKeys.cpp), reached from
    // every window through the key dispatch: a key bound on the current page clicks its
    // button (latch: every key-down; bump: key-down presses, key-up releases) or selects its
    // page; any other key goes on to the programming panel's desk keys.
    void Form_KeyDown(int16_t keyCode, int16_t shift);
    void Form_KeyUp(int16_t keyCode, int16_t shift);
    // The button the key (a key name) works on the current page, empty when none.
    QString returnIfShortcutIsAssigned(const QString &key);
    // The key (else the MIDI binding) of a button (index above 0) or of the named button or
    // page on the current page; empty when none.
    QString getMyKeyboardShortcut(int32_t index, const QString &name);
    // The stored trigger mode ("1" latch, "0" bump, empty) of a key or a binding key for the
    // button of that index (just "Trigger" for an index of 0 or less).
    QString getMyKeyboardShortcutLatch(const QString &section, int32_t index);
    QString getMyMIDIAssignmentLatch(const QString &section, int32_t index);
    // MIDI bindings of MIDIShortcuts.ini (desk/DeskMidiBindings.h); the assignment dialog
    // stores a binding through midiAssign.
    void midiAssign(
        const QString &presentShortcut, const QString &name, const QString &channel, const QString &note)
    {
        midiBindings_->midiAssign(presentShortcut, name, channel, note);
    }
    // (private helpers of the bindings)
    void connectBindings();
    void clickFromBinding(int32_t index, double y);
    // END bindings members

    // The control wing's own desk roles (frmSequenceShortcutsWing.cpp), offered every
    // message before the chain while the wing is on.
    bool recieveMidiForWing(const QString &note, const QString &channel, const QString &velocity);
    // BEGIN wing members
    // The wing's shift key (note 47) is held.
    bool wingShiftHeld = false;
    // The next page tab (forward) or the previous one, round from the last to the first.
    void stepPage(bool forward);
    // The wing's label of a binding key ("note,channel"): "F::1".."F::8" for its faders
    // (controllers 48 + 5k on channel 33), "A::1".."A::16" for notes 0..15 on channel 1 and
    // "A::17".."A::32" for the same with the shift (channel 2); empty for any other key and
    // while no control wing is in use.
    QString returnMidiWingString(const QString &bindingKey) const;
    // The button wing strip k (1..8) works on this page: the one its fader is bound to;
    // empty when the fader is not bound here. (wing helper)
    QString wingStripButton(int32_t strip) const;
    // Puts a group submaster's level on the desk's group dimmer g, which gives it to the
    // playbacks of the group's pressed buttons (the group submaster window's faders).
    void adjustCurrentPageGroup(const QString &group, int32_t value);
    // A new button is offered for a wing key or fader: the MIDI assignment opens for it,
    // unless it is bound already, the page has button groups (the strips are theirs then)
    // or no wing is in use.
    void assignQuillmoraWing(const QString &buttonName);
    // A button just bound to a wing fader and still at the new-button place moves above
    // that fader's strip at the foot of the desk.
    void autoAssignPosition(const QString &buttonName);
    // END wing members

    // A button group played as a cue list (desk/DeskGroupCueList.h), from the group
    // submasters' strips.
    QString highlightNextButtonInGroup(const QString &group)
    {
        return cueList->highlightNextButtonInGroup(group);
    }
    QString highlightPreviousButtonInGroup(const QString &group)
    {
        return cueList->highlightPreviousButtonInGroup(group);
    }
    void pressGoFromSubmaster(int32_t group, int16_t crossFade, float overrideTime, int32_t manualCrossfade)
    {
        cueList->pressGoFromSubmaster(group, crossFade, overrideTime, manualCrossfade);
    }

    // BEGIN multi members
    // Multi and auto-pilot buttons: their lists, files and playing (desk/DeskMultiButtons.h).
    // The wizards, the playback commands, the scheduler and the sequence windows call
    // these.
    bool saveMultiButtonClicked(const QString &theNameSent)
    {
        return multiPane->saveMultiButtonClicked(theNameSent);
    }
    void addToMultiCollection(const std::shared_ptr<clsSequence> &theSequence)
    {
        multiPane->addToMultiCollection(theSequence);
    }
    void setMultiCollectionToNothing() { multiPane->setMultiCollectionToNothing(); }
    bool saveMultiButton(const QString &theName, bool isNewHiddenMultiType)
    {
        return multiPane->saveMultiButton(theName, isNewHiddenMultiType);
    }
    bool saveAutoVIVEvudi(const QString &theFilename, bool overWrite)
    {
        return multiPane->saveAutoVIVEvudi(theFilename, overWrite);
    }
    void loadMultiButton(int32_t theIndex, const QString &withName)
    {
        multiPane->loadMultiButton(theIndex, withName);
    }
    void createNewAutoPilot(bool on) { multiPane->createNewAutoPilot(on); }
    void executeMulti(int32_t index, bool turnOn) { multiPane->executeMulti(index, turnOn); }
    void clearMultiCollection() { multiPane->clearMultiCollection(); }
    void setFlashButton() { multiPane->setFlashButton(); }
    // END multi members

    // BEGIN autopilot members
    // ---- the auto-pilot strip (desk/DeskAutoPilotPane.h) ----
    DeskAutoPilotPane *frmAutoPilot = nullptr;
    // One beat of the beat detector (audio or its tap-tempo generator).
    void recieveBeat() { frmAutoPilot->recieveBeat(); }
    void createLayoutControls();

    // ---- the desk window's layout (frmSequenceShortcutsLayout.cpp) ----
    QWidget *Shape1 = nullptr; // frame line around the page tabs
    // The tap-sync strip and its hide arrow at the bottom left.
    DeskBottomTools *bottomTools = nullptr;
    QToolButton *cmdSizeUpDown = nullptr; // normal and expanded height
    QLabel *lblNewButton = nullptr; // "New Button Area", bottom right
    ButtonPlus *cmdCreateButtonGroup = nullptr; // the desk's own group button, hidden
    QPixmap backGroundImage; // the program folder's background picture, when it has one
    // The desk becomes a child window of the main window without frame, caption bar or
    // control box: the operator can neither move, minimise nor close it; the modes show,
    // hide and place it. Nothing happens when it is hosted already.
    void hostInMainWindow();
    // quillmora.ini says the operator expanded the desk (the top bar's arrangement sizes it so).
    static bool expandedLayoutStored();
    // Places "New Button Area" in the bottom right corner and the size icon at the bottom
    // edge, centred.
    void showExpandIcons();
    // The program folder's "background.jpg", else "background.bmp", under the buttons.
    void loadBackImage();
    void cmdSizeUpDown_Click();
    void paintEvent(QPaintEvent *event) override;
    // END autopilot members

    // BEGIN save members
    // A new button's place (frmSequenceShortcutsSave.cpp): unless override is set and
    // while the button has a stored place on the current page, nothing is written;
    // otherwise the new-button place at the bottom right of the desk (1200 twips in from
    // its lower right corner). Either way the name becomes the button commands' button.
    void saveNewButtonPosition(const QString &theName, bool override);
    // Private helpers of the edit and adjust commands (frmSequenceShortcutsCommands.cpp):
    // every pressed button of the page released, then the button clicked; the hold timer
    // stopped with its counters cleared.
    void pressForEditing(int32_t index);
    void stopHoldTimer();
    // END save members

    // BEGIN timers members
    // The daily button timers (desk/DeskButtonTimers.h), checked on the output clock; the
    // timer window has the marks read again after a save.
    void forgetTimerMarks() { buttonTimers->forgetTimerMarks(); }
    const std::unique_ptr<DeskButtonTimers> buttonTimers;
    // END timers members

    // BEGIN faces members
    // The button's daily timer is active: "Active" of [<page>,<name>] in the show's
    // buttonTimers.ini is "True".
    bool isButtonTimerActive(const QString &name, const QString &page) const;
    // What the face of a button prints, from its state, bindings and timer.
    buttonFace::Inputs faceInputs(int32_t index, bool fading) const;
    // The key bound to the button (index above 0) or to the name (a button or a page) on
    // the current page, else its MIDI binding ("note,channel"), else empty.
    QString getMyKeyboardShortcut(int32_t index, const QString &name) const;
    // The trigger mode stored under a key's (or MIDI binding's) section for the button:
    // "1" latch, "0" bump, empty when none is stored.
    QString getMyKeyboardShortcutLatch(const QString &section, int32_t index) const;
    QString getMyMIDIAssignmentLatch(const QString &section, int32_t index) const;
    // The highlighted button (the next cue) of a button group of the page; 0 none.
    int32_t returnButtonIndexForGroup(int32_t theGroup) const;
    // "bump" of the button in the current page's settings.
    bool isBumpButton(const QString &name) const;
    // The double click of a bump button presses it again; arrow keys on a playing button
    // step its playback (37 back, 38 GO, 39 forward).
    void cmdSequence_DblClick(int32_t index);
    void cmdSequence_KeyDown(int32_t index, int32_t keyCode, int32_t shift);
    void stepPlaybackFromKey(int32_t keyCode, int32_t playback);
    // The scene list of a playing button: its playback's steps by name ("Scene n" when
    // unnamed), the current step checked, "GO/PAUSE" last. Made on first use.
    QMenu *cmdSceneList = nullptr;
    void fillSceneList(int32_t playback);
    void showSceneList(int32_t index); // below the button, opened
    void hideSceneList();
    // A scene fades the desk's current playback to that step and holds it there;
    // "GO/PAUSE" runs it as a chase and toggles its pause.
    void cmdSceneList_ItemClick(int32_t position, const QString &caption);
    // END faces members

    // "Global" (true) or "Audio Only" (false, chosen at start): whether a tempo from the
    // beat detector also reaches playbacks whose trigger is not Audio.
    bool optAllGlobal = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class DeskButton;
    friend class DeskGroupCueList;
    friend class DeskGroupsPane;
    friend class DeskAutoPilotPane;
    friend class DeskBottomTools;
    friend class DeskMidiBindings;
    friend class DeskMultiButtons;
    friend class DeskWebRemote;
    // The button menu's items and the mode button (button commands).
    void createButtonCommands();
    void prepareButtonMenu();
    void refreshPage();
    void refreshFaces();
    bool timelineRuns(const QString &name) const;
    void Form_Load();
    void sizeForm();
    void loadPage(const QString &page);
    int32_t placeButton(int32_t index, int32_t perRow);
    void growPool(int32_t count);
    void colourTabs(int32_t green);
    void layoutTabs();
    void deleteCurrentPage();
    QStringList pageButtonNames() const;
    void setFace(int32_t index, Face face);
    static constexpr int32_t kTabColour = 4210752; // grey
    static constexpr int32_t kShownTabColour = 65280; // green
    deskPages::GridPlacer grid_;
    std::map<int32_t, QPointF> places_; // the buttons' places in twips
    PageSettings *loadingSettings_ = nullptr; // the page's settings while it loads
    // A place that could not be stored is said once, not at every step of a drag: the text
    // said last, until a place is stored again.
    QString positionErrorShown_;
    void reportPositionError(const QString &text);
    bool holdLifted_ = false; // the press that lifted a button still holds it
    int32_t holdTicks_ = 0;
    int32_t heldButton_ = 0;
    const std::unique_ptr<DeskMidiBindings> midiBindings_;

public:
    // The web remote: its server and who it lets in, for the desk's whole life.
    const std::unique_ptr<DeskWebRemote> webRemote;
    // The multi and auto-pilot buttons' lists and files.
    const std::unique_ptr<DeskMultiButtons> multiPane;
    // The page's button groups and the cue list their strips play.
    const std::unique_ptr<DeskGroupsPane> groupsPane;
    const std::unique_ptr<DeskGroupCueList> cueList;

private:
    int64_t lastDoneWithFadeMs_ = -1;
    bool refreshPending_ = false;
    int32_t pageRefreshCount_ = 0;
    QHash<QString, int32_t> fadeOutPercent_;
    // Every output tick the desk finishes the page refresh it put off while playbacks were
    // fading. Last member: the clock stops calling before anything else of the desk goes.
    ClockChore<frmSequenceShortcuts> fadeDelayCheck_ {
        outputClock(), OutputClock::Stage::EveryTick, *this, &frmSequenceShortcuts::checkDoneWithFadeDelay};
};

} // namespace quill

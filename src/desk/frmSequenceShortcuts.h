#pragma once

#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButtonFaces.h"
#include "desk/DeskButtonMenu.h"
#include "desk/DeskButtonMoves.h"
#include "desk/DeskButtonPlaces.h"
#include "desk/DeskButtonPress.h"
#include "desk/DeskButtonTimers.h"
#include "desk/DeskGroupCueList.h"
#include "desk/DeskGroupsPane.h"
#include "desk/DeskKeyBindings.h"
#include "desk/DeskLayoutPane.h"
#include "desk/DeskMidiBindings.h"
#include "desk/DeskMultiButtons.h"
#include "desk/DeskPageTabs.h"
#include "desk/DeskWebRemote.h"
#include "desk/DeskWing.h"
#include "desk/model/AutoPilot.h"
#include "desk/model/ButtonCommands.h"
#include "desk/model/ButtonFace.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeferredPageRefresh.h"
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
// shows on each whether what it starts is playing. The window loads and refreshes the
// page; its parts are panes of their own (the pointers below: page tabs, groups and their
// cue list, faces, presses, moves, the button menu, key bindings, the wing, the layout,
// multi and auto-pilot buttons, the web remote). It keeps, as one-line forwards, what
// other windows call of them.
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
    // The page tabs (desk/DeskPageTabs.h): rebuilt from the page folders, the green tab
    // pressed again, the current page shown again through its tab.
    void loadPageButtons() { pageTabs->loadPageButtons(); }
    void pressActivePageButton() { pageTabs->pressActivePageButton(); }
    void refreshCurrentPage() { pageTabs->refreshCurrentPage(); }
    // Reloads the current page's groups and buttons without the tab click (after a binding
    // changed): tab colours stay.
    void getPageDataForCurrentPage();
    // The playback that plays the sequence button of that name on the current page: its
    // sequence is this page's file and it runs (Play trigger, waiting for GO, or its engine
    // running); 0 when none.
    int32_t returnPlaybackForButton(const QString &name) const;
    // Brings the faces of the shown page in line with what runs and shows sequences that
    // fade out (the top bar's Playback Mode).
    void updateCurrentPage();
    bool isPlaybackFadingOut(int32_t playback) const;

    // The new-show command: every page and the show's desk files go, "Page 1" is made.
    void deleteAllPages() { pageTabs->deleteAllPages(); }
    // The shown page's buttons go before another show takes the desk, so that no face
    // refreshed afterwards writes an old button's state into the new show's folder.
    void putPageAway();

    // ---- the buttons of the page ----
    // The pool: element 0 is the hidden template, 1..count the buttons of the page shown.
    // Made at load (kPoolSize) and grown for a page with more buttons.
    std::vector<DeskButton *> cmdSequence;
    // Where the buttons are kept and where they stand on the desk as it is sized.
    const std::unique_ptr<DeskButtonPlaces> buttonPlaces = std::make_unique<DeskButtonPlaces>(*this);
    // The playing buttons' records, keyed by the trimmed button name.
    SequenceCollection shortcutCollection;
    // The button the next button command acts on: the one clicked last.
    QString lastButtonName;
    int32_t lastButtonIndex = 0;
    // A button's name, state text ("off", "multi on", ...) and place in twips of the desk.
    QString buttonName(int32_t index) const;
    QString buttonState(int32_t index) const;
    QPointF buttonPlace(int32_t index) const; // x = left, y = top
    // Gives the button its place (kept as stored) and stands it there, or on the desk's edge.
    void moveButton(int32_t index, double left, double top);
    // The face of a pressed sequence button: locked (its playback at priority 10) or on.
    void setButtonFaceMark(int32_t index);
    // Sets the state text and records it for the page in the show's shortcutsStatus.ini.
    void setButtonStatus(int32_t index, const QString &state);
    // Adds the record under the key (a key present keeps its record), lights the wing's
    // group LED and colours the tabs whose page has a playing button.
    void lightWingGroupStrip(const std::shared_ptr<clsSequence> &record, const QString &key);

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

    // ---- button commands (desk/DeskButtonMenu.h) ----
    // The control wing is in use (the top bar's QuillmoraControlWing; false before the top
    // bar is made).
    static bool controlWingEnabled();
    void deleteKeyboardShortcut(const QString &name) { buttonMenu->deleteKeyboardShortcut(name); }
    void cmdLockorStack_Click() { buttonMenu->cmdLockorStack_Click(); }
    void cmdReset_Click() { buttonMenu->cmdReset_Click(); }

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
    // The pressed buttons recorded for every page are pressed again.
    void startUpSequencesFromIniFile() { buttonPress->startUpSequencesFromIniFile(); }
    // Whether some playback has a sequence of the page's folder loaded, running or not.
    bool pageHasLoadedSequence(const QString &page) const;
    bool firstLoad = false; // the restore has run
    bool restoreRunning = false;
    // The desk has a monitor of its own (dual view), set by the top bar's Programming Mode.
    bool dualViewMode = false;

    // ---- web remote (desk/DeskWebRemote.h) ----
    // What the top bar, Preferences, the show commands and the shutdown call of the remote;
    // Preferences reaches its access rules and codes through webRemote.
    void StartServer(int32_t &port) { webRemote->StartServer(port); }
    void StopServer() { webRemote->StopServer(); }
    QString getIP() const { return webRemote->getIP(); }
    int32_t getPort() const { return webRemote->getPort(); }

    // A playback's fade has ended. Calls closer together than 0.8 s (unless byPass) only
    // defer the refresh of the page to the next output tick (DeferredPageRefresh), so that a
    // run of playbacks finishing together redraws the page once.
    void doneWithFade(bool byPass);
    // What the next tick does with a deferred refresh, at once.
    void checkDoneWithFadeDelay() { fadeRefresh_.runPending(); }
    // Redraws the running and fading marks of the current page's buttons without reloading
    // the page (after a playback was started, stopped or loaded).
    void refreshPageOnly();
    bool refreshPending() const { return fadeRefresh_.pending(); }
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
    // Every pressed button's playback refreshes its channels and the faces follow
    // (desk/DeskButtonFaces.h).
    void refreshCurrentlyPlaying() { buttonFaces->refreshCurrentlyPlaying(); }
    // The desk reset of the panel's clear commands: the page released as Release Page
    // releases it (releaseAllAndCreateNew with true), then the pressed, multi and
    // auto-pilot collections emptied and the page redrawn.
    void removeAllButtonCollections();
    // END pressed button members

    // Pressing buttons (desk/DeskButtonPress.h): the page-wide releases the group
    // submasters and the top bar call.
    void releaseAllOnPage(int32_t callingIndex) { buttonPress->releaseAllOnPage(callingIndex); }
    void releaseAllAndCreateNew(bool release) { buttonPress->releaseAllAndCreateNew(release); }

    // The desk's MIDI bindings (desk/DeskMidiBindings.h): the engine offers every
    // message here in the second place of its chain; true when a binding took it.
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity)
    {
        return midiBindings_->recieveMidiNote(note, channel, velocity);
    }
    // The key bindings (desk/DeskKeyBindings.h): the button a key works on the current page,
    // and the key (else the MIDI binding) of a button or page.
    QString returnIfShortcutIsAssigned(const QString &key)
    {
        return keyBindings->returnIfShortcutIsAssigned(key);
    }
    QString getMyKeyboardShortcut(int32_t index, const QString &name) const
    {
        return keyBindings->getMyKeyboardShortcut(index, name);
    }
    // MIDI bindings of MIDIShortcuts.ini (desk/DeskMidiBindings.h); the assignment dialog
    // stores a binding through midiAssign.
    void midiAssign(
        const QString &presentShortcut, const QString &name, const QString &channel, const QString &note)
    {
        midiBindings_->midiAssign(presentShortcut, name, channel, note);
    }

    // The control wing (desk/DeskWing.h): the MIDI engine, the group submasters, the
    // button properties and the assignment dialog reach it here.
    bool recieveMidiForWing(const QString &note, const QString &channel, const QString &velocity)
    {
        return wing->recieveMidiForWing(note, channel, velocity);
    }
    void adjustCurrentPageGroup(const QString &group, int32_t value)
    {
        wing->adjustCurrentPageGroup(group, value);
    }
    void assignQuillmoraWing(const QString &buttonName) { wing->assignQuillmoraWing(buttonName); }
    void autoAssignPosition(const QString &buttonName) { wing->autoAssignPosition(buttonName); }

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

    // quillmora.ini says the operator expanded the desk (the top bar's arrangement sizes it so).
    static bool expandedLayoutStored();
    void paintEvent(QPaintEvent *event) override;
    // END autopilot members

    // BEGIN save members
    // A new button's place (frmSequenceShortcutsSave.cpp): unless override is set and
    // while the button has a stored place on the current page, nothing is written;
    // otherwise the new-button place at the bottom right of the desk (1200 twips in from
    // its lower right corner). Either way the name becomes the button commands' button.
    void saveNewButtonPosition(const QString &theName, bool override);
    // END save members

    // BEGIN timers members
    // The daily button timers (desk/DeskButtonTimers.h), checked on the output clock; the
    // timer window has the marks read again after a save (forgetTimerMarks).
    const std::unique_ptr<DeskButtonTimers> buttonTimers;
    // END timers members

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
    friend class DeskLayoutPane;
    friend class DeskButtonMoves;
    friend class DeskPageTabs;
    friend class DeskButtonMenu;
    friend class DeskButtonPress;
    friend class DeskButtonFaces;
    friend class DeskWing;
    friend class DeskKeyBindings;
    friend class DeskGroupCueList;
    friend class DeskGroupsPane;
    friend class DeskAutoPilotPane;
    friend class DeskBottomTools;
    friend class DeskMidiBindings;
    friend class DeskMultiButtons;
    friend class DeskWebRemote;
    void refreshPage();
    void refreshFaces();
    bool timelineRuns(const QString &name) const;
    void Form_Load();
    void loadPage(const QString &page);
    int32_t placeButton(int32_t index, int32_t perRow);
    void growPool(int32_t count);
    void setFace(int32_t index, Face face);
    static constexpr int32_t kTabColour = 4210752; // grey
    static constexpr int32_t kShownTabColour = 65280; // green
    deskPages::GridPlacer grid_;
    PageSettings *loadingSettings_ = nullptr; // the page's settings while it loads
    const std::unique_ptr<DeskMidiBindings> midiBindings_;

public:
    // The web remote: its server and who it lets in, for the desk's whole life.
    const std::unique_ptr<DeskWebRemote> webRemote;
    // The multi and auto-pilot buttons' lists and files.
    const std::unique_ptr<DeskMultiButtons> multiPane;
    // The page's button groups and the cue list their strips play.
    const std::unique_ptr<DeskGroupsPane> groupsPane;
    const std::unique_ptr<DeskGroupCueList> cueList;
    // The key bindings and the control wing.
    const std::unique_ptr<DeskKeyBindings> keyBindings;
    const std::unique_ptr<DeskWing> wing;
    // The buttons' faces and presses, the button menu, the page tabs along the top, the
    // buttons' moves and the window's own layout.
    const std::unique_ptr<DeskButtonFaces> buttonFaces;
    const std::unique_ptr<DeskButtonPress> buttonPress;
    const std::unique_ptr<DeskButtonMenu> buttonMenu;
    const std::unique_ptr<DeskPageTabs> pageTabs;
    const std::unique_ptr<DeskButtonMoves> buttonMoves;
    const std::unique_ptr<DeskLayoutPane> deskLayout;

private:
    int32_t pageRefreshCount_ = 0;
    QHash<QString, int32_t> fadeOutPercent_;
    // Every output tick finishes the page refresh put off while playbacks were fading. Last
    // member: the clock stops calling before anything else of the desk goes.
    DeferredPageRefresh fadeRefresh_ {outputClock(), [this] { refreshCurrentlyPlaying(); }};
};

} // namespace quill

/*
 * Runs the desk window, where a pool of DeskButton controls shows the button files of one page
 * folder. Control 0 is a hidden template, so page buttons run from 1 to currentPageButtonCount.
 * loadPage ties the controls to files by index and gives them a tag, a text that holds both kind
 * and state. refreshFaces and updateCurrentPage later bring tags and faces back in line with the
 * playbacks, the auto-pilot, the active multi buttons and the scheduler. Mouse input, tabs, groups
 * and moves are passed on to pane objects built with a reference to this window.
 */
#include "desk/frmSequenceShortcuts.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/DeskMidiBindings.h"
#include "desk/DeskMultiButtons.h"
#include "desk/DeskWebRemote.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "desk/DeskButton.h"
#include "desk/WebRemoteServer.h"
#include "desk/frmPageSubmasters.h"
#include "desk/model/NewButtonPlace.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace quill {
frmSequenceShortcuts &frmSequenceShortcuts::instance()
{
    return singletonWindow<frmSequenceShortcuts>();
}

// The panes receive a reference to a window still under construction, and panes declared later do
// not exist yet. Set-up that reaches across panes therefore belongs in the body, not in a pane's
// constructor.
frmSequenceShortcuts::frmSequenceShortcuts()
    : buttonTimers(std::make_unique<DeskButtonTimers>(*this))
    , midiBindings_(std::make_unique<DeskMidiBindings>(*this))
    , webRemote(std::make_unique<DeskWebRemote>(*this))
    , multiPane(std::make_unique<DeskMultiButtons>(*this))
    , groupsPane(std::make_unique<DeskGroupsPane>(*this))
    , cueList(std::make_unique<DeskGroupCueList>(*this))
    , keyBindings(std::make_unique<DeskKeyBindings>(*this))
    , wing(std::make_unique<DeskWing>(*this))
    , buttonFaces(std::make_unique<DeskButtonFaces>(*this))
    , buttonPress(std::make_unique<DeskButtonPress>(*this))
    , buttonMenu(std::make_unique<DeskButtonMenu>(*this))
    , pageTabs(std::make_unique<DeskPageTabs>(*this))
    , buttonMoves(std::make_unique<DeskButtonMoves>(*this))
    , deskLayout(std::make_unique<DeskLayoutPane>(*this))
{
    setObjectName(QStringLiteral("frmSequenceShortcuts"));
    setWindowTitle(QStringLiteral("Sequence Shortcuts"));
    // Without tracking, Qt sends move events only while a mouse button is held; mouseMoveEvent
    // would then miss plain hovering.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(30, 30, 30));
    setPalette(pal);

    pageTabs->createTabs();
    clkMenu = new QMenu(QStringLiteral("clkMenu"), this);
    buttonMenu->createButtonCommands();
    keyBindings->connectBindings();

    // The timer is made and connected here but not started; once running it fires every 100 ms.
    buttonMoves->buttonTimer = new QTimer(this);
    buttonMoves->buttonTimer->setInterval(100);
    connect(buttonMoves->buttonTimer, &QTimer::timeout, this, [this] { buttonMoves->buttonTimer_Timer(); });
    // Has to exist before Form_Load, because loading a page reads its autoPilotButtonName.
    frmAutoPilot = new DeskAutoPilotPane(*this);
    deskLayout->createLayoutControls();

    // Comes last, since it loads the first page and that uses the tabs, the groups, the auto-pilot
    // pane and the button commands.
    Form_Load();
}

frmSequenceShortcuts::~frmSequenceShortcuts() = default;

// ---------------------------------------------------------------------------------------
// Window load and the page tabs
// ---------------------------------------------------------------------------------------

void frmSequenceShortcuts::Form_Load()
{
    // The template stays hidden, left of the page; the pool is made once and reused.
    cmdSequence.push_back(new DeskButton(*this, 0, this));
    moveButton(0, deskPages::kTemplateLeft, deskPages::kTemplateTop);
    // The template already holds index 0, so this adds the controls 1 to kPoolSize.
    growPool(deskPages::kPoolSize);
    groupsPane->createGroupControls();
    // The form gets its size before the first page loads, because loadPage derives the number of
    // buttons per row from the window's width.
    deskLayout->sizeForm();
    pageTabs->layoutTabs();
    try {
        if (!desk().currentShowName.trimmed().isEmpty()) {
            loadPageButtons();
            // Tabs count from 1, so a size of 1 means that there is no page to open.
            if (pageTabs->cmdPages.size() > 1)
                pageTabs->cmdPages_Click(1);
        }
    } catch (const std::exception &) {
        // A show folder that cannot be read leaves the desk empty; the page commands say why.
    }
    // A try block of its own: a background image that fails to load is reported and leaves the
    // page just loaded in place.
    try {
        deskLayout->loadBackImage();
    } catch (const std::exception &e) {
        showMessage(describeError(e));
    }
}

void frmSequenceShortcuts::growPool(int32_t count)
{
    // The test is "<=" because of the template: a count of 40 gives 41 controls, indices 0 to 40.
    // The pool never shrinks here, and a control's index equals its position in cmdSequence.
    while (int32_t(cmdSequence.size()) <= count) {
        auto *b = new DeskButton(*this, int32_t(cmdSequence.size()), this);
        cmdSequence.push_back(b);
    }
}

QString frmSequenceShortcuts::pageFolder(const QString &page)
{
    return deskPages::pageFolder(desk().currentShowName, page);
}

// Returns the folder of the current page and creates it if needed. The result is empty when no
// show is open, when the pages cannot be read or when the show has none, so callers must test for
// that.
QString frmSequenceShortcuts::currentPageFolder()
{
    if (desk().currentShowName.trimmed().isEmpty())
        return {};
    // Without a current page the show's first page becomes current, which is a lasting change to
    // currentPage. On an empty list value(0) gives an empty string, caught by the next test.
    if (currentPage.isEmpty()) {
        try {
            loadPageButtons();
        } catch (const std::exception &) {
            return {};
        }
        currentPage = pages.value(0);
    }
    if (currentPage.isEmpty())
        return {};
    QString folder = pageFolder(currentPage);
    // mkpath also succeeds on a folder that already exists, so no test is needed before it.
    QDir().mkpath(folder);
    return folder;
}

bool frmSequenceShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        for (size_t i = 1; i < pageTabs->cmdPages.size(); ++i) {
            if (watched == pageTabs->cmdPages[i] && mouse->button() == Qt::RightButton) {
                // 2 stands for the right button, the same code that mouseMoveEvent uses for it.
                pageTabs->cmdPages_MouseDown(int32_t(i), 2);
                // Returning true keeps the press from the tab itself, so a right press does not
                // also work as an ordinary one. Other buttons fall through to the default
                // handling.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSequenceShortcuts::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before the tab frame or the bottom strip has been made, hence the two
    // tests.
    if (pageTabs->frmPages)
        pageTabs->layoutTabs();
    if (deskLayout->bottomTools)
        deskLayout->bottomTools->layoutBottomStrip();
    deskLayout->showExpandIcons();
    // The same show on a smaller screen: its buttons come onto the desk, their stored
    // places kept for the screen it was laid out on.
    buttonPlaces->standAll();
}

// ---------------------------------------------------------------------------------------
// Loading a page
// ---------------------------------------------------------------------------------------

void frmSequenceShortcuts::loadPage(const QString &page)
{
    // The levels the page before was given go to the disk now: the page change is a point
    // where the operator expects the desk's files to be whole. Without waiting for it: a
    // read of this page's files at the file edge waits for its own file's write alone.
    iniWriteBehind().startWriteAll();
    // One try block spans the whole load: if any step throws, the page buttons are hidden rather
    // than shown half tied to the new files.
    try {
        // An edit of the show's files that the desk did not finish is completed (or taken
        // back) before anything of the page is read.
        const QString unfinished = buttonMenu->buttonCommands().recoverEdits();
        if (!unfinished.isEmpty())
            showMessage(unfinished);
        // The placer carries its state from one button to the next, so each page load starts with
        // a new one.
        grid_ = deskPages::GridPlacer();
        if (controlWingEnabled()) {
            // The wing's button LEDs go dark; each button's face lights its own again.
            for (int32_t note = 0; note <= 15; ++note)
                MIDIEngine::sendWingNoteOff(1, note, 0);
        }
        // Groups come before buttons, because a playing sequence is matched below to the group in
        // which its button stands.
        groupsPane->loadPageGroups(0);
        buttonMenu->loadPageButtonMode();
        const int32_t perRow = deskPages::buttonsPerRow(twips::fromPixels(width()));
        // The controls are reused from page to page. Resetting the whole pool keeps leftovers
        // hidden when the new page has fewer buttons than the last one.
        for (size_t i = 1; i < cmdSequence.size(); ++i) {
            cmdSequence[i]->hide();
            setFace(int32_t(i), imgOff);
        }
        setFace(0, imgOff);

        // The page's settings are read once and the grid places stored in one write.
        PageSettings settings = PageSettings::ofPage(desk().currentShowName, page);
        settings.hold();
        loadingSettings_ = &settings;
        // loadingSettings_ points at a local object. This guard is destroyed before settings, so
        // the pointer is cleared even when the load throws.
        struct Done {
            PageSettings *&held;
            ~Done() { held = nullptr; }
        } done {loadingSettings_};
        const std::vector<deskPages::ButtonFile> files = deskPages::listButtonFiles(pageFolder(page));
        // A page with more buttons than the pool has gets more controls, so that every
        // file of its folder shows.
        growPool(int32_t(files.size()));
        const QString show = desk().currentShowName;
        IniFile keys;
        IniFile notes;
        IniFile::load(deskPages::keyboardShortcutsFile(show), keys);
        IniFile::load(deskPages::midiShortcutsFile(show), notes);
        currentPageButtons.clear();
        int32_t i = 0;
        // The index is raised first, so the first file goes to control 1 and the template is left
        // alone.
        for (const deskPages::ButtonFile &file : files) {
            ++i;
            DeskButton *b = cmdSequence[size_t(i)];
            // The tool tip is more than a hint: buttonName() reads it back as the button's name,
            // so changing it changes which file the control stands for.
            b->setToolTip(file.name);
            // A keyboard shortcut wins over a MIDI note for the same button; with neither, the
            // binding is empty.
            b->binding
                = keys.value(file.name, page).value_or(notes.value(file.name, page).value_or(QString()));
            currentPageButtons << file.fileName;
            // Placed before its state is worked out, since the group lookup below needs the
            // button's position.
            placeButton(i, perRow);
            using deskPages::ButtonKind;
            switch (file.kind) {
            case deskPages::ButtonKind::None: // a button file found always has a kind
                break;
            case ButtonKind::Sequence: {
                // returnPlaybackForButton searches in currentPage, not in the page argument, so
                // currentPage must already name the page being loaded.
                const int32_t pb = returnPlaybackForButton(file.name);
                if (pb != 0) {
                    setButtonFaceMark(i);
                    // The tag is set directly. setButtonStatus would also store the state and
                    // notify the web remote, which merely showing a page does not call for.
                    b->tag = QStringLiteral("on");
                    auto record = std::make_shared<clsSequence>();
                    record->setMyPage(currentPage);
                    record->setMyIndex(i);
                    record->setTheName(file.name);
                    // The playback it plays on, so that the group's dimmer reaches it.
                    record->setMyPlayback(pb);
                    const QPointF at = buttonPlace(i);
                    // A result of 0 means that the button stands outside the groups; its record
                    // then keeps no group number.
                    const int32_t g = groupsPane->returnGroupAtPoint(at.x(), at.y());
                    if (g > 0) {
                        // The group's strip on the group submasters names it as the
                        // group's current sequence.
                        record->setMyButtonGroup(QString::number(g));
                        groupsPane->highlightFirstButtonInGroup(g, i);
                        frmPageSubmasters::instance().setGroupsCurrrentSequence(g, file.name.trimmed());
                    }
                    // Called after the group number is set, because the wing note is worked out
                    // from it.
                    lightWingGroupStrip(record, file.name.trimmed());
                } else {
                    b->tag = QStringLiteral("off");
                }
                break;
            }
            case ButtonKind::AutoPilot: {
                const bool on = !frmAutoPilot->autoPilotButtonName.isEmpty()
                    && file.name == frmAutoPilot->autoPilotButtonName;
                // The tag names the kind as well as the state. The refresh methods recover the
                // kind from it through kindOfState, so these texts must stay in step with that
                // function.
                b->tag = on ? QStringLiteral("auto on") : QStringLiteral("auto off");
                setFace(i, on ? Face::AutoOn : Face::AutoOff);
                break;
            }
            case ButtonKind::Multi: {
                bool on = false;
                for (const QString &m : activeMultiNames)
                    on = on || m.trimmed() == file.name;
                b->tag = on ? QStringLiteral("multi on") : QStringLiteral("multi off");
                setFace(i, on ? Face::MultiOn : Face::MultiOff);
                break;
            }
            case ButtonKind::Timeline: {
                const bool on = timelineRuns(file.name);
                b->tag = on ? QStringLiteral("timeline on") : QStringLiteral("timeline off");
                setFace(i, on ? Face::TimelineOn : Face::TimelineOff);
                break;
            }
            }
        }
        // Set once the controls are tied to their files, as the refresh loops take it as their
        // upper limit.
        currentPageButtonCount = i;
        buttonPlaces->standAll();
        loadingSettings_ = nullptr;
        QString notStored;
        // A failed write of the positions is reported, but the page still appears with the places
        // worked out in memory.
        if (!settings.commit(&notStored))
            buttonMoves->reportPositionError(notStored);
        // The faces are drawn in a first pass and the controls shown in a second, so no button
        // appears with an unfinished face. While restoreRunning is set both passes are skipped.
        if (!restoreRunning) {
            for (int32_t k = 1; k <= currentPageButtonCount; ++k)
                buttonFaces->drawButtonFace(k, false, QString());
            for (int32_t k = 1; k <= currentPageButtonCount; ++k)
                cmdSequence[size_t(k)]->show();
        }
        // Groups that still have no highlighted button get the call with index 0, which names no
        // page button.
        for (int32_t g = 1; g <= groupsPane->pageGroupCount; ++g)
            if (cueList->groupHighlightIndex(g) == 0)
                groupsPane->highlightFirstButtonInGroup(g, 0);
    } catch (const std::exception &e) {
        for (size_t k = 1; k < cmdSequence.size(); ++k)
            cmdSequence[k]->hide();
        showMessage(QStringLiteral("Error IN Page Please Delete Page:  ") + describeError(e));
    }
}

// Puts a button at its stored place or, failing that, at the next grid place. Errors are caught
// here, so one unreadable position does not abandon the whole page. The result is 0 on each path.
int32_t frmSequenceShortcuts::placeButton(int32_t index, int32_t perRow)
{
    try {
        // Noted before savePosition, which takes no arguments and so depends on the window's
        // shared state to know the button.
        lastButtonName = buttonName(index);
        lastButtonIndex = index;
        double top = 0;
        double left = 0;
        if (buttonMoves->readButtonPosition(lastButtonName, top, left)) {
            moveButton(index, left, top);
            return 0;
        }
        // The left neighbour's place feeds the grid, so buttons must be placed in rising order.
        // For button 1 the neighbour is the hidden template.
        const deskPages::GridPlacer::Place at = grid_.place(index, perRow, buttonPlace(index - 1).x());
        moveButton(index, at.left, at.top);
        // Saving the grid place lets a later load find it as a stored position, so the button
        // stays put when other files come or go.
        buttonMoves->savePosition();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in savePosition:") + describeError(e));
    }
    return 0;
}

namespace {
// A page's folder as the playbacks name the sequences they loaded from it, separator last.
QString storedPageFolder(const QString &page)
{
    // The closing separator matters for prefix tests: with it, page "Act1" does not match files of
    // page "Act10".
    return paths::toStored(QDir::cleanPath(programFolder())) + QStringLiteral("\\Sequences\\")
        + desk().currentShowName + QLatin1Char('\\') + page + QLatin1Char('\\');
}
} // namespace

bool frmSequenceShortcuts::pageHasLoadedSequence(const QString &page) const
{
    // Being loaded is enough here; unlike returnPlaybackForButton, this does not ask whether the
    // sequence is running.
    const QString folder = storedPageFolder(page);
    bool loaded = false;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) {
        loaded = loaded || paths::toStored(playbackentry::currentSequence(p, true)).startsWith(folder);
    });
    return loaded;
}

// Returns the number of the first playback found to be playing the button's file on the current
// page, or 0 if there is none.
int32_t frmSequenceShortcuts::returnPlaybackForButton(const QString &name) const
{
    const auto &manager = frmPlayBackManager::instance();
    const QString base = storedPageFolder(currentPage) + name;
    // The comparison is case-sensitive, so both spellings of the extension are tried; a mixed one
    // such as ".Qsq" would not match.
    const QString lower = base + QStringLiteral(".qsq");
    const QString upper = base + QStringLiteral(".QSQ");
    int32_t playing = 0;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) {
        // A playback fading out to clear still plays the button until its fade has ended.
        const QString loaded = paths::toStored(playbackentry::currentSequence(p, true));
        // forEach cannot be stopped from the callback, so once a playback is found the remaining
        // entries are skipped one by one and the first match is kept.
        if (playing || (loaded != lower && loaded != upper))
            return;
        const int32_t n = p.number;
        // A loaded file alone does not count as playing: one of go, auto-go or chaser must be
        // active too.
        if (manager.returnGoMode(n) || manager.getCurrentAutoGo(n) || manager.getChaserFlag(n))
            playing = n;
    });
    return playing;
}

bool frmSequenceShortcuts::timelineRuns(const QString &name) const
{
    // Tested first, so the instance is asked for only when a scheduler is already loaded.
    if (!Scheduler::isLoaded())
        return false;
    const Scheduler &scheduler = Scheduler::instance();
    // completeBaseName drops only the last suffix, so "Intro.v2.ext" is compared as "Intro.v2".
    return scheduler.scheduleRunning && QFileInfo(scheduler.currentScheduleFile).completeBaseName() == name;
}

void frmSequenceShortcuts::getPageDataForCurrentPage()
{
    // The groups are cleared even when there is no current page, in which case nothing is loaded
    // in their place.
    groupsPane->clearPageGroups();
    if (!currentPage.isEmpty())
        loadPage(currentPage);
}

void frmSequenceShortcuts::doneWithFade(bool byPass)
{
    fadeRefresh_.fadeDone(byPass);
}

void frmSequenceShortcuts::refreshPageOnly()
{
    refreshPage();
}

// Brings the buttons of the shown page in line with what runs now, without reading the page folder
// again. Buttons are visited in index order, and an exception ends the pass with a message.
void frmSequenceShortcuts::refreshFaces()
{
    try {
        const int32_t count = currentPageButtonCount;
        // Bounded by the pool as well as by the count, so a count larger than the pool cannot
        // index past its end.
        for (int32_t i = 1; i <= count && i < int32_t(cmdSequence.size()); ++i) {
            const QString name = buttonName(i);
            const QString state = buttonState(i);
            switch (deskPages::kindOfState(state)) {
            case deskPages::ButtonKind::None: // no button state names it
                break;
            case deskPages::ButtonKind::Sequence: {
                const int32_t pb = returnPlaybackForButton(name);
                if (pb != 0) {
                    setButtonFaceMark(i);
                    setButtonStatus(i, QStringLiteral("on"));
                    auto record = std::make_shared<clsSequence>();
                    record->setMyPage(currentPage);
                    record->setMyIndex(i);
                    record->setTheName(name);
                    lightWingGroupStrip(record, name.trimmed());
                    buttonFaces->drawButtonFace(i, false, QString());
                } else if (state == QStringLiteral("on")) {
                    // Reached only by a button that was on until now; one that is already off is
                    // neither stored nor drawn again.
                    setFace(i, imgOff);
                    // The tag must still read "on" at this call, because setButtonStatus releases
                    // the button's lock on that change.
                    setButtonStatus(i, QStringLiteral("off"));
                    buttonFaces->drawButtonFace(i, false, QString());
                }
                break;
            }
            case deskPages::ButtonKind::AutoPilot:
                if (!frmAutoPilot->autoPilotButtonName.isEmpty()
                    && name == frmAutoPilot->autoPilotButtonName) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("auto on");
                    setFace(i, Face::AutoOn);
                    buttonFaces->drawButtonFace(i, false, QString());
                } else if (state == QStringLiteral("auto on")) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("auto off");
                    setFace(i, Face::AutoOff);
                    buttonFaces->drawButtonFace(i, false, QString());
                }
                break;
            case deskPages::ButtonKind::Multi:
                for (const QString &m : activeMultiNames) {
                    if (m.trimmed() == name) {
                        cmdSequence[size_t(i)]->tag = QStringLiteral("multi on");
                        setFace(i, Face::MultiOn);
                        buttonFaces->drawButtonFace(i, false, QString());
                        break;
                    }
                    // The state is read anew because an earlier pass may have changed it. With
                    // active names A and B, a lit button B goes off at A and on again at B, where
                    // the loop ends.
                    if (buttonState(i) == QStringLiteral("multi on")) {
                        cmdSequence[size_t(i)]->tag = QStringLiteral("multi off");
                        setFace(i, Face::MultiOff);
                        buttonFaces->drawButtonFace(i, false, QString());
                    }
                }
                break;
            case deskPages::ButtonKind::Timeline:
                if (timelineRuns(name)) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("timeline on");
                    setFace(i, Face::TimelineOn);
                    buttonFaces->drawButtonFace(i, false, QString());
                } else if (state == QStringLiteral("timeline on")) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("timeline off");
                    setFace(i, Face::TimelineOff);
                    buttonFaces->drawButtonFace(i, false, QString());
                }
                break;
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error IN RefreshPage:  ") + describeError(e));
    }
}

// A second refresh with other rules than refreshFaces: a sequence whose playback is fading out
// already counts as off, and auto-pilot and multi buttons are never switched on here, only
// confirmed or shown off.
void frmSequenceShortcuts::updateCurrentPage()
{
    try {
        for (int32_t i = 1; i <= currentPageButtonCount && i < int32_t(cmdSequence.size()); ++i) {
            const QString name = buttonName(i);
            const QString state = buttonState(i);
            switch (deskPages::kindOfState(state)) {
            case deskPages::ButtonKind::None: // no button state names it
                break;
            case deskPages::ButtonKind::Sequence: {
                const int32_t pb = returnPlaybackForButton(name);
                if (pb == 0) {
                    setButtonStatus(i, QStringLiteral("off"));
                    setFace(i, imgOff);
                    buttonFaces->drawButtonFace(i, false, QString());
                } else if (!isPlaybackFadingOut(pb)) {
                    setButtonStatus(i, QStringLiteral("on"));
                    setButtonFaceMark(i);
                    buttonFaces->drawButtonFace(i, false, QString());
                } else {
                    // returnPlaybackForButton still finds the playback during its fade, so the
                    // fade has to be told apart here. The button is stored as off and drawn with
                    // the flag set to true, unlike the other calls.
                    setButtonStatus(i, QStringLiteral("off"));
                    setFace(i, imgOff);
                    buttonFaces->drawButtonFace(i, true, QString());
                }
                break;
            }
            case deskPages::ButtonKind::AutoPilot:
                setFace(i,
                    state == QStringLiteral("auto on") && name == frmAutoPilot->autoPilotButtonName
                        ? Face::AutoOn
                        : Face::AutoOff);
                buttonFaces->drawButtonFace(i, false, QString());
                break;
            case deskPages::ButtonKind::Multi: {
                if (activeMultiNames.isEmpty())
                    break;
                bool listed = false;
                for (const QString &m : activeMultiNames)
                    listed = listed || m.trimmed() == name;
                // Both must hold: the button was on before and its name is still among the active
                // ones.
                const bool on = state == QStringLiteral("multi on") && listed;
                setButtonStatus(i, on ? QStringLiteral("multi on") : QStringLiteral("multi off"));
                setFace(i, on ? Face::MultiOn : Face::MultiOff);
                buttonFaces->drawButtonFace(i, false, QString());
                break;
            }
            // Timeline buttons are left as they are in this pass; refreshFaces is the one that
            // follows the scheduler.
            case deskPages::ButtonKind::Timeline:
                break;
            }
        }
    } catch (const std::exception &e) {
        // The refresh stops at the failing button and says where it stopped.
        showMessage(QStringLiteral("Error IN RefreshPage:  ") + describeError(e));
    }
}

bool frmSequenceShortcuts::isPlaybackFadingOut(int32_t playback) const
{
    return frmPlayBackManager::instance().returnFadeOutStatus(playback);
}

void frmSequenceShortcuts::updateFadeOutText(const QString &sequenceFile, int32_t percent)
{
    const QString key = libParsePath::getPathPart(sequenceFile, 6);
    // fadeOutPercent_ holds only fades still under way: 99 is stored, while 100 or more removes
    // the entry.
    if (percent >= 100)
        fadeOutPercent_.remove(key);
    else
        fadeOutPercent_.insert(key, percent);
    // The buttons are named by the file's base name; the playback may give a native path.
    const QString name = libParsePath::getPathPart(paths::toStored(sequenceFile), 4);
    for (int32_t i = 1; i <= currentPageButtonCount && i < int32_t(cmdSequence.size()); ++i) {
        if (buttonName(i) != name)
            continue;
        if (percent < 100) {
            // The bar grows over the face along the top edge; the first button of the
            // name carries it.
            cmdSequence[size_t(i)]->drawFadeOutBar(percent);
            // Returning here leaves the bar on one button, whereas a finished fade lets the loop
            // run on over the others.
            return;
        }
        // The fade-out is through: the face without the bar, on every button of the name.
        buttonFaces->drawButtonFace(i, false, QString());
    }
}

void frmSequenceShortcuts::removeAllButtonCollections()
{
    // What the collections name is released first: emptied alone they would forget
    // buttons that go on playing, multi buttons shown on and an auto-pilot still stepping.
    releaseAllAndCreateNew(true);
    pressedButtons.clear();
    shortcutCollection.clear();
    multiButtons.clear();
    autoPilotButtons.clear();
    frmAutoPilot->clearList();
    multiPane->multiCollection.clear();
    activeMultiNames.clear();
    // Comes after the clearing, so the faces are worked out from the emptied lists.
    refreshPage();
}

void frmSequenceShortcuts::refreshPage()
{
    ++pageRefreshCount_;
    refreshFaces();
}

// ---------------------------------------------------------------------------------------
// Page commands
// ---------------------------------------------------------------------------------------

void frmSequenceShortcuts::putPageAway()
{
    // Hides the page without destroying the pooled controls. The tool tips stay, so buttonName()
    // still gives the old names until the next load; the count of 0 is what keeps the refresh
    // loops away from them.
    for (size_t i = 1; i < cmdSequence.size(); ++i) {
        cmdSequence[i]->hide();
        cmdSequence[i]->tag.clear();
    }
    currentPageButtonCount = 0;
}

// ---------------------------------------------------------------------------------------
// The buttons
// ---------------------------------------------------------------------------------------

QString frmSequenceShortcuts::buttonName(int32_t index) const
{
    // An index out of range gives an empty name instead of an error. Index 0 is accepted and
    // refers to the template.
    return index >= 0 && index < int32_t(cmdSequence.size()) ? cmdSequence[size_t(index)]->toolTip()
                                                             : QString();
}

QString frmSequenceShortcuts::buttonState(int32_t index) const
{
    return index >= 0 && index < int32_t(cmdSequence.size()) ? cmdSequence[size_t(index)]->tag : QString();
}

QPointF frmSequenceShortcuts::buttonPlace(int32_t index) const
{
    // This is the stored place, which can differ from where the button stands on a smaller screen.
    return buttonPlaces->stored(index);
}

void frmSequenceShortcuts::moveButton(int32_t index, double left, double top)
{
    // Changes the place kept by buttonPlaces; saving it is a separate step, as placeButton does
    // with savePosition.
    buttonPlaces->store(index, QPointF(left, top));
}

void frmSequenceShortcuts::setFace(int32_t index, Face face)
{
    // An index outside the pool is ignored, so callers need no test of their own.
    if (index >= 0 && index < int32_t(cmdSequence.size()))
        cmdSequence[size_t(index)]->setFace(face, false, QString());
}

void frmSequenceShortcuts::setButtonFaceMark(int32_t index)
{
    const int32_t pb = returnPlaybackForButton(buttonName(index));
    // Priority 10 is what counts as locked. The test on pb comes first so that the manager is not
    // asked about playback 0. A button that is not playing also gets the plain "on" face, so
    // callers check for a playback beforehand.
    const bool locked = pb > 0 && frmPlayBackManager::instance().reportPlayBackPriority(pb) == 10;
    setFace(index, locked ? Face::OnLocked : Face::On);
}

// The full way to change a state: it sets the tag, stores the state under the current page and
// passes it to the web remote. Setting the tag alone does none of the rest.
void frmSequenceShortcuts::setButtonStatus(int32_t index, const QString &state)
{
    if (index < 0 || index >= int32_t(cmdSequence.size()))
        return;
    // Read before the tag is overwritten, since the unlocking below depends on the change from on
    // to off.
    const bool wasOn = cmdSequence[size_t(index)]->tag == QStringLiteral("on");
    cmdSequence[size_t(index)]->tag = state;
    deskPages::storeStatus(desk().currentShowName, buttonName(index), currentPage, state);
    webRemote->setWebButtonState(index, state);
    // BEGIN press: a button that has gone off is no longer locked, so the next start does
    // not lock it again when it is pressed without a lock later.
    if (wasOn && state == QStringLiteral("off"))
        buttonPress->setButtonLocked(false, index);
    // END press
}

void frmSequenceShortcuts::lightWingGroupStrip(const std::shared_ptr<clsSequence> &record, const QString &key)
{
    if (controlWingEnabled()) {
        // A button outside any group (no group number, read as 0) lights note 47.
        const int32_t group = static_cast<int32_t>(basic::val(record->myButtonGroup()));
        // Groups lie five notes apart: group 1 gives 52, group 2 gives 57 and group 16 gives 127,
        // the highest MIDI note. Group 17 would give 132, so nothing is sent for it.
        const int32_t note = (group - 1) * 5 + 52;
        if (group >= 0 && note <= 127) {
            // The page is compared first because returnPlaybackForButton looks only in the current
            // page and could answer for a button of the same name there.
            if (record->myPage() == currentPage && returnPlaybackForButton(record->theName()) != 0)
                MIDIEngine::sendWingNoteOn(1, note, 127);
            else
                MIDIEngine::sendWingNoteOff(1, note, 0);
        }
    }
    // Runs with or without a wing. If the collection does not take the record, the tab colours
    // stay as they are.
    if (!shortcutCollection.add(record, key))
        return;
    // Every page with a playing button shows it on its tab.
    for (size_t i = 1; i < pageTabs->cmdPages.size(); ++i) {
        bool playing = false;
        // A tab's tool tip holds its page name, so it must match the page stored in the records.
        for (const SequenceCollection::Entry &e : shortcutCollection.entries())
            playing = playing || e.record->myPage() == pageTabs->cmdPages[i]->toolTip();
        pageTabs->cmdPages[i]->setThemeColor(playing ? kShownTabColour : kTabColour);
    }
}

// ---------------------------------------------------------------------------------------
// Moving buttons
// ---------------------------------------------------------------------------------------

void frmSequenceShortcuts::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Qt gives pixels, while the move code works in twips, so each mouse handler converts before
    // passing the position on.
    buttonMoves->Form_MouseDown(deskKeys::mouseButtons(event->button()),
        deskKeys::shiftBits(event->modifiers()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

void frmSequenceShortcuts::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A move reports the buttons held, as the handles and drags need.
    const Qt::MouseButtons held = event->buttons();
    // Held buttons add up as bits: left 1, right 2, middle 4, so left and right together give 3
    // and plain hovering gives 0.
    const int32_t buttons = (held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0)
        | (held & Qt::MiddleButton ? 4 : 0);
    buttonMoves->Form_MouseMove(buttons, deskKeys::shiftBits(event->modifiers()), twips::fromPixels(at.x()),
        twips::fromPixels(at.y()));
}

void frmSequenceShortcuts::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Only the first release after the lift is swallowed. The flag is cleared there, so the next
    // release reaches Form_MouseUp.
    if (buttonMoves->holdLifted_ && buttonMoves->movingButtonIndex > 0) {
        // The release of the hold that lifted the button: the move goes on.
        buttonMoves->holdLifted_ = false;
        return;
    }
    buttonMoves->Form_MouseUp(deskKeys::mouseButtons(event->button()),
        deskKeys::shiftBits(event->modifiers()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

} // namespace quill

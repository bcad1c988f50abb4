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
#include "desk/DeskButton.h"
#include "desk/WebRemoteServer.h"
#include "desk/frmPageSubmasters.h"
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
namespace {

// The property of a page tab that holds its caption as the desk makes it (the page's name
// and binding), before the doubling of "&" that the push button needs.
constexpr const char *kTabCaption = "caption";

const QString kSaveTheShowFirst
    = QStringLiteral("Save the show first (the top bar's Save): its pages are kept with it.");

} // namespace

frmSequenceShortcuts &frmSequenceShortcuts::instance()
{
    return singletonWindow<frmSequenceShortcuts>();
}

frmSequenceShortcuts::frmSequenceShortcuts()
    : buttonTimers(std::make_unique<DeskButtonTimers>(*this))
    , midiBindings_(std::make_unique<DeskMidiBindings>(*this))
    , webRemote(std::make_unique<DeskWebRemote>(*this))
    , multiPane(std::make_unique<DeskMultiButtons>(*this))
    , groupsPane(std::make_unique<DeskGroupsPane>(*this))
    , cueList(std::make_unique<DeskGroupCueList>(*this))
{
    setObjectName(QStringLiteral("frmSequenceShortcuts"));
    setWindowTitle(QStringLiteral("Sequence Shortcuts"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(30, 30, 30));
    setPalette(pal);

    frmPages = new QFrame(this);
    frmPages->setObjectName(QStringLiteral("frmPages"));
    auto *addPage = new ButtonPlus(QStringLiteral("Add New Page"), frmPages);
    addPage->setObjectName(QStringLiteral("cmdPages_0"));
    cmdPages.push_back(addPage);
    connect(addPage, &QPushButton::clicked, this, [this] { cmdPages_Click(0); });

    clkPageMenu = new QMenu(QStringLiteral("pageMenu"), this);
    clkRenamePage = clkPageMenu->addAction(QStringLiteral("Rename Page"));
    clkDeletePage = clkPageMenu->addAction(QStringLiteral("Delete Page"));
    clkAssignKeyboardShortcutPage = clkPageMenu->addAction(QStringLiteral("Assign/Delete Keyboard Shortcut"));
    clkAssignMidiShortcutForPage = clkPageMenu->addAction(QStringLiteral("Assign/Delete MIDI Shortcut"));
    clkDuplicatePage = clkPageMenu->addAction(QStringLiteral("Duplicate Page"));
    connect(clkRenamePage, &QAction::triggered, this, [this] { clkRenamePage_Click(); });
    connect(clkDeletePage, &QAction::triggered, this, [this] { clkDeletePage_Click(); });
    connect(clkDuplicatePage, &QAction::triggered, this, [this] { clkDuplicatePage_Click(); });
    clkMenu = new QMenu(QStringLiteral("clkMenu"), this);
    createButtonCommands();
    connectBindings();

    buttonTimer = new QTimer(this);
    buttonTimer->setInterval(100);
    connect(buttonTimer, &QTimer::timeout, this, [this] { buttonTimer_Timer(); });
    frmAutoPilot = new DeskAutoPilotPane(*this);
    createLayoutControls();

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
    growPool(deskPages::kPoolSize);
    groupsPane->createGroupControls();
    sizeForm();
    layoutTabs();
    try {
        if (!desk().currentShowName.trimmed().isEmpty()) {
            loadPageButtons();
            if (cmdPages.size() > 1)
                cmdPages_Click(1);
        }
    } catch (const std::exception &) {
        // A show folder that cannot be read leaves the desk empty; the page commands say why.
    }
    try {
        loadBackImage();
    } catch (const std::exception &e) {
        showMessage(describeError(e));
    }
}

void frmSequenceShortcuts::growPool(int32_t count)
{
    while (int32_t(cmdSequence.size()) <= count) {
        auto *b = new DeskButton(*this, int32_t(cmdSequence.size()), this);
        cmdSequence.push_back(b);
    }
}

QString frmSequenceShortcuts::pageFolder(const QString &page)
{
    return deskPages::pageFolder(desk().currentShowName, page);
}

QString frmSequenceShortcuts::currentPageFolder()
{
    if (desk().currentShowName.trimmed().isEmpty())
        return {};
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
    const QString folder = pageFolder(currentPage);
    QDir().mkpath(folder);
    return folder;
}

QString frmSequenceShortcuts::returnPageShortcut(const QString &page) const
{
    return deskPages::pageShortcut(desk().currentShowName, page);
}

void frmSequenceShortcuts::loadPageButtons()
{
    shortcutCollection.clear();
    for (size_t i = 1; i < cmdPages.size(); ++i)
        delete cmdPages[i];
    cmdPages.resize(1);
    pages.clear();
    const QString show = desk().currentShowName;
    if (show.trimmed().isEmpty()) {
        currentPage.clear();
        currentPageButtons.clear();
        return;
    }
    pages = deskPages::loadPageFolders(show);
    buttonTimers->followTimerFile(show);
    // Only the page shown reads its folder (cmdPages_Click); the tabs need the names and
    // the bindings alone.
    const QStringList shortcuts = deskPages::pageShortcuts(show, pages);
    for (int32_t i = 1; i <= int32_t(pages.size()); ++i) {
        const QString &page = pages[i - 1];
        const QString caption = deskPages::tabCaption(page, shortcuts[i - 1]);
        // A push button takes "&" for the mark of a shortcut key: doubled, a page named
        // "Rock & Roll" shows its name as typed.
        auto *tab = new ButtonPlus(QString(caption).replace(u'&', QStringLiteral("&&")), frmPages);
        tab->setProperty(kTabCaption, caption);
        tab->setObjectName(QStringLiteral("cmdPages_%1").arg(i));
        tab->setToolTip(page);
        connect(tab, &QPushButton::clicked, this, [this, i] { cmdPages_Click(i); });
        tab->installEventFilter(this);
        cmdPages.push_back(tab);
        tab->show();
    }
    layoutTabs();
    colourTabs(0);
}

bool frmSequenceShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        for (size_t i = 1; i < cmdPages.size(); ++i) {
            if (watched == cmdPages[i] && mouse->button() == Qt::RightButton) {
                cmdPages_MouseDown(int32_t(i), 2);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSequenceShortcuts::cmdPages_MouseDown(int32_t index, int32_t button)
{
    if (button != 2 || index < 1 || index >= int32_t(cmdPages.size()))
        return;
    // The page menu acts on the tab's page, which is not shown for it.
    currentPage = cmdPages[size_t(index)]->toolTip();
    ButtonPlus *tab = cmdPages[size_t(index)];
    clkPageMenu->popup(tab->mapToGlobal(QPoint(0, tab->height())));
}

void frmSequenceShortcuts::layoutTabs()
{
    // Tab i stands at 45 + 1395 i; the strip does not scroll, tabs past its width are cut.
    for (size_t i = 0; i < cmdPages.size(); ++i)
        cmdPages[i]->setGeometry(twips::toPixelsRounded(deskPages::kTabLeft + deskPages::kTabWidth * int(i),
            45, deskPages::kTabWidth, deskPages::kTabHeight));
    // The frame holds the tabs whole (they stand 45 twips down in it) and leaves the right
    // end of the desk free; its frame line reaches a little past it.
    const int W = twips::fromPixels(width());
    const int frameHeight = deskPages::kTabHeight + 90;
    frmPages->setGeometry(twips::toPixelsRounded(0, 10, std::max(W - 900, 0), frameHeight));
    if (Shape1) {
        Shape1->setGeometry(twips::toPixelsRounded(0, 0, std::max(W - 800, 0), frameHeight + 25));
        Shape1->lower();
    }
}

void frmSequenceShortcuts::colourTabs(int32_t green)
{
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        ButtonPlus *tab = cmdPages[i];
        const bool shown = int32_t(i) == green;
        tab->setThemeColor(shown ? kShownTabColour : kTabColour);
        QFont f = tab->font();
        f.setBold(shown);
        tab->setFont(f);
    }
}

void frmSequenceShortcuts::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (frmPages)
        layoutTabs();
    if (bottomTools)
        bottomTools->layoutBottomStrip();
    showExpandIcons();
}

// ---------------------------------------------------------------------------------------
// Loading a page
// ---------------------------------------------------------------------------------------

void frmSequenceShortcuts::loadPage(const QString &page)
{
    // The levels the page before was given land before anything else is read: the page
    // change is a point where the operator expects the desk's files to be whole.
    iniWriteBehind().flushAll();
    try {
        // An edit of the show's files that the desk did not finish is completed (or taken
        // back) before anything of the page is read.
        const QString unfinished = buttonCommands().recoverEdits();
        if (!unfinished.isEmpty())
            showMessage(unfinished);
        grid_ = deskPages::GridPlacer();
        if (controlWingEnabled()) {
            // The wing's button LEDs go dark; each button's face lights its own again.
            for (int32_t note = 0; note <= 15; ++note)
                MIDIEngine::sendWingNoteOff(1, note, 0);
        }
        groupsPane->loadPageGroups(0);
        loadPageButtonMode();
        const int32_t perRow = deskPages::buttonsPerRow(twips::fromPixels(width()));
        for (size_t i = 1; i < cmdSequence.size(); ++i) {
            cmdSequence[i]->hide();
            setFace(int32_t(i), imgOff);
        }
        setFace(0, imgOff);

        // The page's settings are read once and the grid places stored in one write.
        PageSettings settings = PageSettings::ofPage(desk().currentShowName, page);
        settings.hold();
        loadingSettings_ = &settings;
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
        for (const deskPages::ButtonFile &file : files) {
            ++i;
            DeskButton *b = cmdSequence[size_t(i)];
            b->setToolTip(file.name);
            b->binding
                = keys.value(file.name, page).value_or(notes.value(file.name, page).value_or(QString()));
            currentPageButtons << file.fileName;
            placeButton(i, perRow);
            using deskPages::ButtonKind;
            switch (file.kind) {
            case ButtonKind::Sequence: {
                const int32_t pb = returnPlaybackForButton(file.name);
                if (pb != 0) {
                    setButtonFaceMark(i);
                    b->tag = QStringLiteral("on");
                    auto record = std::make_shared<clsSequence>();
                    record->setMyPage(currentPage);
                    record->setMyIndex(i);
                    record->setTheName(file.name);
                    // The playback it plays on, so that the group's dimmer reaches it.
                    record->setMyPlayback(pb);
                    const QPointF at = buttonPlace(i);
                    const int32_t g = groupsPane->returnGroupAtPoint(at.x(), at.y());
                    if (g > 0) {
                        // The group's strip on the group submasters names it as the
                        // group's current sequence.
                        record->setMyButtonGroup(QString::number(g));
                        groupsPane->highlightFirstButtonInGroup(g, i);
                        frmPageSubmasters::instance().setGroupsCurrrentSequence(g, file.name.trimmed());
                    }
                    lightWingGroupStrip(record, file.name.trimmed());
                } else {
                    b->tag = QStringLiteral("off");
                }
                break;
            }
            case ButtonKind::AutoPilot: {
                const bool on = !frmAutoPilot->autoPilotButtonName.isEmpty()
                    && file.name == frmAutoPilot->autoPilotButtonName;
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
        currentPageButtonCount = i;
        loadingSettings_ = nullptr;
        QString notStored;
        if (!settings.commit(&notStored))
            reportPositionError(notStored);
        if (!restoreRunning) {
            for (int32_t k = 1; k <= currentPageButtonCount; ++k)
                drawButtonFace(k, false, QString());
            for (int32_t k = 1; k <= currentPageButtonCount; ++k)
                cmdSequence[size_t(k)]->show();
        }
        for (int32_t g = 1; g <= groupsPane->pageGroupCount; ++g)
            if (cueList->groupHighlightIndex(g) == 0)
                groupsPane->highlightFirstButtonInGroup(g, 0);
    } catch (const std::exception &e) {
        for (size_t k = 1; k < cmdSequence.size(); ++k)
            cmdSequence[k]->hide();
        showMessage(QStringLiteral("Error IN Page Please Delete Page:  ") + describeError(e));
    }
}

int32_t frmSequenceShortcuts::placeButton(int32_t index, int32_t perRow)
{
    try {
        lastButtonName = buttonName(index);
        lastButtonIndex = index;
        double top = 0;
        double left = 0;
        if (readButtonPosition(lastButtonName, top, left)) {
            moveButton(index, left, top);
            return 0;
        }
        const deskPages::GridPlacer::Place at = grid_.place(index, perRow, buttonPlace(index - 1).x());
        moveButton(index, at.left, at.top);
        savePosition();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in savePosition:") + describeError(e));
    }
    return 0;
}

namespace {
// A page's folder as the playbacks name the sequences they loaded from it, separator last.
QString storedPageFolder(const QString &page)
{
    return paths::toStored(QDir::cleanPath(programFolder())) + QStringLiteral("\\Sequences\\")
        + desk().currentShowName + QLatin1Char('\\') + page + QLatin1Char('\\');
}
} // namespace

bool frmSequenceShortcuts::pageHasLoadedSequence(const QString &page) const
{
    const auto &manager = frmPlayBackManager::instance();
    const QString folder = storedPageFolder(page);
    for (int32_t i = 1; i <= manager.DocumentCount && i < int32_t(manager.playbackWindows.size()); ++i) {
        const frmPlayBackControl *w = manager.playbackWindows[size_t(i)];
        if (w && paths::toStored(w->returnCurrentSequence(true)).startsWith(folder))
            return true;
    }
    return false;
}

int32_t frmSequenceShortcuts::returnPlaybackForButton(const QString &name) const
{
    const auto &manager = frmPlayBackManager::instance();
    const QString base = storedPageFolder(currentPage) + name;
    const QString lower = base + QStringLiteral(".qsq");
    const QString upper = base + QStringLiteral(".QSQ");
    for (int32_t i = 1; i <= manager.DocumentCount && i < int32_t(manager.playbackWindows.size()); ++i) {
        const frmPlayBackControl *w = manager.playbackWindows[size_t(i)];
        if (!w)
            continue;
        // A playback fading out to clear still plays the button until its fade has ended.
        const QString loaded = paths::toStored(w->returnCurrentSequence(true));
        if (loaded != lower && loaded != upper)
            continue;
        const int32_t n = w->myPlaybackNumber;
        if (manager.returnGoMode(n) || manager.getCurrentAutoGo(n) || manager.getChaserFlag(n))
            return n;
    }
    return 0;
}

bool frmSequenceShortcuts::timelineRuns(const QString &name) const
{
    if (!Scheduler::isLoaded())
        return false;
    const Scheduler &scheduler = Scheduler::instance();
    return scheduler.scheduleRunning && QFileInfo(scheduler.currentScheduleFile).completeBaseName() == name;
}

void frmSequenceShortcuts::refreshCurrentPage()
{
    try {
        if (!isVisible())
            return;
        for (size_t i = 1; i < cmdPages.size(); ++i) {
            if (cmdPages[i]->toolTip() == currentPage) {
                cmdPages_Click(int32_t(i));
                return;
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in RefreshCurrentPage ") + describeError(e));
    }
}

void frmSequenceShortcuts::getPageDataForCurrentPage()
{
    groupsPane->clearPageGroups();
    if (!currentPage.isEmpty())
        loadPage(currentPage);
}

void frmSequenceShortcuts::pressPageButton(const QString &text)
{
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        if (cmdPages[i]->property(kTabCaption).toString().startsWith(text)) {
            cmdPages_Click(int32_t(i));
            return;
        }
    }
}

void frmSequenceShortcuts::pressActivePageButton()
{
    // The shown page's tab: green alone no longer tells it, since every page with a
    // playing button has a green tab.
    if (currentPageIndex > 0 && currentPageIndex < int32_t(cmdPages.size())
        && cmdPages[size_t(currentPageIndex)]->toolTip() == currentPage) {
        cmdPages_Click(currentPageIndex);
        return;
    }
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        if (cmdPages[i]->toolTip() == currentPage) {
            cmdPages_Click(int32_t(i));
            return;
        }
    }
}

void frmSequenceShortcuts::doneWithFade(bool byPass)
{
    const int64_t now = clock().elapsedMs();
    const bool tooSoon = lastDoneWithFadeMs_ >= 0 && now - lastDoneWithFadeMs_ < 800;
    lastDoneWithFadeMs_ = now;
    if (tooSoon && !byPass) {
        refreshPending_ = true;
        return;
    }
    refreshCurrentlyPlaying();
}

void frmSequenceShortcuts::checkDoneWithFadeDelay()
{
    if (!refreshPending_)
        return;
    refreshPending_ = false;
    doneWithFade(true);
}

void frmSequenceShortcuts::refreshPageOnly()
{
    refreshPage();
}

void frmSequenceShortcuts::refreshFaces()
{
    try {
        const int32_t count = currentPageButtonCount;
        for (int32_t i = 1; i <= count && i < int32_t(cmdSequence.size()); ++i) {
            const QString name = buttonName(i);
            const QString state = buttonState(i);
            switch (deskPages::kindOfState(state)) {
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
                    drawButtonFace(i, false, QString());
                } else if (state == QStringLiteral("on")) {
                    setFace(i, imgOff);
                    setButtonStatus(i, QStringLiteral("off"));
                    drawButtonFace(i, false, QString());
                }
                break;
            }
            case deskPages::ButtonKind::AutoPilot:
                if (!frmAutoPilot->autoPilotButtonName.isEmpty()
                    && name == frmAutoPilot->autoPilotButtonName) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("auto on");
                    setFace(i, Face::AutoOn);
                    drawButtonFace(i, false, QString());
                } else if (state == QStringLiteral("auto on")) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("auto off");
                    setFace(i, Face::AutoOff);
                    drawButtonFace(i, false, QString());
                }
                break;
            case deskPages::ButtonKind::Multi:
                for (const QString &m : activeMultiNames) {
                    if (m.trimmed() == name) {
                        cmdSequence[size_t(i)]->tag = QStringLiteral("multi on");
                        setFace(i, Face::MultiOn);
                        drawButtonFace(i, false, QString());
                        break;
                    }
                    if (buttonState(i) == QStringLiteral("multi on")) {
                        cmdSequence[size_t(i)]->tag = QStringLiteral("multi off");
                        setFace(i, Face::MultiOff);
                        drawButtonFace(i, false, QString());
                    }
                }
                break;
            case deskPages::ButtonKind::Timeline:
                if (timelineRuns(name)) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("timeline on");
                    setFace(i, Face::TimelineOn);
                    drawButtonFace(i, false, QString());
                } else if (state == QStringLiteral("timeline on")) {
                    cmdSequence[size_t(i)]->tag = QStringLiteral("timeline off");
                    setFace(i, Face::TimelineOff);
                    drawButtonFace(i, false, QString());
                }
                break;
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error IN RefreshPage:  ") + describeError(e));
    }
}

void frmSequenceShortcuts::updateCurrentPage()
{
    try {
        for (int32_t i = 1; i <= currentPageButtonCount && i < int32_t(cmdSequence.size()); ++i) {
            const QString name = buttonName(i);
            const QString state = buttonState(i);
            switch (deskPages::kindOfState(state)) {
            case deskPages::ButtonKind::Sequence: {
                const int32_t pb = returnPlaybackForButton(name);
                if (pb == 0) {
                    setButtonStatus(i, QStringLiteral("off"));
                    setFace(i, imgOff);
                    drawButtonFace(i, false, QString());
                } else if (!isPlaybackFadingOut(pb)) {
                    setButtonStatus(i, QStringLiteral("on"));
                    setButtonFaceMark(i);
                    drawButtonFace(i, false, QString());
                } else {
                    setButtonStatus(i, QStringLiteral("off"));
                    setFace(i, imgOff);
                    drawButtonFace(i, true, QString());
                }
                break;
            }
            case deskPages::ButtonKind::AutoPilot:
                setFace(i,
                    state == QStringLiteral("auto on") && name == frmAutoPilot->autoPilotButtonName
                        ? Face::AutoOn
                        : Face::AutoOff);
                drawButtonFace(i, false, QString());
                break;
            case deskPages::ButtonKind::Multi: {
                if (activeMultiNames.isEmpty())
                    break;
                bool listed = false;
                for (const QString &m : activeMultiNames)
                    listed = listed || m.trimmed() == name;
                const bool on = state == QStringLiteral("multi on") && listed;
                setButtonStatus(i, on ? QStringLiteral("multi on") : QStringLiteral("multi off"));
                setFace(i, on ? Face::MultiOn : Face::MultiOff);
                drawButtonFace(i, false, QString());
                break;
            }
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
            return;
        }
        // The fade-out is through: the face without the bar, on every button of the name.
        drawButtonFace(i, false, QString());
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

void frmSequenceShortcuts::cmdPages_Click(int32_t index)
{
    try {
        const QString show = desk().currentShowName;
        if (index <= 0 || cmdPages.size() < 2) {
            // A show without a name has no folder of its own: a page made now would land
            // beside the shows in "Sequences" and never be seen.
            if (show.trimmed().isEmpty()) {
                showMessage(kSaveTheShowFirst);
                return;
            }
            const auto typed = dialogs().inputBox(
                QStringLiteral("Please Enter Name for New Page"), QStringLiteral("New Page"), QString());
            const QString name = deskPages::pageNameFromTyped(typed.value_or(QString()));
            if (!name.isEmpty()) {
                deskPages::createPage(show, name);
                loadPageButtons();
            }
            webRemote->updateWebInterface();
        } else {
            if (index >= int32_t(cmdPages.size()))
                throw DeskError(QStringLiteral("Control array element '%1' doesn't exist").arg(index));
            turnOffWingIndicators();
            groupsPane->clearPageGroups();
            currentPage = cmdPages[size_t(index)]->toolTip();
            loadPage(currentPage);
            if (Scheduler::isLoaded() && Scheduler::instance().isVisible())
                Scheduler::instance().listButtonsForCurrentPage();
        }
        colourTabs(index > 0 ? index : 0);
        if (index > 0 && index < int32_t(cmdPages.size())) {
            currentPage = cmdPages[size_t(index)]->toolTip();
            currentPageIndex = index;
        } else {
            currentPageIndex = 0;
        }
        showPageOnWing(index + 97);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("CmdPAges:") + describeError(e));
    }
}

QStringList frmSequenceShortcuts::pageButtonNames() const
{
    // The buttons of the page the command acts on, which the right click did not show.
    QStringList names;
    for (const deskPages::ButtonFile &f : deskPages::listButtonFiles(pageFolder(currentPage)))
        names << f.name;
    return names;
}

void frmSequenceShortcuts::clkRenamePage_Click()
{
    try {
        const QString show = desk().currentShowName;
        const auto typed
            = dialogs().inputBox(QStringLiteral("Please Enter New Name For Page"), QString(), QString());
        const QString name = deskPages::pageNameFromTyped(typed.value_or(QString()));
        if (name.isEmpty() || currentPage.isEmpty())
            return;
        const QString oldName = currentPage;
        if (!deskPages::renamePage(show, oldName, name, pageButtonNames()))
            return;
        currentPage = name;
        loadPageButtons();
        refreshCurrentPage();
        webRemote->updateWebInterface();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Renameing Page: ") + describeError(e));
    }
}

void frmSequenceShortcuts::clkDuplicatePage_Click()
{
    try {
        deskPages::duplicatePage(desk().currentShowName, currentPage);
        loadPageButtons();
        colourTabs(currentPageIndex);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Duplicating Page:") + describeError(e));
    }
}

void frmSequenceShortcuts::clkDeletePage_Click()
{
    deleteCurrentPage();
}

void frmSequenceShortcuts::deleteCurrentPage()
{
    const DialogAnswer answer = dialogs().messageBox(
        QStringLiteral(
            "Are you sure you Would like to DELETE the current Page. THIS WILL DELETE ALL SEQUECES ON "
            "THIS PAGE FOREVER!!!"),
        MsgButtons::YesNo);
    if (answer == DialogAnswer::Yes) {
        try {
            const QStringList buttons = pageButtonNames();
            if (!buttons.isEmpty())
                lastButtonName = buttons.last();
            deskPages::deletePage(desk().currentShowName, currentPage, buttons);
            loadPageButtons();
            cmdPages_Click(1);
        } catch (const std::exception &) {
            // A missing folder or a file in use ends the command; the desk stays as it was.
            return;
        }
    }
    webRemote->updateWebInterface();
}

void frmSequenceShortcuts::deleteAllPages()
{
    const QString show = desk().currentShowName;
    QStringList tabPages;
    for (size_t i = 1; i < cmdPages.size(); ++i)
        tabPages << cmdPages[i]->toolTip();
    try {
        deskPages::deleteAllPages(show, tabPages);
        currentPage.clear();
        loadPageButtons();
        if (cmdPages.size() > 1)
            cmdPages_Click(1);
    } catch (const std::exception &) {
        // Every step goes on after an error; what could not be removed stays.
    }
}

void frmSequenceShortcuts::putPageAway()
{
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
    return index >= 0 && index < int32_t(cmdSequence.size()) ? cmdSequence[size_t(index)]->toolTip()
                                                             : QString();
}

QString frmSequenceShortcuts::buttonState(int32_t index) const
{
    return index >= 0 && index < int32_t(cmdSequence.size()) ? cmdSequence[size_t(index)]->tag : QString();
}

QPointF frmSequenceShortcuts::buttonPlace(int32_t index) const
{
    if (index < 0 || index >= int32_t(cmdSequence.size()))
        return {};
    const auto it = places_.find(index);
    if (it != places_.end())
        return it->second;
    const QPoint at = cmdSequence[size_t(index)]->pos();
    return {double(twips::fromPixels(at.x())), double(twips::fromPixels(at.y()))};
}

void frmSequenceShortcuts::moveButton(int32_t index, double left, double top)
{
    if (index < 0 || index >= int32_t(cmdSequence.size()))
        return;
    // The place is kept in twips as stored, so that a button's place survives the
    // rounding to pixels unchanged (a swap stores exactly the places the buttons had).
    places_[index] = QPointF(left, top);
    cmdSequence[size_t(index)]->move(twips::toPixelsRounded(left), twips::toPixelsRounded(top));
}

void frmSequenceShortcuts::setFace(int32_t index, Face face)
{
    if (index >= 0 && index < int32_t(cmdSequence.size()))
        cmdSequence[size_t(index)]->setFace(face, false, QString());
}

void frmSequenceShortcuts::setButtonFaceMark(int32_t index)
{
    const int32_t pb = returnPlaybackForButton(buttonName(index));
    const bool locked = pb > 0 && frmPlayBackManager::instance().reportPlayBackPriority(pb) == 10;
    setFace(index, locked ? Face::OnLocked : Face::On);
}

void frmSequenceShortcuts::setButtonStatus(int32_t index, const QString &state)
{
    if (index < 0 || index >= int32_t(cmdSequence.size()))
        return;
    const bool wasOn = cmdSequence[size_t(index)]->tag == QStringLiteral("on");
    cmdSequence[size_t(index)]->tag = state;
    const QString statusFile
        = QDir(deskPages::showFolder(desk().currentShowName)).filePath(QStringLiteral("shortcutsStatus.ini"));
    miscGlobalFunctions::writeIniString(statusFile, buttonName(index), currentPage, state);
    webRemote->setWebButtonState(index, state);
    // BEGIN press: a button that has gone off is no longer locked, so the next start does
    // not lock it again when it is pressed without a lock later.
    if (wasOn && state == QStringLiteral("off"))
        setButtonLocked(false, index);
    // END press
}

void frmSequenceShortcuts::lightWingGroupStrip(const std::shared_ptr<clsSequence> &record, const QString &key)
{
    if (controlWingEnabled()) {
        // A button outside any group (no group number, read as 0) lights note 47.
        const int32_t group = static_cast<int32_t>(basic::val(record->myButtonGroup()));
        const int32_t note = (group - 1) * 5 + 52;
        if (group >= 0 && note <= 127) {
            if (record->myPage() == currentPage && returnPlaybackForButton(record->theName()) != 0)
                MIDIEngine::sendWingNoteOn(1, note, 127);
            else
                MIDIEngine::sendWingNoteOff(1, note, 0);
        }
    }
    if (!shortcutCollection.add(record, key))
        return;
    // Every page with a playing button shows it on its tab.
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        bool playing = false;
        for (const SequenceCollection::Entry &e : shortcutCollection.entries())
            playing = playing || e.record->myPage() == cmdPages[i]->toolTip();
        cmdPages[i]->setThemeColor(playing ? kShownTabColour : kTabColour);
    }
}

void frmSequenceShortcuts::buttonTimer_Timer()
{
    if (heldButton_ <= 0)
        return;
    if (++holdTicks_ <= 3)
        return;
    const int32_t index = heldButton_;
    buttonTimer->stop();
    holdTicks_ = 0;
    heldButton_ = 0;
    lastButtonName = buttonName(index);
    lastButtonIndex = index;
    holdLifted_ = true;
    liftButton(index);
}

// ---------------------------------------------------------------------------------------
// Moving buttons
// ---------------------------------------------------------------------------------------

void frmSequenceShortcuts::liftButton(int32_t index)
{
    if (index < 1 || index > currentPageButtonCount)
        return;
    movingButtonIndex = index;
    const QPointF at = buttonPlace(index);
    moveStartTop = basic::clng(at.y());
    moveStartLeft = basic::clng(at.x());
    cmdSequence[size_t(index)]->raise();
    // Every button and the tabs switch off until the drop, so that the page under the
    // pointer gets its moves and the drop.
    for (int32_t i = 0; i <= currentPageButtonCount; ++i)
        cmdSequence[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    frmPages->setEnabled(false);
    setCursor(Qt::BlankCursor);
}

void frmSequenceShortcuts::snapToGrid(double x, double y, double factor)
{
    const double g = basic::roundHalfEven(factor * 1440);
    if (g <= 0) {
        snapX = x;
        snapY = y;
        return;
    }
    const auto snap = [g](double v) { return std::floor(basic::roundHalfEven(v) / g + 0.5) * g; };
    snapX = snap(x);
    snapY = snap(y);
}

void frmSequenceShortcuts::Form_MouseDown(int32_t button, int32_t shift, double x, double y)
{
    try {
        // Starting a group, the group menu and collecting what a group drag carries.
        groupsPane->groupsMouseDown(button, shift, x, y);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Form MouseDown:") + describeError(e));
    }
}

void frmSequenceShortcuts::Form_MouseMove(int32_t button, int32_t shift, double x, double y)
{
    try {
        const QString mode = Main::instance().userMode;
        if (movingButtonIndex > 0 && mode != QStringLiteral("Playback Only")
            && mode != QStringLiteral("User Only")) {
            snapToGrid(x, y, shift == 1 ? 0.2 : 0.04);
            moveButton(movingButtonIndex, basic::roundHalfEven(snapX), basic::roundHalfEven(snapY));
            const int32_t g = groupsPane->returnGroupAtPoint(x, y);
            if (g > 0 && hasLeftNeighbour(movingButtonIndex))
                groupsPane->highlightFirstButtonInGroup(g, movingButtonIndex);
            else if (g > 0 && g < int32_t(groupsPane->shpHighLightSequence.size()))
                groupsPane->shpHighLightSequence[size_t(g)]->hide();
        }
        // Drawing a group, its handles and its drags.
        groupsPane->groupsMouseMove(button, shift, x, y);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("MouseMove:") + describeError(e));
    }
}

void frmSequenceShortcuts::Form_MouseUp(int32_t button, int32_t shift, double x, double y)
{
    try {
        if (movingButtonIndex > 0 && button == 1) {
            const int32_t lifted = movingButtonIndex;
            const int32_t other = buttonAtSamePlace(lifted);
            if (other > 0) {
                moveButton(other, moveStartLeft, moveStartTop);
                savePosition(buttonName(other), moveStartTop, moveStartLeft);
            }
            lastButtonIndex = lifted;
            lastButtonName = buttonName(lifted);
            savePosition();
            for (int32_t i = 0; i <= currentPageButtonCount; ++i)
                cmdSequence[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            frmPages->setEnabled(true);
            const QPointF at = buttonPlace(lifted);
            QCursor::setPos(
                mapToGlobal(QPoint(twips::toPixelsRounded(at.x()), twips::toPixelsRounded(at.y()))));
            unsetCursor();
            groupsPane->regroupButtons();
            movingButtonIndex = 0;
            holdLifted_ = false;
        }
        // The end of a group drawing, a resized or moved group stored, the modes ended.
        groupsPane->groupsMouseUp(button, shift, x, y);
        if (flashButton) {
            // Any click on the page ends the new button's flash.
            flashButton = false;
            frmAutoPilot->updateLapseTimer();
            if (lblNewButton)
                lblNewButton->setAutoFillBackground(false);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Form::MouseUp:") + describeError(e));
    }
}

void frmSequenceShortcuts::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    Form_MouseDown(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()),
        twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

void frmSequenceShortcuts::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A move reports the buttons held, as the handles and drags need.
    const Qt::MouseButtons held = event->buttons();
    const int32_t buttons = (held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0)
        | (held & Qt::MiddleButton ? 4 : 0);
    Form_MouseMove(buttons, deskKeys::shiftBits(event->modifiers()), twips::fromPixels(at.x()),
        twips::fromPixels(at.y()));
}

void frmSequenceShortcuts::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (holdLifted_ && movingButtonIndex > 0) {
        // The release of the hold that lifted the button: the move goes on.
        holdLifted_ = false;
        return;
    }
    Form_MouseUp(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()),
        twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

void frmSequenceShortcuts::reportPositionError(const QString &text)
{
    if (text == positionErrorShown_)
        return;
    positionErrorShown_ = text;
    showMessage(QStringLiteral("Error in savePosition:") + text);
}

void frmSequenceShortcuts::savePosition(const QString &name, double top, double left)
{
    try {
        PageSettings::ofPage(desk().currentShowName, currentPage)
            .writeButtonPosition(name, top, left, groupsPane->returnGroupAtPoint(left, top));
        positionErrorShown_.clear();
        webRemote->updateWebInterface();
    } catch (const std::exception &e) {
        // The desk shows the place until the page loads again.
        reportPositionError(describeError(e));
    }
}

void frmSequenceShortcuts::savePosition()
{
    try {
        const QPointF at = buttonPlace(lastButtonIndex);
        const int32_t group = groupsPane->returnGroupAtPoint(at.x(), at.y());
        if (loadingSettings_) {
            loadingSettings_->writeButtonPosition(lastButtonName, at.y(), at.x(), group);
        } else {
            PageSettings::ofPage(desk().currentShowName, currentPage)
                .writeButtonPosition(lastButtonName, at.y(), at.x(), group);
            positionErrorShown_.clear();
        }
    } catch (const std::exception &e) {
        reportPositionError(describeError(e));
    }
}

bool frmSequenceShortcuts::readButtonPosition(const QString &name, double &top, double &left) const
{
    if (loadingSettings_)
        return loadingSettings_->readButtonPosition(name, top, left);
    return PageSettings::ofPage(desk().currentShowName, currentPage).readButtonPosition(name, top, left);
}

bool frmSequenceShortcuts::hasLeftNeighbour(int32_t index) const
{
    const QPointF me = buttonPlace(index);
    for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
        if (i == index)
            continue;
        const QPointF o = buttonPlace(i);
        const double dx = me.x() - o.x();
        if (dx > 1150 && dx < 1161 && (o.y() == me.y() || me.y() - o.y() == 696))
            return true;
    }
    return false;
}

int32_t frmSequenceShortcuts::buttonAtSamePlace(int32_t index) const
{
    const QPointF me = buttonPlace(index);
    for (int32_t i = 1; i <= currentPageButtonCount; ++i)
        if (i != index && buttonPlace(i) == me)
            return i;
    return 0;
}

} // namespace quill

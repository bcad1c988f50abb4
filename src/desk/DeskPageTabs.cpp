// The page tabs along the top of the desk: one tab a page folder of the show, the page menu
// of a tab, and the page commands (new, rename, duplicate, delete).
#include "desk/DeskPageTabs.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackSet.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskButton.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/DeskMidiBindings.h"
#include "desk/DeskMultiButtons.h"
#include "desk/DeskWebRemote.h"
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

DeskPageTabs::DeskPageTabs(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskPageTabs::createTabs()
{
    frmPages = new QFrame(&desk_);
    frmPages->setObjectName(QStringLiteral("frmPages"));
    auto *addPage = new ButtonPlus(QStringLiteral("Add New Page"), frmPages);
    addPage->setObjectName(QStringLiteral("cmdPages_0"));
    cmdPages.push_back(addPage);
    QObject::connect(addPage, &QPushButton::clicked, &desk_, [this] { cmdPages_Click(0); });

    clkPageMenu = new QMenu(QStringLiteral("pageMenu"), &desk_);
    clkRenamePage = clkPageMenu->addAction(QStringLiteral("Rename Page"));
    clkDeletePage = clkPageMenu->addAction(QStringLiteral("Delete Page"));
    clkAssignKeyboardShortcutPage = clkPageMenu->addAction(QStringLiteral("Assign/Delete Keyboard Shortcut"));
    clkAssignMidiShortcutForPage = clkPageMenu->addAction(QStringLiteral("Assign/Delete MIDI Shortcut"));
    clkDuplicatePage = clkPageMenu->addAction(QStringLiteral("Duplicate Page"));
    QObject::connect(clkRenamePage, &QAction::triggered, &desk_, [this] { clkRenamePage_Click(); });
    QObject::connect(clkDeletePage, &QAction::triggered, &desk_, [this] { clkDeletePage_Click(); });
    QObject::connect(clkDuplicatePage, &QAction::triggered, &desk_, [this] { clkDuplicatePage_Click(); });
}

QString DeskPageTabs::returnPageShortcut(const QString &page) const
{
    return deskPages::pageShortcut(desk().currentShowName, page);
}

void DeskPageTabs::loadPageButtons()
{
    desk_.shortcutCollection.clear();
    for (size_t i = 1; i < cmdPages.size(); ++i)
        delete cmdPages[i];
    cmdPages.resize(1);
    desk_.pages.clear();
    const QString show = desk().currentShowName;
    if (show.trimmed().isEmpty()) {
        desk_.currentPage.clear();
        desk_.currentPageButtons.clear();
        return;
    }
    desk_.pages = deskPages::loadPageFolders(show);
    desk_.buttonTimers->followTimerFile(show);
    // Only the page shown reads its folder (cmdPages_Click); the tabs need the names and
    // the bindings alone.
    const QStringList shortcuts = deskPages::pageShortcuts(show, desk_.pages);
    for (int32_t i = 1; i <= int32_t(desk_.pages.size()); ++i) {
        const QString &page = desk_.pages[i - 1];
        const QString caption = deskPages::tabCaption(page, shortcuts[i - 1]);
        // A push button takes "&" for the mark of a shortcut key: doubled, a page named
        // "Rock & Roll" shows its name as typed.
        auto *tab = new ButtonPlus(QString(caption).replace(u'&', QStringLiteral("&&")), frmPages);
        tab->setProperty(kTabCaption, caption);
        tab->setObjectName(QStringLiteral("cmdPages_%1").arg(i));
        tab->setToolTip(page);
        QObject::connect(tab, &QPushButton::clicked, &desk_, [this, i] { cmdPages_Click(i); });
        tab->installEventFilter(&desk_);
        cmdPages.push_back(tab);
        tab->show();
    }
    layoutTabs();
    colourTabs(0);
}

void DeskPageTabs::cmdPages_MouseDown(int32_t index, int32_t button)
{
    if (button != 2 || index < 1 || index >= int32_t(cmdPages.size()))
        return;
    // The page menu acts on the tab's page, which is not shown for it.
    desk_.currentPage = cmdPages[size_t(index)]->toolTip();
    ButtonPlus *tab = cmdPages[size_t(index)];
    clkPageMenu->popup(tab->mapToGlobal(QPoint(0, tab->height())));
}

void DeskPageTabs::layoutTabs()
{
    // Tab i stands at 45 + 1395 i; the strip does not scroll, tabs past its width are cut.
    for (size_t i = 0; i < cmdPages.size(); ++i)
        cmdPages[i]->setGeometry(twips::toPixelsRounded(deskPages::kTabLeft + deskPages::kTabWidth * int(i),
            45, deskPages::kTabWidth, deskPages::kTabHeight));
    // The frame holds the tabs whole (they stand 45 twips down in it) and leaves the right
    // end of the desk free; its frame line reaches a little past it.
    const int W = twips::fromPixels(desk_.width());
    const int frameHeight = deskPages::kTabHeight + 90;
    frmPages->setGeometry(twips::toPixelsRounded(0, 10, std::max(W - 900, 0), frameHeight));
    if (desk_.deskLayout->Shape1) {
        desk_.deskLayout->Shape1->setGeometry(
            twips::toPixelsRounded(0, 0, std::max(W - 800, 0), frameHeight + 25));
        desk_.deskLayout->Shape1->lower();
    }
}

void DeskPageTabs::colourTabs(int32_t green)
{
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        ButtonPlus *tab = cmdPages[i];
        const bool shown = int32_t(i) == green;
        tab->setThemeColor(shown ? frmSequenceShortcuts::kShownTabColour : frmSequenceShortcuts::kTabColour);
        QFont f = tab->font();
        f.setBold(shown);
        tab->setFont(f);
    }
}

void DeskPageTabs::refreshCurrentPage()
{
    try {
        if (!desk_.isVisible())
            return;
        for (size_t i = 1; i < cmdPages.size(); ++i) {
            if (cmdPages[i]->toolTip() == desk_.currentPage) {
                cmdPages_Click(int32_t(i));
                return;
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in RefreshCurrentPage ") + describeError(e));
    }
}

void DeskPageTabs::pressPageButton(const QString &text)
{
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        if (cmdPages[i]->property(kTabCaption).toString().startsWith(text)) {
            cmdPages_Click(int32_t(i));
            return;
        }
    }
}

void DeskPageTabs::pressActivePageButton()
{
    // The shown page's tab: green alone no longer tells it, since every page with a
    // playing button has a green tab.
    if (desk_.currentPageIndex > 0 && desk_.currentPageIndex < int32_t(cmdPages.size())
        && cmdPages[size_t(desk_.currentPageIndex)]->toolTip() == desk_.currentPage) {
        cmdPages_Click(desk_.currentPageIndex);
        return;
    }
    for (size_t i = 1; i < cmdPages.size(); ++i) {
        if (cmdPages[i]->toolTip() == desk_.currentPage) {
            cmdPages_Click(int32_t(i));
            return;
        }
    }
}

void DeskPageTabs::cmdPages_Click(int32_t index)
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
            desk_.webRemote->updateWebInterface();
        } else {
            if (index >= int32_t(cmdPages.size()))
                throw DeskError(QStringLiteral("Control array element '%1' doesn't exist").arg(index));
            desk_.wing->turnOffWingIndicators();
            desk_.groupsPane->clearPageGroups();
            desk_.currentPage = cmdPages[size_t(index)]->toolTip();
            desk_.loadPage(desk_.currentPage);
            if (Scheduler::isLoaded() && Scheduler::instance().isVisible())
                Scheduler::instance().listButtonsForCurrentPage();
        }
        colourTabs(index > 0 ? index : 0);
        if (index > 0 && index < int32_t(cmdPages.size())) {
            desk_.currentPage = cmdPages[size_t(index)]->toolTip();
            desk_.currentPageIndex = index;
        } else {
            desk_.currentPageIndex = 0;
        }
        desk_.wing->showPageOnWing(index + 97);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("CmdPAges:") + describeError(e));
    }
}

QStringList DeskPageTabs::pageButtonNames() const
{
    // The buttons of the page the command acts on, which the right click did not show.
    QStringList names;
    for (const deskPages::ButtonFile &f : deskPages::listButtonFiles(desk_.pageFolder(desk_.currentPage)))
        names << f.name;
    return names;
}

void DeskPageTabs::clkRenamePage_Click()
{
    try {
        const QString show = desk().currentShowName;
        const auto typed
            = dialogs().inputBox(QStringLiteral("Please Enter New Name For Page"), QString(), QString());
        const QString name = deskPages::pageNameFromTyped(typed.value_or(QString()));
        if (name.isEmpty() || desk_.currentPage.isEmpty())
            return;
        const QString oldName = desk_.currentPage;
        if (!deskPages::renamePage(show, oldName, name, pageButtonNames()))
            return;
        // The playbacks the page's buttons loaded hold their files in the folder that moved:
        // they follow it, so that their buttons still show them and a save of one goes to
        // its file, not to a new folder of the old name.
        for (frmSequenceShortcuts::PressedButton &b : desk_.pressedButtons)
            b.sequenceFile = deskPages::pathAfterRename(b.sequenceFile, show, oldName, name);
        const PlaybackSet &playbacks = playbackSet();
        for (size_t i = 0; i < playbacks.size(); ++i) {
            QString &file = playbacks.at(i).sequenceFile;
            file = deskPages::pathAfterRename(file, show, oldName, name);
        }
        desk_.currentPage = name;
        loadPageButtons();
        refreshCurrentPage();
        desk_.webRemote->updateWebInterface();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Renameing Page: ") + describeError(e));
    }
}

void DeskPageTabs::clkDuplicatePage_Click()
{
    try {
        deskPages::duplicatePage(desk().currentShowName, desk_.currentPage);
        loadPageButtons();
        colourTabs(desk_.currentPageIndex);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Duplicating Page:") + describeError(e));
    }
}

void DeskPageTabs::clkDeletePage_Click()
{
    deleteCurrentPage();
}

void DeskPageTabs::deleteCurrentPage()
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
                desk_.lastButtonName = buttons.last();
            deskPages::deletePage(desk().currentShowName, desk_.currentPage, buttons);
            loadPageButtons();
            cmdPages_Click(1);
        } catch (const std::exception &) {
            // A missing folder or a file in use ends the command; the desk stays as it was.
            return;
        }
    }
    desk_.webRemote->updateWebInterface();
}

void DeskPageTabs::deleteAllPages()
{
    const QString show = desk().currentShowName;
    QStringList tabPages;
    for (size_t i = 1; i < cmdPages.size(); ++i)
        tabPages << cmdPages[i]->toolTip();
    try {
        deskPages::deleteAllPages(show, tabPages);
        desk_.currentPage.clear();
        loadPageButtons();
        if (cmdPages.size() > 1)
            cmdPages_Click(1);
    } catch (const std::exception &) {
        // Every step goes on after an error; what could not be removed stays.
    }
}

} // namespace quill

// Another show over one that plays, on the road's screen: "New" on the top bar while a
// button of the show plays, and the top bar's Load of another show, each pressed where the
// operator sees it; neither leaves anything of the show before in the files, the playbacks
// or the button desk.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "show/DialogConfirm.h"
#include "support/PatchHelpers.h"
#include "support/ScriptedDialogService.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace quill::test {
namespace {

class ShowManagementRoad : public DeskRoadFixture {
protected:
    QString config(const QString &name) const
    {
        return programPath(QStringLiteral("Configurations/") + name);
    }
    // A click where the operator sees the control: shown, on the screen, and nothing over
    // it at the point clicked.
    static void clickSeen(QWidget *control, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(control->isVisible()) << qPrintable(control->objectName()) << " is not shown";
        const QPoint point = at == QPoint(-1, -1) ? control->rect().center() : at;
        QWidget *window = control->window();
        QWidget *hit = window->childAt(control->mapTo(window, point));
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
            << qPrintable(control->objectName()) << " is covered by "
            << (hit ? qPrintable(hit->objectName()) : "nothing of its window");
        ASSERT_TRUE(QRect(QPoint(0, 0), roadScreenSize()).contains(control->mapToGlobal(point)))
            << qPrintable(control->objectName()) << " is off the screen";
        clickAt(control, point);
        QApplication::processEvents();
    }
    // The top bar's Load, the show chosen in its dialog.
    void loadFromTheTopBar(const QString &show)
    {
        dialogs().clearRecord();
        dialogs().ok().file(config(show + QStringLiteral(".QCF")));
        clickSeen(frmTop::instance().cmdTop[3]);
    }
    // The page's tab of the button desk in Playback Mode.
    static void clickTab(frmSequenceShortcuts &buttonDesk, const QString &page)
    {
        for (size_t i = 1; i < buttonDesk.pageTabs->cmdPages.size(); ++i)
            if (buttonDesk.pageTabs->cmdPages[i]->toolTip() == page)
                clickSeen(buttonDesk.pageTabs->cmdPages[i]);
        ASSERT_EQ(buttonDesk.currentPage, page);
    }
    // Pressed on its face where the operator presses a button to play it.
    static void pressButton(frmSequenceShortcuts &buttonDesk, const QString &name)
    {
        int index = 0;
        for (int32_t i = 1; i <= buttonDesk.currentPageButtonCount; ++i)
            if (buttonDesk.buttonName(i) == name)
                index = i;
        ASSERT_GT(index, 0) << "no button " << qPrintable(name);
        clickSeen(buttonDesk.cmdSequence[size_t(index)], QPoint(20, 20));
        ASSERT_EQ(buttonDesk.buttonState(index), QStringLiteral("on"));
    }
};

// "New" while a button of the show plays, the new show named in the save dialog: its
// folder gets no state of the old show's button and nothing says it could not be saved.
TEST_F(ShowManagementRoad, NewWhileAButtonPlaysWritesNoOldButtonStateIntoTheNewShow)
{
    openDesk();
    makeShow(dialogs(), QStringLiteral("Gig"), 2, {});
    ASSERT_TRUE(
        writeLookSequence(QStringLiteral("Gig"), QStringLiteral("Page 1"), QStringLiteral("Wash"), 1, 200));
    ASSERT_NO_FATAL_FAILURE(loadFromTheTopBar(QStringLiteral("Gig")));
    ASSERT_TRUE(desk().showLoadOk);
    frmTop &top = frmTop::instance();
    ASSERT_NO_FATAL_FAILURE(clickSeen(top.cmdPlaybackMode));
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    ASSERT_NO_FATAL_FAILURE(clickTab(buttonDesk, QStringLiteral("Page 1")));
    ASSERT_NO_FATAL_FAILURE(pressButton(buttonDesk, QStringLiteral("Wash")));

    dialogs().clearRecord();
    // The clear asks for the playbacks to be stopped first, and goes on.
    dialogs().ok();
    dialogs().file(config(QStringLiteral("Second.QCF")));
    // While the new show's save dialog waits, the desk's faces are refreshed, as its timers
    // do while a real dialog runs its event loop.
    dialogs().whileShowing([&buttonDesk](const ScriptedDialogService::Shown &) {
        if (desk().currentShowName != QStringLiteral("Gig"))
            buttonDesk.refreshPageOnly();
    });
    ASSERT_NO_FATAL_FAILURE(clickSeen(top.cmdTop[2]));
    DialogConfirm &confirm = DialogConfirm::instance();
    ASSERT_EQ(confirm.Dialoglabel->text(), DialogConfirm::kNewShowQuestion);
    ASSERT_NO_FATAL_FAILURE(clickSeen(confirm.OkButton));
    dialogs().whileShowing({});
    ASSERT_EQ(desk().currentShowName, QStringLiteral("Second"));
    for (const QString &m : dialogs().messages())
        EXPECT_FALSE(m.contains(QStringLiteral("could not be saved"))) << m.toStdString();
    for (const QString &name : {QStringLiteral("newConfiguration"), QStringLiteral("Second")}) {
        const QString status
            = QDir(deskPages::showFolder(name)).filePath(QStringLiteral("shortcutsStatus.ini"));
        EXPECT_EQ(IniFile::readString(
                      status, QStringLiteral("Wash"), QStringLiteral("Page 1"), QStringLiteral("none")),
            QStringLiteral("none"))
            << name.toStdString();
    }
    EXPECT_EQ(buttonDesk.pages, QStringList {QStringLiteral("Page 1")});
    EXPECT_EQ(buttonDesk.currentPageButtonCount, 0);
}

// The top bar's Load while another show plays a button of its desk: the desk shows the
// loaded show's first page, and no playback holds, plays or offers the show before's cues.
TEST_F(ShowManagementRoad, LoadingAnotherShowLeavesNoButtonOrPlaybackOfTheShowBefore)
{
    openDesk();
    makeShow(dialogs(), QStringLiteral("Big"), 10, {});
    ASSERT_TRUE(
        writeLookSequence(QStringLiteral("Big"), QStringLiteral("Stage"), QStringLiteral("Alpha"), 1, 200));
    ASSERT_TRUE(
        writeLookSequence(QStringLiteral("Big"), QStringLiteral("Stage"), QStringLiteral("Beta"), 2, 100));
    makeShow(dialogs(), QStringLiteral("Small"), 6, {});
    ASSERT_TRUE(
        writeLookSequence(QStringLiteral("Small"), QStringLiteral("Looks"), QStringLiteral("Gamma"), 3, 150));
    frmTop &top = frmTop::instance();
    ASSERT_NO_FATAL_FAILURE(loadFromTheTopBar(QStringLiteral("Big")));
    ASSERT_EQ(desk().currentShowName, QStringLiteral("Big"));

    // Playback Mode, the page's tab, Alpha pressed: it plays.
    ASSERT_NO_FATAL_FAILURE(clickSeen(top.cmdPlaybackMode));
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    ASSERT_TRUE(buttonDesk.isVisible());
    ASSERT_NO_FATAL_FAILURE(clickTab(buttonDesk, QStringLiteral("Stage")));
    ASSERT_NO_FATAL_FAILURE(pressButton(buttonDesk, QStringLiteral("Alpha")));

    ASSERT_NO_FATAL_FAILURE(loadFromTheTopBar(QStringLiteral("Small")));
    ASSERT_TRUE(desk().showLoadOk);
    ASSERT_EQ(desk().currentShowName, QStringLiteral("Small"));
    EXPECT_EQ(fixture::instance().iconCount(), 7) << "an icon per fixture of the loaded show";
    ASSERT_EQ(buttonDesk.pages.value(0), QStringLiteral("Looks"));

    // Back in Playback Mode, before any tab is clicked: the loaded show's first page.
    ASSERT_NO_FATAL_FAILURE(clickSeen(top.cmdPlaybackMode));
    QStringList shown;
    for (size_t i = 1; i < buttonDesk.cmdSequence.size(); ++i)
        if (buttonDesk.cmdSequence[i]->isVisible())
            shown << buttonDesk.buttonName(int32_t(i));
    EXPECT_EQ(shown, QStringList {QStringLiteral("Gamma")}) << "the buttons on the desk";
    EXPECT_EQ(buttonDesk.currentPage, QStringLiteral("Looks"));

    const frmPlayBackManager &manager = frmPlayBackManager::instance();
    for (int32_t i = 1; i <= manager.DocumentCount && i < int32_t(manager.playbackWindows.size()); ++i) {
        const frmPlayBackControl *w = manager.playbackWindows[size_t(i)];
        if (!w)
            continue;
        SCOPED_TRACE(w->myPlaybackNumber);
        const QString held = w->returnCurrentSequence(true);
        EXPECT_FALSE(held.contains(QStringLiteral("Alpha")) || held.contains(QStringLiteral("Beta")))
            << held.toStdString();
        EXPECT_EQ(w->cuelist().stepCount(), 0);
        EXPECT_FALSE(w->engine().running());
    }
    EXPECT_FALSE(Main::instance().cmdAllPlaybacks->text().contains(QStringLiteral("Alpha")))
        << Main::instance().cmdAllPlaybacks->text().toStdString();
    for (int i = 0; i < 40; ++i)
        frmPlayBackManager::instance().HiResTimer1_Timer();
    EXPECT_EQ(desk().dmxLevels[1], 0) << "nothing of Alpha on stage";
}

} // namespace
} // namespace quill::test

// The fixture layout and the fixture list as the operator finds them in Programming Mode:
// the list below the layout, keys on either reaching the desk once, and the fixture
// pop-up's "Change Fixture View/Layer" moving the fixture it was opened on.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "platform/ButtonPlus.h"
#include "programming/PanelMenus.h"
#include "show/frmWorkingDialog.h"

#include <QApplication>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace quill::test {
namespace {

class LayoutRoadTest
    : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        patchWashes(1, 4);
        // Programming Mode puts the list away; Tools brings it back.
        showFixtureListFromTools();
    }
    void TearDown() override
    {
        layout::setPopupMenuRunner(nullptr);
        DeskRoadFixture::TearDown();
    }
    // Counts what reaches the desk's keys: the fallback that the panel's desk keys fill.
    void countDeskKeys()
    {
        deskKeys::setFallback([this](int16_t key, int16_t) { downs.push_back(key); },
            [this](int16_t key, int16_t) { ups.push_back(key); });
    }
    static QPoint iconCentre(int n)
    {
        return fixture::pixelRect(fixture::instance().Flable[static_cast<size_t>(n)]).center();
    }
    std::vector<int16_t> downs, ups;
};

TEST_F(LayoutRoadTest, TheListStandsBelowTheLayoutWithARowPerFixture)
{
    fixture &layoutWindow = fixture::instance();
    FixtureList &list = FixtureList::instance();
    const QRect layoutFrame = frameOf(&layoutWindow)->geometry();
    const QRect listFrame = frameOf(&list)->geometry();
    const QSize screen = roadScreenSize();
    EXPECT_GE(listFrame.top(), layoutFrame.bottom()) << "the list does not stand below the layout";
    EXPECT_GE(listFrame.left(), layoutFrame.left());
    // Not a collapsed title bar: a tenth of the screen high at least, a list inside.
    EXPECT_GE(listFrame.height(), screen.height() / 10);
    EXPECT_GE(listFrame.width(), screen.width() / 5);
    EXPECT_GE(list.List1->height(), screen.height() / 15);
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.rowText(3), QStringLiteral("Wash 4"));

    expectReachable(frameOf(&list), QStringLiteral("FixtureList"));
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode")));
}

TEST_F(LayoutRoadTest, ProgrammingModePutsTheListAwayAndToolsBringsItBackWithLocate)
{
    FixtureList &list = FixtureList::instance();
    click(frmTop::instance().cmdProgramingMode);
    QApplication::processEvents();
    ASSERT_FALSE(frameOf(&list)->isVisible()) << "Programming Mode shows the list";

    showFixtureListFromTools();
    ASSERT_TRUE(list.isVisible() && frameOf(&list)->isVisible());
    expectReachable(frameOf(&list), QStringLiteral("FixtureList"));
    EXPECT_TRUE(QRect(QPoint(0, 0), roadScreenSize())
                    .contains(QRect(frameOf(&list)->mapToGlobal(QPoint(0, 0)), frameOf(&list)->size())));

    // Its Locate drives the fixture picked on the layout.
    click(list.cmdLocateFixture);
    ASSERT_TRUE(list.findFixtureMode);
    desk().dmxLevels[1] = 0;
    clickAt(&fixture::instance(), iconCentre(1));
    EXPECT_EQ(desk().dmxLevels[1], 255) << "the located wash's dimmer is not full";
    click(list.cmdLocateFixture);
    EXPECT_EQ(desk().dmxLevels[1], 0);
}

TEST_F(LayoutRoadTest, AKeyOnTheLayoutReachesTheDeskOnce)
{
    countDeskKeys();
    fixture &layoutWindow = fixture::instance();
    clickAt(&layoutWindow, QPoint(layoutWindow.width() - 5, layoutWindow.height() - 5));
    ASSERT_TRUE(layoutWindow.hasFocus());
    QTest::keyClick(&layoutWindow, Qt::Key_F5);
    EXPECT_EQ(downs, std::vector<int16_t> {0x74});
    EXPECT_EQ(ups, std::vector<int16_t> {0x74});
}

TEST_F(LayoutRoadTest, AKeyOnTheFixtureListReachesThePanelOnce)
{
    countDeskKeys();
    FixtureList &list = FixtureList::instance();
    // A press over the disabled list reaches the window, which takes the keys.
    clickAt(list.List1, list.List1->rect().center());
    ASSERT_TRUE(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(downs, std::vector<int16_t> {0x20});
    EXPECT_EQ(ups, std::vector<int16_t> {0x20});
}

TEST_F(LayoutRoadTest, ChangeFixtureViewMovesThePickedFixtureToTheChosenView)
{
    DeskState &d = desk();
    d.fixtureSlotName[1] = QStringLiteral("Stage");
    frmTop::instance().cmdProgramingMode_Click();
    fixture &layoutWindow = fixture::instance();
    QMenu *popup = Main::instance().menus().editfixture;
    bool chosen = false;
    layout::setPopupMenuRunner([&](QMenu &menu, const QPoint &at) {
        ASSERT_EQ(&menu, popup);
        menu.popup(at);
        QMenu *views = menu.findChild<QMenu *>(QStringLiteral("clkChangeLayer"));
        ASSERT_NE(views, nullptr) << "no \"Change Fixture View/Layer\" in the pop-up";
        // The submenu opens from its entry in the pop-up, then its item is clicked.
        const QRect entry = menu.actionGeometry(views->menuAction());
        views->popup(menu.mapToGlobal(entry.topRight()));
        QAction *stage = nullptr;
        for (QAction *a : views->actions())
            if (a->text() == u"Stage")
                stage = a;
        ASSERT_NE(stage, nullptr);
        // Every entry the operator sees does something (hidden entries are the menu's
        // placeholders, never shown).
        QStringList hidden;
        for (QAction *a : menu.actions())
            if (!a->isVisible())
                hidden << menu.title() + QStringLiteral(" > ") + a->text() + QStringLiteral(":");
        const WindowCheckReport report = checkMenuActionsConnected({&menu});
        QStringList problems;
        for (const QString &p : report.problems)
            if (std::none_of(
                    hidden.begin(), hidden.end(), [&p](const QString &h) { return p.startsWith(h); }))
                problems << p;
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
        chooseInOpenMenu(views, stage);
        chosen = true;
    });
    clickAt(&layoutWindow, iconCentre(2));
    clickAt(&layoutWindow, iconCentre(2), Qt::RightButton);
    ASSERT_TRUE(chosen) << "the right click on the selected icon opened no pop-up";
    QApplication::processEvents();
    EXPECT_EQ(d.fixtureView[2], QStringLiteral("Stage"));
    EXPECT_FALSE(layoutWindow.Flable[2].Visible) << "the moved fixture still shows on View 1";
    EXPECT_TRUE(layoutWindow.Flable[1].Visible);
    EXPECT_EQ(d.fixtureView[1], QStringLiteral("View 1"));
}

TEST_F(LayoutRoadTest, ThePleaseWaitBoxNamesEachFixtureRemovedAndGoesWithTheRebuild)
{
    fixture &layoutWindow = fixture::instance();
    QMenu *popup = Main::instance().menus().editfixture;
    // What the box says, each time it puts a text up.
    frmWorkingDialog &box = frmWorkingDialog::instance();
    QStringList said;
    QObject::connect(&box, &WorkingWindow::captionShown, [&said](const QString &text) { said << text; });
    bool boxUpAtTheQuestion = true;
    dialogs().whileShowing(
        [&](const ScriptedDialogService::Shown &) { boxUpAtTheQuestion = frmWorkingDialog::isShown(); });
    layout::setPopupMenuRunner([&](QMenu &menu, const QPoint &at) {
        ASSERT_EQ(&menu, popup);
        menu.popup(at);
        chooseInOpenMenu(&menu, Main::instance().menus().removefixture);
    });
    dialogs().answer(DialogAnswer::Yes);
    clickAt(&layoutWindow, iconCentre(2));
    clickAt(&layoutWindow, iconCentre(2), Qt::RightButton);
    QApplication::processEvents();
    dialogs().whileShowing({});

    EXPECT_EQ(desk().fixtureCount, 3);
    EXPECT_EQ(desk().fixtureAlias[2], QStringLiteral("Wash 3"));
    EXPECT_FALSE(boxUpAtTheQuestion) << "the box comes after the question";
    EXPECT_EQ(
        said, (QStringList {QStringLiteral("Removing: Wash 2"), QStringLiteral("Working.... Please Wait")}));
    EXPECT_FALSE(frmWorkingDialog::isShown()) << "the box goes once the windows are rebuilt";
}

} // namespace
} // namespace quill::test

// The fixture layout and the fixture list as the operator finds them in Programming Mode:
// the list on the layout's lower edge, clear of the programming panel, keys on either reaching the desk once,
// and the fixture pop-up's "Change Fixture View/Layer" moving the fixture it was opened on.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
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

class LayoutRoadTest : public DeskRoadFixture {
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

TEST_F(LayoutRoadTest, TheListStandsInTheLayoutsAreaWithARowPerFixture)
{
    fixture &layoutWindow = fixture::instance();
    FixtureList &list = FixtureList::instance();
    const QRect layoutFrame = frameOf(&layoutWindow)->geometry();
    const QRect listFrame = frameOf(&list)->geometry();
    const QSize screen = roadScreenSize();
    // A few pixels of slack: the list was placed when the layout first stood, before the
    // arrangement gave the layout its last pixel.
    EXPECT_TRUE(layoutFrame.adjusted(-4, -4, 4, 4).contains(listFrame))
        << "the list at " << listFrame.x() << "," << listFrame.y() << " " << listFrame.width() << "x"
        << listFrame.height() << " stands outside the layout's area " << layoutFrame.x() << ","
        << layoutFrame.y() << " " << layoutFrame.width() << "x" << layoutFrame.height();
    EXPECT_GE(listFrame.bottom(), layoutFrame.center().y()) << "on the layout's lower edge";
    // Not a collapsed title bar: a tenth of the screen high at least, a list inside.
    EXPECT_GE(listFrame.height(), screen.height() / 10);
    EXPECT_GE(listFrame.width(), screen.width() / 5);
    EXPECT_GE(list.List1->height(), screen.height() / 15);
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.rowText(3), QStringLiteral("Wash 4"));

    expectReachable(frameOf(&list), QStringLiteral("FixtureList"));
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode")));
}

// Shown from Tools, the list covers none of the programming panel's controls (its fade-time
// slider and check boxes at the right end stand right below the layout), and a click on the
// layout leaves it in sight.
TEST_F(LayoutRoadTest, TheListCoversNoControlOfTheProgrammingPanel)
{
    click(frmTop::instance().cmdProgramingMode);
    QApplication::processEvents();
    showFixtureListFromTools();
    FixtureList &list = FixtureList::instance();
    QWidget *frame = frameOf(&list);
    ASSERT_TRUE(frame->isVisible());
    const QRect listOnScreen(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    Main &panel = Main::instance();
    ASSERT_TRUE(panel.isVisible());
    int controls = 0;
    for (QWidget *control : panel.findChildren<QWidget *>()) {
        if (!control->isVisible() || control->width() <= 0 || control->height() <= 0)
            continue;
        ++controls;
        const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_FALSE(at.intersects(listOnScreen))
            << "covers the panel's " << control->metaObject()->className() << " \""
            << control->objectName().toStdString() << "\" at " << at.x() << "," << at.y();
    }
    EXPECT_GT(controls, 20);

    // A press on the layout's background, then on a fixture: the list stays on top of it.
    fixture &layoutWindow = fixture::instance();
    QTest::mouseClick(&layoutWindow, Qt::LeftButton, {}, QPoint(5, 5));
    clickAt(&layoutWindow, iconCentre(1));
    QApplication::processEvents();
    QWidget *area = frame->parentWidget();
    for (const QPoint &at : {frame->geometry().center(), frame->geometry().topLeft() + QPoint(4, 4)}) {
        QWidget *seen = area->childAt(at);
        EXPECT_TRUE(seen == frame || frame->isAncestorOf(seen))
            << "the list is hidden at " << at.x() << "," << at.y() << " by "
            << (seen ? seen->objectName().toStdString() : "nothing");
    }
}

// A recorded scene shows the current playback's window over the layout, where the list
// stands too (or the operator drags it there): a pick on the layout keeps the list the operator picks with in
// sight, and a click into the playback window brings that one back over it.
TEST_F(LayoutRoadTest, APickOnTheLayoutKeepsTheListAboveTheShownPlaybackWindow)
{
    click(frmTop::instance().cmdProgramingMode);
    QApplication::processEvents();
    RoadRig::selectOnLayout({1});
    click(Main::instance().cmdRecordAndAddScene);
    QApplication::processEvents();
    frmPlayBackControl *playback = nullptr;
    for (frmPlayBackControl *shown : frmPlayBackManager::instance().playbackWindows)
        if (shown && shown->isVisible())
            playback = shown;
    ASSERT_NE(playback, nullptr) << "the recorded scene shows no playback window";
    showFixtureListFromTools();
    FixtureList &list = FixtureList::instance();
    QWidget *frame = frameOf(&list);
    QWidget *playbackFrame = frameOf(playback);
    ASSERT_TRUE(frame->isVisible());
    // Where the new window stands beside the list, the operator drags it over the list's top.
    if (!frame->geometry().intersects(playbackFrame->geometry())) {
        const QPoint onTitle(playbackFrame->width() / 3, 8);
        dragBy(*playbackFrame, onTitle, frame->geometry().topLeft() + QPoint(20, 20) - playbackFrame->pos());
        QApplication::processEvents();
    }
    ASSERT_TRUE(frame->geometry().intersects(playbackFrame->geometry()))
        << "the two stand apart: nothing to keep above";
    const QRect common = frame->geometry().intersected(playbackFrame->geometry());
    QWidget *area = frame->parentWidget();
    const auto seenAt = [&](QPoint at) {
        QWidget *seen = area->childAt(at);
        return seen == frame || frame->isAncestorOf(seen) ? frame : seen;
    };

    clickAt(&fixture::instance(), iconCentre(2));
    QApplication::processEvents();
    EXPECT_TRUE(list.rowSelected(1));
    EXPECT_EQ(seenAt(common.center()), frame) << "the pick hid the list under the playback window";
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("ListAbovePlayback")));

    // The operator's click into the playback window's own part brings it to the front.
    const QPoint inPlayback = playback->mapFrom(area, common.center());
    clickAt(playback, inPlayback);
    QApplication::processEvents();
    EXPECT_NE(seenAt(common.center()), frame) << "the clicked playback window stays under the list";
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

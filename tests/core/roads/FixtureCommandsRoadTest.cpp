// The commands an operator gives on the layout's fixtures: a right click on a selected icon
// opens the fixture pop-up, whose entries copy and paste a fixture's look, rename and remove
// fixtures; a right click on an empty spot opens the Groups pop-up, whose entries make a
// group of the selection and choose it again.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/frmFixtureProperties.h"
#include "layout/FixtureClipboard.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "programming/PanelFixtureCommands.h"
#include "programming/PanelMenus.h"
#include "show/Dialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace quill::test {
namespace {

// The tests' shared way of working a pop-up menu. A menu runner and the queued dialog answers have
// to be in place before the click, because the runner walks the menu while the click is being
// handled and the boxes that the chosen entry opens take their answers from the queue. A test
// therefore goes: arm the runner, queue the answers, click, then check the desk.
class FixtureCommandsRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        // Five washes of six channels each, so wash n starts at channel 6 * (n - 1) + 1: wash 3 at
        // 13, wash 4 at 19, wash 5 at 25. The channel numbers in the tests below rest on this.
        patchWashes(1, 5); // dimmer, pan, tilt, red, green, blue: channels 1-6, 7-12, ...
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
        // Drops whatever the set-up put on record, so a test that compares the whole message list
        // sees only what its own commands said.
        dialogs().clearRecord();
    }
    void TearDown() override
    {
        // The runner made by choose() holds a pointer to this test object, so it is taken out
        // before the object goes away; a menu opened later would otherwise call into a dead test.
        layout::setPopupMenuRunner(nullptr);
        DeskRoadFixture::TearDown();
    }
    // Works out the place from the icon's rectangle at each call, in the layout window's own
    // coordinates. Icons are indexed by fixture number, counted from 1.
    static QPoint iconCentre(int n)
    {
        return fixture::pixelRect(fixture::instance().Flable[static_cast<size_t>(n)]).center();
    }
    // The entry of an open menu whose object name (or, for a submenu, whose menu's object
    // name) is name.
    static QAction *entryOf(QMenu *menu, const QString &name)
    {
        // Looks through one menu level only; choose() goes deeper by calling it again on the
        // submenu. Plain entries have no submenu, hence the test of a->menu() before its name is
        // read. Returns null when nothing matches, which callers assert on before using the entry.
        for (QAction *a : menu->actions()) {
            if (a->objectName() == name || (a->menu() && a->menu()->objectName() == name))
                return a;
        }
        return nullptr;
    }
    // Makes the next pop-up choose the entries named by path (submenus opened from their
    // entries); shot names a picture of the open pop-up written to the build folder.
    void choose(const QStringList &path, const QString &shot = {})
    {
        // path and shot are captured by value because the runner runs after choose() has returned.
        // It is not used up by one menu: it stays in force until another runner replaces it or
        // TearDown clears it.
        layout::setPopupMenuRunner([this, path, shot](QMenu &menu, const QPoint &at) {
            opened = menu.objectName();
            menu.popup(at);
            QMenu *open = &menu;
            for (int i = 0; i < path.size(); ++i) {
                // A failed ASSERT in here leaves only the runner, not the test: the failure is
                // recorded and the test goes on after its click.
                QAction *entry = entryOf(open, path[i]);
                ASSERT_NE(entry, nullptr)
                    << qPrintable(path[i]) << " is not in " << qPrintable(open->title());
                ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << qPrintable(path[i]);
                // Every name but the last must be a submenu. With {"clkCopy", "copyfixturescene"},
                // i = 0 opens the submenu and moves on to it, and i = 1 falls through to the
                // choice.
                if (i + 1 < path.size()) {
                    ASSERT_NE(entry->menu(), nullptr) << qPrintable(path[i]);
                    // actionGeometry() is in the menu's coordinates while popup() wants screen
                    // coordinates, so the entry's top right corner is mapped before the submenu is
                    // opened beside it.
                    const QRect place = open->actionGeometry(entry);
                    entry->menu()->popup(open->mapToGlobal(place.topRight()));
                    open = entry->menu();
                    continue;
                }
                // The picture has to come before the choice, while the menus still stand open.
                if (!shot.isEmpty())
                    saveWindowShot(&menu, roadShotName(shot));
                chooseInOpenMenu(open, entry);
            }
            QApplication::processEvents();
        });
    }
    // A left click selects the icon alone, the right click on it opens the fixture pop-up.
    void rightClickFixture(int n)
    {
        fixture &layoutWindow = fixture::instance();
        clickAt(&layoutWindow, iconCentre(n));
        clickAt(&layoutWindow, iconCentre(n), Qt::RightButton);
        QApplication::processEvents();
    }
    // Object name of the last pop-up handled by a runner from choose(). Runners written out in a
    // test do not set it.
    QString opened;
};

TEST_F(FixtureCommandsRoadTest, ALookCopiedFromOneWashIsPastedOntoAnother)
{
    // A different level on each channel, 20, 40, 60, 80, 100, 120, so a value pasted to the wrong
    // place shows up.
    DeskState &d = desk();
    for (int c = 1; c <= 6; ++c)
        d.dmxLevels[c] = 20 * c;

    choose(
        {QStringLiteral("clkCopy"), QStringLiteral("copyfixturescene")}, QStringLiteral("FixturePopupCopy"));
    rightClickFixture(1);
    EXPECT_EQ(opened, QStringLiteral("editfixture"));
    EXPECT_EQ(
        Main::instance().fixtureCommands->fixtureClipboard().copiedProfileSlot(), d.fixtureProfileSlot[1]);

    choose({QStringLiteral("clkPaste"), QStringLiteral("pastefixscenewopanandtilt")},
        QStringLiteral("FixturePopupPaste"));
    rightClickFixture(3);
    EXPECT_TRUE(dialogs().messages().empty());
    // Channels 13-18 are wash 3: its dimmer and colours take the copied levels, not its
    // pan and tilt.
    EXPECT_EQ(d.dmxLevels[13], 20);
    // Pan and tilt stay at 0 although wash 1 had 40 and 60 there; the chosen entry leaves these
    // two out.
    EXPECT_EQ(d.dmxLevels[14], 0);
    EXPECT_EQ(d.dmxLevels[15], 0);
    // Channel 16 is wash 3's fourth, red, so it takes channel 4's level: 20 * 4 = 80. Channel 18
    // is its sixth, blue: 20 * 6 = 120.
    EXPECT_EQ(d.dmxLevels[16], 80);
    EXPECT_EQ(d.dmxLevels[18], 120);
    // The paste must reach the programming as well as the output: playback 1 gives the pasted
    // level back for its current step and is recorded as the channel's owner.
    const int32_t step = frmPlayBackManager::instance().thecurrentStep(1);
    EXPECT_EQ(frmPlayBackManager::instance().sendChaserValueFromPlayback(16, step, 1), 80);
    EXPECT_EQ(d.channelOwnerPlayback[16], 1);
}

TEST_F(FixtureCommandsRoadTest, RemovingAFixtureFromThePopupRenumbersAndLeavesNothingSelected)
{
    DeskState &d = desk();
    d.groupNames[1] = QStringLiteral("Mixed");
    // A group's members are fixture numbers in one string, each followed by a comma. Numbers 1, 2
    // and 4 cover the three cases of removing fixture 2: one below it, the fixture itself, and one
    // above it.
    d.groupMembers[1] = QStringLiteral("1,2,4,");
    choose({QStringLiteral("removefixture")});
    dialogs().answer(DialogAnswer::Yes);
    rightClickFixture(2);
    ASSERT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): Wash 2")});
    EXPECT_EQ(d.fixtureCount, 4);
    // The fixtures above the gap move down one number but keep their channels: Wash 3 is now
    // fixture 2 and still starts at 13. Channels 7 onward, which the removed wash held, are not
    // filled by a neighbour.
    EXPECT_EQ(d.fixtureAlias[2], QStringLiteral("Wash 3"));
    EXPECT_EQ(d.fixtureStartChannel[2], 13);
    EXPECT_EQ(d.channelAttribute[7], QStringLiteral("none"));
    // From "1,2,4,": 1 stays, 2 is dropped, and 4 becomes 3 because that fixture was renumbered.
    EXPECT_EQ(d.groupMembers[1], QStringLiteral("1,3,"));
    fixture &layoutWindow = fixture::instance();
    for (int i = 1; i <= layoutWindow.lastIconNumber(); ++i)
        EXPECT_FALSE(layoutWindow.Flable[static_cast<size_t>(i)].isSelected()) << i;
    EXPECT_EQ(FixtureList::instance().rowCount(), 4);
    EXPECT_EQ(FixtureList::instance().selectedRowCount(), 0);
    // With no fixture selected, the current profile slot goes back to 0.
    EXPECT_EQ(d.currentFixtureProfileSlot, 0);
}

TEST_F(FixtureCommandsRoadTest, RenameFixtureOpensTheNamingDialogWhoseEnterRenames)
{
    DeskState &d = desk();
    choose({QStringLiteral("renamefixture")});
    rightClickFixture(4);
    Dialog &dialog = Dialog::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Fixture Name"));
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("Wash 4"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("RenameFixture")));
    // The old name stands selected: typing replaces it. A name another fixture has is
    // refused and the dialog stays.
    dialogs().ok();
    // "Wash 1" belongs to fixture 1, so Return must bring the refusal; the OK queued above answers
    // that box.
    QTest::keyClicks(dialog.Text1, QStringLiteral("Wash 1"));
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(
            "Each fixture must have a unique name, Please try different name, name already taken.")});
    ASSERT_TRUE(dialog.isVisible());
    // The dialog is still open after the refusal, so its text is selected by hand; the new name
    // then replaces it instead of being typed into it.
    dialog.Text1->selectAll();
    QTest::keyClicks(dialog.Text1, QStringLiteral("Truss Left"));
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d.fixtureAlias[4], QStringLiteral("Truss Left"));
    // The name is kept in several places and all must follow the rename: the fixture's alias, the
    // label on its channels (19 is wash 4's first) and the icon on the layout.
    EXPECT_EQ(d.channelFixtureLabel[19], QStringLiteral("Truss Left"));
    EXPECT_EQ(fixture::instance().Flable[4].myFixtureName, QStringLiteral("Truss Left"));
    EXPECT_TRUE(d.showChanged);
}

TEST_F(FixtureCommandsRoadTest, AGroupMadeFromTheSelectionIsChosenAgainFromTheGroupsMenu)
{
    DeskState &d = desk();
    fixture &layoutWindow = fixture::instance();
    // Washes 2 and 4 selected by clicks, the second with Ctrl.
    clickAt(&layoutWindow, iconCentre(2));
    // Ctrl adds wash 4 to the selection; a plain click would leave it selected alone.
    QTest::mouseClick(&layoutWindow, Qt::LeftButton, Qt::ControlModifier, iconCentre(4));
    // The fixture list's right click opens the Groups pop-up over the selection as it is.
    FixtureList &list = FixtureList::instance();
    // The list and the frame around it are both shown first, so that the right click lands on a
    // window that is on the screen.
    list.show();
    frameOf(&list)->show();
    QApplication::processEvents();
    choose({QStringLiteral("creategroup")}, QStringLiteral("GroupsPopup"));
    dialogs().text(QStringLiteral("Evens"));
    clickAt(list.List1, list.List1->rect().center(), Qt::RightButton);
    EXPECT_EQ(opened, QStringLiteral("groupselect"));
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text,
        QStringLiteral("This will create a fixture group for the fixtures currently selected"));
    ASSERT_EQ(d.groupNames[1], QStringLiteral("Evens"));
    // Fixture numbers 2 and 4 in the form the desk stores, with a comma after each one.
    EXPECT_EQ(d.groupMembers[1], QStringLiteral("2,4,"));
    EXPECT_TRUE(d.showChanged);

    // A right click on an empty spot of the layout clears the selection and opens the
    // Groups pop-up, where the group is chosen again.
    const QPoint empty(layoutWindow.width() - 5, layoutWindow.height() - 5);

    // Finds the group by its caption, since entryOf() goes by object name and so choose() cannot
    // look for "Evens".
    layout::setPopupMenuRunner([](QMenu &menu, const QPoint &at) {
        menu.popup(at);
        QAction *group = nullptr;
        for (QAction *a : menu.actions())
            if (a->text() == u"Evens")
                group = a;
        ASSERT_NE(group, nullptr);
        chooseInOpenMenu(&menu, group);
        QApplication::processEvents();
    });
    // Only the press: the open pop-up takes the release, as a menu on the screen does.
    QTest::mousePress(&layoutWindow, Qt::RightButton, Qt::NoModifier, empty);
    // The selection is read from the icons themselves, so it shows what the menu choice did on the
    // layout, not just what the menu has marked.
    std::vector<int> selected;
    for (int i = 1; i <= 5; ++i)
        if (layoutWindow.Flable[static_cast<size_t>(i)].isSelected())
            selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int> {2, 4}));
    EXPECT_TRUE(Main::instance().selectgroup[1]->isChecked());
    EXPECT_EQ(FixtureList::instance().selectedRowCount(), 2);
}

TEST_F(FixtureCommandsRoadTest, TheSoloEntrySwitchesTheFixtureAndTheDetailsOpenBesideAndFollowARename)
{
    DeskState &d = desk();
    choose({QStringLiteral("spotlightModeClick")});
    rightClickFixture(2);
    // Wash 2 is channels 7 to 12. Its neighbours 6 and 13 are checked too, so a range one channel
    // too wide would fail.
    for (int c = 7; c <= 12; ++c)
        EXPECT_TRUE(d.spotlightChannel[c]) << c;
    EXPECT_FALSE(d.spotlightChannel[6]);
    EXPECT_FALSE(d.spotlightChannel[13]);

    // The next opening shows the mark; choosing the entry again takes the fixture out.
    bool marked = false;
    // The mark is read before the entry is chosen, because choosing it switches the state. The
    // variable is captured by reference and outlives the click that runs this.
    layout::setPopupMenuRunner([&](QMenu &menu, const QPoint &at) {
        menu.popup(at);
        QAction *solo = entryOf(&menu, QStringLiteral("spotlightModeClick"));
        ASSERT_NE(solo, nullptr);
        marked = solo->isChecked();
        chooseInOpenMenu(&menu, solo);
        QApplication::processEvents();
    });
    rightClickFixture(2);
    EXPECT_TRUE(marked);
    for (int c = 7; c <= 12; ++c)
        EXPECT_FALSE(d.spotlightChannel[c]) << c;

    choose({QStringLiteral("clkeditFixtureproperties")});
    rightClickFixture(3);
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    EXPECT_EQ(details.myFixtureProfileClass, QStringLiteral("Profile Definition: Wash"));
    EXPECT_EQ(details.myFixtureName, QStringLiteral("Fixture Name: Wash 3"));
    EXPECT_EQ(details.myFixtureNumber, 3);
    // Wash 3 starts at 6 * 2 + 1 = 13.
    EXPECT_EQ(details.myStartChannel, 13);
    EXPECT_LE(details.frameGeometry().right(), fixture::instance().mapToGlobal(QPoint(0, 0)).x() + 1)
        << "the details stand left of the layout";
    saveWindowShot(&details, roadShotName(QStringLiteral("FixtureDetails")));

    // Renamed from the pop-up while its details stand open, they name it anew.
    choose({QStringLiteral("renamefixture")});
    rightClickFixture(3);
    Dialog &dialog = Dialog::instance();
    ASSERT_TRUE(dialog.isVisible());
    // No selectAll() is needed here: the dialog has just opened with the old name selected, so
    // typing replaces it.
    QTest::keyClicks(dialog.Text1, QStringLiteral("Apron"));
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d.fixtureAlias[3], QStringLiteral("Apron"));
    // The details window was not opened again after the rename; its label has to change while it
    // stands open.
    EXPECT_EQ(details.lblFixturealias->text(), QStringLiteral("Fixture Name: Apron"));
}

TEST_F(FixtureCommandsRoadTest, ASequenceCopiedFromOneWashIsPastedOntoAnotherFromStepOne)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    frmPlayBackControl *playback = manager.playbackWithNumber(1);
    ASSERT_NE(playback, nullptr);
    desk().currentPlayback = 1;
    playback->cuelist().setStepCount(3);
    int32_t stepRows = 4;
    playback->reDimForStepCount(0, stepRows);
    // The level tells step and channel apart: step 1 holds 11 to 16, step 2 holds 21 to 26, step 3
    // holds 31 to 36. A paste shifted by a step or a channel cannot pass by chance.
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 6; ++c)
            manager.recieveChaserValueData(c, s, 10 * s + c, 1);
    ASSERT_EQ(manager.getMaxSteps(1), 3);

    choose({QStringLiteral("clkCopy"), QStringLiteral("copyfixturesequence")});
    rightClickFixture(1);
    choose({QStringLiteral("clkPaste"), QStringLiteral("pastefixturesequence")});
    // No declines to start at the current step, so the sequence goes in from step 1.
    dialogs().answer(DialogAnswer::No);
    rightClickFixture(5);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Would you like to paste Sequence starting on current step?")});
    // Wash 5 is channels 25-30.
    for (int s = 1; s <= 3; ++s)
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(playback->cuelist().level(24 + p, s), 10 * s + p) << "step " << s << " position " << p;
    // The pasted steps go into the three that exist; none are added after them.
    EXPECT_EQ(manager.getMaxSteps(1), 3);
    EXPECT_EQ(desk().dmxLevels[25], 0) << "a sequence paste leaves the output";
}

TEST_F(FixtureCommandsRoadTest, AGroupIsRenamedAndDeletedFromTheGroupsMenu)
{
    DeskState &d = desk();
    d.groupNames[1] = QStringLiteral("Front");
    d.groupMembers[1] = QStringLiteral("1,2,");
    d.groupNames[2] = QStringLiteral("Back");
    d.groupMembers[2] = QStringLiteral("4,5,");
    // The groups above were written straight into the desk, so this call comes before any menu is
    // asked for them by caption.
    Main::instance().loadsyncmem();
    fixture &layoutWindow = fixture::instance();
    const QPoint empty(layoutWindow.width() - 5, layoutWindow.height() - 5);
    // The group's item in a submenu of the Groups pop-up, by its caption.
    auto chooseGroupIn = [](const QString &submenu, const QString &group) {
        // Both names are captured by value, since the runner is called only at the mouse press,
        // after this helper has returned.
        layout::setPopupMenuRunner([submenu, group](QMenu &menu, const QPoint &at) {
            menu.popup(at);
            QAction *entry = entryOf(&menu, submenu);
            ASSERT_NE(entry, nullptr) << qPrintable(submenu);
            ASSERT_TRUE(entry->isEnabled());
            entry->menu()->popup(menu.mapToGlobal(menu.actionGeometry(entry).topRight()));
            // Group items are matched by caption, so the rename and the delete below each ask for
            // the name the group bears at that moment: "Front" first, then "Apron".
            QAction *item = nullptr;
            for (QAction *a : entry->menu()->actions())
                if (a->text() == group)
                    item = a;
            ASSERT_NE(item, nullptr) << qPrintable(group);
            chooseInOpenMenu(entry->menu(), item);
            QApplication::processEvents();
        });
    };

    // Cleared so that the check after the command proves the rename itself marked the show as
    // changed. The same is done before the delete.
    d.showChanged = false;
    chooseGroupIn(QStringLiteral("renameGroup"), QStringLiteral("Front"));
    dialogs().text(QStringLiteral("Apron"));
    QTest::mousePress(&layoutWindow, Qt::RightButton, Qt::NoModifier, empty);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Enter New Group Name"));
    EXPECT_EQ(d.groupNames[1], QStringLiteral("Apron"));
    EXPECT_TRUE(d.showChanged);

    d.showChanged = false;
    dialogs().clearRecord();
    chooseGroupIn(QStringLiteral("deleteGroup"), QStringLiteral("Apron"));
    dialogs().answer(DialogAnswer::Yes);
    QTest::mousePress(&layoutWindow, Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(" Are you sure you would like to delete the Group Apron")});
    // Deleting closes the gap: "Back" moves from slot 2 to slot 1 together with its members
    // "4,5,", and slot 2 is left empty.
    EXPECT_EQ(d.groupNames[1], QStringLiteral("Back"));
    EXPECT_EQ(d.groupMembers[1], QStringLiteral("4,5,"));
    EXPECT_TRUE(d.groupNames[2].isEmpty());
    EXPECT_TRUE(d.showChanged);
    // The menu's group items must follow the move at once, or an item would name one group and
    // stand in the slot of another.
    EXPECT_EQ(Main::instance().selectgroup[1]->text(), QStringLiteral("Back"));
    EXPECT_TRUE(Main::instance().selectgroup[2]->text().isEmpty());
}

} // namespace
} // namespace quill::test

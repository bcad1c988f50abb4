// The patch list and the fixture details as the operator reaches them: the panel's
// "Patch List" and a click on a row; a double click on an icon and the DIP switches; the
// start address button into the patch dialog.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/NewWhat.h"
#include "fixtures/frmFixtureProperties.h"
#include "fixtures/frmPatchList.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/Dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace quill::test {
namespace {

class ROAD_SUITE(PatchRoadTest)
    : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        patchWashes(1, 4);
    }
    static QPoint iconCentre(int n)
    {
        return fixture::pixelRect(fixture::instance().Flable[static_cast<size_t>(n)]).center();
    }
    static std::vector<int> selectedFixtures()
    {
        std::vector<int> out;
        const fixture &w = fixture::instance();
        for (int i = 1; i <= desk().fixtureCount; ++i)
            if (w.Flable[static_cast<size_t>(i)].isSelected())
                out.push_back(i);
        return out;
    }
};

// The patch road from the profile editor, which the top bar's "Patch" opens: the desk's own
// profiles in the library panel, "Select Current Fixture to Patch", then the patch
// dialog's boxes and "Load / Patch Fixtures".
class ROAD_SUITE(PatchFromTheLibraryTest)
    : public DeskRoadFixture { };

TEST_F(ROAD_SUITE(PatchFromTheLibraryTest), AProfileOfTheLibraryIsPatchedThroughThePatchDialog)
{
    const QString shipped = QStringLiteral(QUILL_ROAD_RESOURCES "/Fixtures/Quillmora/Quillmora RGB Par.FIX");
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Fixtures/Quillmora"))));
    ASSERT_TRUE(
        QFile::copy(shipped, programPath(QStringLiteral("Fixtures/Quillmora/Quillmora RGB Par.FIX"))));
    openDesk();
    Light_Editor &editor = Light_Editor::instance();
    editor.show();
    QApplication::processEvents();

    // The manufacturer from the drop-down, the profile from the list, then the patch button.
    QMenu *makers = editor.cmdSelectManufacturer->menu();
    ASSERT_NE(makers, nullptr);
    makers->popup(
        editor.cmdSelectManufacturer->mapToGlobal(editor.cmdSelectManufacturer->rect().bottomLeft()));
    QAction *quillmora = nullptr;
    for (QAction *a : makers->actions())
        if (a->text().contains(QStringLiteral("Quillmora")))
            quillmora = a;
    ASSERT_NE(quillmora, nullptr) << "the library lists no Quillmora profiles";
    chooseInOpenMenu(makers, quillmora);
    QListWidget *profiles = editor.fileFixture;
    const QList<QListWidgetItem *> found
        = profiles->findItems(QStringLiteral("Quillmora RGB Par"), Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    clickAt(profiles->viewport(), profiles->visualItemRect(found.front()).center());
    ASSERT_TRUE(editor.cmdLoadIT->isEnabled());
    click(editor.cmdLoadIT);
    QApplication::processEvents();

    NewWhat &dialog = NewWhat::instance();
    ASSERT_TRUE(dialog.isVisible()) << "the patch dialog did not open";
    EXPECT_EQ(dialog.myState, 0);
    expectReachable(&dialog, QStringLiteral("NewWhat, patch"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("NewWhat-patch")));
    for (auto [box, text] :
        {std::pair {dialog.Text1[0], QStringLiteral("10")}, {dialog.Text1[1], QStringLiteral("3")}}) {
        // The typed text replaces the box's: an empty box would already be checked.
        click(box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    ASSERT_TRUE(dialog.newOKbutton->isEnabled()) << "channels 10 on are free, yet the patch button is off";
    dialogs().answer(DialogAnswer::No); // no automatic groups
    dialogs().answer(DialogAnswer::Ok); // what was loaded
    click(dialog.newOKbutton);
    QApplication::processEvents();

    DeskState &d = desk();
    ASSERT_EQ(d.fixtureCount, 3);
    const int channels = d.profile(d.fixtureProfileSlot[1]).ChannelsUsed;
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(d.fixtureStartChannel[f], 10 + (f - 1) * channels);
        EXPECT_TRUE(fixture::instance().Flable[static_cast<size_t>(f)].Visible);
    }
    EXPECT_EQ(FixtureList::instance().rowCount(), 3);
}

TEST_F(ROAD_SUITE(PatchRoadTest), ARowClickInThePatchListSelectsThatFixture)
{
    Main::instance().menus().clkPatchList->trigger();
    frmPatchDetails &patchList = frmPatchDetails::instance();
    ASSERT_TRUE(patchList.isVisible());
    QTableWidget *grid = patchList.msflexgrindPatchList;
    for (int row : {3, 1}) {
        SCOPED_TRACE(row);
        const QRect cell = grid->visualItemRect(grid->item(row, 1));
        clickAt(grid->viewport(), cell.center());
        EXPECT_EQ(selectedFixtures(), std::vector<int> {row});
        EXPECT_EQ(desk().currentFixtureNumber, row);
        EXPECT_TRUE(FixtureList::instance().rowSelected(row - 1));
        EXPECT_EQ(FixtureList::instance().selectedRowCount(), 1);
    }
    expectReachable(&patchList, QStringLiteral("frmPatchDetails"));
    saveWindowShot(&patchList, roadShotName(QStringLiteral("frmPatchDetails-selected")));
}

TEST_F(ROAD_SUITE(PatchRoadTest), ADoubleClickOnAnIconShowsItsStartAddressOnTheDipSwitches)
{
    // Wash 3 starts at channel 13: switches 1, 3 and 4 on (1 + 4 + 8).
    fixture &layoutWindow = fixture::instance();
    QTest::mouseDClick(&layoutWindow, Qt::LeftButton, Qt::NoModifier, iconCentre(3));
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    EXPECT_EQ(details.lblStartChannel->text(), QStringLiteral("Start Channel: 13   Universe: 1"));
    EXPECT_EQ(details.cmdStartChannel->text(), details.lblStartChannel->text());
    EXPECT_EQ(details.lblFixturealias->text(), QStringLiteral("Fixture Name: Wash 3"));
    std::vector<int> on;
    for (int i = 1; i <= frmFixtureProperties::kSwitches; ++i)
        if (details.switchOn(i))
            on.push_back(i);
    EXPECT_EQ(on, (std::vector<int> {1, 3, 4}));
    expectReachable(&details, QStringLiteral("frmFixtureProperties"));
    saveWindowShot(&details, roadShotName(QStringLiteral("frmFixtureProperties-13")));

    // Its right edge at the layout's left edge, on the screen.
    const QPoint layoutCorner = layoutWindow.mapToGlobal(QPoint(0, 0));
    EXPECT_LE(details.frameGeometry().right(), layoutCorner.x());
    EXPECT_GE(details.frameGeometry().left(), 0);
}

TEST_F(ROAD_SUITE(PatchRoadTest), TheAliasLabelRenamesTheFixtureThroughTheNamingDialog)
{
    QTest::mouseDClick(&fixture::instance(), Qt::LeftButton, Qt::NoModifier, iconCentre(3));
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    clickAt(details.lblFixturealias, details.lblFixturealias->rect().center());
    Dialog &naming = Dialog::instance();
    ASSERT_TRUE(naming.isVisible()) << "the alias label opened no naming dialog";
    EXPECT_EQ(naming.Text1->text(), QStringLiteral("Wash 3"));
    QTest::keyClicks(naming.Text1, QStringLiteral("Front Wash"));
    QTest::keyClick(naming.Text1, Qt::Key_Return);
    EXPECT_EQ(desk().fixtureAlias[3], QStringLiteral("Front Wash"));
    EXPECT_EQ(FixtureList::instance().rowText(2), QStringLiteral("Front Wash"));
}

TEST_F(ROAD_SUITE(PatchRoadTest), TheStartAddressButtonOpensThePatchDialogOnTheFixturesChannels)
{
    QTest::mouseDClick(&fixture::instance(), Qt::LeftButton, Qt::NoModifier, iconCentre(2));
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    click(details.cmdStartChannel);
    EXPECT_FALSE(details.isVisible());
    NewWhat &dialog = NewWhat::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.myState, 1);
    expectReachable(&dialog, QStringLiteral("NewWhat"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("NewWhat-fixture2")));
}

} // namespace
} // namespace quill::test

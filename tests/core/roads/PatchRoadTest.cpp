// The patch list and the fixture details as the operator reaches them: the panel's
// "Patch List" and a click on a row; a double click on an icon and the DIP switches; the
// start address button into the patch dialog.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/NewWhat.h"
#include "fixtures/frmFixtureProperties.h"
#include "fixtures/frmPatchList.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/Dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace quill::test {
namespace {

class PatchRoadTest : public DeskRoadFixture {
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
class PatchFromTheLibraryTest : public DeskRoadFixture {
protected:
    // The shipped par installed, the desk opened, and the patch dialog opened on the par
    // from the profile editor's library: the manufacturer from the drop-down, the profile
    // from the list, then the patch button.
    void openPatchDialogOnThePar()
    {
        const QString shipped
            = QStringLiteral(QUILL_ROAD_RESOURCES "/Fixtures/Quillmora/Quillmora RGB Par.FIX");
        ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Fixtures/Quillmora"))));
        ASSERT_TRUE(
            QFile::copy(shipped, programPath(QStringLiteral("Fixtures/Quillmora/Quillmora RGB Par.FIX"))));
        openDesk();
        Light_Editor &editor = Light_Editor::instance();
        editor.show();
        QApplication::processEvents();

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
        ASSERT_TRUE(NewWhat::instance().isVisible()) << "the patch dialog did not open";
    }

    // The typed text replaces the box's: an empty box would already be checked.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        click(box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(PatchFromTheLibraryTest, AProfileOfTheLibraryIsPatchedThroughThePatchDialog)
{
    ASSERT_NO_FATAL_FAILURE(openPatchDialogOnThePar());
    NewWhat &dialog = NewWhat::instance();
    EXPECT_EQ(dialog.myState, 0);
    expectReachable(&dialog, QStringLiteral("NewWhat, patch"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("NewWhat-patch")));
    typeInto(dialog.Text1[0], QStringLiteral("10"));
    typeInto(dialog.Text1[1], QStringLiteral("3"));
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

TEST_F(PatchFromTheLibraryTest, AMatrixPatchedFromPlaybackModeShowsItsViewInProgrammingMode)
{
    ASSERT_NO_FATAL_FAILURE(openPatchDialogOnThePar());
    frmTop &top = frmTop::instance();
    click(top.cmdPlaybackMode);
    ASSERT_FALSE(top.inProgrammingMode());
    NewWhat &dialog = NewWhat::instance();
    typeInto(dialog.Text1[0], QStringLiteral("100"));
    typeInto(dialog.txtX, QStringLiteral("2"));
    typeInto(dialog.txtY, QStringLiteral("2"));
    ASSERT_TRUE(dialog.chkMatrix->isChecked());
    typeInto(dialog.txtMatrixName, QStringLiteral("Wall"));
    dialogs().answer(DialogAnswer::No); // no automatic groups
    dialogs().answer(DialogAnswer::Ok); // what was loaded
    click(dialog.newOKbutton);
    QApplication::processEvents();

    ASSERT_EQ(desk().fixtureCount, 4);
    EXPECT_TRUE(top.inProgrammingMode());
    EXPECT_EQ(top.cmdLayers[1]->text(), QStringLiteral("Wall"));
    EXPECT_TRUE(top.cmdLayers[1]->isVisible());
}

// The faults: letters typed into "how many" were answered with "Please add More Universes
// to Patch This Amount Of Fixtures:", and the arrows beside the boxes did nothing on a click.
TEST_F(PatchFromTheLibraryTest, TheCountBoxTakesDigitsOnlyAndTheArrowsStepTheBoxes)
{
    ASSERT_NO_FATAL_FAILURE(openPatchDialogOnThePar());
    NewWhat &dialog = NewWhat::instance();
    dialogs().clearRecord();
    typeInto(dialog.Text1[0], QStringLiteral("10"));
    typeInto(dialog.Text1[1], QStringLiteral("2x y-"));
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("2")) << "the letters are refused in the box";
    EXPECT_TRUE(dialogs().messages().empty()) << "and nothing is said";
    EXPECT_TRUE(dialog.newOKbutton->isEnabled());

    // The count's arrows: two clicks up, one down; down stops at one fixture.
    click(dialog.UpDown1->up);
    click(dialog.UpDown1->up);
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("4"));
    click(dialog.UpDown1->down);
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("3"));
    for (int i = 0; i < 4; ++i)
        click(dialog.UpDown1->down);
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("1"));
    click(dialog.UpDown1->up);
    click(dialog.UpDown1->up);
    EXPECT_EQ(dialog.Text1[1]->text(), QStringLiteral("3"));

    // The start channel's arrows; the patch then goes where they put it.
    click(dialog.UpDown2->up);
    click(dialog.UpDown2->up);
    click(dialog.UpDown2->down);
    EXPECT_EQ(dialog.Text1[0]->text(), QStringLiteral("11"));
    EXPECT_TRUE(dialog.newOKbutton->isEnabled());
    EXPECT_TRUE(dialogs().messages().empty());
    saveWindowShot(&dialog, roadShotName(QStringLiteral("NewWhat-arrows")));

    dialogs().answer(DialogAnswer::No); // no automatic groups
    dialogs().answer(DialogAnswer::Ok); // what was loaded
    click(dialog.newOKbutton);
    QApplication::processEvents();
    DeskState &d = desk();
    ASSERT_EQ(d.fixtureCount, 3);
    const int channels = d.profile(d.fixtureProfileSlot[1]).ChannelsUsed;
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(d.fixtureStartChannel[f], 11 + (f - 1) * channels) << f;
}

TEST_F(PatchRoadTest, ARowClickInThePatchListSelectsThatFixture)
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

TEST_F(PatchRoadTest, ADoubleClickOnAnIconShowsItsStartAddressOnTheDipSwitches)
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

TEST_F(PatchRoadTest, ClosingTheFixtureDetailsBringsTheDeskToProgrammingMode)
{
    QTest::mouseDClick(&fixture::instance(), Qt::LeftButton, Qt::NoModifier, iconCentre(2));
    frmFixtureProperties &details = frmFixtureProperties::instance();
    ASSERT_TRUE(details.isVisible());
    frmTop &top = frmTop::instance();
    click(top.cmdPlaybackMode);
    ASSERT_FALSE(top.inProgrammingMode());
    ASSERT_TRUE(details.close()); // the window's own close button
    EXPECT_TRUE(top.inProgrammingMode());
    EXPECT_TRUE(fixture::instance().isVisible());
}

TEST_F(PatchRoadTest, AfterAPatchMoveThePickedFixturesFadersDriveItsNewChannels)
{
    QTest::mouseClick(&fixture::instance(), Qt::LeftButton, Qt::NoModifier, iconCentre(2));
    ASSERT_EQ(selectedFixtures(), std::vector<int> {2});
    frmPalettes &palette = frmPalettes::instance();
    ASSERT_TRUE(palette.isVisible());
    click(palette.cmdUser);
    ASSERT_GE(palette.fadersPage->faderCount(), 6);
    ASSERT_EQ(palette.fadersPage->fader(1)->myChannelNumber, 7);
    ASSERT_EQ(desk().currentFixtureStartChannel, 7);

    // Wash 2's start box dropped on channel 100 of the patch dialog.
    NewWhat &dialog = NewWhat::instance();
    dialog.show();
    dialog.channel_DragDrop(7, 100);
    ASSERT_EQ(desk().fixtureStartChannel[2], 100);

    EXPECT_EQ(desk().currentFixtureStartChannel, 100);
    std::vector<int32_t> channels;
    for (int32_t k = 1; k <= 6; ++k)
        channels.push_back(palette.fadersPage->fader(k)->myChannelNumber);
    EXPECT_EQ(channels, (std::vector<int32_t> {100, 101, 102, 103, 104, 105}));
}

TEST_F(PatchRoadTest, UpdatingTheLoadedProfileGivesItsFixturesIconsTheProfilesNewPicture)
{
    const QString picture = QStringLiteral(QUILL_ROAD_RESOURCES "/images/circle.bmp");
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("images/Fixture Icons"))));
    ASSERT_TRUE(QFile::copy(picture, programPath(QStringLiteral("images/Fixture Icons/circle.bmp"))));
    // The patch dialog's part of the update stands for its copy of the edited profile into
    // the show's, here with a new icon; the rest of the editor's road is the desk's own.
    struct KeepHooks {
        Light_Editor::Hooks saved = Light_Editor::hooks();
        ~KeepHooks() { Light_Editor::setHooks(saved); }
    } keep;
    ASSERT_TRUE(Light_Editor::hooks().refreshFixtureIcons);
    Light_Editor::hooks().updateLoadedProfile = [] {
        desk().profile(desk().fixtureProfileSlot[1]).iconpath = QStringLiteral("\\Fixture Icons\\circle.bmp");
    };
    const fixture &layoutWindow = fixture::instance();
    ASSERT_TRUE(layoutWindow.Flable[1].fixturePicture().isNull());

    Light_Editor &editor = Light_Editor::instance();
    editor.show();
    editor.txtFields[1]->setText(QStringLiteral("Wash"));
    editor.upadteprofileclick->trigger();

    const QSize size = QImage(picture).size();
    for (size_t f = 1; f <= 4; ++f)
        EXPECT_EQ(layoutWindow.Flable[f].fixturePicture().size(), size) << "fixture " << f;
}

TEST_F(PatchRoadTest, TheAliasLabelRenamesTheFixtureThroughTheNamingDialog)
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

TEST_F(PatchRoadTest, TheStartAddressButtonOpensThePatchDialogOnTheFixturesChannels)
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

#include "layout/frmFixtureList.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"
#include "programming/PanelSelectionNeighbours.h"
#include "support/DeskFixture.h"
#include "support/Sanitizers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>

#include <malloc.h>

namespace quill::test {
namespace {

class FixtureListTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        layout::setPopupMenuRunner(
            [this](QMenu &menu, const QPoint &) { popups.push_back(menu.objectName()); });
    }
    void TearDown() override
    {
        layout::setPopupMenuRunner(nullptr);
        DeskFixture::TearDown();
    }

    // Fixtures of a two-channel profile "dimmer", "pan" at channels 10 i - 9 and 10 i - 8,
    // in a row on the layout.
    void patch(int count)
    {
        DeskState &d = desk();
        d.setProfileSlotCount(1);
        ClsFixture &p = d.profile(1);
        p.Name = QStringLiteral("Wash");
        p.ChannelsUsed = 2;
        p.setChannel_prop(1, QStringLiteral("dimmer"));
        p.setChannel_prop(2, QStringLiteral("pan"));
        p.taken = true;
        d.profileCount = 1;
        d.fixtureCount = static_cast<int16_t>(count);
        for (int i = 1; i <= count; ++i) {
            const int start = 10 * i - 9;
            d.fixtureAlias[i] = QStringLiteral("Wash %1").arg(i);
            d.fixtureStartChannel[i] = static_cast<int16_t>(start);
            d.fixtureProfileSlot[i] = 1;
            d.fixtureDimmerChannel[i] = static_cast<int16_t>(start);
            d.channelFixtureLabel[start] = d.fixtureAlias[i];
            d.fixtureIconLeft[i] = 100 + 2000 * (i - 1);
            fixture::instance().ensureIcon(i).setFixtureName(d.fixtureAlias[i]);
        }
        fixture::instance().resize(1000, 800);
        fixture::instance().setFixturePosition();
        FixtureList::instance().reloadWindow();
    }
    // One-channel dimmers "Dimmer n" at channel n, side by side on the layout, as a desk of
    // whole universes of them is patched.
    void patchDimmers(int count)
    {
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, (count + 511) / 512 * 512);
        d.setProfileSlotCount(1);
        ClsFixture &p = d.profile(1);
        p.Name = QStringLiteral("Dimmer");
        p.ChannelsUsed = 1;
        p.setChannel_prop(1, QStringLiteral("dimmer"));
        p.taken = true;
        d.profileCount = 1;
        d.fixtureCount = static_cast<int16_t>(count);
        fixture &layout = fixture::instance();
        for (int i = 1; i <= count; ++i) {
            d.fixtureAlias[i] = QStringLiteral("Dimmer %1").arg(i);
            d.fixtureStartChannel[i] = static_cast<int16_t>(i);
            d.fixtureProfileSlot[i] = 1;
            d.fixtureDimmerChannel[i] = static_cast<int16_t>(i);
            d.channelFixtureLabel[i] = d.fixtureAlias[i];
            d.fixtureIconLeft[i] = 100 + 600 * ((i - 1) % 64);
            d.fixtureIconTop[i] = 100 + 600 * ((i - 1) / 64);
            layout.ensureIcon(i).setFixtureName(d.fixtureAlias[i]);
        }
        layout.resize(1000, 800);
        layout.setFixturePosition();
        FixtureList::instance().reloadWindow();
    }
    void clickIcon(int button, int shift, int i)
    {
        const FixtureIcon &icon = fixture::instance().Flable[static_cast<size_t>(i)];
        const float x = icon.Left + 10.0f, y = icon.Top + 10.0f;
        fixture::instance().Form_MouseDown(button, shift, x, y);
        fixture::instance().Form_MouseUp(button, shift, x, y);
    }

    std::vector<QString> popups;
};

TEST_F(FixtureListTest, RowsFollowTheFixturesAndAreRebuiltInFixtureOrder)
{
    patch(3);
    FixtureList &list = FixtureList::instance();
    ASSERT_EQ(list.rowCount(), 3);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(list.rowText(j - 1), QStringLiteral("Wash %1").arg(j));
    EXPECT_FALSE(list.List1->isEnabled());
    EXPECT_EQ(list.List1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Fixture List"));

    desk().fixtureAlias[2] = QStringLiteral("Renamed");
    desk().fixtureAlias[4] = QStringLiteral("Wash 4");
    desk().fixtureCount = 4;
    list.reloadWindow();
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.rowText(1), QStringLiteral("Renamed"));
    EXPECT_EQ(list.rowText(3), QStringLiteral("Wash 4"));
}

TEST_F(FixtureListTest, LocateDrivesThePickedFixtureAndGivesItsLevelsBack)
{
    patch(2);
    DeskState &d = desk();
    FixtureList &list = FixtureList::instance();
    d.dmxLevels[1] = 30;
    d.dmxLevels[2] = 200;
    d.dmxLevels[11] = 40;

    // No current row: only the button changes.
    list.cmdLocateFixture_MouseDown();
    EXPECT_TRUE(list.findFixtureMode);
    EXPECT_EQ(list.cmdLocateFixture->themeColor(), FixtureList::kLocateOn);
    EXPECT_EQ(list.cmdLocateFixture->text(), QStringLiteral("Select one Fixture Above"));
    EXPECT_EQ(d.dmxLevels[1], 30);

    // While it is on, a press on the layout locates what it selects.
    clickIcon(1, 0, 1);
    EXPECT_EQ(d.dmxLevels[1], 255); // dimmer full: the profile has no "full on" range
    EXPECT_EQ(d.dmxLevels[2], 128); // pan centred
    EXPECT_TRUE(d.loneChannel[1]);
    EXPECT_TRUE(d.loneChannel[2]);

    // The next one gives the first its levels back.
    clickIcon(1, 0, 2);
    EXPECT_EQ(d.dmxLevels[1], 30);
    EXPECT_EQ(d.dmxLevels[2], 200);
    EXPECT_FALSE(d.loneChannel[1]);
    EXPECT_EQ(d.dmxLevels[11], 255);
    EXPECT_EQ(list.currentRow(), 1);

    // Off: the located one is given back, and only once: a level the playbacks set later
    // is not overwritten from the old copy when locating starts again.
    list.cmdLocateFixture_MouseDown();
    EXPECT_FALSE(list.findFixtureMode);
    EXPECT_EQ(list.cmdLocateFixture->themeColor(), FixtureList::kLocateOff);
    EXPECT_EQ(list.cmdLocateFixture->text(), QStringLiteral("Locate Fixture"));
    EXPECT_EQ(d.dmxLevels[11], 40);
    EXPECT_FALSE(d.loneChannel[11]);
    d.dmxLevels[11] = 77;
    list.cmdLocateFixture_MouseDown();
    EXPECT_EQ(d.dmxLevels[11], 255);
    list.cmdLocateFixture_MouseDown();
    EXPECT_EQ(d.dmxLevels[11], 77);
}

TEST_F(FixtureListTest, AFixtureChosenFromAListBecomesTheSelection)
{
    patch(3);
    FixtureList &list = FixtureList::instance();
    fixture &layout = fixture::instance();
    clickIcon(1, 0, 1);
    clickIcon(1, 1, 3);
    Main::instance().listselect(false, 1); // not from the mouse: nothing
    EXPECT_TRUE(layout.Flable[1].isSelected());

    Main::instance().listselect(true, 1);
    EXPECT_FALSE(layout.Flable[1].isSelected());
    EXPECT_TRUE(layout.Flable[2].isSelected());
    EXPECT_FALSE(layout.Flable[3].isSelected());
    EXPECT_EQ(layout.Flable[2].nameBackColour(), 255u);
    EXPECT_EQ(desk().currentFixtureNumber, 2);
    EXPECT_EQ(desk().currentFixtureStartChannel, 11);
    EXPECT_EQ(list.selectedRowCount(), 1);

    // In locate mode the chosen fixture is located.
    list.cmdLocateFixture_MouseDown();
    Main::instance().listselect(true, 2);
    EXPECT_EQ(desk().dmxLevels[21], 255);
    EXPECT_TRUE(desk().loneChannel[21]);
}

TEST_F(FixtureListTest, LocateTakesTheOpenRangesOfTheProfile)
{
    DeskState &d = desk();
    d.setProfileSlotCount(1);
    ClsFixture &p = d.profile(1);
    p.ChannelsUsed = 4;
    p.setChannel_prop(1, QStringLiteral("Shutter"));
    p.setChannel_prop(2, QStringLiteral("dimmer"));
    p.setChannel_prop(3, QStringLiteral("color"));
    p.setChannel_prop(4, QStringLiteral("gobo"));
    // Ranges of channel c sit in slot c + 1.
    p.setProperties(1, 2, QStringLiteral("Open"));
    p.setToo(1, 2, 200);
    p.setProperties(1, 3, QStringLiteral("100%"));
    p.setToo(1, 3, 250);
    p.setProperties(1, 4, QStringLiteral(" OPEN "));
    p.setToo(1, 4, 9);
    d.fixtureCount = 1;
    d.fixtureStartChannel[1] = 5;
    d.fixtureProfileSlot[1] = 1;
    d.fixtureShutterChannel[1] = 5;
    d.fixtureDimmerChannel[1] = 6;
    d.dmxLevels[8] = 99;
    Main::instance().highLightFixture(1, false);
    EXPECT_EQ(d.dmxLevels[5], 200); // no "Open Shutter": "Open"
    EXPECT_EQ(d.dmxLevels[6], 250); // "100%"
    EXPECT_EQ(d.dmxLevels[7], 9); // colour wheel "open", letter case and blanks ignored
    EXPECT_EQ(d.dmxLevels[8], 0); // gobo without an "open" range
}

TEST_F(FixtureListTest, TheLocatedChannelsAreGivenBackAfterTheFixturesWereRenumberedOrTheShowCleared)
{
    patch(3);
    DeskState &d = desk();
    d.dmxLevels[11] = 40;
    d.dmxLevels[21] = 50;
    Main::instance().highLightFixture(2, false);
    ASSERT_EQ(d.dmxLevels[11], 255);
    // Fixture 1 goes: the located one is fixture 1 now, and fixture 2 is the old third.
    d.fixtureStartChannel[1] = 11;
    d.fixtureDimmerChannel[1] = 11;
    d.fixtureStartChannel[2] = 21;
    d.fixtureDimmerChannel[2] = 21;
    d.fixtureCount = 2;
    d.dmxLevels[21] = 60;
    Main::instance().highLightFixture(0, true);
    EXPECT_EQ(d.dmxLevels[11], 40) << "the channels that were located get their levels back";
    EXPECT_FALSE(d.loneChannel[11]);
    EXPECT_FALSE(d.loneChannel[12]);
    EXPECT_EQ(d.dmxLevels[21], 60) << "the fixture that took the number is left alone";

    // A show cleared while a fixture is located gives it back first.
    Main::instance().highLightFixture(1, false);
    ASSERT_TRUE(d.loneChannel[11]);
    Main::instance().clear(1, d.channelCount, false);
    EXPECT_FALSE(d.loneChannel[11]);
    EXPECT_EQ(Main::instance().selectionNeighbours->highlight.highlightedFixture, 0);
}

TEST_F(FixtureListTest, TheMousePointerIsHiddenOrShownWhateverCameBefore)
{
    Main &m = Main::instance();
    const auto shape = [] {
        const QCursor *c = QGuiApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    };
    m.HideMouse();
    m.HideMouse();
    EXPECT_EQ(shape(), Qt::BlankCursor);
    m.ShowMouse();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one show after two hides";
    m.ShowMouse();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A wait cursor of a long operation is not the drag's to take away.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m.HideMouse();
    m.ShowMouse();
    EXPECT_EQ(shape(), Qt::WaitCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(FixtureListTest, ARightClickOpensTheGroupsMenu)
{
    patch(1);
    FixtureList &list = FixtureList::instance();
    list.show();
    const QPointF at(20, 20);
    QMouseEvent left(
        QEvent::MouseButtonPress, at, list.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &left);
    EXPECT_TRUE(popups.empty());
    QMouseEvent right(
        QEvent::MouseButtonPress, at, list.mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &right);
    EXPECT_EQ(popups, std::vector<QString> {QStringLiteral("groupselect")});
    // Over the list, too: it is disabled, so the press reaches the window.
    QWidget *rows = list.List1->viewport();
    QMouseEvent overList(QEvent::MouseButtonPress, QPointF(5, 5), rows->mapToGlobal(QPointF(5, 5)),
        Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &overList);
    EXPECT_EQ(popups.size(), 2u);
}

TEST_F(FixtureListTest, AParkedWindowDoesNotStoreItsPlace)
{
    patch(1);
    FixtureList &list = FixtureList::instance();
    const auto stored
        = [this] { return settings().value(QStringLiteral("Startup"), QStringLiteral("FixtureList")); };
    list.move(30, 40);
    list.Form_Unload();
    EXPECT_TRUE(stored().startsWith(u"450,600,")) << stored().toStdString();
    list.move(3000, 3000); // 45000 twips
    list.Form_Unload();
    EXPECT_TRUE(stored().startsWith(u"450,600,")) << stored().toStdString();
}

// The list as the operator sees it: the row's name where the view draws it, and the
// selected look on exactly the rows the layout selected.
TEST_F(FixtureListTest, ThousandsOfRowsShowTheirNamesAndTheLayoutsSelection)
{
    constexpr int kFixtures = 8192;
    patchDimmers(kFixtures);
    FixtureList &list = FixtureList::instance();
    list.show();
    QListView *view = list.List1;
    ASSERT_EQ(view->model()->rowCount(), kFixtures);
    ASSERT_EQ(list.rowCount(), kFixtures);

    const QColor selectedBack(0x30, 0x60, 0xC0);
    const QColor back(0x40, 0x40, 0x40);
    // Scrolls to the row and tells what it shows: its text and the colour at its far end,
    // where no letter is drawn.
    struct Shown {
        QString text;
        QColor colour;
    };
    const auto shown = [view](int row) {
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QCoreApplication::processEvents();
        const QRect r = view->visualRect(index);
        EXPECT_TRUE(view->viewport()->rect().contains(r.center())) << "row " << row << " is not in view";
        const QImage shot = view->viewport()->grab().toImage();
        return Shown {
            view->indexAt(r.center()).data().toString(), shot.pixelColor(r.right() - 2, r.center().y())};
    };

    // Fixture 4,000: its row becomes the current one, and the list shows it.
    clickIcon(1, 0, 4000);
    EXPECT_EQ(list.selectedRowCount(), 1);
    EXPECT_EQ(list.currentRow(), 3999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->model()->index(3999, 0)).center()));
    // The last and the first added with Shift; the layout goes through its icons from the
    // last, so the first is the current row in the end.
    clickIcon(1, 1, kFixtures);
    clickIcon(1, 1, 1);
    EXPECT_TRUE(fixture::instance().Flable[4000].isSelected());
    EXPECT_EQ(list.selectedRowCount(), 3);
    EXPECT_EQ(list.currentRow(), 0);
    const struct {
        int row;
        bool selected;
    } rows[] = {{0, true}, {1, false}, {3998, false}, {3999, true}, {4000, false}, {6000, false},
        {kFixtures - 2, false}, {kFixtures - 1, true}};
    for (const auto &row : rows) {
        const Shown s = shown(row.row);
        EXPECT_EQ(s.text, QStringLiteral("Dimmer %1").arg(row.row + 1)) << "row " << row.row;
        EXPECT_EQ(s.colour, row.selected ? selectedBack : back) << "row " << row.row;
        EXPECT_EQ(list.rowSelected(row.row), row.selected) << "row " << row.row;
        EXPECT_EQ(list.rowText(row.row), QStringLiteral("Dimmer %1").arg(row.row + 1));
    }

    // A plain click on another fixture leaves it the only one selected, on the layout and
    // in the list.
    clickIcon(1, 0, 6001);
    EXPECT_EQ(list.selectedRowCount(), 1);
    EXPECT_EQ(list.currentRow(), 6000);
    for (const int row : {0, 3999, kFixtures - 1})
        EXPECT_EQ(shown(row).colour, back) << "row " << row;
    EXPECT_EQ(shown(6000).colour, selectedBack);
    EXPECT_FALSE(fixture::instance().Flable[1].isSelected());

    // A renamed fixture's row shows its new name; the rows again after a reload, none selected.
    desk().fixtureAlias[5000] = QStringLiteral("Front Wash");
    list.setRowText(4999, QStringLiteral("Front Wash"));
    EXPECT_EQ(shown(4999).text, QStringLiteral("Front Wash"));
    list.reloadWindow();
    EXPECT_EQ(list.rowCount(), kFixtures);
    EXPECT_EQ(list.selectedRowCount(), 0);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(shown(4999).text, QStringLiteral("Front Wash"));
    EXPECT_EQ(shown(6000).colour, back);
}

TEST_F(FixtureListTest, ATextSetOnARowIsShownUntilTheRowsAreBuiltAgain)
{
    patch(3);
    FixtureList &list = FixtureList::instance();
    list.setRowText(1, QStringLiteral("Stage Left"));
    EXPECT_EQ(list.rowText(1), QStringLiteral("Stage Left"));
    EXPECT_EQ(list.List1->model()->index(1, 0).data().toString(), QStringLiteral("Stage Left"));
    EXPECT_EQ(list.rowText(0), QStringLiteral("Wash 1"));
    list.setRowText(7, QStringLiteral("Nowhere")); // no such row: nothing
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.rowText(7), QString());
    list.showFixtureRows();
    EXPECT_EQ(list.rowText(1), QStringLiteral("Wash 2"));
}

// Heap held by the rows of 8,192 fixtures, all selected and drawn, over the rows of 16. The
// rows keep a bit a fixture; the list view keeps its own layout of the rows (16 bytes a row
// in Qt 6.4). Any object of a row's own would be a heap block, 32 bytes at the least.
TEST_F(FixtureListTest, TheRowsOfThousandsOfFixturesHoldNoHeapOfTheirOwn)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int kFixtures = 8192;
    constexpr int kFew = 16;
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kFixtures);
    for (int i = 1; i <= kFixtures; ++i)
        d.fixtureAlias[i] = QStringLiteral("Dimmer %1").arg(i);
    FixtureList &list = FixtureList::instance();
    list.show();
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd);
    };
    const auto build = [&](int count) {
        d.fixtureCount = static_cast<int16_t>(count);
        list.showFixtureRows();
        for (int row = 0; row < count; ++row)
            list.setRowSelected(row, true);
        // Laid out and drawn, as on the screen.
        list.grab();
    };
    // The list's font, style and first rows made once, outside the figure.
    build(kFew);
    const double before = heap();
    build(kFixtures);
    const double after = heap();
    ASSERT_EQ(list.rowCount(), kFixtures);
    ASSERT_EQ(list.selectedRowCount(), kFixtures);
    const double perRow = (after - before) / (kFixtures - kFew);
    EXPECT_LT(perRow, 32.0) << "bytes of heap per row";
}

} // namespace
} // namespace quill::test

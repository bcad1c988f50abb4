/*
 * Drives the layout window's press, move and release handlers and checks what they leave behind in
 * the icons, the fixture list, the desk's stored places and the neighbouring windows. Most tests
 * first lay out a plan with patch(), then act through click helpers or direct handler calls in
 * twips, and read the result back from the window and list singletons. Popup menus are caught by a
 * runner that records them and can run a step in their place. A press decides the selection, a
 * move draws a band or drags icons, and the release stores places and informs the other windows,
 * so the order of the three calls matters.
 */
#include "layout/LayoutSelection.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelMenus.h"
#include "show/WindowRegistry.h"
#include "support/DeskFixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>
#include <functional>

namespace quill::test {
namespace {

// The outline the window keeps for a rubber band between two points given in twips.
QRect boxOf(float x1, float y1, float x2, float y2)
{
    // Fifteen twips make a pixel, rounded to the nearest: 1000 twips give 67. The tests look for
    // an exactly equal rectangle, so this rounding has to agree with the window's.
    const auto px = [](float t) { return static_cast<int>(std::lround(t / 15.0f)); };
    // The smaller and larger coordinates are sorted out first, since a band may be dragged in any
    // direction. A QRect made from two points includes both, so 1000 to 2500 twips spans pixels 67
    // to 167 and is 101 wide.
    return QRect(QPoint(std::min(px(x1), px(x2)), std::min(px(y1), px(y2))),
        QPoint(std::max(px(x1), px(x2)), std::max(px(y1), px(y2))));
}

// These are the bits that deskKeys::mouseButtons and deskKeys::shiftBits return, so modifiers
// combine by OR: Shift with Ctrl is 3.
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
constexpr int kShift = 1, kCtrl = 2;

// A plan of fixtures on View 1 in a row, 2000 twips apart, in a window large enough to
// show them unscaled: fixture i's icon covers Left 100 + 2000 (i - 1) .. + 1275 and
// Top 50 .. 1010.
class LayoutSelectionTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // patch() writes into the per-fixture and per-channel tables by index, so they must have
        // their size before it runs.
        tables::redimForMoreUniverses(desk(), 512);
        // Takes the place of showing a menu, which would wait for a user. The name and the
        // selection are recorded before onPopup runs, because that step may itself change the
        // selection.
        layout::setPopupMenuRunner([this](QMenu &menu, const QPoint &) {
            popups.push_back(menu.objectName());
            selectionAtPopup.push_back(selected());
            if (onPopup)
                onPopup(menu);
        });
    }
    void TearDown() override
    {
        // The runner holds a pointer to this test object and must be unhooked before the object is
        // gone.
        layout::setPopupMenuRunner(nullptr);
        DeskFixture::TearDown();
    }

    fixture &window() { return fixture::instance(); }

    // Lays out fixtures 1 to count, all on profile slot 1. The tables must already be sized, and
    // numbers start at 1, so entry 0 stays untouched.
    void patch(int count, int widthPx = 1000, int heightPx = 800)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(count);
        for (int i = 1; i <= count; ++i) {
            const QString alias = QStringLiteral("Spot %1").arg(i);
            d.fixtureAlias[i] = alias;
            // Start channels lie ten apart: fixtures 1, 2 and 3 start at 1, 11 and 21. The tests
            // use the same formula to work out the expected start channel.
            d.fixtureStartChannel[i] = static_cast<int16_t>(10 * i - 9);
            d.fixtureProfileSlot[i] = 1;
            d.channelFixtureLabel[10 * i - 9] = alias;
            d.fixtureIconLeft[i] = 100 + 2000 * (i - 1);
            d.fixtureIconTop[i] = 0;
            d.fixtureView[i] = QStringLiteral("View 1");
            window().ensureIcon(i).setFixtureName(alias);
        }
        // The size has to be set before the icons are placed, because placement scales the plan to
        // the window. At 1000 pixels, or 15000 twips, four icons reaching to 7375 fit unscaled.
        window().resize(widthPx, heightPx);
        window().setFixturePosition();
        FixtureList::instance().reloadWindow();
    }

    // The centre of fixture i's icon.
    QPointF centre(int i) const
    {
        // Reads the icon as it is placed now, so the point is right on a scaled plan and after a
        // drag too. Unscaled, fixture 2 gives 2100 + 637.5 across and 50 + 480 down.
        const FixtureIcon &icon = fixture::instance().Flable[static_cast<size_t>(i)];
        return {icon.Left + icon.Width / 2.0, icon.Top + icon.Height / 2.0};
    }

    // Press and release fall on the same point with no move between them, so a click neither
    // stretches a band nor drags an icon.
    void click(int button, int shift, QPointF at)
    {
        window().Form_MouseDown(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
        window().Form_MouseUp(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
    }
    void clickIcon(int button, int shift, int i) { click(button, shift, centre(i)); }
    // The row of icons ends at 1010 twips down, so a point at 5000 misses them all on the unscaled
    // plan.
    void clickEmpty(int button, int shift) { click(button, shift, {500, 5000}); }

    // Gives the fixture numbers in ascending order. The walk starts at 1 because fixtures are
    // numbered from there, and iconCount() is one more than the highest number.
    std::vector<int> selected() const
    {
        std::vector<int> out;
        const fixture &w = fixture::instance();
        for (int i = 1; i < w.iconCount(); ++i) {
            if (w.Flable[static_cast<size_t>(i)].isSelected())
                out.push_back(i);
        }
        return out;
    }
    // Gives the selected rows of the fixture list, which count from 0, unlike the icons.
    std::vector<int> listRows() const
    {
        std::vector<int> out;
        const FixtureList &list = FixtureList::instance();
        for (int r = 0; r < list.rowCount(); ++r) {
            if (list.rowSelected(r))
                out.push_back(r);
        }
        return out;
    }
    // Turns fixture numbers into list rows. Subtracting one holds because patch() numbers the
    // fixtures without gaps, so fixtures 1 and 3 are rows 0 and 2.
    std::vector<int> rowsOf(const std::vector<int> &fixtures) const
    {
        std::vector<int> rows;
        for (int f : fixtures)
            rows.push_back(f - 1);
        return rows;
    }

    std::vector<QString> popups;
    // Runs in step with popups: entry n is the selection at the moment menu n came up.
    std::vector<std::vector<int>> selectionAtPopup;
    // Runs while the menu counts as open, standing for the user's choice. Left empty, the menu
    // closes with nothing chosen.
    std::function<void(QMenu &)> onPopup;
};

TEST_F(LayoutSelectionTest, ClicksWithModifiersGiveTheSelectionTheListAndTheCurrentFixture)
{
    struct Click {
        int button, shift, icon; // icon 0: empty space
    };
    struct Case {
        const char *what;
        std::vector<Click> clicks;
        std::vector<int> selection;
        int currentFixture;
        std::vector<QString> popups;
    };
    // Across these cases the current fixture is the lowest number selected, not the icon clicked
    // last: adding 3 to 1 leaves it at 1, and removing 1 moves it to 3. When the selection becomes
    // empty it keeps its last value.
    const std::vector<Case> cases = {
        {"a plain click selects one", {{kLeft, 0, 2}}, {2}, 2, {}},
        {"Shift adds", {{kLeft, 0, 1}, {kLeft, kShift, 3}}, {1, 3}, 1, {}},
        {"Ctrl adds, and on a selected icon removes", {{kLeft, 0, 1}, {kLeft, kCtrl, 3}, {kLeft, kCtrl, 1}},
            {3}, 3, {}},
        {"a plain click on a selected icon keeps it alone",
            {{kLeft, 0, 1}, {kLeft, kShift, 3}, {kLeft, 0, 3}}, {3}, 3, {}},
        {"Shift and Ctrl together add", {{kLeft, 0, 1}, {kLeft, kShift | kCtrl, 2}}, {1, 2}, 1, {}},
        {"Shift and Ctrl together remove a selected one",
            {{kLeft, 0, 1}, {kLeft, kShift, 2}, {kLeft, kShift | kCtrl, 1}}, {2}, 2, {}},
        {"a click on empty space clears", {{kLeft, 0, 1}, {kLeft, kShift, 3}, {kLeft, 0, 0}}, {}, 1, {}},
        {"Ctrl alone on empty space keeps the selection",
            {{kLeft, 0, 1}, {kLeft, kShift, 3}, {kLeft, kCtrl, 0}}, {1, 3}, 1, {}},
        {"Shift on empty space clears", {{kLeft, 0, 1}, {kLeft, kShift, 3}, {kLeft, kShift, 0}}, {}, 1, {}},
        {"a right click on an icon opens the fixture menu and leaves it alone",
            {{kLeft, 0, 1}, {kRight, 0, 3}}, {3}, 3, {QStringLiteral("editfixture")}},
        {"a right click with Shift keeps the others", {{kLeft, 0, 1}, {kRight, kShift, 3}}, {1, 3}, 1,
            {QStringLiteral("editfixture")}},
        {"a right click on empty space clears and opens the Groups menu", {{kLeft, 0, 2}, {kRight, 0, 0}}, {},
            2, {QStringLiteral("groupselect")}},
        {"the middle button clears and opens nothing", {{kLeft, 0, 2}, {kMiddle, 0, 2}}, {}, 2, {}},
        {"a middle click with Shift after an icon hit keeps the selection",
            {{kLeft, 0, 2}, {kMiddle, kShift, 0}}, {2}, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test object and one window, so each starts with a reset desk,
        // resized tables and an empty popup record. The tables come before patch(), which fills
        // them.
        resetDesk();
        tables::redimForMoreUniverses(desk(), 512);
        popups.clear();
        patch(4);
        for (const Click &k : c.clicks) {
            if (k.icon == 0)
                clickEmpty(k.button, k.shift);
            else
                clickIcon(k.button, k.shift, k.icon);
        }
        EXPECT_EQ(selected(), c.selection);
        EXPECT_EQ(listRows(), rowsOf(c.selection));
        EXPECT_EQ(desk().currentFixtureNumber, c.currentFixture);
        EXPECT_EQ(desk().currentFixtureStartChannel, 10 * c.currentFixture - 9);
        EXPECT_EQ(popups, c.popups);
        for (int i = 1; i <= 4; ++i) {
            const bool isSel = std::find(c.selection.begin(), c.selection.end(), i) != c.selection.end();
            // The name label carries the selection as a colour: 255 is red and 16777215 is white,
            // with red in the lowest byte.
            EXPECT_EQ(window().Flable[static_cast<size_t>(i)].nameBackColour(), isSel ? 255u : 16777215u)
                << "icon " << i;
        }
    }
}

// A plain right click first adds the icon to the selection, so the menu can act on 1, 2 and 4
// together. Only after the menu has closed does the selection shrink to the clicked fixture 4,
// which is why both moments are checked.
TEST_F(LayoutSelectionTest, TheFixtureMenuActsOnTheSelectionAsItStandsAtTheRightClick)
{
    patch(4);
    clickIcon(kLeft, 0, 1);
    clickIcon(kLeft, kShift, 2);
    bool removeShown = false;
    // Reads the entry's visibility while the menu is up. The local is captured by reference, which
    // holds because the click below happens within this function.
    onPopup = [&](QMenu &) { removeShown = Main::instance().menus().removefixture->isVisible(); };
    clickIcon(kRight, 0, 4);
    ASSERT_EQ(selectionAtPopup.size(), 1u);
    EXPECT_EQ(selectionAtPopup[0], (std::vector<int> {1, 2, 4}));
    EXPECT_TRUE(removeShown);
    EXPECT_FALSE(Main::instance().menus().clkDeleteMatrix->isVisible());
    EXPECT_EQ(selected(), (std::vector<int> {4}));
}

TEST_F(LayoutSelectionTest, ARightClickOnAMatrixCellOffersToRemoveTheMatrix)
{
    patch(2);
    DeskState &d = desk();
    // The flag together with a layer name makes fixture 2 a cell of the matrix "Wall". The menu
    // then swaps its remove entry for the matrix one and notes the layer name as the matrix to
    // delete.
    d.fixtureMatrixFlag[2] = QStringLiteral("YesMatrix");
    d.fixtureLayer[2] = QStringLiteral("Wall");
    clickIcon(kRight, 0, 2);
    EXPECT_TRUE(Main::instance().menus().clkDeleteMatrix->isVisible());
    EXPECT_FALSE(Main::instance().menus().removefixture->isVisible());
    EXPECT_EQ(Main::instance().matrixToDelete, QStringLiteral("Wall"));
}

TEST_F(LayoutSelectionTest, TheFixtureMenusCommandsReachThePanel)
{
    patch(2);
    DeskState &d = desk();
    d.fixtureMatrixFlag[2] = QStringLiteral("YesMatrix");
    d.fixtureLayer[2] = QStringLiteral("Wall");
    Main::PanelMenus &menus = Main::instance().menus();
    onPopup = [&](QMenu &) {
        // Answers are queued before the command is triggered, because the question is asked inside
        // trigger(). Answering No leaves both fixtures patched.
        dialogs().answer(DialogAnswer::No);
        menus.clkDeleteMatrix->trigger();
        dialogs().color(0x00C0FF);
        menus.clkChangeTextBackColor->trigger();
    };
    clickIcon(kRight, 0, 2);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: Wall")});
    EXPECT_EQ(d.fixtureCount, 2);
    // The chosen colour is kept as decimal text, so 0x00C0FF is stored as "49407".
    EXPECT_EQ(window().fixtureTextBackColor, QString::number(0x00C0FF));
}

TEST_F(LayoutSelectionTest, RemovingFromTheFixtureMenuTakesTheSelectionAndLeavesNoneSelected)
{
    patch(4);
    clickIcon(kLeft, 0, 1);
    clickIcon(kLeft, kShift, 3);
    onPopup = [&](QMenu &) {
        dialogs().answer(DialogAnswer::Yes);
        Main::instance().menus().removefixture->trigger();
    };
    // With Shift the press keeps the others after its menu: nothing of the old selection
    // may be left for it to keep.
    clickIcon(kRight, kShift, 3);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENTLY SELECTED FIXTURE(s): Spot 3")});
    const DeskState &d = desk();
    // Fixtures 1 and 3 are gone and the others close up, so Spot 2 becomes number 1 and Spot 4
    // number 2. A selection flag left at an old number would now mark the wrong fixture.
    ASSERT_EQ(d.fixtureCount, 2);
    EXPECT_EQ(d.fixtureAlias[1], "Spot 2");
    EXPECT_EQ(d.fixtureAlias[2], "Spot 4");
    // The icons and rows that now stand for Spot 2 and Spot 4 were never picked.
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(listRows().empty());
    const FixtureList &list = FixtureList::instance();
    // The row count must hold before the rows are read by index.
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.rowText(0), "Spot 2");
    EXPECT_EQ(list.rowText(1), "Spot 4");
}

TEST(LayoutSelectionCodes, KeysAndButtonsTakeTheDesksNumbers)
{
    // The expected numbers are Windows virtual-key codes. Letters and digits have the same value
    // in Qt, as with A at 65, but Escape and the function keys do not. Meta gives 0.
    const std::vector<std::pair<int, int>> keys = {{Qt::Key_Pause, 19}, {Qt::Key_Space, 32},
        {Qt::Key_End, 35}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_Escape, 27}, {Qt::Key_A, 65},
        {Qt::Key_7, 55}, {Qt::Key_F1, 112}, {Qt::Key_F12, 123}, {Qt::Key_Return, 13}, {Qt::Key_Meta, 0}};
    for (const auto &[qt, vk] : keys)
        EXPECT_EQ(deskKeys::virtualKeyCode(qt), vk) << qt;
    // Shift is 1 and Alt is 4, so the two together give 5.
    EXPECT_EQ(deskKeys::shiftBits(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(deskKeys::shiftBits(Qt::ControlModifier), 2);
    EXPECT_EQ(deskKeys::mouseButtons(Qt::MiddleButton), 4);
    EXPECT_EQ(deskKeys::mouseButtons(Qt::LeftButton | Qt::RightButton), 3);
}

TEST_F(LayoutSelectionTest, NoFixtureNoPress)
{
    // Nothing has been patched, so the press ends before it marks the mouse as held. Even the
    // Groups menu, which a right click on empty space otherwise opens, stays away.
    window().Form_MouseDown(kRight, 0, 10, 10);
    EXPECT_FALSE(window().mouseHeld);
    EXPECT_TRUE(popups.empty());
}

TEST_F(LayoutSelectionTest, TheQtEventsReachTheHandlersInTwips)
{
    patch(3);
    window().show();
    // Qt reports positions in pixels, so the icon's centre is divided by 15 here and the window
    // has to multiply it back before it looks for the icon.
    const QPointF at = centre(2) / 15.0;
    QMouseEvent press(QEvent::MouseButtonPress, at, window().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(&window(), &press);
    // The released button is named as the cause, while the set of buttons still down is already
    // empty, as Qt delivers a real release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, window().mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window(), &release);
    const QPointF at3 = centre(3) / 15.0;
    // No release follows this press: the selection changes on the press itself. Fixture 2 staying
    // selected shows that the Shift modifier arrived as well.
    QMouseEvent press3(QEvent::MouseButtonPress, at3, window().mapToGlobal(at3), Qt::LeftButton,
        Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window(), &press3);
    EXPECT_EQ(selected(), (std::vector<int> {2, 3}));
}

// One icon at (L, T), 1275 x 960 twips; the band starts at (sx, sy) on empty space and
// is dragged to (x, y).
TEST_F(LayoutSelectionTest, BandCasesAToD)
{
    struct Case {
        const char *what;
        int L, T;
        float sx, sy, x, y;
        bool inside;
    };
    // The letter tells where the icon lies from the start point, and the band must then reach its
    // near edge. In B the icon spans 2000 to 3275 across, so a band drawn back to 3000 touches it
    // and one stopping at 3400 does not. The last icon has its top exactly at the start's height,
    // so it is neither above nor below and stays unselected although the band covers it.
    const std::vector<Case> cases = {
        {"A: right of and below the start, reached", 2000, 2000, 1000, 1000, 2500, 2500, true},
        {"A: not reached", 2000, 2000, 1000, 1000, 1500, 2600, false},
        {"A: the 100-twip margin catches a start just below the top edge", 2000, 2000, 1950, 2050, 2500, 2600,
            true},
        {"B: left of and above, band over its lower right", 2000, 2000, 4000, 4000, 3000, 2500, true},
        {"B: band right of it", 2000, 2000, 4000, 4000, 3400, 2500, false},
        {"C: left of and below", 2000, 5000, 4000, 4000, 3000, 5500, true},
        {"C: band above it", 2000, 5000, 4000, 4000, 3000, 4800, false},
        {"D: right of and above", 5000, 2000, 4000, 4000, 5500, 2500, true},
        {"D: band below its bottom", 5000, 2000, 4000, 4000, 5500, 3000, false},
        {"level with the start on the left: no case", 2000, 4000, 4000, 4000, 1000, 6000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        tables::redimForMoreUniverses(desk(), 512);
        patch(1);
        // The icon is put in place directly after patch() has positioned it, since another
        // placement would move it again.
        FixtureIcon &icon = window().Flable[1];
        icon.Left = c.L;
        icon.Top = c.T;
        // The window's placement scales the icons by its height; the cases are drawn at 1.
        icon.Width = FixtureIcon::kWidth;
        icon.Height = FixtureIcon::kHeight;
        window().Form_MouseDown(kLeft, 0, c.sx, c.sy);
        // A press on empty space arms the band. Without that the move would draw nothing and the
        // cases expecting no selection would pass for the wrong reason.
        ASSERT_TRUE(window().bandArmed);
        window().Form_MouseMove(kLeft, 0, c.x, c.y);
        EXPECT_EQ(icon.isSelected(), c.inside);
        EXPECT_EQ(icon.nameBackColour(), c.inside ? 255u : 16777215u);
        // The band shows as one outline (plus the point drawn at the press) until the release.
        const auto &boxes = window().picture().selectionBoxes();
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), boxOf(c.sx, c.sy, c.x, c.y)), boxes.end());
    }
}

TEST_F(LayoutSelectionTest, TheBandFollowsTheMouseAndKeepsOutsideIconsWithCtrl)
{
    patch(4);
    clickIcon(kLeft, 0, 4);
    // From above-left of fixture 1 to past fixture 2: fixtures 1 and 2 inside.
    window().Form_MouseDown(kLeft, kCtrl, 0, 20);
    // The band reaches fixture 1, which spans 100 to 1375, but not fixture 2, which starts at
    // 2100. Fixture 4 lies outside and stays only because Ctrl is down.
    window().Form_MouseMove(kLeft, kCtrl, 1000, 600);
    EXPECT_EQ(selected(), (std::vector<int> {1, 4}));
    // Two icons are selected, yet only one of them lies in the band. The selection counts as held
    // once the band takes in fixture 2 as well.
    EXPECT_FALSE(window().bandSelectionHeld);
    window().Form_MouseMove(kLeft, kCtrl, 2500, 600);
    EXPECT_EQ(selected(), (std::vector<int> {1, 2, 4}));
    EXPECT_TRUE(window().bandSelectionHeld);
    // The old outline was erased when the new one was drawn.
    EXPECT_EQ(std::count(window().picture().selectionBoxes().begin(),
                  window().picture().selectionBoxes().end(), boxOf(0, 20, 1000, 600)),
        0);
    window().Form_MouseUp(kLeft, kCtrl, 2500, 600);
    // The release removes the point drawn at the press along with the band's outline.
    EXPECT_TRUE(window().picture().selectionBoxes().empty());
    EXPECT_EQ(listRows(), (std::vector<int> {0, 1, 3}));

    // Without Ctrl the band drops what lies outside; a held band selection survives a plain
    // press on one of its icons, so the group can be dragged together.
    window().Form_MouseDown(kLeft, 0, 0, 20);
    window().Form_MouseMove(kLeft, 0, 2500, 600);
    window().Form_MouseUp(kLeft, 0, 2500, 600);
    EXPECT_EQ(selected(), (std::vector<int> {1, 2}));
    // Without a held band selection this plain click would leave fixture 2 alone, so both staying
    // selected shows the hold at work.
    clickIcon(kLeft, 0, 2);
    EXPECT_EQ(selected(), (std::vector<int> {1, 2}));
    clickEmpty(kLeft, 0);
    EXPECT_EQ(selected(), std::vector<int> {});
    // The caption follows the selection: with none left, the button offers to strobe all fixtures.
    EXPECT_EQ(frmStrobe::instance().StrobeButton[1]->text(), QStringLiteral("Strobe All"));
}

TEST_F(LayoutSelectionTest, ADragAfterFiveTicksStoresOnlyTheDraggedIcons)
{
    patch(4);
    DeskState &d = desk();
    // Fixture 4 moves to another view, so its icon is hidden and no longer placed; its
    // stored place then changes (as the visualiser may write it).
    d.fixtureView[4] = QStringLiteral("View 2");
    // Placement has to run again for the change of view to hide the icon. The stored place is
    // altered only afterwards, so icon and desk now disagree about fixture 4.
    window().setFixturePosition();
    d.fixtureIconLeft[4] = 9000;
    d.fixtureIconTop[4] = 300;

    clickIcon(kLeft, 0, 1);
    // A hidden icon cannot be clicked, so the flag is set directly.
    window().Flable[4].isSelected(true);
    const QPointF from = centre(2);
    // With Shift the press adds fixture 2 and keeps 1 and 4. All three are then selected, but only
    // the two shown ones may be stored.
    window().Form_MouseDown(kLeft, kShift, static_cast<float>(from.x()), static_cast<float>(from.y()));
    EXPECT_EQ(selected(), (std::vector<int> {1, 2, 4}));
    const float toX = static_cast<float>(from.x() + 300), toY = static_cast<float>(from.y() + 200);
    // Too early: the icons do not follow yet.
    for (int tick = 0; tick < 4; ++tick)
        ++window().holdTicks;
    // At four ticks the move is ignored, so a short shaky click does not shift the plan or mark
    // the show as changed.
    window().Form_MouseMove(kLeft, kShift, toX, toY);
    EXPECT_EQ(window().Flable[2].Left, 2100);
    EXPECT_FALSE(d.showChanged);
    ++window().holdTicks;
    window().Form_MouseMove(kLeft, kShift, toX, toY);
    // Both moves go to the same point, and still the icon shifts by the whole 300 twips: the
    // distance counts from the press, not from the last move.
    EXPECT_EQ(window().Flable[2].Left, 2400);
    EXPECT_EQ(window().Flable[1].Left, 400);
    EXPECT_TRUE(d.showChanged);
    window().Form_MouseUp(kLeft, kShift, toX, toY);

    // At scale 1 the stored left equals the shown one. The stored top is 50 less than the shown
    // top, so an icon at 250 is stored as 200.
    EXPECT_EQ(d.fixtureIconLeft[1], 400);
    EXPECT_EQ(d.fixtureIconTop[1], 200);
    EXPECT_EQ(d.fixtureIconLeft[2], 2400);
    EXPECT_EQ(d.fixtureIconTop[2], 200);
    EXPECT_EQ(d.fixtureIconLeft[3], 4100);
    // The selected icon of the other view keeps its stored place.
    EXPECT_EQ(d.fixtureIconLeft[4], 9000);
    EXPECT_EQ(d.fixtureIconTop[4], 300);
    // The release must end the hold and set the ticks back to zero, or the next press would start
    // as a drag already under way.
    EXPECT_FALSE(window().mouseHeld);
    EXPECT_EQ(window().holdTicks, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(window().Flable[static_cast<size_t>(i)].isMoving);
    // Re-placed from the stored places.
    EXPECT_EQ(window().Flable[2].Top, 250);
}

TEST_F(LayoutSelectionTest, OnAScaledPlanAClickedIconKeepsItsStoredPlaceAndADraggedOneLandsWhereDropped)
{
    // 400 x 300 pixels = 6000 x 4500 twips. Fixture 1 holds the top shift, fixture 3 the
    // right and bottom edges, so both factors are below 1 and a drag of fixture 2 inside
    // the plan leaves them as they are.
    patch(3, 400, 300);
    DeskState &d = desk();
    d.fixtureIconLeft[1] = 1234;
    // A top above zero pushes the whole plan down by that amount, which gives the top shift of
    // 1200.
    d.fixtureIconTop[1] = -1200;
    d.fixtureIconLeft[2] = 4000;
    d.fixtureIconTop[2] = 1000;
    d.fixtureIconLeft[3] = 8201;
    d.fixtureIconTop[3] = 3777;
    window().setFixturePosition();
    // The factors and shifts are copied before the drag, because the release places the icons
    // again and the expected values must come from the placement that was in force at the drop.
    const struct {
        double scaleX, scaleY;
        int32_t leftShift, topShift;
    } s {window().layoutScaleX(), window().layoutScaleY(), window().layoutLeftShift(),
        window().layoutTopShift()};
    // At a factor of 1 the division by the scale would have no effect, so the test insists on a
    // plan that is really shrunk.
    ASSERT_LT(s.scaleX, 1.0);
    ASSERT_LT(s.scaleY, 1.0);
    EXPECT_EQ(s.topShift, 1200);

    // Clicks held past five ticks without a move write nothing back.
    clickIcon(kLeft, 0, 3);
    window().Form_MouseDown(
        kLeft, kShift, static_cast<float>(centre(1).x()), static_cast<float>(centre(1).y()));
    // Set by hand in place of waiting for the timer. Time alone must not count as a drag: shown
    // places are rounded, and writing them back could alter the stored ones.
    window().holdTicks = 5;
    window().Form_MouseUp(
        kLeft, kShift, static_cast<float>(centre(1).x()), static_cast<float>(centre(1).y()));
    EXPECT_EQ(selected(), (std::vector<int> {1, 3}));
    EXPECT_EQ(d.fixtureIconLeft[1], 1234);
    EXPECT_EQ(d.fixtureIconTop[1], -1200);
    EXPECT_EQ(d.fixtureIconLeft[3], 8201);
    EXPECT_EQ(d.fixtureIconTop[3], 3777);

    // Fixture 2 alone dragged: stored through the inverse placement, it comes back where it
    // was dropped.
    const QPointF from = centre(2);
    // Without Shift the press drops fixtures 1 and 3, so fixture 2 moves alone.
    window().Form_MouseDown(kLeft, 0, static_cast<float>(from.x()), static_cast<float>(from.y()));
    window().holdTicks = 5;
    window().Form_MouseMove(kLeft, 0, static_cast<float>(from.x() - 600), static_cast<float>(from.y() - 100));
    // Must be read before the release, which places the icons again from the stored values.
    const int32_t droppedLeft = window().Flable[2].Left;
    const int32_t droppedTop = window().Flable[2].Top;
    window().Form_MouseUp(kLeft, 0, static_cast<float>(from.x() - 600), static_cast<float>(from.y() - 100));
    // Undoes the placement: divide by the scale, then take off the shift, and for the top also the
    // 50 twips of margin. With a factor of 0.5 and a shift of 1200, an icon dropped at 1500 would
    // be stored as 3000 - 1200 - 50 = 1750.
    EXPECT_EQ(d.fixtureIconLeft[2], std::lrint(droppedLeft / s.scaleX - std::abs(s.leftShift)));
    EXPECT_EQ(d.fixtureIconTop[2], std::lrint(droppedTop / s.scaleY - s.topShift - 50));
    EXPECT_EQ(d.fixtureIconLeft[1], 1234);
    EXPECT_EQ(d.fixtureIconLeft[3], 8201);
    // Storing and placing each round to whole twips, so the icon may come back one twip off.
    EXPECT_NEAR(window().Flable[2].Left, droppedLeft, 1);
    EXPECT_NEAR(window().Flable[2].Top, droppedTop, 1);
}

TEST_F(LayoutSelectionTest, InUserOnlyModeIconsCannotBeDragged)
{
    patch(2);
    Main::instance().userMode = QStringLiteral("User Only");
    const QPointF from = centre(1);
    window().Form_MouseDown(kLeft, 0, static_cast<float>(from.x()), static_cast<float>(from.y()));
    // Ten ticks is well past the five a drag needs, so only the user mode can be what keeps the
    // icon still. Selecting by click goes on working.
    window().holdTicks = 10;
    window().Form_MouseMove(kLeft, 0, static_cast<float>(from.x() + 500), static_cast<float>(from.y()));
    window().Form_MouseUp(kLeft, 0, static_cast<float>(from.x() + 500), static_cast<float>(from.y()));
    EXPECT_EQ(desk().fixtureIconLeft[1], 100);
    EXPECT_EQ(selected(), (std::vector<int> {1}));
    EXPECT_FALSE(desk().showChanged);
}

TEST_F(LayoutSelectionTest, TheReleaseTellsTheNeighbours)
{
    patch(3);
    frmPalettes::instance().show();
    ShapeGeneratorWin::instance().show();
    desk().setProfileSlotCount(1);
    // Slot 1 is the one patch() gives to each fixture, so all three share this pan and tilt
    // profile.
    ClsFixture &spot = desk().profile(1);
    spot.ChannelsUsed = 2;
    spot.setChannel_prop(1, QStringLiteral("pan"));
    spot.setChannel_prop(2, QStringLiteral("tilt"));
    // Fixture 2 starts at channel 11, which makes its first channel, pan, 11 and its second, tilt,
    // 12.
    desk().fixturePanChannel[2] = 11;
    desk().fixtureTiltChannel[2] = 12;
    // One step of the current playback points head 2 at pan 40, tilt 90.
    desk().currentPlayback = 1;
    frmPlayBackManager::instance().recieveChaserValueData(11, 1, 40, desk().currentPlayback);
    frmPlayBackManager::instance().recieveChaserValueData(12, 1, 90, desk().currentPlayback);
    ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
    clickIcon(kLeft, 0, 2);
    EXPECT_EQ(frmStrobe::instance().StrobeButton[1]->text(), QStringLiteral("Strobe Selected"));
    EXPECT_EQ(frmStrobe::instance().StrobeButton[0]->text(), QStringLiteral("Chase Selected"));
    EXPECT_EQ(frmPalettes::instance().pageFixtures, std::vector<int32_t> {2});
    // The chase offers the channel types of the selection.
    ASSERT_EQ(shapes.cmbChannelList->count(), 2);
    EXPECT_EQ(shapes.cmbChannelList->itemText(0), QStringLiteral("pan"));
    // With one row selected the preview shows the selected head's path through the steps.
    ASSERT_EQ(shapes.Frame2->path.labels.size(),
        size_t(frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback)));
    // Equal sizes would also hold for two zeros, so this is checked before the first label is
    // read.
    ASSERT_FALSE(shapes.Frame2->path.labels.empty());
    // The head's place is counted down from 2550 and 2450 at ten units a level: pan 40 gives 2150
    // and tilt 90 gives 1550.
    EXPECT_EQ(shapes.Frame2->path.labels[0].left, 2550 - 400);
    EXPECT_EQ(shapes.Frame2->path.labels[0].top, 2450 - 900);
    clickIcon(kLeft, kShift, 3);

    // A press drops the palette's yellow frames and wing highlights of the selection.
    window().Flable[2].setHighlightMode(true);
    window().Flable[3].isWingHighLight(true);
    // The frames are checked between press and release, because the press already clears them. The
    // point is empty, so Shift does not save the selection and the release sets the caption back.
    window().Form_MouseDown(kLeft, kShift, 500, 5000);
    EXPECT_FALSE(window().Flable[2].getHighLight());
    EXPECT_FALSE(window().Flable[3].isWingHighLight());
    window().Form_MouseUp(kLeft, kShift, 500, 5000);
    EXPECT_EQ(frmStrobe::instance().StrobeButton[1]->text(), QStringLiteral("Strobe All"));
}

TEST_F(LayoutSelectionTest, TheGroupMarkIsClearedByAPressOnASelectedIcon)
{
    patch(2);
    Main &panel = Main::instance();
    panel.fixtureLayout->createGroupMenuItem(1, QStringLiteral("Spots"));
    panel.fixtureLayout->createGroupMenuItem(2, QStringLiteral("Pars"));
    // Marks group 2 and leaves group 1 unmarked. The later click picks a fixture by hand, so the
    // mark has to go.
    panel.checkGroupSelected(2);
    EXPECT_TRUE(panel.selectgroup[2]->isChecked());
    EXPECT_FALSE(panel.selectgroup[1]->isChecked());
    clickIcon(kLeft, 0, 1);
    EXPECT_FALSE(panel.selectgroup[2]->isChecked());
}

TEST_F(LayoutSelectionTest, SelectionQueries)
{
    patch(10);
    fixture &w = window();
    EXPECT_EQ(w.returnFixtureSelectList(), QString());
    EXPECT_EQ(w.returnFirstFixture(), 0);
    EXPECT_EQ(w.returnSelectCount(), 0);
    w.Flable[2].isSelected(true);
    w.Flable[10].isSelected(true);
    // Each number has a space before it and a comma after it, the last one included, so code that
    // splits this text must expect an empty piece at the end.
    EXPECT_EQ(w.returnFixtureSelectList(), QStringLiteral(" 2, 10,"));
    EXPECT_EQ(w.returnFirstFixture(), 2);
    EXPECT_EQ(w.returnSelectCount(), 2);
    // The raw selection counts only while the control wing is in use.
    EXPECT_EQ(w.returnLastFixture(), 0);
    // With this off, the last fixture is reported as 0 even though two are selected; with it on,
    // the highest selected number comes back.
    frmTop::instance().QuillmoraControlWing = true;
    EXPECT_EQ(w.returnLastFixture(), 10);
}

TEST_F(LayoutSelectionTest, TheControlWingStepsThroughTheSelection)
{
    patch(5);
    frmTop::instance().QuillmoraControlWing = true;
    fixture &w = window();
    // The selection skips 1 and 4, so stepping has to go from 3 straight to 5 and not simply to
    // the next number.
    for (int i : {2, 3, 5})
        w.Flable[static_cast<size_t>(i)].isSelected(true);
    const auto highlighted = [&w] {
        std::vector<int> out;
        for (int i = 1; i <= 5; ++i) {
            if (w.Flable[static_cast<size_t>(i)].isWingHighLight())
                out.push_back(i);
        }
        return out;
    };

    w.selectPreviousFixture(); // no highlight: nothing
    EXPECT_EQ(highlighted(), std::vector<int> {});
    w.selectNextFixture();
    EXPECT_EQ(highlighted(), std::vector<int> {2});
    // While one fixture is highlighted, isSelected() answers true for that one alone. The full set
    // of 2, 3 and 5 is kept underneath and returns when the highlight is left.
    EXPECT_EQ(selected(), std::vector<int> {2});
    w.selectNextFixture();
    EXPECT_EQ(highlighted(), std::vector<int> {3});
    EXPECT_EQ(selected(), std::vector<int> {3});
    w.selectNextFixture();
    EXPECT_EQ(highlighted(), std::vector<int> {5});
    w.selectPreviousFixture();
    EXPECT_EQ(highlighted(), std::vector<int> {3});
    w.selectNextFixture();
    // From the last selected fixture "next" leaves the highlight: all of them act again.
    w.selectNextFixture();
    EXPECT_EQ(highlighted(), std::vector<int> {});
    EXPECT_EQ(selected(), (std::vector<int> {2, 3, 5}));

    // After the highlight was left, "next" starts over at the first selected fixture.
    w.selectNextFixture();
    EXPECT_EQ(highlighted(), std::vector<int> {2});
    w.selectPreviousFixture(); // on the first one: nothing
    EXPECT_EQ(highlighted(), std::vector<int> {2});
}

TEST_F(LayoutSelectionTest, InAMatrixViewPressesNeverDropTheSelection)
{
    patch(3);
    DeskState &d = desk();
    d.fixtureMatrixFlag[3] = QStringLiteral("YesMatrix");
    d.fixtureLayer[3] = QStringLiteral("Wall");
    window().Flable[1].isSelected(true);
    // Fixture 3 makes "Wall" a matrix layer, and showing it puts the window in matrix view. The
    // same click on empty space would clear the selection in an ordinary view.
    window().currentFixtureLayer = QStringLiteral("Wall");
    clickEmpty(kLeft, 0);
    EXPECT_EQ(selected(), std::vector<int> {1});
}

TEST_F(LayoutSelectionTest, AnErrorInThePressIsReported)
{
    patch(2);
    // A per-fixture table cut short: setting the current fixture fails.
    DeskState &d = desk();
    d.fixtureStartChannel[1] = 1;
    // An empty table makes each lookup of the profile slot fail, whichever fixture is asked for.
    d.fixtureProfileSlot.resize(0);
    // Two answers are needed because the press reports its error and returns normally, so the
    // release still runs and reports one of its own.
    dialogs().ok().ok();
    clickIcon(kLeft, 0, 1);
    // Both messages must be there before they are read by index. Only their openings are compared,
    // which tell which handler reported the error.
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Fixture Form MouseDown:")));
    EXPECT_TRUE(dialogs().messages()[1].startsWith(QStringLiteral("Fixture Form MouseUp:")));
}

} // namespace
} // namespace quill::test

/*
 * Drives the fixture layout window through its public handlers and checks placement, views, matrix
 * layers, colours, menus, painting and stored settings. Stored places are in twips and live in
 * DeskState; setFixturePosition or changeFixtureLayer turns them into icon positions, which the
 * tests read from the window's icon array or from a grabbed picture. Window and desk are shared
 * instances, so a test fills the desk first and then asks for placement. Handlers that open
 * dialogs take their answers from a queue filled before the call.
 */
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/frmFixtureProperties.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelLayoutWindow.h"
#include "programming/PanelMenus.h"
#include "show/WindowRegistry.h"
#include "support/PlaybackFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quill::test {
namespace {

constexpr int kPx = 15; // twips per pixel

// Builds on the playback fixture because one test needs a running playback engine. The helpers
// write desk tables and icons together, so that fixture count and icon array stay in step.
class FixtureLayoutWindowTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
    }
    // The window, sized in twips.
    fixture &window(int widthTwips, int heightTwips)
    {
        fixture &w = fixture::instance();
        // Whole-number division: a size that is no multiple of 15 loses its remainder, so the
        // tests use values such as 9000, which is 600 pixels.
        w.resize(widthTwips / kPx, heightTwips / kPx);
        return w;
    }
    // Fixture n with its stored place and view, and its icon.
    void place(int n, int32_t top, int32_t left, const QString &view = {})
    {
        DeskState &d = desk();
        d.fixtureIconTop[n] = top;
        d.fixtureIconLeft[n] = left;
        d.fixtureView[n] = view;
        d.fixtureAlias[n] = QStringLiteral("Fixture %1").arg(n);
        // The count grows to the highest number placed and is not lowered here, so fixtures may be
        // placed in any order.
        d.fixtureCount = static_cast<int16_t>(std::max<int>(d.fixtureCount, n));
        // The array must reach the fixture count, or setFixturePosition leaves the icons where
        // they are.
        fixture::instance().ensureIcon(n).setFixtureName(d.fixtureAlias[n]);
    }
    // x and y count from 1. The matrix name goes into both the view and the layer, and the flag
    // makes the fixture a matrix cell.
    void matrixCell(int n, const QString &matrix, int x, int y)
    {
        DeskState &d = desk();
        place(n, 0, 100, matrix);
        d.fixtureLayer[n] = matrix;
        d.fixtureMatrixFlag[n] = QStringLiteral("YesMatrix");
        d.fixtureMatrixX[n] = x;
        d.fixtureMatrixY[n] = y;
    }
    // Fixture n patched as a one-channel "Par" on channel n, as a show load leaves it.
    void patch(int n)
    {
        DeskState &d = desk();
        ClsFixture &p = d.profile(1);
        p.Name = QStringLiteral("Par");
        p.ChannelsUsed = 1;
        p.taken = true;
        d.profileCount = 1;
        d.fixtureProfileSlot[n] = 1;
        d.fixtureStartChannel[n] = static_cast<int16_t>(n);
        d.setChannelAttribute(n, QStringLiteral("dimmer"));
        d.channelFixtureType[n] = QStringLiteral("Par");
        // The label is copied from the alias, so place() or matrixCell() has to run before
        // patch().
        d.channelFixtureLabel[n] = d.fixtureAlias[n];
    }
    // Read access to icon n, which must have been made by place() or by a build; there is no check
    // of the range. Tests that change an icon go through Flable or ensureIcon instead.
    static const FixtureIcon &icon(int n) { return fixture::instance().Flable[static_cast<size_t>(n)]; }
};

// A place is shown at top = (stored top + top shift + 50) * scaleY and left = (stored left - left
// shift) * scaleX. The top shift is added, while the left shift is negative and subtracted.
TEST_F(FixtureLayoutWindowTest, StoredPlacesAreShiftedAndScaledIntoTheWindow)
{
    struct Case {
        const char *what;
        int widthTwips, heightTwips;
        std::vector<std::pair<int32_t, int32_t>> places; // top, left
        float scaleX, scaleY;
        int32_t topShift, leftShift;
        std::vector<std::pair<int32_t, int32_t>> shown; // top, left in the window
    };
    // In the third row the scale is 6000 / 8700, about 0.69: the first icon lands at (-1200 + 1200
    // + 50) * 0.69 = 34 and the second at (6000 + 1200 + 50) * 0.69 = 5000. In the fourth row -500
    // - (-600) gives 100 and 1000 - (-600) gives 1600. The fraction is dropped, as 34.48 becomes
    // 34.
    const std::vector<Case> cases = {
        {"fits: drawn unscaled", 9000, 9000, {{0, 100}, {3000, 2000}}, 1, 1, 0, 0, {{50, 100}, {3050, 2000}}},
        {"a new patch at -1200 moves everything down", 9000, 9000, {{-1200, 100}, {1000, 500}}, 1, 1, 1200, 0,
            {{50, 100}, {2250, 500}}},
        {"too tall: 6000 / (1200 + 7500)", 9000, 6000, {{-1200, 100}, {6000, 100}}, 1, 6000.0f / 8700.0f,
            1200, 0, {{34, 100}, {5000, 100}}},
        {"left of 100 shifts right", 9000, 9000, {{0, -500}, {0, 1000}}, 1, 1, 0, -600,
            {{50, 100}, {50, 1600}}},
        {"too wide", 3000, 9000, {{0, 100}, {0, 2000}}, 3000.0f / 6000.0f, 1, 0, 0, {{50, 50}, {50, 1000}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDesk();
        tables::redimForMoreUniverses(desk(), 512);
        // The window is fetched and sized again after the reset, before any icon is placed in it.
        fixture &w = window(c.widthTwips, c.heightTwips);
        for (size_t i = 0; i < c.places.size(); ++i)
            place(static_cast<int>(i) + 1, c.places[i].first, c.places[i].second);
        w.setFixturePosition();
        EXPECT_FLOAT_EQ(w.layoutScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(w.layoutScaleY(), c.scaleY);
        EXPECT_EQ(w.layoutTopShift(), c.topShift);
        EXPECT_EQ(w.layoutLeftShift(), c.leftShift);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_TRUE(icon(static_cast<int>(i) + 1).Visible) << i;
            EXPECT_EQ(icon(static_cast<int>(i) + 1).Top, c.shown[i].first) << i;
            EXPECT_EQ(icon(static_cast<int>(i) + 1).Left, c.shown[i].second) << i;
        }
        // The tiles follow the window's height: f = Height / 7680.
        const double f = static_cast<float>(c.heightTwips / 7680.0);
        // A height of 9000 twips gives 1.171875 and 6000 gives 0.78125, so the tile size depends
        // on the window and not on how far the places are scaled.
        EXPECT_DOUBLE_EQ(icon(1).x_size, f);
    }
}

// Covers a window of size 0, first without fixtures and then with one stored far outside, which
// would ask for scaling.
TEST_F(FixtureLayoutWindowTest, AWindowWithoutSizeOrFixturesKeepsTheScaleAtOne)
{
    fixture &w = window(0, 0);
    w.setFixturePosition();
    EXPECT_FLOAT_EQ(w.layoutScaleX(), 1);
    EXPECT_FLOAT_EQ(w.layoutScaleY(), 1);
    EXPECT_EQ(w.currentFixtureLayer, "View 1");

    place(1, 20000, 30000);
    w.setFixturePosition();
    // No factor of 0 (the drag divides by it) and no tiles of size 0.
    EXPECT_FLOAT_EQ(w.layoutScaleX(), 1);
    EXPECT_FLOAT_EQ(w.layoutScaleY(), 1);
    EXPECT_DOUBLE_EQ(icon(1).x_size, 1.0);
    EXPECT_EQ(icon(1).Width, FixtureIcon::kWidth);
}

// Views are compared by exact name, and an empty name on either side means "View 1". A view name
// of more than 20 characters makes the icon show everywhere.
TEST_F(FixtureLayoutWindowTest, AnIconShowsInItsOwnViewAndLongViewNamesInEvery)
{
    fixture &w = window(9000, 9000);
    // The two names sit on either side of the limit: 20 characters are still compared, 21 are not.
    const QString twenty = QString(20, QLatin1Char('v'));
    const QString twentyOne = QString(21, QLatin1Char('w'));
    place(1, 0, 100); // empty view: "View 1"
    place(2, 0, 100, QStringLiteral("View 1"));
    place(3, 0, 100, QStringLiteral("View 2"));
    place(4, 0, 100, twenty);
    place(5, 0, 100, twentyOne);
    struct Case {
        QString view;
        std::array<bool, 5> shown;
    };
    const std::vector<Case> cases = {
        {QString(), {true, true, false, false, true}}, // empty is "View 1"
        {QStringLiteral("View 1"), {true, true, false, false, true}},
        {QStringLiteral("View 2"), {false, false, true, false, true}},
        {twenty, {false, false, false, true, true}},
        {QStringLiteral("view 2"), {false, false, false, false, true}}, // exact names
    };
    for (const Case &c : cases) {
        w.changeFixtureLayer(c.view);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(icon(n).Visible, c.shown[static_cast<size_t>(n - 1)])
                << c.view.toStdString() << " " << n;
    }
    // The name is kept as given, even though no fixture has a view spelled that way.
    EXPECT_EQ(w.currentFixtureLayer, "view 2");
}

// Covers the switch from a view to a matrix layer: icons give way to one centred picture, and the
// selection moves to the cells of that matrix. It then checks when the picture is sized again, and
// the way back.
TEST_F(FixtureLayoutWindowTest, AMatrixLayerShowsItsPictureAndSelectsExactlyItsCells)
{
    DeskState &d = desk();
    // 600 x 300 pixels: the picture is two thirds of it, 6000 x 3000 twips.
    fixture &w = window(9000, 4500);
    place(1, 0, 100);
    // The 32 cells of Matrix A become fixtures 2 to 33, row by row, and the single cell of Matrix
    // B becomes 34.
    int n = 2;
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 8; ++x)
            matrixCell(n++, QStringLiteral("Matrix A"), x, y);
    matrixCell(n, QStringLiteral("Matrix B"), 1, 1);
    const int other = n;
    // Fixture 1 starts out selected and with a red name, so that the checks below can show that
    // the switch clears both.
    fixture::instance().ensureIcon(1).isSelected(true);
    fixture::instance().ensureIcon(1).setBackcolor(255);
    Main::instance().setMatrixPixelModes();
    EXPECT_TRUE(icon(2).pixelMode());
    EXPECT_FALSE(icon(1).pixelMode());

    w.changeFixtureLayer(QStringLiteral("Matrix A"));
    EXPECT_TRUE(w.pctMatrix.Visible);
    EXPECT_EQ(w.pctMatrix.Width, 6000);
    EXPECT_EQ(w.pctMatrix.Height, 3000);
    // The picture is centred: (9000 - 6000) / 2 = 1500 from the left and (4500 - 3000) / 2 = 750
    // from the top.
    EXPECT_EQ(w.pctMatrix.Left, 1500);
    EXPECT_EQ(w.pctMatrix.Top, 750);
    // 6000 / 8 and 3000 / 4 both give 750 twips per cell; the expected 705 is three pixels, or 45
    // twips, less.
    EXPECT_EQ(w.matrixCellWidth, 705);
    EXPECT_EQ(w.matrixCellHeight, 705);
    // The size is taken from the x and y stored in the cells, the same numbers the loops above
    // wrote.
    EXPECT_EQ(w.getMatrixSize(QStringLiteral("Matrix A")), std::make_pair(8, 4));
    // The cells of the shown matrix hide too, since the picture stands for them.
    for (int i = 1; i <= d.fixtureCount; ++i)
        EXPECT_FALSE(icon(i).Visible) << i;
    EXPECT_FALSE(icon(1).isSelected());
    EXPECT_EQ(icon(1).nameBackColour(), 0xFFFFFFu);
    for (int i = 2; i < other; ++i)
        EXPECT_TRUE(icon(i).isSelected()) << i;
    EXPECT_FALSE(icon(other).isSelected());

    // Resizing in the matrix layer leaves the picture; switching again sizes it anew.
    w.resize(1200 / kPx * 10, 600);
    w.setFixturePosition();
    EXPECT_EQ(w.pctMatrix.Width, 6000);
    w.changeFixtureLayer(QStringLiteral("Matrix A"));
    // The window is now 800 by 600 pixels, or 12000 by 9000 twips, and two thirds of that are 8000
    // by 6000.
    EXPECT_EQ(w.pctMatrix.Width, 8000);
    EXPECT_EQ(w.pctMatrix.Height, 6000);

    // A matrix too fine for its picture still gets cells of one pixel.
    w.resize(60, 30);
    w.changeFixtureLayer(QStringLiteral("Matrix A"));
    EXPECT_GT(w.matrixCellWidth, 0);
    EXPECT_GT(w.matrixCellHeight, 0);
    // Cells are drawn by indexes from 0, so 7 and 3 name the last cell of the 8 by 4 matrix, while
    // the desk stores it as 8 and 4.
    w.drawMatrixCell(7, 3, 0x0000FF);

    // Back to a view: the picture hides.
    w.changeFixtureLayer(QStringLiteral("View 1"));
    EXPECT_FALSE(w.pctMatrix.Visible);
    EXPECT_TRUE(icon(1).Visible);
}

// Follows one selection through a refused move, an accepted one and a move away from the view on
// show. Fixture 2 is not selected and serves as the control.
TEST_F(FixtureLayoutWindowTest, SelectedFixturesMoveToAViewButNotOntoAMatrix)
{
    DeskState &d = desk();
    fixture &w = window(9000, 9000);
    // The list index picks the slot name: 1 is "View 2" and 2 is "Grid". Index 0 is given no name
    // here and still stores "View 1" further down.
    d.fixtureSlotName[1] = QStringLiteral("View 2");
    d.fixtureSlotName[2] = QStringLiteral("Grid");
    place(1, 0, 100);
    place(2, 0, 2000);
    place(3, 0, 4000);
    // This cell is what turns "Grid" into a matrix view, and so into a target that is refused.
    matrixCell(4, QStringLiteral("Grid"), 1, 1);
    w.changeFixtureLayer(QStringLiteral("View 1"));
    Main &panel = Main::instance();

    // Nothing selected: nothing happens.
    panel.layoutWindow->clkLayerList_Click(2);
    // The target is the matrix view, yet no message comes, so an empty selection has to end the
    // handler before the matrix check.
    EXPECT_TRUE(dialogs().messages().empty());

    w.Flable[1].isSelected(true);
    w.Flable[3].isSelected(true);
    dialogs().ok();
    panel.layoutWindow->clkLayerList_Click(2);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("Cannot Place on Matrix View")});
    EXPECT_TRUE(d.fixtureView[1].isEmpty());
    EXPECT_TRUE(d.fixtureView[3].isEmpty());
    // A refused move must not mark the show as changed.
    EXPECT_FALSE(d.showChanged);

    panel.layoutWindow->clkLayerList_Click(1);
    EXPECT_EQ(d.fixtureView[1], "View 2");
    EXPECT_EQ(d.fixtureView[3], "View 2");
    EXPECT_TRUE(d.fixtureView[2].isEmpty());
    EXPECT_TRUE(d.showChanged);
    // The shown view is placed again: the moved icons leave it.
    EXPECT_FALSE(icon(1).Visible);
    EXPECT_TRUE(icon(2).Visible);
    EXPECT_FALSE(icon(3).Visible);

    // Shown through a lit view button, the window switches back to that view.
    frmTop::instance().cmdLayers_Click(1);
    EXPECT_EQ(w.currentFixtureLayer, "View 2");
    EXPECT_TRUE(icon(1).Visible);
    // The selection outlasts both the move and the change of view. With fixture 1 taken out,
    // fixture 3 is the one that goes to "View 1", while the window stays on "View 2".
    w.Flable[1].isSelected(false);
    panel.layoutWindow->clkLayerList_Click(0);
    EXPECT_EQ(d.fixtureView[3], "View 1");
    EXPECT_EQ(d.fixtureView[1], "View 2");
    EXPECT_EQ(w.currentFixtureLayer, "View 2");
    EXPECT_TRUE(icon(1).Visible);
    EXPECT_FALSE(icon(3).Visible);
}

// Red is refused with a message and black without one. In both cases the colour in use and the
// stored setting stay as they were.
TEST_F(FixtureLayoutWindowTest, RedAndBlackAreReservedNameColours)
{
    fixture &w = window(9000, 9000);
    place(1, 0, 100);
    place(2, 0, 2000);
    // Reads the setting from the ini file itself. The default "unset" tells a value that was not
    // written from one that was.
    auto stored = [this] {
        return miscGlobalFunctions::readIniString(iniPath(), QStringLiteral("Fixture Window"),
            QStringLiteral("BackColor"), QStringLiteral("unset"));
    };

    // The queue follows the order of the dialogs: first the colour choice, then the message about
    // it. 255 is pure red, as red sits in the lowest byte.
    dialogs().color(255).ok();
    w.changeTextBackground_Click();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("Sorry this is a reserved color")});
    // 16777215 is 0xFFFFFF, white, the colour before any choice.
    EXPECT_EQ(w.fixtureTextBackColor, "16777215");
    EXPECT_EQ(stored(), "unset");

    dialogs().clearRecord();
    dialogs().color(0);
    w.changeTextBackground_Click();
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(w.fixtureTextBackColor, "16777215");
    EXPECT_EQ(stored(), "unset");

    // An accepted colour has to reach three places at once: the window's own value, the ini file
    // and the icons already there. This time the call comes through the panel's menu handler.
    dialogs().color(0x00C0FF);
    Main::instance().layoutWindow->clkChangeTextBackColor_Click();
    EXPECT_EQ(w.fixtureTextBackColor, QString::number(0x00C0FF));
    EXPECT_EQ(stored(), QString::number(0x00C0FF));
    EXPECT_EQ(icon(1).nameBackColour(), 0x00C0FFu);
    EXPECT_EQ(icon(2).nameBackColour(), 0x00C0FFu);
}

// "Change Text Color" from the layout's fixture menu: every name is drawn in the colour
// chosen at once, and a start reads it back from quillmora.ini.
TEST_F(FixtureLayoutWindowTest, TheChosenTextColourDrawsEveryName)
{
    fixture &w = window(9000, 4500);
    place(1, 300, 300);
    place(2, 300, 3000);
    w.changeFixtureLayer(QStringLiteral("View 1"));
    ASSERT_TRUE(icon(1).Visible && icon(2).Visible);
    // The pixels of fixture n's name label drawn in a blue tone (the text's edges are
    // smoothed into the label's white).
    const auto bluePixels = [&w](int n) {
        const QImage shot = w.grab().toImage();
        const FixtureIcon &i = icon(n);
        const IconChild &name = i.child(FixtureIcon::lblFixtureName);
        // A child's position is relative to its icon, so the two are added before the change to
        // pixels.
        const QRect label(
            (i.Left + name.Left) / kPx, (i.Top + name.Top) / kPx, name.Width / kPx, name.Height / kPx);
        int count = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Asks for blue to exceed both other parts by more than 100. White, grey and black
                // have equal parts and do not count, while pure blue scores 255.
                count += c.blue() - std::max(c.red(), c.green()) > 100 ? 1 : 0;
            }
        return count;
    };
    // Shows that the default text adds no blue pixels, which gives the counts below their meaning.
    ASSERT_EQ(bluePixels(1), 0);

    // Blue is the highest byte in this colour order, so 0xFF0000 is blue and not red.
    dialogs().color(0xFF0000);
    // Stops the test if the menu entry does not exist, because the next line calls through the
    // pointer.
    ASSERT_NE(Main::instance().menus().clkChangeTextColor, nullptr);
    Main::instance().menus().clkChangeTextColor->trigger();
    EXPECT_EQ(w.fixtureTextForeColor, QString::number(0xFF0000));
    EXPECT_GT(bluePixels(1), 10) << "the first name in the colour chosen";
    EXPECT_GT(bluePixels(2), 10) << "and every other";
}

// A name wider than its label shows its start and its number, with the middle left out; a
// name that fits shows whole.
TEST_F(FixtureLayoutWindowTest, ANameTooLongForItsLabelKeepsItsStartAndItsNumber)
{
    fixture &w = window(9000, 4500);
    place(1, 300, 300);
    place(2, 300, 3000);
    // place() has already given the fixture a short name, so the new one must go into both the
    // desk and the icon.
    desk().fixtureAlias[1] = QStringLiteral("Quillmora Spot 12 4");
    fixture::instance().ensureIcon(1).setFixtureName(desk().fixtureAlias[1]);
    desk().fixtureAlias[2] = QStringLiteral("Par 2");
    fixture::instance().ensureIcon(2).setFixtureName(desk().fixtureAlias[2]);
    w.changeFixtureLayer(QStringLiteral("View 1"));
    (void)w.grab();

    const LayoutCanvas &canvas = w.picture().canvas();
    // The name is asked for after the grab above, which makes the window paint its names first.
    const QString shown = canvas.nameDrawn(1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Qu"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" 4"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    const IconChild &label = icon(1).child(FixtureIcon::lblFixtureName);
    QFont font;
    // A point size has to be greater than zero, so a label without one is measured at 8 points.
    font.setPointSizeF(label.FontSize > 0 ? label.FontSize : 8.0);
    // The one pixel of slack covers the label width, which is rounded down when twips become
    // pixels.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), label.Width / kPx + 1)
        << "the text shown fits its label";
    EXPECT_EQ(canvas.nameDrawn(2), QStringLiteral("Par 2"));
}

// Where icons overlap, the one with the higher number takes the double click, and its desk values
// become the current fixture.
TEST_F(FixtureLayoutWindowTest, DoubleClickOpensTheDetailsOfTheHighestIconUnderIt)
{
    DeskState &d = desk();
    fixture &w = window(9000, 9000);
    place(1, 0, 100);
    place(2, 300, 400); // overlaps fixture 1
    d.fixtureStartChannel[1] = 1;
    d.fixtureStartChannel[2] = 11;
    d.fixtureProfileSlot[1] = 1;
    d.fixtureProfileSlot[2] = 1;
    d.channelFixtureLabel[11] = QStringLiteral("Fixture 2");
    d.profile(1).Name = QStringLiteral("Par");
    d.profile(1).ChannelsUsed = 10;
    // The click is tested against the icon positions, so they have to be computed first: fixture 1
    // at left 100, top 50 and fixture 2 at left 400, top 350.
    w.setFixturePosition();

    // Beside every icon: nothing.
    w.startx = 8000;
    // startx and starty hold the point that Form_DblClick works with, in twips. They are set
    // directly here, as no mouse press comes before the call.
    w.starty = 8000;
    w.Form_DblClick();
    EXPECT_EQ(d.currentFixtureNumber, 0);
    EXPECT_FALSE(frmFixtureProperties::instance().isVisible());

    // This point lies right of 400 and below 350, within the part that both icons cover.
    w.startx = 600;
    w.starty = 500;
    w.Form_DblClick();
    EXPECT_EQ(d.currentFixtureNumber, 2);
    EXPECT_EQ(d.currentFixtureStartChannel, 11);
    EXPECT_EQ(d.currentFixtureProfileSlot, 1);
    frmFixtureProperties &details = frmFixtureProperties::instance();
    EXPECT_TRUE(details.isVisible());
    EXPECT_EQ(details.myFixtureNumber, 2);
    EXPECT_EQ(details.myFixtureName, "Fixture Name: Fixture 2");
    EXPECT_EQ(details.myFixtureProfileClass, "Profile Definition: Par");
    EXPECT_EQ(details.myChannelUsed, "10");
}

// Covers two guards in placement: it leaves the icons alone while the array is shorter than the
// fixture count, and it clears the current profile slot while the current playback runs.
TEST_F(FixtureLayoutWindowTest, PlacementWaitsForTheIconArrayAndForgetsTheProfileWhileThePlaybackRuns)
{
    DeskState &d = desk();
    fixture &w = window(9000, 9000);
    place(1, 500, 700);
    place(2, 500, 2700);
    // A patch builds icons before it raises the count: the array is one short of it.
    d.fixtureCount = 3;
    // Markers that a placement would overwrite: the icon would become visible, with its top at 500
    // + 50 = 550.
    w.Flable[1].Visible = false;
    w.Flable[1].Top = 1;
    w.setFixturePosition();
    EXPECT_FALSE(icon(1).Visible);
    EXPECT_EQ(icon(1).Top, 1);
    // The shutter list already has room for three fixtures plus entry 0, although the icons were
    // not placed.
    EXPECT_EQ(w.shutterShown.size(), 4u);
    d.fixtureCount = 2;

    // With no playback running the slot must survive a placement. The same call further down sets
    // it to 0 once the engine runs and playback 1 is the current one.
    d.currentFixtureProfileSlot = 3;
    w.setFixturePosition();
    EXPECT_EQ(d.currentFixtureProfileSlot, 3);
    EXPECT_TRUE(icon(1).Visible);
    frmPlayBackControl &p = makePlayback(1, 1);
    p.engine().resume();
    d.currentPlayback = 1;
    w.setFixturePosition();
    EXPECT_EQ(d.currentFixtureProfileSlot, 0);
    // Stops the engine again, so that it does not run on after the test.
    p.engine().pause();
}

// Covers the two short ways through fixture_layout: hiding without any detection, and ending on an
// error. Both must leave the window able to repaint.
TEST_F(FixtureLayoutWindowTest, BuildingIconsHidesOnlyOrReportsTheFirstError)
{
    DeskState &d = desk();
    window(9000, 9000);
    d.fixtureAlias[1] = QStringLiteral("A");
    d.fixtureAlias[2] = QStringLiteral("B");
    d.fixtureCount = 2;
    // A marker value: no channel carries the label "A", so 77 can only remain if nothing writes
    // the start channel.
    d.fixtureStartChannel[1] = 77;
    Main &panel = Main::instance();
    panel.fixtureLayout->layoutIconCount = 2;
    panel.fixture_layout(1, true);
    ASSERT_EQ(fixture::instance().iconCount(), 3);
    EXPECT_FALSE(icon(1).Visible);
    EXPECT_FALSE(icon(2).Visible);
    EXPECT_TRUE(icon(1).myFixtureName.isEmpty()); // no name, no detection
    EXPECT_EQ(d.fixtureStartChannel[1], 77);
    EXPECT_TRUE(fixture::instance().updatesEnabled());

    // A range that starts outside the tables ends the build with the message, and the
    // window draws again.
    dialogs().ok();
    panel.fixtureLayout->layoutIconCount = 1;
    panel.fixture_layout(0, false);
    // The count is asserted first, since the next line reads the first message.
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Fixture Layout:")));
    EXPECT_TRUE(fixture::instance().updatesEnabled());
}

// refreshIcons takes the picture from the fixture's profile slot. No channel is labelled here, so
// the slots are set by hand.
TEST_F(FixtureLayoutWindowTest, RefreshingPicturesReportsAFileThatIsNoPicture)
{
    DeskState &d = desk();
    fixture &w = window(9000, 9000);
    place(1, 0, 100);
    place(2, 0, 2000);
    d.fixtureProfileSlot[1] = 1;
    d.fixtureProfileSlot[2] = 2;
    d.profile(1).iconpath = QStringLiteral("par.png");
    d.profile(2).iconpath = QStringLiteral("broken.png");
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(programPath(QStringLiteral("images/par.png"))));
    QFile broken(programPath(QStringLiteral("images/broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file exists but its two bytes cannot be read as an image, which is a different case from
    // a missing file.
    broken.write("xx");
    // Closing writes the bytes to disk before the window tries to load them.
    broken.close();
    dialogs().ok();
    w.refreshIcons();
    EXPECT_FALSE(icon(1).fixturePicture().isNull());
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Error showing new Icon:Invalid picture")});
}

// Drawing a box toggles it: the same box again removes it, and a different one is added.
TEST_F(FixtureLayoutWindowTest, TheRubberBandIsInvertedSoASecondDrawErasesIt)
{
    fixture &w = window(9000, 9000);
    w.drawSelectionBox(150, 150, 1500, 1500);
    ASSERT_EQ(w.picture().selectionBoxes().size(), 1u);
    // 150 and 1500 twips are pixels 10 and 100. The corners are put in order, so a drag towards
    // the upper left gives the same rectangle.
    EXPECT_EQ(w.picture().selectionBoxes()[0], QRect(QPoint(10, 10), QPoint(100, 100)));
    w.drawSelectionBox(1500, 1500, 150, 150); // the same box from the other corner
    EXPECT_TRUE(w.picture().selectionBoxes().empty());
    // Both boxes remain because they differ in size. A drag therefore has to draw the old box once
    // more before it draws the next.
    w.drawSelectionBox(0, 0, 300, 300);
    w.drawSelectionBox(0, 0, 600, 600);
    EXPECT_EQ(w.picture().selectionBoxes().size(), 2u);
}

// A key press and a key release must reach their own handlers, with the desk's key codes and not
// Qt's.
TEST_F(FixtureLayoutWindowTest, KeysGoToTheDesksKeyDispatch)
{
    std::vector<std::pair<int, int>> downs, ups;
    deskKeys::setFallback([&](int16_t k, int16_t s) { downs.emplace_back(k, s); },
        [&](int16_t k, int16_t s) { ups.emplace_back(k, s); });
    fixture &w = window(9000, 9000);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &space);
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&w, &esc);
    // The handlers hold references to the local vectors, so they must be taken out before the test
    // returns.
    deskKeys::setFallback({}, {});
    // Space arrives as 32 without a modifier. Escape arrives as 27, with 1 for the shift key.
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>> {{32, 0}}));
    EXPECT_EQ(ups, (std::vector<std::pair<int, int>> {{27, 1}}));
}

// The handler works on the layer on show, so the test switches to "Grid" first. The question comes
// up on both calls, and the answer decides whether the cells go.
TEST_F(FixtureLayoutWindowTest, DeletingTheShownMatrixAsksAndRemovesItsCells)
{
    DeskState &d = desk();
    fixture &w = window(9000, 4500);
    place(1, 0, 100);
    matrixCell(2, QStringLiteral("Grid"), 1, 1);
    matrixCell(3, QStringLiteral("Grid"), 2, 1);
    // Patches all three fixtures, so that the deletion runs on fixtures with channels and a
    // profile.
    for (int n = 1; n <= 3; ++n)
        patch(n);
    w.changeFixtureLayer(QStringLiteral("Grid"));
    dialogs().answer(DialogAnswer::No);
    w.clkDeleteMatrixLayer_Click();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: Grid")});
    EXPECT_EQ(d.fixtureCount, 3);

    dialogs().answer(DialogAnswer::Yes);
    w.clkDeleteMatrixLayer_Click();
    // The two cells are gone, and fixture 1, which is in no matrix, keeps its number and name.
    EXPECT_EQ(d.fixtureCount, 1);
    EXPECT_EQ(d.fixtureAlias[1], "Fixture 1");
    // The name of the matrix to delete must not stay behind for a later deletion.
    EXPECT_TRUE(Main::instance().matrixToDelete.isEmpty());
}

// Checks what the window sets up when it loads. The ini entry, the top bar and the fixture count
// therefore have to be in place before instance() is called.
TEST_F(FixtureLayoutWindowTest, LoadReadsOnTopAndPlacesTheWindowBelowTheTopBar)
{
    miscGlobalFunctions::writeIniString(
        iniPath(), QStringLiteral("Fixture Window"), QStringLiteral("On Top"), QStringLiteral("True"));
    frmTop &top = frmTop::instance();
    // The bar's height of 40 pixels is the y position expected of the window.
    top.setGeometry(0, 0, 800, 40);
    desk().fixtureCount = 0;
    fixture &w = fixture::instance();
    EXPECT_TRUE(w.keepOnTop());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // With no fixtures the simulation timer has nothing to show and stays off.
    EXPECT_FALSE(w.Simulation_timer.isActive());
    EXPECT_EQ(top.viewButtonColour(0), frmTop::kShownViewColour);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.y(), 40);
    EXPECT_EQ(w.x(), screen.width() / 2);
    EXPECT_EQ(w.height(), screen.height() / 2);
    // Half the screen in twips, less 100, turned back into pixels. For a screen 1920 wide this is
    // (14400 - 100) / 15 = 953.
    EXPECT_EQ(w.width(), (screen.width() * 15 / 2 - 100) / 15);
    EXPECT_EQ(w.windowTitle(), " Fixture Layout");
    w.Form_Unload();
    EXPECT_FALSE(w.Simulation_timer.isActive());

    // Patched fixtures switch the mirror on at Load.
    resetDesk();
    // The count is set after the reset and before instance(), because Load reads it to decide
    // about the timer.
    desk().fixtureCount = 1;
    EXPECT_TRUE(fixture::instance().Simulation_timer.isActive());
}

TEST_F(FixtureLayoutWindowTest, TheWindowIsABorderlessChildOfTheMainWindow)
{
    fixture &w = window(9000, 4500);
    w.hostInMainWindow();
    // The cast gives null if the parent is some other widget, and the assertion below stops the
    // test before it is used.
    auto *sub = qobject_cast<QMdiSubWindow *>(w.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frmPlayBackManager::instance().workspace());
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w.isWindow());
    w.hostInMainWindow(); // once only
    EXPECT_EQ(w.parentWidget(), sub);
}

TEST_F(FixtureLayoutWindowTest, LeavingTheWindowStoresItsPlace)
{
    fixture &w = window(9000, 4500);
    w.move(20, 30);
    w.Form_Deactivate();
    // Place and size are stored in twips as left, top, width and height, here "300,450,9000,4500".
    EXPECT_EQ(settings().value(QStringLiteral("Startup"), QStringLiteral("fixture")),
        QStringLiteral("%1,%2,%3,%4").arg(20 * kPx).arg(30 * kPx).arg(9000).arg(4500));
}

// The build finds a picture through the channel's label and type. It passes over an unreadable
// file in silence, where refreshIcons reports one.
TEST_F(FixtureLayoutWindowTest, IconPicturesComeFromTheProfileOfTheirLabelledChannels)
{
    DeskState &d = desk();
    window(9000, 9000);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(programPath(QStringLiteral("images/wash.png"))));
    QFile broken(programPath(QStringLiteral("images/broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("xx");
    broken.close();
    // The unreadable picture belongs to the middle fixture, so the third one shows whether the
    // build carries on after it.
    const QStringList types = {QStringLiteral("Wash"), QStringLiteral("Broken"), QStringLiteral("Wash")};
    for (int n = 1; n <= 3; ++n) {
        d.fixtureAlias[n] = QStringLiteral("Fixture %1").arg(n);
        d.setChannelAttribute(n, QStringLiteral("dimmer"));
        d.channelFixtureType[n] = types[n - 1];
        d.channelFixtureLabel[n] = d.fixtureAlias[n];
    }
    ClsFixture &wash = d.profile(1);
    wash.Name = QStringLiteral("Wash");
    wash.ChannelsUsed = 1;
    wash.iconpath = QStringLiteral("WASH.png"); // found whatever the case
    wash.taken = true;
    ClsFixture &bad = d.profile(2);
    bad.Name = QStringLiteral("Broken");
    bad.ChannelsUsed = 1;
    bad.iconpath = QStringLiteral("broken.png");
    bad.taken = true;
    d.profileCount = 2;
    d.fixtureCount = 3;
    Main &panel = Main::instance();
    panel.fixtureLayout->layoutIconCount = 3;
    // A picture that fails after the first fixture's lookup is skipped without a word and
    // the build goes on.
    panel.fixture_layout(1, false);
    // No answer was queued, as no message is expected.
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_FALSE(icon(1).fixturePicture().isNull());
    EXPECT_EQ(icon(1).fixturePicture().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(icon(2).fixturePicture().isNull());
    EXPECT_FALSE(icon(3).fixturePicture().isNull());
    EXPECT_EQ(icon(3).myFixtureName, "Fixture 3");
    EXPECT_EQ(icon(3).toolTip, "Fixture 3");
    // A build gives the name the default white back colour.
    EXPECT_EQ(icon(3).nameBackColour(), 0xFFFFFFu);
    EXPECT_EQ(d.fixtureStartChannel[3], 3);
}

// A colour change on one icon must not repaint its neighbours. The two icons lie 4000 twips apart,
// so their rectangles do not overlap.
TEST_F(FixtureLayoutWindowTest, AnIconRepaintsOnlyItsOwnRectangle)
{
    fixture &w = window(9000, 4500);
    place(1, 0, 100);
    place(2, 0, 4100);
    w.setFixturePosition();
    w.show();
    // Lets the first full paint of the window finish before the spy is installed; otherwise it
    // would be counted as part of the colour change.
    QCoreApplication::processEvents();

    struct PaintSpy : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            // Returning false passes the event on, so the window still paints itself.
            return false;
        }
    } spy;
    w.installEventFilter(&spy);
    w.Flable[2].changeColor(0x00FF00);
    // The icon's repaint is delivered as an event, so the events have to run before the region is
    // read.
    QCoreApplication::processEvents();
    w.removeEventFilter(&spy);
    w.hide();
    // An empty region overlaps nothing and would pass the last check without any repaint.
    ASSERT_FALSE(spy.painted.isEmpty());
    EXPECT_TRUE(fixture::pixelRect(icon(2)).contains(spy.painted.boundingRect()));
    EXPECT_FALSE(spy.painted.intersects(fixture::pixelRect(icon(1))));
}

// The single cell at 3, 2 is enough to give the matrix a size of 3 by 2, since the size follows
// the highest x and y.
TEST_F(FixtureLayoutWindowTest, TheMatrixMenuEditsTheShownMatrix)
{
    fixture &w = window(9000, 4500);
    place(1, 0, 100);
    matrixCell(2, QStringLiteral("Grid"), 3, 2);
    w.changeFixtureLayer(QStringLiteral("Grid"));
    // Button 1 leaves the menu closed and button 2 opens it.
    w.pctMatrix_MouseDown(1);
    EXPECT_FALSE(w.clkMatrix->isVisible());
    w.pctMatrix_MouseDown(2);
    EXPECT_TRUE(w.clkMatrix->isVisible());
    // The popup is closed by hand, and the entry is then triggered directly instead of through a
    // click.
    w.clkMatrix->hide();
    w.clkEditMatrix->trigger();
    frmMatrixAddressing &editor = frmMatrixAddressing::instance();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.matrixName, "Grid");
    EXPECT_EQ(editor.matrixWidth, 3);
    EXPECT_EQ(editor.matrixHeight, 2);
}

// The picture is drawn at its own size from the upper left corner. With 40 by 30 pixels, (39, 29)
// is its last pixel and (41, 31) already shows the window's grey.
TEST_F(FixtureLayoutWindowTest, TheBackgroundPictureIsDrawnBehindTheIconsFromTheCorner)
{
    fixture &w = window(9000, 4500);
    const QString path = programPath(QStringLiteral("Images/stage.png"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage stage(40, 30, QImage::Format_RGB32);
    stage.fill(QColor(0, 0x80, 0));
    ASSERT_TRUE(stage.save(path));
    w.picture().setBackground(path);
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(39, 29), QColor(0, 0x80, 0));
    EXPECT_EQ(shot.pixelColor(41, 31), QColor(0x40, 0x40, 0x40));
    // A file that is not there leaves no background, and the picture set before it is dropped as
    // well.
    w.picture().setBackground(programPath(QStringLiteral("Images/none.png")));
    EXPECT_TRUE(w.picture().background().isNull());
}

// The layout as the operator sees it, written as a picture into the build folder.
TEST_F(FixtureLayoutWindowTest, ScreenshotShowsThePatchedFixtures)
{
    // Builds a small show with a dimmer, a par and a spot, and compares chosen pixels of the
    // grabbed window with the expected colours.
    DeskState &d = desk();
    struct Kind {
        QString name;
        QStringList channels;
    };
    const std::vector<Kind> kinds = {
        {QStringLiteral("Dimmer"), {QStringLiteral("dimmer")}},
        {QStringLiteral("RGB Par"),
            {QStringLiteral("dimmer"), QStringLiteral("red"), QStringLiteral("green"),
                QStringLiteral("blue")}},
        {QStringLiteral("Spot"),
            {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer"),
                QStringLiteral("shutter"), QStringLiteral("gobo")}},
    };
    // The next free channel. The kinds follow one another without gaps: the dimmer on 1, the par
    // on 2 to 5 and the spot on 6 to 10.
    int32_t channel = 1;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        ClsFixture &p = d.profile(slot);
        p.Name = kinds[k].name;
        p.ChannelsUsed = static_cast<int16_t>(kinds[k].channels.size());
        p.taken = true;
        const int n = slot;
        d.fixtureAlias[n] = kinds[k].name + QStringLiteral(" 1");
        d.fixtureIconTop[n] = 300;
        // The icons stand side by side at 300, 2300 and 4300 twips.
        d.fixtureIconLeft[n] = 300 + static_cast<int32_t>(k) * 2000;
        for (int c = 0; c < kinds[k].channels.size(); ++c) {
            d.setChannelAttribute(channel + c, kinds[k].channels[c]);
            d.channelFixtureType[channel + c] = kinds[k].name;
            d.channelFixtureLabel[channel + c] = d.fixtureAlias[n];
        }
        channel += static_cast<int32_t>(kinds[k].channels.size());
    }
    d.profileCount = 3;
    d.fixtureCount = 3;
    fixture &w = window(13500, 8400);
    Main &panel = Main::instance();
    panel.fixtureLayout->layoutIconCount = 3;
    panel.fixture_layout(1, false);
    EXPECT_TRUE(dialogs().messages().empty());
    w.changeFixtureLayer(QStringLiteral("View 1"));
    // What the mirror would show: the par red at full, the spot half open with its gobo.
    w.Flable[2].changeColor(0x0000FF);
    w.Flable[2].changeDimmerValue(255);
    w.Flable[3].setShutterState(true);
    w.Flable[3].changeDimmerValue(128);
    w.Flable[1].isSelected(true);
    // 255 is red in this colour order, which is why the first name label is expected in red below.
    w.Flable[1].setBackcolor(255);

    // No events are processed between the changes above and this grab, so a running timer cannot
    // replace the values set by hand.
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // 13500 and 8400 twips at 15 per pixel.
    ASSERT_EQ(shot.size(), QSize(900, 560));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/layout.png")));

    // The window's grey outside the icons.
    EXPECT_EQ(shot.pixelColor(890, 550), QColor(0x40, 0x40, 0x40));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const FixtureIcon &i = icon(n);
        ASSERT_TRUE(i.Visible);
        const QPoint origin(i.Left / kPx, i.Top / kPx);
        // The name label in its back colour, left of the text.
        const IconChild &name = i.child(FixtureIcon::lblFixtureName);
        // One pixel inside the label's corner, where its text does not reach.
        const QPoint namePoint = origin + QPoint(name.Left / kPx + 1, name.Top / kPx + 1);
        const QColor expectedName = n == 1 ? QColor(255, 0, 0) : QColor(255, 255, 255);
        EXPECT_EQ(shot.pixelColor(namePoint), expectedName);
        // The black frame of the tile.
        const IconChild &frame = i.child(FixtureIcon::Shape1);
        EXPECT_EQ(
            shot.pixelColor(origin + QPoint(frame.Left / kPx + 1, frame.Top / kPx + 8)), QColor(0, 0, 0));
    }
    // The par's colour patch shows red; the dimmer's white.
    auto patchPoint = [](const FixtureIcon &i) {
        const IconChild &patch = i.child(FixtureIcon::lblColor);
        // A point 40 twips in from the lower left corner of the colour patch, worked out from the
        // icon's own position and the child's.
        return QPoint(
            i.Left / kPx + (patch.Left + 40) / kPx, i.Top / kPx + (patch.Top + patch.Height - 40) / kPx);
    };
    EXPECT_EQ(shot.pixelColor(patchPoint(icon(2))), QColor(255, 0, 0));
    // The dimmer has no colour channels and its colour was not changed, so its patch stays white.
    EXPECT_EQ(shot.pixelColor(patchPoint(icon(1))), QColor(255, 255, 255));
}

} // namespace
} // namespace quill::test

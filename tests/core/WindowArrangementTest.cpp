// Where Programming Mode puts the windows (twips), on one monitor and in dual view, and how
// a wanted place is made to fit its room.
#include "show/UserModes.h"
#include "show/WindowPlacement.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace quill {
namespace {

namespace wa = windowArrangement;

// A 1920 x 1080 primary monitor and a 1280 x 1024 one right of it, in twips.
wa::Input twoMonitorDesk(bool dual)
{
    wa::Input in;
    in.dualView = dual;
    // At 15 twips a pixel, 1920 x 1080 becomes 28800 x 16200.
    in.screenWidth = 28800;
    in.screenHeight = 16200;
    // The second monitor starts where the first ends, at 28800, and measures 1280 * 15 = 19200 by
    // 1024 * 15 = 15360.
    in.monitor = dual ? QRect(28800, 0, 19200, 15360) : QRect(0, 0, 28800, 16200);
    in.topBarTop = 0;
    in.topBarHeight = 1245;
    in.mainMaximized = !dual;
    in.mainWindow = QRect(0, 0, 28800, 16200);
    in.mainInnerWidth = 28740;
    in.desk = QRect(300, 2000, 9000, 6000);
    in.submasters = QRect(0, 9000, 9000, 2000);
    in.palette = QRect(15000, 1245, 13000, 5000);
    in.layout = QRect(0, 1245, 15000, 5000);
    in.panel = QRect(0, 6500, 15000, 6000);
    return in;
}

TEST(WindowArrangementTest, OneMonitorWithTheMainWindowMaximisedSetsOnlyHeightsAndThePanelTop)
{
    const wa::Input in = twoMonitorDesk(false);
    const wa::Result r = wa::arrange(in);
    EXPECT_FALSE(r.resizeMain);
    EXPECT_FALSE(r.maximizeMain);
    EXPECT_EQ(r.desk, QRect(0, 2000, 9000, 6000)) << "the desk keeps its size and top, at the left edge";
    EXPECT_EQ(r.submasters, in.submasters);
    // 8100 is half the screen height of 16200. The panel follows 100 twips below the layout: 1245
    // + 8100 + 100 = 9445.
    EXPECT_EQ(r.palette, QRect(0, 1245, 13000, 8100))
        << "under the top bar at the left edge, as wide as it was";
    EXPECT_EQ(r.layout, QRect(0, 1245, 15000, 8100));
    EXPECT_EQ(r.panel, QRect(0, 1245 + 8100 + 100, 15000, 6000));
    EXPECT_EQ(r.playbackModeButton, wa::Result::Button::Unchanged);
    EXPECT_FALSE(r.deskResized);
    EXPECT_EQ(r.topBarWidth, -1);
}

TEST(WindowArrangementTest, OneMonitorSizesTheDeskAndSubmastersWhenTheMainWindowIsNotMaximised)
{
    struct Case {
        const char *what;
        bool maximized;
        bool deskSized;
        bool resizesMain;
    };
    // Either condition alone leads to the same desk and submasters, but a main window that is
    // already maximised is itself left alone.
    for (const Case &c :
        {Case {"normal main window", false, true, true}, Case {"a desk never sized", true, false, false}}) {
        SCOPED_TRACE(c.what);
        wa::Input in = twoMonitorDesk(false);
        in.mainMaximized = c.maximized;
        in.deskSized = c.deskSized;
        const wa::Result r = wa::arrange(in);
        EXPECT_EQ(r.resizeMain, c.resizesMain);
        EXPECT_EQ(r.maximizeMain, c.resizesMain);
        if (c.resizesMain) {
            EXPECT_EQ(r.mainWindow.width(), 28656);
        }
        // 0.995 x 28800, 0.625 x 16200; below it at 0.005 x 16200 (81), 0.21 x 16200 high.
        EXPECT_EQ(r.desk, QRect(0, 1245, 28656, 10125));
        EXPECT_EQ(r.submasters, QRect(0, 1245 + 10125 + 81, 28656, 3402));
        EXPECT_TRUE(r.deskResized);
        EXPECT_EQ(r.playbackModeButton, wa::Result::Button::Enabled);
    }
}

TEST(WindowArrangementTest, DualViewPutsTheDeskAndSubmastersOnTheSecondMonitor)
{
    const wa::Input in = twoMonitorDesk(true);
    const wa::Result r = wa::arrange(in);
    ASSERT_TRUE(r.resizeMain);
    EXPECT_EQ(r.mainWindow, QRect(0, 0, 28800 + 19200, 16119)) << "0.995 of the screen high";
    EXPECT_FALSE(r.maximizeMain);
    // The inner width grows by the second monitor's 19200 and loses 600, which gives 47340.
    // Further down, where the main window is already wide enough, nothing is added and 28140
    // remains.
    EXPECT_EQ(r.topBarWidth, 28740 + 19200 - 600);
    // (15360 - 1245) x 0.675 = 9527.6; 0.98 x 19200; 0.25 x 15360.
    EXPECT_EQ(r.desk, QRect(28800, 1245, 18816, 9528));
    EXPECT_EQ(r.submasters, QRect(28800, 1245 + 9528 + 81, 18816, 3840));
    EXPECT_EQ(r.playbackModeButton, wa::Result::Button::Disabled);
    // 0.7 x 15360 = 10752: the height follows the second monitor here, while on one monitor it was
    // half the screen.
    EXPECT_EQ(r.palette.height(), 10752);
    EXPECT_EQ(r.layout.height(), 10752);
    EXPECT_EQ(r.panel.top(), 1245 + 10752 + 100);

    // A main window that already reaches the second monitor's edge is left alone.
    wa::Input wide = in;
    // 48000 = 28800 + 19200, exactly the far edge of the second monitor, so equality already
    // counts as reaching it.
    wide.mainWindow = QRect(0, 0, 48000, 15000);
    const wa::Result again = wa::arrange(wide);
    EXPECT_FALSE(again.resizeMain);
    EXPECT_EQ(again.mainWindow, wide.mainWindow);
    EXPECT_EQ(again.topBarWidth, 28740 - 600);
}

TEST(WindowPlacementTest, AWantedPlaceIsMadeToFitItsRoom)
{
    const QRect room(0, 0, 1000, 800);
    struct Case {
        const char *what;
        QRect wanted;
        QRect placed;
    };
    // The size is cut to the room and the position then moved to suit it. The window 900 high
    // becomes 800, so only top 0 still fits; at left 900 a width of 300 would end at 1200, so left
    // drops to 700.
    const Case cases[] = {
        {"inside", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"off the right edge", {900, 20, 300, 200}, {700, 20, 300, 200}},
        {"off the top-left", {-50, -40, 300, 200}, {0, 0, 300, 200}},
        {"wider than the room", {100, 100, 1500, 200}, {0, 100, 1000, 200}},
        {"far below", {10, 5000, 300, 900}, {10, 0, 300, 800}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitInto(c.wanted, room), c.placed) << c.what;
}

// A workspace that shrinks for a moment pushes its windows inward; growing again gives each
// its place back, unless the operator moved it in the meantime.
TEST(WindowPlacementTest, AWorkspaceThatShrinksAndGrowsAgainGivesItsWindowsTheirPlacesBack)
{
    QMdiArea area;
    keepHostedWindowsInside(area);
    area.resize(1280, 900);
    area.show();
    QMdiSubWindow *right = area.addSubWindow(new QWidget);
    QMdiSubWindow *moved = area.addSubWindow(new QWidget);
    right->setGeometry(900, 100, 300, 200);
    moved->setGeometry(850, 500, 300, 200);
    right->show();
    moved->show();
    // Read back after show(), so the comparison at the end uses the place the window really has.
    const QRect rightPlace = right->geometry();
    const int roomRight = area.viewport()->width();
    // The test means something only if the window fits the wide room to begin with. QRect::right()
    // is left + width - 1, so 1199 for the geometry set above.
    ASSERT_GE(roomRight, rightPlace.right());

    area.resize(800, 900);
    // Lets pending events run, so that a placement put off until then is done before the geometry
    // is compared.
    QCoreApplication::processEvents();
    // The viewport is measured instead of assuming 800, since a frame around it may take part of
    // the width.
    const int narrow = area.viewport()->width();
    EXPECT_EQ(right->geometry(), QRect(narrow - 300, 100, 300, 200)) << "pushed whole into the narrow room";
    EXPECT_EQ(moved->geometry().right(), narrow - 1);
    // Made after the push inward, so this place must replace the one remembered from the wide
    // room.
    moved->move(40, 500); // the operator's own place, taken while the room is narrow

    area.resize(1000, 900);
    QCoreApplication::processEvents();
    // The wanted right edge of 900 + 300 = 1200 still exceeds the room, so the window lies against
    // the edge. Staying at its narrow place would mean that the pushed position had overwritten
    // the original one.
    EXPECT_EQ(right->geometry(), QRect(area.viewport()->width() - 300, 100, 300, 200))
        << "a room still too small: as near its place as it allows";
    area.resize(1280, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(right->geometry(), rightPlace) << "back where it stood";
    EXPECT_EQ(moved->geometry().topLeft(), QPoint(40, 500)) << "a window moved since keeps its new place";
}

} // namespace
} // namespace quill

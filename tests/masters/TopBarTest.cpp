// The top bar and the main window on one monitor, as the program opens them: laid out for
// the screen, every control reachable, the modes arranging the windows, the clock.
#include "TopBarDesk.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "maintenance/frmQuillmoraSplash.h"
#include "maintenance/model/UpdateCheck.h"
#include "programming/Main.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <algorithm>

namespace quill::test {
namespace {

// Brings the desk up on one monitor, works it with mouse clicks and compares what stands on the
// screen with the design, which is given in twips. Apart from the splash test, which walks the
// start-up itself to watch it, the tests go through bringUpDesk and then look at the shared
// instances of the top bar, the main window and the windows inside it. What the start-up has to
// find, such as an ini setting or the clock's time, is put in place before that call. Answers for
// dialogs are queued before the step that opens them.
class TopBarTest : public TopBarDesk {
protected:
    // Leaves the judging to checkControlsReachable and fails once for the whole window. The
    // failure prints the problems and the list of what was checked, so a control the check passed
    // over can be told from one it found in order. The test goes on after a failure.
    static void expectReachable(QWidget *w, const QString &what)
    {
        const WindowCheckReport report = checkControlsReachable(w);
        EXPECT_TRUE(report.problems.isEmpty())
            << what.toStdString() << " on " << screenName().toStdString() << ":\n"
            << report.problems.join(QLatin1Char('\n')).toStdString() << "\nchecked:\n"
            << report.checked.join(QLatin1Char('\n')).toStdString();
    }
    // No window shown in the main window lies over another one: each is where the operator
    // can see and reach it.
    static void expectNoShownWindowsOverlap(const char *mode)
    {
        QList<QMdiSubWindow *> shown;
        // A hidden window is still in the sub-window list with a geometry of its own, which would
        // count as an overlap nobody sees, so hidden ones are left out.
        for (QMdiSubWindow *w : frmPlayBackManager::instance().workspace()->subWindowList())
            if (w->isVisible())
                shown << w;
        // With one window or none there is no pair to compare and the loops below would pass
        // without checking anything.
        EXPECT_GE(shown.size(), 2) << mode;
        // Starting j after i takes each pair once and never a window with itself: three windows
        // give 0-1, 0-2 and 1-2. Windows that touch edge to edge share no pixel, so they do not
        // count as overlapping.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << mode << " on " << screenName().toStdString() << ": "
                    << shown[i]->widget()->objectName().toStdString() << " overlaps "
                    << shown[j]->widget()->objectName().toStdString();
    }
    // The design is in twips and Qt reports whole pixels, so the design value is turned into
    // pixels and one pixel either way is allowed for rounding.
    static void expectNear(int pixels, double twipsValue, const char *what)
    {
        EXPECT_NEAR(pixels, twipsValue / twips::kPerPixel, 1.0) << what;
    }
};

TEST_F(TopBarTest, TheMainWindowOpensMaximisedBlackWithItsCaptionAndTheTopBarAcrossItsTop)
{
    bringUpDesk();
    frmPlayBackManager &m = frmPlayBackManager::instance();
    EXPECT_TRUE(m.isMaximized());
    // The frame geometry counts the window's border as well, which a plain width would leave out.
    EXPECT_LE(m.frameGeometry().width(), screenPixels().width()) << "never wider than the screen";
    EXPECT_EQ(m.workspace()->background().color(), QColor(Qt::black));
    EXPECT_EQ(m.menuWidget(), &frmTop::instance()) << "the top bar lies across the top of the main window";
    EXPECT_EQ(frmTop::instance().height(), px(frmTop::kDesignHeight));
    // No interface attached, Art-Net off: the status line says there is no output.
    EXPECT_TRUE(m.windowTitle().contains(QStringLiteral("No DMX Output"))) << m.windowTitle().toStdString();
}

TEST_F(TopBarTest, TheBarIsLaidOutForTheScreen)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    const double W = screenWidthTwips();
    const double H = frmTop::kDesignHeight;
    const QRect playback = top.cmdPlaybackMode->geometry();
    const QRect programming = top.cmdProgramingMode->geometry();
    // Both mode buttons are half the screen less 200 twips. On a screen 20000 twips wide each is
    // 9800, and the Programming Mode button runs from 10000 to 19800, the same right edge as
    // blackout has below.
    expectNear(playback.width(), W / 2 - 200, "mode button width");
    expectNear(programming.width(), W / 2 - 200, "mode button width");
    expectNear(programming.x(), W / 2, "Programming Mode starts at the middle");
    expectNear(programming.height(), H * 0.42, "mode button height");
    expectNear(top.cmdLayers[0]->x(), W / 2, "the view row starts at the middle");
    // QRect::right() is the last pixel inside the rectangle, x plus width less 1, so one is added
    // to get the edge itself.
    expectNear(top.cmdBlackOut->geometry().right() + 1, W - 200, "blackout's right edge");
    for (QPushButton *b : top.cmdTop) {
        EXPECT_EQ(b->y(), top.cmdTop[0]->y()) << "one second row";
        EXPECT_EQ(b->height(), top.cmdTop[0]->height());
        // bottom() is the last pixel row of the mode button, so the second row may start on the
        // very next pixel row but not on this one.
        EXPECT_GT(b->y(), playback.bottom()) << "below the mode buttons";
        EXPECT_LE(b->geometry().bottom(), top.height()) << "inside the bar";
    }
    // The command row left to right, at its designed places.
    const std::vector<std::pair<int, int>> designed = {{0, 135}, {2, 907}, {5, 1684}, {1, 2461}, {3, 3240},
        {4, 3915}, {7, 4590}, {6, 5355}, {8, 6120}, {9, 6885}};
    // The index of a button is not its place in the row: button 2 stands second, but button 5
    // stands third and button 1 fourth. The table pairs each index with its own left edge, and a
    // change of order has to be made there.
    for (const auto &[index, left] : designed)
        expectNear(top.cmdTop[size_t(index)]->x(), left, "command button");
    EXPECT_EQ(top.cmdTop[5]->text(), QStringLiteral("Patch"));
    EXPECT_EQ(top.cmdTop[7]->text(), QStringLiteral("BackUp"));
    EXPECT_EQ(top.cmdTop[6]->text(), QStringLiteral("3D"));

    // Playback Mode: the strip in the second row from the Programming Mode button's left
    // edge, 900 twips wide and 0.46 of the bar high, 5 twips apart; the clock at the right.
    const std::vector<QPushButton *> strip = {top.cmdClealAll, top.cmdReleasePage, top.cmdCreateButtonGroup,
        top.cmdResetPage, top.cmdButtonMode, top.cmdButtonWizard, top.cmdMasterPause};
    for (size_t i = 0; i < strip.size(); ++i) {
        SCOPED_TRACE(strip[i]->text().toStdString());
        EXPECT_TRUE(strip[i]->isVisible());
        // The step of 905 is the button's 900 twips and the gap of 5, so the third button starts
        // 1810 twips right of the middle.
        expectNear(strip[i]->x(), W / 2 + i * 905.0, "strip button's left");
        expectNear(strip[i]->width(), 900, "strip button's width");
        expectNear(strip[i]->height(), 573, "strip button's height");
        EXPECT_EQ(strip[i]->y(), top.cmdTop[0]->y());
    }
    EXPECT_TRUE(top.lblDateTime->isVisible());
    // As with blackout, one is added to right() to measure from the edge and not from the last
    // pixel inside it.
    expectNear(top.lblDateTime->geometry().right() + 1, W - 200, "the clock keeps 200 twips from the edge");
    EXPECT_GT(top.lblDateTime->x(), top.cmdMasterPause->geometry().right())
        << "the clock is clear of the strip";
}

TEST_F(TopBarTest, EveryControlOfTheBarAndTheMainWindowCanBeReachedInBothModes)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    frmPlayBackManager &m = frmPlayBackManager::instance();
    // Twenty views, the most the row shows: two lines of them.
    DeskState &d = desk();
    // Slot i holds the view numbered i + 1, so slot 1 is View 2 and the last slot is View 20. Slot
    // 0 is left as the start-up filled it. The names go straight into the desk's state, and the
    // row of buttons is looked at once Programming Mode shows it.
    for (int i = 1; i < frmTop::kViewButtons; ++i)
        d.fixtureSlotName[i] = QStringLiteral("View %1").arg(i + 1);

    expectReachable(&top, QStringLiteral("top bar in Playback Mode"));
    expectReachable(&m, QStringLiteral("main window in Playback Mode"));
    // This check is about the wiring and not the place on the screen: an entry with nothing
    // connected to it would open with its menu and then do nothing when chosen.
    const WindowCheckReport menus
        = checkMenuActionsConnected({top.clkPatchMenu, top.clkHelp, top.ClkLayerMenu});
    EXPECT_TRUE(menus.problems.isEmpty())
        << menus.problems.join(QLatin1Char('\n')).toStdString() << "\nchecked:\n"
        << menus.checked.join(QLatin1Char('\n')).toStdString();
    saveWindowShot(&top, QStringLiteral("topbar-playback-") + screenName());
    saveWindowShot(&m, QStringLiteral("main-window-playback-") + screenName());

    // The view buttons are hidden in Playback Mode, so the checks above could not cover them. Both
    // windows are therefore checked again after the switch.
    click(top.cmdProgramingMode);
    for (int i = 0; i < frmTop::kViewButtons; ++i)
        EXPECT_TRUE(top.cmdLayers[size_t(i)]->isVisible()) << "view button " << i;
    EXPECT_EQ(top.viewLines(), 2);
    expectReachable(&top, QStringLiteral("top bar in Programming Mode"));
    expectReachable(&m, QStringLiteral("main window in Programming Mode"));
    saveWindowShot(&top, QStringLiteral("topbar-programming-") + screenName());
    saveWindowShot(&m, QStringLiteral("main-window-programming-") + screenName());
}

TEST_F(TopBarTest, TheModeButtonsArrangeTheWindowsForTheMonitor)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    const double W = screenWidthTwips();
    const double H = screenHeightTwips();

    // The start-up on one monitor ends in Playback Mode: the desk right under the top bar,
    // the group submasters below it.
    EXPECT_FALSE(top.inProgrammingMode());
    EXPECT_EQ(top.modeButtonColour(top.cmdPlaybackMode), frmTop::kCurrentModeColour);
    EXPECT_EQ(top.modeButtonColour(top.cmdProgramingMode), frmTop::kOtherModeColour);
    ASSERT_TRUE(onScreen(&buttonDesk));
    // Kept until the end of the Programming Mode part, where the hidden desk's place is compared
    // with it.
    const QRect deskPlace = twipsPlace(&buttonDesk);
    EXPECT_EQ(deskPlace.left(), 0);
    EXPECT_NEAR(deskPlace.top(), frmTop::kDesignHeight, 15);
    // The shares are of the whole screen, not of the room below the bar. On a screen 12000 twips
    // high the desk is 7500 high, the gap below it 60 and the submasters 2520.
    EXPECT_NEAR(deskPlace.width(), 0.995 * W, 15);
    EXPECT_NEAR(deskPlace.height(), 0.625 * H, 15);
    const QRect submasters = twipsPlace(&frmPageSubmasters::instance());
    EXPECT_TRUE(onScreen(&frmPageSubmasters::instance()));
    // The expected top is a sum of two measured values, each allowed to be 15 twips off, so the
    // tolerance here is twice that.
    EXPECT_NEAR(submasters.top(), deskPlace.top() + deskPlace.height() + 0.005 * H, 30);
    EXPECT_NEAR(submasters.height(), 0.21 * H, 15);
    EXPECT_EQ(submasters.left(), 0);

    click(top.cmdProgramingMode);
    EXPECT_TRUE(top.inProgrammingMode());
    // The flag is read beside inProgrammingMode() so that the two cannot drift apart. The return
    // to Playback Mode below checks both again.
    EXPECT_TRUE(top.programingMode);
    EXPECT_EQ(top.modeButtonColour(top.cmdProgramingMode), frmTop::kCurrentModeColour);
    EXPECT_FALSE(onScreen(&buttonDesk)) << "the desk goes on one monitor";
    EXPECT_TRUE(onScreen(&fixture::instance()));
    EXPECT_FALSE(top.cmdClealAll->isVisible()) << "the view buttons take the strip's place";
    EXPECT_TRUE(top.cmdLayers[0]->isVisible());
    EXPECT_FALSE(top.lblDateTime->isVisible()) << "no clock in Programming Mode";
    const QRect layout = twipsPlace(&fixture::instance());
    EXPECT_NEAR(layout.height(), 0.5 * H, 15);
    EXPECT_NEAR(layout.left(), 0.5 * W, 15) << "the layout stands in the right half";
    EXPECT_NEAR(layout.top(), frmTop::kDesignHeight, 15) << "right under the top bar";
    // The control palette directly under the top bar at the left edge, beside the layout.
    QWidget &palette = frmTop::controlPalette();
    ASSERT_TRUE(onScreen(&palette));
    const QRect palettePlace = twipsPlace(&palette);
    EXPECT_EQ(palettePlace.left(), 0);
    EXPECT_NEAR(palettePlace.top(), frmTop::kDesignHeight, 15);
    EXPECT_NEAR(palettePlace.width(), 0.495 * W, 15);
    EXPECT_NEAR(palettePlace.height(), 0.5 * H, 15);
    // The palette is 0.495 of the width and the layout starts at 0.5. At 20000 twips the palette
    // ends at about 9900 and the layout begins at 10000, which leaves room for rounding on both
    // sides.
    EXPECT_LE(palettePlace.right(), layout.left()) << "beside the layout, not over it";
    // The programming panel across the screen below them, the group submasters below it.
    Main &panel = Main::instance();
    ASSERT_TRUE(onScreen(&panel));
    const QRect panelPlace = twipsPlace(&panel);
    EXPECT_EQ(panelPlace.left(), 0);
    EXPECT_NEAR(panelPlace.top(), layout.top() + layout.height() + 100, 30) << "the panel below the layout";
    EXPECT_NEAR(panelPlace.width(), 0.995 * W, 15) << "across the screen";
    // Its share of the screen, or the height its rows need where the share is less (a
    // 1024-pixel screen), so that the time boxes show their numbers whole.
    const int rowsNeed
        = twips::fromPixels(panel.minimumSizeHint().height() + frameOf(&panel)->height() - panel.height());
    // rowsNeed is the least height the panel's contents ask for plus its frame, the frame being
    // the difference between the outer window's height and the panel's own. If the share comes to
    // 1440 twips and the rows need 1600, 1600 is expected.
    EXPECT_NEAR(panelPlace.height(), std::max(0.12 * H, double(rowsNeed)), 15);
    EXPECT_TRUE(onScreen(&frmPageSubmasters::instance()));
    // No exact place is asked for, because the panel's height may come from its rows and not from
    // the screen. The submasters have to start at or after its lower edge.
    EXPECT_GE(twipsPlace(&frmPageSubmasters::instance()).top(), panelPlace.top() + panelPlace.height())
        << "the group submasters below the panel";
    EXPECT_FALSE(onScreen(&FixtureList::instance())) << "Programming Mode puts the fixture list away";
    EXPECT_EQ(twipsPlace(&buttonDesk), deskPlace) << "the maximised desk keeps its size and top";
    expectNoShownWindowsOverlap("Programming Mode");
    saveWindowShot(
        &frmPlayBackManager::instance(), QStringLiteral("ProgrammingMode-arranged-") + screenName());

    click(top.cmdPlaybackMode);
    EXPECT_FALSE(top.inProgrammingMode());
    EXPECT_FALSE(top.programingMode);
    EXPECT_TRUE(onScreen(&buttonDesk));
    EXPECT_FALSE(onScreen(&fixture::instance()));
    EXPECT_TRUE(top.cmdClealAll->isVisible());
    EXPECT_FALSE(top.cmdLayers[0]->isVisible());
    EXPECT_EQ(twipsPlace(&buttonDesk).left(), 0);
    EXPECT_FALSE(onScreen(&palette)) << "Playback Mode hides the control palette";
    EXPECT_FALSE(onScreen(&panel)) << "the desk stands where the panel was";
    expectNoShownWindowsOverlap("Playback Mode");
    saveWindowShot(&frmPlayBackManager::instance(), QStringLiteral("PlaybackMode-arranged-") + screenName());
    // Every window stays on the screen.
    for (QMdiSubWindow *w : frmPlayBackManager::instance().workspace()->subWindowList()) {
        if (!w->isVisible())
            continue;
        // A sub-window's geometry is counted from the corner of the area's viewport, so the area
        // is a rectangle at 0,0 with the viewport's size and not the main window's place on the
        // screen.
        const QRect area(QPoint(0, 0), frmPlayBackManager::instance().workspace()->viewport()->size());
        EXPECT_TRUE(area.contains(w->geometry())) << w->objectName().toStdString() << " leaves the work area";
    }
}

TEST_F(TopBarTest, OneConsoleModeGivesTheBarAndItsButtonsTheirShareOfTheScreen)
{
    // Written before the desk comes up, because the test measures the layout that the start-up
    // itself makes. A failed write ends the test here, as the figures below would then be compared
    // with an ordinary bar.
    ASSERT_TRUE(IniFile::writeString(
        iniPath(), QStringLiteral("InterfaceType"), QStringLiteral("oneConsole"), QStringLiteral("True")));
    bringUpDesk();
    frmTop &top = frmTop::instance();
    const double H = screenHeightTwips();
    // The bar's height is a whole number of twips: on a screen 11520 high, 0.14 gives 1612.8 and
    // the bar is 1613. The buttons take 0.42 of that rounded figure, about 677, and not a share of
    // the screen.
    const int bar = static_cast<int>(basic::roundHalfEven(0.14 * H));
    EXPECT_EQ(top.heightTwips(), bar) << "0.14 of the screen's height";
    expectNear(top.height(), bar, "the bar's height");
    // Both mode buttons and two of the command buttons stand for the two rows, which share one
    // height.
    for (QPushButton *b : {top.cmdPlaybackMode, top.cmdProgramingMode, top.cmdTop[0], top.cmdTop[9]})
        expectNear(b->height(), bar * 0.42, "a button of the bar");
    for (QPushButton *b : top.cmdTop) {
        EXPECT_GT(b->y(), top.cmdPlaybackMode->geometry().bottom()) << "the second row";
        EXPECT_LE(b->geometry().bottom(), top.height()) << "inside the bar";
    }
    // The desk's windows start below the taller bar, and nothing of either mode is lost.
    EXPECT_NEAR(twipsPlace(&frmSequenceShortcuts::instance()).top(), bar, 15);
    expectReachable(&top, QStringLiteral("one-console top bar in Playback Mode"));
    expectReachable(
        &frmPlayBackManager::instance(), QStringLiteral("one-console main window in Playback Mode"));
    saveWindowShot(&frmPlayBackManager::instance(), QStringLiteral("one-console-playback-") + screenName());
    click(top.cmdProgramingMode);
    EXPECT_NEAR(twipsPlace(&fixture::instance()).top(), bar, 15);
    EXPECT_NEAR(twipsPlace(&frmTop::controlPalette()).top(), bar, 15);
    expectReachable(&top, QStringLiteral("one-console top bar in Programming Mode"));
    expectReachable(
        &frmPlayBackManager::instance(), QStringLiteral("one-console main window in Programming Mode"));
    saveWindowShot(
        &frmPlayBackManager::instance(), QStringLiteral("one-console-programming-") + screenName());
}

TEST_F(TopBarTest, TheSplashStandsClearOfTheTopBarWhileTheStartupWorksAndIsGoneWhenItAsksForAShow)
{
    // Everything starts out false or empty, so a callback that was never reached shows up as a
    // failed check at the end and does not pass unnoticed.
    struct Seen {
        bool splashUp = false;
        bool onTop = false;
        QRect splash;
        QList<QRect> commands;
        bool asked = false;
        bool splashUpWhenAsked = false;
    } seen;
    // The splash as it stands at the road's last status, the top bar already in place.
    StartupRoad::Neighbours n = StartupRoad::deskNeighbours();
    // The capture copies the old callback before the new one takes its place, so the wrapper can
    // still pass each status on. It does so first, and looks at the screen when the desk's own
    // handling of the text is done.
    n.status = [&seen, status = n.status](const QString &text) {
        status(text);
        if (text != QStringLiteral("Setting Up Fixture Positions"))
            return;
        // isLoaded() is asked first, and instance() is reached just when it says yes, so looking
        // for the splash does not depend on instance() when no splash is loaded.
        seen.splashUp = frmQuillmoraSplash::isLoaded() && frmQuillmoraSplash::instance().isVisible();
        if (!seen.splashUp)
            return;
        frmQuillmoraSplash &splash = frmQuillmoraSplash::instance();
        seen.onTop = splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.splash = splash.frameGeometry();
        saveWindowShot(&splash, QStringLiteral("frmQuillmoraSplash-") + screenName());
        // The splash is a window of its own with a place on the screen, while a button's position
        // is counted within its parent. Mapping to global coordinates lets the two rectangles be
        // compared.
        for (QPushButton *b : frmTop::instance().cmdTop)
            seen.commands << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    };
    // Called for the dialogs that come up during the run. File dialogs alone matter here, and at
    // that moment the splash has to be gone already.
    dialogs().whileShowing([&seen](const ScriptedDialogService::Shown &shown) {
        if (shown.kind != ScriptedDialogService::Kind::OpenFile)
            return;
        seen.asked = true;
        seen.splashUpWhenAsked = frmQuillmoraSplash::isLoaded() && frmQuillmoraSplash::instance().isVisible();
    });
    frmPlayBackManager::instance().Form_Load();
    StartupRoad road(n);
    // Queued before the road runs: the question for a show file is cancelled, and the message box
    // after it gets OK.
    dialogs().cancelFile().ok();
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    // The callback refers to the local seen, so it is taken out of the dialog service before this
    // function returns.
    dialogs().whileShowing({});

    ASSERT_TRUE(seen.splashUp) << "the splash is up while the start-up works";
    EXPECT_FALSE(seen.onTop) << "a box stands above it";
    EXPECT_EQ(
        seen.splash.size(), QSize(px(frmQuillmoraSplash::kWidthTwips), px(frmQuillmoraSplash::kHeightTwips)));
    const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
    // The centre of a rectangle is rounded to a whole pixel, for the splash and for the screen.
    // Two pixels in all, counted across and down together, allow for that.
    EXPECT_LE((seen.splash.center() - middle).manhattanLength(), 2) << "in the middle of the screen";
    // Without this count an empty list would let the loop below pass with nothing compared.
    ASSERT_EQ(seen.commands.size(), 10);
    for (const QRect &command : seen.commands)
        EXPECT_FALSE(seen.splash.intersects(command))
            << "covers a command at " << command.x() << "," << command.y();
    ASSERT_TRUE(seen.asked) << "an empty program folder asks for the start-up show";
    EXPECT_FALSE(seen.splashUpWhenAsked) << "the question comes once the desk is up";
    EXPECT_FALSE(frmQuillmoraSplash::isLoaded()) << "gone once the desk is up";
}

TEST_F(TopBarTest, TheClockShowsThePlatformTimeInPlaybackModeOnly)
{
    // 21:05 has to read as 09:05 PM: twelve hours, with a leading zero.
    clock().set(QDateTime(QDate(2026, 12, 17), QTime(21, 5, 0)));
    bringUpDesk();
    frmTop &top = frmTop::instance();
    EXPECT_TRUE(top.lblDateTime->isVisible());
    EXPECT_EQ(top.lblDateTime->text(), QStringLiteral("09:05 PM"));
    click(top.cmdProgramingMode);
    EXPECT_FALSE(top.lblDateTime->isVisible());
    // The time moves on while the label is hidden. Going back to Playback Mode has to bring the
    // new time, not the 09:05 PM the label showed last.
    clock().set(QDateTime(QDate(2026, 12, 18), QTime(9, 7, 0)));
    click(top.cmdPlaybackMode);
    EXPECT_TRUE(top.lblDateTime->isVisible()) << "Playback Mode shows it at once";
    EXPECT_EQ(top.lblDateTime->text(), QStringLiteral("09:07 AM"));
}

TEST_F(TopBarTest, CommandsThatCannotRunYetSayWhy)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    struct Case {
        QAbstractButton *button;
        // May be null for a button that gives its message directly. The loop then skips choosing
        // an entry.
        QMenu *menu;
        QString item;
        QString text;
    };
    const std::vector<Case> cases = {
        // A new program folder names no update server, so nothing is asked of any.
        {top.cmdTop[9], top.clkHelp, "Check For Update", update::noServerText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The record still holds the messages of the start-up and of earlier cases. Emptied here,
        // it can be compared as a whole below, so a second, unexpected box fails the case too.
        dialogs().clearRecord();
        dialogs().ok();
        click(c.button);
        if (c.menu)
            chooseFrom(c.menu, c.item);
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {c.text});
    }
}

TEST_F(TopBarTest, CreditsOpensTheAboutBox)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    click(top.cmdTop[9]);
    chooseFrom(top.clkHelp, QStringLiteral("Credits"));
    QWidget *about = nullptr;
    // The box is looked for by object name among the application's open windows. One that exists
    // but is hidden does not count.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("About") && w->isVisible())
            about = w;
    ASSERT_NE(about, nullptr) << "Credits opened no About box";
    saveWindowShot(about, QStringLiteral("About-from-Credits"));
    about->close();
}

TEST_F(TopBarTest, TheBlackoutButtonShowsTheStateItNames)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    EXPECT_FALSE(top.cmdBlackOut->isVisible())
        << "the look hides it; the group submasters carry the one on screen";
    // grab() draws a widget that is not on the screen as well, so the hidden button's look can
    // still be compared.
    const QImage off = top.cmdBlackOut->grab().toImage();
    // The button is hidden and cannot be clicked with the mouse, so its handler is called
    // directly.
    top.cmdBlackOut_Click(); // the panel's Delete key
    EXPECT_TRUE(top.blackOutShown());
    EXPECT_EQ(top.cmdBlackOut->text(), QStringLiteral("BLACKOUT"));
    const QImage on = top.cmdBlackOut->grab().toImage();
    // The point lies a third of the height below the centre, away from a caption in the middle. In
    // an image 60 pixels high the centre is row 29 and the point row 49, still inside.
    EXPECT_NE(off.pixelColor(off.rect().center() + QPoint(0, off.height() / 3)),
        on.pixelColor(on.rect().center() + QPoint(0, on.height() / 3)))
        << "on and off look different";
    top.cmdBlackOut_Click();
    EXPECT_FALSE(top.blackOutShown());
    EXPECT_TRUE(top.cmdBlackOut->text().isEmpty());
}

TEST_F(TopBarTest, TheViewMenuAddsRenamesAndDeletesViewsOnTheRow)
{
    bringUpDesk();
    frmTop &top = frmTop::instance();
    DeskState &d = desk();
    click(top.cmdProgramingMode);
    // The menu acts on the button that was right-clicked, so this comes before every choice from
    // it. An ASSERT in here leaves the lambda alone; the test itself carries on.
    auto rightClick = [&](int index) {
        QPushButton *b = top.cmdLayers[size_t(index)];
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
        settle();
    };

    rightClick(0);
    chooseFrom(top.ClkLayerMenu, QStringLiteral("Add View"));
    EXPECT_EQ(d.fixtureSlotName[1], QStringLiteral("View 2"));
    EXPECT_TRUE(top.cmdLayers[1]->isVisible());
    EXPECT_EQ(top.viewButtonColour(1), frmTop::kShownViewColour) << "the new view is selected";
    EXPECT_EQ(fixture::instance().currentFixtureLayer, QStringLiteral("View 2"));
    rightClick(1);
    chooseFrom(top.ClkLayerMenu, QStringLiteral("Add View"));
    ASSERT_EQ(top.cmdLayers[2]->text(), QStringLiteral("View 3"));

    dialogs().text(QStringLiteral("Truss"));
    rightClick(1);
    chooseFrom(top.ClkLayerMenu, QStringLiteral("Rename View"));
    EXPECT_EQ(top.cmdLayers[1]->text(), QStringLiteral("Truss"));
    EXPECT_EQ(d.fixtureSlotName[1], QStringLiteral("Truss"));

    // The refusal is a message box, so an OK is queued and no text: a name must not be asked for.
    dialogs().ok();
    rightClick(0);
    chooseFrom(top.ClkLayerMenu, QStringLiteral("Rename View"));
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Cannot Rename View 1"));

    // Slots 1 and 2 hold Truss and View 3. Deleting slot 1 moves View 3 into it under its old
    // name, without renumbering, and the button of slot 2 goes away. The selection falls back to
    // the first view and not to the one that moved in.
    rightClick(1);
    chooseFrom(top.ClkLayerMenu, QStringLiteral("Delete View"));
    EXPECT_EQ(d.fixtureSlotName[1], QStringLiteral("View 3")) << "the later view moves down one slot";
    EXPECT_EQ(top.cmdLayers[1]->text(), QStringLiteral("View 3"));
    EXPECT_FALSE(top.cmdLayers[2]->isVisible());
    EXPECT_EQ(top.currentViewIndex(), 0);
    EXPECT_EQ(top.viewButtonColour(0), frmTop::kShownViewColour) << "View 1 is selected";
}

} // namespace
} // namespace quill::test

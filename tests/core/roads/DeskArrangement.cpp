/*
 * Gives the road tests their shared steps: bringing a desk up on a known screen, patching
 * fixtures, working menus and windows by mouse, and reporting what the window checks found. SetUp
 * proves the screen before it builds the rig, and openDesk must have run before the steps that
 * click on the desk's windows. Clicks and menu choices are handed to RoadRig, while dragBy builds
 * its own mouse events. Pending events are run after opening, patching and dragging, so a test
 * looks at the settled desk.
 */
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/TopLevelPlacement.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/StartupRoad.h"
#include "support/PatchHelpers.h"
#include "support/WindowChecks.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace quill::test {

QSize roadScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen this is QSize(), whose width and height are both -1, so SetUp
    // compares "-1x-1" and stops there.
    return screen ? screen->geometry().size() : QSize();
}

QString roadScreenName()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const qsizetype at = platform.indexOf(QLatin1String("configfile="));
    // An empty name can't equal the "WxH" text SetUp builds, so a run without a screen file fails
    // at once.
    if (at < 0)
        return QString();
    // "configfile=" is 11 characters long. From "offscreen:configfile=/x/1920x1080.json", mid()
    // leaves the path, section() cuts it at the next colon and completeBaseName() gives
    // "1920x1080". The path itself must therefore hold no colon.
    return QFileInfo(platform.mid(at + 11).section(QLatin1Char(':'), 0, 0)).completeBaseName();
}

QString roadShotName(const QString &window)
{
    return window + QStringLiteral("-") + roadScreenName();
}

void DeskRoadFixture::SetUp()
{
    PlaybackFixture::SetUp();
    // The road runs on the screen it was built for, or its pictures and places mean
    // nothing.
    const QString expected = roadScreenName();
    const QSize size = roadScreenSize();
    // A failure here leaves rig_ empty. TearDown still runs, and resetting an empty pointer does
    // nothing.
    ASSERT_EQ(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected)
        << "the offscreen platform did not take the road's screen";
    rig_ = std::make_unique<RoadRig>(fakePort(), dialogs());
    // The windows are placed, and their places checked, as under a window manager that
    // frames them with a title bar and borders.
    setStandInFrame(kRoadWindowManagerFrame);
}

void DeskRoadFixture::TearDown()
{
    // Undone in the reverse order of SetUp: the frame is held outside this object and would carry
    // over to the next test, and the rig was built on fakePort() and dialogs(), so it goes before
    // the base fixture is torn down.
    setStandInFrame(std::nullopt);
    rig_.reset();
    PlaybackFixture::TearDown();
}

void DeskRoadFixture::openDesk()
{
    StartupRoad::Neighbours road = StartupRoad::deskNeighbours();
    // The main window opens as the program opens it: maximised, the top bar across its top.
    frmPlayBackManager::instance().Form_Load();
    road.loadTopBar();
    road.prepareLayout(StartupSettings {});
    StartupRoad::showPanel();
    for (int32_t n = 1; n <= 8; ++n)
        road.addPlaybackControl(n);
    road.showLayout();
    road.switchDeskMode(true);
    QApplication::processEvents();
}

void DeskRoadFixture::patchWashes(int start, int count)
{
    // The order of the attributes sets the channels. A wash takes six, so patchWashes(1, 2) puts
    // the dimmers on 1 and 7 and the reds on 4 and 10.
    patchFixturesOf(dialogs(), QStringLiteral("Wash"), {"dimmer", "pan", "tilt", "red", "green", "blue"},
        start, count, patch::deskPatchHooks());
    QApplication::processEvents();
}

void DeskRoadFixture::patchRgbMatrix(const QString &name, int width, int pixels, int start)
{
    patch::PatchRequest r;
    r.editor.channelCountText = QStringLiteral("3");
    r.editor.nameText = QStringLiteral("Pixel");
    // matrixColourIn relies on this order and on three channels a pixel: for pixel 2 it reads
    // levels[3], levels[4] and levels[5] as red, green and blue.
    for (const char *a : {"red", "green", "blue"})
        r.editor.grid.push_back({QStringLiteral("Channel:"), QLatin1String(a)});
    r.startText = QString::number(start);
    r.countText = QString::number(pixels);
    r.matrix = true;
    r.widthText = QString::number(width);
    r.matrixName = name;
    r.viewCaption = r.view = QStringLiteral("View 1");
    r.layoutWidthTwips = 12000;
    dialogs().answer(DialogAnswer::No).ok();
    // A failed ASSERT leaves only this method, with the outputs not connected and the current
    // playback not set.
    ASSERT_EQ(patch::patchFixtures(r, patch::deskPatchHooks()).end, patch::PatchEnd::Patched);
    QApplication::processEvents();
    // Drops what patching recorded, so a test that looks at the messages finds only its own.
    dialogs().clearRecord();
    rig().connectOutputs();
    desk().currentPlayback = 1;
}

frmVeskoMatrix &DeskRoadFixture::openMatrixEditor(const QString &matrix)
{
    Main::PanelMenus &m = Main::instance().menus();
    click(frmTop::instance().cmdTop[1]);
    // EXPECT, because ASSERT returns without a value and this method has to return a reference.
    EXPECT_TRUE(m.Prefrences->isVisible()) << "Tools opens the Advanced menu";
    chooseInOpenMenu(openSubMenu(m.Prefrences, m.clkRGBMatrix), m.clkViewVeskoPixel);
    QApplication::processEvents();
    frmVeskoMatrix *w = frmVeskoMatrix::loaded();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(w && w->isVisible());
    // The list drops down (and is filled afresh); the matrix is chosen in it.
    RoadRig::chooseFromList(w->cmboMatrixList, matrix);
    EXPECT_EQ(w->cmboMatrixList->text(), matrix);
    return *w;
}

void showFixtureListFromTools()
{
    Main::PanelMenus &m = Main::instance().menus();
    RoadRig::click(frmTop::instance().cmdTop[1]);
    ASSERT_TRUE(m.Prefrences->isVisible()) << "Tools opens the Advanced menu";
    RoadRig::chooseInOpenMenu(openSubMenu(m.Prefrences, m.clkDMXView), m.clkFixtureList);
    QApplication::processEvents();
}

void DeskRoadFixture::closePopups()
{
    // Closing a submenu can leave its parent as the active popup, so the question is asked again
    // after each close until no popup is left.
    for (QWidget *popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
        popup->close();
}

void DeskRoadFixture::expectReachable(QWidget *window, const QString &name)
{
    ASSERT_NE(window, nullptr) << name.toStdString();
    const WindowCheckReport report = checkControlsReachable(window);
    EXPECT_TRUE(report.problems.isEmpty())
        << name.toStdString() << " on " << roadScreenName().toStdString() << ":\n  "
        << report.problems.join(QStringLiteral("\n  ")).toStdString() << "\nchecked:\n  "
        << report.checked.join(QStringLiteral("\n  ")).toStdString();
    if (report.problems.isEmpty())
        std::printf("%s: %d controls reachable\n", qPrintable(name), static_cast<int>(report.checked.size()));
}

void DeskRoadFixture::expectMenusConnected(const QList<QMenu *> &menus, const QString &name)
{
    const WindowCheckReport report = checkMenuActionsConnected(menus);
    // An empty report has no problems and would pass the next check, so at least one item must
    // have been looked at.
    EXPECT_FALSE(report.checked.isEmpty()) << name.toStdString() << ": no menu item looked at";
    EXPECT_TRUE(report.problems.isEmpty())
        << name.toStdString() << ":\n  " << report.problems.join(QStringLiteral("\n  ")).toStdString()
        << "\nchecked:\n  " << report.checked.join(QStringLiteral("\n  ")).toStdString();
    if (report.problems.isEmpty())
        std::printf(
            "%s: %d menu items connected\n", qPrintable(name), static_cast<int>(report.checked.size()));
}

void DeskRoadFixture::clickAt(QWidget *control, QPoint at, Qt::MouseButton button)
{
    // The RoadRig:: qualifier is needed: a bare clickAt would name this method and call itself
    // without end.
    RoadRig::clickAt(control, at, button);
}

void DeskRoadFixture::click(QWidget *control, Qt::MouseButton button)
{
    RoadRig::click(control, button);
}

void DeskRoadFixture::dragBy(QWidget &frame, QPoint from, QPoint by)
{
    // The frame moves under the mouse: each point is the screen's, and the frame's own place
    // of it is taken when the mouse gets there.
    const auto send
        = [&frame](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
              // With by = (40, 0) and a frame that follows the mouse, the halfway move arrives 20
              // to the right of the pressed point. The frame then shifts by 20, so the last move
              // is again 20 to the right, not 40.
              QMouseEvent e(
                  type, QPointF(frame.mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
              QApplication::sendEvent(&frame, &e);
          };
    const QPoint start = frame.mapToGlobal(from);
    send(QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // Halving rounds an odd distance, 5 to 3, but the next move goes to start + by, so the full
    // distance is still covered.
    send(QEvent::MouseMove, start + by / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

void DeskRoadFixture::chooseInOpenMenu(QMenu *menu, QAction *action)
{
    RoadRig::chooseInOpenMenu(menu, action);
}

} // namespace quill::test

// Dual view on two monitors side by side: the start-up enters Programming Mode, the main
// window reaches over both monitors, the button desk and the group submasters stand on the
// second one, and the tool strip moves into the first row.
#include "TopBarDesk.h"

#include "core/IniFile.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include "show/WindowPlacement.h"
#include "support/WindowChecks.h"

#include <QPushButton>

namespace quill::test {
namespace {

// Needs two monitors: a failed ASSERT in SetUp() keeps the test body from running, so
// secondMonitor() can take index 1 without a check of its own.
class DualViewTest : public TopBarDesk {
protected:
    void SetUp() override
    {
        TopBarDesk::SetUp();
        ASSERT_EQ(deskMonitors().size(), 2);
    }
    QRect secondMonitor() const { return deskMonitors().at(1); }
    // Measures the frame around the widget rather than the widget itself, in desktop coordinates,
    // so that the result can be compared with the monitors' rectangles.
    static QRect globalFrame(QWidget *w)
    {
        QWidget *frame = frameOf(w);
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    }
};

TEST_F(DualViewTest, TheDeskAndTheSubmastersStandOnTheSecondMonitorForGood)
{
    // Has to be written before bringUpDesk(), because the desk arranges itself for dual view while
    // it starts.
    ASSERT_TRUE(IniFile::writeString(
        iniPath(), QStringLiteral("DualView"), QStringLiteral("Enabled"), QStringLiteral("True")));
    ASSERT_TRUE(frmTop::getDualMode());
    bringUpDesk();
    frmTop &top = frmTop::instance();
    frmPlayBackManager &m = frmPlayBackManager::instance();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();

    EXPECT_TRUE(top.inProgrammingMode()) << "dual view starts in Programming Mode";
    EXPECT_TRUE(buttonDesk.dualViewMode);
    EXPECT_FALSE(m.isMaximized());
    EXPECT_EQ(m.frameGeometry().left(), 0);
    // Both right() values are the last pixel inside their rectangle (left + width - 1), so they
    // can be compared without a correction.
    EXPECT_EQ(m.frameGeometry().right(), secondMonitor().right())
        << "from the desktop's left edge to the second monitor's right";

    ASSERT_TRUE(onScreen(&buttonDesk));
    const QRect deskFrame = globalFrame(&buttonDesk);
    EXPECT_TRUE(secondMonitor().contains(deskFrame)) << "desk at " << deskFrame.x() << "," << deskFrame.y();
    EXPECT_NEAR(deskFrame.left(), secondMonitor().left(), 4) << "inside the main window's frame";
    ASSERT_TRUE(onScreen(&frmPageSubmasters::instance()));
    EXPECT_TRUE(secondMonitor().contains(globalFrame(&frmPageSubmasters::instance())));
    EXPECT_TRUE(onScreen(&fixture::instance())) << "the programming windows on the first monitor";
    // The control palette under the top bar at the left edge, 0.7 of the second monitor
    // high; the panel right below the layout, all of it on the first monitor.
    QWidget &palette = frmTop::controlPalette();
    ASSERT_TRUE(onScreen(&palette));
    const QRect palettePlace = twipsPlace(&palette);
    EXPECT_EQ(palettePlace.left(), 0);
    EXPECT_NEAR(palettePlace.top(), top.heightTwips(), 15);
    // At 15 twips to the pixel, a second monitor 1080 pixels high gives 16200, and 0.7 of that is
    // 11340 twips, or 756 pixels. The tolerance of 15 is one pixel.
    EXPECT_NEAR(palettePlace.height(), 0.7 * twips::fromPixels(secondMonitor().height()), 15);
    const QRect layoutPlace = twipsPlace(&fixture::instance());
    // The gap of 100 twips is 6.67 pixels, which no whole pixel meets, so two pixels of play are
    // allowed.
    EXPECT_NEAR(twipsPlace(&Main::instance()).top(), layoutPlace.top() + layoutPlace.height() + 100, 30);
    for (QWidget *w : {static_cast<QWidget *>(&palette), static_cast<QWidget *>(&fixture::instance()),
             static_cast<QWidget *>(&Main::instance())})
        EXPECT_TRUE(deskMonitors().front().contains(globalFrame(w))) << w->objectName().toStdString();
    EXPECT_FALSE(globalFrame(&Main::instance()).intersects(globalFrame(&fixture::instance())));

    EXPECT_FALSE(top.cmdPlaybackMode->isEnabled()) << "the desk and the programming windows are up together";
    EXPECT_TRUE(top.cmdClealAll->isVisible()) << "the strip stays in dual view";
    EXPECT_EQ(top.cmdClealAll->y(), 0) << "in the first row";
    // right() is the button's last pixel, so + 1 gives the first one past it; the gap of 400 twips
    // is 26.67 pixels, and 1.5 covers the rounding to a whole pixel.
    EXPECT_NEAR(top.cmdClealAll->x(), top.cmdProgramingMode->geometry().right() + 1 + 400 / 15.0, 1.5);
    EXPECT_TRUE(top.cmdLayers[0]->isVisible());

    const WindowCheckReport report = checkControlsReachable(&top);
    EXPECT_TRUE(report.problems.isEmpty())
        << report.problems.join(QLatin1Char('\n')).toStdString() << "\nchecked:\n"
        << report.checked.join(QLatin1Char('\n')).toStdString();
    saveWindowShot(&m, QStringLiteral("main-window-dual-view"));
}

// Both monitors are present here too, so it is the setting, not the monitor count, that brings
// dual view. Programming Mode has to be entered by a click, and the button back to playback stays
// enabled, unlike in dual view.
TEST_F(DualViewTest, TwoMonitorsWithoutTheSettingArrangeForTheFirst)
{
    EXPECT_FALSE(frmTop::getDualMode());
    bringUpDesk();
    frmTop &top = frmTop::instance();
    EXPECT_FALSE(top.inProgrammingMode());
    click(top.cmdProgramingMode);
    EXPECT_FALSE(frmSequenceShortcuts::instance().dualViewMode);
    EXPECT_TRUE(frmPlayBackManager::instance().isMaximized());
    EXPECT_TRUE(deskMonitors().front().contains(globalFrame(&fixture::instance())));
    EXPECT_TRUE(top.cmdPlaybackMode->isEnabled());
}

} // namespace
} // namespace quill::test

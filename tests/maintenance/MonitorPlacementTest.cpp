// The desk's windows placed through the monitor list on two monitors: the arrangement of
// Programming Mode takes item 1 (one monitor) or item 2 (dual view) of the list, in the
// list's order; the windows centred on "the screen" stand on the primary monitor. Run on
// two monitors side by side and on a second monitor left of the primary one, where the
// list's first item is not the primary monitor.
#include "core/IniFile.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "layout/fixture.h"
#include "maintenance/frmQuillmoraSplash.h"
#include "masters/TopBarDesk.h"
#include "platform/DeskMonitors.h"
#include "show/About.h"
#include "show/WindowPlacement.h"
#include "show/frmWorkingDialog.h"

namespace quill::test {
namespace {

class MonitorPlacementTest : public TopBarDesk {
protected:
    void SetUp() override
    {
        TopBarDesk::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
    }
    static QRect item(int n) { return deskMonitorList().monitor(n)->work(); }
    static QRect globalFrame(QWidget *w)
    {
        QWidget *frame = frameOf(w);
        return frame->isWindow() ? frame->frameGeometry()
                                 : QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    }
};

TEST_F(MonitorPlacementTest, TheDeskKnowsTheMonitorsInTheListsOrder)
{
    const clsMonitors list = deskMonitorList();
    ASSERT_EQ(list.count(), 2);
    const QList<QRect> monitors = deskMonitors();
    ASSERT_EQ(monitors.size(), 2);
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(monitors.at(n - 1), list.monitor(n)->work()) << "item " << n;
    // Side by side, the left one comes first, whichever is primary.
    EXPECT_LT(monitors.at(0).left(), monitors.at(1).left());
    EXPECT_EQ(primaryMonitorRect(), QGuiApplication::primaryScreen()->geometry());
}

TEST_F(MonitorPlacementTest, WindowsCentredOnTheScreenStandOnThePrimaryMonitor)
{
    const QRect primary = primaryMonitorRect();
    frmWorkingDialog &wait = frmWorkingDialog::instance();
    wait.showWorking(QStringLiteral("Working....... Please Wait."));
    frmQuillmoraSplash &splash = frmQuillmoraSplash::instance();
    splash.show();
    About &about = About::instance();
    about.show();
    for (QWidget *w :
        {static_cast<QWidget *>(&wait), static_cast<QWidget *>(&splash), static_cast<QWidget *>(&about)}) {
        const QRect place = w->frameGeometry();
        EXPECT_TRUE(primary.contains(place))
            << w->objectName().toStdString() << " at " << place.x() << "," << place.y();
        EXPECT_NEAR(place.center().x(), primary.center().x(), 40) << w->objectName().toStdString();
    }
    about.hide();
    frmQuillmoraSplash::closeSplash();
    wait.unload();
}

TEST_F(MonitorPlacementTest, ProgrammingModeOnOneMonitorSizesByTheListsFirstMonitor)
{
    EXPECT_FALSE(frmTop::getDualMode());
    bringUpDesk();
    frmTop &top = frmTop::instance();
    click(top.cmdProgramingMode);
    ASSERT_FALSE(frmSequenceShortcuts::instance().dualViewMode);
    // The control palette and the fixture layout are half of item 1 high.
    const int half = twips::fromPixels(item(1).height()) / 2;
    EXPECT_NEAR(twipsPlace(&frmTop::controlPalette()).height(), half, 15);
    EXPECT_NEAR(twipsPlace(&fixture::instance()).height(), half, 15);
    saveWindowShot(&frmPlayBackManager::instance(), QStringLiteral("programming-mode-one-monitor"));
}

TEST_F(MonitorPlacementTest, DualViewPutsTheDeskOnTheListsSecondMonitor)
{
    ASSERT_TRUE(IniFile::writeString(
        iniPath(), QStringLiteral("DualView"), QStringLiteral("Enabled"), QStringLiteral("True")));
    ASSERT_TRUE(frmTop::getDualMode());
    bringUpDesk();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    ASSERT_TRUE(buttonDesk.dualViewMode);
    ASSERT_TRUE(onScreen(&buttonDesk));
    const QRect second = item(2);
    const QRect desk = globalFrame(&buttonDesk);
    EXPECT_TRUE(second.contains(desk))
        << "desk at " << desk.x() << "," << desk.y() << " " << desk.width() << "x" << desk.height();
    // The desk is 0.98 of that monitor wide, the palette 0.7 of it high.
    EXPECT_NEAR(desk.width(), 0.98 * second.width(), 3);
    EXPECT_NEAR(twipsPlace(&frmTop::controlPalette()).height(), 0.7 * twips::fromPixels(second.height()), 15);
    EXPECT_TRUE(second.contains(globalFrame(&frmPageSubmasters::instance())));
}

} // namespace
} // namespace quill::test

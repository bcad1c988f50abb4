/*
 * Opens the monitor chooser from the video window and checks what the choice does to the window's
 * place and its full screen flag. The chooser is modal, so clkVideoOptions_Click returns only once
 * it has closed; each test therefore queues its clicks with whenChooserOpens first and checks the
 * window after the call. The queued clicks must end with cmdAction[0] for OK or cmdAction[1] for
 * Cancel, or the call would not come back.
 */
#include "ChooserHands.h"
#include "maintenance/frmMediaPlayer.h"
#include "maintenance/frmMonitor.h"
#include "support/DeskFixture.h"
#include "support/FakeMediaBackend.h"
#include "support/WindowChecks.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace quill::test {
namespace {

// The chooser as the video window's "Video Options" opens it, on the monitors of the
// test's screen file.
class MonitorChooserTest : public DeskFixture {
protected:
    FakeMediaBackends backends_;
    // Names the monitors by size for the screenshot's file name, for example 1920x1080+1280x1024,
    // so that runs on different screens keep separate pictures.
    static QString screens()
    {
        QStringList s;
        for (const QScreen *screen : QGuiApplication::screens())
            s << QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height());
        return s.join(QLatin1Char('+'));
    }
};

TEST_F(MonitorChooserTest, OneMonitorAndOkWithoutAChoiceMovesNothing)
{
    if (QGuiApplication::screens().size() != 1
        || QGuiApplication::primaryScreen()->geometry().width() != 1920)
        GTEST_SKIP() << "for one 1920 x 1080 monitor";
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    const QRect before = video.geometry();
    // Shows that the queued function ran at all; without it the checks inside could be skipped
    // unnoticed.
    bool looked = false;
    whenChooserOpens([&](frmMonitor &m) {
        looked = true;
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Virtual Desktop"));
        EXPECT_EQ(m.lblPrompt->text(), QStringLiteral("Choose a monitor"));
        EXPECT_EQ(m.picDesktop->size(), QSize(480, 144));
        // 7500 twips at 15 to the pixel are 500 pixels, 20 more than the picture's 480.
        EXPECT_EQ(m.width(), 7500 / 15);
        ASSERT_EQ(m.cmdMonitor.size(), 1u);
        EXPECT_EQ(m.cmdMonitor[0]->text(), QStringLiteral("Monitor 1"));
        EXPECT_EQ(m.cmdMonitor[0]->geometry(), QRect(0, 0, 480, 144));
        // The flag is already true when the chooser opens, but the box does not take it over.
        EXPECT_FALSE(m.chkFullScreen->isChecked());
        expectReachable(&m, QStringLiteral("frmMonitor"));
        saveWindowShot(&m, QStringLiteral("frmMonitor-one-monitor"));
        clickOn(m.cmdAction[0]);
    });
    // Set beforehand so that the false seen afterwards can only come from the chooser.
    video.fullScreen = true;
    video.clkVideoOptions_Click();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(video.fullScreen) << "OK with the box untouched clears full screen";
    EXPECT_EQ(video.geometry(), before);
}

TEST_F(MonitorChooserTest, TheBoxSetsFullScreenAtOnceAndCancelKeepsIt)
{
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    const QRect before = video.geometry();
    whenChooserOpens([&](frmMonitor &m) {
        clickOn(m.cmdMonitor[0]);
        clickOn(m.chkFullScreen);
        // Checked while the chooser is still up: the box writes the flag itself and does not wait
        // for OK.
        EXPECT_TRUE(video.fullScreen);
        clickOn(m.cmdAction[1]);
    });
    video.clkVideoOptions_Click();
    EXPECT_TRUE(video.fullScreen);
    EXPECT_EQ(video.geometry(), before) << "Cancel moves nothing";
}

TEST_F(MonitorChooserTest, TheVideoWindowGoesFullScreenOnTheChosenMonitor)
{
    const QList<QScreen *> all = QGuiApplication::screens();
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    // List positions start at one and buttons at zero, so the last monitor has button last - 1.
    // This keeps the test valid for any number of monitors.
    const int last = video.monitorList().count();
    whenChooserOpens([&](frmMonitor &m) {
        ASSERT_EQ(int(m.cmdMonitor.size()), last);
        saveWindowShot(&m, QStringLiteral("frmMonitor-") + screens());
        clickOn(m.cmdMonitor[size_t(last - 1)]);
        clickOn(m.chkFullScreen);
        clickOn(m.cmdAction[0]);
    });
    video.clkVideoOptions_Click();
    const clsMonitor *m = video.monitorList().monitor(last);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(video.geometry(), m->full());
    EXPECT_TRUE(video.fullScreen);

    // Not full screen: centred on that monitor.
    whenChooserOpens([&](frmMonitor &c) {
        // The box is left alone this time, so OK also has to clear the flag set by the first
        // round.
        clickOn(c.cmdMonitor[size_t(last - 1)]);
        clickOn(c.cmdAction[0]);
    });
    video.clkVideoOptions_Click();
    EXPECT_FALSE(video.fullScreen);
    EXPECT_TRUE(m->full().contains(video.geometry().center())) << "on monitor " << last;
}

TEST_F(MonitorChooserTest, AStoredPlaceOnAMonitorThatIsGoneComesBackOnTheScreen)
{
    // Left where a second monitor used to be, 3,000 pixels to the right.
    settings().setValue(
        QStringLiteral("Startup"), QStringLiteral("frmMediaPlayer"), QStringLiteral("45000,1500,4680,3195"));
    // The place has to be stored before the window is fetched and shown. It is in twips:
    // 45000,1500,4680,3195 is 312 x 213 pixels at (3000, 100).
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    // Starts as a null rectangle, which united() ignores, so the result is the bounding box of the
    // screens alone.
    QRect desktop;
    for (const QScreen *s : QGuiApplication::screens())
        desktop = desktop.united(s->geometry());
    EXPECT_TRUE(desktop.contains(video.geometry()))
        << "at " << video.geometry().x() << "," << video.geometry().y();
}

} // namespace
} // namespace quill::test

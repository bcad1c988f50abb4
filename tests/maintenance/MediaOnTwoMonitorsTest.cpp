// The video window on a real X server with two monitors side by side
// (tests/support/xvfb-two-monitors.sh) and Qt Multimedia's GStreamer back end: the chooser
// offers both monitors, the window goes full screen on the second, and the picture of a
// playing clip is on the screen there, read back from the X server (a grab of the widget
// holds no video picture, the server's framebuffer does).
#include "ChooserHands.h"
#include "ServerPicture.h"
#include "maintenance/frmMediaPlayer.h"
#include "maintenance/frmMonitor.h"
#include "platform/QtMediaBackend.h"
#include "support/DeskFixture.h"
#include "support/WindowChecks.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QVideoWidget>
#include <QWindow>

namespace quill::test {
namespace {

using MediaOnTwoMonitorsTest = RealMediaFixture;

TEST_F(MediaOnTwoMonitorsTest, TheServerHasTwoMonitorsSideBySide)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0]->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(screens[1]->geometry(), QRect(1920, 0, 1280, 1024));
}

TEST_F(MediaOnTwoMonitorsTest, AClipPlaysFullScreenOnTheSecondMonitorAndItsPictureIsThere)
{
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    ASSERT_EQ(video.monitorList().count(), 2);
    bool chosen = false;
    whenChooserOpens([&](frmMonitor &m) {
        ASSERT_EQ(m.cmdMonitor.size(), 2u);
        EXPECT_EQ(m.cmdMonitor[0]->text(), QStringLiteral("Monitor 1"));
        EXPECT_EQ(m.cmdMonitor[1]->text(), QStringLiteral("Monitor 2"));
        // The miniature desktop: the second monitor's button right of the first.
        EXPECT_GT(m.cmdMonitor[1]->x(), m.cmdMonitor[0]->x());
        saveWindowShot(&m, QStringLiteral("frmMonitor-xvfb-two-monitors"));
        clickOn(m.cmdMonitor[1]);
        clickOn(m.chkFullScreen);
        clickOn(m.cmdAction[0]);
        chosen = true;
    });
    video.clkVideoOptions_Click();
    ASSERT_TRUE(chosen);
    const QRect second(1920, 0, 1280, 1024);
    EXPECT_TRUE(video.fullScreen);
    EXPECT_EQ(video.geometry(), second);
    // The X server put it there, not only Qt's idea of it.
    ASSERT_TRUE(eventsUntil([&] { return video.windowHandle() && video.windowHandle()->isExposed(); }));
    EXPECT_EQ(video.screen(), QGuiApplication::screens().at(1));

    video.setFileName(clip(), QStringLiteral("Intro.QSQ"));
    ASSERT_TRUE(eventsUntil([&] {
        return video.MediaPlayer2.playState() == PlayState::Playing
            && video.MediaPlayer2.currentPosition() > 0.2;
    })) << "state "
        << int(video.MediaPlayer2.playState());
    ASSERT_TRUE(video.videoSurface(2)->isVisible());
    // The clip's picture, stretched over the monitor: its middle is lit while it plays, and
    // nothing of it reaches the first monitor.
    QRgb middle = 0;
    const bool drawn = pictureShownIn(second, middle);
    const QImage whole = serverPicture(QRect(0, 0, 3200, 1024));
    whole.save(
        QDir(QStringLiteral(QUILL_SCREENSHOT_DIR)).filePath(QStringLiteral("xvfb-two-monitors-playing.png")));
    EXPECT_TRUE(drawn) << "the middle of the second monitor shows #" << std::hex << (middle & 0xffffff);
    EXPECT_FALSE(lit(serverPicture(QRect(960, 540, 1, 1)).pixel(0, 0))) << "the first monitor stays dark";
    video.checkIfINeedToStopVideo(QStringLiteral("Intro"));
    EXPECT_TRUE(eventsUntil([&] { return video.MediaPlayer2.playState() == PlayState::Stopped; }));
}

} // namespace
} // namespace quill::test

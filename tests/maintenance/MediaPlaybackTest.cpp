// The video window's players on Qt Multimedia's real back end (GStreamer), on an X display
// of its own (tests/support/xvfb.sh): a small video committed beside this file plays, and a
// file that is no video is told; the clip's picture is read back from the X server.
// (Full screen on a second monitor: MediaOnTwoMonitorsTest.)
#include "ServerPicture.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "platform/QtMediaBackend.h"
#include "support/DeskFixture.h"
#include "support/WindowChecks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QVideoWidget>

namespace quill::test {
namespace {

using MediaPlaybackTest = RealMediaFixture;

TEST_F(MediaPlaybackTest, ASmallVideoPlaysInTheHiddenPlayerWhichThenTakesTheWindow)
{
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    video.setFileName(clip(), QStringLiteral("Intro.QSQ"));
    EXPECT_EQ(video.MediaPlayer2.URL, clip());
    ASSERT_TRUE(eventsUntil([&] {
        return video.MediaPlayer2.playState() == PlayState::Playing
            && video.MediaPlayer2.currentPosition() > 0.2;
    })) << "state "
        << int(video.MediaPlayer2.playState()) << ", at " << video.MediaPlayer2.currentPosition() << " s";
    EXPECT_EQ(video.MediaPlayer2.openState(), OpenState::MediaOpen);
    EXPECT_NEAR(video.MediaPlayer2.duration(), 2.0, 0.25);
    EXPECT_TRUE(video.MediaPlayer2.Visible);
    EXPECT_FALSE(video.MediaPlayer1.Visible);
    EXPECT_TRUE(video.videoSurface(2)->isVisible());
    EXPECT_TRUE(video.videoLoaded());
    // The picture is on the screen: the X server shows the clip inside the window.
    QRgb middle = 0;
    EXPECT_TRUE(pictureShownIn(video.geometry(), middle))
        << "the window's middle shows #" << std::hex << (middle & 0xffffff);
    serverPicture(video.geometry()).save(QStringLiteral(QUILL_SCREENSHOT_DIR "/frmMediaPlayer-playing.png"));
    // Releasing the sequence's button stops it.
    video.checkIfINeedToStopVideo(QStringLiteral("Intro"));
    EXPECT_TRUE(eventsUntil([&] { return video.MediaPlayer2.playState() == PlayState::Stopped; }));
}

TEST_F(MediaPlaybackTest, AFileThatCannotBePlayedIsToldOnTheStatusLine)
{
    const QString bad = programPath(QStringLiteral("broken.mp4"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no video at all");
    f.close();
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.setFileName(bad, QStringLiteral("Broken.QSQ"));
    EXPECT_TRUE(eventsUntil([&] {
        return frmPlayBackManager::instance()
            .statusRemark(QStringLiteral("Video"))
            .startsWith("Video: broken.mp4: ");
    })) << frmPlayBackManager::instance().statusRemark(QStringLiteral("Video")).toStdString();
    EXPECT_NE(video.MediaPlayer2.playState(), PlayState::Playing);
}

} // namespace
} // namespace quill::test

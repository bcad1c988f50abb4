/*
 * Plays the desk and the operator against the video window while its two players are scripted. A
 * test hands the window a file, reports through the fake back end that the media opened, started
 * or failed, and then checks what the window shows, stops or passes on. The back ends are reached
 * only after the window has been fetched and shown. Key bindings do not belong to the window, so
 * the fixture clears them after each test.
 */
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "support/DeskFixture.h"
#include "support/FakeMediaBackend.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QMenu>
#include <QTest>
#include <QVideoWidget>

namespace quill::test {
namespace {

// The video window with scripted players, driven as the desk and the operator drive it.
class MediaWindowTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        clip_ = programPath(QStringLiteral("Sequences/Show/clip.mp4"));
        // Text is enough here: the tests announce opening and playing themselves, so nothing
        // depends on the content.
        writeFile(clip_, "video");
    }
    void TearDown() override
    {
        // A handler bound by a test may hold references to that test's locals, which are gone by
        // now. It is dropped before the desk is torn down so that a late key cannot reach them.
        deskKeys::setBindings({}, {});
        DeskFixture::TearDown();
    }
    // Players count from one, as in the window, while made counts from zero: player 2 is
    // made.at(1).
    FakeMediaBackend &backendOf(int player) { return *backends_.made.at(size_t(player - 1)); }

    FakeMediaBackends backends_;
    QString clip_;
};

TEST_F(MediaWindowTest, AFreshWindowShowsPlayerOneAndTheFileGoesToPlayerTwoWhichTakesTheWindow)
{
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    ASSERT_EQ(backends_.made.size(), 2u);
    EXPECT_TRUE(video.videoSurface(1)->isVisible());
    EXPECT_FALSE(video.videoSurface(2)->isVisible());
    video.setFileName(clip_, QStringLiteral("Intro.QSQ"));
    EXPECT_EQ(backendOf(2).source, clip_);
    backendOf(2).mediaOpens();
    backendOf(2).startsPlaying();
    EXPECT_TRUE(video.videoSurface(2)->isVisible());
    EXPECT_FALSE(video.videoSurface(1)->isVisible());
    EXPECT_EQ(video.videoSurface(2)->geometry(), video.rect()) << "the player fills the window";
    EXPECT_TRUE(video.videoLoaded());
    saveWindowShot(&video, QStringLiteral("frmMediaPlayer"));
}

TEST_F(MediaWindowTest, AClickOpensTheMenuAndCloseVideoWindowStopsBothAndUnloads)
{
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    video.setFileName(clip_, QStringLiteral("Intro.QSQ"));
    backendOf(2).mediaOpens();
    backendOf(2).startsPlaying();
    QTest::mouseClick(video.videoSurface(2), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(video.clkMenu->isVisible());
    QStringList items;
    for (QAction *a : video.clkMenu->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"Video Options", "Close Video Window", "Move Window"}));
    FakeMediaBackend &playing = backendOf(2);
    QTest::mouseClick(video.clkMenu, Qt::LeftButton, Qt::NoModifier,
        video.clkMenu->actionGeometry(video.clkCloseWindow).center());
    EXPECT_EQ(playing.playState(), PlayState::Stopped);
    EXPECT_EQ(playing.source, QString());
    // Deferred deletes wait for an event loop, and none is running here, so they are delivered by
    // hand before isLoaded is asked. The back end is looked at earlier, before the deletes go out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMediaPlayer::isLoaded());
}

TEST_F(MediaWindowTest, AFileThatCannotBePlayedIsToldOnTheStatusLineAndTheKeysReachTheDesk)
{
    frmMediaPlayer &video = frmMediaPlayer::instance();
    video.show();
    video.setFileName(clip_, QStringLiteral("Intro.QSQ"));
    backendOf(2).fails(QStringLiteral("Your GStreamer installation is missing a plug-in."));
    EXPECT_EQ(frmPlayBackManager::instance().statusRemark(QStringLiteral("Video")),
        QStringLiteral("Video: clip.mp4: Your GStreamer installation is missing a plug-in."));
    EXPECT_TRUE(video.videoSurface(1)->isVisible()) << "nothing else changed";

    std::vector<std::pair<int, int>> keys;
    // keyClick sends releases as well as presses, yet just two entries are expected below: this
    // first handler must get the presses alone.
    deskKeys::setBindings([&](int16_t code, int16_t shift) { keys.emplace_back(code, shift); }, {});
    QTest::keyClick(&video, Qt::Key_A, Qt::ShiftModifier);
    // Shift goes down first, then the key, each with its code and the shift bits.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].first, 0x10);
    EXPECT_EQ(keys[1], std::make_pair(int('A'), 1));
}

} // namespace
} // namespace quill::test

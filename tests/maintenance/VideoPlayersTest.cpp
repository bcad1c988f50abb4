/*
 * Drives two players through VideoPlayers on fake backends, so the tests decide when a file opens,
 * plays or fails. A request enters through setFileName() and goes to a hidden player, which takes
 * the air only once its backend reports playing; that also empties the other one. Which player
 * accepts rests on state carried between calls: the Visible flags and the sequence bound to each
 * control. Window changes and error lines come back through two callbacks that the fixture
 * collects in lists.
 */
#include "maintenance/model/VideoPlayers.h"

#include "support/FakeMediaBackend.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill {
namespace {

using test::FakeMediaBackend;

class VideoPlayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setFileName() only binds a file that is not on disk, so the media must exist before a
        // test asks for it.
        for (const char *name : {"a.mp4", "b.mp4", "clip.AVI", "song.mp3"})
            test::writeFile(file(name), "media");
        auto b1 = std::make_unique<FakeMediaBackend>();
        auto b2 = std::make_unique<FakeMediaBackend>();
        // The raw pointers are taken before the moves, which leave b1 and b2 null; afterwards the
        // tests reach the backends through them.
        fake1_ = b1.get();
        fake2_ = b2.get();
        p1_.attach(std::move(b1));
        p2_.attach(std::move(b2));
        players_.applyToWindow = [this](const VideoPlayers::WindowEffect &e) { effects_.push_back(e); };
        players_.report = [this](const QString &line) { reports_ << line; };
    }
    QString file(const char *name) const { return QDir(dir_.path()).filePath(QLatin1String(name)); }
    FakeMediaBackend &fakeOf(MediaPlayerControl &p) { return &p == &p1_ ? *fake1_ : *fake2_; }
    // The player opens its file and plays it, as a real one does after play().
    void opensAndPlays(MediaPlayerControl &p)
    {
        fakeOf(p).mediaOpens();
        fakeOf(p).startsPlaying();
    }

    QTemporaryDir dir_;
    MediaPlayerControl p1_;
    MediaPlayerControl p2_;
    FakeMediaBackend *fake1_ = nullptr;
    FakeMediaBackend *fake2_ = nullptr;
    VideoPlayers players_ {p1_, p2_};
    std::vector<VideoPlayers::WindowEffect> effects_;
    QStringList reports_;
};

TEST_F(VideoPlayersTest, AFreshPairShowsOnlyPlayerOneSoTheFirstFileIsNotLost)
{
    EXPECT_TRUE(p1_.Visible);
    EXPECT_FALSE(p2_.Visible);
    players_.setFileName(file("a.mp4"), "Intro.QSQ");
    EXPECT_EQ(p2_.URL, file("a.mp4"));
    EXPECT_EQ(p2_.boundSequence, QStringLiteral("Intro.QSQ"));
    // The whole list is compared, so a second load, or play before the source, would fail here as
    // well.
    EXPECT_EQ(fake2_->calls, QStringList({"source " + file("a.mp4"), "play"}));
    EXPECT_TRUE(fake1_->calls.isEmpty());
}

TEST_F(VideoPlayersTest, WhichPlayerTakesTheNextFile)
{
    struct Case {
        const char *name;
        bool visible1, visible2;
        const char *bound1, *bound2;
        const char *sequence;
        int taker; // 0: nobody
    };
    // A player takes the file if it is hidden and the other is not bound to the same sequence.
    // With both hidden and C requested, player 1 binds C, and that binding makes player 2 refuse;
    // if player 2 holds C already, player 1 refuses and player 2 takes it.
    const Case cases[] = {
        {"player 1 on air, player 2 free", true, false, "A", "", "B", 2},
        {"player 2 on air, player 1 free", false, true, "", "B", "A", 1},
        {"the sequence on air in player 2 is refused by player 1", false, true, "", "B", "B", 0},
        {"the sequence on air in player 1 is refused by player 2", true, false, "A", "", "A", 0},
        {"both hidden: player 1, and player 2 then refuses its sequence", false, false, "", "", "C", 1},
        {"both hidden, player 2 bound to it: player 2", false, false, "", "C", "C", 2},
        {"both shown: nobody", true, true, "", "", "C", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (MediaPlayerControl *p : {&p1_, &p2_}) {
            // The players live through the whole table, and a player does not reload the file it
            // already has: without the reset a later case asking for b.mp4 could count no play.
            p->URL = QString();
            p->playRequests = 0;
        }
        p1_.Visible = c.visible1;
        p2_.Visible = c.visible2;
        p1_.boundSequence = QLatin1String(c.bound1);
        p2_.boundSequence = QLatin1String(c.bound2);
        players_.setFileName(file("b.mp4"), QLatin1String(c.sequence));
        EXPECT_EQ(p1_.playRequests, c.taker == 1 ? 1 : 0);
        EXPECT_EQ(p2_.playRequests, c.taker == 2 ? 1 : 0);
        if (c.taker != 0) {
            MediaPlayerControl &t = c.taker == 1 ? p1_ : p2_;
            EXPECT_EQ(t.boundSequence, QLatin1String(c.sequence));
            EXPECT_EQ(t.URL, file("b.mp4"));
        }
    }
}

TEST_F(VideoPlayersTest, ThePlayerThatOpensAndPlaysTakesTheAirAndTheOtherIsEmptied)
{
    players_.setFileName(file("a.mp4"), "A.QSQ");
    opensAndPlays(p2_);
    ASSERT_TRUE(p2_.Visible);
    ASSERT_FALSE(p1_.Visible);
    // Player 2 on air with A, player 1 hidden and free: B goes to player 1, and player 2
    // keeps playing until player 1 plays.
    players_.setFileName(file("b.mp4"), "B.QSQ");
    EXPECT_EQ(p1_.boundSequence, QStringLiteral("B.QSQ"));
    EXPECT_TRUE(p2_.Visible);
    EXPECT_EQ(fake2_->playState(), PlayState::Playing);
    // Opening alone must not switch the players, or the old picture would go before the new one
    // runs; hence the two events are sent apart here instead of by opensAndPlays().
    fake1_->mediaOpens();
    EXPECT_TRUE(p2_.Visible) << "open but not playing yet";
    fake1_->startsPlaying();
    EXPECT_TRUE(p1_.Visible);
    EXPECT_FALSE(p2_.Visible);
    EXPECT_EQ(fake2_->playState(), PlayState::Stopped);
    EXPECT_EQ(p2_.URL, QString());
    EXPECT_EQ(p2_.boundSequence, QString()) << "unbound";
    EXPECT_EQ(fake2_->source, QString());
}

TEST_F(VideoPlayersTest, TheSameFileIsNeitherReloadedNorRestartedAndAMissingOneOnlyBinds)
{
    p1_.Visible = false;
    p2_.Visible = true;
    players_.setFileName(file("a.mp4"), "A.QSQ");
    opensAndPlays(p1_);
    p1_.Visible = false; // as if the window had hidden it for the next request
    const QStringList before = fake1_->calls;
    players_.setFileName(file("a.mp4"), "A.QSQ");
    EXPECT_EQ(fake1_->calls, before);

    // Player 1 is hidden and still holds a.mp4. It binds the new sequence and file but keeps its
    // old URL, and being bound to M.QSQ it keeps out player 2, which is hidden too.
    players_.setFileName(file("missing.mp4"), "M.QSQ");
    EXPECT_EQ(p1_.boundSequence, QStringLiteral("M.QSQ"));
    EXPECT_EQ(p1_.boundFile, file("missing.mp4"));
    EXPECT_EQ(p1_.URL, file("a.mp4"));
    EXPECT_EQ(p2_.boundSequence, QString()) << "the other player does not take it either";
}

TEST_F(VideoPlayersTest, ReleasingTheButtonStopsItsPlayerAndItsSequenceComesBackToIt)
{
    players_.setFileName(file("a.mp4"), "C:\\Show\\Sequences\\Intro.QSQ");
    opensAndPlays(p2_);
    // The call gives a bare name, which has to match the bound path without its folder and
    // extension.
    players_.checkIfINeedToStopVideo("Intro");
    EXPECT_FALSE(p2_.Visible);
    EXPECT_EQ(p2_.URL, QString());
    EXPECT_EQ(fake2_->playState(), PlayState::Stopped);
    EXPECT_EQ(p2_.boundSequence, QStringLiteral("C:\\Show\\Sequences\\Intro.QSQ")) << "the binding stays";
    // Both hidden now; player 1 refuses the sequence bound to player 2.
    p1_.Visible = false;
    players_.setFileName(file("b.mp4"), "C:\\Show\\Sequences\\Intro.QSQ");
    EXPECT_EQ(p2_.URL, file("b.mp4"));
    EXPECT_EQ(p1_.URL, QString());
}

TEST_F(VideoPlayersTest, VideoShowsTheWindowAndSoundMinimisesItUnderTheFilesName)
{
    players_.setFileName(file("clip.AVI"), "V.QSQ");
    opensAndPlays(p2_);
    EXPECT_TRUE(players_.videoLoaded) << "upper-case AVI is a video";
    ASSERT_FALSE(effects_.empty());
    EXPECT_TRUE(effects_.back().clearCaption);
    EXPECT_TRUE(effects_.back().showAndFocus);
    EXPECT_FALSE(effects_.back().minimise);

    // Player 2 is on air with the clip, so the sound goes to player 1; its effect is then the last
    // in the list.
    players_.setFileName(file("song.mp3"), "S.QSQ");
    opensAndPlays(p1_);
    EXPECT_FALSE(players_.videoLoaded);
    EXPECT_EQ(effects_.back().caption, QStringLiteral("song.mp3"));
    EXPECT_TRUE(effects_.back().minimise);
    EXPECT_TRUE(effects_.back().showAndFocus);
}

TEST_F(VideoPlayersTest, AFileThatCannotBePlayedIsReportedAndChangesNothingElse)
{
    players_.setFileName(file("a.mp4"), "A.QSQ");
    fake2_->fails(QStringLiteral("no decoder for this format"));
    // The line carries the file's name without its folder, then the backend's own text. Player 1
    // stays shown because the failed file never reached playing.
    EXPECT_EQ(reports_, QStringList {"Video: a.mp4: no decoder for this format"});
    EXPECT_TRUE(p1_.Visible);
    EXPECT_FALSE(p2_.Visible);
    EXPECT_FALSE(p2_.playing);
}

TEST_F(VideoPlayersTest, DirectUseByTheSchedulerGoesThroughTheBackend)
{
    p1_.URL = file("a.mp4");
    p1_.setPlayCount(1);
    p1_.play();
    p1_.setCurrentPosition(12.5);
    p1_.pause();
    // setPlayCount() leaves no entry in the list, so the count is checked by itself; the volume of
    // 50 is there without the test setting it.
    EXPECT_EQ(fake1_->calls, QStringList({"source " + file("a.mp4"), "play", "position 12.5", "pause"}));
    EXPECT_EQ(fake1_->playCount, 1);
    EXPECT_EQ(fake1_->volume, 50);
    EXPECT_EQ(p1_.playState(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(p1_.currentPosition(), 12.5);
}

} // namespace
} // namespace quill

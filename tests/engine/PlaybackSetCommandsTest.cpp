// The main window's playback commands on playbacks of the set that no window shows: the
// beat, the chase mode with its save, the refreshes of their channels and the list of live
// playbacks reach the playback itself, not a window.
#include "core/DeskState.h"
#include "cuelist/model/PlaybackSet.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "support/PlaybackFixture.h"
#include "support/SequenceSamples.h"
#include "support/TestFiles.h"

#include <QDir>
#include <memory>
#include <vector>

namespace quill {
namespace {

using test::readFile;
using test::writeFile;

class PlaybackSetCommandsTest : public test::PlaybackFixture {
protected:
    void TearDown() override
    {
        for (const auto &p : windowless_)
            playbackSet().remove(p.get());
        windowless_.clear();
        PlaybackFixture::TearDown();
    }
    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }

    // A playback of the set with no window: three steps of 0.1 s, standing on step 1.
    PlaybackSet::Entry &windowless(int32_t number)
    {
        const auto p = playbackSet().add(number);
        windowless_.push_back(p);
        p->engine.renumber(number);
        p->cuelist.resize(8, desk().channelCount);
        p->engine.resizeChannels(desk().channelCount);
        p->cuelist.setStepCount(3);
        for (int32_t s = 1; s <= 3; ++s) {
            p->cuelist.setFadeUpTime(s, 0.1f);
            p->cuelist.setStoredFadeUpTime(s, 0.1f);
        }
        p->cuelist.setCurrentStep(1);
        return *p;
    }

    // The two-step Audio sequence in the show's sequence folder.
    QString sequenceFile(const QString &name)
    {
        const SequenceFile f = test::twoStepAudioSequence();
        QDir().mkpath(programPath(QStringLiteral("Sequences/Show")));
        const QString path = programPath(QStringLiteral("Sequences/Show/%1.QSQ").arg(name));
        EXPECT_TRUE(writeSequenceFile(path, f));
        return path;
    }

private:
    std::vector<std::shared_ptr<PlaybackSet::Entry>> windowless_;
};

TEST_F(PlaybackSetCommandsTest, TheBeatTapsThePlaybacksOfTheSetThatRunOnAudio)
{
    useChannels(512);
    PlaybackSet::Entry &audio = windowless(9);
    audio.triggerOption = 2;
    PlaybackSet::Entry &autoTrigger = windowless(10);

    clock().advanceMs(500);
    manager().theBeat(false);
    EXPECT_EQ(audio.tapTempo.lastTapTick(), 500);
    EXPECT_EQ(audio.fadeTimeFader, 5000) << "the first beat: the tempo it was made with";
    EXPECT_FLOAT_EQ(audio.cuelist.fadeUpTime(1), 3.0f);
    EXPECT_EQ(autoTrigger.tapTempo.lastTapTick(), 0) << "a beat passes an Auto Trigger playback by";
    EXPECT_EQ(autoTrigger.fadeTimeFader, 1000);

    // The desk's own tap button taps every playback.
    clock().advanceMs(500);
    manager().theBeat(true);
    EXPECT_EQ(autoTrigger.tapTempo.lastTapTick(), 1000);
    EXPECT_EQ(audio.tapTempo.myBpm(), 32) << "one eighth of the way from 20 towards 120";
}

TEST_F(PlaybackSetCommandsTest, TheChaseModeCommandSwitchesAndSavesAPlaybackWithNoWindow)
{
    useChannels(512);
    const QString path = sequenceFile(QStringLiteral("Chase"));
    const QByteArray before = readFile(path);
    PlaybackSet::Entry &p = windowless(9);
    p.sequenceFile = path;

    manager().setChaseMode(9, 1, false);
    EXPECT_EQ(PlaybackSet::triggerType(p), 1);
    EXPECT_EQ(readFile(path), before) << "no save asked";

    manager().setChaseMode(9, 0, true);
    EXPECT_EQ(PlaybackSet::triggerType(p), 3);
    QByteArray expected = before;
    expected.replace(3 * 608 - 30, 30, QByteArray(1, '0') + QByteArray(29, ' '));
    EXPECT_EQ(readFile(path), expected);
    EXPECT_TRUE(dialogs().messages().empty());

    // A damaged file is refused with the desk's message and stays as it is.
    const QByteArray cut = expected.chopped(7);
    writeFile(path, cut);
    dialogs().ok();
    manager().setChaseMode(9, 1, true);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ")));
    EXPECT_EQ(readFile(path), cut);
    EXPECT_EQ(PlaybackSet::triggerType(p), 1) << "the playback switched all the same";
}

TEST_F(PlaybackSetCommandsTest, TheRefreshesTakeTheChannelsOfAPlaybackWithNoWindow)
{
    useChannels(512);
    patchChannels(1, 20);
    const QString path = sequenceFile(QStringLiteral("Live"));
    PlaybackSet::Entry &p = windowless(9);
    p.sequenceFile = path;
    p.live = true;
    p.cuelist.setLevel(12, 1, 100);
    manager().refreshPlaybackUsingSequence(QStringLiteral("Live"));
    EXPECT_TRUE(p.cuelist.inSequence(12)) << "a live cuelist takes its channels from memory";
    EXPECT_EQ(desk().channelOwnerPlayback[12], 9);

    // The altered playback of that file reads it again, and is no longer altered.
    p.live = false;
    p.altered = true;
    EXPECT_FALSE(manager().refreshAlteredPlayback(QStringLiteral("Other")));
    EXPECT_TRUE(p.altered);
    EXPECT_TRUE(manager().refreshAlteredPlayback(QStringLiteral("Live")));
    EXPECT_FALSE(p.altered);

    // Only what a window shows counts as visible.
    p.live = true;
    p.cuelist.setLevel(13, 1, 100);
    manager().refreshVisiblePlaybacks();
    EXPECT_FALSE(p.cuelist.inSequence(13));
}

TEST_F(PlaybackSetCommandsTest, TheLivePlaybacksAreTheShownOnesThatAreLiveOrAltered)
{
    useChannels(512);
    frmPlayBackControl &shownLive = makePlayback(3, 2);
    shownLive.show();
    shownLive.iAmLivePlayback = true;
    frmPlayBackControl &shownAltered = makePlayback(4, 2);
    shownAltered.show();
    shownAltered.alteredPlayback = true;
    shownAltered.livePlaybackName = QStringLiteral("Intro");
    frmPlayBackControl &hiddenLive = makePlayback(5, 2);
    hiddenLive.iAmLivePlayback = true;
    makePlayback(6, 2).show();
    windowless(9).live = true;

    std::vector<clsLivePlayback> live {{1, QStringLiteral("stale")}};
    manager().returnLivePlaybacks(live);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].myPlaybackNumber, 3);
    EXPECT_EQ(live[1].myPlaybackNumber, 4);
    EXPECT_EQ(live[1].myPlaybackName, manager().getPlaybackAlias(4));
}

} // namespace
} // namespace quill

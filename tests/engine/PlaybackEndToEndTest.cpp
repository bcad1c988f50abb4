// Cuelists from their files to the USB-DMX interface: a sequence file loaded into a
// playback starts, fades and steps on the engine and reaches the port tick by tick, and
// two playbacks at different priorities share channels by the claim rule.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/model/DmxPort.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelStartup.h"
#include "support/FakeDmxPort.h"
#include "support/PlaybackFixture.h"

#include <QDir>

namespace quill::test {
namespace {

class PlaybackEndToEndTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        patchChannels(1, 8);
        QDir().mkpath(programFolder() + QStringLiteral("/Sequences/Show"));
    }

    // A sequence of one universe whose steps hold the given levels of channels 1..n, with
    // the same fade time for every step and its own times in use.
    QString writeSequence(const QString &name, const std::vector<std::vector<int>> &steps, float fadeTime)
    {
        SequenceFile f;
        f.useSequenceFadeTime = true;
        f.useMotionfade = true;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        f.ownedChannels = QByteArray(512, '\0');
        for (const auto &levels : steps) {
            SequenceStep s;
            s.levels = QByteArray(512, '\0');
            for (size_t c = 0; c < levels.size(); ++c)
                s.levels[int(c)] = char(levels[c]);
            s.fadeUpTime = s.fadeDownTime = fadeTime;
            f.steps.push_back(s);
        }
        const QString path
            = programFolder() + QStringLiteral("/Sequences/Show/") + name + QStringLiteral(".QSQ");
        EXPECT_TRUE(writeSequenceFile(path, f));
        return path;
    }
};

TEST_F(PlaybackEndToEndTest, ASequenceFileStartsFadesAndStepsOnTheOutput)
{
    // 50 ms ticks: a 0.1 s fade is two ticks.
    const QString path = writeSequence(QStringLiteral("Chase"), {{200, 100}, {0, 250}}, 0.1f);
    makePlayback(1, 0);
    int32_t doc = 1;
    EXPECT_EQ(frmPlayBackManager::instance().loadSequenceInDoc(doc, path, false, false, 100), 1);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    EXPECT_EQ(p.cuelist().stepCount(), 2);
    EXPECT_EQ(p.engine().timerStatus(), -1) << "the load starts the playback";

    // The start cuts to step 1, then the cuelist crossfades 1 -> 2 -> 1 ... two ticks a fade.
    const std::vector<std::vector<int>> expected {
        {200, 100}, // the cut from the live output lands on step 1
        {100, 175}, // half way to step 2
        {0, 250}, // step 2 reached, becomes current
        {100, 175}, // half way back
        {200, 100}, // step 1 again: the cuelist wraps
    };
    std::vector<std::vector<int>> seen;
    for (size_t i = 0; i < expected.size(); ++i)
        seen.push_back(tickAndRead(2));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(desk().channelOwnerPlayback[1], 1);
}

TEST_F(PlaybackEndToEndTest, TheHigherPriorityPlaybackOwnsTheSharedChannelsTickByTick)
{
    const QString low = writeSequence(QStringLiteral("Low"), {{200, 200}}, 0.1f);
    const QString high = writeSequence(QStringLiteral("High"), {{50, 0, 100}}, 0.1f);
    auto &manager = frmPlayBackManager::instance();
    makePlayback(1, 0);
    makePlayback(2, 0);
    manager.playbackWithNumber(1)->setPriority(3);
    manager.playbackWithNumber(2)->setPriority(8);

    int32_t doc = 2;
    manager.loadSequenceInDoc(doc, high, false, false, 100);
    doc = 1;
    manager.loadSequenceInDoc(doc, low, false, false, 100);
    const DeskState &d = desk();
    EXPECT_EQ(d.channelOwnerPlayback[1], 2) << "a lower priority cannot take a held channel";
    EXPECT_EQ(d.channelOwnerPlayback[2], 1) << "a free channel goes to whoever claims it";
    EXPECT_EQ(d.channelOwnerPlayback[3], 2);

    for (int tick = 1; tick <= 4; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        EXPECT_EQ(tickAndRead(3), (std::vector<int> {50, 200, 100}));
    }
}

TEST_F(PlaybackEndToEndTest, ADroppedSequenceLoadsIntoTheCurrentPlaybackAndPlaysAtItsDimmer)
{
    const QString path = writeSequence(QStringLiteral("Dropped"), {{120}, {240}}, 0.1f);
    frmPlayBackControl &p = makePlayback(2, 0);
    p.setTheSliderValue(50);
    desk().currentPlayback = 2;
    Main::instance().startup->dropFiles({path});
    EXPECT_EQ(p.theSequenceFilename, path);
    EXPECT_EQ(p.engine().timerStatus(), -1) << "a dropped sequence plays at once";
    EXPECT_EQ(p.getDimmerValue(), 50) << "the drop names no dimmer: the playback keeps its own";
    // The start crossfades from the live output to step 1 (at the dimmer: 120 x 0.5).
    std::vector<int> last;
    for (int tick = 0; tick < 10 && last != std::vector<int> {60}; ++tick)
        last = tickAndRead(1);
    EXPECT_EQ(last, (std::vector<int> {60}));
}

} // namespace
} // namespace quill::test

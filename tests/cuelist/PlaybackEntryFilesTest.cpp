// Where a playback of the set saves and what it would write, with no window made.
#include "cuelist/model/PlaybackEntryFiles.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/SequenceFile.h"
#include "palettes/model/PresetEventFile.h"
#include "support/PlaybackSetFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace quill::test {
namespace {

// Each test starts with playback 4 in the set, its tables already sized for three steps. The paths
// used below are only names; no test creates a file behind them.
class PlaybackEntryFilesTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        p_ = playbackSet().add(4);
        p_->engine.renumber(4);
        // The sizing takes its count by reference and may raise it, so it needs a variable rather
        // than a literal.
        int32_t steps = 3;
        playbackentry::sizeForSteps(*p_, steps);
    }
    void TearDown() override
    {
        // This pointer shares ownership of the entry, so it lets go before the base fixture is
        // torn down.
        p_.reset();
        PlaybackSetFixture::TearDown();
    }
    std::shared_ptr<PlaybackSet::Entry> p_;
};

TEST_F(PlaybackEntryFilesTest, TheTriggerOptionIsStoredAsTheFileSpellsIt)
{
    struct Case {
        int32_t option;
        const char *stored;
    };
    // Options 0 and 1 trade places in the stored text, while 2 stays as it is.
    for (const Case c : {Case {0, "1"}, Case {1, "0"}, Case {2, "2"}}) {
        p_->triggerOption = c.option;
        EXPECT_EQ(playbackentry::shownTriggerText(*p_), QString::fromLatin1(c.stored)) << c.option;
    }
}

TEST_F(PlaybackEntryFilesTest, APlaybackWithoutAFileHasNothingToSave)
{
    // Blanks instead of an empty name: a name made only of spaces must count as no file too.
    p_->sequenceFile = QStringLiteral("  ");
    EXPECT_THROW(playbackentry::filesForSave(*p_, 4), DeskError);
}

TEST_F(PlaybackEntryFilesTest, TheFilesForSaveCarryTheHomePlaybackAndThePresetEvents)
{
    p_->sequenceFile = QStringLiteral("/tmp/none/Chase.QSQ");
    playbackentry::setStepCount(*p_, 2);
    auto event = std::make_shared<clsEvent>();
    event->eventType = QStringLiteral("Color");
    event->eventFixtureNumbers = QStringLiteral("1,2,");
    event->eventStepNumber = 1;
    playbackentry::presetEvents(*p_)->push_back(event);

    // 7 differs from the entry's own number 4, so the decoded home playback can only come from
    // this argument.
    const playbackentry::FilesForSave files = playbackentry::filesForSave(*p_, 7);
    EXPECT_EQ(files.sequencePath, p_->sequenceFile);
    EXPECT_EQ(files.companionPath, PlaybackSet::companionPath(p_->sequenceFile));
    const SequenceResult<SequenceFile> decoded = decodeSequence(files.sequence);
    ASSERT_TRUE(decoded) << decoded.error.toStdString();
    EXPECT_EQ(decoded.value->homePlayback, QStringLiteral("7"));
    // The expected bytes use the same event list and step count. The check after it rules out two
    // empty results comparing equal.
    EXPECT_EQ(
        files.events, presetevents::encode(*playbackentry::presetEvents(*p_), p_->cuelist.stepCount()).bytes);
    EXPECT_FALSE(files.events.isEmpty());
    // Nothing was written and the playback keeps its file.
    EXPECT_EQ(p_->sequenceFile, QStringLiteral("/tmp/none/Chase.QSQ"));
}

TEST_F(PlaybackEntryFilesTest, ACopyUnderAButtonNameGoesToTheShowsSequenceFolder)
{
    // The name carries a folder, a backslash and an extension, and the sequence folder must still
    // contain the bare show name.
    desk().showFileName = QStringLiteral("Shows\\Gala.shw");
    const QString path = playbackentry::showSequencePath(QStringLiteral("Intro"));
    EXPECT_TRUE(path.startsWith(playbackentry::showSequenceFolder())) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("Intro.QSQ"))) << path.toStdString();
    EXPECT_TRUE(playbackentry::showSequenceFolder().contains(QStringLiteral("Gala"))) << path.toStdString();
}

} // namespace
} // namespace quill::test

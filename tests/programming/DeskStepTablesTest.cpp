// The programming panel's desk-wide step tables: their sizing by the longest cuelist and
// by the playbacks the desk has, and the loader's step times landing in the loading
// playback's own column, also for playbacks from 9 on.
#include "programming/model/DeskStepTables.h"
#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"

#include <QDir>
#include <QFileInfo>

namespace quill::test {
namespace {

// Exercises a set of per-step, per-playback tables, first on free-standing objects and then
// through the copy held by the panel singleton. Steps and playbacks both count from one. The raw
// tables take the step first and the playback second, while storing and reading whole sets of
// times take the playback first. The later tests build playbacks through the fixture, so the panel
// has real cuelists to measure before it resizes, and the last one sends a sequence file through
// the loader and reads the result back from the panel's tables.
class DeskStepTablesTest : public PlaybackFixture { };

TEST_F(DeskStepTablesTest, ANewDeskHasStepsUpTo30ForTheEightMainPlaybacks)
{
    const DeskStepTables t;
    EXPECT_EQ(t.upperStep(), 30);
    EXPECT_EQ(t.playbackColumns(), 8);
    EXPECT_EQ(t.deskFadeUpTimes.rows(), 30);
    EXPECT_EQ(t.deskStepTexts.cols(), 8);
    EXPECT_FALSE(t.deskStepFlags.at(30, 8));
    EXPECT_TRUE(t.deskStepTexts.at(30, 8).isEmpty());
}

TEST_F(DeskStepTablesTest, LargestChaserIsTheLongestCuelistPlusOne)
{
    Main &panel = Main::instance();
    // Zero is reserved for a desk without playbacks; a playback whose cuelist is empty already
    // gives 0 + 1 = 1, as the last check here shows.
    EXPECT_EQ(panel.checkForLargestChaser(), 0) << "no playback window";
    makePlayback(1, 0);
    makePlayback(2, 5);
    makePlayback(3, 12);
    // The cuelists hold 0, 5 and 12 steps, so the longest gives 12 + 1 = 13.
    EXPECT_EQ(panel.checkForLargestChaser(), 13);
    EXPECT_EQ(DeskStepTables::largestChaser({0}), 1);
}

TEST_F(DeskStepTablesTest, ResizingKeepsWhatFitsAndDropsTheRestForGood)
{
    DeskStepTables t;
    t.storeStep(2, 3, {1.5f, 2.5f, 0.5f, 0.25f, 4.0f, 7});
    // Step 20 lies beyond the ten steps kept below, whereas step 3 lies inside them; both start
    // out within the initial 30.
    t.storeStep(2, 20, {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9});
    t.deskStepFlags.at(20, 2) = true;
    t.deskStepTexts.at(20, 2) = QStringLiteral("gone");

    // Zero playbacks are asked for, yet the column count may not fall under eight.
    t.reDim(10, 0);
    EXPECT_EQ(t.upperStep(), 10);
    EXPECT_EQ(t.playbackColumns(), 8) << "the main playbacks keep their columns";
    const DeskStepTables::StepTimes kept = t.stepTimes(2, 3);
    EXPECT_FLOAT_EQ(kept.fadeUp, 1.5f);
    EXPECT_FLOAT_EQ(kept.fadeDown, 2.5f);
    EXPECT_FLOAT_EQ(kept.delayUp, 0.5f);
    EXPECT_FLOAT_EQ(kept.delayDown, 0.25f);
    EXPECT_FLOAT_EQ(kept.follow, 4.0f);
    EXPECT_EQ(kept.nextScene, 7);

    // Growing again must hand out blank rows: if the shrink had only lowered the bound, the nines,
    // the flag and the text of step 20 would reappear here.
    t.reDim(30, 0);
    const DeskStepTables::StepTimes back = t.stepTimes(2, 20);
    EXPECT_FLOAT_EQ(back.fadeUp, 0.0f);
    EXPECT_EQ(back.nextScene, 0);
    EXPECT_FALSE(t.deskStepFlags.at(20, 2));
    EXPECT_TRUE(t.deskStepTexts.at(20, 2).isEmpty());
    EXPECT_FLOAT_EQ(t.stepTimes(2, 3).fadeUp, 1.5f);
}

TEST_F(DeskStepTablesTest, PlaybacksBeyondEightGetTheirOwnColumns)
{
    DeskStepTables t;
    EXPECT_FALSE(t.storeStep(0, 1, {1, 1, 1, 1, 1, 1})) << "no playback 0";
    EXPECT_FALSE(t.storeStep(1, -1, {1, 1, 1, 1, 1, 1}));
    // Storing outside the current bounds enlarges both directions at once, from 30 steps by 8
    // playbacks to 40 by 12, instead of refusing as for the two bad indexes above.
    EXPECT_TRUE(t.storeStep(12, 40, {3.0f, 0, 0, 0, 0, 2}));
    EXPECT_EQ(t.playbackColumns(), 12);
    EXPECT_EQ(t.upperStep(), 40);
    EXPECT_FLOAT_EQ(t.stepTimes(12, 40).fadeUp, 3.0f);
    EXPECT_FLOAT_EQ(t.stepTimes(1, 40).fadeUp, 0.0f) << "playback 1's column is untouched";
    EXPECT_FLOAT_EQ(t.stepTimes(13, 1).fadeUp, 0.0f) << "outside the tables reads 0";

    // The panel sizes the tables for every playback the desk has, whatever its number.
    makePlayback(1, 2);
    // Only two playbacks exist, but the highest number decides the columns, hence 11. Two steps
    // plus one give 3, so the step bound has no floor of 30 as the columns have one of eight.
    makePlayback(11, 2);
    Main &panel = Main::instance();
    panel.reDimMyVariables(panel.checkForLargestChaser());
    EXPECT_EQ(panel.deskStepTables().playbackColumns(), 11);
    EXPECT_EQ(panel.deskStepTables().upperStep(), 3);
}

TEST_F(DeskStepTablesTest, LoadingASequenceIntoPlaybackNineFillsItsOwnColumn)
{
    desk().showFileName = QStringLiteral("Gig.QCF");
    patchChannels(1, 2);
    SequenceFile f;
    f.universeCount = 1;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true;
    f.homePlayback = QStringLiteral("0");
    f.ownedChannels = QByteArray(512, '\0');
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("1");
    // Forty steps exceed the initial 30, so the tables have to grow for the load. Each fade-up
    // time equals its step number, which exposes a time stored in the wrong row.
    for (int j = 1; j <= 40; ++j) {
        SequenceStep s;
        s.levels = QByteArray(512, '\0');
        s.sceneName = QStringLiteral("Step").leftJustified(50, u' ');
        s.stepTime = 1.0f;
        s.hasStepTimes = true;
        s.fadeUpTime = float(j);
        s.fadeDownTime = 0.5f;
        s.delayUpTime = 0.25f;
        s.delayDownTime = 0.75f;
        s.followTime = 2.0f;
        s.nextScene = j == 40 ? 1 : 0;
        f.steps.push_back(s);
    }
    const QString path = programPath(QStringLiteral("Sequences/Gig/Long.QSQ"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    ASSERT_TRUE(writeSequenceFile(path, f, &error)) << error.toStdString();

    // Playback 1 exists alongside playback 9 so that times landing in the first column instead of
    // the ninth would be caught at the end.
    frmPlayBackControl &one = makePlayback(1, 0);
    frmPlayBackControl &nine = makePlayback(9, 0);
    Q_UNUSED(one);
    nine.loadSeqenceIntoMemory(path, 0);
    ASSERT_EQ(nine.cuelist().stepCount(), 40);

    const DeskStepTables &t = Main::instance().deskStepTables();
    EXPECT_GE(t.upperStep(), 41) << "the longest cuelist plus one";
    EXPECT_GE(t.playbackColumns(), 9);
    const DeskStepTables::StepTimes last = t.stepTimes(9, 40);
    EXPECT_FLOAT_EQ(last.fadeUp, 40.0f);
    EXPECT_FLOAT_EQ(last.fadeDown, 0.5f);
    EXPECT_FLOAT_EQ(last.delayUp, 0.25f);
    EXPECT_FLOAT_EQ(last.delayDown, 0.75f);
    EXPECT_FLOAT_EQ(last.follow, 2.0f);
    EXPECT_EQ(last.nextScene, 1);
    EXPECT_FLOAT_EQ(t.stepTimes(1, 40).fadeUp, 0.0f) << "playback 1 keeps its own column";
}

} // namespace
} // namespace quill::test

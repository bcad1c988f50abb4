// The pixel-matrix editor's live mirror as the output clock runs it, with no editor window
// ever made: nothing while the editor is not shown, each tick's cells of the chosen matrix
// in the colours the playbacks keep, the current playback's step, and the ticks that
// changed something.
#include "effects/matrix/model/MatrixMirrorRunner.h"

#include "core/DeskState.h"
#include "engine/model/OutputClock.h"
#include "support/CoreDeskFixture.h"
#include "support/RecordingPlaybackSteps.h"
#include "support/RgbMatrixPatch.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

class MatrixMirrorRunnerTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        // A 2 x 2 matrix "Wall" and one fixture of another layer, each in its own colour.
        patchRgbMatrix(d, QStringLiteral("Wall"), 2, 2, 1);
        for (int f = 1; f <= 5; ++f)
            d.channelColorText[3 * (f - 1) + 1] = QString::number(0x10 * f);
        d.currentPlayback = 2;
        steps_.current[2] = 3;
    }

    RecordingPlaybackSteps steps_;
};

TEST_F(MatrixMirrorRunnerTest, RunsOnTheOutputClockOnlyWhileTheEditorIsShown)
{
    matrix::MatrixMirrorRunner runner(outputClock(), steps_);
    runner.setMatrix(QStringLiteral("Wall"));
    outputClock().tick();
    EXPECT_EQ(runner.ticks(), 0) << "the editor is not shown";
    EXPECT_TRUE(runner.mirror().cells().empty());

    runner.setShown(true);
    outputClock().tick();
    ASSERT_EQ(runner.ticks(), 1);
    EXPECT_EQ(runner.mirror().step(), 3);
    EXPECT_TRUE(runner.mirror().changed());
    const std::vector<matrix::MatrixMirror::Cell> want
        = {{0, 0, 0x10}, {1, 0, 0x20}, {0, 1, 0x30}, {1, 1, 0x40}};
    ASSERT_EQ(runner.mirror().cells().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(runner.mirror().cells()[i].column, want[i].column) << i;
        EXPECT_EQ(runner.mirror().cells()[i].row, want[i].row) << i;
        EXPECT_EQ(runner.mirror().cells()[i].colour, want[i].colour) << i;
    }

    // A tick that finds the same colours and step changed nothing; a new colour does.
    outputClock().tick();
    EXPECT_FALSE(runner.mirror().changed());
    desk().channelColorText[4] = QStringLiteral("65280");
    outputClock().tick();
    EXPECT_TRUE(runner.mirror().changed());
    EXPECT_EQ(runner.mirror().cells()[1].colour, 65280);

    // Hidden again: the clock's ticks leave the mirror as the last shown tick left it.
    runner.setShown(false);
    steps_.current[2] = 4;
    outputClock().tick();
    EXPECT_EQ(runner.ticks(), 3);
    EXPECT_EQ(runner.mirror().step(), 3);
}

TEST_F(MatrixMirrorRunnerTest, FollowsTheCurrentPlaybacksStepAndPaintsNothingAtStepZero)
{
    matrix::MatrixMirrorRunner runner(outputClock(), steps_);
    runner.setMatrix(QStringLiteral("Wall"));
    runner.setShown(true);
    struct Case {
        int32_t playback;
        int32_t step;
        size_t cells;
    };
    for (const Case &c : {Case {2, 3, 4}, Case {1, 0, 0}, Case {2, 7, 4}}) {
        desk().currentPlayback = c.playback;
        steps_.current[2] = c.step == 0 ? 3 : c.step;
        outputClock().tick();
        EXPECT_EQ(runner.mirror().step(), c.step) << c.playback;
        EXPECT_EQ(runner.mirror().cells().size(), c.cells) << c.playback;
    }
    // The runner goes with its owner: the clock no longer calls it.
    const size_t listeners = outputClock().listenerCount();
    {
        matrix::MatrixMirrorRunner other(outputClock(), steps_);
        EXPECT_EQ(outputClock().listenerCount(), listeners + 1);
    }
    EXPECT_EQ(outputClock().listenerCount(), listeners);
}

} // namespace
} // namespace quill::test

// The Audio pane's step without its window: the effect picked and the two colours become
// the scene string of the current playback's step, written byte for byte, the step given
// the panel's fade times and the playback played; a playback without steps records one
// first; nothing is written before an effect is picked or for a name with a comma.
#include "effects/audio/model/SoundToMatrixSetup.h"
#include "support/RecordingPlaybackSteps.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

struct StepCase {
    const char *name;
    const char *effect; // the list item's text
    const char *matrix;
    int32_t front;
    int32_t back;
    const char *scene; // as the step must hold it
};

class SoundToMatrixSetupTable : public ::testing::TestWithParam<StepCase> { };

TEST_P(SoundToMatrixSetupTable, ThePickedEffectAndColoursGoIntoTheCurrentStepByteForByte)
{
    const StepCase &c = GetParam();
    RecordingPlaybackSteps steps;
    steps.steps[3] = 4;
    steps.current[3] = 2;
    SoundToMatrixSetup setup;
    setup.pickEffect(QLatin1String(c.effect));
    setup.setFrontColor(c.front);
    setup.setBackColor(c.back);
    const auto written = setup.writeEffectStep(steps, 3, QLatin1String(c.matrix));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->scene.toStdString(), std::string(c.scene));
    EXPECT_EQ(written->step, 2);
    EXPECT_EQ(steps.sceneString(3, 2).toStdString(), std::string(c.scene));
    EXPECT_EQ(steps.calls, (std::vector<std::string> {"scene 2", "grid", "fade", "play"}));
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundToMatrixSetupTable,
    ::testing::Values(StepCase {"MultiColorEq", "Multi Color EQ", "Ceiling", 65280, 0, " 9,Ceiling,65280,0"},
        StepCase {"ColorFlash", "Color Flash", "A", 255, 0, " 14,A,255,0"},
        StepCase {"RandomColorFlashByItsText", "random Color Flash", "Wall", 65280, 0, " 15,Wall,65280,0"},
        StepCase {"LevelMeterOnNoMatrix", "Level Meter", "", 16711680, 255, " 16,,16711680,255"},
        StepCase {"NegativeColourKeepsItsSign", "Normal EQ", "Wall", -1, 0, " 10,Wall,-1,0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SoundToMatrixSetup, APlaybackWithoutStepsRecordsOneFirstAndWritesIntoIt)
{
    RecordingPlaybackSteps steps;
    SoundToMatrixSetup setup;
    setup.pickEffect(QStringLiteral("Multi Color EQ"));
    const auto written = setup.writeEffectStep(steps, 1, QStringLiteral("Wall"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->step, 1);
    EXPECT_EQ(steps.getMaxSteps(1), 1);
    EXPECT_EQ(steps.sceneString(1, 1), QStringLiteral(" 9,Wall,65280,0")) << "the default colours";
    EXPECT_EQ(steps.calls, (std::vector<std::string> {"record+", "scene 1", "grid", "fade", "play"}));
}

TEST(SoundToMatrixSetup, AStepOfNothingCurrentGoesIntoTheStepThePlaybackRecords)
{
    RecordingPlaybackSteps steps;
    steps.steps[1] = 2; // steps, but none current
    SoundToMatrixSetup setup;
    setup.pickEffect(QStringLiteral("Color Frequency"));
    const auto written = setup.writeEffectStep(steps, 1, QStringLiteral("Wall"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->step, 3);
    EXPECT_EQ(steps.sceneString(1, 3), QStringLiteral(" 13,Wall,65280,0"));
}

TEST(SoundToMatrixSetup, NothingIsWrittenBeforeAnEffectIsPickedOrForANameWithAComma)
{
    for (const char *caption : {"Pick Audio Mode", "Color Flash"}) {
        RecordingPlaybackSteps steps;
        SoundToMatrixSetup setup;
        setup.pickEffect(QLatin1String(caption));
        const QString matrix = QLatin1String(caption) == QLatin1String("Color Flash")
            ? QStringLiteral("Wall,2")
            : QStringLiteral("Wall");
        EXPECT_FALSE(setup.writeEffectStep(steps, 1, matrix)) << caption;
        EXPECT_TRUE(steps.calls.empty()) << caption << ": the playback is left as it was";
        EXPECT_EQ(steps.getMaxSteps(1), 0);
    }
}

TEST(SoundToMatrixSetup, ResetBringsBackThePanesDefaults)
{
    SoundToMatrixSetup setup;
    setup.pickEffect(QStringLiteral("Normal EQ"));
    setup.setFrontColor(255);
    setup.setBackColor(7);
    setup.reset();
    EXPECT_EQ(setup.caption(), QStringLiteral("Pick Audio Mode"));
    EXPECT_FALSE(setup.mode());
    EXPECT_EQ(setup.frontColor(), 65280);
    EXPECT_EQ(setup.backColor(), 0);
}

} // namespace
} // namespace quill::test

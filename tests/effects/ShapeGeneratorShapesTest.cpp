// The precalculated shapes written into the current playback: the points of each selected
// fixture's shape as pan and tilt levels of the steps, the other channels' look kept, and
// the playback started.
#include "core/DeskState.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"

namespace quill::test {
namespace {

class ShapeGeneratorShapesTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Two moving heads: pan, tilt and dimmer on 1-3 and 4-6.
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 1, 2,
                      patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        DeskState &d = desk();
        ASSERT_EQ(d.fixturePanChannel[1], 1);
        ASSERT_EQ(d.fixtureTiltChannel[2], 5);
        makePlayback(1, 20);
        d.currentPlayback = 1;
        d.dmxLevels[1] = 127;
        d.dmxLevels[2] = 127;
        d.dmxLevels[4] = 200;
        d.dmxLevels[5] = 127;
        // The first head's dimmer is lit by this playback: the shape's steps keep it.
        d.dmxLevels[3] = 180;
        d.channelOwnerPlayback[3] = 1;
        fixture::instance().Flable[1].isSelected(true);
        fixture::instance().Flable[2].isSelected(true);
    }

    static int32_t stepLevel(int32_t channel, int32_t step)
    {
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(channel, step, 1);
    }
};

TEST_F(ShapeGeneratorShapesTest, ACircleGoesIntoTheStepsAroundEachHeadsPosition)
{
    ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
    shapes.shapeSteps = 20;
    shapes.shapeSizeX = 255;
    shapes.shapeSizeY = 255;
    ASSERT_TRUE(shapes.makePrecalculatedShape(QStringLiteral("Circle")));
    auto &manager = frmPlayBackManager::instance();
    EXPECT_EQ(manager.getMaxSteps(1), 20);
    struct Case {
        int32_t channel;
        int32_t step;
        int32_t level;
    };
    const Case cases[] = {
        {1, 1, 1}, {2, 1, 127}, {1, 11, 255}, {2, 6, 1}, // around 127/127 with an amplitude of 128
        {4, 1, 72}, {4, 11, 255}, // around 200: reflected below, held at 255 above
        {3, 7, 180}, // the dimmer keeps its live level in every step
    };
    for (const Case &c : cases)
        EXPECT_EQ(stepLevel(c.channel, c.step), c.level) << "channel " << c.channel << " step " << c.step;
    EXPECT_EQ(desk().channelOwnerPlayback[4], 1);
    EXPECT_TRUE(manager.getChaserFlag(1)) << "the shape runs";
    EXPECT_FALSE(shapes.sineMode) << "a circle's pan follows the cosine";
}

TEST_F(ShapeGeneratorShapesTest, OnlyMenuNamesRunAShape)
{
    ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
    EXPECT_FALSE(shapes.makePrecalculatedShape(QStringLiteral("Select Shapes")));
    EXPECT_EQ(stepLevel(1, 1), 0) << "nothing written";
    EXPECT_FALSE(frmPlayBackManager::instance().getChaserFlag(1));
    ASSERT_TRUE(shapes.makePrecalculatedShape(QStringLiteral("Ballyhoo")));
    EXPECT_TRUE(shapes.sineMode);
    EXPECT_EQ(stepLevel(1, 1), 127) << "sine of 0 degrees: the centre";
}

} // namespace
} // namespace quill::test

// A saved movement shape file laid into the current playback by the programming panel's
// ShapeGenerator, with the real playback and a real file in the program folder's Shapes
// folder: from step 1 the playback becomes the shape, appended it follows the last step,
// and a damaged file changes no step.
#include "core/DeskState.h"
#include "effects/shapes/model/ShapeFile.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "programming/Main.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QDir>

namespace quill::test {
namespace {

class SavedShapeTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Two moving heads: pan, tilt and dimmer on 1-3 and 4-6.
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 1, 2,
                      patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        dialogs().clearRecord(); // the patch's own question and notice
        makePlayback(1, 4);
        DeskState &d = desk();
        d.currentPlayback = 1;
        // Where the heads point now: the stored path is laid around it.
        d.dmxLevels[1] = 127;
        d.dmxLevels[2] = 127;
        d.dmxLevels[4] = 100;
        d.dmxLevels[5] = 150;
        fixture::instance().Flable[1].isSelected(true);
        fixture::instance().Flable[2].isSelected(true);
        ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Shapes"))));
        wave = programPath(QStringLiteral("Shapes/Wave.QSH"));
        shapefile::ShapeFile shape;
        shape.steps = {{127, 117}, {147, 127}, {127, 137}, {107, 127}};
        shape.shapeStepOffset = 2;
        shape.shapeShiftLast = 3;
        QString error;
        ASSERT_TRUE(shapefile::writeShapeFile(wave, shape, &error)) << error.toStdString();
    }

    static int32_t level(int32_t channel, int32_t step)
    {
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(channel, step, 1);
    }
    // Pan and tilt of both heads in steps first..last.
    static std::vector<int32_t> movement(int32_t first, int32_t last)
    {
        std::vector<int32_t> out;
        for (int32_t s = first; s <= last; ++s)
            for (int32_t c : {1, 2, 4, 5})
                out.push_back(level(c, s));
        return out;
    }

    QString wave;
};

TEST_F(SavedShapeTest, TheShapeReplacesTheStepsOrFollowsTheLastOne)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    ASSERT_TRUE(Main::instance().ShapeGenerator(false, wave, 0, 0, 0, 0));
    EXPECT_EQ(manager.getMaxSteps(1), 4) << "from step 1 the playback is the shape";
    const std::vector<int32_t> laid {
        127, 117, 100, 140, // step 1: head 1 around 127/127, head 2 around 100/150
        147, 127, 120, 150, //
        127, 137, 100, 160, //
        107, 127, 80, 150, //
    };
    EXPECT_EQ(movement(1, 4), laid);
    EXPECT_EQ(d.shapeStepOffset, 2);
    EXPECT_EQ(d.shapeShiftLast, 3);
    EXPECT_EQ(d.currentFilePath, wave);
    EXPECT_TRUE(d.sequenceCreated) << "the new steps are an unsaved change";

    ASSERT_TRUE(Main::instance().ShapeGenerator(true, wave, 0, 0, 0, 0));
    EXPECT_EQ(manager.getMaxSteps(1), 8);
    EXPECT_EQ(movement(1, 4), laid) << "appending keeps the steps before";
    EXPECT_EQ(movement(5, 8), laid);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
}

TEST_F(SavedShapeTest, ADamagedFileOrNoSelectionChangesNoStep)
{
    auto &manager = frmPlayBackManager::instance();
    ASSERT_TRUE(Main::instance().ShapeGenerator(false, wave, 0, 0, 0, 0));
    const std::vector<int32_t> before = movement(1, 4);
    const QByteArray sound = readFile(wave);
    writeFile(wave, sound.left(sound.size() - 4)); // four bytes short: a truncated copy
    dialogs().ok();
    EXPECT_FALSE(Main::instance().ShapeGenerator(true, wave, 0, 0, 0, 0));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages().front().startsWith(QStringLiteral("Shape Generator:Wave.QSH: ")))
        << dialogs().messages().front().toStdString();
    EXPECT_EQ(manager.getMaxSteps(1), 4);
    EXPECT_EQ(movement(1, 4), before);

    dialogs().clearRecord();
    writeFile(wave, sound);
    fixture::instance().Flable[1].isSelected(false);
    fixture::instance().Flable[2].isSelected(false);
    dialogs().ok();
    EXPECT_FALSE(Main::instance().ShapeGenerator(false, wave, 0, 0, 0, 0));
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral(" No fixtures are Selected,Please select Fixtures Using the Fixture List")});
    EXPECT_EQ(movement(1, 4), before);
}

} // namespace
} // namespace quill::test

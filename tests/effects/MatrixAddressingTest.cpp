// The cells of a pixel matrix in the patch: the eight addressing orders, the icons on the
// layout's 270-twip grid, the drag-swap of two pixels, the hit test and the labels; the
// members and their colour channels, and the live mirror of their colours.
#include "effects/matrix/model/MatrixAddressing.h"
#include "core/DeskTables.h"
#include "effects/matrix/model/MatrixCells.h"
#include "effects/matrix/model/MatrixMirror.h"
#include "effects/matrix/model/MatrixRaster.h"
#include "effects/matrix/model/MatrixSteps.h"
#include "support/CoreDeskFixture.h"
#include "support/RecordingPlaybackSteps.h"

#include <gtest/gtest.h>

namespace quill::matrix {
namespace {

class MatrixAddressingTest : public test::CoreDeskFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the next lines already work on desk().
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        desk().setProfileSlotCount(4);
    }
    // Fixtures first..last make matrix name, patched w wide in row order, RGB at 1, 2, 3
    // of a 3-channel profile in slot 1, each 3 channels after the one before from start.
    void patchMatrix(const QString &name, int32_t first, int32_t last, int32_t w, int32_t start = 1)
    {
        DeskState &d = desk();
        // Every matrix patched here shares this one profile, so a role changed in slot 1 later
        // changes the channels of all its fixtures.
        ClsFixture &p = d.profile(1);
        p.ChannelsUsed = 3;
        p.setRole(ClsFixture::Role::redChannel, 1);
        p.setRole(ClsFixture::Role::greenChannel, 2);
        p.setRole(ClsFixture::Role::blueChannel, 3);
        // The count only grows, so patching a matrix with lower numbers afterwards does not cut
        // off fixtures already there.
        d.fixtureCount = int16_t(std::max<int32_t>(d.fixtureCount, last));
        for (int32_t j = first; j <= last; ++j) {
            // Position in the matrix, from 0, while cells and channels count from 1. With first
            // 11, w 4 and start 1, fixture 16 has position 5: cell (2, 2), start channel 16.
            const int32_t p0 = j - first;
            d.fixtureMatrixFlag[j] = kMatrixFlag;
            d.fixtureLayer[j] = name;
            d.fixtureMatrixX[j] = p0 % w + 1;
            d.fixtureMatrixY[j] = p0 / w + 1;
            d.fixtureProfileSlot[j] = 1;
            d.fixtureStartChannel[j] = int16_t(start + 3 * p0);
        }
    }
    std::pair<int32_t, int32_t> cell(int32_t j) const
    {
        return {desk().fixtureMatrixX[j], desk().fixtureMatrixY[j]};
    }
};

TEST_F(MatrixAddressingTest, TheEightOrdersOfAFourByThreeMatrix)
{
    patchMatrix("Wall", 11, 22, 4);
    using Cell = std::pair<int32_t, int32_t>;
    // The flags are horizontal, leftToRight, topToBottom; only telling fixtures are listed. In
    // {false, false, true} the columns fill downwards from the right: fixture 14 has position 3,
    // which is 3 / 3 = 1 column in from the right and row 1, hence (3, 1).
    struct Case {
        AddressingOrder order;
        std::vector<std::pair<int32_t, Cell>> cells;
    };
    const Case cases[] = {
        {{false, false, true}, {{11, {4, 1}}, {13, {4, 3}}, {14, {3, 1}}, {22, {1, 3}}}},
        {{true, true, false}, {{11, {1, 3}}, {15, {1, 2}}, {22, {4, 1}}}},
        {{true, true, true}, {{11, {1, 1}}, {14, {4, 1}}, {15, {1, 2}}, {22, {4, 3}}}},
        {{true, false, true}, {{11, {4, 1}}, {15, {4, 2}}, {22, {1, 3}}}},
        {{true, false, false}, {{11, {4, 3}}, {22, {1, 1}}}},
        {{false, true, true}, {{11, {1, 1}}, {13, {1, 3}}, {14, {2, 1}}, {22, {4, 3}}}},
        {{false, true, false}, {{11, {1, 3}}, {13, {1, 1}}, {22, {4, 1}}}},
        {{false, false, false}, {{11, {4, 3}}, {14, {3, 3}}, {22, {1, 1}}}},
    };
    for (const Case &c : cases) {
        // Each order is applied on top of the one before without patching again, so the result
        // must follow from the fixture numbers and the 4 x 3 size, not from the cells held until
        // then.
        assignMatrixCells(desk(), "Wall", c.order);
        for (const auto &[j, want] : c.cells)
            EXPECT_EQ(cell(j), want) << "fixture " << j << " order " << c.order.horizontal
                                     << c.order.leftToRight << c.order.topToBottom;
    }
    // The last order put fixture 22 on (1, 1): its icon is at the grid's corner.
    EXPECT_EQ(desk().fixtureIconLeft[22], 0);
    EXPECT_EQ(desk().fixtureIconTop[22], 0);
    // Fixture 11 is on (4, 3), three cells right of the corner and two below it: 810 and 540
    // twips.
    EXPECT_EQ(desk().fixtureIconLeft[11], 270 * 3);
    EXPECT_EQ(desk().fixtureIconTop[11], 270 * 2);
}

TEST_F(MatrixAddressingTest, TenMembersFourWideInColumnOrderLeaveCellsEmptyAndAnIconWhereItWas)
{
    patchMatrix("Ten", 1, 10, 4);
    // A value no grid place has, so any move of this icon shows.
    desk().fixtureIconLeft[9] = 5555;
    const MatrixMembers m = assignMatrixCells(desk(), "Ten", {false, true, true});
    EXPECT_EQ(m.width, 4);
    EXPECT_EQ(m.height, 3);
    EXPECT_EQ(cell(10), (std::pair {4, 1})) << "the last member";
    // Ten members in 4 x 3 cells leave two empty. Fixture numbers start at 1, so 0 stands for no
    // fixture.
    EXPECT_EQ(findFixtureAtCell(desk(), "Ten", 4, 2), 0);
    EXPECT_EQ(findFixtureAtCell(desk(), "Ten", 4, 3), 0);
    // Fixture 9 is on (3, 3), position 10 of the row-order grid, beyond the ten positions.
    EXPECT_EQ(cell(9), (std::pair {3, 3}));
    EXPECT_EQ(desk().fixtureIconLeft[9], 5555);
}

TEST_F(MatrixAddressingTest, DragSwapHitTestAndLabels)
{
    patchMatrix("Wall", 1, 6, 3);
    desk().fixtureIconLeft[1] = 100;
    desk().fixtureIconLeft[6] = 600;
    // The icons change places together with the cells: fixture 1 takes over both (3, 2) and the
    // left edge 600.
    EXPECT_TRUE(swapCells(desk(), "Wall", 1, 6));
    EXPECT_EQ(cell(1), (std::pair {3, 2}));
    EXPECT_EQ(cell(6), (std::pair {1, 1}));
    EXPECT_EQ(desk().fixtureIconLeft[1], 600);
    EXPECT_TRUE(swapCells(desk(), "Wall", 2, 2)) << "onto itself: nothing moves";
    EXPECT_EQ(cell(2), (std::pair {2, 1}));
    EXPECT_FALSE(swapCells(desk(), "Wall", 0, 2));
    EXPECT_FALSE(swapCells(desk(), "Other", 1, 2));

    // A picture 600 wide, 7 columns, gap 2: pitch 85.71; x = 515 lies in the seventh box.
    const double pitch = (600 - 2.0 * 7) / 7 + 2;
    // The seventh box begins at 6 x 85.71 = 514.29, between the two points tested. A pitch cut to
    // 85 would put 514 in it already, and one rounded to 86 would leave 515 in the sixth.
    EXPECT_EQ(cellUnder(515, pitch, 7), 6);
    EXPECT_EQ(cellUnder(514, pitch, 7), 5);
    EXPECT_EQ(cellUnder(600, pitch, 7), -1);
    EXPECT_EQ(cellUnder(-1, pitch, 7), -1);
    EXPECT_EQ(cellUnder(10, 0.4, 7), -1) << "never a pitch rounded to 0";

    // Channel within the universe, then the universe, 512 channels to each. The count is taken
    // from 0: 1025 gives 1024, which is 2 full universes and remainder 0, hence 1:3; 512 still
    // belongs to universe 1.
    EXPECT_EQ(channelLabel(17), "17:1");
    EXPECT_EQ(channelLabel(512), "512:1");
    EXPECT_EQ(channelLabel(513), "1:2");
    EXPECT_EQ(channelLabel(1025), "1:3");
}

TEST_F(MatrixAddressingTest, MembersTheirChannelsAndTheListOfMatrices)
{
    patchMatrix("A", 1, 2, 2, 1);
    patchMatrix("B", 3, 3, 1, 7);
    patchMatrix("A", 4, 4, 1, 10);
    // Patched one wide, fixture 4 landed on (1, 1) like fixture 1; column 3 gives it a cell of its
    // own and makes the matrix 3 wide.
    desk().fixtureMatrixX[4] = 3;
    EXPECT_EQ(matrixNames(desk()), (QStringList {"A", "B"}));
    EXPECT_EQ(findMatrixSize(desk(), "A").width, 3);
    const auto members = matrixFixtures(desk(), "A");
    ASSERT_EQ(members.size(), 3u);
    // The second member is fixture 2, which starts at channel 4, so its red, green and blue are 4,
    // 5 and 6.
    EXPECT_EQ(members[1].red, 4);
    EXPECT_EQ(members[1].blue, 6);
    // A profile without a green role: the member has no green channel, not start - 1.
    ClsFixture &p2 = desk().profile(2);
    p2.setRole(ClsFixture::Role::redChannel, 1);
    desk().fixtureProfileSlot[2] = 2;
    // Start 4 plus role 0 minus 1 would give channel 3, which is the blue of fixture 1.
    EXPECT_EQ(matrixFixtures(desk(), "A")[1].green, 0);

    // 181 x 181 is 32,761 and just fits; 182 x 181 is 32,942.
    EXPECT_TRUE(acceptableMatrixSize(181, 181));
    EXPECT_FALSE(acceptableMatrixSize(182, 181)) << "above 32,767 cells";
    EXPECT_FALSE(acceptableMatrixSize(0, 4));
}

TEST_F(MatrixAddressingTest, TheMirrorShowsTheColourTextsOfTheMembersAtTheirCells)
{
    patchMatrix("Wall", 1, 4, 2);
    DeskState &d = desk();
    d.channelColorText[1] = QStringLiteral("255"); // fixture 1's red channel
    d.channelColorText[4] = QStringLiteral("65280");
    d.channelColorText[7] = QString(); // never mixed: black
    d.channelColorText[10] = QStringLiteral("16711680");
    MatrixMirror mirror;
    mirror.tick(d, "Wall", 2);
    ASSERT_EQ(mirror.cells().size(), 4u);
    EXPECT_TRUE(mirror.changed());
    EXPECT_EQ(mirror.step(), 2);
    // The mirror counts columns and rows from 0, the patch from 1: fixture 2 on (2, 1) is column 1
    // here.
    EXPECT_EQ(mirror.cells()[1].column, 1);
    EXPECT_EQ(mirror.cells()[1].colour, 65280);
    EXPECT_EQ(mirror.cells()[2].colour, 0);
    EXPECT_EQ(mirror.cells()[3].row, 1);
    mirror.tick(d, "Wall", 2);
    EXPECT_FALSE(mirror.changed()) << "nothing new to paint";
    d.channelColorText[1] = QStringLiteral("0");
    mirror.tick(d, "Wall", 2);
    EXPECT_TRUE(mirror.changed());
    mirror.tick(d, "Wall", 0);
    EXPECT_TRUE(mirror.cells().empty()) << "no current step: nothing painted";
}

TEST_F(MatrixAddressingTest, FramesBecomeStepsRedBlueGreenAndReadBack)
{
    patchMatrix("Wall", 1, 8, 4);
    const auto members = matrixFixtures(desk(), "Wall");
    ClsMatrix store;
    for (int32_t f = 0; f < 3; ++f) {
        auto frame = std::make_shared<ClsColours>();
        // Red tells frame and cell, green the cell, blue the frame, so a level that lands on the
        // wrong channel or step shows up by its number.
        for (int32_t c = 0; c < 7; ++c) // cell 7 lies beyond the frame's end
            frame->SetColor(c, rgb(10 * f + c, 100 + c, 200 + f));
        store.SetFrame(f, frame);
    }
    test::RecordingPlaybackSteps steps;
    ASSERT_TRUE(writeFrames(steps, 1, store, 4, members));
    EXPECT_EQ(steps.getMaxSteps(1), 3);
    // Three frames, eight fixtures, three channels each: 72 writes. The fixture without a cell in
    // the frame is written too, as black.
    EXPECT_EQ(steps.writes, 3 * 8 * 3);
    // Steps count from 1 and frames from 0, so step 2 holds frame 1. Channel 4 is the red of
    // fixture 2: 10 x 1 + 1 = 11.
    EXPECT_EQ(steps.level(4, 2), 11) << "fixture 2, cell 1, frame 1: red";
    EXPECT_EQ(steps.level(5, 2), 101);
    EXPECT_EQ(steps.level(6, 3), 202);
    EXPECT_EQ(steps.level(22, 1), 0) << "fixture 8 beyond the frame: black";

    const ClsMatrix back = readFrames(steps, 1, 4, members);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Width(), 0);
    // Whole colours are compared, so mixing up two channels in either direction would fail: red is
    // 25, green 105, blue 202.
    EXPECT_EQ(back.GetFrame(2)->GetColor(5), store.GetFrame(2)->GetColor(5));
    EXPECT_EQ(readFrames(steps, 1, 4, {}).GetFrame(0)->GetColor(0), 0) << "no matrix: black frames";

    test::RecordingPlaybackSteps untouched;
    untouched.steps[1] = 5;
    // The refusal has to come before the step count is touched, or the five steps already recorded
    // would be lost.
    EXPECT_FALSE(writeFrames(untouched, 1, ClsMatrix(), 4, members));
    EXPECT_EQ(untouched.writes, 0);
    EXPECT_EQ(untouched.getMaxSteps(1), 5) << "an empty generation leaves the playback as it was";

    // A profile without green: its channel is skipped, no neighbour's channel written.
    desk().profile(1).setRole(ClsFixture::Role::greenChannel, 0);
    test::RecordingPlaybackSteps noGreen;
    // The members are fetched again because the earlier list still holds the green channels it was
    // built with.
    writeFrames(noGreen, 1, store, 4, matrixFixtures(desk(), "Wall"));
    EXPECT_EQ(noGreen.writes, 3 * 8 * 2);
    // A green written at start - 1 for fixture 2 would land on channel 3 and leave 101 there
    // instead of 200.
    EXPECT_EQ(noGreen.level(3, 1), 200) << "fixture 1's blue stays its own";
}

} // namespace
} // namespace quill::matrix

// A saved shape laid into a playback's steps and the movement shifted across the fixtures,
// on the desk's tables with a recording stand-in for the playbacks: which steps get which
// levels, what is kept, what the step count becomes, and what a damaged file leaves alone.
#include "effects/shapes/model/ShapeSteps.h"
#include "RecordingShapeDesk.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <array>
#include <map>
#include <set>

namespace quill::test {
namespace {

using namespace shapesteps;
using shapefile::ShapeFile;

// Each test starts from two patched heads of the same profile on playback 1 and sets only what its
// case needs: the selection, the live levels, which playback owns a channel, and the recorded
// steps.
class ShapeStepsTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        d.setProfileSlotCount(2);
        ClsFixture &p = d.profile(1);
        const QStringList channels {"pan", "panfine", "tilt", "dimmer"};
        p.ChannelsUsed = int16_t(channels.size());
        for (int c = 1; c <= channels.size(); ++c)
            p.setChannel_prop(c, channels[c - 1]);
        // Two heads on 1-4 and 5-8: pan 1/5, pan fine 2/6, tilt 3/7, dimmer 4/8.
        for (int32_t f = 1; f <= 2; ++f) {
            // Four channels per head: head 1 starts at 1 and head 2 at 1 + 1 * 4 = 5. The tests
            // use these channel numbers directly, so a change to the channel list moves them all.
            const int32_t start = 1 + (f - 1) * 4;
            d.fixtureCount = int16_t(f);
            d.fixtureProfileSlot[f] = 1;
            d.fixtureStartChannel[f] = int16_t(start);
            for (int c = 0; c < channels.size(); ++c)
                d.setChannelAttribute(start + c, channels[c]);
            // The channel tables have to agree with the attribute names set above, as the desk
            // holds the patch in both forms.
            d.fixturePanChannel[f] = int16_t(start);
            d.fixturePanFineChannel[f] = int16_t(start + 1);
            d.fixtureTiltChannel[f] = int16_t(start + 2);
            d.fixtureDimmerChannel[f] = int16_t(start + 3);
        }
        d.currentPlayback = 1;
    }

    // A shape of n steps: pan 100 + i, tilt 150 - i (i from 1).
    static ShapeFile shapeOf(int n, uint8_t offset = 3, int16_t shiftLast = 2)
    {
        // Step 1 is 101/149 and step 24 is 124/126, so pan and tilt differ in those steps and a
        // swapped axis shows. The default trailer values 3 and 2 differ from each other for the
        // same reason.
        ShapeFile s;
        for (int i = 1; i <= n; ++i)
            s.steps.push_back({int16_t(100 + i), int16_t(150 - i)});
        s.shapeStepOffset = offset;
        s.shapeShiftLast = shiftLast;
        return s;
    }

    // A sequence of count steps on playback 1 in which head 1's pan is 10 x step.
    void sequenceOf(int32_t count)
    {
        // Levels are keyed by playback, channel and step. The modulo keeps them within a byte:
        // step 26 gives 260 % 256 = 4.
        stand.steps[1] = count;
        for (int32_t s = 1; s <= count; ++s)
            stand.levels[{1, 1, s}] = 10 * s % 256;
    }

    RecordingShapeDesk stand;
};

TEST_F(ShapeStepsTest, TheLevelOfAShapeStepByHowItIsLaidOn)
{
    // The request holds the append flag, the width, the height and the pan and tilt centre, in
    // that order. stored is the level from the file, live the channel's present level and kept the
    // centre used when the request gives none.
    struct Case {
        const char *what;
        ShapeRequest r;
        Axis axis;
        int32_t stored;
        bool running;
        int32_t live, kept, level;
    };
    // Around the live position the level is stored - 127 + live, held to 0..255: 0 - 127 + 50 =
    // -77 gives 0, and 255 - 127 + 200 = 328 gives 255. With a size it is the centre plus the
    // scaled distance from 127: half the height gives 127 + 128 * 128 / 255, cut to 191, and the
    // kept centre gives 60 + 10 = 70.
    const Case cases[] = {
        {"as stored on a running playback", {}, Axis::Pan, 200, true, 50, 0, 200},
        {"around the live position", {}, Axis::Pan, 127, false, 50, 0, 50},
        {"the path moved, held at 0", {}, Axis::Pan, 0, false, 50, 0, 0},
        {"the path moved, held at 255", {}, Axis::Tilt, 255, false, 200, 0, 255},
        {"full size about the centre reproduces", {false, 255, 255, 127, 127}, Axis::Pan, 40, false, 0, 0,
            40},
        {"no width: on the centre", {false, 0, 100, 127, 90}, Axis::Pan, 40, false, 0, 0, 127},
        {"half the height", {false, 255, 128, 127, 127}, Axis::Tilt, 255, false, 0, 0, 191},
        {"the kept centre when none is given", {false, 255, 255, 0, 0}, Axis::Pan, 137, false, 0, 60, 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shapeLevel(c.r, c.axis, c.stored, c.running, c.live, c.kept), c.level);
    }
}

TEST_F(ShapeStepsTest, AShapeFromStepOneMakesTheSequenceItsLength)
{
    DeskState &d = desk();
    // The sequence is longer than the shape, so the test sees both the rewritten steps and those
    // cut off.
    sequenceOf(40);
    stand.selected = {1, 2};
    stand.running = true; // levels as stored
    // Head 1's dimmer is lit by this playback; its step 5 holds 0, step 1 holds 90.
    d.channelOwnerPlayback[4] = 1;
    // The live level is 0 here, so it cannot fill the dark steps and the level of step 1 has to do
    // it.
    d.dmxLevels[4] = 0;
    stand.levels[{1, 4, 1}] = 90;
    // Head 2's dimmer is lit live: every step that holds 0 takes the live level.
    d.channelOwnerPlayback[8] = 1;
    d.dmxLevels[8] = 180;
    // Head 1's fine pan is never touched, whatever it holds.
    d.channelOwnerPlayback[2] = 1;
    // A non-zero live level on an owned channel would be copied into the steps if pan fine were
    // handled like the dimmer; the zeros checked below show that it is not.
    d.dmxLevels[2] = 77;

    ASSERT_TRUE(applyShape(d, stand, shapeOf(24), {}));
    EXPECT_EQ(stand.getMaxSteps(1), 24) << "a 40-step sequence becomes the 24-step shape";
    // The first, a middle and the last step of the shape, so an index off by one shows at either
    // end.
    for (int32_t s : {1, 12, 24}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(stand.level(1, s), 100 + s);
        EXPECT_EQ(stand.level(3, s), 150 - s);
        EXPECT_EQ(stand.level(5, s), 100 + s) << "every selected fixture gets the same path";
        EXPECT_EQ(stand.level(8, s), 180);
        EXPECT_EQ(stand.level(2, s), 0);
    }
    EXPECT_EQ(stand.level(4, 5), 90) << "a dark step takes step 1's level";
    EXPECT_EQ(stand.level(1, 30), 30 * 10 % 256) << "steps past the shape are cut, not rewritten";
    // The trailer of the shape goes into the desk's own fields, from where captureShape takes it
    // when a shape is kept.
    EXPECT_EQ(d.shapeStepOffset, 3);
    EXPECT_EQ(d.shapeShiftLast, 2);
    // The fill runs once per selected fixture and in their order, while the resize and the fade
    // times come once for the whole shape, however many heads are selected.
    EXPECT_EQ(stand.filledOthers, (std::vector<int32_t> {1, 2}));
    EXPECT_EQ(stand.reDims, 1);
    EXPECT_EQ(stand.fadeTimes, (std::vector<std::pair<int32_t, bool>> {{1, true}}));
}

TEST_F(ShapeStepsTest, AnAppendedShapeFollowsTheLastStep)
{
    DeskState &d = desk();
    sequenceOf(40);
    stand.selected = {1};
    stand.running = true;
    d.channelOwnerPlayback[4] = 1;
    stand.levels[{1, 4, 1}] = 90; // step 1's dimmer is not copied into appended steps
    // The true is the append flag: the 24 steps go behind the 40 that are there, and 40 + 24 = 64.
    ASSERT_TRUE(applyShape(d, stand, shapeOf(24), {true}));
    EXPECT_EQ(stand.getMaxSteps(1), 64);
    for (int32_t s = 1; s <= 40; ++s)
        ASSERT_EQ(stand.level(1, s), 10 * s % 256) << "step " << s << " keeps its level";
    // Step 41 is the first of the shape, with pan 101, and step 64 its last, with tilt 150 - 24 =
    // 126.
    EXPECT_EQ(stand.level(1, 41), 101);
    EXPECT_EQ(stand.level(3, 64), 126);
    EXPECT_EQ(stand.level(4, 50), 0);
    EXPECT_EQ(stand.level(5, 41), 0) << "head 2 is not selected";
}

TEST_F(ShapeStepsTest, AStoppedPlaybackGetsThePathAroundEachHeadAndARefusedChannelIsKept)
{
    DeskState &d = desk();
    sequenceOf(4);
    stand.selected = {1, 2};
    d.dmxLevels[1] = 50; // head 1 at pan 50
    d.dmxLevels[5] = 200;
    stand.refused = {7}; // head 2's tilt belongs to a higher playback
    // A marker level: it survives only if nothing is written to the refused channel.
    stand.levels[{1, 7, 1}] = 33;
    ShapeFile shape = shapeOf(2);
    // 127 is the centre of the path, so step 1 lands on each head's own position: 127 - 127 + 50 =
    // 50 for head 1 and 200 for head 2.
    shape.steps[0].pan = 127;
    shape.steps[1].pan = 0;
    ASSERT_TRUE(applyShape(d, stand, shape, {}));
    EXPECT_EQ(stand.level(1, 1), 50);
    EXPECT_EQ(stand.level(1, 2), 0) << "0 - 127 + 50 is held at 0, never negative";
    EXPECT_EQ(stand.level(5, 1), 200);
    EXPECT_EQ(stand.level(7, 1), 33);
}

TEST_F(ShapeStepsTest, NoSelectionOrADamagedFileWritesNothing)
{
    DeskState &d = desk();
    sequenceOf(4);
    const QString good = programPath(QStringLiteral("Shapes/Wave.QSH"));
    writeFile(good, *shapefile::encode(shapeOf(3)));
    // A marker that shows whether the refused call got as far as changing the path.
    d.currentFilePath = QStringLiteral("kept");

    dialogs().ok();
    EXPECT_FALSE(ShapeGenerator(d, stand, good, {}));
    EXPECT_EQ(dialogs().messages().back(), kNoFixturesSelected);
    EXPECT_EQ(d.currentFilePath, QStringLiteral("kept")) << "not even the path changes";
    EXPECT_FALSE(d.sequenceCreated);

    stand.selected = {1};
    const QString bad = programPath(QStringLiteral("Shapes/Bad.QSH"));
    // The count still says 3 steps, which need 17 bytes, so the file is refused by its length
    // before a level is used.
    writeFile(bad, shapefile::encode(shapeOf(3))->left(10)); // truncated
    dialogs().ok();
    EXPECT_FALSE(ShapeGenerator(d, stand, bad, {}));
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral(
            "Shape Generator:Bad.QSH: The shape file is 10 bytes long, which does not fit its 3 steps"));
    EXPECT_EQ(stand.writes, 0);
    EXPECT_EQ(stand.getMaxSteps(1), 4);
    // The cut-off file would have brought an offset of 3; the desk's 0 shows that nothing of it
    // was taken over.
    EXPECT_EQ(d.shapeStepOffset, 0);

    // On a running playback the levels go in as stored, so step 3 holds pan 100 + 3 with no live
    // position to reckon with.
    stand.running = true;
    EXPECT_TRUE(ShapeGenerator(d, stand, good, {}));
    EXPECT_EQ(stand.level(1, 3), 103);
    EXPECT_EQ(d.currentFilePath, good);
    EXPECT_TRUE(d.sequenceCreated) << "the shutdown asks to save the changed sequence";
}

// ---- the step shift ----

TEST_F(ShapeStepsTest, TheOffsetWalkAndTheReadingRule)
{
    struct Case {
        const char *what;
        int32_t end;
        double fixtureOffset, stepOffset;
        std::vector<int32_t> offsets;
    };
    // The walk starts at 1 and moves on by the step offset after every fixtureOffset fixtures.
    // Past the end it goes back to 1: 1 + 6 = 7 is above 4. Going down, 0 is still a valid offset
    // and one further gives 3, but a large negative step offset can leave offsets below 0, such as
    // -2.
    const Case cases[] = {
        {"one step further per fixture", 4, 1, 1, {1, 2, 3, 4, 1, 2}},
        {"two fixtures to an offset", 4, 2, 1, {1, 1, 2, 2, 3, 3}},
        {"one step back", 4, 1, -1, {1, 0, 3, 2, 1, 0}},
        {"a step offset past the range", 4, 1, 6, {1, 1, 1}},
        {"far below the range, wrapped into it", 4, 1, -9, {1, 0, -1, -2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OffsetWalk walk(c.end, c.fixtureOffset, c.stepOffset);
        std::vector<int32_t> got;
        for (size_t i = 0; i < c.offsets.size(); ++i)
            got.push_back(walk.next());
        EXPECT_EQ(got, c.offsets);
        for (const int32_t o : got)
            for (int32_t s = 1; s <= c.end; ++s) {
                // The steps are read from a buffer that holds the range twice, so an index has to
                // stay within 1 to 2 * end even for the negative offsets above.
                const int32_t i = shiftedIndex(o, s, c.end);
                EXPECT_TRUE(i >= 1 && i <= 2 * c.end) << "offset " << o << " step " << s;
            }
    }
    // With the full range step s takes step ((s + o - 1) mod S) + 1 of the doubled buffer.
    EXPECT_EQ(shiftedIndex(1, 1, 4), 6);
    EXPECT_EQ(shiftedIndex(1, 4, 4), 1);
    EXPECT_EQ(shiftedIndex(0, 2, 4), 6);
}

TEST_F(ShapeStepsTest, TheMovementTravelsAcrossTheFixtures)
{
    DeskState &d = desk();
    // Four heads of pan and tilt only, on 11-12, 13-14, ...: pan pattern 200 100 0 0.
    const int32_t pattern[4] = {200, 100, 0, 0};
    // This replaces the two heads of the fixture's setup and adds two more, with pan on 11, 13,
    // 15, 17 and tilt on the channel after each.
    for (int32_t f = 1; f <= 4; ++f) {
        d.fixtureCount = int16_t(f);
        d.fixturePanChannel[f] = int16_t(9 + 2 * f);
        d.fixtureTiltChannel[f] = int16_t(10 + 2 * f);
        stand.selected.insert(f);
        for (int32_t s = 1; s <= 4; ++s) {
            stand.levels[{1, 9 + 2 * f, s}] = pattern[s - 1];
            stand.levels[{1, 10 + 2 * f, s}] = 50 + s;
        }
    }
    stand.steps[1] = 4;
    // The offsets are left at their defaults, which move each head one step further than the one
    // before it.
    StepShiftRequest r;
    r.pan = true;
    r.stepStart = 1;
    r.stepEnd = 4;
    shiftShapeSteps(d, stand, r);
    // Head 1 has offset 1, so its step 1 takes the old step 2, which is 100, and its last step
    // takes the old step 1, which is 200. Head 4 has offset 4, a whole round of the range, and
    // ends where it began.
    const std::vector<std::vector<int32_t>> expected {
        {100, 0, 0, 200}, {0, 0, 200, 100}, {0, 200, 100, 0}, {200, 100, 0, 0}};
    for (int32_t f = 1; f <= 4; ++f) {
        std::vector<int32_t> got;
        for (int32_t s = 1; s <= 4; ++s)
            got.push_back(stand.level(9 + 2 * f, s));
        EXPECT_EQ(got, expected[size_t(f - 1)]) << "head " << f;
        EXPECT_EQ(stand.level(10 + 2 * f, 1), 51) << "a pan shift keeps the tilt";
    }
    EXPECT_EQ(stand.fadeTimes.size(), 1u);

    // No kind chosen, or a range that ends before it starts: nothing at all.
    const int32_t writes = stand.writes;
    // Each call breaks just one condition: the first has a valid range but no kind, the second a
    // kind but a range from 3 to 2.
    shiftShapeSteps(d, stand, StepShiftRequest {false, false, false, 1, 4, 1, 1});
    shiftShapeSteps(d, stand, StepShiftRequest {false, false, true, 3, 2, 1, 1});
    EXPECT_EQ(stand.writes, writes);
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

using namespace shapesteps;

// The unnamed namespace opened again is the same one within this source file, so the fixture class
// from above can be used here.
TEST_F(ShapeStepsTest, TheFirstSelectedHeadsMovementIsKeptAsAShape)
{
    DeskState &d = desk();
    // Head 2 is chosen so that a capture which took the first head of the desk, not the first
    // selected one, would read the wrong channels.
    stand.selected = {2};
    stand.steps[1] = 24;
    for (int32_t s = 1; s <= 24; ++s) {
        stand.levels[{1, 5, s}] = 10 * s % 256; // head 2's pan
        stand.levels[{1, 6, s}] = 99; // its pan fine, not kept
        stand.levels[{1, 7, s}] = 255 - s; // its tilt
    }
    // These two fields become the trailer of the captured shape, the reverse of what applyShape
    // does with them.
    d.shapeStepOffset = 4;
    d.shapeShiftLast = 3;
    QString refusal;
    const std::optional<ShapeFile> shape = captureShape(d, stand, &refusal);
    ASSERT_TRUE(shape) << refusal.toStdString();
    ASSERT_EQ(shape->steps.size(), 24u);
    EXPECT_EQ(shape->steps[0], (shapefile::ShapeStep {10, 254}));
    EXPECT_EQ(shape->steps[23], (shapefile::ShapeStep {240, 231}));
    const std::optional<QByteArray> bytes = shapefile::encode(*shape);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 101);
    const std::optional<ShapeFile> back = shapefile::decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps, shape->steps);
    EXPECT_EQ(back->shapeStepOffset, 4);
    EXPECT_EQ(back->shapeShiftLast, 3);

    // No steps is a valid shape and not a refusal, unlike a missing selection.
    stand.steps[1] = 0;
    const std::optional<ShapeFile> empty = captureShape(d, stand, &refusal);
    ASSERT_TRUE(empty) << "a playback without steps is a 5-byte shape";
    EXPECT_EQ(shapefile::encode(*empty)->size(), 5);
}

TEST_F(ShapeStepsTest, AShapeThatWouldNotReadBackIsRefused)
{
    DeskState &d = desk();
    QString refusal;
    // With steps present, the missing selection is the only reason left to refuse.
    stand.steps[1] = 4;
    EXPECT_FALSE(captureShape(d, stand, &refusal)) << "nothing selected";
    EXPECT_EQ(refusal, kNoFixturesSelected);

    stand.selected = {1};
    // With two channels of that name there is no single pan to capture, so the head is refused and
    // not guessed at.
    d.setChannelAttribute(2, QStringLiteral("pan")); // a second channel named pan
    EXPECT_FALSE(captureShape(d, stand, &refusal));
    EXPECT_EQ(refusal, kNoPanTiltPair);
    d.setChannelAttribute(2, QStringLiteral("panfine"));
    // The attribute name is compared with its case, so Tilt does not count as tilt.
    d.setChannelAttribute(3, QStringLiteral("Tilt")); // no channel named exactly tilt
    EXPECT_FALSE(captureShape(d, stand, &refusal));
    EXPECT_EQ(refusal, kNoPanTiltPair);
    // The pair is whole again, so the step count below is the only fault: 32768 is one more than a
    // signed 16-bit count holds.
    d.setChannelAttribute(3, QStringLiteral("tilt"));

    stand.steps[1] = shapefile::kMaxSteps + 1;
    EXPECT_FALSE(captureShape(d, stand, &refusal)) << "a count a shape file cannot hold";
    EXPECT_TRUE(refusal.contains(QStringLiteral("32767")));
    stand.steps[1] = 4;
    // With each change undone the same head is captured, which ties each refusal to its own cause.
    EXPECT_TRUE(captureShape(d, stand, &refusal));
}

TEST(ShapePreviewTest, ThePathRunsOpenFromStepToStepWithNumbersAboveThePoints)
{
    const PathPreview p = previewPath({{0, 0}, {255, 255}, {127, 127}});
    // Both axes are mirrored and scaled by 10: a level v is drawn at (255 - v) * 10, so 0 gives
    // 2550, 255 gives 0 and 127 gives 1280. Three steps make two lines, as the last point is not
    // joined to the first.
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ((std::array {p.lines[0].x1, p.lines[0].y1, p.lines[0].x2, p.lines[0].y2}),
        (std::array {2550, 2550, 0, 0}));
    EXPECT_EQ((std::array {p.lines[1].x1, p.lines[1].y1, p.lines[1].x2, p.lines[1].y2}),
        (std::array {0, 0, 1280, 1280}));
    ASSERT_EQ(p.labels.size(), 3u);
    // A label sits at its point's left and 100 units higher, 2550 - 100 = 2450, and its number
    // counts from 1.
    EXPECT_EQ(
        (std::array {p.labels[0].left, p.labels[0].top, p.labels[0].step}), (std::array {2550, 2450, 1}));
    EXPECT_EQ(p.labels[2].step, 3);

    const PathPreview one = previewPath({{10, 20}});
    EXPECT_TRUE(one.lines.empty()) << "one step: its number and no line";
    EXPECT_EQ(one.labels.size(), 1u);
    EXPECT_TRUE(previewPath({}).labels.empty());
}

} // namespace
} // namespace quill::test

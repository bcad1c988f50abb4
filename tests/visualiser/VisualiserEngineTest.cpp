// The visualiser's scene without a window, against the recording scene: the build of a
// small rig as a golden call log, the push fed by the output clock, the read-back of the rig (identity, no
// drift of the rotation about x, only the fixtures the build added), the live push table and its failure, the
// object sizes, and the placing of fixtures by typed coordinates.
#include "support/CoreDeskFixture.h"
#include "support/Golden.h"
#include "support/RecordingVisualiser.h"
#include "visualiser/VisualiserRig.h"

#include "core/DeskTables.h"
#include "engine/model/OutputClock.h"
#include "platform/model/ProgramFolder.h"
#include "visualiser/model/LivePushEngine.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/SceneEditing.h"

#include <limits>

// Readable failures: the logged lines, not their bytes.
inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    *os << "{" << lines.join(QStringLiteral(" | ")).toStdString() << "}";
}

namespace quill::test {
namespace {

// Each test starts from a freshly built rig and a new recording scene, and judges the code by the
// lines the scene logged. In that rig fixtures 1, 2, 3 and 8 are added to the scene, while 4 to 7
// are the matrix cells.
class VisualiserEngineTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the rig is written into the desk it sets up.
        CoreDeskFixture::SetUp();
        VisualiserRig::build(desk());
        scene = std::make_unique<RecordingVisualiser>(programFolder());
    }
    // Empties the log after building, so a test sees only the calls that follow. Tests that
    // inspect the build's own calls use scene::build directly. The member named scene does not
    // hide the namespace, because a name before :: is looked up only among namespaces and types.
    SceneBuild build()
    {
        SceneBuild b = scene::build(desk(), *scene);
        scene->log.clear();
        return b;
    }
    // One tick of the push; the lines it logged.
    QStringList tick(LivePushEngine &push)
    {
        scene->log.clear();
        // The push reads its own copy of the levels, so without this step a change made through
        // level() would not reach the tick.
        push.copyLevels(desk());
        const LivePushEngine::TickResult r = push.tick(desk(), *scene);
        EXPECT_FALSE(r.failed) << r.message.toStdString();
        return scene->log;
    }
    // Returns a reference into the desk's table; the push sees a write only after the next
    // copyLevels or clock tick.
    int32_t &level(int channel) { return desk().dmxLevels[channel]; }

    std::unique_ptr<RecordingVisualiser> scene;
};

TEST_F(VisualiserEngineTest, TheLargestRigTheDeskHoldsIsBuiltToItsLastFixture)
{
    // 64 universes of one-channel fixtures: the fixture count at its largest.
    tables::redimForMoreUniverses(desk(), 64 * 512);
    // The limit is 32767, one less than the 32768 channels. An int16_t counter running up to and
    // including it can never exceed it, so a loop written that way would not end.
    desk().fixtureCount = std::numeric_limits<int16_t>::max();
    const SceneBuild b = scene::build(desk(), *scene);
    EXPECT_EQ(b.added, (std::vector<int16_t> {1, 2, 3, 8}))
        << "the rig's own fixtures, and nothing past them";
}

TEST_F(VisualiserEngineTest, TheSceneBuildOfASmallRigMatchesItsGoldenCallLog)
{
    // Offsets from head(n) in these tests: 0 pan, 1 tilt, 2 dimmer, 3 shutter, 4 colour wheel, 5
    // gobo wheel, 6 gobo rotation. The levels are set before the build so that they show in its
    // log.
    desk().dmxLevels[VisualiserRig::head(1) + 2] = 200; // dimmer and shutter go with the fixture
    desk().dmxLevels[VisualiserRig::head(1) + 3] = 17;
    const SceneBuild b = scene::build(desk(), *scene);
    // The whole log is compared, so an added, dropped or reordered scene call shows up here.
    EXPECT_TRUE(matchesGolden(QStringLiteral("visualiser/scene-build.txt"), scene->logText().toUtf8()));
    EXPECT_EQ(b.added, (std::vector<int16_t> {1, 2, 3, 8}));
    ASSERT_EQ(b.textures.size(), 10); // the open beam, three gobos, six surfaces
    EXPECT_TRUE(b.textureError.isEmpty());
    EXPECT_TRUE(b.objectErrors.empty());
    EXPECT_EQ(desk().sceneRoomSize, (std::array<float, 3> {16, 9, 24}));
}

TEST_F(VisualiserEngineTest, AShowWithNothingToAddOrWithoutARoomLeavesTheScenesOwnRoom)
{
    desk().fixtureCount = 0;
    scene::build(desk(), *scene);
    EXPECT_FALSE(scene->log.join('\n').contains(QStringLiteral("setRoom")));
    // The fixtures come back and the room size goes, so each of the two conditions is tested by
    // itself.
    desk().fixtureCount = 8;
    desk().sceneRoomSize = {};
    scene->log.clear();
    scene::build(desk(), *scene);
    EXPECT_FALSE(scene->log.join('\n').contains(QStringLiteral("setRoom")));
    EXPECT_GT(scene->roomWidth(), 0);
}

TEST_F(VisualiserEngineTest, TheReadBackOfAnUnchangedSceneIsTheIdentityOpenAfterOpen)
{
    // With profile slot 0 the build leaves fixture 8 out, and the marker 777 must survive. A
    // read-back over every fixture instead of b.added would overwrite it.
    desk().fixtureProfileSlot[8] = 0; // a fixture the scene never had
    desk().fixtureIconLeft[8] = 777;
    const DeskState before = desk();
    // Three rounds let a small error per open add up, and a fresh scene each time means positions
    // can come only from the desk.
    for (int open = 0; open < 3; ++open) {
        auto fresh = std::make_unique<RecordingVisualiser>();
        const SceneBuild b = scene::build(desk(), *fresh);
        scene::readBack(desk(), *fresh, b);
    }
    for (int f = 1; f <= 8; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(desk().fixtureIconLeft[f], before.fixtureIconLeft[f]);
        EXPECT_EQ(desk().fixtureIconTop[f], before.fixtureIconTop[f]);
        EXPECT_EQ(desk().fixtureSceneHeight[f], before.fixtureSceneHeight[f]);
        // The scene holds this angle 0.03 degrees above the desk's, and the desk counts in
        // hundredths. An offset left in on read-back would add 3 per open, 9 after these three.
        EXPECT_EQ(desk().fixtureSceneRotX[f], before.fixtureSceneRotX[f]);
        EXPECT_EQ(desk().fixtureSceneRotY[f], before.fixtureSceneRotY[f]);
        EXPECT_EQ(desk().fixtureSceneRotZ[f], before.fixtureSceneRotZ[f]);
    }
}

TEST_F(VisualiserEngineTest, AFixtureOnTheFloorIsHungAtFifteenAndReadsBackSo)
{
    desk().fixtureSceneHeight[1] = 0;
    const SceneBuild b = build();
    EXPECT_FLOAT_EQ(scene->fixtureHeight(1), 15);
    scene->setFixtureX(1, 2);
    scene->setFixtureRotX(1, 10.03f);
    scene::readBack(desk(), *scene, b);
    EXPECT_EQ(desk().fixtureSceneHeight[1], 1500);
    // One scene unit is 700 twips, and x = 0 lies 5600 twips right of the half screen, so x = 2
    // gives 1400 + 5600 = 7000 past it.
    EXPECT_EQ(desk().fixtureIconLeft[1], scene::kHalfScreenTwips + 2 * 700 + 5600);
    // The 0.03 is taken off before scaling: 10.03 becomes 10.00 and then 1000, not 1003.
    EXPECT_EQ(desk().fixtureSceneRotX[1], 1000);
}

TEST_F(VisualiserEngineTest, TypeCodesFollowTheFixtureTypeExactly)
{
    // The match is case-sensitive: "moving yoke" gets 5, the code of unknown types, which "Moving
    // Mirror" shares.
    const std::vector<std::pair<QString, int>> cases {{"Moving Yoke", 1}, {"Mini Mac", 2},
        {"Moving Mirror", 5}, {"Par 64", 3}, {"Strobe", 3}, {"Color Changer", 3}, {"Fog Machine", 3},
        {"Other", 3}, {"LED", 3}, {"Laser", 3}, {"moving yoke", 5}, {"", 5}, {"Scanner", 5}};
    for (const auto &[type, code] : cases)
        EXPECT_EQ(scene::fixtureTypeCode(type), code) << type.toStdString();
}

TEST_F(VisualiserEngineTest, AScaleOfZeroOrLessGivesNoSizeAndAStoredOneIsTakenAsLoaded)
{
    // Size runs inversely to scale, as 3330 / scale: 3330 / 50 = 66.6 and 3330 / 200 = 16.65.
    EXPECT_FLOAT_EQ(*scene::sizeOfScale(100), 33.3f);
    EXPECT_FLOAT_EQ(*scene::sizeOfScale(50), 66.6f);
    EXPECT_FLOAT_EQ(*scene::sizeOfScale(200), 16.65f);
    EXPECT_FALSE(scene::sizeOfScale(0));
    EXPECT_FALSE(scene::sizeOfScale(-5));
    clsThreeDObject o;
    o.ScaleX = 0;
    o.ScaleY = -1;
    o.Scalez = 100;
    // Scales of 0 and -1 yield no size of their own, so both axes end up at 33.3, the size of
    // scale 100.
    const SceneObjectLook look = scene::objectLook(o);
    EXPECT_FLOAT_EQ(look.sizeX, 33.3f);
    EXPECT_FLOAT_EQ(look.sizeY, 33.3f);
}

TEST_F(VisualiserEngineTest, TheFirstTickSendsWhatIsNotZeroAndTheNextOnlyWhatChanged)
{
    LivePushEngine push(desk(), build());
    const int pan = VisualiserRig::head(1);
    level(pan) = 255;
    level(pan + 1) = 0; // tilt at 0: not sent
    // An inverted channel sends (255 - level) * 255, so level 255 gives 0 and level 0 gives 65025.
    desk().channelInvert[VisualiserRig::head(2)] = true;
    level(VisualiserRig::head(1) + 2) = 255; // dimmer at low fog
    level(VisualiserRig::head(2) + 2) = 100;
    const QStringList first = tick(push);
    // Pan is scaled by 255: 255 * 255 = 65025.
    EXPECT_TRUE(first.contains("8 setPan 1 65025"));
    EXPECT_FALSE(first.join('\n').contains("10 setTilt 1"));
    // Low fog scales intensity by about 0.45: 255 gives 114.75, sent as 115, and 100 gives 45.
    EXPECT_TRUE(first.contains("12 setIntensity 1 115"));
    EXPECT_TRUE(first.contains("12 setIntensity 2 45"));
    EXPECT_TRUE(first.contains("12 setIntensity 8 115")); // no dimmer: full at the fog's scale
    EXPECT_EQ(tick(push), QStringList {});

    level(VisualiserRig::head(2)) = 255; // inverted
    // A zero is sent here because it replaces 65025; only a value that is zero from the start is
    // skipped.
    EXPECT_EQ(tick(push), QStringList {"8 setPan 2 0"});
    level(VisualiserRig::head(2)) = 0;
    EXPECT_EQ(tick(push), QStringList {"8 setPan 2 65025"});

    // Intensity depends on the fog as well as the dimmer, so a new density resends it though no
    // level moved.
    push.setFogDensity(LivePushEngine::kDenseFog);
    const QStringList dense = tick(push);
    EXPECT_TRUE(dense.contains("12 setIntensity 1 255"));
    EXPECT_TRUE(dense.contains("12 setIntensity 2 100"));
    EXPECT_TRUE(dense.contains("12 setIntensity 8 255"));
    EXPECT_EQ(tick(push), QStringList {});
}

TEST_F(VisualiserEngineTest, TheColourWheelShowsGreyInGapsAndNothingAboveEveryRange)
{
    LivePushEngine push(desk(), build());
    // Flushes the values of the first tick, so that each case below logs only its own change.
    tick(push);
    const int wheel = VisualiserRig::head(1) + 4;
    // Colours carry red in the lowest byte: 255 is red, 65280 = 255 * 256 is green, and 8421504 is
    // 128 in all three bytes.
    const std::vector<std::pair<int, QStringList>> cases {
        {5, {"23 setFixtureColour 1 255"}},
        {15, {"23 setFixtureColour 1 8421504"}}, // the gap between the ranges
        {25, {"23 setFixtureColour 1 65280"}},
        {35, {}}, // a range whose name is no colour
        {200, {}}, // above every range
        {200, {}},
    };
    // The cases share one push and each expects only the difference from the one before, so their
    // order matters.
    for (const auto &[value, expected] : cases) {
        level(wheel) = value;
        EXPECT_EQ(tick(push), expected) << value;
    }
}

TEST_F(VisualiserEngineTest, TheGoboWheelSendsTheFirstImageRegisteredForTheRange)
{
    const SceneBuild b = build();
    LivePushEngine push(desk(), b);
    // Texture numbers count from 1 and list indexes from 0, so index 1 is texture 2.
    ASSERT_EQ(b.textures.indexOf(scene::goboTexture("gobo1.bmp")), 1); // texture 2, the heads' own
    EXPECT_EQ(b.textures.lastIndexOf(scene::goboTexture("gobo1.bmp")), 3); // the Mini Mac's copy
    tick(push);
    level(VisualiserRig::kMiniMac + 2) = 10;
    level(VisualiserRig::head(1) + 5) = 60;
    const QStringList sent = tick(push);
    // The Mini Mac's own copy at index 3 would be texture 4, but the search stops at the first
    // match, texture 2.
    EXPECT_TRUE(sent.contains("54 setGobo 8 2"));
    EXPECT_TRUE(sent.contains("54 setGobo 1 3"));
    level(VisualiserRig::head(1) + 5) = 120; // an image never registered
    EXPECT_EQ(tick(push), QStringList {});

    push.hideGobos(*scene);
    // The wheel moves while gobos are hidden, so nothing is sent; setting the beam quality then
    // makes the next tick send the gobo now selected, texture 2.
    level(VisualiserRig::head(1) + 5) = 10;
    EXPECT_EQ(tick(push), QStringList {});
    push.setBeamQuality(*scene, 8);
    const QStringList again = tick(push);
    EXPECT_TRUE(again.contains("54 setGobo 1 2"));
}

TEST_F(VisualiserEngineTest, AColourMixerIsSentWhenItsColourChangesAndMatrixCellsGetNothing)
{
    LivePushEngine push(desk(), build());
    // Four cells of three channels each. They carry both a colour text and a level, so it is not
    // for want of input that no fixture colour is sent.
    for (int c = VisualiserRig::kMatrix; c < VisualiserRig::kMatrix + 12; ++c) {
        desk().channelColorText[c] = QStringLiteral("65535");
        level(c) = 255;
    }
    EXPECT_FALSE(tick(push).join('\n').contains("setFixtureColour"));
    for (int c = VisualiserRig::kPar; c < VisualiserRig::kPar + 3; ++c)
        desk().channelColorText[c] = QStringLiteral("16711680");
    // Three channels carry the same text, yet the fixture gets one call. 16711680 = 255 * 65536 is
    // blue.
    EXPECT_EQ(tick(push), QStringList {"23 setFixtureColour 3 16711680"});
}

// The matrix's cells stand as a wall behind the rig, its first row on top, and take the
// colour the output gives their red, green and blue (a cell is not a fixture of the scene).
TEST_F(VisualiserEngineTest, MatrixCellsStandAsLitSquaresBehindTheRig)
{
    DeskState &d = desk();
    // Cells 4 to 7 fill the wall row by row: 4 is column 1 row 1, 5 is column 2 row 1, 6 is column
    // 1 row 2. The places must be set before the build, which stands the cells up.
    for (int cell = 0; cell < 4; ++cell) {
        d.fixtureMatrixX[4 + cell] = cell % 2 + 1;
        d.fixtureMatrixY[4 + cell] = cell / 2 + 1;
        d.fixtureLayer[4 + cell] = QStringLiteral("Wall");
    }
    LivePushEngine push(desk(), build());
    ASSERT_EQ(scene->pixels().size(), 4u);
    // A reference, not a copy, so the colours set by later ticks can be read through it.
    const auto &cells = scene->pixels();
    EXPECT_LT(cells.at(4).x, cells.at(5).x) << "columns left to right";
    EXPECT_GT(cells.at(4).y, cells.at(6).y) << "the first row on top";
    // Behind means a larger z.
    for (const int16_t f : {1, 2, 3, 8})
        EXPECT_LT(cells.at(4).z, scene->fixtureZ(f)) << "behind fixture " << f;
    tick(push);
    for (const auto &[id, cell] : cells)
        EXPECT_EQ(cell.colour, 0) << id;
    level(VisualiserRig::kMatrix) = 255; // cell 1 red
    // Cell n starts at channel (n - 1) * 3 of the matrix, so cell 4 starts at 9 and its green is
    // 10.
    level(VisualiserRig::kMatrix + 3 * 3 + 1) = 128; // cell 4 half green
    const QStringList sent = tick(push);
    EXPECT_FALSE(sent.join('\n').contains("setFixtureColour"));
    EXPECT_EQ(cells.at(4).colour, 255);
    EXPECT_EQ(cells.at(7).colour, 128 * 256);
    EXPECT_EQ(cells.at(5).colour, 0);
}

TEST_F(VisualiserEngineTest, TheGoboTurnsWithItsChannelAndTheCameraRunsRoundPast360)
{
    LivePushEngine push(desk(), build());
    tick(push);
    level(VisualiserRig::head(1) + 6) = 200;
    // A steady level still sends on each tick, because the gobo goes on turning, here by 10
    // degrees a tick.
    EXPECT_EQ(tick(push), QStringList {"52 setGoboRotation 1 10.00"});
    EXPECT_EQ(tick(push), QStringList {"52 setGoboRotation 1 20.00"});
    // The angle lives in the desk, so the test can put it at the limit; the next step gives 0, not
    // 370.
    desk().fixtureGoboAngle[1] = 360;
    EXPECT_EQ(tick(push), QStringList {"52 setGoboRotation 1 0.00"});
    // Stops the gobo, whose line would otherwise break the exact camera log below.
    level(VisualiserRig::head(1) + 6) = 0;

    push.startAutoRotation();
    std::vector<float> angles;
    // One degree a tick from 0: the 361st tick still shows 361, and the 362nd starts again at 1.
    for (int i = 0; i < 362; ++i) {
        tick(push);
        angles.push_back(push.autoRotateAngle());
    }
    EXPECT_EQ(std::vector<float>(angles.end() - 3, angles.end()), (std::vector<float> {360, 361, 1}));
    EXPECT_EQ(tick(push),
        (QStringList {"3 prepareCamera", "37 setCameraX 10.00", "38 setCameraY 2.00", "39 setCameraZ 0.00"}));
    // Choosing a view by hand ends the automatic rotation, so the next tick moves no camera.
    push.setCameraView(*scene, 90, 0, 0);
    EXPECT_EQ(tick(push), QStringList {});
}

TEST_F(VisualiserEngineTest, ThePushTakesItsLevelsFromTheOutputClockWithNoWindowMade)
{
    OutputClock &clock = outputClock();
    const size_t listeners = clock.listenerCount();
    const int pan = VisualiserRig::head(1);
    {
        // The inner block destroys the push before the last check, which needs its destructor to
        // have run. The tick helper is avoided because its copyLevels would bypass the clock.
        LivePushEngine push(desk(), build());
        EXPECT_EQ(clock.listenerCount(), listeners + 1);
        scene->log.clear();
        push.tick(desk(), *scene); // what the levels were when the push was made
        level(pan) = 200;
        scene->log.clear();
        push.tick(desk(), *scene);
        // Level 200 would be sent as 200 * 255 = 51000.
        EXPECT_FALSE(scene->log.contains(QStringLiteral("8 setPan 1 51000")))
            << "the push works on what the output sent, not on the table between ticks";
        clock.tick();
        scene->log.clear();
        push.tick(desk(), *scene);
        EXPECT_TRUE(scene->log.contains(QStringLiteral("8 setPan 1 51000")))
            << scene->logText().toStdString();
    }
    EXPECT_EQ(clock.listenerCount(), listeners) << "the push leaves the clock when it goes";
}

TEST_F(VisualiserEngineTest, AFailingSceneEndsTheTickAtOnceWithTheOperatorsMessage)
{
    LivePushEngine push(desk(), build());
    // Gives the tick a colour to send, so that it reaches the call the scene is told to fail.
    desk().channelColorText[VisualiserRig::kPar] = QStringLiteral("42");
    scene->failColours = true;
    push.copyLevels(desk());
    const LivePushEngine::TickResult r = push.tick(desk(), *scene);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.message,
        QStringLiteral("Error in 3D visualizer:the scene lost its beams ,try Restarting "
                       "Application to resolve"));
}

TEST_F(VisualiserEngineTest, TypedXSpreadsTheSelectedByRankAndNothingSelectedMovesOnlyThePicked)
{
    build();
    scene->setRoomWidth(8);
    scene->log.clear();
    // The arguments are the coordinate (0 is x, 3 the rotation about x), the typed value, the
    // picked fixture and the selected ones. The picked fixture takes the typed 2.00, while the
    // others stand one unit apart by rank: -1, 0 and 1.
    scene::placeFixtures(*scene, 0, 2, 1, {1, 2, 3, 8});
    EXPECT_EQ(scene->log,
        (QStringList {"31 setFixtureX 1 2.00", "31 setFixtureX 2 -1.00", "31 setFixtureX 3 0.00",
            "31 setFixtureX 8 1.00"}));
    scene->log.clear();
    scene::placeFixtures(*scene, 0, 4, 2, {});
    EXPECT_EQ(scene->log, QStringList {"31 setFixtureX 2 4.00"});
    scene->log.clear();
    scene::placeFixtures(*scene, 3, 10, 1, {2});
    // Rotation is not spread: the selected fixture 2 and the picked fixture 1, which is outside
    // the selection, get the same angle. The scene receives 10.03 and the editor shows 10.00.
    EXPECT_EQ(scene->log, (QStringList {"34 setFixtureRotX 2 10.03", "34 setFixtureRotX 1 10.03"}));
    EXPECT_EQ(scene::coordinateText(scene::shownFixture(*scene, 1)[3]), QStringLiteral("10.00"));
}

TEST_F(VisualiserEngineTest, ABoxThatHoldsNoNumberIsRefused)
{
    EXPECT_EQ(scene::coordinateValue(" 2.5 "), 2.5);
    EXPECT_EQ(scene::coordinateValue("-1"), -1);
    EXPECT_FALSE(scene::coordinateValue(""));
    EXPECT_FALSE(scene::coordinateValue("abc"));
    // The whole text must be a number; a leading 2 is not enough.
    EXPECT_FALSE(scene::coordinateValue("2,5x"));
}

} // namespace
} // namespace quill::test

// The 3-D view's renderer without a window: where points land for the camera, the order
// of what is painted, beams that follow pan and tilt and go dark with the intensity or the
// shutter, the beam quality, shadows, picking, and the .3DS reader on hand-built files.
#include "support/CoreDeskFixture.h"
#include "support/ThreeDsBytes.h"

#include "platform/model/ProgramFolder.h"
#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/SceneRenderer.h"
#include "visualiser/model/ThreeDsFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>

namespace quill::test {
namespace {

using scene::DrawPrimitive;
using scene::SceneRenderer;

constexpr int16_t kHead = 1;

class SceneRendererTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        s.setRoomWidth(20);
        s.setRoomHeight(10);
        s.setRoomDepth(20);
        options.width = 800;
        options.height = 600;
    }
    // A moving head hanging at (x, 8, z), lit full.
    void addHead(int16_t id, float x, float z, int32_t panRange = 540, int32_t tiltRange = 270)
    {
        s.addFixture(
            id, x, 8, z, QStringLiteral("fixture%1").arg(id), panRange, tiltRange, Visualiser::kMovingYoke);
        s.setBeamAngle(id, 16);
        s.setIntensity(id, 255);
        s.setPan(id, 65025 / 2);
        s.setTilt(id, 65025 / 2);
    }
    QString writeModel(const QString &name, const QByteArray &bytes)
    {
        QDir(programFolder()).mkpath(QStringLiteral("3dObjects"));
        const QString path = programFolder() + QStringLiteral("/3dObjects/") + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    std::vector<const DrawPrimitive *> of(const std::vector<DrawPrimitive> &frame, DrawPrimitive::Kind kind)
    {
        std::vector<const DrawPrimitive *> found;
        for (const DrawPrimitive &p : frame)
            if (p.kind == kind)
                found.push_back(&p);
        return found;
    }
    scene::Vec3 direction(int32_t pan, int32_t tilt)
    {
        s.setPan(kHead, pan);
        s.setTilt(kHead, tilt);
        return SceneRenderer::aim(s.fixtures().at(kHead)).direction;
    }

    KeptScene s;
    scene::ViewOptions options;
};

TEST_F(SceneRendererTest, PointsInFrontOfTheCameraLandWhereThePerspectiveSays)
{
    const scene::Camera cam = SceneRenderer::camera(s, options);
    // The front view looks at the room's middle (0, 5, 0) from in front of the room.
    ASSERT_GT(cam.distance, 10);
    const auto centre = cam.project({0, 5, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 400, 1e-3);
    EXPECT_NEAR(centre->y, 300, 1e-3);
    // One unit to the right at the middle's depth: focal / distance pixels; up goes up.
    const auto right = cam.project({1, 5, 0});
    const auto up = cam.project({0, 6, 0});
    ASSERT_TRUE(right && up);
    EXPECT_NEAR(right->x - 400, cam.focal / cam.distance, 1e-2);
    EXPECT_NEAR(up->y - 300, -cam.focal / cam.distance, 1e-2);
    // Nearer the eye the same offset looks larger; behind the eye nothing is seen.
    const auto nearer = cam.project({1, 5, 5});
    ASSERT_TRUE(nearer);
    EXPECT_NEAR(nearer->x - 400, cam.focal / (cam.distance - 5), 1e-2);
    EXPECT_FALSE(cam.project({0, 5, cam.distance + 1}));

    // From the top (90 about x) the back of the room is at the top of the view and the
    // left wall on the left; from the left (90 about y) the eye looks at the right wall,
    // so the front of the room is on the right.
    s.setCameraX(90);
    const scene::Camera top = SceneRenderer::camera(s, options);
    EXPECT_LT(top.project({0, 5, -5})->y, 300);
    EXPECT_LT(top.project({-5, 5, 0})->x, 400);
    s.setCameraX(0);
    s.setCameraY(90);
    const scene::Camera left = SceneRenderer::camera(s, options);
    EXPECT_GT(left.project({0, 5, 5})->x, 400);
    EXPECT_NEAR(left.eye().x, -left.distance, 1e-3);
}

TEST_F(SceneRendererTest, TheRoomIsPaintedFirstThenThingsFromTheFarthestToTheNearest)
{
    const QString model = writeModel(QStringLiteral("pyramid.3ds"), threeDsPyramid());
    SceneObjectLook far;
    far.place = {0, 1, -6, 0, 0, 0};
    far.sizeX = far.sizeY = far.sizeZ = 33.3f;
    far.red = 1;
    SceneObjectLook near = far;
    near.place.z = 6;
    near.blue = 1;
    ASSERT_EQ(s.addObject(1, near, model, QStringLiteral("object1")), kObjectAdded);
    ASSERT_EQ(s.addObject(2, far, model, QStringLiteral("object2")), kObjectAdded);
    const std::vector<DrawPrimitive> frame = SceneRenderer::frame(s, options);

    size_t lastRoom = 0, firstFar = frame.size(), lastFar = 0, firstNear = frame.size();
    for (size_t i = 0; i < frame.size(); ++i) {
        if (frame[i].layer == DrawPrimitive::Room)
            lastRoom = i;
        if (frame[i].object == 2) {
            firstFar = std::min(firstFar, i);
            lastFar = i;
        }
        if (frame[i].object == 1)
            firstNear = std::min(firstNear, i);
    }
    ASSERT_LT(firstFar, frame.size());
    ASSERT_LT(firstNear, frame.size());
    EXPECT_LT(lastRoom, firstFar);
    EXPECT_LT(lastFar, firstNear) << "the far object is painted over the near one";
    for (size_t i = 1; i < frame.size(); ++i) {
        if (frame[i].layer == frame[i - 1].layer) {
            EXPECT_LE(frame[i].depth, frame[i - 1].depth) << i;
        }
    }

    // Seen from outside, the front wall, the one nearest the eye, is left out: five
    // surfaces, each one whole picture.
    size_t pieces = 0;
    for (const DrawPrimitive &p : frame)
        pieces += p.layer == DrawPrimitive::Room;
    EXPECT_EQ(pieces, 5u);

    // Walking, the eye stands in the room: the surfaces around it are cut into tiles and
    // what lies behind the eye is left out, the rest still drawn.
    s.toggleNavigation();
    pieces = 0;
    size_t cut = 0;
    for (const DrawPrimitive &p : SceneRenderer::frame(s, options)) {
        pieces += p.layer == DrawPrimitive::Room;
        cut += p.layer == DrawPrimitive::Room && p.kind == DrawPrimitive::Kind::Polygon;
    }
    EXPECT_GT(pieces, 6u);
    EXPECT_GT(cut, 0u);
}

TEST_F(SceneRendererTest, TheBeamFollowsPanAndTiltAcrossTheirRanges)
{
    addHead(kHead, 0, 0, 180, 270);
    // In the middle of both ranges the head points straight down.
    const scene::Vec3 down = direction(65025 / 2, 65025 / 2);
    EXPECT_NEAR(down.y, -1, 1e-3);

    struct Case {
        int32_t pan, tilt;
        float panDegrees, tiltDegrees;
    };
    const Case cases[] {{0, 65025 / 2, -90, 0}, {65025, 65025 / 2, 90, 0}, {65025 / 2, 0, 0, -135},
        {65025 / 2, 65025, 0, 135}, {0, 0, -90, -135}};
    for (const Case &c : cases) {
        direction(c.pan, c.tilt);
        const scene::BeamAim aim = SceneRenderer::aim(s.fixtures().at(kHead));
        EXPECT_NEAR(aim.panDegrees, c.panDegrees, 0.01) << c.pan << " " << c.tilt;
        EXPECT_NEAR(aim.tiltDegrees, c.tiltDegrees, 0.01) << c.pan << " " << c.tilt;
    }
    // Pan 0 and pan at its top differ by the whole pan range (180 degrees here): a tilted
    // beam points the opposite way across the floor.
    const scene::Vec3 low = direction(0, 65025 * 3 / 4);
    const scene::Vec3 high = direction(65025, 65025 * 3 / 4);
    const float horizontal = std::atan2(low.x, low.z) - std::atan2(high.x, high.z);
    EXPECT_NEAR(std::abs(std::remainder(horizontal, 2 * scene::kPi)), scene::kPi, 1e-3);
    EXPECT_NEAR(low.y, high.y, 1e-4);
    EXPECT_LT(low.y, 0);

    // And the cone drawn moves with it: its far end lands elsewhere on the screen.
    direction(0, 65025 * 3 / 4);
    const auto frameA = SceneRenderer::frame(s, options);
    const auto beamA = of(frameA, DrawPrimitive::Kind::Beam);
    direction(65025, 65025 * 3 / 4);
    const auto frameB = SceneRenderer::frame(s, options);
    const auto beamB = of(frameB, DrawPrimitive::Kind::Beam);
    ASSERT_EQ(beamA.size(), 1u);
    ASSERT_EQ(beamB.size(), 1u);
    EXPECT_GT(std::hypot(beamA[0]->to.x - beamB[0]->to.x, beamA[0]->to.y - beamB[0]->to.y), 50);

    // The fixture's own rotation turns the beam too: 90 degrees about z points it sideways.
    s.setFixtureRotZ(kHead, 90);
    const scene::Vec3 sideways = direction(65025 / 2, 65025 / 2);
    EXPECT_NEAR(std::abs(sideways.x), 1, 1e-3);
}

TEST_F(SceneRendererTest, NoBeamWithoutLightFromTheIntensityOrTheShutter)
{
    addHead(kHead, 0, 0);
    struct Case {
        int16_t intensity;
        std::optional<int16_t> shutter;
        size_t beams;
        float level;
    };
    const Case cases[] {{255, std::nullopt, 1, 1}, {0, std::nullopt, 0, 0}, {255, int16_t(0), 0, 0},
        {255, int16_t(255), 1, 1}, {102, int16_t(255), 1, 0.4f}, {255, int16_t(51), 1, 0.2f}};
    for (const Case &c : cases) {
        KeptScene t;
        t.addFixture(kHead, 0, 8, 0, QStringLiteral("fixture1"), 540, 270, Visualiser::kMovingYoke);
        t.setBeamAngle(kHead, 16);
        t.setIntensity(kHead, c.intensity);
        if (c.shutter)
            t.setShutter(kHead, *c.shutter);
        const std::vector<DrawPrimitive> frame = SceneRenderer::frame(t, options);
        SCOPED_TRACE(::testing::Message() << c.intensity << " " << c.shutter.value_or(-1));
        EXPECT_EQ(of(frame, DrawPrimitive::Kind::Beam).size(), c.beams);
        EXPECT_EQ(of(frame, DrawPrimitive::Kind::Pool).size(), c.beams);
        EXPECT_NEAR(SceneRenderer::beamLevel(t.fixtures().at(kHead)), c.level, 1e-3);
        if (c.beams) {
            EXPECT_NEAR(of(frame, DrawPrimitive::Kind::Pool)[0]->colour.a, c.level, 1e-3);
        }
    }
}

TEST_F(SceneRendererTest, TheBeamHasItsColourItsGoboAndTheSidesOfItsQuality)
{
    addHead(kHead, 0, 0);
    s.setFixtureColour(kHead, 255 + 256 * 128); // red 255, green 128
    s.setGobo(kHead, 3);
    std::vector<size_t> sides;
    for (int16_t q : {int16_t(6), int16_t(8), int16_t(18)}) {
        s.setBeamQuality(kHead, q);
        const auto frame = SceneRenderer::frame(s, options);
        const auto beam = of(frame, DrawPrimitive::Kind::Beam);
        const auto pool = of(frame, DrawPrimitive::Kind::Pool);
        ASSERT_EQ(beam.size(), 1u);
        ASSERT_EQ(pool.size(), 1u);
        EXPECT_FLOAT_EQ(beam[0]->colour.r, 1);
        EXPECT_NEAR(beam[0]->colour.g, 128 / 255.0, 1e-4);
        EXPECT_FLOAT_EQ(beam[0]->colour.b, 0);
        EXPECT_EQ(pool[0]->texture, 3);
        sides.push_back(beam[0]->points.size());
    }
    EXPECT_LT(sides[0], sides[1]);
    EXPECT_LT(sides[1], sides[2]);

    // The gobo turns the square it lands in.
    s.setGoboRotation(kHead, 0);
    const auto frameA = SceneRenderer::frame(s, options);
    const auto a = of(frameA, DrawPrimitive::Kind::Pool)[0]->points;
    s.setGoboRotation(kHead, 45);
    const auto frameB = SceneRenderer::frame(s, options);
    const auto b = of(frameB, DrawPrimitive::Kind::Pool)[0]->points;
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_GT(std::hypot(a[0].x - b[0].x, a[0].y - b[0].y), 1);
}

TEST_F(SceneRendererTest, ShadowsAreCastOnlyWhileTheyAreSwitchedOn)
{
    addHead(kHead, 0, 0);
    const QString model = writeModel(QStringLiteral("pyramid.3ds"), threeDsPyramid());
    SceneObjectLook look;
    look.place = {0, 2, 0, 0, 0, 0};
    look.sizeX = look.sizeY = look.sizeZ = 33.3f;
    ASSERT_EQ(s.addObject(1, look, model, QStringLiteral("object1")), kObjectAdded);
    s.setTilt(kHead, 65025 / 2); // straight down onto the object
    EXPECT_TRUE(of(SceneRenderer::frame(s, options), DrawPrimitive::Kind::Shadow).empty());
    s.setShadows(true);
    const auto frame = SceneRenderer::frame(s, options);
    const auto shadows = of(frame, DrawPrimitive::Kind::Shadow);
    // One dropped under the room's light, one cast by the beam inside its pool.
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_TRUE(shadows[0]->clip.empty() != shadows[1]->clip.empty());
    for (const DrawPrimitive &p : frame) {
        if (p.kind == DrawPrimitive::Kind::Shadow) {
            EXPECT_EQ(p.layer, DrawPrimitive::Shade);
        }
    }
}

TEST_F(SceneRendererTest, AShadowHasTheShapeOfTheObjectsTrianglesNotOfItsBox)
{
    addHead(kHead, 0, 0);
    // Two plates side by side with a gap between them (file axes, z up).
    const QString model = writeModel(QStringLiteral("plates.3ds"),
        threeDsFile({{-1, -0.2f, 0}, {-0.6f, -0.2f, 0}, {-0.6f, 0.2f, 0}, {-1, 0.2f, 0}, {0.6f, -0.2f, 0},
                        {1, -0.2f, 0}, {1, 0.2f, 0}, {0.6f, 0.2f, 0}},
            {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}}, "plates"));
    SceneObjectLook look;
    look.place = {0, 2, 0, 0, 0, 0};
    look.sizeX = look.sizeY = look.sizeZ = 33.3f;
    ASSERT_EQ(s.addObject(1, look, model, QStringLiteral("object1")), kObjectAdded);
    s.setCameraX(90); // from above
    s.setShadows(true);
    const auto frame = SceneRenderer::frame(s, options);
    const scene::Camera cam = SceneRenderer::camera(s, options);
    const auto inAPart = [](const DrawPrimitive &p, scene::Point2 at) {
        return std::any_of(p.parts.begin(), p.parts.end(),
            [at](const std::vector<scene::Point2> &part) { return scene::contains(part, at); });
    };
    const auto onFloor = [&cam](float x) { return *cam.project({x, 0.001f, 0}); };
    const auto shadows = of(frame, DrawPrimitive::Kind::Shadow);
    ASSERT_EQ(shadows.size(), 2u);
    for (const DrawPrimitive *p : shadows) {
        const bool cast = !p->clip.empty();
        SCOPED_TRACE(cast ? "cast by the beam" : "dropped under the room's light");
        EXPECT_EQ(p->parts.size(), 4u) << "one part per triangle";
        // The plates fall straight down, or spread from the beam above them by 8 / 6.
        const float spread = cast ? 8.0f / 6.0f : 1.0f;
        EXPECT_TRUE(inAPart(*p, onFloor(-0.8f * spread)));
        EXPECT_TRUE(inAPart(*p, onFloor(0.8f * spread)));
        // Between the plates there is light: inside the outline, in no part.
        EXPECT_TRUE(scene::contains(p->points, onFloor(0)));
        EXPECT_FALSE(inAPart(*p, onFloor(0)));
        EXPECT_FALSE(inAPart(*p, onFloor(1.2f * spread)));
    }
}

TEST_F(SceneRendererTest, AModelOfVeryManyTrianglesCastsTheOutlineOfItsShape)
{
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<uint16_t, 3>> faces;
    for (size_t i = 0; i <= scene::kMostShadowTriangles; ++i) {
        const float x = -1 + 2 * float(i) / float(scene::kMostShadowTriangles);
        const auto first = uint16_t(vertices.size());
        vertices.insert(vertices.end(), {{x, 0, 0}, {x + 0.01f, 0, 0}, {x, 0.3f, 0.2f}});
        faces.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
    }
    const QString model = writeModel(QStringLiteral("fence.3ds"), threeDsFile(vertices, faces, "fence"));
    SceneObjectLook look;
    look.place = {0, 2, 0, 0, 0, 0};
    look.sizeX = look.sizeY = look.sizeZ = 33.3f;
    ASSERT_EQ(s.addObject(1, look, model, QStringLiteral("object1")), kObjectAdded);
    s.setCameraX(90);
    s.setShadows(true);
    const auto frame = SceneRenderer::frame(s, options);
    const auto shadows = of(frame, DrawPrimitive::Kind::Shadow);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_TRUE(shadows[0]->parts.empty());
    const scene::Camera cam = SceneRenderer::camera(s, options);
    EXPECT_TRUE(scene::contains(shadows[0]->points, *cam.project({0, 0.001f, -0.1f})));
    EXPECT_FALSE(scene::contains(shadows[0]->points, *cam.project({0, 0.001f, 0.5f})));
}

TEST_F(SceneRendererTest, AClickPicksWhatIsDrawnNearestAtThatPoint)
{
    addHead(kHead, 0, 0);
    s.setPan(kHead, 0);
    const scene::Camera cam = SceneRenderer::camera(s, options);
    const auto at = cam.project({0, 8, 0});
    ASSERT_TRUE(at);
    EXPECT_EQ(SceneRenderer::pickAt(SceneRenderer::frame(s, options), *at).fixture, kHead);

    // An object put in front of the head takes the click; empty floor picks nothing.
    const QString model = writeModel(QStringLiteral("pyramid.3ds"), threeDsPyramid());
    SceneObjectLook look;
    look.place = {0, 7.5f, 4, 0, 0, 0};
    look.sizeX = look.sizeY = look.sizeZ = 33.3f / 3; // three times as large
    ASSERT_EQ(s.addObject(7, look, model, QStringLiteral("object7")), kObjectAdded);
    const auto frame = SceneRenderer::frame(s, options);
    const scene::SceneRenderer::Pick pick = SceneRenderer::pickAt(frame, *cam.project({0, 8, 4}));
    EXPECT_EQ(pick.object, 7);
    EXPECT_EQ(pick.fixture, 0);
    const auto floor = cam.project({8, 0, -8});
    ASSERT_TRUE(floor);
    EXPECT_EQ(SceneRenderer::pickAt(frame, *floor).fixture, 0);
    EXPECT_EQ(SceneRenderer::pickAt(frame, *floor).object, 0);
}

TEST_F(SceneRendererTest, ARoomTheShowNeverSizedIsDrawnLargeEnoughForTheRig)
{
    s.setRoomWidth(0);
    s.setRoomHeight(0);
    s.setRoomDepth(0);
    addHead(kHead, -14, 30);
    const scene::RoomBox box = SceneRenderer::room(s);
    EXPECT_LT(box.low.x, -14);
    EXPECT_GT(box.high.z, 30);
    EXPECT_GT(box.high.y, 8);
    // What the scene answers is the room as it is drawn.
    EXPECT_FLOAT_EQ(s.roomWidth(), box.high.x - box.low.x);
    EXPECT_FALSE(SceneRenderer::frame(s, options).empty());
}

// Wherever a beam aims (down, at the eye, away, sideways, up), its light ends on the
// room's surfaces: nothing of it is drawn outside the room as the eye sees it.
TEST_F(SceneRendererTest, BeamsAreCutWhereTheyMeetTheRoomWhereverTheyAim)
{
    addHead(kHead, 0, 0);
    const scene::RoomBox box = SceneRenderer::room(s);
    const scene::Camera cam = SceneRenderer::camera(s, options);
    std::vector<scene::Point2> corners;
    for (int i = 0; i < 8; ++i) {
        const scene::Vec3 c {
            i & 1 ? box.high.x : box.low.x, i & 2 ? box.high.y : box.low.y, i & 4 ? box.high.z : box.low.z};
        const std::optional<scene::Point2> q = cam.project(c);
        ASSERT_TRUE(q);
        corners.push_back(*q);
    }
    const std::vector<scene::Point2> outline = scene::convexHull(corners);
    const auto nearOutline = [&outline](scene::Point2 q) {
        if (scene::contains(outline, q))
            return true;
        for (size_t i = 0; i < outline.size(); ++i) {
            const scene::Point2 a = outline[i], b = outline[(i + 1) % outline.size()];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float t
                = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            if (std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y) < 1.5f)
                return true;
        }
        return false;
    };
    struct Aim {
        int32_t pan, tilt;
        const char *what;
    };
    // Tilt runs 270 degrees over the level: a third of the way past the middle is 90 degrees.
    const int32_t quarter = 65025 / 3;
    bool towardsTheEye = false;
    for (const Aim a :
        {Aim {65025 / 2, 65025 / 2, "straight down"}, Aim {65025 / 2, 65025 / 2 + quarter, "level"},
            Aim {65025 / 2, 65025 / 2 - quarter, "level the other way"},
            Aim {0, 65025 / 2 + quarter, "to a side"}, Aim {65025 / 2, 65025, "up"}}) {
        s.setPan(kHead, a.pan);
        s.setTilt(kHead, a.tilt);
        towardsTheEye = towardsTheEye || SceneRenderer::aim(s.fixtures().at(kHead)).direction.z > 0.9f;
        const std::vector<DrawPrimitive> frame = SceneRenderer::frame(s, options);
        const std::vector<const DrawPrimitive *> beams = of(frame, DrawPrimitive::Kind::Beam);
        ASSERT_EQ(beams.size(), 1u) << a.what;
        for (const scene::Point2 &q : beams.front()->points)
            EXPECT_TRUE(nearOutline(q)) << a.what << ": " << q.x << ", " << q.y;
    }
    EXPECT_TRUE(towardsTheEye) << "one of the aims points at the eye";
}

// A shutter is as open as its channel's named range says: "open" throws the whole beam,
// "closed" none, a strobe lights it; without ranges any level above 0 is open.
TEST_F(SceneRendererTest, TheShutterOpensByItsNamedRanges)
{
    ClsFixture spot;
    spot.ChannelsUsed = 2;
    spot.setChannel_prop(1, QStringLiteral("dimmer"));
    spot.setChannel_prop(2, QStringLiteral("shutter"));
    const auto range = [&spot](int r, const char *name, int16_t from, int16_t too) {
        spot.setProperties(r, 3, QString::fromLatin1(name));
        spot.setFrom(r, 3, from);
        spot.setToo(r, 3, too);
    };
    range(1, "closed", 0, 9);
    range(2, "Open", 10, 127);
    range(3, "strobe slow to fast", 128, 250); // 251..255 named by none
    const Visualiser::ShutterOpening named = scene::shutterOpening(spot, 2);
    const Visualiser::ShutterOpening plain = scene::shutterOpening(spot, 1);
    struct Case {
        int level;
        int named, plain;
    };
    for (const Case c : {Case {0, 0, 0}, Case {5, 0, 255}, Case {10, 255, 255}, Case {64, 255, 255},
             Case {127, 255, 255}, Case {200, 255, 255}, Case {255, 255, 255}}) {
        EXPECT_EQ(named[size_t(c.level)], c.named) << "level " << c.level;
        EXPECT_EQ(plain[size_t(c.level)], c.plain) << "level " << c.level;
    }
    addHead(kHead, 0, 0);
    s.setShutterOpening(kHead, named);
    for (const auto &[level, lit] : {std::pair {64, 1.0f}, std::pair {5, 0.0f}, std::pair {200, 1.0f}}) {
        s.setShutter(kHead, int16_t(level));
        EXPECT_FLOAT_EQ(SceneRenderer::beamLevel(s.fixtures().at(kHead)), lit) << "level " << level;
    }
    s.setShutter(kHead, 5);
    EXPECT_TRUE(of(SceneRenderer::frame(s, options), DrawPrimitive::Kind::Beam).empty());
}

TEST_F(SceneRendererTest, ValuesThatAreNoNumberDrawNothingStray)
{
    const float nan = std::nanf("");
    addHead(kHead, nan, 0);
    addHead(2, 0, 0);
    s.setFixtureRotY(2, nan);
    s.setCameraY(nan);
    s.setCameraY(0);
    SceneObjectLook look;
    look.place = {0, nan, 0, 0, 0, 0};
    const QString model = writeModel(QStringLiteral("pyramid.3ds"), threeDsPyramid());
    ASSERT_EQ(s.addObject(1, look, model, QStringLiteral("object1")), kObjectAdded);
    s.setShadows(true);
    const auto frame = SceneRenderer::frame(s, options);
    EXPECT_FALSE(frame.empty());
    for (const DrawPrimitive &p : frame) {
        for (const scene::Point2 &q : p.points)
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        EXPECT_NE(p.object, 1);
    }
}

// The .3DS reader.

// The live values a drawing copy follows: each changed value once, as it stands now; a value
// set again as it stood is no change (a still scene is not drawn again); anything else
// changes the layout, and the copy is made anew. A copy brought up to date by the list
// reads as the scene.
TEST(KeptSceneTest, LiveValuesAreListedOnceEachAndTheRestChangesTheLayout)
{
    KeptScene s;
    s.addFixture(1, 0, 3, 0, QStringLiteral("Head 1"), 540, 270, 1);
    s.addFixture(2, 2, 3, 0, QStringLiteral("Head 2"), 540, 270, 1);
    s.addPixel(7, 0, 1, 0, 0.5f);
    const uint64_t layout = s.layout();
    const SceneState before = s.state();
    EXPECT_TRUE(s.takeChanges().empty());

    s.setIntensity(1, 10);
    s.setPan(2, 300);
    s.setIntensity(1, 200);
    s.setShutter(2, 40);
    s.setPixelColour(7, 0x00FF00);
    s.setCameraY(35.5f);
    s.setGoboRotation(1, 12.25f);
    EXPECT_EQ(s.layout(), layout) << "live values leave the layout";
    std::vector<SceneChange> changes = s.takeChanges();
    EXPECT_EQ(changes.size(), 7u - 1u) << "the intensity set twice is listed once";
    SceneState copy = before;
    for (const SceneChange &c : changes)
        c.applyTo(copy);
    EXPECT_EQ(copy.fixtures.at(1).intensity, 200);
    EXPECT_EQ(copy.fixtures.at(1).goboRotation, 12.25f);
    EXPECT_EQ(copy.fixtures.at(2).pan, 300);
    EXPECT_EQ(copy.fixtures.at(2).shutter, 40);
    EXPECT_TRUE(copy.fixtures.at(2).shutterSet);
    EXPECT_EQ(copy.pixels.at(7).colour, 0x00FF00);
    EXPECT_EQ(copy.camera[1], 35.5f);
    EXPECT_TRUE(s.takeChanges().empty()) << "taken";

    const uint64_t revision = s.revision();
    s.setIntensity(1, 200);
    s.setPan(2, 300);
    s.setCameraY(35.5f);
    EXPECT_EQ(s.revision(), revision) << "the same values again change nothing";
    EXPECT_TRUE(s.takeChanges().empty());
    s.setIntensity(9, 50);
    EXPECT_EQ(s.revision(), revision) << "nor does a fixture the scene does not hold";

    s.setIntensity(2, 99);
    s.setFixtureX(1, 4);
    EXPECT_NE(s.layout(), layout);
    EXPECT_TRUE(s.takeChanges().empty()) << "a new layout goes over whole";
    s.clear();
    s.setIntensity(1, 5);
    EXPECT_TRUE(s.takeChanges().empty()) << "a cleared scene holds no fixture 1";
}

TEST(ThreeDsFileTest, AHandBuiltPyramidReadsAsItsVerticesAndTrianglesInTheScenesAxes)
{
    scene::Mesh mesh;
    QString error;
    ASSERT_TRUE(scene::decodeThreeDs(threeDsPyramid(), mesh, error)) << error.toStdString();
    ASSERT_EQ(mesh.vertices.size(), 5u);
    // The file's z is up: (x, y, z) of the file is (x, z, -y) of the scene.
    EXPECT_EQ(mesh.vertices[0], (scene::Vec3 {-0.5f, 0, 0.5f}));
    EXPECT_EQ(mesh.vertices[2], (scene::Vec3 {0.5f, 0, -0.5f}));
    EXPECT_EQ(mesh.vertices[4], (scene::Vec3 {0, 1, 0}));
    const std::vector<std::array<uint32_t, 3>> faces {
        {0, 1, 2}, {0, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    EXPECT_EQ(mesh.faces, faces);
    EXPECT_EQ(mesh.low, (scene::Vec3 {-0.5f, 0, -0.5f}));
    EXPECT_EQ(mesh.high, (scene::Vec3 {0.5f, 1, 0.5f}));
}

TEST(ThreeDsFileTest, TwoObjectsJoinIntoOneMeshWithTheirOwnVertexNumbers)
{
    const QByteArray one = threeDsFile({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // The second object's chunk, taken from a file of its own.
    const QByteArray two = threeDsFile({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{2, 1, 0}});
    const qsizetype objectAt = one.indexOf(QByteArray::fromHex("0040"));
    ASSERT_GT(objectAt, 0);
    const QByteArray secondObject = two.mid(two.indexOf(QByteArray::fromHex("0040")));
    const QByteArray editor = threeDsChunk(0x3D3D, one.mid(objectAt) + secondObject);
    scene::Mesh mesh;
    QString error;
    ASSERT_TRUE(scene::decodeThreeDs(threeDsChunk(0x4D4D, editor), mesh, error)) << error.toStdString();
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.faces, (std::vector<std::array<uint32_t, 3>> {{0, 1, 2}, {5, 4, 3}}));
}

TEST(ThreeDsFileTest, CutAndBadFilesAreRefusedWithAReason)
{
    const QByteArray good = threeDsPyramid();
    // Every cut of the file is refused, none crashes.
    for (qsizetype n = 0; n < good.size(); ++n) {
        scene::Mesh mesh;
        QString error;
        EXPECT_FALSE(scene::decodeThreeDs(good.left(n), mesh, error)) << n;
        EXPECT_FALSE(error.isEmpty()) << n;
        EXPECT_TRUE(mesh.faces.empty()) << n;
    }
    struct Case {
        QByteArray bytes;
        QString error;
    };
    QByteArray lying = good;
    lying[2] = char(0xFF); // the main chunk says it is longer than the file
    const Case cases[] {
        {QByteArray("3DS"), QStringLiteral("the file is too short for a 3DS file")},
        {threeDsChunk(0x1234, QByteArray(8, '\0')), QStringLiteral("the file is not a 3DS file")},
        {threeDsChunk(0x4D4D, {}), QStringLiteral("the file holds no triangles")},
        {threeDsFile({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}}),
            QStringLiteral("face 1 names vertex 2 of a trimesh of 2")},
        {threeDsFile({{0, 0, std::nanf("")}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}),
            QStringLiteral("vertex 1 is not a number")},
        {lying.left(lying.size()),
            QStringLiteral("chunk 4d4d at byte 0 says it is %1 bytes long, which its file does not hold")
                .arg(uint32_t(static_cast<uint8_t>(lying[2])) | uint32_t(static_cast<uint8_t>(lying[3])) << 8
                    | uint32_t(static_cast<uint8_t>(lying[4])) << 16
                    | uint32_t(static_cast<uint8_t>(lying[5])) << 24)},
    };
    for (const Case &c : cases) {
        scene::Mesh mesh;
        QString error;
        EXPECT_FALSE(scene::decodeThreeDs(c.bytes, mesh, error)) << c.error.toStdString();
        EXPECT_EQ(error, c.error);
    }
}

TEST(ThreeDsFileTest, EveryByteTurnedToFFIsRefusedWithAReasonOrReadsAsASoundMesh)
{
    const QByteArray good = threeDsPyramid();
    for (qsizetype i = 0; i < good.size(); ++i) {
        QByteArray bad = good;
        bad[i] = char(0xFF);
        scene::Mesh mesh;
        QString error;
        if (!scene::decodeThreeDs(bad, mesh, error)) {
            EXPECT_FALSE(error.isEmpty()) << i;
            continue;
        }
        for (const auto &f : mesh.faces)
            for (const uint32_t v : f)
                EXPECT_LT(v, mesh.vertices.size()) << i;
    }
}

TEST_F(SceneRendererTest, AModelThatCannotBeReadStandsAsABoxAndSaysWhy)
{
    const QString bad = writeModel(QStringLiteral("broken.3ds"), QByteArray("3DS"));
    SceneObjectLook look;
    const QString answer = s.addObject(1, look, bad, QStringLiteral("object1"));
    EXPECT_EQ(answer,
        QStringLiteral("The model file %1 could not be read: the file is too short for a 3DS file. It is "
                       "drawn as a box.")
            .arg(bad));
    ASSERT_EQ(s.objects().count(1), 1u);
    EXPECT_FALSE(s.objects().at(1).mesh);
    size_t faces = 0;
    for (const DrawPrimitive &p : SceneRenderer::frame(s, options))
        faces += p.object == 1;
    EXPECT_GT(faces, 0u);
    EXPECT_LE(faces, 12u); // a box's triangles, those in front of the eye

    // A missing file adds nothing.
    const QString missing = programFolder() + QStringLiteral("/3dObjects/none.3ds");
    EXPECT_EQ(s.addObject(2, look, missing, QStringLiteral("object2")),
        QStringLiteral("The model file %1 could not be loaded.").arg(missing));
    EXPECT_EQ(s.objects().count(2), 0u);
}

// The cache of one view's frames changes nothing in them: each frame taken with it is the
// frame made afresh, while levels and colours move (the fixtures are kept), a head turns (it
// alone is projected again), a light goes out and comes back, and the camera, the zoom or
// the room moves (all are projected again).
TEST_F(SceneRendererTest, FramesTakenWithTheCacheAreTheFramesMadeAfresh)
{
    for (int16_t id = 1; id <= 6; ++id)
        addHead(id, -7.5f + 3 * float(id), id % 2 ? -3.0f : 3.0f, id <= 3 ? 540 : 0, id <= 3 ? 270 : 0);
    s.setShadows(true);
    SceneObjectLook look;
    look.place = {0, 0.5f, 0, 0, 0, 0};
    look.red = look.green = look.blue = 0.5f;
    s.addObject(1, look, writeModel(QStringLiteral("pyramid.3ds"), threeDsPyramid()), QString());
    s.setCameraX(15);
    s.setCameraY(10);
    scene::FrameCache cache;
    std::vector<DrawPrimitive> cached;
    struct Step {
        const char *what;
        std::function<void()> change;
        size_t kept; // fixtures taken as kept
    };
    const std::vector<Step> steps {
        {"the first frame", [] {}, 0},
        {"levels and colours move",
            [this] {
                for (int16_t id = 1; id <= 6; ++id) {
                    s.setIntensity(id, static_cast<int16_t>(40 * id));
                    s.setFixtureColour(id, 0x00FF00 + id);
                }
            },
            6},
        {"one head turns", [this] { s.setPan(2, 12000); }, 5},
        {"a light goes out", [this] { s.setIntensity(4, 0); }, 6},
        {"and comes back", [this] { s.setIntensity(4, 200); }, 6},
        {"a head is marked", [this] { options.markedFixture = 3; }, 6},
        {"the haze thickens", [this] { options.haze = 1; }, 6},
        {"the gobo turns", [this] { s.setGoboRotation(5, 40); }, 5},
        {"the camera turns", [this] { s.setCameraY(50); }, 0},
        {"the view comes closer", [this] { options.zoom = 1.5f; }, 0},
        {"the room grows", [this] { s.setRoomHeight(12); }, 0},
        {"and stands", [] {}, 6},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::vector<DrawPrimitive> fresh = SceneRenderer::frame(s, options);
        SceneRenderer::frame(s.state(), options, cache, cached); // the list of the frame before
        EXPECT_EQ(cached, fresh);
        EXPECT_EQ(cache.fixturesKept(), step.kept);
    }
}

} // namespace
} // namespace quill::test

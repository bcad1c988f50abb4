#pragma once

#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneMath.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quill::scene {

struct Point2 {
    float x = 0;
    float y = 0;
    bool operator==(const Point2 &) const = default;
};

// A colour as parts 0..1; a is the coverage (or, for light, its strength).
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    bool operator==(const Rgba &) const = default;
};

// One thing to paint, already projected to the view's pixels. A frame is a list of these
// in painting order: the room's surfaces first, then what lies on them (pools of light,
// shadows), then the things in the room from the farthest to the nearest.
struct DrawPrimitive {
    enum class Kind : uint8_t {
        Polygon, // points filled with colour
        // A piece of a textured surface: points are the corners of the texture's part
        // `source` (u0, v0, u1, v1 in 0..1) in the order (u0,v0) (u1,v0) (u1,v1) (u0,v1);
        // colour is what to fill with when the texture cannot be drawn.
        Textured,
        // A lit cone in the haze: points its outline; the light runs from `from` (the lens)
        // to `to` (where the beam ends), colour with its strength in a. Painted as light.
        Beam,
        // Where a beam lands: the gobo's square on the surface, corners as for Textured,
        // texture the beam's gobo (0 none); colour with its strength in a; clip the
        // surface it lies on (empty: not cut). Painted as light.
        Pool,
        // A shadow: the union of parts (the caster's triangles as they fall on the
        // surface, all turning the same way on screen) filled dark, or points when there are
        // no parts; points is always the shadow's outline. When clip is not empty, only
        // inside clip (the pool of the beam that casts it).
        Shadow,
    };
    enum Layer : uint8_t { Room = 0, Light = 1, Shade = 2, Things = 3 };

    Kind kind = Kind::Polygon;
    Layer layer = Things;
    float depth = 0; // the distance from the eye that orders a layer
    std::vector<Point2> points;
    std::array<float, 4> source {0, 0, 1, 1};
    int32_t texture = 0;
    Rgba colour;
    Point2 from;
    Point2 to;
    std::vector<Point2> clip;
    std::vector<std::vector<Point2>> parts;
    // How bright a texture is drawn, 0..1: the room's surfaces differ, so that its corners
    // read even when all six carry the same picture.
    float shade = 1;
    // What a click on the primitive picks (0 for nothing).
    int16_t fixture = 0;
    int16_t object = 0;
    bool operator==(const DrawPrimitive &) const = default;
};

struct ViewOptions {
    int width = 800;
    int height = 600;
    // Beyond 1 the camera comes closer (the mouse wheel).
    float zoom = 1;
    // The room's haze: the fog density of the window's render options.
    float haze = 0.45f;
    // What the window edits, drawn marked (0 for none): the fixture's body in red, as its
    // icon on the layout, the object lighter.
    int16_t markedFixture = 0;
    int16_t markedObject = 0;
};

// The room as drawn: the scene's room centred on the origin with its floor at height 0. A
// side of 0 or less (a show that never set its room) is drawn as long as the rig needs.
struct RoomBox {
    Vec3 low;
    Vec3 high;
};

// The eye of the view. The three camera angles of the scene (degrees about x, y, z) turn
// the room before the eye, which looks at the room's middle from `distance`: (0, 0, 0)
// looks from the front wall to the back wall, 90 about x from above, 90 about y from the
// left wall. While walking the eye stands in the room's middle and the angles turn it.
struct Camera {
    Vec3 target;
    float distance = 10;
    float ax = 0, ay = 0, az = 0;
    float focal = 500; // pixels
    float cx = 400, cy = 300;

    // x to the right, y up, z towards the eye; a point is seen when its depth = -z is
    // beyond kNear.
    Vec3 toCamera(Vec3 world) const;
    Vec3 eye() const;
    Point2 projectCamera(Vec3 c) const;
    std::optional<Point2> project(Vec3 world) const;
};

struct BeamAim {
    float panDegrees = 0; // about the fixture's vertical, 0 at the middle of its range
    float tiltDegrees = 0; // away from straight down, 0 at the middle of its range
    Vec3 direction; // in the room, after the fixture's own rotations
};

// What the frames of one view keep from one to the next: each fixture's faces, beam and pool
// as projected, with what they were projected from. A fixture whose place, aim and beam
// stand, under an eye and a room that stand, is not projected again: only its colours and
// strengths are taken anew (a rig of dimmers whose levels move).
class FrameCache {
public:
    struct Kept;
    FrameCache();
    ~FrameCache();
    FrameCache(const FrameCache &) = delete;
    FrameCache &operator=(const FrameCache &) = delete;
    Kept &kept() { return *kept_; }
    // How many fixtures the last frame took as they were kept.
    size_t fixturesKept() const;

private:
    std::unique_ptr<Kept> kept_;
};

// Turns a kept scene into a frame of projected, depth-sorted primitives. Plain math on the
// scene's values; it changes nothing in the scene.
class SceneRenderer {
public:
    static constexpr float kNear = 0.05f;
    static constexpr float kFieldOfView = 50; // degrees, vertical

    static RoomBox room(const SceneState &scene);
    static Camera camera(const SceneState &scene, const ViewOptions &options);
    static BeamAim aim(const SceneState::Fixture &f);
    // How much light the fixture sends, 0..1: intensity times the shutter's opening.
    static float beamLevel(const SceneState::Fixture &f);
    static Rgba colourOf(int32_t packed);
    // An object's size factor as the scene was given it: 33.3 is the model as loaded.
    static float objectScale(float size);

    static std::vector<DrawPrimitive> frame(const SceneState &scene, const ViewOptions &options);
    // The same frame into the list given, taking from the cache what the frame before left
    // there; the list's slots are reused (the last frame's list, given back, allocates
    // nothing for primitives like its own).
    static void frame(const SceneState &scene, const ViewOptions &options, FrameCache &cache,
        std::vector<DrawPrimitive> &into);
    static RoomBox room(const KeptScene &scene) { return room(scene.state()); }
    static Camera camera(const KeptScene &scene, const ViewOptions &options)
    {
        return camera(scene.state(), options);
    }
    static std::vector<DrawPrimitive> frame(const KeptScene &scene, const ViewOptions &options)
    {
        return frame(scene.state(), options);
    }

    struct Pick {
        int16_t fixture = 0;
        int16_t object = 0;
    };
    // What is drawn nearest at the point (the last primitive covering it that picks).
    static Pick pickAt(const std::vector<DrawPrimitive> &frame, Point2 at);
};

// A model with more triangles than this casts the outline of its shape (the hull of its
// corners as they fall) instead of each triangle: painting a shadow of every triangle of a
// large model from every beam would take more than a frame.
inline constexpr size_t kMostShadowTriangles = 4000;

// The outline of points (the convex hull), counter-clockwise on screen.
std::vector<Point2> convexHull(std::vector<Point2> points);
bool contains(const std::vector<Point2> &polygon, Point2 at);

} // namespace quill::scene

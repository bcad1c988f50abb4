#include "visualiser/model/SceneRenderer.h"

#include "visualiser/model/ThreeDsFile.h"

#include <algorithm>
#include <cmath>

namespace quill::scene {
namespace {

constexpr float kFullMove = 65025; // pan and tilt run 0..65025
// A fixture body's half size at a body scale of 1, in scene units.
constexpr float kBodyHalf = 0.6f;
// Light falls from above for the shading of solid faces.
const Vec3 kLight = normalised({0.35f, 1.0f, 0.45f});
// The room's surfaces are cut into tiles, so that a tile behind the eye (walking) is left
// out while the rest of the wall stays.
constexpr int kTiles = 4;

float shadeOf(Vec3 normal)
{
    return 0.35f + 0.65f * std::abs(dot(normalised(normal), kLight));
}

Rgba shaded(Rgba c, float shade)
{
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

// Clips a polygon given in camera space at the near plane and projects it; empty when
// nothing of it is in front of the eye.
bool finite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::vector<Point2> clipAndProject(const Camera &cam, const std::vector<Vec3> &in)
{
    // A value no number (from a damaged show) draws nothing rather than a stray shape.
    if (!std::all_of(in.begin(), in.end(), finite))
        return {};
    std::vector<Vec3> out;
    out.reserve(in.size() + 2);
    const float zMax = -SceneRenderer::kNear;
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec3 a = in[i];
        const Vec3 b = in[(i + 1) % in.size()];
        const bool aIn = a.z <= zMax, bIn = b.z <= zMax;
        if (aIn)
            out.push_back(a);
        if (aIn != bIn) {
            const float t = (zMax - a.z) / (b.z - a.z);
            out.push_back(a + (b - a) * t);
        }
    }
    std::vector<Point2> projected;
    if (out.size() < 3)
        return projected;
    projected.reserve(out.size());
    for (const Vec3 &c : out)
        projected.push_back(cam.projectCamera(c));
    return projected;
}

float meanDepth(const std::vector<Vec3> &camPoints)
{
    float sum = 0;
    for (const Vec3 &c : camPoints)
        sum += -c.z;
    return camPoints.empty() ? 0 : sum / float(camPoints.size());
}

// Two directions square to d and to each other.
void basisOf(Vec3 d, Vec3 &u, Vec3 &v)
{
    const Vec3 helper = std::abs(d.y) < 0.9f ? Vec3 {0, 1, 0} : Vec3 {1, 0, 0};
    u = normalised(cross(d, helper));
    v = normalised(cross(d, u));
}

// The distance along the ray from p in direction d to where it leaves the box; none when
// it never meets the box.
std::optional<float> exitDistance(const RoomBox &box, Vec3 p, Vec3 d)
{
    float tNear = -1e30f, tFar = 1e30f;
    const float ps[3] {p.x, p.y, p.z}, ds[3] {d.x, d.y, d.z};
    const float lo[3] {box.low.x, box.low.y, box.low.z}, hi[3] {box.high.x, box.high.y, box.high.z};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ds[i]) < 1e-6f) {
            if (ps[i] < lo[i] || ps[i] > hi[i])
                return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - ps[i]) / ds[i], t2 = (hi[i] - ps[i]) / ds[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
    }
    if (tFar < tNear || tFar <= 0)
        return std::nullopt;
    return tFar;
}

// A number that orders directions (y, x) as their angle atan2(y, x) does, from -pi to pi
// (the sign of a zero included), without the arc tangent.
float turnOf(float y, float x)
{
    const float sum = std::abs(x) + std::abs(y);
    if (sum == 0)
        return std::signbit(x) ? (std::signbit(y) ? -2.0f : 2.0f) : 0.0f;
    const float r = y / sum;
    if (!std::signbit(x) || x == 0)
        return r;
    return std::signbit(y) ? -2 - r : 2 - r;
}

// A convex solid given by its faces, cut by the plane dot(n, p) + c = 0: what lies on the
// side dot(n, p) + c >= 0 stays, closed by the cut.
std::vector<std::vector<Vec3>> clipConvex(std::vector<std::vector<Vec3>> faces, Vec3 n, float c)
{
    const auto side = [&](Vec3 p) { return dot(n, p) + c; };
    // A plane that cuts nothing leaves the solid as it is.
    if (std::all_of(faces.begin(), faces.end(), [&](const std::vector<Vec3> &face) {
            return std::all_of(face.begin(), face.end(), [&](Vec3 p) { return side(p) >= 0; });
        }))
        return faces;
    std::vector<std::vector<Vec3>> out;
    out.reserve(faces.size() + 1);
    std::vector<Vec3> cut;
    bool changed = false;
    for (const std::vector<Vec3> &face : faces) {
        std::vector<Vec3> kept;
        kept.reserve(face.size() + 2);
        for (size_t i = 0; i < face.size(); ++i) {
            const Vec3 a = face[i], b = face[(i + 1) % face.size()];
            const float sa = side(a), sb = side(b);
            if (sa >= 0)
                kept.push_back(a);
            else
                changed = true;
            if ((sa >= 0) != (sb >= 0)) {
                const Vec3 at = a + (b - a) * (sa / (sa - sb));
                kept.push_back(at);
                cut.push_back(at);
            }
        }
        if (kept.size() >= 3)
            out.push_back(std::move(kept));
    }
    if (changed && cut.size() >= 3) {
        // The cut face: its corners in order round their middle.
        Vec3 middle;
        for (const Vec3 &p : cut)
            middle = middle + p * (1.0f / float(cut.size()));
        Vec3 u, v;
        basisOf(normalised(n), u, v);
        std::vector<std::pair<float, Vec3>> round;
        round.reserve(cut.size());
        for (const Vec3 &p : cut)
            round.emplace_back(turnOf(dot(p - middle, v), dot(p - middle, u)), p);
        std::sort(
            round.begin(), round.end(), [](const std::pair<float, Vec3> &a, const std::pair<float, Vec3> &b) {
                return a.first < b.first;
            });
        for (size_t i = 0; i < cut.size(); ++i)
            cut[i] = round[i].second;
        out.push_back(std::move(cut));
    }
    return out;
}

struct Surface {
    SceneSurface which;
    Vec3 origin, u, v; // P(s, t) = origin + s u + t v for s, t in 0..1
    Vec3 inward;
    Rgba fallback;
    float shade;
};

std::array<Surface, 6> surfacesOf(const RoomBox &b)
{
    const Vec3 lo = b.low, hi = b.high;
    const float w = hi.x - lo.x, h = hi.y - lo.y, d = hi.z - lo.z;
    const Rgba wall {0.42f, 0.42f, 0.45f, 1}, floor {0.30f, 0.27f, 0.24f, 1},
        ceiling {0.22f, 0.22f, 0.25f, 1};
    // Walls read from their top edge down, as a picture hangs, seen from inside the room.
    return {{
        {SceneSurface::LeftWall, {lo.x, hi.y, lo.z}, {0, 0, d}, {0, -h, 0}, {1, 0, 0}, wall, 0.5f},
        {SceneSurface::RightWall, {hi.x, hi.y, hi.z}, {0, 0, -d}, {0, -h, 0}, {-1, 0, 0}, wall, 0.45f},
        {SceneSurface::Ceiling, {lo.x, hi.y, lo.z}, {w, 0, 0}, {0, 0, d}, {0, -1, 0}, ceiling, 0.3f},
        {SceneSurface::Floor, {lo.x, lo.y, lo.z}, {w, 0, 0}, {0, 0, d}, {0, 1, 0}, floor, 0.7f},
        {SceneSurface::FrontWall, {hi.x, hi.y, hi.z}, {-w, 0, 0}, {0, -h, 0}, {0, 0, -1}, wall, 0.55f},
        {SceneSurface::BackWall, {lo.x, hi.y, lo.z}, {w, 0, 0}, {0, -h, 0}, {0, 0, 1}, wall, 0.6f},
    }};
}

// The eye sees a surface from inside the room only: from outside, the wall nearest the
// eye is left out and the room is seen as through an open side.
bool facesEye(const Surface &s, Vec3 eye)
{
    return dot(eye - s.origin, s.inward) > 0;
}

const Mesh &boxMesh()
{
    static const Mesh box = [] {
        Mesh m;
        for (int i = 0; i < 8; ++i)
            m.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        const uint32_t quads[6][4] {
            {0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto &q : quads) {
            m.faces.push_back({q[0], q[1], q[2]});
            m.faces.push_back({q[0], q[2], q[3]});
        }
        m.low = {-0.5f, -0.5f, -0.5f};
        m.high = {0.5f, 0.5f, 0.5f};
        return m;
    }();
    return box;
}

// Where a beam lands, for the shadows cast into its pool.
struct Landing {
    Vec3 apex;
    Vec3 centre;
    size_t surface;
    float level;
    std::vector<Point2> pool;
};

// What a fixture's shape and beam are projected from; its levels and colours are not part
// of it.
struct FixtureKey {
    ScenePlacement place;
    float bodyScale = 0;
    int32_t pan = 0, tilt = 0, panRange = 0, tiltRange = 0;
    float beamAngle = 0;
    int16_t beamQuality = 0;
    float goboRotation = 0;
    bool operator==(const FixtureKey &) const = default;

    explicit FixtureKey(const SceneState::Fixture &f)
        : place(f.place)
        , bodyScale(f.bodyScale[0])
        , pan(f.pan)
        , tilt(f.tilt)
        , panRange(f.panRange)
        , tiltRange(f.tiltRange)
        , beamAngle(f.beamAngle)
        , beamQuality(f.beamQuality)
        , goboRotation(f.goboRotation)
    {
    }
    FixtureKey() = default;
};

// One primitive of a fixture as projected, and what gives it its colour in each frame.
struct FixturePart {
    enum class Role : uint8_t { Body, Lens, Beam, Pool };
    Role role = Role::Body;
    float shade = 1; // a body face's light
    DrawPrimitive primitive;
};

struct KeptFixture {
    int16_t id = 0;
    FixtureKey key;
    // The beam and its pool are made the first time the fixture gives light.
    bool lit = false;
    bool landed = false;
    std::vector<FixturePart> parts;
    Landing landing;
};

// The eye and the room a frame was projected in.
struct ViewKey {
    Vec3 target;
    float distance = 0, ax = 0, ay = 0, az = 0, focal = 0, cx = 0, cy = 0;
    Vec3 low, high;
    bool operator==(const ViewKey &) const = default;
};

} // namespace

// The order primitives are painted in: by layer, then from the farthest to the nearest, in
// the order made where they tie.
struct PaintOrder {
    uint8_t layer;
    float depth;
    uint32_t at;
};

// A primitive of the frame in the order made: a slot of the list made, or a kept fixture's
// part with this frame's colour and texture.
struct MadeEntry {
    const DrawPrimitive *part;
    size_t slot;
    Rgba colour;
    int32_t texture;
};

struct FrameCache::Kept {
    ViewKey view;
    bool any = false;
    std::vector<KeptFixture> fixtures; // in the scene's order of fixtures
    size_t taken = 0;
    // The primitives as made, before their order: the slots and their points stay from
    // frame to frame, so that a frame of the same things allocates nothing for them.
    std::vector<DrawPrimitive> made;
    std::vector<PaintOrder> order;
    std::vector<MadeEntry> entries;
};

FrameCache::FrameCache()
    : kept_(std::make_unique<Kept>())
{
}

FrameCache::~FrameCache() = default;

size_t FrameCache::fixturesKept() const
{
    return kept_->taken;
}

namespace {

class FrameBuilder {
public:
    FrameBuilder(const SceneState &scene, const ViewOptions &options, FrameCache::Kept *kept)
        : scene_(scene)
        , options_(options)
        , room_(SceneRenderer::room(scene))
        , cam_(SceneRenderer::camera(scene, options))
        , eye_(cam_.eye())
        , surfaces_(surfacesOf(room_))
        , kept_(kept)
    {
        for (const Surface &s : surfaces_)
            visible_[static_cast<size_t>(s.which)] = facesEye(s, eye_);
        if (kept_) {
            const ViewKey view {cam_.target, cam_.distance, cam_.ax, cam_.ay, cam_.az, cam_.focal, cam_.cx,
                cam_.cy, room_.low, room_.high};
            // Another eye or room: every fixture is projected anew.
            if (!kept_->any || !(kept_->view == view))
                kept_->fixtures.clear();
            kept_->view = view;
            kept_->any = true;
            kept_->taken = 0;
            kept_->fixtures.resize(scene.fixtures.size());
            kept_->entries.clear();
        }
    }

    // The frame into the list given (its slots reused), in the order of painting.
    void build(std::vector<DrawPrimitive> &into)
    {
        addRoom();
        size_t index = 0;
        for (const auto &[id, f] : scene_.fixtures)
            addFixture(index++, id, f);
        for (const auto &[id, p] : scene_.pixels)
            addPixel(p);
        for (const auto &[id, o] : scene_.objects)
            addObject(id, o);
        if (scene_.shadows)
            addShadows();
        // The keys are sorted, and each primitive is copied once into its place (a copy into
        // a slot that held one like it reuses the slot's room).
        std::vector<PaintOrder> scratch;
        std::vector<PaintOrder> &order = kept_ ? kept_->order : scratch;
        order.clear();
        order.reserve(entries_.size());
        for (size_t i = 0; i < entries_.size(); ++i) {
            const DrawPrimitive &p = primitiveOf(entries_[i]);
            order.push_back({p.layer, p.depth, uint32_t(i)});
        }
        std::sort(order.begin(), order.end(), [](const PaintOrder &a, const PaintOrder &b) {
            if (a.layer != b.layer)
                return a.layer < b.layer;
            if (a.depth > b.depth || b.depth > a.depth)
                return a.depth > b.depth;
            return a.at < b.at;
        });
        into.resize(entries_.size());
        for (size_t k = 0; k < entries_.size(); ++k) {
            const MadeEntry &e = entries_[order[k].at];
            if (e.part) {
                into[k] = *e.part;
                into[k].colour = e.colour;
                into[k].texture = e.texture;
            } else if (kept_) {
                into[k] = out_[e.slot];
            } else {
                into[k] = std::move(out_[e.slot]);
            }
        }
    }

private:
    // An object's triangles as placed in the room.
    struct Caster {
        std::vector<Vec3> world;
        const std::vector<std::array<uint32_t, 3>> *faces;
    };

    void addRoom()
    {
        for (const Surface &s : surfaces_) {
            if (!visible_[static_cast<size_t>(s.which)])
                continue;
            const int32_t texture = scene_.surfaceTexture(s.which);
            // A surface wholly in front of the eye is one picture; one the eye stands
            // close to is cut into tiles.
            bool whole = true;
            for (const Vec3 corner : {s.origin, s.origin + s.u, s.origin + s.v, s.origin + s.u + s.v})
                whole = whole && cam_.toCamera(corner).z < -SceneRenderer::kNear;
            const int tiles = whole ? 1 : kTiles;
            for (int i = 0; i < tiles; ++i) {
                for (int j = 0; j < tiles; ++j) {
                    const float s0 = float(i) / float(tiles), s1 = float(i + 1) / float(tiles);
                    const float t0 = float(j) / float(tiles), t1 = float(j + 1) / float(tiles);
                    const std::vector<Vec3> world {s.origin + s.u * s0 + s.v * t0,
                        s.origin + s.u * s1 + s.v * t0, s.origin + s.u * s1 + s.v * t1,
                        s.origin + s.u * s0 + s.v * t1};
                    std::vector<Vec3> cam;
                    bool allFront = true;
                    for (const Vec3 &p : world) {
                        cam.push_back(cam_.toCamera(p));
                        allFront = allFront && cam.back().z < -SceneRenderer::kNear;
                    }
                    DrawPrimitive p;
                    p.layer = DrawPrimitive::Room;
                    p.depth = meanDepth(cam);
                    p.colour = s.fallback;
                    p.shade = s.shade;
                    if (allFront) {
                        // A whole tile keeps its texture: four corners map the picture.
                        p.kind = DrawPrimitive::Kind::Textured;
                        p.texture = texture;
                        p.source = {s0, t0, s1, t1};
                        for (const Vec3 &c : cam)
                            p.points.push_back(cam_.projectCamera(c));
                    } else {
                        // A tile the eye stands in front of is cut at the eye and drawn plain.
                        p.points = clipAndProject(cam_, cam);
                        if (p.points.empty())
                            continue;
                    }
                    slot() = std::move(p);
                }
            }
        }
    }

    // Points in the room of a box of half sizes (hx, hy, hz) along (a, b, c) around centre.
    // With a lens, the face the beam leaves by shows the beam's colour.
    void addBox(Vec3 centre, Vec3 a, Vec3 b, Vec3 c, Vec3 half, int16_t fixture, bool lens,
        std::vector<FixturePart> &parts) const
    {
        const Vec3 axes[3] {a * half.x, b * half.y, c * half.z};
        for (int axis = 0; axis < 3; ++axis) {
            for (int sign = -1; sign <= 1; sign += 2) {
                const Vec3 n = axes[axis] * float(sign);
                const Vec3 faceCentre = centre + n;
                if (dot(eye_ - faceCentre, n) <= 0)
                    continue; // the eye sees the box's other side
                const Vec3 e1 = axes[(axis + 1) % 3], e2 = axes[(axis + 2) % 3];
                FixturePart part;
                DrawPrimitive &p = part.primitive;
                if (!projectFace({faceCentre - e1 - e2, faceCentre + e1 - e2, faceCentre + e1 + e2,
                                     faceCentre - e1 + e2},
                        p))
                    continue;
                if (lens && axis == 2 && sign == 1)
                    part.role = FixturePart::Role::Lens;
                else
                    part.shade = shadeOf(n);
                p.fixture = fixture;
                parts.push_back(std::move(part));
            }
        }
    }

    // A fixture's faces, beam and pool: as kept from the frame before when it stands as it
    // stood (only their colours and strengths are taken anew), else projected now.
    void addFixture(size_t index, int16_t id, const SceneState::Fixture &f)
    {
        const float level = SceneRenderer::beamLevel(f);
        KeptFixture scratch;
        KeptFixture &k = kept_ ? kept_->fixtures[index] : scratch;
        const FixtureKey key(f);
        if (kept_ && k.id == id && k.key == key && !k.parts.empty()) {
            ++kept_->taken;
        } else {
            k = KeptFixture {};
            k.id = id;
            k.key = key;
            makeBody(id, f, k);
        }
        if (level > 0 && !k.lit) {
            makeLight(f, k);
            k.lit = true;
        }
        const Rgba light = SceneRenderer::colourOf(f.colour);
        const Rgba body
            = id == options_.markedFixture ? Rgba {0.85f, 0.12f, 0.10f, 1} : Rgba {0.28f, 0.28f, 0.30f, 1};
        const Rgba lens {0.12f + 0.88f * light.r * level, 0.12f + 0.88f * light.g * level,
            0.12f + 0.88f * light.b * level, 1};
        for (const FixturePart &part : k.parts) {
            if (level <= 0 && (part.role == FixturePart::Role::Beam || part.role == FixturePart::Role::Pool))
                continue; // a light that is out casts no beam
            Rgba colour;
            int32_t texture = part.primitive.texture;
            switch (part.role) {
            case FixturePart::Role::Body:
                colour = shaded(body, part.shade);
                break;
            case FixturePart::Role::Lens:
                colour = lens;
                break;
            case FixturePart::Role::Beam:
                colour = {
                    light.r, light.g, light.b, level * std::clamp(0.25f + 0.6f * options_.haze, 0.0f, 1.0f)};
                break;
            case FixturePart::Role::Pool:
                texture = f.gobo;
                colour = {light.r, light.g, light.b, level};
                break;
            }
            if (kept_) {
                // The part stays where the fixture keeps it until the frame is ordered, and is
                // copied once, into its place: a rig of thousands of fixtures spends its frame
                // on copies otherwise.
                entries_.push_back({&part.primitive, 0, colour, texture});
            } else {
                DrawPrimitive &p = slot();
                p = part.primitive;
                p.colour = colour;
                p.texture = texture;
            }
        }
        if (level > 0 && k.landed) {
            landings_.push_back(k.landing);
            landings_.back().level = level;
        }
    }

    // The fixture's aim and the directions square to it.
    struct Pose {
        Vec3 at, d, u, v;
        float s = 0;
    };
    static Pose poseOf(const SceneState::Fixture &f)
    {
        Pose pose;
        pose.at = {f.place.x, f.place.y, f.place.z};
        pose.d = SceneRenderer::aim(f).direction;
        pose.s = kBodyHalf * std::clamp(f.bodyScale[0], 0.05f, 10.0f);
        basisOf(pose.d, pose.u, pose.v);
        return pose;
    }

    void makeBody(int16_t id, const SceneState::Fixture &f, KeptFixture &k) const
    {
        const Pose pose = poseOf(f);
        const float s = pose.s;
        const auto bodyRot = [&f](Vec3 v) { return rotateXYZ(v, f.place.rotX, f.place.rotY, f.place.rotZ); };
        // The yoke's plate hangs the head from above; a moving head's head turns with pan
        // and tilt, a fixed fixture points where its body points.
        const bool moving = f.panRange != 0 || f.tiltRange != 0;
        if (moving)
            addBox(pose.at + bodyRot({0, 1.3f * s, 0}), bodyRot({1, 0, 0}), bodyRot({0, 1, 0}),
                bodyRot({0, 0, 1}), {1.1f * s, 0.25f * s, 1.1f * s}, id, false, k.parts);
        addBox(pose.at, pose.u, pose.v, pose.d, {s, s, 1.3f * s}, id, true, k.parts);
    }

    void makeLight(const SceneState::Fixture &f, KeptFixture &k) const
    {
        const Pose pose = poseOf(f);
        const Vec3 at = pose.at, d = pose.d, u = pose.u, v = pose.v;
        const float s = pose.s;
        // The beam: a cone of the beam angle from the lens to where it leaves the room.
        const float half = std::clamp(f.beamAngle > 0 ? f.beamAngle : 16.0f, 1.0f, 170.0f) / 2;
        const float spread = std::tan(radians(half));
        const Vec3 lensAt = at + d * (1.3f * s);
        const float lensRadius = 0.6f * s;
        const Vec3 apex = lensAt - d * (lensRadius / spread);
        const std::optional<float> exit = exitDistance(room_, lensAt, d);
        const float maxLength = 2 * length(room_.high - room_.low);
        const float beamLength = exit ? std::clamp(*exit, 0.1f, maxLength) : maxLength;
        const int sides = std::clamp<int>(f.beamQuality, 3, 64);
        // The cone runs on past where its axis leaves the room and is cut by the room's
        // surfaces: the light of a wide beam ends on the floor and the walls it reaches,
        // never beyond them, and what lies behind the eye is cut away too.
        const float coneLength = maxLength;
        const float endRadius = lensRadius + coneLength * spread;
        std::vector<Vec3> lensRing(static_cast<size_t>(sides)), endRing(static_cast<size_t>(sides));
        for (int i = 0; i < sides; ++i) {
            const float a = 2 * kPi * float(i) / float(sides);
            const Vec3 ring = u * std::cos(a) + v * std::sin(a);
            lensRing[size_t(i)] = lensAt + ring * lensRadius;
            endRing[size_t(i)] = lensAt + d * coneLength + ring * endRadius;
        }
        std::vector<std::vector<Vec3>> cone;
        cone.reserve(size_t(sides) + 2);
        for (int i = 0; i < sides; ++i) {
            const size_t a = size_t(i), b = size_t((i + 1) % sides);
            cone.push_back({lensRing[a], lensRing[b], endRing[b], endRing[a]});
        }
        cone.push_back(lensRing);
        cone.push_back(endRing);
        const Vec3 lo = room_.low, hi = room_.high;
        for (const auto &[n, c] :
            std::initializer_list<std::pair<Vec3, float>> {{{1, 0, 0}, -lo.x}, {{-1, 0, 0}, hi.x},
                {{0, 1, 0}, -lo.y}, {{0, -1, 0}, hi.y}, {{0, 0, 1}, -lo.z}, {{0, 0, -1}, hi.z}})
            cone = clipConvex(std::move(cone), n, c);
        // In front of the eye only: the near plane, in the room's terms.
        const Vec3 forward = rotateY(rotateX(rotateZ({0, 0, -1}, -cam_.az), -cam_.ax), -cam_.ay);
        cone = clipConvex(std::move(cone), forward, -dot(forward, eye_) - 2 * SceneRenderer::kNear);
        std::vector<Point2> outline;
        for (const std::vector<Vec3> &face : cone)
            for (const Vec3 &p : face)
                if (const std::optional<Point2> q = cam_.project(p))
                    outline.push_back(*q);
        const Vec3 axisEnd = lensAt + d * beamLength;
        const std::optional<Point2> from = cam_.project(lensAt), to = cam_.project(axisEnd);
        if (outline.size() >= 3) {
            FixturePart part;
            part.role = FixturePart::Role::Beam;
            DrawPrimitive &beam = part.primitive;
            beam.kind = DrawPrimitive::Kind::Beam;
            beam.points = convexHull(std::move(outline));
            // The light fades from the lens to where the axis leaves the room; an end behind
            // the eye fades from the middle of what is seen.
            Point2 middle;
            for (const Point2 &q : beam.points)
                middle = {
                    middle.x + q.x / float(beam.points.size()), middle.y + q.y / float(beam.points.size())};
            beam.from = from ? *from : middle;
            beam.to = to ? *to : middle;
            beam.depth = -cam_.toCamera(lensAt + d * (beamLength / 2)).z;
            k.parts.push_back(std::move(part));
        }
        if (exit)
            addPool(f, apex, d, u, v, spread, lensAt + d * beamLength, k);
    }

    // The gobo's square where the beam lands on the surface its axis meets.
    void addPool(const SceneState::Fixture &f, Vec3 apex, Vec3 d, Vec3 u, Vec3 v, float spread, Vec3 hit,
        KeptFixture &k) const
    {
        size_t which = surfaces_.size();
        float best = 1e30f;
        for (size_t i = 0; i < surfaces_.size(); ++i) {
            const float gap = std::abs(dot(hit - surfaces_[i].origin, surfaces_[i].inward));
            if (gap < best) {
                best = gap;
                which = i;
            }
        }
        if (which >= surfaces_.size() || !visible_[static_cast<size_t>(surfaces_[which].which)])
            return;
        const Surface &s = surfaces_[which];
        const float along = length(hit - apex);
        Landing landing {apex, hit, which, 0, {}};
        for (int i = 0; i < 4; ++i) {
            const float a = radians(f.goboRotation + 225 - 90 * float(i));
            const Vec3 corner
                = apex + d * along + (u * std::cos(a) + v * std::sin(a)) * (along * spread * std::sqrt(2.0f));
            const Vec3 ray = corner - apex;
            const float den = dot(ray, s.inward);
            if (std::abs(den) < 1e-6f)
                return;
            const float t = dot(s.origin - apex, s.inward) / den;
            if (t <= 0 || t > 20)
                return; // the beam grazes the surface
            const Vec3 onSurface = apex + ray * t + s.inward * 0.001f;
            const std::optional<Point2> q = cam_.project(onSurface);
            if (!q)
                return;
            landing.pool.push_back(*q);
        }
        FixturePart part;
        part.role = FixturePart::Role::Pool;
        DrawPrimitive &pool = part.primitive;
        // The light stays on its surface: a pool over the surface's edge is cut there.
        for (const Vec3 corner : {s.origin, s.origin + s.u, s.origin + s.u + s.v, s.origin + s.v}) {
            const std::optional<Point2> q = cam_.project(corner);
            if (!q) {
                pool.clip.clear();
                break;
            }
            pool.clip.push_back(*q);
        }
        pool.kind = DrawPrimitive::Kind::Pool;
        pool.layer = DrawPrimitive::Light;
        pool.points = landing.pool;
        pool.depth = -cam_.toCamera(hit).z;
        k.parts.push_back(std::move(part));
        k.landing = std::move(landing);
        k.landed = true;
    }

    // A flat face of the room's points as the eye sees it, cut at the eye: its outline and
    // depth; false when nothing of it is in front of the eye.
    bool projectFace(const std::vector<Vec3> &world, DrawPrimitive &p) const
    {
        std::vector<Vec3> cam;
        cam.reserve(world.size());
        for (const Vec3 &w : world)
            cam.push_back(cam_.toCamera(w));
        p.points = clipAndProject(cam_, cam);
        p.depth = meanDepth(cam);
        return !p.points.empty();
    }

    // A matrix cell: a square facing the front wall, lit in its colour; a dark cell stays
    // visible as dark glass.
    void addPixel(const SceneState::Pixel &px)
    {
        const float h = std::clamp(px.size, 0.01f, 10.0f) * 0.45f;
        DrawPrimitive p;
        if (!projectFace({{px.x - h, px.y - h, px.z}, {px.x + h, px.y - h, px.z}, {px.x + h, px.y + h, px.z},
                             {px.x - h, px.y + h, px.z}},
                p))
            return;
        const Rgba c = SceneRenderer::colourOf(px.colour);
        constexpr float kDark = 0.07f;
        p.colour = {std::max(c.r, kDark), std::max(c.g, kDark), std::max(c.b, kDark), 1};
        slot() = std::move(p);
    }

    void addObject(int16_t id, const SceneState::Object &o)
    {
        const Mesh &mesh = o.mesh ? *o.mesh : boxMesh();
        const SceneObjectLook &l = o.look;
        const Vec3 scale {SceneRenderer::objectScale(l.sizeX), SceneRenderer::objectScale(l.sizeY),
            SceneRenderer::objectScale(l.sizeZ)};
        Rgba colour {std::clamp(l.red, 0.0f, 1.0f), std::clamp(l.green, 0.0f, 1.0f),
            std::clamp(l.blue, 0.0f, 1.0f), 1};
        if (id == options_.markedObject) {
            // Half way to white, and never black.
            colour = {0.5f + colour.r / 2, 0.5f + colour.g / 2, 0.5f + colour.b / 2, 1};
        }
        std::vector<Vec3> world;
        world.reserve(mesh.vertices.size());
        for (const Vec3 &p : mesh.vertices)
            world.push_back(placed(l.place, {p.x * scale.x, p.y * scale.y, p.z * scale.z}));
        std::vector<Vec3> cam(3);
        for (const auto &face : mesh.faces) {
            const Vec3 a = world[face[0]], b = world[face[1]], c = world[face[2]];
            cam = {cam_.toCamera(a), cam_.toCamera(b), cam_.toCamera(c)};
            DrawPrimitive p;
            p.points = clipAndProject(cam_, cam);
            if (p.points.empty())
                continue;
            p.depth = meanDepth(cam);
            p.colour = shaded(colour, shadeOf(cross(b - a, c - a)));
            p.object = id;
            slot() = std::move(p);
        }
        // The placed model, for the shadows.
        casters_.push_back({std::move(world), &mesh.faces});
    }

    static Vec3 placed(const ScenePlacement &p, Vec3 local)
    {
        return rotateXYZ(local, p.rotX, p.rotY, p.rotZ) + Vec3 {p.x, p.y, p.z};
    }

    // Each object's shape, triangle by triangle, dropped straight down onto the floor under
    // the room's light, and cast by each beam from its apex onto the surface it lights,
    // inside that beam's pool only. Fixtures cast none.
    void addShadows()
    {
        const Surface &floor = surfaces_[static_cast<size_t>(SceneSurface::Floor)];
        const bool floorSeen = visible_[static_cast<size_t>(SceneSurface::Floor)];
        for (const Caster &c : casters_) {
            if (floorSeen) {
                const float y = floor.origin.y + 0.001f;
                addShadow(
                    c,
                    [y](Vec3 p) {
                        return std::optional<Vec3>(Vec3 {p.x, y, p.z});
                    },
                    {}, 0.35f);
            }
            for (const Landing &l : landings_) {
                const Surface &s = surfaces_[l.surface];
                const float planeT = dot(s.origin - l.apex, s.inward);
                const auto cast = [&l, &s, planeT](Vec3 p) -> std::optional<Vec3> {
                    const Vec3 ray = p - l.apex;
                    const float den = dot(ray, s.inward);
                    if (den >= 0 || planeT / den <= 1)
                        return std::nullopt; // not between the light and the surface
                    return l.apex + ray * (planeT / den) + s.inward * 0.001f;
                };
                addShadow(c, cast, l.pool, 0.85f * l.level);
            }
        }
    }

    // The shadow of one caster where fall takes each of its points (none: that point casts
    // nothing there, and neither do its triangles).
    template<class Fall>
    void addShadow(const Caster &c, const Fall &fall, const std::vector<Point2> &clip, float strength)
    {
        std::vector<std::optional<Point2>> fallen(c.world.size());
        std::vector<Point2> corners;
        corners.reserve(c.world.size());
        for (size_t i = 0; i < c.world.size(); ++i) {
            if (const std::optional<Vec3> onSurface = fall(c.world[i]))
                fallen[i] = cam_.project(*onSurface);
            if (fallen[i])
                corners.push_back(*fallen[i]);
        }
        std::vector<std::vector<Point2>> parts;
        const bool eachTriangle = c.faces->size() <= kMostShadowTriangles;
        if (eachTriangle) {
            for (const auto &face : *c.faces) {
                const std::optional<Point2> &a = fallen[face[0]], &b = fallen[face[1]], &d = fallen[face[2]];
                if (!a || !b || !d)
                    continue;
                const float area = (b->x - a->x) * (d->y - a->y) - (d->x - a->x) * (b->y - a->y);
                if (std::abs(area) < 0.02f)
                    continue; // edge-on to the surface: it adds nothing
                // One turning for all, so that overlapping triangles fill as their union.
                parts.push_back(
                    area < 0 ? std::vector<Point2> {*a, *b, *d} : std::vector<Point2> {*a, *d, *b});
            }
            if (parts.empty())
                return;
            corners.clear();
            for (const auto &part : parts)
                corners.insert(corners.end(), part.begin(), part.end());
        } else if (corners.size() < 3) {
            return;
        }
        DrawPrimitive p;
        p.kind = DrawPrimitive::Kind::Shadow;
        p.layer = DrawPrimitive::Shade;
        p.points = convexHull(std::move(corners));
        p.parts = std::move(parts);
        p.clip = clip;
        p.colour = {0, 0, 0, strength};
        slot() = std::move(p);
    }

    const SceneState &scene_;
    ViewOptions options_;
    RoomBox room_;
    Camera cam_;
    Vec3 eye_;
    std::array<Surface, 6> surfaces_;
    std::array<bool, 6> visible_ {};
    const DrawPrimitive &primitiveOf(const MadeEntry &e) const { return e.part ? *e.part : out_[e.slot]; }

    // The next primitive's slot in the list made.
    DrawPrimitive &slot()
    {
        if (made_ == out_.size())
            out_.emplace_back();
        entries_.push_back({nullptr, made_, {}, 0});
        return out_[made_++];
    }

    FrameCache::Kept *kept_;
    std::vector<DrawPrimitive> own_;
    std::vector<DrawPrimitive> &out_ = kept_ ? kept_->made : own_;
    size_t made_ = 0;
    std::vector<MadeEntry> ownEntries_;
    std::vector<MadeEntry> &entries_ = kept_ ? kept_->entries : ownEntries_;
    std::vector<Landing> landings_;
    std::vector<Caster> casters_;
};

} // namespace

Vec3 Camera::toCamera(Vec3 world) const
{
    const Vec3 d = rotateZ(rotateX(rotateY(world - target, ay), ax), az);
    return {d.x, d.y, d.z - distance};
}

Vec3 Camera::eye() const
{
    return rotateY(rotateX(rotateZ({0, 0, distance}, -az), -ax), -ay) + target;
}

Point2 Camera::projectCamera(Vec3 c) const
{
    const float depth = std::max(-c.z, SceneRenderer::kNear);
    return {cx + focal * c.x / depth, cy - focal * c.y / depth};
}

std::optional<Point2> Camera::project(Vec3 world) const
{
    const Vec3 c = toCamera(world);
    if (!(-c.z >= SceneRenderer::kNear) || !std::isfinite(c.x) || !std::isfinite(c.y))
        return std::nullopt;
    return projectCamera(c);
}

RoomBox SceneRenderer::room(const SceneState &scene)
{
    // What stands in the room: the fixtures, the pixel matrices and the objects.
    Vec3 lo {1e30f, 1e30f, 1e30f}, hi {-1e30f, -1e30f, -1e30f};
    bool any = false;
    const auto take = [&](float x, float y, float z, float reach) {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            return;
        any = true;
        lo = {std::min(lo.x, x - reach), std::min(lo.y, y - reach), std::min(lo.z, z - reach)};
        hi = {std::max(hi.x, x + reach), std::max(hi.y, y + reach), std::max(hi.z, z + reach)};
    };
    for (const auto &[id, f] : scene.fixtures)
        take(f.place.x, f.place.y, f.place.z, kBodyHalf);
    for (const auto &[id, p] : scene.pixels)
        take(p.x, p.y, p.z, p.size / 2);
    for (const auto &[id, o] : scene.objects)
        take(o.look.place.x, o.look.place.y, o.look.place.z, 0.5f);
    float w = scene.width, h = scene.height, d = scene.depth;
    if (!any) {
        w = w > 0 ? w : 20;
        h = h > 0 ? h : 10;
        d = d > 0 ? d : 20;
        return {{-w / 2, 0, -d / 2}, {w / 2, h, d / 2}};
    }
    // A side the show never set is as long as the rig needs, with room to walk round it,
    // and the heads hang below the ceiling.
    constexpr float kAround = 3, kHeadroom = 2, kLeast = 10;
    if (!(w > 0))
        w = std::max(hi.x - lo.x + 2 * kAround, kLeast);
    if (!(d > 0))
        d = std::max(hi.z - lo.z + 2 * kAround, kLeast);
    if (!(h > 0))
        h = std::max(hi.y + kHeadroom, 4.0f);
    // The room stands round the middle of the floor, unless the rig would stand outside it
    // there (as a rig freshly patched does, at the places of its layout icons): then it
    // stands round the rig.
    Vec3 mid;
    if (lo.x < -w / 2 || hi.x > w / 2 || lo.z < -d / 2 || hi.z > d / 2)
        mid = {(lo.x + hi.x) / 2, 0, (lo.z + hi.z) / 2};
    return {{mid.x - w / 2, 0, mid.z - d / 2}, {mid.x + w / 2, h, mid.z + d / 2}};
}

Camera SceneRenderer::camera(const SceneState &scene, const ViewOptions &options)
{
    const RoomBox box = room(scene);
    Camera c;
    c.target = (box.low + box.high) * 0.5f;
    const std::array<float, 3> angles = scene.camera;
    c.ax = angles[0];
    c.ay = angles[1];
    c.az = angles[2];
    const float h = float(std::max(options.height, 1)), w = float(std::max(options.width, 1));
    c.focal = (h / 2) / std::tan(radians(kFieldOfView / 2));
    c.cx = w / 2;
    c.cy = h / 2;
    if (scene.walking) {
        // The eye stands in the middle of the room at head height and turns there.
        c.target.y = std::min(1.7f, box.high.y * 0.8f);
        c.distance = 0;
    } else {
        // Far enough for the whole room to fit the view, the wider way too.
        const Vec3 size = box.high - box.low;
        const float radius = 0.5f * length(size);
        const float fit = radius / std::tan(radians(kFieldOfView / 2)) * std::max(1.0f, h / w);
        c.distance = std::max(fit * 1.05f / std::max(options.zoom, 0.05f), 0.5f);
    }
    return c;
}

BeamAim SceneRenderer::aim(const SceneState::Fixture &f)
{
    BeamAim a;
    a.panDegrees = (float(std::clamp(f.pan, 0, int32_t(kFullMove))) / kFullMove - 0.5f) * float(f.panRange);
    a.tiltDegrees
        = (float(std::clamp(f.tilt, 0, int32_t(kFullMove))) / kFullMove - 0.5f) * float(f.tiltRange);
    const Vec3 local = rotateY(rotateX({0, -1, 0}, a.tiltDegrees), a.panDegrees);
    a.direction = normalised(rotateXYZ(local, f.place.rotX, f.place.rotY, f.place.rotZ));
    return a;
}

float SceneRenderer::beamLevel(const SceneState::Fixture &f)
{
    const float intensity = std::clamp(float(f.intensity) / 255, 0.0f, 1.0f);
    float shutter = 1;
    if (f.shutterSet) {
        const int level = std::clamp<int>(f.shutter, 0, 255);
        shutter = f.shutterOpening ? float((*f.shutterOpening)[size_t(level)]) / 255 : float(level) / 255;
    }
    return intensity * shutter;
}

Rgba SceneRenderer::colourOf(int32_t packed)
{
    return {
        float(packed & 0xFF) / 255, float((packed >> 8) & 0xFF) / 255, float((packed >> 16) & 0xFF) / 255, 1};
}

float SceneRenderer::objectScale(float size)
{
    // The scene divides: a stored 100 % is sent as 33.3, 50 % as 66.6.
    return size > 0 ? 33.3f / size : 1.0f;
}

std::vector<DrawPrimitive> SceneRenderer::frame(const SceneState &scene, const ViewOptions &options)
{
    std::vector<DrawPrimitive> frame;
    FrameBuilder(scene, options, nullptr).build(frame);
    return frame;
}

void SceneRenderer::frame(
    const SceneState &scene, const ViewOptions &options, FrameCache &cache, std::vector<DrawPrimitive> &into)
{
    FrameBuilder(scene, options, &cache.kept()).build(into);
}

SceneRenderer::Pick SceneRenderer::pickAt(const std::vector<DrawPrimitive> &frame, Point2 at)
{
    for (auto it = frame.rbegin(); it != frame.rend(); ++it) {
        if ((it->fixture || it->object) && contains(it->points, at))
            return {it->fixture, it->object};
    }
    return {};
}

std::vector<Point2> convexHull(std::vector<Point2> p)
{
    if (p.size() < 3)
        return p;
    std::sort(p.begin(), p.end(), [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn
        = [](Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Point2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

bool contains(const std::vector<Point2> &poly, Point2 at)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point2 a = poly[i], b = poly[j];
        if ((a.y > at.y) != (b.y > at.y) && at.x < (b.x - a.x) * (at.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace quill::scene

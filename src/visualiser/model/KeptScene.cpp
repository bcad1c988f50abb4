/*
 * Keeps a scene's values and tells a drawing copy how to catch up with them. A change of what
 * stands in the scene goes through changeLayout, whose new number means the copy must be made
 * anew; a live value goes through assign and note, which mark what moved. takeChanges turns the
 * marks into SceneChange entries holding the present values, and applyTo writes those into a
 * SceneState copied under the same layout number. The live setters find fixtures through byId_,
 * whose pointers lead into the fixture map, so the two have to be filled and cleared together.
 */
#include "visualiser/model/KeptScene.h"

#include "visualiser/model/SceneRenderer.h"
#include "visualiser/model/ThreeDsFile.h"

#include <QFileInfo>
#include <atomic>
#include <bit>
#include <utility>

namespace quill {

namespace {

// A live value that reads as before leaves the revision alone: a still scene is not drawn
// again.
template<class T> bool assign(T &field, const T &value, uint64_t &revision)
{
    // Compared with ==, so a float that is not a number differs from itself and counts as a change
    // each time it is sent.
    if (field == value)
        return false;
    field = value;
    ++revision;
    return true;
}

// Carries a float through the int32_t of a SceneChange bit for bit, with no rounding: 1.0f travels
// as 0x3F800000 and floatOf gives back exactly 1.0f.
int32_t bitsOf(float v)
{
    return std::bit_cast<int32_t>(v);
}

float floatOf(int32_t bits)
{
    return std::bit_cast<float>(bits);
}

} // namespace

uint64_t KeptScene::newLayout()
{
    // Numbered across every scene: a view never takes another scene's layout for the one
    // it copied, even a scene made where the old one was.
    static std::atomic<uint64_t> layouts {0};
    // Relaxed order is enough, since the numbers need only be distinct and guard no other data.
    // The first one given is 1.
    return layouts.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Starts a new layout and drops the live values noted so far: a copy made anew already holds them.
// The setters call this before they write, so no copy may be taken between the call and the write.
void KeptScene::changeLayout()
{
    ++s_.revision;
    layout_ = newLayout();
    forgetChanges();
}

// Resets just the entries named in the two lists, so the cost follows the number of changes and
// not the highest id. The lists must therefore name each id with a mark set, and be emptied last.
void KeptScene::forgetChanges()
{
    for (const int16_t id : fixturesChanged_)
        fixtureChanges_[size_t(id)] = 0;
    for (const int16_t id : pixelsChanged_)
        pixelChanges_[size_t(id)] = false;
    fixturesChanged_.clear();
    pixelsChanged_.clear();
    cameraChanges_ = 0;
}

// Marks a live value as changed without storing it; takeChanges reads the value later. The
// revision is left alone here because assign has already moved it.
void KeptScene::note(SceneChange::What what, int16_t id)
{
    using What = SceneChange::What;
    if (what == What::CameraX || what == What::CameraY || what == What::CameraZ) {
        // One bit for each axis, counted from CameraX: CameraY is one further on and sets bit 1,
        // which is the value 2.
        cameraChanges_ |= uint8_t(1u << (int(what) - int(What::CameraX)));
        return;
    }
    // A negative id cannot index the tables below, so its change is passed on as a new layout
    // instead of an entry.
    if (id < 0) {
        // Kept apart from the lists: the whole scene goes over again.
        layout_ = newLayout();
        forgetChanges();
        return;
    }
    const auto at = size_t(id);
    if (what == What::PixelColour) {
        if (pixelChanges_.size() <= at)
            pixelChanges_.resize(at + 1, false);
        // The flag keeps an id from being listed twice between two takes.
        if (!pixelChanges_[at])
            pixelsChanged_.push_back(id);
        pixelChanges_[at] = true;
        return;
    }
    if (fixtureChanges_.size() <= at)
        fixtureChanges_.resize(at + 1, 0);
    if (!fixtureChanges_[at])
        fixturesChanged_.push_back(id);
    // The mask gathers the kinds: Pan (bit 0) and Tilt (bit 1) on fixture 7 give 3, with 7 listed
    // once. BeamQuality is bit 8, so eight bits would not hold it.
    fixtureChanges_[at] |= uint16_t(1u << int(what));
}

// Hands over the marked changes and clears the marks. Values are read from the state now, so a pan
// set to 10 and then to 20 gives one entry with 20. Fixtures come first, then pixels, then the
// camera axes.
std::vector<SceneChange> KeptScene::takeChanges()
{
    using What = SceneChange::What;
    std::vector<SceneChange> taken;
    // Room for one entry per fixture and pixel and three camera axes; a fixture with several kinds
    // changed makes the vector grow.
    taken.reserve(fixturesChanged_.size() + pixelsChanged_.size() + 3);
    for (const int16_t id : fixturesChanged_) {
        // The mask is reset before the look-up, so an id that is skipped leaves no mark that would
        // keep it off the list next time.
        const uint16_t changed = std::exchange(fixtureChanges_[size_t(id)], uint16_t(0));
        const Fixture *f = indexed(id);
        if (!f)
            continue;
        const auto add = [&](What what, int32_t value) {
            if (changed & (1u << int(what)))
                taken.push_back({what, id, value});
        };
        add(What::Pan, f->pan);
        add(What::Tilt, f->tilt);
        add(What::Intensity, f->intensity);
        add(What::Shutter, f->shutter);
        add(What::BeamAngle, bitsOf(f->beamAngle));
        add(What::Colour, f->colour);
        add(What::Gobo, f->gobo);
        add(What::GoboRotation, bitsOf(f->goboRotation));
        add(What::BeamQuality, f->beamQuality);
    }
    for (const int16_t id : pixelsChanged_) {
        pixelChanges_[size_t(id)] = false;
        const auto it = s_.pixels.find(id);
        if (it != s_.pixels.end())
            taken.push_back({What::PixelColour, id, it->second.colour});
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (cameraChanges_ & (1u << axis))
            taken.push_back({What(int(What::CameraX) + axis), 0, bitsOf(s_.camera[size_t(axis)])});
    }
    fixturesChanged_.clear();
    pixelsChanged_.clear();
    cameraChanges_ = 0;
    return taken;
}

// Finds a fixture without searching the map. Ids in a gap hold null and ids past the end give
// null; negative ids are not in the table and take the map.
KeptScene::Fixture *KeptScene::indexed(int16_t id)
{
    if (id < 0)
        return fixture(id);
    return size_t(id) < byId_.size() ? byId_[size_t(id)] : nullptr;
}

// Writes one change into a copy of the scene. Camera and pixel kinds are dealt with in the first
// switch and return; the others need the fixture. An id the copy does not hold changes no value.
void SceneChange::applyTo(SceneState &scene) const
{
    // Moves the copy's own count, one step for each entry. It can fall behind the scene's count,
    // where two changes of one value are two steps but one entry.
    ++scene.revision;
    switch (what) {
    case What::CameraX:
        scene.camera[0] = floatOf(value);
        return;
    case What::CameraY:
        scene.camera[1] = floatOf(value);
        return;
    case What::CameraZ:
        scene.camera[2] = floatOf(value);
        return;
    case What::PixelColour: {
        const auto it = scene.pixels.find(id);
        if (it != scene.pixels.end())
            it->second.colour = value;
        return;
    }
    default:
        break;
    }
    const auto it = scene.fixtures.find(id);
    if (it == scene.fixtures.end())
        return;
    SceneState::Fixture &f = it->second;
    switch (what) {
    case What::Pan:
        f.pan = value;
        break;
    case What::Tilt:
        f.tilt = value;
        break;
    case What::Intensity:
        // Nothing is lost in the cast: takeChanges widened this from an int16_t field.
        f.intensity = static_cast<int16_t>(value);
        break;
    case What::Shutter:
        f.shutter = static_cast<int16_t>(value);
        // The entry carries only the level, so the flag is set here too; otherwise a first level
        // of 0 would leave the copy's beam open.
        f.shutterSet = true;
        break;
    case What::BeamAngle:
        f.beamAngle = floatOf(value);
        break;
    case What::Colour:
        f.colour = value;
        break;
    case What::Gobo:
        f.gobo = value;
        break;
    case What::GoboRotation:
        f.goboRotation = floatOf(value);
        break;
    case What::BeamQuality:
        f.beamQuality = static_cast<int16_t>(value);
        break;
    default:
        break;
    }
}

KeptScene::Fixture *KeptScene::fixture(int16_t id)
{
    const auto it = s_.fixtures.find(id);
    return it == s_.fixtures.end() ? nullptr : &it->second;
}

const KeptScene::Fixture *KeptScene::fixture(int16_t id) const
{
    const auto it = s_.fixtures.find(id);
    return it == s_.fixtures.end() ? nullptr : &it->second;
}

// Empties the scene but keeps the room's sides, the shadows, the walking flag and the refresh
// count. byId_ has to go with the fixtures, as its pointers would lead to freed entries. With
// meshes_ emptied, model files are read from disk again.
void KeptScene::clear()
{
    changeLayout();
    s_.fixtures.clear();
    byId_.clear();
    s_.objects.clear();
    s_.pixels.clear();
    s_.textures.clear();
    s_.surfaces = {};
    s_.camera = {};
    meshes_.clear();
}

// Nothing to prepare: each camera setter stores its axis by itself.
void KeptScene::prepareCamera() { }

void KeptScene::addFixture(int16_t id, float x, float height, float z, const QString &name, int32_t panRange,
    int32_t tiltRange, int16_t typeCode)
{
    changeLayout();
    Fixture f;
    f.name = name;
    f.typeCode = typeCode;
    f.panRange = panRange;
    f.tiltRange = tiltRange;
    f.place.x = x;
    f.place.y = height;
    f.place.z = z;
    // An id added again keeps its map entry but is overwritten whole, so its live values, body
    // scale and shutter ranges return to their defaults.
    Fixture &kept = s_.fixtures[id];
    kept = f;
    // A fixture stays where the map put it until the scene is cleared.
    if (id >= 0) {
        if (byId_.size() <= size_t(id))
            byId_.resize(size_t(id) + 1, nullptr);
        byId_[size_t(id)] = &kept;
    }
}

void KeptScene::setFixtureBodyScale(int16_t id, float sx, float sy, float sz)
{
    changeLayout();
    if (Fixture *f = fixture(id))
        f->bodyScale = {sx, sy, sz};
}

// The pattern of the live setters: find the fixture, store the value if it differs, and note the
// kind only then. An unknown id or a repeated value moves neither the revision nor the marks.
void KeptScene::setPan(int16_t id, int32_t value)
{
    if (Fixture *f = indexed(id); f && assign(f->pan, decltype(f->pan)(value), s_.revision))
        note(SceneChange::What::Pan, id);
}

void KeptScene::setTilt(int16_t id, int32_t value)
{
    if (Fixture *f = indexed(id); f && assign(f->tilt, decltype(f->tilt)(value), s_.revision))
        note(SceneChange::What::Tilt, id);
}

void KeptScene::setIntensity(int16_t id, int16_t level)
{
    if (Fixture *f = indexed(id); f && assign(f->intensity, decltype(f->intensity)(level), s_.revision))
        note(SceneChange::What::Intensity, id);
}

void KeptScene::setShutter(int16_t id, int16_t level)
{
    if (Fixture *f = indexed(id)) {
        const bool moved = assign(f->shutter, level, s_.revision);
        // A first level of 0 equals the field's default, so the flag has to count as a change too.
        // Its assign stands before the || because it must run even when the level moved.
        if (assign(f->shutterSet, true, s_.revision) || moved)
            note(SceneChange::What::Shutter, id);
    }
}

void KeptScene::setBeamAngle(int16_t id, float degrees)
{
    if (Fixture *f = indexed(id); f && assign(f->beamAngle, decltype(f->beamAngle)(degrees), s_.revision))
        note(SceneChange::What::BeamAngle, id);
}

// Nothing waits for this call: addFixture and the setters have stored their values already.
void KeptScene::finishFixture(int16_t) { }

void KeptScene::setFixtureColour(int16_t id, int32_t packedColour)
{
    if (Fixture *f = indexed(id); f && assign(f->colour, decltype(f->colour)(packedColour), s_.revision))
        note(SceneChange::What::Colour, id);
}

// Gives 0 for an id the scene does not hold, which a caller cannot tell from a part that stands at
// 0.
float KeptScene::placeOf(int16_t id, float ScenePlacement::*part) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.*part : 0;
}

void KeptScene::setPlace(int16_t id, float ScenePlacement::*part, float value)
{
    // A place set as it stood still counts as a change of the layout, as every setter did.
    changeLayout();
    if (Fixture *f = fixture(id))
        f->place.*part = value;
}

float KeptScene::fixtureX(int16_t id) const
{
    return placeOf(id, &ScenePlacement::x);
}

float KeptScene::fixtureHeight(int16_t id) const
{
    return placeOf(id, &ScenePlacement::y);
}

float KeptScene::fixtureZ(int16_t id) const
{
    return placeOf(id, &ScenePlacement::z);
}

float KeptScene::fixtureRotX(int16_t id) const
{
    return placeOf(id, &ScenePlacement::rotX);
}

float KeptScene::fixtureRotY(int16_t id) const
{
    return placeOf(id, &ScenePlacement::rotY);
}

float KeptScene::fixtureRotZ(int16_t id) const
{
    return placeOf(id, &ScenePlacement::rotZ);
}

void KeptScene::setFixtureX(int16_t id, float v)
{
    setPlace(id, &ScenePlacement::x, v);
}

void KeptScene::setFixtureHeight(int16_t id, float v)
{
    setPlace(id, &ScenePlacement::y, v);
}

void KeptScene::setFixtureZ(int16_t id, float v)
{
    setPlace(id, &ScenePlacement::z, v);
}

void KeptScene::setFixtureRotX(int16_t id, float degrees)
{
    setPlace(id, &ScenePlacement::rotX, degrees);
}

void KeptScene::setFixtureRotY(int16_t id, float degrees)
{
    setPlace(id, &ScenePlacement::rotY, degrees);
}

void KeptScene::setFixtureRotZ(int16_t id, float degrees)
{
    setPlace(id, &ScenePlacement::rotZ, degrees);
}

void KeptScene::setCameraX(float degrees)
{
    // The camera has no id; the 0 is a filler that note does not look at for the camera kinds.
    if (assign(s_.camera[0], degrees, s_.revision))
        note(SceneChange::What::CameraX, 0);
}
void KeptScene::setCameraY(float degrees)
{
    if (assign(s_.camera[1], degrees, s_.revision))
        note(SceneChange::What::CameraY, 0);
}
void KeptScene::setCameraZ(float degrees)
{
    if (assign(s_.camera[2], degrees, s_.revision))
        note(SceneChange::What::CameraZ, 0);
}
void KeptScene::setRoomDepth(float v)
{
    changeLayout();
    s_.depth = v;
}
void KeptScene::setRoomWidth(float v)
{
    changeLayout();
    s_.width = v;
}
void KeptScene::setRoomHeight(float v)
{
    changeLayout();
    s_.height = v;
}
// The room as drawn: a side never sent is read back as long as the scene made it.
float KeptScene::roomDepth() const
{
    const scene::RoomBox r = scene::SceneRenderer::room(s_);
    return r.high.z - r.low.z;
}
float KeptScene::roomWidth() const
{
    const scene::RoomBox r = scene::SceneRenderer::room(s_);
    return r.high.x - r.low.x;
}
float KeptScene::roomHeight() const
{
    const scene::RoomBox r = scene::SceneRenderer::room(s_);
    return r.high.y - r.low.y;
}

// Adds or replaces the object under this id. A missing file returns before the store, so an object
// already kept under the id stays as it was.
QString KeptScene::addObject(
    int16_t id, const SceneObjectLook &look, const QString &modelPath, const QString &name)
{
    changeLayout();
    if (!QFileInfo(modelPath).isFile())
        return QStringLiteral("The model file %1 could not be loaded.").arg(modelPath);
    Object o {look, modelPath, name, nullptr, {}};
    auto &cached = meshes_[modelPath];
    // Read only if this path has neither a model nor an error yet. Objects with the same path
    // share one mesh, and a failure that left a message is not tried again before clear().
    if (!cached.mesh && cached.error.isEmpty()) {
        auto mesh = std::make_shared<scene::Mesh>();
        if (scene::readThreeDsFile(modelPath, *mesh, cached.error))
            cached.mesh = std::move(mesh);
    }
    o.mesh = cached.mesh;
    o.modelError = cached.error;
    s_.objects[id] = o;
    if (!o.mesh)
        return QStringLiteral("The model file %1 could not be read: %2. It is drawn as a box.")
            .arg(modelPath, o.modelError);
    return kObjectAdded;
}

// The model stays in meshes_, so adding the same path again before clear() does not read its file.
void KeptScene::removeObject(int16_t id)
{
    changeLayout();
    s_.objects.erase(id);
}

void KeptScene::moveObject(int16_t id, const ScenePlacement &place)
{
    changeLayout();
    const auto it = s_.objects.find(id);
    if (it != s_.objects.end())
        it->second.look.place = place;
}

void KeptScene::setGoboRotation(int16_t id, float degrees)
{
    if (Fixture *f = indexed(id);
        f && assign(f->goboRotation, decltype(f->goboRotation)(degrees), s_.revision))
        note(SceneChange::What::GoboRotation, id);
}

int32_t KeptScene::registerTexture(const QString &path)
{
    changeLayout();
    s_.textures.push_back(path);
    // Texture numbers count from 1: the first path gets 1 and stands at index 0. A path registered
    // twice gets two numbers. LivePushEngine works out gobo numbers as index + 1 in its build's
    // list, so both lists must run in the same order.
    return static_cast<int32_t>(s_.textures.size());
}

void KeptScene::setGobo(int16_t id, int32_t texture)
{
    if (Fixture *f = indexed(id); f && assign(f->gobo, decltype(f->gobo)(texture), s_.revision))
        note(SceneChange::What::Gobo, id);
}

void KeptScene::setBeamQuality(int16_t id, int16_t quality)
{
    if (Fixture *f = indexed(id); f && assign(f->beamQuality, decltype(f->beamQuality)(quality), s_.revision))
        note(SceneChange::What::BeamQuality, id);
}

void KeptScene::setSurfaceTexture(SceneSurface surface, int32_t texture)
{
    changeLayout();
    // The enum value is the index, so it has to lie within the six entries of surfaces.
    s_.surfaces[static_cast<int>(surface)] = texture;
}

void KeptScene::setShadows(bool on)
{
    changeLayout();
    s_.shadows = on;
}
// Changes no value of the scene; the new layout and revision alone make a view copy and draw it
// again.
void KeptScene::refresh()
{
    changeLayout();
    ++refreshes_;
}
void KeptScene::toggleNavigation()
{
    changeLayout();
    s_.walking = !s_.walking;
}

void KeptScene::setShutterOpening(int16_t id, const ShutterOpening &opening)
{
    changeLayout();
    if (Fixture *f = fixture(id))
        f->shutterOpening = std::make_shared<const ShutterOpening>(opening);
}

void KeptScene::addPixel(int16_t id, float x, float height, float z, float size)
{
    changeLayout();
    // A pixel added again starts over at colour 0, which is black.
    s_.pixels[id] = Pixel {x, height, z, size, 0};
}

void KeptScene::setPixelColour(int16_t id, int32_t packedColour)
{
    const auto it = s_.pixels.find(id);
    if (it != s_.pixels.end()
        && assign(it->second.colour, decltype(it->second.colour)(packedColour), s_.revision))
        note(SceneChange::What::PixelColour, id);
}

} // namespace quill

#include "visualiser/model/KeptScene.h"

#include "visualiser/model/SceneRenderer.h"
#include "visualiser/model/ThreeDsFile.h"

#include <QFileInfo>

namespace quill {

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

void KeptScene::clear()
{
    ++s_.revision;
    s_.fixtures.clear();
    s_.objects.clear();
    s_.pixels.clear();
    s_.textures.clear();
    s_.surfaces = {};
    s_.camera = {};
    meshes_.clear();
}

void KeptScene::prepareCamera() { }

void KeptScene::addFixture(int16_t id, float x, float height, float z, const QString &name, int32_t panRange,
    int32_t tiltRange, int16_t typeCode)
{
    ++s_.revision;
    Fixture f;
    f.name = name;
    f.typeCode = typeCode;
    f.panRange = panRange;
    f.tiltRange = tiltRange;
    f.place.x = x;
    f.place.y = height;
    f.place.z = z;
    s_.fixtures[id] = f;
}

void KeptScene::setFixtureBodyScale(int16_t id, float sx, float sy, float sz)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->bodyScale = {sx, sy, sz};
}

void KeptScene::setPan(int16_t id, int32_t value)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->pan = value;
}

void KeptScene::setTilt(int16_t id, int32_t value)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->tilt = value;
}

void KeptScene::setIntensity(int16_t id, int16_t level)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->intensity = level;
}

void KeptScene::setShutter(int16_t id, int16_t level)
{
    ++s_.revision;
    if (Fixture *f = fixture(id)) {
        f->shutter = level;
        f->shutterSet = true;
    }
}

void KeptScene::setBeamAngle(int16_t id, float degrees)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->beamAngle = degrees;
}

void KeptScene::finishFixture(int16_t) { }

void KeptScene::setFixtureColour(int16_t id, int32_t packedColour)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->colour = packedColour;
}

float KeptScene::fixtureX(int16_t id) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.x : 0;
}

float KeptScene::fixtureHeight(int16_t id) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.y : 0;
}

float KeptScene::fixtureZ(int16_t id) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.z : 0;
}

float KeptScene::fixtureRotX(int16_t id) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.rotX : 0;
}

float KeptScene::fixtureRotY(int16_t id) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.rotY : 0;
}

float KeptScene::fixtureRotZ(int16_t id) const
{
    const Fixture *f = fixture(id);
    return f ? f->place.rotZ : 0;
}

void KeptScene::setFixtureX(int16_t id, float v)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->place.x = v;
}

void KeptScene::setFixtureHeight(int16_t id, float v)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->place.y = v;
}

void KeptScene::setFixtureZ(int16_t id, float v)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->place.z = v;
}

void KeptScene::setFixtureRotX(int16_t id, float degrees)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->place.rotX = degrees;
}

void KeptScene::setFixtureRotY(int16_t id, float degrees)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->place.rotY = degrees;
}

void KeptScene::setFixtureRotZ(int16_t id, float degrees)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->place.rotZ = degrees;
}

void KeptScene::setCameraX(float degrees)
{
    ++s_.revision;
    s_.camera[0] = degrees;
}
void KeptScene::setCameraY(float degrees)
{
    ++s_.revision;
    s_.camera[1] = degrees;
}
void KeptScene::setCameraZ(float degrees)
{
    ++s_.revision;
    s_.camera[2] = degrees;
}
void KeptScene::setRoomDepth(float v)
{
    ++s_.revision;
    s_.depth = v;
}
void KeptScene::setRoomWidth(float v)
{
    ++s_.revision;
    s_.width = v;
}
void KeptScene::setRoomHeight(float v)
{
    ++s_.revision;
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

QString KeptScene::addObject(
    int16_t id, const SceneObjectLook &look, const QString &modelPath, const QString &name)
{
    ++s_.revision;
    if (!QFileInfo(modelPath).isFile())
        return QStringLiteral("The model file %1 could not be loaded.").arg(modelPath);
    Object o {look, modelPath, name, nullptr, {}};
    auto &cached = meshes_[modelPath];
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

void KeptScene::removeObject(int16_t id)
{
    ++s_.revision;
    s_.objects.erase(id);
}

void KeptScene::moveObject(int16_t id, const ScenePlacement &place)
{
    ++s_.revision;
    const auto it = s_.objects.find(id);
    if (it != s_.objects.end())
        it->second.look.place = place;
}

void KeptScene::setGoboRotation(int16_t id, float degrees)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->goboRotation = degrees;
}

int32_t KeptScene::registerTexture(const QString &path)
{
    ++s_.revision;
    s_.textures.push_back(path);
    return static_cast<int32_t>(s_.textures.size());
}

void KeptScene::setGobo(int16_t id, int32_t texture)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->gobo = texture;
}

void KeptScene::setBeamQuality(int16_t id, int16_t quality)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->beamQuality = quality;
}

void KeptScene::setSurfaceTexture(SceneSurface surface, int32_t texture)
{
    ++s_.revision;
    s_.surfaces[static_cast<int>(surface)] = texture;
}

void KeptScene::setShadows(bool on)
{
    ++s_.revision;
    s_.shadows = on;
}
void KeptScene::refresh()
{
    ++s_.revision;
    ++refreshes_;
}
void KeptScene::toggleNavigation()
{
    ++s_.revision;
    s_.walking = !s_.walking;
}

void KeptScene::setShutterOpening(int16_t id, const ShutterOpening &opening)
{
    ++s_.revision;
    if (Fixture *f = fixture(id))
        f->shutterOpening = std::make_shared<const ShutterOpening>(opening);
}

void KeptScene::addPixel(int16_t id, float x, float height, float z, float size)
{
    ++s_.revision;
    s_.pixels[id] = Pixel {x, height, z, size, 0};
}

void KeptScene::setPixelColour(int16_t id, int32_t packedColour)
{
    ++s_.revision;
    const auto it = s_.pixels.find(id);
    if (it != s_.pixels.end())
        it->second.colour = packedColour;
}

} // namespace quill

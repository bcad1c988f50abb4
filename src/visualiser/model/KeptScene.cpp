#include "visualiser/model/KeptScene.h"

#include "visualiser/model/ThreeDsFile.h"

#include <QFileInfo>

namespace quill {

KeptScene::Fixture *KeptScene::fixture(int16_t id)
{
    const auto it = fixtures_.find(id);
    return it == fixtures_.end() ? nullptr : &it->second;
}

const KeptScene::Fixture *KeptScene::fixture(int16_t id) const
{
    const auto it = fixtures_.find(id);
    return it == fixtures_.end() ? nullptr : &it->second;
}

void KeptScene::clear()
{
    ++revision_;
    fixtures_.clear();
    objects_.clear();
    textures_.clear();
    surfaces_ = {};
    camera_ = {};
    meshes_.clear();
}

void KeptScene::prepareCamera() { }

void KeptScene::addFixture(int16_t id, float x, float height, float z, const QString &name, int32_t panRange,
    int32_t tiltRange, int16_t typeCode)
{
    ++revision_;
    Fixture f;
    f.name = name;
    f.typeCode = typeCode;
    f.panRange = panRange;
    f.tiltRange = tiltRange;
    f.place.x = x;
    f.place.y = height;
    f.place.z = z;
    fixtures_[id] = f;
}

void KeptScene::setFixtureBodyScale(int16_t id, float sx, float sy, float sz)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->bodyScale = {sx, sy, sz};
}

void KeptScene::setPan(int16_t id, int32_t value)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->pan = value;
}

void KeptScene::setTilt(int16_t id, int32_t value)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->tilt = value;
}

void KeptScene::setIntensity(int16_t id, int16_t level)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->intensity = level;
}

void KeptScene::setShutter(int16_t id, int16_t level)
{
    ++revision_;
    if (Fixture *f = fixture(id)) {
        f->shutter = level;
        f->shutterSet = true;
    }
}

void KeptScene::setBeamAngle(int16_t id, float degrees)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->beamAngle = degrees;
}

void KeptScene::finishFixture(int16_t) { }

void KeptScene::setFixtureColour(int16_t id, int32_t packedColour)
{
    ++revision_;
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
    ++revision_;
    if (Fixture *f = fixture(id))
        f->place.x = v;
}

void KeptScene::setFixtureHeight(int16_t id, float v)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->place.y = v;
}

void KeptScene::setFixtureZ(int16_t id, float v)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->place.z = v;
}

void KeptScene::setFixtureRotX(int16_t id, float degrees)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->place.rotX = degrees;
}

void KeptScene::setFixtureRotY(int16_t id, float degrees)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->place.rotY = degrees;
}

void KeptScene::setFixtureRotZ(int16_t id, float degrees)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->place.rotZ = degrees;
}

void KeptScene::setCameraX(float degrees)
{
    ++revision_;
    camera_[0] = degrees;
}
void KeptScene::setCameraY(float degrees)
{
    ++revision_;
    camera_[1] = degrees;
}
void KeptScene::setCameraZ(float degrees)
{
    ++revision_;
    camera_[2] = degrees;
}
void KeptScene::setRoomDepth(float v)
{
    ++revision_;
    depth_ = v;
}
void KeptScene::setRoomWidth(float v)
{
    ++revision_;
    width_ = v;
}
void KeptScene::setRoomHeight(float v)
{
    ++revision_;
    height_ = v;
}
float KeptScene::roomDepth() const
{
    return depth_;
}
float KeptScene::roomWidth() const
{
    return width_;
}
float KeptScene::roomHeight() const
{
    return height_;
}

QString KeptScene::addObject(
    int16_t id, const SceneObjectLook &look, const QString &modelPath, const QString &name)
{
    ++revision_;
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
    objects_[id] = o;
    if (!o.mesh)
        return QStringLiteral("The model file %1 could not be read: %2. It is drawn as a box.")
            .arg(modelPath, o.modelError);
    return kObjectAdded;
}

void KeptScene::removeObject(int16_t id)
{
    ++revision_;
    objects_.erase(id);
}

void KeptScene::moveObject(int16_t id, const ScenePlacement &place)
{
    ++revision_;
    const auto it = objects_.find(id);
    if (it != objects_.end())
        it->second.look.place = place;
}

void KeptScene::setGoboRotation(int16_t id, float degrees)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->goboRotation = degrees;
}

int32_t KeptScene::registerTexture(const QString &path)
{
    ++revision_;
    textures_.push_back(path);
    return static_cast<int32_t>(textures_.size());
}

void KeptScene::setGobo(int16_t id, int32_t texture)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->gobo = texture;
}

void KeptScene::setBeamQuality(int16_t id, int16_t quality)
{
    ++revision_;
    if (Fixture *f = fixture(id))
        f->beamQuality = quality;
}

void KeptScene::setSurfaceTexture(SceneSurface surface, int32_t texture)
{
    ++revision_;
    surfaces_[static_cast<int>(surface)] = texture;
}

void KeptScene::setShadows(bool on)
{
    ++revision_;
    shadows_ = on;
}
void KeptScene::refresh()
{
    ++revision_;
    ++refreshes_;
}
void KeptScene::toggleNavigation()
{
    ++revision_;
    walking_ = !walking_;
}

} // namespace quill

#pragma once

#include "platform/model/Visualiser.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quill {
namespace scene {
struct Mesh;
}

// What a scene holds and a frame is drawn from, as plain values: a copy of it is cheap
// (the names, paths and models are shared), so the view's worker draws from a copy while
// the GUI thread goes on changing the scene.
struct SceneState {
    using ShutterOpening = Visualiser::ShutterOpening;
    struct Fixture {
        QString name;
        int16_t typeCode = 0;
        int32_t panRange = 0;
        int32_t tiltRange = 0;
        ScenePlacement place;
        std::array<float, 3> bodyScale {1, 1, 1};
        int32_t pan = 0;
        int32_t tilt = 0;
        int16_t intensity = 0;
        int16_t shutter = 0;
        // Until the scene is given a shutter level the fixture has none, and its beam is open.
        bool shutterSet = false;
        float beamAngle = 0;
        int32_t colour = 0xFFFFFF;
        int32_t gobo = Visualiser::kOpenBeam;
        float goboRotation = 0;
        int16_t beamQuality = 6;
        // The shutter's named ranges; none: the level is the opening.
        std::shared_ptr<const ShutterOpening> shutterOpening;
    };
    struct Pixel {
        float x = 0;
        float y = 0; // the middle's height above the floor
        float z = 0;
        float size = 0.5f;
        int32_t colour = 0;
    };
    struct Object {
        SceneObjectLook look;
        QString modelPath;
        QString name;
        // The model read from its file; none when the file could not be read (modelError
        // says why), and the object is drawn as a box.
        std::shared_ptr<const scene::Mesh> mesh;
        QString modelError;
    };

    std::map<int16_t, Fixture> fixtures;
    std::map<int16_t, Object> objects;
    std::map<int16_t, Pixel> pixels;
    QStringList textures;
    std::array<int32_t, 6> surfaces {};
    std::array<float, 3> camera {};
    // The room as the desk sent it; a side of 0 or less (none sent yet) is as long as what
    // stands in the room needs (SceneRenderer::room).
    float depth = 0;
    float width = 0;
    float height = 0;
    bool shadows = false;
    bool walking = false;
    // Grows with every change of the scene: a view redraws when it moved.
    uint64_t revision = 0;

    int32_t surfaceTexture(SceneSurface s) const { return surfaces[static_cast<size_t>(s)]; }
};

// One live value the output gave the scene (what the desk's levels move every tick): a
// copy of the scene made before it is brought up to date by applying these, in order,
// without copying the scene again.
struct SceneChange {
    enum class What : uint8_t {
        Pan,
        Tilt,
        Intensity,
        Shutter,
        BeamAngle,
        Colour,
        Gobo,
        GoboRotation,
        BeamQuality,
        PixelColour,
        CameraX,
        CameraY,
        CameraZ,
    };
    What what = What::Pan;
    int16_t id = 0;
    // The value; a float's bits for the angles.
    int32_t value = 0;

    void applyTo(SceneState &scene) const;
};

// A scene that keeps every value it is given: what reads answer, what the window edits,
// and the state the window's view draws (SceneRenderer). Fixtures and objects are kept by
// id; object models are read from their .3DS files when they are added.
class KeptScene : public Visualiser {
    Q_OBJECT
public:
    using Fixture = SceneState::Fixture;
    using Object = SceneState::Object;
    using Pixel = SceneState::Pixel;

    void clear() override;
    void prepareCamera() override;
    void addFixture(int16_t id, float x, float height, float z, const QString &name, int32_t panRange,
        int32_t tiltRange, int16_t typeCode) override;
    void setFixtureBodyScale(int16_t id, float sx, float sy, float sz) override;
    void setPan(int16_t id, int32_t value) override;
    void setTilt(int16_t id, int32_t value) override;
    void setIntensity(int16_t id, int16_t level) override;
    void setShutter(int16_t id, int16_t level) override;
    void setBeamAngle(int16_t id, float degrees) override;
    void finishFixture(int16_t id) override;
    void setFixtureColour(int16_t id, int32_t packedColour) override;
    float fixtureX(int16_t id) const override;
    float fixtureHeight(int16_t id) const override;
    float fixtureZ(int16_t id) const override;
    float fixtureRotX(int16_t id) const override;
    float fixtureRotY(int16_t id) const override;
    float fixtureRotZ(int16_t id) const override;
    void setFixtureX(int16_t id, float v) override;
    void setFixtureHeight(int16_t id, float v) override;
    void setFixtureZ(int16_t id, float v) override;
    void setFixtureRotX(int16_t id, float degrees) override;
    void setFixtureRotY(int16_t id, float degrees) override;
    void setFixtureRotZ(int16_t id, float degrees) override;
    void setCameraX(float degrees) override;
    void setCameraY(float degrees) override;
    void setCameraZ(float degrees) override;
    void setRoomDepth(float v) override;
    void setRoomWidth(float v) override;
    void setRoomHeight(float v) override;
    float roomDepth() const override;
    float roomWidth() const override;
    float roomHeight() const override;
    // A missing model file adds nothing and says so. A file that is there but cannot be
    // read as a 3DS model adds the object as a box and says why (kObjectAdded otherwise).
    QString addObject(
        int16_t id, const SceneObjectLook &look, const QString &modelPath, const QString &name) override;
    void removeObject(int16_t id) override;
    void moveObject(int16_t id, const ScenePlacement &place) override;
    void setGoboRotation(int16_t id, float degrees) override;
    int32_t registerTexture(const QString &path) override;
    void setGobo(int16_t id, int32_t texture) override;
    void setBeamQuality(int16_t id, int16_t quality) override;
    void setSurfaceTexture(SceneSurface surface, int32_t texture) override;
    void setShadows(bool on) override;
    void refresh() override;
    void toggleNavigation() override;
    void setShutterOpening(int16_t id, const ShutterOpening &opening) override;
    void addPixel(int16_t id, float x, float height, float z, float size) override;
    void setPixelColour(int16_t id, int32_t packedColour) override;

    // --- what the scene holds ---
    const SceneState &state() const { return s_; }
    const std::map<int16_t, Fixture> &fixtures() const { return s_.fixtures; }
    const std::map<int16_t, Object> &objects() const { return s_.objects; }
    const std::map<int16_t, Pixel> &pixels() const { return s_.pixels; }
    const QStringList &textures() const { return s_.textures; }
    int32_t surfaceTexture(SceneSurface s) const { return s_.surfaceTexture(s); }
    std::array<float, 3> camera() const { return s_.camera; }
    bool shadows() const { return s_.shadows; }
    bool walking() const { return s_.walking; }
    int refreshCount() const { return refreshes_; }
    uint64_t revision() const { return s_.revision; }

    // What a drawing copy of the scene needs. The layout changes with every change that is
    // no live value (a fixture or object added, moved or removed, a texture, the room): a
    // copy of another layout is made anew. The live values changed since the last take
    // come as they stand now, each once however often it changed.
    uint64_t layout() const { return layout_; }
    std::vector<SceneChange> takeChanges();

protected:
    // Operations on an id the scene does not hold change nothing.
    Fixture *fixture(int16_t id);
    const Fixture *fixture(int16_t id) const;
    float placeOf(int16_t id, float ScenePlacement::*part) const;
    void setPlace(int16_t id, float ScenePlacement::*part, float value);

private:
    static uint64_t newLayout();
    void changeLayout();
    void note(SceneChange::What what, int16_t id);
    void forgetChanges();
    Fixture *indexed(int16_t id);

    SceneState s_;
    int refreshes_ = 0;
    uint64_t layout_ = newLayout();
    // The live values changed since the last take: per fixture a bit for each kind, and
    // the fixtures and pixels in the order they first changed.
    std::vector<uint16_t> fixtureChanges_;
    std::vector<int16_t> fixturesChanged_;
    std::vector<bool> pixelChanges_;
    std::vector<int16_t> pixelsChanged_;
    uint8_t cameraChanges_ = 0;
    // The fixtures by id (none below 0), for the live values of every tick.
    std::vector<Fixture *> byId_;
    // Models read once per scene build, by file path.
    struct ModelRead {
        std::shared_ptr<const scene::Mesh> mesh;
        QString error;
    };
    std::map<QString, ModelRead> meshes_;
};

} // namespace quill

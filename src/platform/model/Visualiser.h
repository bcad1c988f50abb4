#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace quill {

// A fixture's or an object's place in the scene: position in scene units, rotations in
// degrees. What the picked events carry.
struct ScenePlacement {
    float x = 0;
    float y = 0; // the height above the floor
    float z = 0;
    float rotX = 0;
    float rotY = 0;
    float rotZ = 0;
    bool operator==(const ScenePlacement &) const = default;
};

// An object as the scene adds it: its placement, its size factor along each axis (what
// the build computes from the stored percent) and its colour as three parts 0..1.
struct SceneObjectLook {
    ScenePlacement place;
    float sizeX = 1;
    float sizeY = 1;
    float sizeZ = 1;
    float red = 0;
    float green = 0;
    float blue = 0;
};

// The room's six surfaces, numbered as the scene addresses them.
enum class SceneSurface : int {
    LeftWall = 0,
    RightWall = 1,
    Ceiling = 2,
    Floor = 3,
    FrontWall = 4,
    BackWall = 5
};

// The 3-D scene the visualiser window drives: one named method per operation the desk
// uses, the operation's number beside it. Ids are a fixture number or an object's
// 1-based position in the show's object list (kPreviewObjectId is the insert preview).
// Values read back are the scene's current ones; ids stay valid until the scene is
// rebuilt; texture numbers follow the order of registration, from 1. Everything runs on
// the GUI thread; nothing here may block or wait for another thread.
class Visualiser : public QObject {
    Q_OBJECT
public:
    static constexpr int16_t kPreviewObjectId = 32000;
    // The fixture types' codes of the scene.
    static constexpr int16_t kMovingYoke = 1;
    static constexpr int16_t kMiniMac = 2;
    static constexpr int16_t kStaticFixture = 3;
    static constexpr int16_t kMovingMirror = 5;
    // Gobo textures 0 and 1 are no texture and the open beam.
    static constexpr int32_t kNoGobo = 0;
    static constexpr int32_t kOpenBeam = 1;

    ~Visualiser() override = default;

    // An empty scene, as a freshly loaded control is: every window load builds on one.
    virtual void clear() = 0;
    virtual void prepareCamera() = 0; // 3, before the camera angles
    // 4: a fixture at x, height, z, with its pan and tilt ranges in degrees and type code.
    virtual void addFixture(int16_t id, float x, float height, float z, const QString &name, int32_t panRange,
        int32_t tiltRange, int16_t typeCode)
        = 0;
    virtual void setFixtureBodyScale(int16_t id, float sx, float sy, float sz) = 0; // 7
    virtual void setPan(int16_t id, int32_t value) = 0; // 8, 0..65025
    virtual void setTilt(int16_t id, int32_t value) = 0; // 10, 0..65025
    virtual void setIntensity(int16_t id, int16_t level) = 0; // 12, 0..255
    virtual void setShutter(int16_t id, int16_t level) = 0; // 16, 0..255
    virtual void setBeamAngle(int16_t id, float degrees) = 0; // 18
    virtual void finishFixture(int16_t id) = 0; // 20, after a fixture's set-up
    virtual void setFixtureColour(int16_t id, int32_t packedColour) = 0; // 23, r + 256 g + 65536 b
    virtual float fixtureX(int16_t id) const = 0; // 25
    virtual float fixtureHeight(int16_t id) const = 0; // 26
    virtual float fixtureZ(int16_t id) const = 0; // 27
    virtual float fixtureRotX(int16_t id) const = 0; // 28
    virtual float fixtureRotY(int16_t id) const = 0; // 29
    virtual float fixtureRotZ(int16_t id) const = 0; // 30
    virtual void setFixtureX(int16_t id, float v) = 0; // 31
    virtual void setFixtureHeight(int16_t id, float v) = 0; // 32
    virtual void setFixtureZ(int16_t id, float v) = 0; // 33
    virtual void setFixtureRotX(int16_t id, float degrees) = 0; // 34
    virtual void setFixtureRotY(int16_t id, float degrees) = 0; // 35
    virtual void setFixtureRotZ(int16_t id, float degrees) = 0; // 36
    virtual void setCameraX(float degrees) = 0; // 37
    virtual void setCameraY(float degrees) = 0; // 38
    virtual void setCameraZ(float degrees) = 0; // 39
    virtual void setRoomDepth(float v) = 0; // 40
    virtual void setRoomWidth(float v) = 0; // 41
    virtual void setRoomHeight(float v) = 0; // 42
    virtual float roomDepth() const = 0; // 43
    virtual float roomWidth() const = 0; // 44
    virtual float roomHeight() const = 0; // 45
    // 46: returns kObjectAdded, or a message for the operator when the model was not added.
    virtual QString addObject(
        int16_t id, const SceneObjectLook &look, const QString &modelPath, const QString &name)
        = 0;
    virtual void removeObject(int16_t id) = 0; // 50
    virtual void moveObject(int16_t id, const ScenePlacement &place) = 0; // 51
    virtual void setGoboRotation(int16_t id, float degrees) = 0; // 52
    virtual int32_t registerTexture(const QString &path) = 0; // 53, returns its number
    virtual void setGobo(int16_t id, int32_t texture) = 0; // 54
    virtual void setBeamQuality(int16_t id, int16_t quality) = 0; // 55: 6, 8 or 18
    virtual void setSurfaceTexture(SceneSurface surface, int32_t texture) = 0; // 56
    virtual void setShadows(bool on) = 0; // 57
    virtual void refresh() = 0;
    // The scene's own navigation mode (walk through the room or turn it), toggled.
    virtual void toggleNavigation() = 0;

    // How far a fixture's shutter opens at each of its levels (0 closed .. 255 open), read
    // from the named ranges of its channel; without it the level itself is the opening.
    using ShutterOpening = std::array<uint8_t, 256>;
    virtual void setShutterOpening(int16_t, const ShutterOpening &) { }
    // A cell of a pixel matrix: a square of side `size` standing upright with its middle
    // at (x, height, z), facing the front wall; lit in its colour (0 is dark).
    virtual void addPixel(int16_t, float, float, float, float) { }
    virtual void setPixelColour(int16_t, int32_t) { }

signals:
    void fixturePicked(const quill::ScenePlacement &place, int16_t id);
    void objectPicked(const quill::ScenePlacement &place, int16_t id);
};

inline const QString kObjectAdded = QStringLiteral("Success!");

// The desk's one visualiser scene: by default a scene that keeps its values (KeptScene),
// which the visualiser window's view draws in 3-D; tests install a recording one.
Visualiser &visualiser();
void installVisualiser(std::unique_ptr<Visualiser> scene);

} // namespace quill

#pragma once

#include "core/clsThreeDObject.h"
#include "fixtures/model/ClsFixture.h"
#include "platform/model/Visualiser.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace quill {

struct DeskState;

// The scene as one build of it made it: the textures in the order they were registered
// (position n - 1 is texture n) and the fixtures it added, in fixture order. The read-back
// and the live push cover these fixtures only.
struct SceneBuild {
    QStringList textures;
    std::vector<int16_t> added;
    // The pixel-matrix cells it added as lit squares, in fixture order.
    std::vector<int16_t> pixels;
    // What failed while the textures were registered (empty when nothing did); the build
    // goes on with the fixtures.
    QString textureError;
    // Objects whose model the scene refused, with its message, by object id.
    std::vector<std::pair<int16_t, QString>> objectErrors;
};

namespace scene {

// The fixture's floor position comes from its layout icon: x from the icon's left edge
// measured from the middle of a reference screen 1,920 pixels wide. One width for both
// directions keeps a show's rig in place whatever monitor the desk runs on.
inline constexpr int32_t kHalfScreenTwips = 1920 * 15 / 2;
// The scene holds a fixture's rotation about x this far above the desk's value.
inline constexpr double kRotXOffset = 0.03;
inline constexpr float kDefaultHeight = 15;
inline constexpr float kDefaultBeamAngle = 16;

int16_t fixtureTypeCode(const QString &fixtureType);
// How far the shutter on the profile's channel (1-based within the fixture) opens at each
// level: a level inside a range named "closed" (or "close", "blackout") is shut, one inside
// any other named range ("open", "strobe ...") is open; a level no named range covers is
// open above 0, as the fixture layout shows it.
Visualiser::ShutterOpening shutterOpening(const ClsFixture &profile, int channel);
// The side of a pixel-matrix cell in the scene, and the height of a matrix's lowest row.
inline constexpr float kPixelSize = 0.5f;
inline constexpr float kPixelsAbove = 1;
// The size factor a scale in percent gives (100 = as loaded); none for a scale of 0 or
// less, which would divide by zero.
std::optional<float> sizeOfScale(float percent);
// An object as the scene adds it; a stored scale of 0 or less is taken as 100.
SceneObjectLook objectLook(const clsThreeDObject &object);
// The texture registered for the open beam, and the gobo image of a value range.
QString openBeamTexture();
QString goboTexture(const QString &rangeName);

// The whole scene from the show's tables: textures, fixtures, objects, surfaces.
SceneBuild build(DeskState &desk, Visualiser &v);
void registerTextures(DeskState &desk, Visualiser &v, SceneBuild &out);
void addFixtures(DeskState &desk, Visualiser &v, SceneBuild &out);
// The pixel matrices as walls of cells standing behind the rig, each matrix (by name) beside
// the one before, its first row at the top.
void addPixels(const DeskState &desk, Visualiser &v, SceneBuild &out);
void addObjects(const DeskState &desk, Visualiser &v, SceneBuild &out);
void assignSurfaceTextures(Visualiser &v, const SceneBuild &built);
// Sends the room (height, width, depth in that order) and keeps it as the show's room.
void changeRoomSize(DeskState &desk, Visualiser &v, float height, float width, float depth);

// The placement of the fixtures the build added, back into the patch tables.
void readBackRotations(DeskState &desk, const Visualiser &v, const SceneBuild &built);
void readBackPositions(DeskState &desk, const Visualiser &v, const SceneBuild &built);
void readBack(DeskState &desk, const Visualiser &v, const SceneBuild &built);

} // namespace scene
} // namespace quill

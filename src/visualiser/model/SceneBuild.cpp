/*
 * Builds the visualiser's scene from the show's tables and writes fixture placements back into
 * them. build runs the steps in a fixed order and gathers their results in one SceneBuild:
 * addPixels places its walls by the fixtures addFixtures listed, and assignSurfaceTextures counts
 * back from the end of the list registerTextures filled. The read-back functions go through the
 * same list of fixtures and invert the scaling of addFixtures, so the two sides must change
 * together. A texture error or a refused object is recorded in the SceneBuild and the build goes
 * on.
 */
#include "visualiser/model/SceneBuild.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"

#include <algorithm>
#include <array>

namespace quill::scene {
namespace {

bool isMatrixCell(const DeskState &desk, int f)
{
    return desk.fixtureMatrixFlag[f] == QStringLiteral("YesMatrix");
}

QString surfaceTexture(const QString &stored)
{
    // Anything that does not end in ".bmp", an empty string included, falls to the generic image,
    // so a surface without a picture of its own still takes its place in the texture order.
    if (stored.right(4).toLower() == QStringLiteral(".bmp"))
        return paths::toNative(stored);
    return paths::inProgramFolder(QStringLiteral("\\3dObjects\\Wall Textures\\Generic.bmp"));
}

int32_t roundedProduct(double v, double factor)
{
    return basic::clng(v * factor);
}

} // namespace

// The match is exact, case included; a type that no test names, an empty one too, counts as a
// moving mirror.
int16_t fixtureTypeCode(const QString &t)
{
    if (t == QStringLiteral("Moving Yoke"))
        return Visualiser::kMovingYoke;
    if (t == QStringLiteral("Mini Mac"))
        return Visualiser::kMiniMac;
    static const std::array<QString, 7> kStatic {QStringLiteral("Par 64"), QStringLiteral("Strobe"),
        QStringLiteral("Color Changer"), QStringLiteral("Fog Machine"), QStringLiteral("Other"),
        QStringLiteral("LED"), QStringLiteral("Laser")};
    for (const QString &s : kStatic)
        if (t == s)
            return Visualiser::kStaticFixture;
    return Visualiser::kMovingMirror;
}

Visualiser::ShutterOpening shutterOpening(const ClsFixture &p, int channel)
{
    Visualiser::ShutterOpening opening {};
    // Level 0 keeps the 0 it was initialised with, so a channel without named ranges is shut at 0
    // and open from 1 up.
    for (size_t level = 1; level < opening.size(); ++level)
        opening[level] = 255;
    // The ranges of a channel stand one slot further on than its number, so the last slot limits
    // channel + 1, not channel.
    if (channel < 1 || channel + 1 > ClsFixture::kNameSlots)
        return opening;
    // The first range that names a level decides it.
    for (int r = ClsFixture::kRanges; r >= 1; --r) {
        // Running from the last range to the first lets the lower-numbered one overwrite. With
        // range 1 "closed" over 0 to 20 and range 2 "open" over 10 to 255, levels 10 to 20 are
        // first set to 255 and then to 0.
        const QString name = p.properties(r, channel + 1).trimmed().toLower();
        if (name.isEmpty())
            continue;
        const bool shut = name.contains(QStringLiteral("close")) || name.contains(QStringLiteral("blackout"));
        // The clamp keeps the index inside the table whatever the profile holds; a range whose
        // start lies above its end sets no level.
        const int from = std::clamp<int>(p.from(r, channel + 1), 0, 255);
        const int too = std::clamp<int>(p.too(r, channel + 1), 0, 255);
        for (int level = from; level <= too; ++level)
            opening[size_t(level)] = shut ? 0 : 255;
    }
    return opening;
}

std::optional<float> sizeOfScale(float percent)
{
    // Written as a negation so that a scale that is not a number is turned away too.
    if (!(percent > 0))
        return std::nullopt;
    // The factor runs against the scale: 100 gives 33.3 and 200 gives 16.65.
    return static_cast<float>(33.3 / percent * 100);
}

SceneObjectLook objectLook(const clsThreeDObject &o)
{
    SceneObjectLook look;
    look.place = {o.x, o.Y, o.z, o.xRotation, o.yRotation, o.zRotation};
    const float asLoaded = *sizeOfScale(100);
    look.sizeX = sizeOfScale(o.ScaleX).value_or(asLoaded);
    look.sizeY = sizeOfScale(o.ScaleY).value_or(asLoaded);
    look.sizeZ = sizeOfScale(o.Scalez).value_or(asLoaded);
    // The colour is packed with red in the lowest byte, then green, then blue. 33023 (0x0080FF)
    // gives red 255 / 255 = 1, green 128 / 255 = about 0.5 and blue 0.
    const int32_t c = o.ObjectColor;
    look.red = static_cast<float>(basic::mod(c, 256)) / 255.0f;
    look.green = static_cast<float>(basic::mod(basic::roundHalfEven((c & 0xFF00) / 256.0), 256)) / 255.0f;
    look.blue = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    return look;
}

QString openBeamTexture()
{
    return paths::inProgramFolder(QStringLiteral("\\images\\circle.bmp"));
}

QString goboTexture(const QString &rangeName)
{
    return paths::inProgramFolder(QStringLiteral("\\images\\") + rangeName);
}

// Texture numbers are places in this order: the open beam is 1, the gobos follow by profile,
// channel and range, and the six surfaces come last. An image named by several ranges is
// registered once for each of them.
void registerTextures(DeskState &desk, Visualiser &v, SceneBuild &out)
{
    const auto add = [&](const QString &path) {
        // Registering comes before listing, so a path whose registration throws does not enter the
        // list and shift the numbers after it.
        v.registerTexture(path);
        out.textures.push_back(path);
    };
    try {
        add(openBeamTexture());
        for (int slot = 1; slot <= std::min(desk.profileCount, desk.profileSlotCount()); ++slot) {
            const ClsFixture &p = desk.profile(slot);
            for (int n = 1; n <= p.ChannelsUsed && n + 1 <= ClsFixture::kNameSlots; ++n) {
                if (p.Channel_prop(n).trimmed() != QStringLiteral("gobo"))
                    continue;
                for (int r = 1; r <= ClsFixture::kRanges; ++r) {
                    const QString name = p.properties(r, n + 1);
                    const QString tail = name.right(3).toLower();
                    if (tail == QStringLiteral("ico") || tail == QStringLiteral("bmp"))
                        add(goboTexture(name));
                }
            }
        }
        const clsWallTextures &w = desk.wallImages();
        // assignSurfaceTextures relies on this order, ceiling first and floor last; change both
        // together.
        for (const QString *s : {&w.ceiling, &w.rightWall, &w.leftWall, &w.backWall, &w.frontWall, &w.floor})
            add(surfaceTexture(*s));
    } catch (const DeskError &e) {
        // The first error ends the registration; what was listed before it stays in the list.
        out.textureError = e.description();
    }
}

void addFixtures(DeskState &desk, Visualiser &v, SceneBuild &out)
{
    bool added = false;
    // Counted wider than the fixture numbers: at the largest rig a 16-bit count would wrap
    // before it passed the last fixture.
    for (int32_t i = 1; i <= desk.fixtureCount; ++i) {
        // Matrix cells are left to addPixels. The slot is checked here because desk.profile is
        // called with it next.
        if (isMatrixCell(desk, i) || desk.fixtureProfileSlot[i] <= 0
            || desk.fixtureProfileSlot[i] > desk.profileSlotCount())
            continue;
        const ClsFixture &p = desk.profile(desk.fixtureProfileSlot[i]);
        const float beam = p.beamAngle() == 0 ? kDefaultBeamAngle : static_cast<float>(p.beamAngle());
        float height = static_cast<float>(desk.fixtureSceneHeight[i] / 100.0);
        if (height == 0)
            height = kDefaultHeight;
        // 700 twips make one scene unit across, and 200 icon units make one in depth. An icon at
        // left 20000 gives (20000 - 14400) / 700 - 8 = 0, and one at top 1600 gives 1600 / 200 - 8
        // = 0. readBackPositions holds the inverse.
        const float x = static_cast<float>((desk.fixtureIconLeft[i] - kHalfScreenTwips) / 700.0 - 8);
        const float z = static_cast<float>(desk.fixtureIconTop[i] / 200.0 - 8);
        const int16_t type = fixtureTypeCode(p.fixtureType());
        v.addFixture(i, x, height, z, QStringLiteral("fixture%1").arg(i), p.panRange(), p.tiltRange(), type);
        const float body = p.fixtureType() == QStringLiteral("Par 64") ? 1.0f : 0.5f;
        v.setFixtureBodyScale(i, body, body, body);
        v.setBeamAngle(i, beam);
        v.setGobo(i, Visualiser::kOpenBeam);
        v.setFixtureRotX(i, static_cast<float>(desk.fixtureSceneRotX[i] / 100.0 + kRotXOffset));
        v.setFixtureRotY(i, static_cast<float>(desk.fixtureSceneRotY[i] / 100.0));
        v.setFixtureRotZ(i, static_cast<float>(desk.fixtureSceneRotZ[i] / 100.0));
        v.finishFixture(i);
        if (const int d = desk.fixtureDimmerChannel[i]; d > 0 && d <= desk.channelCount)
            v.setIntensity(i, static_cast<int16_t>(desk.dmxLevels[d]));
        if (const int s = desk.fixtureShutterChannel[i]; s > 0 && s <= desk.channelCount) {
            // The absolute channel becomes one counted from 1 within the fixture: start 101 and
            // shutter 105 give 5.
            v.setShutterOpening(i, shutterOpening(p, s - desk.fixtureStartChannel[i] + 1));
            v.setShutter(i, static_cast<int16_t>(desk.dmxLevels[s]));
        }
        out.added.push_back(i);
        added = true;
    }
    // A show that never had a room (all 0, as a new show has) keeps the scene's own room
    // rather than shrinking it to nothing. Once for the whole rig: each change of the room
    // refreshes the scene.
    const auto &room = desk.sceneRoomSize;
    // The room is stored as width, height, depth but changeRoomSize takes the height first, hence
    // index 1 before 0.
    if (added && room[0] > 0 && room[1] > 0 && room[2] > 0)
        changeRoomSize(desk, v, room[1], room[0], room[2]);
}

// Works in two passes: the first finds the matrices and their sizes, the second places the cells.
// A cell's place depends on the full size of its matrix and on the width of them all, so none can
// be placed before every fixture has been seen.
void addPixels(const DeskState &desk, Visualiser &v, SceneBuild &out)
{
    // The matrices stand behind the rig the build placed, across its middle.
    float left = 1e30f, right = -1e30f, back = 1e30f;
    for (const int16_t i : out.added) {
        left = std::min(left, v.fixtureX(i));
        right = std::max(right, v.fixtureX(i));
        back = std::min(back, v.fixtureZ(i));
    }
    // Without fixtures the walls centre on 0; otherwise they stand 2 units behind the fixture with
    // the smallest z.
    if (out.added.empty())
        left = right = back = 0;
    else
        back -= 2;
    struct Matrix {
        QString name;
        int32_t columns = 0, rows = 0;
    };
    std::vector<Matrix> matrices;
    std::vector<std::pair<int16_t, size_t>> cells;
    for (int32_t i = 1; i <= desk.fixtureCount; ++i) {
        if (!isMatrixCell(desk, i) || desk.fixtureMatrixX[i] < 1 || desk.fixtureMatrixY[i] < 1)
            continue;
        const QString &name = desk.fixtureLayer[i];
        size_t m = 0;
        // Cells with the same layer name form one matrix, and matrices keep the order in which
        // their names first appear. Cells remember the index, which stays good while the vector
        // grows.
        while (m < matrices.size() && matrices[m].name != name)
            ++m;
        if (m == matrices.size())
            matrices.push_back({name, 0, 0});
        matrices[m].columns = std::max(matrices[m].columns, desk.fixtureMatrixX[i]);
        matrices[m].rows = std::max(matrices[m].rows, desk.fixtureMatrixY[i]);
        cells.emplace_back(i, m);
    }
    constexpr float kGap = 1;
    // Starting at minus one gap cancels the gap added after the last matrix. Matrices of 4 and 6
    // columns give -1 + 3 + 4 = 6, and around a middle of 0 they start at -3 and 0.
    float width = -kGap;
    for (const Matrix &m : matrices)
        width += float(m.columns) * kPixelSize + kGap;
    std::vector<float> starts;
    float at = (left + right) / 2 - width / 2;
    for (const Matrix &m : matrices) {
        starts.push_back(at);
        at += float(m.columns) * kPixelSize + kGap;
    }
    for (const auto &[i, m] : cells) {
        const float x = starts[m] + (float(desk.fixtureMatrixX[i]) - 0.5f) * kPixelSize;
        // Rows count downwards while y grows upwards. In a matrix of 8 rows, row 1 lies at 1 + 7.5
        // * 0.5 = 4.75 and row 8 at 1 + 0.5 * 0.5 = 1.25.
        const float y = kPixelsAbove + (float(matrices[m].rows - desk.fixtureMatrixY[i]) + 0.5f) * kPixelSize;
        v.addPixel(i, x, y, back, kPixelSize);
        out.pixels.push_back(i);
    }
}

void addObjects(const DeskState &desk, Visualiser &v, SceneBuild &out)
{
    for (size_t n = 0; n < desk.objectList.size(); ++n) {
        const clsThreeDObject &o = desk.objectList[n];
        // The id is the object's place in the list counted from 1, and objectErrors refers to it
        // by this number.
        const auto id = static_cast<int16_t>(n + 1);
        const QString answer = v.addObject(id, objectLook(o), paths::inProgramFolder(o.fileNamePath),
            o.fileNamePath + QLatin1Char(' ') + QString::number(id));
        // Any answer but kObjectAdded is kept as the error message, and the loop goes on to the
        // next object.
        if (answer != kObjectAdded)
            out.objectErrors.emplace_back(id, answer);
    }
}

void assignSurfaceTextures(Visualiser &v, const SceneBuild &built)
{
    const auto n = static_cast<int32_t>(built.textures.size());
    if (n < 6)
        return; // the registration failed before the surfaces
    // Texture numbers count from 1, so n is the last one registered. With 10 textures the ceiling
    // gets 5, the right wall 6, the left wall 7, the back wall 8, the front wall 9 and the floor
    // 10.
    v.setSurfaceTexture(SceneSurface::LeftWall, n - 3);
    v.setSurfaceTexture(SceneSurface::RightWall, n - 4);
    v.setSurfaceTexture(SceneSurface::Ceiling, n - 5);
    v.setSurfaceTexture(SceneSurface::Floor, n);
    v.setSurfaceTexture(SceneSurface::FrontWall, n - 1);
    v.setSurfaceTexture(SceneSurface::BackWall, n - 2);
}

void changeRoomSize(DeskState &desk, Visualiser &v, float height, float width, float depth)
{
    v.setRoomHeight(height);
    v.setRoomWidth(width);
    v.setRoomDepth(depth);
    desk.sceneRoomSize = {width, height, depth};
    // Refreshing once after all three sizes spares the scene a refresh for each of them.
    v.refresh();
}

SceneBuild build(DeskState &desk, Visualiser &v)
{
    SceneBuild out;
    registerTextures(desk, v, out);
    addFixtures(desk, v, out);
    addPixels(desk, v, out);
    addObjects(desk, v, out);
    assignSurfaceTextures(v, out);
    return out;
}

void readBackRotations(DeskState &desk, const Visualiser &v, const SceneBuild &built)
{
    for (const int16_t i : built.added) {
        // The offset comes off before the scaling to hundredths, so a scene value of 45.03 is
        // stored as 4500 and does not creep up with each build and read-back.
        desk.fixtureSceneRotX[i] = roundedProduct(static_cast<double>(v.fixtureRotX(i)) - kRotXOffset, 100);
        desk.fixtureSceneRotY[i] = roundedProduct(v.fixtureRotY(i), 100);
        desk.fixtureSceneRotZ[i] = roundedProduct(v.fixtureRotZ(i), 100);
    }
}

void readBackPositions(DeskState &desk, const Visualiser &v, const SceneBuild &built)
{
    for (const int16_t i : built.added) {
        // Solves the formula of addFixtures for the icon: 8 units of 700 are the 5600, and 8 of
        // 200 the 1600 below. An x of 1.5 gives 14400 + 1050 + 5600 = 21050.
        desk.fixtureIconLeft[i] = kHalfScreenTwips + basic::clng(roundedProduct(v.fixtureX(i), 700) + 5600.0);
        desk.fixtureIconTop[i] = basic::clng(roundedProduct(v.fixtureZ(i), 200) + 1600.0);
        // A height stored as 0 was built at kDefaultHeight, so unless it was changed in the scene
        // it comes back as 1500.
        desk.fixtureSceneHeight[i] = roundedProduct(v.fixtureHeight(i), 100);
    }
}

void readBack(DeskState &desk, const Visualiser &v, const SceneBuild &built)
{
    readBackRotations(desk, v, built);
    readBackPositions(desk, v, built);
}

} // namespace quill::scene

// The pictures the 3-D view's worker paints, against pictures kept from a plain painting of
// every primitive (tests/golden/visualiser/frame-*.png): a rig of moving heads with gobos,
// colours, objects and their shadows, at the normal and the high beam quality, walked
// through, and rigs of dimmers stacked at one place and spread over the floor. Each rig is
// drawn as a sequence (levels and aims changing, a light put out, the camera turned) by one
// worker, so that what it keeps from frame to frame is in play, and every frame must come
// out as the kept one.
#include "visualiser/SceneFrameWorker.h"
#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneBuild.h"

#include "support/SceneRigs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quill {
namespace {

using test::fadeDimmers;
using test::hangDimmers;
using test::writeChecks;

constexpr int kWidth = 480;
constexpr int kHeight = 270;

void textureTheRoom(KeptScene &s, const QTemporaryDir &dir)
{
    const int32_t wall = s.registerTexture(
        writeChecks(dir, QStringLiteral("wall.bmp"), qRgb(120, 60, 40), qRgb(90, 90, 90)));
    for (int surface = 0; surface < 6; ++surface)
        s.setSurfaceTexture(static_cast<SceneSurface>(surface), wall);
}

// Eight heads in two rows over two boxes, each with a gobo and its own colour.
void hangHeads(KeptScene &s, const QTemporaryDir &dir, int16_t quality)
{
    s.clear();
    s.setRoomWidth(16);
    s.setRoomHeight(8);
    s.setRoomDepth(12);
    s.registerTexture(
        writeChecks(dir, QStringLiteral("circle.bmp"), qRgb(255, 255, 255), qRgb(255, 255, 255)));
    s.registerTexture(writeChecks(dir, QStringLiteral("gobo.bmp"), qRgb(255, 255, 255), qRgb(0, 0, 0)));
    textureTheRoom(s, dir);
    for (int i = 0; i < 8; ++i) {
        const auto id = static_cast<int16_t>(i + 1);
        s.addFixture(id, -5.25f + 3.0f * float(i % 4), 7, i < 4 ? -2.0f : 2.0f,
            QStringLiteral("fixture%1").arg(id), 540, 270, Visualiser::kMovingYoke);
        s.setBeamAngle(id, 12 + 4 * float(i % 3));
        s.setIntensity(id, static_cast<int16_t>(120 + 15 * i));
        s.setBeamQuality(id, quality);
        s.setGobo(id, i % 2 ? 2 : 1);
        s.setFixtureColour(id, (0xFF << (8 * (i % 3))) | 0x202020);
        s.setPan(id, 65025 / 2 + (i - 4) * 2500);
        s.setTilt(id, 65025 / 2 + (i % 4) * 2000);
    }
    QFile box(dir.filePath(QStringLiteral("box.3ds")));
    EXPECT_TRUE(box.open(QIODevice::WriteOnly));
    box.write("not a model");
    box.close();
    for (int i = 0; i < 2; ++i) {
        SceneObjectLook look;
        look.place = {-3 + 6 * float(i), 0.5f, 0, 0, 30 * float(i), 0};
        look.red = 0.6f;
        look.green = 0.6f;
        look.blue = 0.7f;
        look.sizeX = look.sizeZ = 33.3f / 1.5f; // 1.5 units a side, 1 high
        look.sizeY = 33.3f;
        s.addObject(static_cast<int16_t>(i + 1), look, dir.filePath(QStringLiteral("box.3ds")), QString());
    }
    s.setShadows(true);
    s.setCameraX(15);
    s.setCameraY(10);
    s.setCameraZ(10);
}

void moveHeads(KeptScene &s, int step)
{
    for (int i = 0; i < 8; ++i) {
        const auto id = static_cast<int16_t>(i + 1);
        s.setPan(id, 65025 / 2 + (i - 4) * 2500 + step * 3100 * (i % 2 ? 1 : -1));
        s.setTilt(id, 65025 / 2 + (i % 4) * 2000 - step * 1500);
        s.setGoboRotation(id, float(step * 25 + i));
        s.setIntensity(id, static_cast<int16_t>((120 + 15 * i + 40 * step) % 256));
    }
    s.setIntensity(3, 0); // put out: its beam and pool go
}

// How far two pictures part: the largest difference of a colour part, and how many pixels
// differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

Difference differenceOf(const QImage &a, const QImage &b)
{
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int most = std::max({std::abs(qRed(p[col]) - qRed(q[col])),
                std::abs(qGreen(p[col]) - qGreen(q[col])), std::abs(qBlue(p[col]) - qBlue(q[col]))});
            d.largest = std::max(d.largest, most);
            d.pixels += most > 0;
        }
    }
    return d;
}

class SceneFrameImageTest : public ::testing::Test {
protected:
    // Draws the sequence on one worker and compares frame n with frame-<name>-<n>.png.
    void drawAndCompare(const QString &name, KeptScene &s, int frames, const std::function<void(int)> &change)
    {
        SceneFrameWorker worker(SceneFrameWorker::Mode::Manual);
        scene::ViewOptions options;
        options.width = kWidth;
        options.height = kHeight;
        for (int n = 1; n <= frames; ++n) {
            change(n);
            worker.submit(s.state(), options);
            ASSERT_TRUE(worker.drawPending());
            std::unique_ptr<SceneFrameWorker::Frame> frame = worker.takeFinished();
            ASSERT_TRUE(frame);
            compare(QStringLiteral("frame-%1-%2.png").arg(name).arg(n), frame->image);
            worker.giveBack(std::move(frame));
        }
    }

    void compare(const QString &file, const QImage &drawn)
    {
        const QString path = QDir(qEnvironmentVariable("QUILL_TEST_GOLDEN_DIR"))
                                 .filePath(QStringLiteral("visualiser/") + file);
        const QImage kept(path);
        const QString actual = path + QStringLiteral(".actual");
        if (kept.size() != drawn.size()) {
            drawn.save(actual, "PNG");
            ADD_FAILURE() << "no kept picture of the size at " << path.toStdString() << "; see "
                          << actual.toStdString();
            return;
        }
        const Difference d = differenceOf(kept, drawn);
        if (d.largest == 0) {
            QFile::remove(actual);
            return;
        }
        drawn.save(actual, "PNG");
        ADD_FAILURE() << file.toStdString() << ": " << d.pixels << " pixels differ, by up to " << d.largest
                      << "; see " << actual.toStdString();
    }

    QTemporaryDir dir;
    KeptScene scene;
};

TEST_F(SceneFrameImageTest, HeadsWithGobosShadowsAndObjectsDrawAsKept)
{
    hangHeads(scene, dir, 6);
    drawAndCompare(QStringLiteral("heads"), scene, 4, [this](int n) {
        if (n > 1)
            moveHeads(scene, n);
        if (n == 4)
            scene.setCameraY(40); // the camera turns: the room is drawn anew
    });
}

TEST_F(SceneFrameImageTest, HeadsAtTheHighBeamQualityWithSmoothEdgesDrawAsKept)
{
    hangHeads(scene, dir, 18);
    drawAndCompare(QStringLiteral("heads-smooth"), scene, 2, [this](int n) {
        if (n > 1)
            moveHeads(scene, n);
    });
}

TEST_F(SceneFrameImageTest, AWalkThroughTheHeadsDrawsAsKept)
{
    hangHeads(scene, dir, 6);
    scene.toggleNavigation();
    drawAndCompare(QStringLiteral("heads-walking"), scene, 2, [this](int n) {
        scene.setCameraY(float(n * 35));
        if (n > 1)
            moveHeads(scene, n);
    });
}

TEST_F(SceneFrameImageTest, DimmersAtOnePlaceAndSpreadDrawAsKept)
{
    for (const bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "spread" : "at one place");
        hangDimmers(scene, dir, 96, spread);
        drawAndCompare(spread ? QStringLiteral("dimmers-spread") : QStringLiteral("dimmers-stacked"), scene,
            4, [this](int n) {
                fadeDimmers(scene, 96, (n * 90) % 256);
                if (n == 3)
                    scene.setIntensity(5, 0);
                if (n == 4) {
                    // Every dimmer full: the light of those at one place adds up to white.
                    for (int16_t id = 1; id <= 96; ++id)
                        scene.setIntensity(id, 255);
                }
            });
    }
}

} // namespace
} // namespace quill

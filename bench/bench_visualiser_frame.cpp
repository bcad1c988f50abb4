// One frame of the visualiser's 3-D view with 64 lit moving heads (an 8 x 8 grid hung in
// a 24 x 10 x 24 room with textured walls, a gobo on every beam, colours, and four boxes
// on the floor), at 1280 x 720:
// BM_BuildFrame: the renderer's projected, depth-sorted primitive list alone.
// BM_BuildAndPaintFrame/q: the list built and painted into an image, as the view paints it,
// at beam quality q (6 the normal one, 18 the high one, which also smooths the solid
// faces' edges); the view repaints at most every 40 ms, so a frame should stay below that.
// Each iteration moves every head's pan and tilt, so no frame is the one before.
#include "BenchMain.h"

#include "visualiser/SceneView.h"
#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace quill;

namespace {

constexpr int kHeads = 64;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

QString writeImage(const QTemporaryDir &dir, const QString &name, QRgb a, QRgb b)
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

void buildScene(KeptScene &s, const QTemporaryDir &dir, int16_t quality = 18)
{
    s.clear();
    s.setRoomWidth(24);
    s.setRoomHeight(10);
    s.setRoomDepth(24);
    s.registerTexture(
        writeImage(dir, QStringLiteral("circle.bmp"), qRgb(255, 255, 255), qRgb(255, 255, 255)));
    s.registerTexture(writeImage(dir, QStringLiteral("gobo.bmp"), qRgb(255, 255, 255), qRgb(0, 0, 0)));
    const int32_t wall
        = s.registerTexture(writeImage(dir, QStringLiteral("wall.bmp"), qRgb(120, 60, 40), qRgb(90, 90, 90)));
    for (int surface = 0; surface < 6; ++surface)
        s.setSurfaceTexture(static_cast<SceneSurface>(surface), wall);
    for (int i = 0; i < kHeads; ++i) {
        const auto id = static_cast<int16_t>(i + 1);
        s.addFixture(id, -10.5f + 3 * float(i % 8), 9, -10.5f + 3 * float(i / 8),
            QStringLiteral("fixture%1").arg(id), 540, 270, Visualiser::kMovingYoke);
        s.setBeamAngle(id, 16);
        s.setIntensity(id, 255);
        s.setBeamQuality(id, quality);
        s.setGobo(id, 2);
        s.setFixtureColour(id, 0xFF << (8 * (i % 3)));
    }
    QFile box(dir.filePath(QStringLiteral("box.3ds")));
    box.open(QIODevice::WriteOnly);
    box.write("not a model");
    box.close();
    for (int i = 0; i < 4; ++i) {
        SceneObjectLook look;
        look.place = {-6 + 4 * float(i), 0.5f, 2, 0, 20 * float(i), 0};
        look.red = 0.6f;
        look.green = 0.6f;
        look.blue = 0.7f;
        // A model file that is no 3DS file: each object stands as a box.
        s.addObject(static_cast<int16_t>(i + 1), look, dir.filePath(QStringLiteral("box.3ds")), QString());
    }
    s.setShadows(true);
    s.prepareCamera();
    s.setCameraX(15);
    s.setCameraY(10);
    s.setCameraZ(10);
}

void moveHeads(KeptScene &s, int frame)
{
    for (int i = 0; i < kHeads; ++i) {
        const auto id = static_cast<int16_t>(i + 1);
        s.setPan(id, (frame * 97 + i * 1013) % 65025);
        s.setTilt(id, 65025 / 4 + (frame * 53 + i * 701) % (65025 / 2));
        s.setGoboRotation(id, float((frame * 5) % 360));
    }
}

scene::ViewOptions options()
{
    scene::ViewOptions o;
    o.width = kWidth;
    o.height = kHeight;
    return o;
}

void BM_BuildFrame(benchmark::State &state)
{
    QTemporaryDir dir;
    KeptScene s;
    buildScene(s, dir);
    int frame = 0;
    size_t primitives = 0;
    for (auto _ : state) {
        moveHeads(s, ++frame);
        const auto list = scene::SceneRenderer::frame(s, options());
        primitives = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["primitives"] = double(primitives);
}

void BM_BuildAndPaintFrame(benchmark::State &state)
{
    QTemporaryDir dir;
    KeptScene s;
    buildScene(s, dir, static_cast<int16_t>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    SceneImages images;
    int frame = 0;
    for (auto _ : state) {
        moveHeads(s, ++frame);
        image.fill(Qt::black);
        QPainter painter(&image);
        SceneView::paintFrame(painter, scene::SceneRenderer::frame(s, options()), s, images);
    }
    if (qEnvironmentVariableIsSet("QUILL_BENCH_FRAME_PNG"))
        image.save(qEnvironmentVariable("QUILL_BENCH_FRAME_PNG"));
    int beams = 0;
    for (const auto &p : scene::SceneRenderer::frame(s, options()))
        beams += p.kind == scene::DrawPrimitive::Kind::Beam;
    state.counters["beams"] = beams;
}

BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndPaintFrame)->Arg(6)->Arg(18)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}

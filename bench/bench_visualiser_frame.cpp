// Frames of the visualiser's 3-D view with 4, 32 and 128 lit moving heads (a grid hung in a
// room sized to it, textured walls, a gobo on every beam, colours, four boxes on the floor),
// at 1280 x 720. Each iteration moves every head's pan and tilt, so no frame is the one
// before.
// BM_BuildFrame/n: the renderer's projected, depth-sorted primitive list alone.
// BM_PaintFrame/n/q: the list built and painted into an image on the calling thread, at beam
// quality q (6 the normal one, 18 the high one, which also smooths the solid faces' edges):
// what a frame costs whichever thread draws it.
// BM_WorkerFrame/n: frames drawn back to back by the view's worker thread, from a copy of
// the scene handed over each frame, paced for a 500 Hz display (a frame no sooner than 2 ms
// after the one before); frames a second = 1000 / the time. The view shows at
// least 20 a second when this stays below 50 ms.
// BM_GuiThreadFrame/n: what the GUI thread still pays per frame: the copy of the scene
// handed over, the finished frame taken and put on the screen (an image of the view's
// size drawn into another).
// BM_OpenView/n/moving: the visualiser's view open (shown, 1280 x 720) on n dimmers at one
// place for 3 s of the event loop: with moving 0 nothing changes (an idle desk), with 1 every
// level moves on each 45 ms push as a crossfade moves it. cpu = the program's CPU in % of one
// core over those seconds (the worker, the view's timer, the push's hand-over), frames =
// frames the worker drew a second.
// BM_PaintDimmers/n/patched and BM_WorkerDimmers/n/patched: a rig of n one-channel dimmers
// as the scene build adds them (fixed, a 16 degree open beam, no room set, the front view),
// every dimmer's intensity moving each frame as a crossfade moves it. patched 0: every icon
// at the one place a show written by measure_show gives them (what tools/measure-run's 3-D
// mode shows); 1: spread over the floor as the patch lays out a new batch's icons.
#include "BenchMain.h"
#include "support/SceneRigs.h"

#include "visualiser/SceneFrameWorker.h"
#include "visualiser/SceneView.h"
#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/SceneRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>

using namespace quill;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using test::writeChecks;

void buildScene(KeptScene &s, const QTemporaryDir &dir, int heads, int16_t quality = 18)
{
    s.clear();
    const int columns = int(std::ceil(std::sqrt(double(heads))));
    const int rows = (heads + columns - 1) / columns;
    const float pitch = 3;
    s.setRoomWidth(pitch * float(columns) + 6);
    s.setRoomHeight(10);
    s.setRoomDepth(pitch * float(rows) + 6);
    s.registerTexture(
        writeChecks(dir, QStringLiteral("circle.bmp"), qRgb(255, 255, 255), qRgb(255, 255, 255)));
    s.registerTexture(writeChecks(dir, QStringLiteral("gobo.bmp"), qRgb(255, 255, 255), qRgb(0, 0, 0)));
    const int32_t wall = s.registerTexture(
        writeChecks(dir, QStringLiteral("wall.bmp"), qRgb(120, 60, 40), qRgb(90, 90, 90)));
    for (int surface = 0; surface < 6; ++surface)
        s.setSurfaceTexture(static_cast<SceneSurface>(surface), wall);
    for (int i = 0; i < heads; ++i) {
        const auto id = static_cast<int16_t>(i + 1);
        s.addFixture(id, pitch * (float(i % columns) - float(columns - 1) / 2), 9,
            pitch * (float(i / columns) - float(rows - 1) / 2), QStringLiteral("fixture%1").arg(id), 540, 270,
            Visualiser::kMovingYoke);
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

void moveHeads(KeptScene &s, int heads, int frame)
{
    for (int i = 0; i < heads; ++i) {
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
    const int heads = int(state.range(0));
    QTemporaryDir dir;
    KeptScene s;
    buildScene(s, dir, heads);
    int frame = 0;
    size_t primitives = 0;
    for (auto _ : state) {
        moveHeads(s, heads, ++frame);
        const auto list = scene::SceneRenderer::frame(s, options());
        primitives = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["primitives"] = double(primitives);
}

// Frames built and painted on the calling thread, the scene changed before each; the last
// frame is saved where the variable says, if it is set.
void paintFrames(
    benchmark::State &state, KeptScene &s, const std::function<void(int)> &change, const char *png)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    SceneImages images;
    int frame = 0;
    for (auto _ : state) {
        change(++frame);
        SceneView::paintFrame(image, scene::SceneRenderer::frame(s, options()), s.state(), images);
    }
    if (qEnvironmentVariableIsSet(png))
        image.save(qEnvironmentVariable(png));
}

void BM_PaintFrame(benchmark::State &state)
{
    const int heads = int(state.range(0));
    QTemporaryDir dir;
    KeptScene s;
    buildScene(s, dir, heads, static_cast<int16_t>(state.range(1)));
    paintFrames(
        state, s, [&](int frame) { moveHeads(s, heads, frame); }, "QUILL_BENCH_FRAME_PNG");
    int beams = 0;
    for (const auto &p : scene::SceneRenderer::frame(s, options()))
        beams += p.kind == scene::DrawPrimitive::Kind::Beam;
    state.counters["beams"] = beams;
}

void workerFrames(benchmark::State &state, KeptScene &s, const std::function<void(int)> &change)
{
    SceneFrameWorker worker(SceneFrameWorker::Mode::Threaded);
    // The worker never draws faster than the display shows; at the fastest display it
    // paces to (2 ms a frame) the time is what a frame costs.
    worker.setRefreshRate(500);
    std::mutex m;
    std::condition_variable finished;
    uint64_t done = 0;
    worker.setFinishedNotice([&] {
        const std::lock_guard lock(m);
        ++done;
        finished.notify_one();
    });
    int frame = 0;
    for (auto _ : state) {
        change(++frame);
        worker.submit(s.state(), options());
        // The bench waits for the frame to time the worker; the view never does.
        std::unique_lock lock(m);
        finished.wait(lock, [&] { return done == uint64_t(frame); });
        lock.unlock();
        worker.giveBack(worker.takeFinished());
    }
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
}

void BM_WorkerFrame(benchmark::State &state)
{
    const int heads = int(state.range(0));
    QTemporaryDir dir;
    KeptScene s;
    buildScene(s, dir, heads, 6);
    workerFrames(state, s, [&](int frame) { moveHeads(s, heads, frame); });
}

void BM_GuiThreadFrame(benchmark::State &state)
{
    const int heads = int(state.range(0));
    QTemporaryDir dir;
    KeptScene s;
    buildScene(s, dir, heads, 6);
    // Drawn only when asked, outside the timing: what is timed is the GUI thread's share.
    SceneFrameWorker worker(SceneFrameWorker::Mode::Manual);
    QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::unique_ptr<SceneFrameWorker::Frame> shown;
    int frame = 0;
    for (auto _ : state) {
        moveHeads(s, heads, ++frame);
        worker.submit(s.state(), options());
        state.PauseTiming();
        worker.drawPending();
        state.ResumeTiming();
        std::unique_ptr<SceneFrameWorker::Frame> next = worker.takeFinished();
        worker.giveBack(std::move(shown));
        shown = std::move(next);
        QPainter painter(&screen);
        painter.drawImage(screen.rect(), shown->image);
    }
}

void BM_PaintDimmers(benchmark::State &state)
{
    const int dimmers = int(state.range(0));
    QTemporaryDir dir;
    KeptScene s;
    test::hangDimmers(s, dir, dimmers, state.range(1) != 0);
    paintFrames(
        state, s, [&](int frame) { test::fadeDimmers(s, dimmers, 1 + (frame * 7) % 254); },
        "QUILL_BENCH_DIMMERS_PNG");
}

void BM_WorkerDimmers(benchmark::State &state)
{
    const int dimmers = int(state.range(0));
    QTemporaryDir dir;
    KeptScene s;
    test::hangDimmers(s, dir, dimmers, state.range(1) != 0);
    workerFrames(state, s, [&](int frame) { test::fadeDimmers(s, dimmers, 1 + (frame * 7) % 254); });
}

void BM_OpenView(benchmark::State &state)
{
    const int dimmers = int(state.range(0));
    const bool moving = state.range(1) != 0;
    QTemporaryDir dir;
    KeptScene *s = SceneView::scene();
    if (!s) {
        state.SkipWithError("the desk's scene cannot be drawn");
        return;
    }
    test::hangDimmers(*s, dir, dimmers, false);
    test::fadeDimmers(*s, dimmers, 8);
    SceneView view;
    view.resize(kWidth, kHeight);
    view.show();
    int step = 1;
    QTimer push;
    push.setInterval(45);
    QObject::connect(&push, &QTimer::timeout, [&] {
        if (moving)
            test::fadeDimmers(*s, dimmers, 1 + (++step * 7) % 254);
        view.sceneChanged();
    });
    push.start();
    // The first frame, before anything is counted.
    while (!view.shown()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const auto cpuNow = [] {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    constexpr double kSeconds = 3;
    for (auto _ : state) {
        const uint64_t drawn = view.worker().framesDrawn();
        const double cpu = cpuNow();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(int(kSeconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        state.counters["cpu"] = 100 * (cpuNow() - cpu) / seconds;
        state.counters["frames"] = double(view.worker().framesDrawn() - drawn) / seconds;
    }
    push.stop();
    s->clear();
}

BENCHMARK(BM_BuildFrame)->Arg(4)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFrame)
    ->Args({4, 6})
    ->Args({32, 6})
    ->Args({128, 6})
    ->Args({128, 18})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerFrame)->Arg(4)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintDimmers)
    ->ArgsProduct({{512, 8192}, {0, 1}})
    ->ArgNames({"dimmers", "patched"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerDimmers)
    ->ArgsProduct({{512, 8192}, {0, 1}})
    ->ArgNames({"dimmers", "patched"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenView)
    ->ArgsProduct({{512, 8192}, {0, 1}})
    ->ArgNames({"dimmers", "moving"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A fixed count: each iteration also draws its frame outside the timing.
BENCHMARK(BM_GuiThreadFrame)->Arg(4)->Arg(32)->Arg(128)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}

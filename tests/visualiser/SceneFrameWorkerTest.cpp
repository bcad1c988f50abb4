// The 3-D view's drawing thread: a frame handed over is drawn on a thread of Qt's global
// pool, where QPainter paints without handing parts of its fills to the pool's other
// threads, the pool keeps its count of threads for everybody else's fills, and the
// worker's end waits for that thread to leave it.
#include "visualiser/SceneFrameWorker.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quill {
namespace {

TEST(SceneFrameWorkerTest, AThreadedWorkerDrawsOnAPoolThreadAndEndsWithIt)
{
    std::mutex mutex;
    std::condition_variable finished;
    int frames = 0;
    bool onPoolThread = false;
    {
        SceneFrameWorker worker(SceneFrameWorker::Mode::Threaded);
        worker.setFinishedNotice([&] {
            const std::lock_guard lock(mutex);
            ++frames;
            onPoolThread = QThreadPool::globalInstance()->contains(QThread::currentThread());
            finished.notify_one();
        });
        SceneState scene;
        scene.revision = 7;
        scene::ViewOptions options;
        options.width = 640;
        options.height = 480;
        worker.submit(scene, options);
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return frames == 1; });
        }
        const std::unique_ptr<SceneFrameWorker::Frame> frame = worker.takeFinished();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->revision, 7u);
        EXPECT_EQ(frame->image.size(), QSize(640, 480));
    }
    EXPECT_TRUE(onPoolThread);
}

// On a computer with one processor Qt's global pool has one thread. QPainter, painting
// anywhere but on a pool thread (the GUI thread's windows), hands the parts of a large fill
// to that pool and waits for them: with the view open the worker's loop must not be the
// pool's only thread, or the first such fill waits for good.
TEST(SceneFrameWorkerTest, WithTheViewOpenALargeFillStillFindsAThreadOnAOneProcessorComputer)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::mutex mutex;
    std::condition_variable painted;
    bool done = false;
    std::thread painter;
    {
        SceneFrameWorker worker(SceneFrameWorker::Mode::Threaded);
        painter = std::thread([&] {
            // A gradient over many rows is filled in parts, as a window's slider or bevel is.
            QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            QLinearGradient gradient(0, 0, 600, 600);
            gradient.setColorAt(0, Qt::red);
            gradient.setColorAt(1, Qt::blue);
            p.fillRect(image.rect(), gradient);
            p.end();
            const std::lock_guard lock(mutex);
            done = true;
            painted.notify_one();
        });
        std::unique_lock lock(mutex);
        EXPECT_TRUE(painted.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
            << "the fill waited for the pool's only thread, which the view's loop holds";
    }
    // The worker's end frees its thread, so that a held fill ends too, and gives the pool
    // its count back.
    painter.join();
    EXPECT_EQ(pool->maxThreadCount(), 1);
    pool->setMaxThreadCount(before);
}

} // namespace
} // namespace quill

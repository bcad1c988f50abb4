// The 3-D view's drawing thread: a frame handed over is drawn on a thread of Qt's global
// pool, where QPainter paints without handing parts of its fills to the pool's other
// threads, and the worker's end waits for that thread to leave it.
#include "visualiser/SceneFrameWorker.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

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

} // namespace
} // namespace quill

#include "visualiser/SceneFrameWorker.h"

#include "visualiser/SceneView.h"

#include <QPainter>

namespace quill {

SceneFrameWorker::SceneFrameWorker(Mode mode)
    : mode_(mode)
    , images_(std::make_unique<SceneImages>())
{
    if (mode_ == Mode::Threaded)
        thread_ = std::thread([this] { run(); });
}

SceneFrameWorker::~SceneFrameWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SceneFrameWorker::submit(const SceneState &scene, const scene::ViewOptions &options)
{
    // The copy is made before the lock: the worker waits on nothing but a pointer swap.
    auto job = std::make_unique<Job>(Job {scene, options});
    {
        const std::lock_guard lock(mutex_);
        pending_.swap(job);
    }
    wake_.notify_one();
    // job now holds the copy the worker never began, if any: it goes here, outside the lock.
}

std::unique_ptr<SceneFrameWorker::Frame> SceneFrameWorker::takeFinished()
{
    std::unique_ptr<Frame> frame;
    const std::lock_guard lock(mutex_);
    frame.swap(finished_);
    return frame;
}

void SceneFrameWorker::giveBack(std::unique_ptr<Frame> frame)
{
    if (!frame)
        return;
    const std::lock_guard lock(mutex_);
    spare_.swap(frame);
}

uint64_t SceneFrameWorker::framesDrawn() const
{
    const std::lock_guard lock(mutex_);
    return drawn_;
}

bool SceneFrameWorker::drawPending()
{
    std::unique_ptr<Job> job;
    {
        const std::lock_guard lock(mutex_);
        job.swap(pending_);
    }
    if (!job)
        return false;
    std::unique_ptr<Frame> frame = draw(*job);
    {
        const std::lock_guard lock(mutex_);
        // An older finished frame nobody took is given up for the newer one.
        if (finished_ && !spare_)
            spare_ = std::move(finished_);
        finished_ = std::move(frame);
        ++drawn_;
    }
    if (notice_)
        notice_();
    return true;
}

void SceneFrameWorker::run()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (stopping_)
                return;
        }
        drawPending();
    }
}

std::unique_ptr<SceneFrameWorker::Frame> SceneFrameWorker::draw(const Job &job)
{
    std::unique_ptr<Frame> frame;
    {
        const std::lock_guard lock(mutex_);
        frame.swap(spare_);
    }
    if (!frame)
        frame = std::make_unique<Frame>();
    const QSize size(std::max(job.options.width, 1), std::max(job.options.height, 1));
    if (frame->image.size() != size)
        frame->image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    frame->image.fill(SceneView::kBackground);
    frame->primitives = scene::SceneRenderer::frame(job.scene, job.options);
    frame->revision = job.scene.revision;
    frame->options = job.options;
    QPainter painter(&frame->image);
    SceneView::paintFrame(painter, frame->primitives, job.scene, *images_);
    return frame;
}

} // namespace quill

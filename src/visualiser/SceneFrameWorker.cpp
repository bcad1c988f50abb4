#include "visualiser/SceneFrameWorker.h"

#include "visualiser/SceneView.h"

#include <QPainter>
#include <QThreadPool>

#include <algorithm>

namespace quill {

SceneFrameWorker::SceneFrameWorker(Mode mode)
    : mode_(mode)
    , images_(std::make_unique<SceneImages>())
{
    if (mode_ == Mode::Threaded) {
        // Reserved, the loop starts at once even when the pool's threads are all busy. It
        // holds its thread for as long as the view is open, and QPainter on the GUI thread
        // waits for the pool to paint the parts of a large fill: the pool is given one
        // thread more for the loop's time, or on a computer with one processor the pool's
        // only thread would be the loop's and the first large fill would hold the GUI
        // thread, and the output's ticks with it, for good.
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(pool->maxThreadCount() + 1);
        pool->reserveThread();
        pool->startOnReservedThread([this] {
            run();
            const std::lock_guard lock(mutex_);
            ended_ = true;
            endedWake_.notify_one();
        });
    }
}

SceneFrameWorker::~SceneFrameWorker()
{
    stop();
}

void SceneFrameWorker::stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (mode_ == Mode::Threaded && !poolGivenBack_) {
        {
            std::unique_lock lock(mutex_);
            endedWake_.wait(lock, [this] { return ended_; });
        }
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(pool->maxThreadCount() - 1);
        poolGivenBack_ = true;
    }
}

void SceneFrameWorker::submit(const SceneState &scene, const scene::ViewOptions &options)
{
    // The copy is made before the lock: the worker waits on nothing but a pointer swap.
    auto job = std::make_unique<Job>();
    job->scene = std::make_unique<SceneState>(scene);
    job->revision = scene.revision;
    job->options = options;
    hand(std::move(job));
}

void SceneFrameWorker::submitChanges(
    std::vector<SceneChange> changes, uint64_t revision, const scene::ViewOptions &options)
{
    auto job = std::make_unique<Job>();
    job->changes = std::move(changes);
    job->revision = revision;
    job->options = options;
    hand(std::move(job));
}

void SceneFrameWorker::hand(std::unique_ptr<Job> job)
{
    std::unique_ptr<Job> waiting;
    if (!job->scene) {
        // A job the worker never began holds the scene or the changes the new ones build
        // on: it is taken back and brought up to date, each value once, so that a worker
        // slower than the handovers never gathers more than the scene holds.
        {
            const std::lock_guard lock(mutex_);
            waiting.swap(pending_);
        }
        if (waiting) {
            waiting->changes.insert(waiting->changes.end(), job->changes.begin(), job->changes.end());
            keepLastOfEach(waiting->changes);
            waiting->revision = job->revision;
            waiting->options = job->options;
            job.swap(waiting);
        }
    }
    {
        const std::lock_guard lock(mutex_);
        pending_.swap(job);
    }
    wake_.notify_one();
    // job now holds what the worker never began, if any: it goes here, outside the lock.
}

void SceneFrameWorker::keepLastOfEach(std::vector<SceneChange> &changes)
{
    // Values of different fixtures or kinds do not touch each other, so only the last of
    // each is kept, in the order they stood.
    constexpr size_t kinds = size_t(SceneChange::What::CameraZ) + 1;
    seen_.assign(seen_.size(), false);
    std::vector<SceneChange> kept;
    kept.reserve(changes.size());
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        const size_t key = size_t(std::max<int>(c->id, 0)) * kinds + size_t(c->what);
        if (c->id < 0) {
            kept.push_back(*c);
            continue;
        }
        if (seen_.size() <= key)
            seen_.resize(key + 1, false);
        if (seen_[key])
            continue;
        seen_[key] = true;
        kept.push_back(*c);
    }
    std::reverse(kept.begin(), kept.end());
    changes.swap(kept);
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

void SceneFrameWorker::setRefreshRate(double hz)
{
    const std::lock_guard lock(mutex_);
    pacer_.setRefreshRate(hz);
}

void SceneFrameWorker::run()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            // Too soon after the last frame for the screen to show another: the copy
            // waits, and a newer one handed over meanwhile takes its place.
            const auto at = pacer_.startAt(scene::FramePacer::Clock::now());
            if (wake_.wait_until(lock, at, [this] { return stopping_; }))
                return;
            pacer_.began(scene::FramePacer::Clock::now());
        }
        drawPending();
    }
}

std::unique_ptr<SceneFrameWorker::Frame> SceneFrameWorker::draw(Job &job)
{
    if (job.scene)
        sceneCopy_ = std::move(*job.scene);
    for (const SceneChange &c : job.changes)
        c.applyTo(sceneCopy_);
    sceneCopy_.revision = job.revision;
    const SceneState &scene = sceneCopy_;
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
    scene::SceneRenderer::frame(scene, job.options, cache_, frame->primitives);
    frame->revision = scene.revision;
    frame->options = job.options;
    SceneView::paintFrame(frame->image, frame->primitives, scene, *images_);
    return frame;
}

} // namespace quill

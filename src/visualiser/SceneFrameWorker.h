#pragma once

#include "visualiser/model/FramePacer.h"
#include "visualiser/model/KeptScene.h"
#include "visualiser/model/SceneRenderer.h"

#include <QImage>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quill {

struct SceneImages;

// Draws frames of the 3-D view away from the GUI thread. The GUI thread hands over a copy
// of the scene (submit) and later takes the newest finished frame (takeFinished); the
// worker projects the copy (SceneRenderer) and paints it into an image of its own. The two
// meet only under one mutex that each side holds for a pointer swap, so the GUI thread
// never waits for a frame: a frame not finished yet is simply not there, and a copy the
// worker has not begun is replaced by a newer one (that frame is skipped).
//
// The thread begins a frame no sooner than one refresh of the display after the one before
// (FramePacer): copies handed over meanwhile replace each other, and only the newest is
// drawn. With nothing handed over it sleeps.
//
// Threaded draws on a thread of its own; Manual draws only when drawPending is called, on
// the caller's thread, so that tests decide when a frame is finished.
//
// The thread is one reserved from Qt's global thread pool. QPainter splits every large fill
// into parts for that pool's threads unless it paints on one of them: from a thread of its
// own, the 128 moving heads of a show woke the pool's threads thousands of times a second,
// for parts too small to pay for the waking. On a pool thread a frame is painted by its
// thread alone and the other threads sleep. The pool has one thread more while the worker
// holds its own, so that the GUI thread's large fills always find the pool's threads.
class SceneFrameWorker {
public:
    enum class Mode { Threaded, Manual };

    struct Frame {
        QImage image;
        // What the image shows, for picking what a click hits.
        std::vector<scene::DrawPrimitive> primitives;
        uint64_t revision = 0;
        scene::ViewOptions options;
    };

    explicit SceneFrameWorker(Mode mode);
    ~SceneFrameWorker();
    SceneFrameWorker(const SceneFrameWorker &) = delete;
    SceneFrameWorker &operator=(const SceneFrameWorker &) = delete;

    Mode mode() const { return mode_; }
    // Called on the drawing thread each time a frame is finished; the view posts itself a
    // repaint from it. Set before the first submit.
    void setFinishedNotice(std::function<void()> notice) { notice_ = std::move(notice); }

    // GUI thread: the scene to draw next, at these options.
    void submit(const SceneState &scene, const scene::ViewOptions &options);
    // GUI thread: the scene last submitted, with these live values since (in order) and
    // now at this revision: the worker brings its own copy up to date, and the GUI thread
    // copies nothing. Only after a submit of the whole scene.
    void submitChanges(
        std::vector<SceneChange> changes, uint64_t revision, const scene::ViewOptions &options);
    // GUI thread: the newest frame finished since the last take; none when no frame has
    // been finished since (never waits for one under way).
    std::unique_ptr<Frame> takeFinished();
    // GUI thread: a frame no longer shown, whose image the worker paints the next one into.
    void giveBack(std::unique_ptr<Frame> frame);

    // GUI thread: the refresh rate of the display the view is on.
    void setRefreshRate(double hz);

    // GUI thread: the loop ends (a frame under way is finished first) and its thread and
    // the pool's count go back to the pool; nothing is drawn after. The application's end
    // waits for every thread of the pool, so the desk's end stops the worker of a view
    // still open. The destructor stops it too.
    void stop();

    // Manual mode: draws the waiting copy, if any, on the caller's thread; false when none
    // was waiting.
    bool drawPending();
    // Frames drawn since the worker was made.
    uint64_t framesDrawn() const;

private:
    struct Job {
        // The whole scene, or none: the worker's copy with the changes applied.
        std::unique_ptr<SceneState> scene;
        std::vector<SceneChange> changes;
        uint64_t revision = 0;
        scene::ViewOptions options;
    };
    void hand(std::unique_ptr<Job> job);
    void keepLastOfEach(std::vector<SceneChange> &changes);
    void run();
    std::unique_ptr<Frame> draw(Job &job);

    const Mode mode_;
    std::function<void()> notice_;
    mutable std::mutex mutex_; // held for pointer swaps only
    std::condition_variable wake_;
    std::unique_ptr<Job> pending_;
    std::unique_ptr<Frame> finished_;
    // A frame given back, whose image is painted over when the size stays.
    std::unique_ptr<Frame> spare_;
    uint64_t drawn_ = 0;
    bool stopping_ = false;
    scene::FramePacer pacer_; // under the mutex
    // The drawing loop has returned (Threaded): the pool thread no longer touches this.
    bool ended_ = false;
    std::condition_variable endedWake_;
    // The loop's thread and the pool's extra count are given back (GUI thread).
    bool poolGivenBack_ = false;
    // Which values keepLastOfEach met already (GUI thread).
    std::vector<bool> seen_;
    // The scene as the drawing thread last drew it, its own copy.
    SceneState sceneCopy_;
    // The fixtures as the last frame projected them (drawing thread only).
    scene::FrameCache cache_;
    // The textures and tinted gobos, read and made on the drawing thread only.
    std::unique_ptr<SceneImages> images_;
};

} // namespace quill

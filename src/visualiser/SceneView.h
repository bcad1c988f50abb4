#pragma once

#include "visualiser/SceneFrameWorker.h"
#include "visualiser/model/SceneRenderer.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace quill {

class KeptScene;

// The pictures a frame paints: each registered texture file read once, the gobos tinted in
// their beam's colour, and the room as last painted.
struct SceneImages {
    QHash<QString, QImage> plain;
    QHash<QString, QImage> tinted;
    // The background with the room's surfaces painted over it, kept while the surfaces as
    // projected, their pictures, the smoothing of edges and the size stand: only a turn of
    // the camera, a change of the room or of the view's size paints it again.
    struct Room {
        std::vector<scene::DrawPrimitive> drawn;
        QStringList textures;
        bool smooth = false;
        QImage image;
    } room;
    // The last pool painted through its own image (a pool of several fixtures at one
    // place): the light mapped onto its corners, clear outside bounds.
    struct Pool {
        std::vector<scene::Point2> points;
        QImage light;
        QImage image;
        QRect bounds;
    } pool;
    // Room for the painting's own lists, kept so that a frame allocates none of them anew.
    std::vector<std::pair<uint64_t, uint32_t>> shapes;
    std::vector<bool> hidden;
    // Texture n of the scene; a null image when there is none or it cannot be read.
    const QImage &texture(const SceneState &scene, int32_t number);
    // The light of a gobo (its picture's brightness) in the colour rgb; an open disc for
    // a beam without a readable gobo.
    const QImage &light(const SceneState &scene, int32_t number, QRgb rgb);
};

// The visualiser window's 3-D view of the desk's scene (platform/model/Visualiser.h, a
// KeptScene). Frames are drawn on a worker (SceneFrameWorker) from a copy of the scene, as
// the renderer projects it (visualiser/model/SceneRenderer); the view only puts the newest
// finished frame on the screen, and never waits for one. On its own timer, never inside
// the output tick, it hands the worker a copy when the scene changed. A click on a fixture
// or an object raises the scene's picked event, a drag of one moves or turns it (and picks
// it where it was left); a drag of the room turns the camera and the wheel comes closer.
// The textures are read once per registered file.
class SceneView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 40;
    static constexpr QRgb kBackground = 0xFF0C0C10;

    // Views made from now on draw on a thread of their own (the desk), or only when a test
    // calls drawPending on their worker.
    static void setWorkerMode(SceneFrameWorker::Mode mode);

    explicit SceneView(QWidget *parent = nullptr);
    ~SceneView() override;

    // The room's haze, the fog density of the window's render options.
    void setHaze(float density);
    // The fixture and the object the window edits, drawn marked (0 for none).
    void setMarked(int16_t fixture, int16_t object);
    float haze() const { return haze_; }
    float zoom() const { return zoom_; }

    // The desk's scene when it is one the view can draw.
    static KeptScene *scene();
    // The frame of the scene as it stands, at the view's size now (projected on the spot).
    std::vector<scene::DrawPrimitive> frame() const;
    // Paints one frame of the scene over the whole image, background and room first (the
    // worker, the bench).
    static void paintFrame(QImage &image, const std::vector<scene::DrawPrimitive> &frame,
        const SceneState &scene, SceneImages &images);

    SceneFrameWorker &worker() { return *worker_; }
    // The scene changed (the window's push): a copy goes to the worker now rather than
    // at the next turn of the timer.
    void sceneChanged();
    // Takes a frame the worker finished and shows it; hands over a copy of the scene when
    // it changed since the last one handed over. Runs on the timer and when a frame is
    // finished.
    void showLatest();
    // The frame on the screen; null before the first is finished.
    const SceneFrameWorker::Frame *shown() const { return shown_.get(); }
    // What a click at the point picks.
    scene::SceneRenderer::Pick pickAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void handOver();
    scene::ViewOptions options() const;
    void dragGrabbed(KeptScene &s, QPoint moved, Qt::MouseButtons buttons, bool shift);

    QTimer timer_;
    std::unique_ptr<SceneFrameWorker> worker_;
    std::unique_ptr<SceneFrameWorker::Frame> shown_;
    uint64_t handedRevision_ = ~uint64_t(0);
    // The scene and its layout the worker's copy was made from.
    const KeptScene *handedScene_ = nullptr;
    uint64_t handedLayout_ = ~uint64_t(0);
    QSize handedSize_;
    float haze_ = 0.45f;
    int16_t markedFixture_ = 0;
    int16_t markedObject_ = 0;
    float zoom_ = 1;
    bool dirty_ = true;
    QPoint pressAt_;
    bool dragging_ = false;
    scene::SceneRenderer::Pick grabbed_; // what the drag under way moves
};

} // namespace quill

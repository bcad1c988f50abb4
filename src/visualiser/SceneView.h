#pragma once

#include "visualiser/model/SceneRenderer.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace quill {

class KeptScene;

// The pictures a frame paints: each registered texture file read once, and the gobos
// tinted in their beam's colour.
struct SceneImages {
    QHash<QString, QImage> plain;
    QHash<QString, QImage> tinted;
    // Texture n of the scene; a null image when there is none or it cannot be read.
    const QImage &texture(const KeptScene &scene, int32_t number);
    // The light of a gobo (its picture's brightness) in the colour rgb; an open disc for
    // a beam without a readable gobo.
    const QImage &light(const KeptScene &scene, int32_t number, QRgb rgb);
};

// The visualiser window's 3-D view: paints the desk's scene (platform/Visualiser.h, a
// KeptScene) as the renderer projects it (visualiser/model/SceneRenderer). It repaints on
// its own timer when the scene changed, never inside the output tick. A click on a fixture
// or an object raises the scene's picked event, a drag of one moves or turns it (and picks
// it where it was left); a drag of the room turns the camera and the wheel comes closer.
// The textures are read once per registered file.
class SceneView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 40;

    explicit SceneView(QWidget *parent = nullptr);

    // The room's haze, the fog density of the window's render options.
    void setHaze(float density);
    // The fixture and the object the window edits, drawn marked (0 for none).
    void setMarked(int16_t fixture, int16_t object);
    float haze() const { return haze_; }
    float zoom() const { return zoom_; }

    // The desk's scene when it is one the view can draw.
    static KeptScene *scene();
    // The frame as painted at the view's size now.
    std::vector<scene::DrawPrimitive> frame() const;
    // Paints one frame of the scene into an image of that size (the bench, screenshots).
    static void paintFrame(QPainter &painter, const std::vector<scene::DrawPrimitive> &frame,
        const KeptScene &scene, SceneImages &images);
    // What a click at the point picks.
    scene::SceneRenderer::Pick pickAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void repaintWhenChanged();
    scene::ViewOptions options() const;
    void dragGrabbed(KeptScene &s, QPoint moved, Qt::MouseButtons buttons, bool shift);

    QTimer timer_;
    uint64_t paintedRevision_ = ~uint64_t(0);
    SceneImages images_;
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

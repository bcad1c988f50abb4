#pragma once

#include "layout/FixtureIcon.h"
#include "layout/LayoutCanvas.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace quill {

namespace layout {
// Where an icon lies in the window, pixels.
QRect iconPixelRect(const FixtureIcon &icon);
} // namespace layout

// What the layout window shows and how it reaches the screen: the kept picture of the icons
// (LayoutCanvas), the background behind them and the rubber band over them. The window
// owns one and paints through it; the icons' changes come here and leave as repaints of the
// window.
class LayoutPicture {
public:
    LayoutPicture(QWidget &window, const std::vector<FixtureIcon> &icons);
    LayoutPicture(const LayoutPicture &) = delete;
    LayoutPicture &operator=(const LayoutPicture &) = delete;

    // An icon of the window's array changed; a change outside a batch is repainted at once.
    void iconChanged(const FixtureIcon &icon, IconPart part);
    // While a batch is open the changes wait; closing the last one draws them.
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    // Changes that still wait to be drawn.
    bool waiting() const { return canvas_.waiting(); }

    // The output clock ticked now (the deadline is reckoned from it).
    void outputTicked() { lastOutputTick_ = LayoutCanvas::clock(); }
    // Until when a pass of the mirror may draw: shortly before the next output tick is
    // due (one interval from now while the output clock is off).
    int64_t drawingDeadline() const;

    // The window's paint of the rectangle r, pixels.
    void paint(const QRect &r);

    // Inverts the outline of the rectangle (x1, y1)-(x2, y2), twips: drawing the same box
    // twice erases it. The first box is solid, every later one dotted.
    void drawSelectionBox(float x1, float y1, float x2, float y2);
    // Erases every outline of the rubber band.
    void clearSelectionBoxes();
    // Boxes drawn and not yet erased (what the window shows of the rubber band).
    const std::vector<QRect> &selectionBoxes() const { return boxes_; }

    // The picture drawn behind the icons from the window's top-left corner at its own
    // size; an empty or unreadable path shows none.
    void setBackground(const QString &path);
    const QImage &background() const { return background_; }
    // The colour the icons' names are drawn in; invalid: the window's text colour.
    void setNameColour(const QColor &colour);

    // How often the icons' changes asked the window to repaint, and the region of the last
    // request (what the mirror repaints, read by tests and the benchmark).
    uint64_t repaintRequests() const { return repaints_; }
    const QRegion &lastRepaint() const { return lastRepaint_; }
    // The picture as the icons were last drawn into it.
    const LayoutCanvas &canvas() const { return canvas_; }

private:
    // The size and background the picture is drawn for, as they are now; followWindow also
    // the icons' places.
    void followArea();
    void followWindow();
    // The waiting changes into the picture, until the deadline; the rest waits for the
    // next pass.
    void drawWaiting();
    void requestRepaint(const QRegion &region);

    QWidget &window_;
    const std::vector<FixtureIcon> &icons_;
    LayoutCanvas canvas_;
    QImage background_;
    QColor nameColour_;
    // When the output clock's last tick ran (LayoutCanvas::clock).
    int64_t lastOutputTick_ = 0;
    int batchDepth_ = 0;
    uint64_t repaints_ = 0;
    QRegion lastRepaint_;
    std::vector<QRect> boxes_;
    std::vector<bool> boxDotted_;
    bool dottedBoxes_ = false;
};

} // namespace quill

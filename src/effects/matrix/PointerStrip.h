#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

namespace quill {
class MatrixColourPane;
}

namespace quill::matrix {

// The colour pane's pointer bar: the stops of the editor's gradient as pointers above a
// bar from 0 to 100 percent (360 to 4,360 twips, 40 twips a percent), the spare pointer
// waiting left of it. A press selects a pointer (the right button offers "Delete" for a
// stop); a drag moves it along the bar, the first move after the press only taking hold;
// the spare pointer dragged onto the bar becomes a stop and a new black spare waits. The
// pointer pressed last stands in front of the others, where two overlap. The release
// redraws the gradient strip.
class PointerStrip : public QWidget {
    Q_OBJECT
public:
    explicit PointerStrip(MatrixColourPane &editor, QWidget *parent = nullptr);

    static constexpr int kBarStartTwips = 360;
    static constexpr int kBarEndTwips = 4360;
    static constexpr int kTwipsPerPercent = 40;
    static constexpr int kWaitingLeftTwips = 105;
    static constexpr int kPointerWidthTwips = 130;
    // The pixel x of a pointer's middle: on the bar by its position, else at the waiting
    // place.
    static double pointerCentre(float position);

    // The guide lines: n equal parts of the bar, 1 to 25.
    void setGuides(int32_t parts);
    int32_t guides() const { return guides_; }
    // The pointer drawn over the others (the last one pressed), 1-based; 0 when none.
    int32_t frontPointer() const { return front_; }
    // The pointer of that index left the list: the later ones moved down one place.
    void pointerRemoved(int32_t index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The pointer under x, 1-based; 0 when none.
    int32_t pointerAt(double x) const;

    MatrixColourPane &editor_;
    int32_t dragged_ = 0;
    bool lockPointer_ = false;
    int32_t guides_ = 20;
    int32_t front_ = 0;
};

} // namespace quill::matrix

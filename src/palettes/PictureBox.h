#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

class QFont;

namespace quill {

// A picture box of the control palette that keeps its drawing: a picture under it (the
// wheel's knob, the colour picker's swatches) and what the window prints or paints over it,
// measured in pixels. The mouse comes out as the window's handlers take it: the button
// (1 left, 2 right, 4 middle), the shift state (1 Shift, 2 Ctrl, 4 Alt) and the point in
// pixels of the box; a second press within the double-click time is a DblClick only.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The box's value text (a wheel's value).
    QString tag;

    // The picture the drawing is cleared to; the box takes its size. An empty picture
    // leaves the box its own size and clears to the back colour.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }
    void setBackColour(int32_t colour);

    // Clears what was printed and painted: the picture alone again.
    void cls();
    // Prints text with its top left at (x, y) in the colour; returns the text's width.
    void print(int x, int y, const QString &text, int32_t colour);
    int textWidth(const QString &text) const;
    // The drawing's surface, to paint on; update() shows it.
    QImage &drawing();
    const QImage &drawing() const;
    // The colour number at a pixel of the drawing; -1 outside it.
    int32_t point(int x, int y) const;

    static int vbButton(Qt::MouseButtons buttons);
    static int vbShift(Qt::KeyboardModifiers modifiers);

signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The drawing is made when something reads or paints it: a box nobody has drawn on
    // shows its picture or its back colour without a surface of its own, and a cleared
    // box with a picture shares the picture's pixels until it is painted on.
    void makeDrawing() const;

    QImage picture_;
    mutable QImage drawing_;
    mutable bool drawingMade_ = false;
    int32_t back_ = 0;
};

} // namespace quill

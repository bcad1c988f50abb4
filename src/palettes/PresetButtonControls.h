#pragma once

#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QLineEdit;

// The three controls that make one button of the control palette's pages (a preset, a
// group, a shape, an RGB profile or a live playback): the caption label (imgProperty), the
// picture laid over it when the button shows one (Image1), and the rounded frame around
// both (shapeHighLight). They stand in the palette's page plane; their places are kept in
// twips of the palette window, as the pages compute them, and shown under the tabs.
namespace quill {

// The window twips at which the page plane begins: a control at window Top t stands at
// plane y (t - kPagePlaneTopTwips).
inline constexpr int kPagePlaneTopTwips = 900;

// The plane the pages stand on inside the palette's scrolling page area; the palette prints
// its text (the preset buttons' channel labels, the wing numbers) over it.
class PagePlane : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void()> printOver;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The place of a page control, twips of the palette window.
class TwipsPlaced {
public:
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int left) { place(left, top_, width_, height_); }
    void setTop(int top) { place(left_, top, width_, height_); }
    void moveTo(int left, int top) { place(left, top, width_, height_); }
    void place(int left, int top, int width, int height);

protected:
    explicit TwipsPlaced(QWidget *self, int width, int height);
    virtual ~TwipsPlaced() = default;

private:
    QWidget *self_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// What the mouse did on a page control: the desk's button code (1 left, 2 right, 4
// middle), its shift bits (1 Shift, 2 Ctrl, 4 Alt) and the point in twips of the control.
struct PageMouse {
    int button = 0;
    int shift = 0;
    float x = 0;
    float y = 0;
};

// A preset button's caption (imgProperty): 750 x 750 twips, Arial 8.25, white text on
// black, centred and word-wrapped. Its Tag holds what the button acts on.
class PresetLabel : public QLabel, public TwipsPlaced {
    Q_OBJECT
public:
    explicit PresetLabel(QWidget *plane);

    QString Tag;
    QString caption() const { return text(); }
    // Sets the caption; a new caption raises Change, which redraws the face.
    void setCaption(const QString &caption);
    int32_t foreColour() const { return fore_; }
    int32_t backColour() const { return back_; }
    void setColours(int32_t back, int32_t fore);

signals:
    void Change();
    void MouseDown(const PageMouse &mouse);
    void MouseMove(const PageMouse &mouse);
    void MouseUp(const PageMouse &mouse);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int32_t back_ = 0;
    int32_t fore_ = 0xFFFFFF;
};

// A preset button's picture (Image1): the representation stretched over the label's place.
class PresetPicture : public QLabel, public TwipsPlaced {
    Q_OBJECT
public:
    explicit PresetPicture(QWidget *plane);

    // The file shown (empty: none); false, with nothing shown, when it cannot be read.
    bool loadPicture(const QString &file);
    void setPicture(const QPixmap &picture, const QString &name);
    void clearPicture();
    bool hasPicture() const { return !pictureName_.isEmpty(); }
    const QString &pictureName() const { return pictureName_; }

signals:
    void MouseDown(const PageMouse &mouse);
    void MouseUp(const PageMouse &mouse);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString pictureName_;
};

// A preset button's frame (shapeHighLight): a rounded square, 795 x 795 twips, drawn
// behind the label and the picture; clicks pass through it to them. Its colour is state:
// 33023 orange at rest, 16777215 white while pressed, 65535 yellow for a chosen group or
// the wing cursor, 16776960 cyan for an event of the current step.
class PresetFrame : public QWidget, public TwipsPlaced {
    Q_OBJECT
public:
    static constexpr int32_t kRest = 33023;
    static constexpr int32_t kPressed = 16777215;
    static constexpr int32_t kChosen = 65535;
    static constexpr int32_t kInCurrentStep = 16776960;

    explicit PresetFrame(QWidget *plane);

    int32_t BorderColor() const { return borderColor_; }
    int BorderWidth() const { return borderWidth_; }
    void setBorder(int32_t colour, int width);
    void setBorderColor(int32_t colour) { setBorder(colour, borderWidth_); }
    // 1 transparent: the preset applies to the selection; 0 solid: it does not.
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int32_t borderColor_ = kRest;
    int borderWidth_ = 3;
    int fillStyle_ = 1;
};

// An up-down bound to a text box (its buddy): each arrow click steps the value within its
// range, writes it into the buddy and raises UpClick or DownClick. Its Tag holds the index
// of the page button it belongs to.
class OffsetUpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit OffsetUpDown(QWidget *parent);

    QString Tag;
    QLineEdit *buddy = nullptr;
    void stepBy(int steps) override;

signals:
    void UpClick();
    void DownClick();
};

} // namespace quill

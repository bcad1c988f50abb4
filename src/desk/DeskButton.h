#pragma once

#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonFace.h"

#include <QWidget>

class QPainter;

namespace quill {

// One button control of the desk's pool: a square picture that shows the button's face,
// its name (its tool tip) and its state text (its tag). Mouse presses and releases go to
// the desk's click handlers; while a button is being moved, the pointer's moves and the
// drop go to the page under it, as they would with the buttons switched off.
class DeskButton : public QWidget {
    Q_OBJECT
public:
    DeskButton(frmSequenceShortcuts &desk, int32_t index, QWidget *parent);

    int32_t index() const { return index_; }
    QString tag; // the state text
    QString binding; // the key or MIDI note printed at the bottom
    frmSequenceShortcuts::Face face() const { return face_; }
    bool fading() const { return fading_; }
    void setFace(frmSequenceShortcuts::Face face, bool fading, const QString &extraText);
    // What is printed over the state picture (name, "FADING OUT", binding, timer mark).
    void setFaceLayout(const buttonFace::Layout &layout);
    const buttonFace::Layout &faceLayout() const { return layout_; }
    // The width of a text in the face's name font (Arial bold, 8 points), in twips.
    double nameWidthTwips(const QString &text) const;
    // One text line of that font, in twips.
    double lineHeightTwips() const;
    // The colours of a face, for the pictures and for tests that look at them.
    static QColor faceColour(frmSequenceShortcuts::Face face);
    // The bar of a fade-out along the top edge: percent of the width, a twentieth of the
    // height, &H404040, over the face. It is drawn on top of what is there, so it only
    // grows; the next face drawn (setFaceLayout) takes it away. -1: no bar.
    void drawFadeOutBar(int32_t percent);
    int32_t fadeOutBar() const { return fadeOutBar_; }
    static constexpr int32_t kFadeOutBarColour = 0x404040;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmSequenceShortcuts &desk_;
    int32_t index_;
    frmSequenceShortcuts::Face face_ = frmSequenceShortcuts::Face::Off;
    bool fading_ = false;
    QString extraText_;
    buttonFace::Layout layout_;
    int32_t fadeOutBar_ = -1;
};

} // namespace quill

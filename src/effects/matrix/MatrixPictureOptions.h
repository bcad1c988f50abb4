#pragma once

#include "effects/matrix/model/PictureFrames.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quill {

class ButtonPlus;
class frmVeskoMatrix;

// The options of the picture animation under the Image and Color panes
// ("frmRotateandScroll"): the frames of a rotation and its sense, the zoom frames, the
// background and the nine scroll directions. A choice runs the editor's preview.
class MatrixPictureOptions : public QWidget {
    Q_OBJECT
public:
    MatrixPictureOptions(frmVeskoMatrix &editor, QWidget *parent);

    QLineEdit *TxtNroFrames = nullptr;
    std::array<QRadioButton *, 3> optRotate {};
    QLineEdit *TxtZoomFrame = nullptr;
    std::array<QCheckBox *, 2> ChkZoom {};
    QPushButton *PictureBackGroundColor = nullptr;
    std::array<ButtonPlus *, 9> directionButtons {}; // in the order of ScrollDirection
    QLabel *lblDragDropInstructions = nullptr;

    matrix::ScrollDirection scrollDirection() const { return scrollDirection_; }
    int32_t pictureBackground() const { return pictureBackground_; }
    // The animation the options ask for.
    matrix::PictureOptions pictureOptions() const;
    // The options as a fresh editor shows them: a black background, no scroll.
    void reset();
    void chooseScrollDirection(matrix::ScrollDirection direction);

private:
    void buildRotationAndZoom();
    void buildDirections();

    frmVeskoMatrix &editor_;
    matrix::ScrollDirection scrollDirection_ = matrix::ScrollDirection::None;
    int32_t pictureBackground_ = 0;
    int32_t rotationStart_ = 0;
    int32_t rotationEnd_ = 0;
};

} // namespace quill

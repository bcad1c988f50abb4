#pragma once

#include "effects/matrix/model/ClsMatrix.h"
#include "effects/matrix/model/TextFrames.h"

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quill {

class ButtonPlus;
class Slider;
class frmVeskoMatrix;

// The matrix editor's Text pane ("frmTextMatrix"): the message, its font, case, colours and
// offset, and the direction it scrolls in (or swings). It makes the scrolling text's frames
// at the editor's size; a change of the offset runs the editor's preview.
class MatrixTextPane : public QWidget {
    Q_OBJECT
public:
    MatrixTextPane(frmVeskoMatrix &editor, QWidget *parent);

    QLineEdit *TxtMsg = nullptr;
    QLineEdit *TxtFont = nullptr;
    QLineEdit *TxtSize = nullptr;
    QPushButton *CmdLblFont = nullptr; // "...": the font dialog
    QCheckBox *ChkNegrita = nullptr;
    QCheckBox *ChkItalic = nullptr;
    QComboBox *CboConv = nullptr;
    QPushButton *PicColorIni = nullptr;
    QPushButton *PicBackGroundColor = nullptr;
    Slider *HSOffset = nullptr;
    ButtonPlus *cLeft = nullptr;
    ButtonPlus *cUp = nullptr;
    ButtonPlus *cRight = nullptr;
    ButtonPlus *cDown = nullptr;
    ButtonPlus *cmdSwing = nullptr;

    matrix::TextDirection textDirection() const { return textDirection_; }
    bool swingOn() const { return swing_; }
    int32_t textColour() const { return textColour_; }
    int32_t textBackground() const { return textBackground_; }
    const QFont &drawingFont() const { return drawingFont_; }

    // The pane as a fresh editor shows it: Arial 9, black on the box colour, scrolling left.
    void reset();
    // The font dialog preset with the pane's boxes; the choice becomes the boxes and the
    // drawing font.
    void CmdLblFont_Click();
    void chooseTextDirection(matrix::TextDirection direction);
    // The message's frames at a matrix of that size.
    std::shared_ptr<ClsMatrix> buildTextFrames(int32_t width, int32_t height) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFont();
    void buildColours();
    void buildDirections();
    void showFont();

    frmVeskoMatrix &editor_;
    matrix::TextDirection textDirection_ = matrix::TextDirection::Left;
    bool swing_ = false;
    int32_t textColour_ = 0;
    int32_t textBackground_ = 16777215;
    QFont drawingFont_;
};

} // namespace quill

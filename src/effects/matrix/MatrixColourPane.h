#pragma once

#include "effects/matrix/model/modGradient.h"

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace quill {

class ButtonPlus;
class frmVeskoMatrix;

namespace matrix {
class PointerStrip;
}

// The matrix editor's Color pane ("frmImage1Matrix"): the gradient's stops on the pointer
// bar, the red, green and blue sliders with their boxes and the swatch that samples the
// screen, the example picture with its angle line, the two hue palettes, and the three
// colour generators (a gradient, a circle of it, colour steps). The sliders' colour is also
// the editor's paint colour; the generators draw the editor's source picture or its text
// frames and run its preview.
class MatrixColourPane : public QWidget {
    Q_OBJECT
public:
    MatrixColourPane(frmVeskoMatrix &editor, QWidget *parent);

    enum class ColourGenerator { Gradient, Circle, ColorStep };

    matrix::PointerStrip *fraPointer = nullptr;
    QLabel *picGradient = nullptr;
    std::array<QScrollBar *, 3> hscrColor {};
    std::array<QLineEdit *, 3> txtColorDec {};
    QPushButton *PicColorPicker = nullptr;
    // The hue palette box, painted from imgColorPalette when the Image pane is chosen and
    // sampled while the left button is held; imgColorPalette itself, the hue palette
    // picture, sampled by the mere pointer moving over it; and the example picture, the
    // gradient at its angle, on which a Shift-drag draws the angle line lnAngle and a plain
    // drag offers the picture (kExampleDragFormat, "99") for copying.
    QLabel *pctColorPalette = nullptr;
    QLabel *imgColorPalette = nullptr;
    QLabel *picExample = nullptr;
    static constexpr const char *kExampleDragFormat = "application/x-quillmora-example";
    QComboBox *cboPointers = nullptr;
    ButtonPlus *cmdOption = nullptr; // "Gradient"
    ButtonPlus *cmdCircle = nullptr; // "Circle Effect"
    ButtonPlus *cmdStepColor = nullptr; // "Color Step"
    QLineEdit *txtGradAngle = nullptr;
    QSpinBox *upDownAngle = nullptr;
    QLineEdit *txtOffset = nullptr;
    QSpinBox *upDownOffset = nullptr;
    QLineEdit *txtOffset2 = nullptr;
    QSpinBox *upDownOffset2 = nullptr;

    // The colour stops, the last one the spare pointer, and the circle effect's copy.
    std::vector<matrix::GradientPointer> gradientPointers;
    std::vector<matrix::GradientPointer> circleGradientPointers;
    int32_t intSelPointer = 1; // 1-based
    // Set by a press on a pointer and by every sample: the sliders then change the swatch
    // and the paint colour but not the selected pointer, until a release on the swatch or
    // the palette box gives the swatch's colour to it.
    bool bolSkipExample = false;
    // The angle line of the example picture while it is drawn (pixels of picExample).
    bool angleLineShown() const { return angleShown_; }
    QLine lnAngle() const { return QLine(angleStart_, angleEnd_); }
    int32_t circleOffset = 0;
    int32_t intSnapCount = 20;

    ColourGenerator colourGenerator() const { return generator_; }

    // The pane as a fresh editor shows it: red, green and blue stops, 20 guides, the
    // gradient generator chosen.
    void reset();
    // The matrix has this many cells: the colour steps' offset goes no further.
    void matrixResized(int32_t cells);
    // The Image pane shows the hue palette in its palette box.
    void showPaletteInBox();

    void NewPointer(int32_t colour, float place);
    void deletePointer(int32_t index);
    void PaintExamples();
    void chooseColourGenerator(ColourGenerator generator);
    // What the chosen generator makes its frames of, drawn without the preview: the source
    // picture of a gradient or a circle step, or the colour steps themselves.
    void drawChosenGenerator();
    // The chosen generator has drawn since the pane was reset, so a Preview shows its
    // drawing rather than an empty picture.
    bool generatorDrawn() const { return drawn_; }
    void stepCircleGradient();
    void makeColourStepFrames();
    // The hue palette: hue from red through magenta, blue, cyan, green and yellow back to
    // red left to right, white along the top row fading to the full colour downward.
    static QImage huePalette(int width = 400, int height = 29);
    // One sample: the sliders take the colour unless it could not be read (-1).
    void sampleColour(int32_t colour);
    // The sampled colour applied: the selected pointer takes the swatch's colour.
    void applySwatchToPointer();
    // The sliders take a colour (and, unless bolSkipExample is set, the selected pointer).
    void setSliderColour(int32_t colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPointers();
    void buildSliders();
    void buildPalettes();
    void buildGenerators();
    bool samplingEvent(QObject *watched, QEvent *event);
    bool exampleEvent(QEvent *event);
    void paintExample();
    void startExampleDrag();
    void buildColourStepFrames();

    frmVeskoMatrix &editor_;
    ColourGenerator generator_ = ColourGenerator::Gradient;
    bool drawn_ = false;
    bool angleShown_ = false;
    bool angleHeld_ = false;
    // A plain press on the example picture: its first move with the button held starts
    // the drag.
    bool exampleDragArmed_ = false;
    QPoint angleStart_;
    QPoint angleEnd_;
};

} // namespace quill

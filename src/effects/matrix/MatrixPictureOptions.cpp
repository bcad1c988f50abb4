/*
 * Builds the controls for rotation, zoom, background and scroll direction and gathers their state
 * into one matrix::PictureOptions value. The frame counts and zoom choices are read from their
 * controls when asked for, while the rotation angles, the direction and the background are kept in
 * members that the click handlers update. Rotation, zoom and direction clicks end in the editor's
 * preview; a new background is only stored and shows up in the next pictureOptions(). The
 * constructor neither paints the swatch nor lights a direction button, so reset() has to run
 * before the pane shows its state.
 */
#include "effects/matrix/MatrixPictureOptions.h"

#include "effects/matrix/MatrixEditorControls.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "platform/model/DialogService.h"

#include <QCheckBox>
#include <QRadioButton>

namespace quill {

using namespace matrix::controls;

MatrixPictureOptions::MatrixPictureOptions(frmVeskoMatrix &editor, QWidget *parent)
    : QWidget(parent)
    , editor_(editor)
{
    buildRotationAndZoom();
    buildDirections();
}

void MatrixPictureOptions::buildRotationAndZoom()
{
    makeLabel(this, QStringLiteral("Initial Options"), QRect(0, 0, 120, 20));
    makeLabel(this, QStringLiteral("Frames"), QRect(0, 22, 50, 24));
    TxtNroFrames = makeBox(this, "TxtNroFrames", QStringLiteral("10"), QRect(52, 22, 44, 24));
    const QString rotations[] = {QStringLiteral("Rotate Clockwise"), QStringLiteral("Rotate Anti-Clockwise"),
        QStringLiteral("No Rotation")};
    for (size_t i = 0; i < 3; ++i) {
        optRotate[i] = new QRadioButton(rotations[i], this);
        optRotate[i]->setObjectName(QStringLiteral("optRotate%1").arg(i));
        optRotate[i]->setGeometry(0, 50 + int(i) * 24, 180, 22);
        // Connected to clicked, which setChecked() does not emit, so the default chosen below runs
        // no preview while the editor is still being built.
        connect(optRotate[i], &QRadioButton::clicked, this, [this, i] {
            // Clockwise runs from 0 to 360, anti-clockwise from 360 to 0, and no rotation stays at
            // 0 to 0.
            rotationStart_ = i == 1 ? 360 : 0;
            rotationEnd_ = i == 0 ? 360 : 0;
            // Overwrites a count typed by the user, and does so before the preview, so that the
            // preview can work from the new count.
            TxtNroFrames->setText(i == 2 ? QStringLiteral("2") : QStringLiteral("20"));
            editor_.cmdPreview_Click();
        });
    }
    // Agrees with the initial 0 to 0 angles. No handler runs, so the frames box keeps its 10
    // rather than taking the 2 of a click.
    optRotate[2]->setChecked(true);
    makeLabel(this, QStringLiteral("Zoom Frames"), QRect(0, 126, 84, 24));
    TxtZoomFrame = makeBox(this, "TxtZoomFrame", QStringLiteral("8"), QRect(88, 126, 40, 24));
    const QString zooms[] = {QStringLiteral("Zoom In"), QStringLiteral("Zoom Out")};
    for (size_t i = 0; i < 2; ++i) {
        ChkZoom[i] = new QCheckBox(zooms[i], this);
        ChkZoom[i]->setObjectName(QStringLiteral("ChkZoom%1").arg(i));
        ChkZoom[i]->setGeometry(int(i) * 90, 152, 88, 22);
        connect(ChkZoom[i], &QCheckBox::clicked, &editor_, &frmVeskoMatrix::cmdPreview_Click);
    }
    makeLabel(this, QStringLiteral("Background Color"), QRect(0, 180, 110, 24))
        ->setObjectName(QStringLiteral("lblBack"));
    PictureBackGroundColor = makePush(this, "PictureBackGroundColor", QString(), QRect(112, 180, 40, 24));
    connect(PictureBackGroundColor, &QPushButton::clicked, this, [this] {
        // A cancelled dialog gives no value, and both the colour and the swatch stay as they were.
        if (const auto c = dialogs().chooseColor(pictureBackground_)) {
            pictureBackground_ = *c;
            paintSwatch(PictureBackGroundColor, pictureBackground_);
        }
    });
}

void MatrixPictureOptions::buildDirections()
{
    makeLabel(this, QStringLiteral("Scroll Direction"), QRect(220, 0, 120, 20))
        ->setObjectName(QStringLiteral("lblScrollDirection"));
    // The nine directions as a compass: none in the middle.
    struct Place {
        const char *name;
        const char *caption;
        int column, row;
    };
    // The order must follow matrix::ScrollDirection, because the index of a button is cast to its
    // direction. Column and row only decide the place: cmdUpRight at column 2, row 0 lands at x =
    // 220 + 2 * 44 = 308, y = 24.
    const Place places[9] = {{"cmdNone", "\u25CB", 1, 1}, {"cmdUp", "\u2191", 1, 0},
        {"cmdDown", "\u2193", 1, 2}, {"cmdLeft", "\u2190", 0, 1}, {"cmdRight", "\u2192", 2, 1},
        {"cmdUpLeft", "\u2196", 0, 0}, {"cmdUpRight", "\u2197", 2, 0}, {"cmdDownLeft", "\u2199", 0, 2},
        {"cmdDownRight", "\u2198", 2, 2}};
    for (size_t i = 0; i < 9; ++i) {
        directionButtons[i] = makeButton(this, places[i].name, QString::fromUtf8(places[i].caption),
            QRect(220 + places[i].column * 44, 24 + places[i].row * 36, 40, 32));
        connect(directionButtons[i], &QPushButton::clicked, this,
            [this, i] { chooseScrollDirection(matrix::ScrollDirection(i)); });
    }
    lblDragDropInstructions = makeLabel(this,
        QStringLiteral(
            "Drag and drop Image files in the window above to make it available to the Matrix. Files "
            "cannot be larger than 50k "),
        QRect(0, 206, kPaneWidth, 28));
    lblDragDropInstructions->setObjectName(QStringLiteral("lblDragDropInstructions"));
    lblDragDropInstructions->setWordWrap(true);
}

// Negative counts become 0, so a box holding -3 asks for no frames.
matrix::PictureOptions MatrixPictureOptions::pictureOptions() const
{
    matrix::PictureOptions o;
    o.rotationFrames = std::max(0, wholeNumber(TxtNroFrames));
    o.zoomFrames = std::max(0, wholeNumber(TxtZoomFrame));
    o.zoomIn = ChkZoom[0]->isChecked();
    o.zoomOut = ChkZoom[1]->isChecked();
    o.rotationStartAngle = rotationStart_;
    o.rotationEndAngle = rotationEnd_;
    o.direction = scrollDirection_;
    o.background = pictureBackground_;
    return o;
}

// Sets the direction directly instead of through chooseScrollDirection(), which would also replace
// the frame count and run a preview. The rotation, zoom and frame count controls are left as they
// are.
void MatrixPictureOptions::reset()
{
    pictureBackground_ = 0;
    paintSwatch(PictureBackGroundColor, pictureBackground_);
    for (size_t i = 0; i < directionButtons.size(); ++i)
        directionButtons[i]->setThemeColor(i == 0 ? frmVeskoMatrix::kChosen : frmVeskoMatrix::kDirectionIdle);
    scrollDirection_ = matrix::ScrollDirection::None;
}

void MatrixPictureOptions::chooseScrollDirection(matrix::ScrollDirection direction)
{
    for (size_t i = 0; i < directionButtons.size(); ++i)
        directionButtons[i]->setThemeColor(matrix::ScrollDirection(i) == direction
                ? frmVeskoMatrix::kChosen
                : frmVeskoMatrix::kDirectionIdle);
    // The direction and the count are both in place before the preview runs. A matrix 16 cells
    // wide gets 32 frames, and the same count is used for vertical, diagonal and no scroll.
    scrollDirection_ = direction;
    // Two picture widths: a left or right scroll moves one cell a frame.
    TxtNroFrames->setText(QString::number(2 * editor_.editorMatrix.Width()));
    editor_.cmdPreview_Click();
}

} // namespace quill

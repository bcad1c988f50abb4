// The matrix editor's colour pane as an operator meets it in the running desk: a 4 x 2
// matrix of RGB pixels patched, the editor opened from the top bar's Tools and its Color
// pane chosen. The pointer resting on the palette picture takes a colour, a click on the
// swatch gives it to the first stop; a press on the second stop keeps the sliders off it
// until a press and release on the palette box gives it another; "Gradient" writes the
// stops as steps that leave the USB-DMX interface and Art-Net cell by cell while the grid
// mirrors them; a plain drag from the example picture is offered for copying and changes
// nothing.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "effects/matrix/PointerStrip.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeDragStart.h"
#include "support/RoadRig.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace quill::test {
namespace {

constexpr int kWidth = 4;
constexpr int kPixels = 8;
const int32_t kCyan = 0xFFFF00; // red 0, green 255, blue 255 as packed RGB
const int32_t kMagenta = 0xFF00FF;

// The pointer coming to rest at a point of a control with no button held. Delivered to the
// control itself: the offscreen platform gives a buttonless move to the first top-level
// window that contains the point, which on the desk is the maximised main window under
// the editor, not the window on top.
void hover(QWidget *control, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(control->mapToGlobal(at)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

class MatrixColourRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        patchRgbMatrix(QStringLiteral("Wall"), kWidth, kPixels);
        auto drags = std::make_unique<FakeDragStart>();
        drags_ = drags.get();
        installDragStart(std::move(drags));
    }

    void TearDown() override
    {
        installDragStart(nullptr);
        closePopups();
        DeskRoadFixture::TearDown();
    }

    // Tools on the top bar, "RGB and Matrix", "Vesko Matrix ", and the matrix picked from
    // the list that drops down.
    frmVeskoMatrix &openEditor()
    {
        frmVeskoMatrix *w = &openMatrixEditor(QStringLiteral("Wall"));
        // The quickest chase: a step per output tick, each step's look at once.
        w->HSsldVelocity->scrollTo(10);
        return *w;
    }

    FakeDragStart *drags_ = nullptr;
};

TEST_F(MatrixColourRoadTest, ColoursTakenFromThePalettesBecomeAGradientOnBothOutputs)
{
    frmVeskoMatrix &w = openEditor();
    click(w.cmdColor);
    expectReachable(&w, QStringLiteral("frmVeskoMatrix with its Color pane"));
    ASSERT_TRUE(w.frmImage1Matrix->imgColorPalette->isVisible());
    auto &manager = frmPlayBackManager::instance();

    // The pointer resting on the palette picture, at cyan: the sliders follow; the click
    // on the swatch gives the colour to the selected first stop (its dialog cancelled).
    hover(w.frmImage1Matrix->imgColorPalette, QPoint(200, 28));
    EXPECT_EQ(w.frmImage1Matrix->txtColorDec[0]->text(), "0");
    EXPECT_EQ(w.frmImage1Matrix->txtColorDec[1]->text(), "255");
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 255) << "a hover alone recolours no stop";
    dialogs().cancelColor();
    click(w.frmImage1Matrix->PicColorPicker);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, kCyan);

    // The second stop pressed: the sliders show it and leave it alone while they move.
    const QPoint second(int(matrix::PointerStrip::pointerCentre(50)), 10);
    clickAt(w.frmImage1Matrix->fraPointer, second);
    EXPECT_EQ(w.frmImage1Matrix->intSelPointer, 2);
    QScrollBar *red = w.frmImage1Matrix->hscrColor[0];
    QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(red->width() - 4, red->height() / 2));
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[1].colour, 65280) << "the slider moved only the swatch";
    // Pressed and let go on the palette box at magenta: that stop takes magenta.
    const QPoint magenta(67, 28);
    QTest::mousePress(w.frmImage1Matrix->pctColorPalette, Qt::LeftButton, {}, magenta);
    QTest::mouseMove(w.frmImage1Matrix->pctColorPalette, magenta);
    QTest::mouseRelease(w.frmImage1Matrix->pctColorPalette, Qt::LeftButton, {}, magenta);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[1].colour, kMagenta);

    // A plain drag from the example picture: offered for copying, and nothing changes.
    const int32_t stepsBefore = manager.getMaxSteps(1);
    QTest::mousePress(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(30, 40));
    QTest::mouseRelease(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_EQ(drags_->drags.size(), 1u);
    EXPECT_EQ(drags_->drags.front().actions, Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(drags_->drags.front().data->data(QLatin1String(MatrixColourPane::kExampleDragFormat)),
        QByteArray("99"));
    EXPECT_EQ(manager.getMaxSteps(1), stepsBefore);

    // "Gradient": cyan at the left edge, through magenta, to blue at the right, every row
    // alike, on both outputs.
    click(w.frmImage1Matrix->cmdOption);
    EXPECT_EQ(manager.getMaxSteps(1), 10);
    std::vector<int> usb;
    for (int tick = 0; tick < 40 && manager.returnCurrentStep(1) < 1; ++tick)
        RoadRig::runOutput(1);
    RoadRig::runOutput(2);
    usb = rig().usbLevels(3 * kPixels);
    const std::vector<int32_t> artNet = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), 3 * kPixels);
    EXPECT_EQ(std::vector<int>(artNet.begin(), artNet.end()), usb);
    const FramePtr frame = w.pictureFrames->GetFrame(manager.returnCurrentStep(1) - 1);
    ASSERT_TRUE(frame);
    for (int j = 1; j <= kPixels; ++j) {
        const int32_t cell = (desk().fixtureMatrixY[j] - 1) * kWidth + desk().fixtureMatrixX[j] - 1;
        EXPECT_EQ(matrixColourIn(usb, j), frame->GetColor(cell)) << "pixel " << j;
    }
    EXPECT_EQ(matrixColourIn(usb, 1), kCyan) << "the first stop at the left";
    EXPECT_EQ(matrixColourIn(usb, 1), matrixColourIn(usb, kWidth + 1)) << "both rows alike";
    EXPECT_LT(matrix::longToRGB(matrixColourIn(usb, kWidth)).green, 100) << "blue-ish at the right";
    EXPECT_GT(matrix::longToRGB(matrixColourIn(usb, kWidth)).blue, 200);
    // The grid shows the live colour of the first cell.
    const QImage grid = w.PicMatrix->grab().toImage();
    EXPECT_EQ(grid.pixelColor(int(w.matrixCellWidth / 2), int(w.matrixCellHeight / 2)), QColor(0, 255, 255));
    saveWindowShot(&w, roadShotName(QStringLiteral("frmVeskoMatrix-ColorPalettes")));
}

// The Color pane's Preview before any generator button: the Gradient, chosen when the pane
// opens, is what it shows, the same steps the "Gradient" button writes, on both outputs.
TEST_F(MatrixColourRoadTest, AFirstPreviewShowsTheChosenGradient)
{
    frmVeskoMatrix &w = openEditor();
    click(w.cmdColor);
    dialogs().clearRecord();
    EXPECT_EQ(w.colourGenerator(), frmVeskoMatrix::ColourGenerator::Gradient);
    auto &manager = frmPlayBackManager::instance();
    click(w.cmdPreview);
    ASSERT_TRUE(w.pictureFrames);
    ASSERT_EQ(manager.getMaxSteps(1), 10);
    for (int tick = 0; tick < 40 && manager.returnCurrentStep(1) < 1; ++tick)
        RoadRig::runOutput(1);
    RoadRig::runOutput(2);
    const std::vector<int> usb = rig().usbLevels(3 * kPixels);
    const std::vector<int32_t> artNet = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), 3 * kPixels);
    EXPECT_EQ(std::vector<int>(artNet.begin(), artNet.end()), usb);
    EXPECT_EQ(matrixColourIn(usb, 1), 255) << "the red stop at the left";
    const matrix::Channels right = matrix::longToRGB(matrixColourIn(usb, kWidth));
    EXPECT_GT(right.blue, right.green) << "blue-ish at the right";
    EXPECT_EQ(right.red, 0);
    const std::vector<QByteArray> previewed = [&] {
        std::vector<QByteArray> levels;
        for (int32_t s = 1; s <= manager.getMaxSteps(1); ++s) {
            QByteArray step;
            for (int c = 1; c <= 3 * kPixels; ++c)
                step.append(char(manager.sendChaserValueFromPlayback(c, s, 1)));
            levels.push_back(step);
        }
        return levels;
    }();

    // The "Gradient" button writes the very same steps.
    click(w.frmImage1Matrix->cmdOption);
    ASSERT_EQ(manager.getMaxSteps(1), int32_t(previewed.size()));
    for (int32_t s = 1; s <= manager.getMaxSteps(1); ++s)
        for (int c = 1; c <= 3 * kPixels; ++c)
            ASSERT_EQ(manager.sendChaserValueFromPlayback(c, s, 1), uint8_t(previewed[size_t(s - 1)][c - 1]))
                << "step " << s << ", channel " << c;
    for (const QString &m : dialogs().messages())
        ADD_FAILURE() << "said: " << m.toStdString();
}

} // namespace
} // namespace quill::test

// The pixel matrix as an operator works it in the running desk: a 16 x 8 matrix of RGB
// pixels patched, the editor opened from the top bar's Tools, a gradient drawn, a text and
// a picture from the library scrolled, each written as steps of playback 1 and played out
// of the USB-DMX interface and Art-Net cell by cell;  the grid mirroring
// the live colours; the addressing window reached from the editor.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/DeskLayoutPane.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/SequencePropertiesRules.h"
#include "desk/sequenceProperties.h"
#include "effects/matrix/MatrixColourPane.h"
#include "effects/matrix/MatrixPictureOptions.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/PanelTransport.h"
#include "support/FakeArtNetOutput.h"
#include "support/FrameTraceRecorder.h"
#include "support/Golden.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <set>
#include <utility>

namespace quill::test {
namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;
constexpr int kPixels = kWidth * kHeight;

class PixelMatrixRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        openDesk();
        patchRgbMatrix(QStringLiteral("Wall"), kWidth, kPixels);
    }

    void TearDown() override
    {
        closePopups();
        DeskRoadFixture::TearDown();
    }

    frmVeskoMatrix &openEditor()
    {
        frmVeskoMatrix *w = &openMatrixEditor(QStringLiteral("Wall"));
        EXPECT_EQ(w->txtX->text(), QString::number(kWidth));
        EXPECT_EQ(w->txtY->text(), QString::number(kHeight));
        // The quickest chase: a step per output tick, each step's look at once.
        w->HSsldVelocity->scrollTo(10);
        return *w;
    }

    // Within a few output ticks both outputs carry, cell by cell, the frame of the step the
    // playback stands on (a chase fades from step to step in between).
    void expectFrameOut(const ClsMatrix &frames, const char *what)
    {
        QString last;
        for (int tick = 0; tick < 40; ++tick) {
            RoadRig::runOutput(1);
            const int32_t step = frmPlayBackManager::instance().returnCurrentStep(1);
            if (step < 1)
                continue; // the fade in from the look before
            const FramePtr frame = frames.GetFrame(step - 1);
            ASSERT_TRUE(frame) << what << ", step " << step;
            const std::vector<int> usb = rig().usbLevels(3 * kPixels);
            ASSERT_FALSE(rig().artNet()->flushes.empty()) << what;
            const std::vector<int32_t> artNet
                = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), 3 * kPixels);
            ASSERT_EQ(usb.size(), size_t(3 * kPixels));
            bool same = true;
            for (int j = 1; j <= kPixels && same; ++j) {
                const int32_t cell = (desk().fixtureMatrixY[j] - 1) * kWidth + desk().fixtureMatrixX[j] - 1;
                same = matrixColourIn(usb, j) == frame->GetColor(cell)
                    && matrixColourIn(artNet, j) == frame->GetColor(cell);
                if (!same)
                    last = QStringLiteral("pixel %1 of step %2: %3 out, %4 in the frame")
                               .arg(j)
                               .arg(step)
                               .arg(matrixColourIn(usb, j))
                               .arg(frame->GetColor(cell));
            }
            if (same)
                return;
        }
        ADD_FAILURE() << what << ": the outputs never carried the step's frame; " << last.toStdString();
    }
};

TEST_F(PixelMatrixRoadTest, AGradientATextAndALibraryPicturePlayCellByCellOnBothOutputs)
{
    frmVeskoMatrix &w = openEditor();
    expectReachable(&w, QStringLiteral("frmVeskoMatrix"));
    auto &manager = frmPlayBackManager::instance();

    // ---- a gradient: ten equal frames, red on the left to blue on the right
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    EXPECT_EQ(manager.getMaxSteps(1), 10);
    EXPECT_TRUE(manager.getChaserFlag(1));
    RoadRig::runOutput(4);
    expectFrameOut(*w.pictureFrames, "gradient");
    const std::vector<int> out = rig().usbLevels(3 * kPixels);
    EXPECT_GT(out[0], 200) << "the first pixel is red";
    EXPECT_GT(out[3 * kWidth - 1], 200) << "the last of the row is blue";
    saveWindowShot(&w, roadShotName(QStringLiteral("frmVeskoMatrix-Color")));

    // The grid mirrors the live colours of the output.
    for (int tick = 0; tick < 40 && manager.returnCurrentStep(1) < 1; ++tick)
        RoadRig::runOutput(1);
    RoadRig::runOutput(1);
    const QImage grid = w.PicMatrix->grab().toImage();
    const int32_t first = desk().channelColorText[1].toInt();
    EXPECT_EQ(grid.pixelColor(int(w.matrixCellWidth / 2), int(w.matrixCellHeight / 2)),
        QColor(first & 0xFF, (first >> 8) & 0xFF, first >> 16));
    EXPECT_EQ(w.lblStep->text(), QString::number(manager.returnCurrentStep(1)));

    // ---- a text scrolling left, one pixel a step
    click(w.cmdText);
    w.frmTextMatrix->TxtMsg->setText(QStringLiteral("QUILL"));
    click(w.cmdPreview);
    ASSERT_TRUE(w.textFrames);
    EXPECT_EQ(manager.getMaxSteps(1), w.textFrames->Count());
    EXPECT_GT(w.textFrames->Count(), kWidth + 1);
    // Each frame is a step, every pixel's channels its cell's colour.
    for (int32_t f = 0; f < w.textFrames->Count(); ++f)
        for (int j = 1; j <= kPixels; ++j) {
            const int32_t c = 3 * (j - 1) + 1;
            const int32_t colour = manager.sendChaserValueFromPlayback(c, f + 1, 1)
                + 256 * manager.sendChaserValueFromPlayback(c + 1, f + 1, 1)
                + 65536 * manager.sendChaserValueFromPlayback(c + 2, f + 1, 1);
            ASSERT_EQ(colour, w.textFrames->GetFrame(f)->GetColor(j - 1))
                << "text frame " << f << ", pixel " << j;
        }
    RoadRig::runOutput(4);
    const std::vector<int32_t> artNetText
        = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), 3 * kPixels);
    EXPECT_EQ(rig().usbLevels(3 * kPixels), std::vector<int>(artNetText.begin(), artNetText.end()))
        << "both outputs carry the scrolling text alike";
    saveWindowShot(&w, roadShotName(QStringLiteral("frmVeskoMatrix-Text")));

    // ---- a picture from the library, scrolled left: a golden trace of the first row
    const QString folder = programPath(QStringLiteral("images/MatrixImages"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixelColor(x, y, x < kWidth / 2 ? QColor(255, 0, 0) : QColor(0, 0, 255 - 16 * x));
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/halves.png")));
    click(w.cmdImage);
    ASSERT_EQ(w.ListView1->count(), 1);
    const QRect item = w.ListView1->visualItemRect(w.ListView1->item(0));
    clickAt(w.ListView1->viewport(), item.center());
    click(w.frmRotateandScroll->directionButtons[size_t(matrix::ScrollDirection::Left)]);
    EXPECT_EQ(manager.getMaxSteps(1), 2 * kWidth);
    saveWindowShot(&w, roadShotName(QStringLiteral("frmVeskoMatrix-Image")));

    FrameTraceRecorder trace(
        QStringLiteral(
            "a 16 x 8 picture scrolled left on playback 1, the first row's pixels (red, green, blue)"),
        3 * kWidth);
    trace.watchUsb(fakePort().interface(0), 1);
    trace.watchArtNet(*rig().artNet());
    for (int i = 0; i < 2 * kWidth + 4; ++i) {
        RoadRig::runOutput(1);
        trace.capture();
    }
    EXPECT_TRUE(matchesGolden(QStringLiteral("effects/matrix_picture_scroll.txt"), trace.text()));
    expectFrameOut(*w.pictureFrames, "picture");

    // ---- the addressing window from the editor
    click(w.cmdEditMatrix);
    frmMatrixAddressing &a = frmMatrixAddressing::instance();
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(a.matrixWidth, kWidth);
    expectReachable(&a, QStringLiteral("frmMatrixAddressing"));
    saveWindowShot(&a, roadShotName(QStringLiteral("frmMatrixAddressing")));
    a.close();
}

// An 8 x 8 matrix patched as a newcomer patches it: the shipped profile chosen in the
// library, "MATRIX" ticked in the patch dialog. The pixel profile lights what the frames
// write; a profile with a dimmer and a shutter is told on the status line at the Preview.
class ShippedMatrixRoadTest : public DeskRoadFixture {
protected:
    static constexpr int kSide = 8;
    static constexpr int kCells = kSide * kSide;

    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        RoadRig::installShipped({"Quillmora RGB Pixel.FIX", "Quillmora RGB Par.FIX"});
        openDesk();
    }
    void TearDown() override
    {
        closePopups();
        DeskRoadFixture::TearDown();
    }
    // The text pane's Preview of a short message, scrolling left on playback 1.
    frmVeskoMatrix &previewText(const QString &profile)
    {
        rig().patchMatrixThroughLibrary(profile, 1, kSide, kSide, QStringLiteral("Wall"));
        rig().connectOutputs();
        dialogs().clearRecord(); // the patch's and the outputs' own messages
        desk().currentPlayback = 1;
        frmVeskoMatrix &w = openMatrixEditor(QStringLiteral("Wall"));
        w.HSsldVelocity->scrollTo(10);
        click(w.cmdText);
        w.frmTextMatrix->TxtMsg->setText(QStringLiteral("HI"));
        click(w.cmdPreview);
        return w;
    }

    static constexpr int kFirst = 49;

    // The effects show as it is walked: a saved show with a page, four spots on channels 1
    // to 48 and the matrix after them; sequences are saved through the panel's "Save
    // Sequence As Button" and played from their buttons on the desk.
    void openTheWalkedShow()
    {
        RoadRig::installShipped({"Quillmora Spot 12.FIX"});
        desk().currentShowName = QStringLiteral("Show");
        desk().showFileName = QStringLiteral("Show.QCF");
        frmTop &top = frmTop::instance();
        frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
        click(top.cmdPlaybackMode);
        dialogs().text(QStringLiteral("Page 1"));
        click(buttons.pageTabs->cmdPages[0]);
        ASSERT_GE(buttons.pageTabs->cmdPages.size(), 2u);
        click(buttons.pageTabs->cmdPages[1]);
        click(top.cmdProgramingMode);
        rig().patchThroughLibrary(QStringLiteral("Quillmora Spot 12"), 1, 4);
        rig().patchMatrixThroughLibrary(
            QStringLiteral("Quillmora RGB Pixel"), kFirst, kSide, kSide, QStringLiteral("Wall"));
        rig().connectOutputs();
        dialogs().clearRecord();
    }

    // The matrix's levels on Art-Net.
    std::vector<int32_t> matrixOut()
    {
        std::vector<int32_t> all
            = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), kFirst - 1 + 3 * kCells);
        return std::vector<int32_t>(all.begin() + (kFirst - 1), all.end());
    }
    static bool lit(const std::vector<int32_t> &levels)
    {
        return std::any_of(levels.begin(), levels.end(), [](int32_t v) { return v > 0; });
    }
    // The matrix outputs of the playback's steps, tick by tick over a few rounds of its chase.
    std::set<std::vector<int32_t>> litFramesOut(int32_t playback, int32_t frames)
    {
        std::set<std::vector<int32_t>> out;
        for (int tick = 0; tick < 3 * frames; ++tick) {
            RoadRig::runOutput(1);
            if (frmPlayBackManager::instance().returnCurrentStep(playback) >= 1 && lit(matrixOut()))
                out.insert(matrixOut());
        }
        return out;
    }

    // Of three rounds of ticks, those whose matrix output is one of the frames given.
    int ticksShowing(const std::set<std::vector<int32_t>> &frames, int32_t count)
    {
        int showing = 0;
        for (int tick = 0; tick < 3 * count; ++tick) {
            RoadRig::runOutput(1);
            if (frames.count(matrixOut()) > 0)
                ++showing;
        }
        return showing;
    }
    // The matrix editor on the wall, at the quickest chase.
    frmVeskoMatrix &openTheWall()
    {
        frmVeskoMatrix &w = openMatrixEditor(QStringLiteral("Wall"));
        w.HSsldVelocity->scrollTo(10);
        return w;
    }

    // The palette's "Matrix" page opens the editor; the walked show's "Wall" chosen in it.
    // None when the editor did not open.
    static frmVeskoMatrix *openTheWallFromThePalette()
    {
        click(frmPalettes::instance().cmdMisc2); // "Matrix"
        QApplication::processEvents();
        frmVeskoMatrix *w = frmVeskoMatrix::loaded();
        if (!w || !w->isVisible())
            return nullptr;
        if (w->cmboMatrixList->text() != QStringLiteral("Wall"))
            RoadRig::chooseFromList(w->cmboMatrixList, QStringLiteral("Wall"));
        return w;
    }

    // "Save Sequence As Button" for the current playback, the name typed, "Save Sequence".
    void saveAsButton(const QString &name)
    {
        click(Main::instance().cmdSaveChanges);
        ASSERT_TRUE(sequenceProperties::isLoaded());
        sequenceProperties &dialog = sequenceProperties::instance();
        ASSERT_TRUE(dialog.isVisible());
        dialog.txtButtonName->setText(name);
        click(dialog.saveButton);
        QApplication::processEvents();
    }
    static QString buttonFile(const QString &name)
    {
        return QDir(frmSequenceShortcuts::instance().currentPageFolder())
            .filePath(name + QStringLiteral(".QSQ"));
    }
    // The button of that name pressed on the desk in Playback Mode.
    void pressButton(const QString &name)
    {
        frmTop &top = frmTop::instance();
        frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
        if (top.programingMode)
            click(top.cmdPlaybackMode);
        QApplication::processEvents();
        int button = 0;
        for (int i = 1; i <= buttons.currentPageButtonCount; ++i)
            if (buttons.buttonName(i) == name)
                button = i;
        ASSERT_GT(button, 0) << name.toStdString() << " is on the page";
        clickAt(buttons.cmdSequence[size_t(button)],
            QPoint(twips::toPixelsRounded(562), twips::toPixelsRounded(600)));
        QApplication::processEvents();
    }
    // Each step of the file holds, pixel by pixel, the frame it was made of.
    void expectFileHoldsFrames(const QString &name, const ClsMatrix &frames)
    {
        const SequenceResult<SequenceFile> saved = readSequenceFile(buttonFile(name));
        ASSERT_TRUE(saved) << saved.error.toStdString();
        ASSERT_EQ(int32_t(saved.value->steps.size()), frames.Count()) << name.toStdString();
        for (int32_t f = 0; f < frames.Count(); ++f)
            for (int j = 1; j <= kCells; ++j) {
                const int fixture = 4 + j;
                const int32_t cell
                    = (desk().fixtureMatrixY[fixture] - 1) * kSide + desk().fixtureMatrixX[fixture] - 1;
                const QByteArray &levels = saved.value->steps[size_t(f)].levels;
                const int c = kFirst - 1 + 3 * (j - 1);
                const int32_t colour
                    = uint8_t(levels[c]) + 256 * uint8_t(levels[c + 1]) + 65536 * uint8_t(levels[c + 2]);
                ASSERT_EQ(colour, frames.GetFrame(f)->GetColor(cell))
                    << name.toStdString() << ", step " << f + 1 << ", pixel " << j;
            }
    }
};

TEST_F(ShippedMatrixRoadTest, APreviewOnTheShippedPixelProfilePutsLitColoursOnArtNet)
{
    frmVeskoMatrix &w = previewText(QStringLiteral("Quillmora RGB Pixel"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(w.txtX->text(), QString::number(kSide));
    ASSERT_TRUE(w.textFrames);
    auto &manager = frmPlayBackManager::instance();
    ASSERT_EQ(manager.getMaxSteps(1), w.textFrames->Count());
    ASSERT_TRUE(manager.getChaserFlag(1));
    // Every step the playback stands on reaches Art-Net pixel by pixel, the lit cells lit.
    int litSteps = 0;
    for (int tick = 0; tick < 3 * w.textFrames->Count(); ++tick) {
        RoadRig::runOutput(1);
        const int32_t step = manager.returnCurrentStep(1);
        if (step < 1)
            continue;
        const FramePtr frame = w.textFrames->GetFrame(step - 1);
        ASSERT_TRUE(frame);
        ASSERT_FALSE(rig().artNet()->flushes.empty());
        const std::vector<int32_t> out = FakeArtNetOutput::levels(rig().artNet()->flushes.back(), 3 * kCells);
        bool same = true;
        bool lit = false;
        for (int j = 1; j <= kCells && same; ++j) {
            const int32_t cell = (desk().fixtureMatrixY[j] - 1) * kSide + desk().fixtureMatrixX[j] - 1;
            same = matrixColourIn(out, j) == frame->GetColor(cell);
            lit = lit || frame->GetColor(cell) != 0;
        }
        if (same && lit)
            ++litSteps;
    }
    EXPECT_GT(litSteps, 0) << "the text's lit cells never reached Art-Net";
    EXPECT_EQ(manager.statusRemark(frmVeskoMatrix::kGatedTopic), QString());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(ShippedMatrixRoadTest, APreviewOnAProfileWithADimmerAndAShutterSaysWhyThePixelsStayDark)
{
    previewText(QStringLiteral("Quillmora RGB Par"));
    ASSERT_FALSE(HasFatalFailure());
    const QString remark = frmPlayBackManager::instance().statusRemark(frmVeskoMatrix::kGatedTopic);
    EXPECT_TRUE(
        remark.startsWith(QStringLiteral("Matrix \"Wall\": 64 of its 64 pixels have a dimmer or a shutter")))
        << remark.toStdString();
    EXPECT_TRUE(remark.contains(QStringLiteral("\"Quillmora RGB Pixel\""))) << remark.toStdString();
    EXPECT_TRUE(frmPlayBackManager::instance().windowTitle().contains(remark)) << "on the status line";
    EXPECT_TRUE(dialogs().messages().empty()) << "nothing holds up the show";
}

// A scrolled gradient previewed on a new playback and saved as "Rainbow"; after "CLEAR ALL"
// the button plays the colours the preview put on Art-Net, frame for frame.
TEST_F(ShippedMatrixRoadTest, AGradientSavedAsAButtonPlaysTheColoursOfItsPreview)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    // A first gradient plays; "NEW Playback", and the gradient scrolled is previewed.
    Main &panel = Main::instance();
    frmVeskoMatrix &w = openTheWall();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    click(panel.cmdCreateNew[0]); // "NEW Playback"
    const int32_t made = desk().currentPlayback;
    click(w.frmRotateandScroll->directionButtons[size_t(matrix::ScrollDirection::Left)]);
    click(w.cmdPreview);
    EXPECT_EQ(desk().currentPlayback, made) << "the preview stays the current playback";
    auto &manager = frmPlayBackManager::instance();
    const int32_t playback = desk().currentPlayback;
    ASSERT_TRUE(w.pictureFrames);
    const int32_t frames = w.pictureFrames->Count();
    ASSERT_GT(frames, 1);
    ASSERT_EQ(manager.getMaxSteps(playback), frames);
    const std::set<std::vector<int32_t>> previewed = litFramesOut(playback, frames);
    ASSERT_FALSE(previewed.empty()) << "the preview lit the matrix";

    saveAsButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());
    expectFileHoldsFrames(QStringLiteral("Rainbow"), *w.pictureFrames);
    ASSERT_FALSE(HasFatalFailure());

    click(panel.cmdCreateNew[2]); // "CLEAR ALL"
    RoadRig::runOutput(4);
    EXPECT_FALSE(lit(matrixOut())) << "the matrix is dark after CLEAR ALL";
    pressButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(ticksShowing(previewed, frames), 0) << "the button never put a frame of the preview on Art-Net";
    EXPECT_TRUE(dialogs().messages().empty());
}

// "NEW Playback" while a gradient plays gives a fresh playback: the gradient plays on,
// and the scrolled gradient previewed on the new playback is what its button saves.
TEST_F(ShippedMatrixRoadTest, NewPlaybackWhileAGradientPlaysLeavesItAndSavesThePreviewOfTheNewOne)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    Main &panel = Main::instance();
    auto &manager = frmPlayBackManager::instance();
    frmVeskoMatrix &w = openTheWall();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    const int32_t first = desk().currentPlayback;
    const int32_t firstSteps = manager.getMaxSteps(first);
    ASSERT_GT(firstSteps, 1);
    ASSERT_TRUE(manager.getChaserFlag(first)) << "the first gradient plays";

    click(panel.cmdCreateNew[0]); // "NEW Playback"
    const int32_t made = desk().currentPlayback;
    EXPECT_NE(made, first) << "a fresh playback, not the one playing";
    EXPECT_EQ(manager.getMaxSteps(made), 0);
    EXPECT_EQ(manager.getMaxSteps(first), firstSteps) << "the first gradient keeps its steps";
    EXPECT_TRUE(manager.getChaserFlag(first)) << "and plays on";

    click(w.frmRotateandScroll->directionButtons[size_t(matrix::ScrollDirection::Left)]);
    click(w.cmdPreview);
    ASSERT_TRUE(w.pictureFrames);
    const int32_t frames = w.pictureFrames->Count();
    ASSERT_NE(frames, firstSteps);
    ASSERT_EQ(manager.getMaxSteps(made), frames);
    // The ticks bring the first gradient's playback up behind the windows; the playback the
    // operator works on stays the current one.
    ASSERT_FALSE(litFramesOut(made, frames).empty());
    EXPECT_EQ(desk().currentPlayback, made);
    EXPECT_EQ(manager.getMaxSteps(first), firstSteps);

    saveAsButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());
    expectFileHoldsFrames(QStringLiteral("Rainbow"), *w.pictureFrames);
    EXPECT_TRUE(dialogs().messages().empty());
}

// The walk's order: a scrolled gradient previewed on a new playback, then a text previewed on
// another new playback over the same matrix; the gradient's playback chosen again in the
// panel's "Playback" list and saved as "Rainbow". Its button holds the gradient's colours.
TEST_F(ShippedMatrixRoadTest, AGradientSavedAfterATextTookTheMatrixKeepsItsColours)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    Main &panel = Main::instance();
    auto &manager = frmPlayBackManager::instance();
    frmVeskoMatrix &w = openTheWall();
    click(panel.cmdCreateNew[0]); // "NEW Playback"
    const int32_t gradient = desk().currentPlayback;
    click(w.cmdColor);
    click(w.frmRotateandScroll->directionButtons[size_t(matrix::ScrollDirection::Left)]);
    click(w.cmdPreview);
    ASSERT_TRUE(w.pictureFrames);
    const ClsMatrix frames = *w.pictureFrames;
    ASSERT_EQ(manager.getMaxSteps(gradient), frames.Count());
    const std::set<std::vector<int32_t>> previewed = litFramesOut(gradient, frames.Count());
    ASSERT_FALSE(previewed.empty());

    click(panel.cmdCreateNew[0]); // "NEW Playback"
    const int32_t text = desk().currentPlayback;
    ASSERT_NE(text, gradient);
    click(w.cmdText);
    w.frmTextMatrix->TxtMsg->setText(QStringLiteral("HELLO"));
    click(w.cmdPreview);
    ASSERT_GT(manager.getMaxSteps(text), 0);
    ASSERT_FALSE(litFramesOut(text, manager.getMaxSteps(text)).empty());
    w.close();

    const frmPlayBackControl *chosen = manager.playbackWithNumber(gradient);
    ASSERT_NE(chosen, nullptr);
    RoadRig::chooseFromList(panel.transport().cmdOveride, chosen->Caption());
    ASSERT_EQ(desk().currentPlayback, gradient);
    saveAsButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());
    expectFileHoldsFrames(QStringLiteral("Rainbow"), frames);
    ASSERT_FALSE(HasFatalFailure());

    // After "CLEAR ALL" the button lights the matrix with the gradient.
    click(panel.cmdCreateNew[2]); // "CLEAR ALL"
    RoadRig::runOutput(4);
    ASSERT_FALSE(lit(matrixOut()));
    pressButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(ticksShowing(previewed, frames.Count()), 0)
        << "the button never put a frame of the gradient on Art-Net";
    EXPECT_TRUE(dialogs().messages().empty());
}

// Two effects saved with the editor's "Create Button", each previewed on a playback of its
// own: each save opens on the playback just previewed, with the name box on its hint
// rather than the last button's name, and each button names its own playback as its home,
// so that the two buttons pressed on the desk play side by side.
TEST_F(ShippedMatrixRoadTest, CreateButtonSavesEachEffectWithItsOwnPlaybackBesideTheLast)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    Main &panel = Main::instance();
    auto &manager = frmPlayBackManager::instance();
    frmVeskoMatrix &w = openTheWall();
    const auto createButton = [&w](const QString &name) {
        click(w.cmdCreatePreset);
        ASSERT_TRUE(sequenceProperties::isLoaded());
        sequenceProperties &dialog = sequenceProperties::instance();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.txtButtonName->text(), seqprops::kNamePlaceholder) << name.toStdString();
        dialog.txtButtonName->setText(name);
        click(dialog.saveButton);
        QApplication::processEvents();
    };

    click(panel.cmdCreateNew[0]); // "NEW Playback"
    const int32_t gradient = desk().currentPlayback;
    click(w.cmdColor);
    click(w.cmdPreview);
    ASSERT_TRUE(w.pictureFrames);
    const int32_t gradientSteps = w.pictureFrames->Count();
    createButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());

    click(frmTop::instance().cmdProgramingMode);
    click(panel.cmdCreateNew[0]);
    const int32_t text = desk().currentPlayback;
    ASSERT_NE(text, gradient);
    click(w.cmdText);
    w.frmTextMatrix->TxtMsg->setText(QStringLiteral("HELLO"));
    click(w.cmdPreview);
    const int32_t textSteps = manager.getMaxSteps(text);
    ASSERT_GT(textSteps, 0);
    ASSERT_NE(textSteps, gradientSteps);
    createButton(QStringLiteral("Text"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(dialogs().messages().empty()) << "no question about replacing a button";

    for (const auto &[name, playback] :
        {std::pair {QStringLiteral("Rainbow"), gradient}, {QStringLiteral("Text"), text}}) {
        const SequenceResult<SequenceFile> saved = readSequenceFile(buttonFile(name));
        ASSERT_TRUE(saved) << name.toStdString() << ": " << saved.error.toStdString();
        EXPECT_EQ(saved.value->homePlayback, QString::number(playback)) << name.toStdString();
    }
    expectFileHoldsFrames(QStringLiteral("Rainbow"), *w.pictureFrames);
    ASSERT_FALSE(HasFatalFailure());

    w.close();
    click(panel.cmdCreateNew[2]); // "CLEAR ALL"
    pressButton(QStringLiteral("Rainbow"));
    pressButton(QStringLiteral("Text"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(manager.getMaxSteps(gradient), gradientSteps) << "the text took the rainbow's playback";
    EXPECT_EQ(manager.getMaxSteps(text), textSteps);
    EXPECT_TRUE(manager.getChaserFlag(gradient));
    EXPECT_TRUE(manager.getChaserFlag(text));
}

// Where a control or a hosted window stands on the screen (global pixels).
QRect onScreen(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// The window kept on top whose frame (a window manager's, as the road takes it) stands over
// the point, if any.
QWidget *keptOnTopOver(QPoint at)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint) && !(w->windowType() == Qt::Popup)
            && w->geometry().marginsAdded(kRoadWindowManagerFrame).contains(at))
            return w;
    return nullptr;
}

// The matrix editor opened from Tools, kept on top, stands on the programming panel at the
// right: the panel's recording controls stay uncovered, and the effect previewed is saved
// with "Save Sequence As Button" while the editor stays open. Opened again from the
// palette's Matrix page it keeps the place it has.
TEST_F(ShippedMatrixRoadTest, TheEditorKeptOnTopLeavesThePanelsRecordingControlsUncovered)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(roadScreenName().toStdString());
    Main &panel = Main::instance();
    frmVeskoMatrix &w = openTheWall();
    QApplication::processEvents();
    ASSERT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "kept above the desk";
    const QRect frame = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    EXPECT_TRUE(w.screen()->availableGeometry().contains(frame))
        << "the frame and its title bar on the screen";
    EXPECT_FALSE(frame.intersects(onScreen(panel.parentWidget()))) << "over the panel";
    if (roadScreenSize().width() >= 1920) {
        EXPECT_FALSE(frame.intersects(onScreen(frmPalettes::instance().parentWidget())))
            << "over the palette";
    }
    const QList<QWidget *> recording {panel.cmdSaveChanges, panel.bt_store, panel.cmdRecordAndAddScene,
        panel.cmdCreateNew[0], panel.cmdCreateNew[1], panel.cmdCreateNew[2]};
    for (QWidget *control : recording) {
        ASSERT_TRUE(control->isVisible());
        const QRect at = onScreen(control);
        EXPECT_EQ(keptOnTopOver(at.center()), nullptr) << control->objectName().toStdString() << " covered";
        EXPECT_FALSE(frame.intersects(at)) << control->objectName().toStdString();
    }
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();

    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    click(w.cmdPreview);
    RoadRig::runOutput(4);
    EXPECT_TRUE(lit(matrixOut())) << "the preview lit the matrix";
    saveAsButton(QStringLiteral("Rainbow"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(QFileInfo::exists(buttonFile(QStringLiteral("Rainbow"))));
    EXPECT_TRUE(w.isVisible()) << "the editor stays open for the next effect";

    const QRect placed = w.geometry();
    w.hide();
    frmPalettes &palette = frmPalettes::instance();
    click(palette.cmdMisc2); // "Matrix"
    QApplication::processEvents();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), placed);
}

// Opened from the control palette's "Matrix" page, as an effect is made, the editor kept on
// top stands in the room right of the palette, from the palette's top down to the panel: the
// palette, the panel and the top bar stay whole in sight. Where that room is smaller than
// the editor as designed, the editor is laid out for it: each of its five panes, with the
// picture options below the Image and Color panes, and every control of its grid's column
// stand whole in the window, the grid shows the matrix, and a preview lights it.
TEST_F(ShippedMatrixRoadTest, FromThePaletteTheEditorStandsBesideItAboveThePanelWithEveryPaneWhole)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(roadScreenName().toStdString());
    frmPalettes &palette = frmPalettes::instance();
    frmVeskoMatrix *opened = openTheWallFromThePalette();
    ASSERT_NE(opened, nullptr) << "the palette's Matrix page opened no editor";
    frmVeskoMatrix &w = *opened;
    ASSERT_EQ(w.cmboMatrixList->text(), QStringLiteral("Wall"));
    ASSERT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "kept above the desk";

    const QRect frame = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    const QRect paletteFrame = onScreen(palette.parentWidget());
    const QRect panelFrame = onScreen(Main::instance().parentWidget());
    EXPECT_TRUE(w.screen()->availableGeometry().contains(frame))
        << "the frame and its title bar on the screen";
    EXPECT_FALSE(frame.intersects(paletteFrame)) << "over the palette";
    EXPECT_FALSE(frame.intersects(panelFrame)) << "over the panel";
    EXPECT_GE(frame.top(), paletteFrame.top()) << "over the top bar";
    EXPECT_FALSE(frame.intersects(onScreen(&frmTop::instance()))) << "over the top bar";
    EXPECT_GE(w.PicMatrix->width(), 160) << "the grid is too small to paint";
    EXPECT_GE(w.PicMatrix->height(), 96) << "the grid is too small to paint";

    for (ButtonPlus *pane : w.paneButtons) {
        SCOPED_TRACE(pane->text().trimmed().toStdString());
        click(pane);
        QApplication::processEvents();
        const WindowCheckReport report = checkControlsReachable(&w);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
    }
    saveWindowShot(&w, roadShotName(QStringLiteral("frmVeskoMatrix-beside-the-palette")));

    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    click(w.cmdPreview);
    RoadRig::runOutput(4);
    EXPECT_TRUE(lit(matrixOut())) << "the preview lit the matrix";
}

// The editor stays open as effect after effect is saved as a button, and each save brings
// the desk to Playback Mode, where the new button lands in the "New Button Area": the editor
// kept on top steps left of that corner, so the button just made is in sight and can be
// pressed. Back in Programming Mode it leaves the palette and the panel whole again.
TEST_F(ShippedMatrixRoadTest, AButtonSavedWithTheEditorOpenLandsInSightOfTheDesk)
{
    openTheWalkedShow();
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(roadScreenName().toStdString());
    frmPalettes &palette = frmPalettes::instance();
    frmVeskoMatrix *opened = openTheWallFromThePalette();
    ASSERT_NE(opened, nullptr) << "the palette's Matrix page opened no editor";
    frmVeskoMatrix &w = *opened;
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    click(w.cmdPreview);
    RoadRig::runOutput(2);
    frmTop &top = frmTop::instance();
    frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
    // Each further button stands beside the last, up the desk's right edge.
    for (const QString &name : {QStringLiteral("Rainbow"), QStringLiteral("Rainbow 2"),
             QStringLiteral("Rainbow 3"), QStringLiteral("Rainbow 4")}) {
        SCOPED_TRACE(name.toStdString());
        if (!top.programingMode)
            click(top.cmdProgramingMode);
        saveAsButton(name);
        ASSERT_FALSE(HasFatalFailure());
        QApplication::processEvents();
        if (top.programingMode)
            click(top.cmdPlaybackMode);
        QApplication::processEvents();
        ASSERT_TRUE(w.isVisible()) << "the editor stays open for the next effect";
        const QRect frame = w.geometry().marginsAdded(kRoadWindowManagerFrame);
        EXPECT_TRUE(w.screen()->availableGeometry().contains(frame)) << "the frame on the screen";
        int button = 0;
        for (int i = 1; i <= buttons.currentPageButtonCount; ++i)
            if (buttons.buttonName(i) == name)
                button = i;
        ASSERT_GT(button, 0) << "the button is on the page";
        const QRect made = onScreen(buttons.cmdSequence[size_t(button)]);
        EXPECT_EQ(keptOnTopOver(made.center()), nullptr) << "the new button is under a window kept on top";
        EXPECT_FALSE(frame.intersects(made)) << "the editor covers part of the new button";
    }

    click(top.cmdProgramingMode);
    QApplication::processEvents();
    const QRect back = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    EXPECT_FALSE(back.intersects(onScreen(palette.parentWidget()))) << "over the palette";
    EXPECT_FALSE(back.intersects(onScreen(Main::instance().parentWidget()))) << "over the panel";
}

} // namespace
} // namespace quill::test

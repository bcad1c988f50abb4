// The pixel-matrix editor on a patched 4 x 2 matrix of RGB pixels and the current playback:
// choosing the matrix, the panes' generators written as steps through the Preview and
// generator buttons, painting a cell with the mouse, the live mirror, the image and GIF
// libraries from their folders, the refused sizes and the matrix addressing window.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "effects/audio/SoundToMatrixPane.h"
#include "effects/matrix/PointerStrip.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "effects/matrix/model/MatrixCells.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "show/DeskComposition.h"
#include "support/FakeDragStart.h"
#include "support/FakeScreenSample.h"
#include "support/GifSamples.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

namespace quill::test {
namespace {

// Drives the editor window through mouse and key events, then judges it by what playback 1 would
// send, not by the editor's own state alone. The helpers are tied to the set-up: eight pixels of
// three channels from channel 1, in a matrix called Wall, with playback 1 current. A change to the
// patch, the matrix size or the playback number therefore has to be carried into colourOf, steps,
// level and the literal numbers in the tests. Steps, channels and fixtures count from 1, while the
// frames and vectors inside the editor count from 0.
class MatrixEditorTest : public PlaybackFixture {
protected:
    // The order matters: the base fixture first, then the patch, then the playback that is made
    // current. The editor's generators write into the current playback, so a test that opens the
    // editor finds playback 1 ready with the single step that the Color Step test counts on.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patch::PatchRequest r;
        r.editor.channelCountText = QStringLiteral("3");
        r.editor.nameText = QStringLiteral("Pixel");
        // The channel order red, green, blue fixes the arithmetic used below: fixture 1 has
        // channels 1 to 3, fixture 2 has 4 to 6, and fixture 8 ends at channel 24.
        for (const char *a : {"red", "green", "blue"})
            r.editor.grid.push_back({QStringLiteral("Channel:"), QLatin1String(a)});
        r.startText = QStringLiteral("1");
        r.countText = QStringLiteral("8");
        // With the width 4 and the count 8 the pixels fall into two rows: fixtures 1 to 4 on top,
        // 5 to 8 below.
        r.matrix = true;
        r.widthText = QStringLiteral("4");
        r.matrixName = QStringLiteral("Wall");
        r.viewCaption = r.view = QStringLiteral("View 1");
        r.layoutWidthTwips = 12000;
        // The replies are queued before the patch runs, because its dialogs are answered while
        // patchFixtures is still working.
        dialogs().answer(DialogAnswer::No).ok();
        ASSERT_EQ(patch::patchFixtures(r, patch::deskPatchHooks()).end, patch::PatchEnd::Patched);
        // What the patch said is dropped here, so a test can compare the whole message list with
        // its own expected messages.
        dialogs().clearRecord();
        makePlayback(1, 1);
        desk().currentPlayback = 1;
    }

    frmVeskoMatrix &editor()
    {
        frmVeskoMatrix &w = frmVeskoMatrix::instance();
        // The window is a single instance. Showing it and picking the matrix happen just when it
        // is hidden, so a second call within a test returns the window with its panes and choices
        // untouched.
        if (!w.isVisible()) {
            w.show();
            w.pickFirstMatrix(QStringLiteral("Wall"));
        }
        return w;
    }

    // The click lands in the middle of the widget, so it suits buttons and swatches; tests that
    // need a certain spot, such as a pointer on the strip, send their own mouse events.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static int32_t level(int32_t channel, int32_t step)
    {
        // Reads the recorded level of a step straight from playback 1, without running the output,
        // so a generator's result can be checked as soon as its button is clicked.
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(channel, step, 1);
    }
    static int32_t steps() { return frmPlayBackManager::instance().getMaxSteps(1); }
    // Engine ticks of playback 1 until the one-second fade to step 1 has landed.
    static void run() { tick(*frmPlayBackManager::instance().playbackWithNumber(1), 40); }
    // The mirror's step of an output tick, and the window showing it.
    static void mirror(frmVeskoMatrix &w)
    {
        // The tick has to come first: it collects the output's state in the engine's mirror, and
        // showMirror then brings that state to the grid. The other way round the grid would show
        // the previous tick.
        tickEngines().matrixMirror.outputTick();
        w.showMirror();
    }
    // The colour of fixture j (1..8) in a step, from its three channels.
    static int32_t colourOf(int32_t j, int32_t step)
    {
        // Fixture 6 starts at channel 3 * 5 + 1 = 16. The result is packed with red in the lowest
        // byte, so full red is 255, full green 255 * 256 = 65280 and full blue 255 * 65536 =
        // 16711680.
        const int32_t c = 3 * (j - 1) + 1;
        return level(c, step) + 256 * level(c + 1, step) + 65536 * level(c + 2, step);
    }
    // The tests fill this folder themselves and must do so before the pane that lists it is
    // opened, since the list is read at that moment.
    QString library(const char *folder) const { return programPath(QStringLiteral("images/") + folder); }
};

TEST_F(MatrixEditorTest, ChoosingTheMatrixSizesTheGridAndTheRoleChannelsAreTheProfiles)
{
    frmVeskoMatrix &w = editor();
    EXPECT_EQ(w.cmboMatrixList->text(), "Wall");
    EXPECT_EQ(w.txtX->text(), "4");
    EXPECT_EQ(w.txtY->text(), "2");
    EXPECT_EQ(w.editorMatrix.Width(), 4);
    // Each column gives up 2 pixels for the gap beside it: 371 less 4 * 2 leaves 363, or 90.75 a
    // cell. Two rows give up 4 pixels, so 331 / 2 = 165.5. The sizes stay fractional, which the
    // painting tests rely on.
    EXPECT_DOUBLE_EQ(w.matrixCellWidth, (371 - 8) / 4.0);
    EXPECT_DOUBLE_EQ(w.matrixCellHeight, (335 - 4) / 2.0);
    const auto members = matrix::matrixFixtures(desk(), "Wall");
    ASSERT_EQ(members.size(), 8u);
    // Index 1 is the second fixture, whose three channels follow directly on the first one's 1 to
    // 3.
    EXPECT_EQ(members[1].red, 4);
    EXPECT_EQ(members[1].green, 5);
    EXPECT_EQ(members[1].blue, 6);
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
}

TEST_F(MatrixEditorTest, ASizeOfNothingOrTooManyCellsIsRefusedAndChangesNothing)
{
    frmVeskoMatrix &w = editor();
    // The two widths reach different refusals: 0 x 200 has no cells and ends as a division by
    // zero, 200 x 200 would be 40000 cells and ends as an overflow.
    for (const char *x : {"0", "200"}) {
        w.txtX->setText(QLatin1String(x));
        w.txtY->setText(QStringLiteral("200"));
        // One reply a pass, because each refusal opens one error message that has to be closed
        // before resizeMatrix returns.
        dialogs().ok();
        w.resizeMatrix();
        EXPECT_EQ(w.editorMatrix.Width(), 4) << x;
        // The refused number is also taken out of the box, which goes back to the width still in
        // force. The second pass thus starts from the same 4 x 2 matrix as the first.
        EXPECT_EQ(w.txtX->text(), "4");
    }
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {"error Resizing Matrix:Division by zero", "error Resizing Matrix:Overflow"}));
}

TEST_F(MatrixEditorTest, ColorStepWritesItsFramesAsTheWholeSequenceAndOffsetZeroLeavesItAlone)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    EXPECT_TRUE(w.frmImage1Matrix->isVisible());
    EXPECT_TRUE(w.frmRotateandScroll->isVisible());
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-Color"));
    // The default offset 0 makes no frame: the playback keeps its step.
    click(w.frmImage1Matrix->cmdStepColor);
    // The generator counts as chosen even though it wrote nothing. That is why setting the offset
    // below is enough to write the frames, with no second click on the button.
    EXPECT_EQ(w.frmImage1Matrix->cmdStepColor->themeColor(), frmVeskoMatrix::kChosen);
    EXPECT_EQ(steps(), 1);
    // Offset 1: W x H + 1 frames, each one stop's colour: red, green, blue, red...
    w.frmImage1Matrix->upDownOffset->setValue(1);
    ASSERT_EQ(steps(), 9);
    // A frame is one colour over the whole matrix, so all eight fixtures are compared with the
    // same value; steps 1, 2 and 3 take the three stops in turn.
    for (int32_t j = 1; j <= 8; ++j) {
        EXPECT_EQ(colourOf(j, 1), 255) << j;
        EXPECT_EQ(colourOf(j, 2), 65280) << j;
        EXPECT_EQ(colourOf(j, 3), 16711680) << j;
    }
    // The chaser flag and the current step belong to the running playback, so they are asked for
    // after the engine has ticked, not right after the frames are written.
    run();
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(1)) << "the frames play as a chase";
    EXPECT_GE(frmPlayBackManager::instance().returnCurrentStep(1), 1);
}

TEST_F(MatrixEditorTest, TheGradientIsSampledCellByCellAndAnAngleTurnsIt)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    // Ten frames of the 8 x 4 picture stretched onto 4 x 2: red on the left, blue right.
    ASSERT_EQ(steps(), 10);
    // Fixture 1 is the left end of the top row and fixture 4 its right end. The limits are loose
    // because stretching the picture onto four columns mixes neighbouring colours, so the ends
    // need not be pure red and blue.
    const matrix::Channels left = matrix::longToRGB(colourOf(1, 1));
    const matrix::Channels right = matrix::longToRGB(colourOf(4, 1));
    EXPECT_GT(left.red, 200);
    EXPECT_GT(right.blue, 150);
    // Changing the angle rewrites the steps at once; the steps read on the next line are already
    // the turned gradient.
    w.frmImage1Matrix->upDownAngle->setValue(180);
    EXPECT_GT(matrix::longToRGB(colourOf(1, 1)).blue, 150) << "180 degrees: blue on the left";
}

// The message box opens on its hint; the first click in it, or the first key typed into it,
// takes the hint away, so that what is typed is the whole message. A typed message stays
// when the box is clicked again, and the Preview scrolls it.
TEST_F(MatrixEditorTest, TheMessageBoxsHintGivesWayToWhatIsTyped)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdText);
    QLineEdit *box = w.frmTextMatrix->TxtMsg;
    // The hint is read from the box before anything is typed, so that the loop can put the very
    // same text back for its second case.
    const QString hint = box->text();
    ASSERT_EQ(hint, QStringLiteral("Enter The Text To Scroll Here"));
    struct Case {
        const char *how;
        bool clickFirst;
    };
    for (const Case c : {Case {"clicked, then typed", true}, Case {"typed into the focused box", false}}) {
        SCOPED_TRACE(c.how);
        // Without this the second case would start from the HELLO of the first and say nothing
        // about the hint.
        box->setText(hint);
        if (c.clickFirst)
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        else
            box->setFocus();
        QTest::keyClicks(box, QStringLiteral("HELLO"));
        EXPECT_EQ(box->text(), QStringLiteral("HELLO"));
    }
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The click leaves the caret somewhere inside the word, so End moves it behind the last
    // letter; otherwise the exclamation mark could land in the middle.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("!"));
    EXPECT_EQ(box->text(), QStringLiteral("HELLO!"));
    click(w.cmdPreview);
    const QFontMetrics metrics(w.drawingFont());
    // The width is measured with the editor's own drawing font, so the expected count follows
    // whatever font the machine supplies. A text 30 pixels wide would need 4 + 30 + 1 = 35 steps.
    EXPECT_EQ(steps(), 4 + metrics.horizontalAdvance(QStringLiteral("HELLO!")) + 1);
}

TEST_F(MatrixEditorTest, TextScrollsAcrossTheMatrixAsOneStepAPixel)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdText);
    EXPECT_TRUE(w.frmTextMatrix->isVisible());
    EXPECT_FALSE(w.frmRotateandScroll->isVisible());
    w.frmTextMatrix->TxtMsg->setText(QStringLiteral("Hi"));
    // This choice turns the message into capitals, which is why the expected width below is
    // measured on HI although Hi was set.
    w.frmTextMatrix->CboConv->setCurrentIndex(1);
    // Two rows of matrix: the line's top at row 0 puts the capitals' middle in the window.
    w.frmTextMatrix->HSOffset->setValueTo(-2);
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-Text"));
    click(w.cmdPreview);
    const QFontMetrics metrics(w.drawingFont());
    // The four columns of the matrix, the width of the text and one more step. If HI were 12
    // pixels wide, that would be 17.
    const int32_t expected = 4 + metrics.horizontalAdvance(QStringLiteral("HI")) + 1;
    EXPECT_EQ(steps(), expected);
    ASSERT_TRUE(w.textFrames);
    EXPECT_EQ(w.textFrames->Count(), expected);
    // Frame 0 is background only; some step in between lights a pixel in the text colour.
    EXPECT_EQ(colourOf(1, 1), w.frmTextMatrix->textBackground());
    // The first and last steps are left out of the search. One differing pixel in between is
    // enough, since which pixel lights depends on the font.
    bool lit = false;
    for (int32_t s = 2; s < expected && !lit; ++s)
        for (int32_t j = 1; j <= 8; ++j)
            lit = lit || colourOf(j, s) != w.frmTextMatrix->textBackground();
    EXPECT_TRUE(lit);
    click(w.frmTextMatrix->cmdSwing);
    EXPECT_TRUE(w.frmTextMatrix->swingOn());
    click(w.cmdPreview);
    // Swing doubles the sequence: 17 steps would become 34.
    EXPECT_EQ(steps(), 2 * expected);
}

TEST_F(MatrixEditorTest, APaintedCellGoesIntoTheStepTheGridShowsAndTheMirrorShowsTheOutput)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdStepColor);
    w.frmImage1Matrix->upDownOffset->setValue(1);
    ASSERT_EQ(steps(), 9);
    run();
    mirror(w);
    // The grid shows the step the playback is on; a paint goes into that frame.
    const int32_t s = frmPlayBackManager::instance().returnCurrentStep(1);
    // A step of 0 would mean that the playback stands on none; colourOf and the paint below need a
    // real one.
    ASSERT_GE(s, 1);
    EXPECT_EQ(w.lblStep->text(), QString::number(s));
    // White paint on cell (1, 1): fixture 6.
    const QPoint cell(int((w.matrixCellWidth + 2) * 1.5), int((w.matrixCellHeight + 2) * 1.5));
    QTest::mousePress(w.PicMatrix, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(w.PicMatrix, Qt::LeftButton, {}, cell);
    // Color Step is chosen: the text store is written, the painted picture store is not.
    EXPECT_EQ(colourOf(6, s), colourOf(5, s)) << "the picture store's paint is not written";
    // The gradient writes ten steps in place of the nine, so step s still exists and can take the
    // paint. The generator has to change before the mouse is pressed, as the one chosen at that
    // time decides which store is written.
    click(w.frmImage1Matrix->cmdOption);
    QTest::mousePress(w.PicMatrix, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(w.PicMatrix, Qt::LeftButton, {}, cell);
    EXPECT_EQ(colourOf(6, s), 16777215);
    // The right button paints black, so the cell that was just white reads 0.
    QTest::mousePress(w.PicMatrix, Qt::RightButton, {}, cell);
    QTest::mouseRelease(w.PicMatrix, Qt::RightButton, {}, cell);
    EXPECT_EQ(colourOf(6, s), 0);

    // The mirror: the colour the playbacks keep at fixture 6's red channel.
    run();
    // Planted after the run and before the mirror's tick, because the playback keeps its own mixed
    // colours in these texts while it runs. The index is the fixture's first channel, 16 for
    // fixture 6. 65280 is nothing but green, so the grid can only have it from here.
    desk().channelColorText[16] = QStringLiteral("65280");
    mirror(w);
    const QImage grid = w.PicMatrix->grab().toImage();
    EXPECT_EQ(grid.pixelColor(cell), QColor(0, 255, 0));
    // Its neighbour, fixture 7, shows the colour the playback mixed for it.
    const int32_t seven = desk().channelColorText[19].toInt();
    // One pitch to the right, int(92.75) = 92 pixels, leads into the next column, and 19 is
    // fixture 7's first channel. The packed number is taken apart from the low byte up: red,
    // green, blue.
    EXPECT_EQ(grid.pixelColor(cell + QPoint(int(w.matrixCellWidth + 2), 0)),
        QColor(seven & 0xFF, (seven >> 8) & 0xFF, seven >> 16));
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-Mirror"));
}

TEST_F(MatrixEditorTest, TheGridRepaintedAfterMirrorChangesIsTheGridPaintedWhole)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdStepColor);
    w.frmImage1Matrix->upDownOffset->setValue(1);
    // The playback must be on a step before the comparison: the mirror's cells count just while
    // its step is above 0.
    run();
    // The grid painted the plain way: grey, every cell black, the mirror's cells over it.
    const auto whole = [&w] {
        // The reference is built from nothing on each call and takes its sizes, step and cells
        // from the window, so it stays valid after the resize. It uses the same pixel format as
        // the grabbed grid, as the two images are compared whole.
        QImage grid(w.PicMatrix->size(), QImage::Format_RGB32);
        grid.fill(QColor(128, 128, 128));
        QPainter p(&grid);
        const auto cell = [&w](int32_t c, int32_t r) {
            // The same pitch and fractional cell sizes as the editor's. Rounding them here would
            // move cell edges by a pixel and make the comparison fail.
            return QRectF((2 + w.matrixCellWidth) * c, (2 + w.matrixCellHeight) * r, w.matrixCellWidth,
                w.matrixCellHeight);
        };
        for (int32_t r = 0; r < w.gridHeight; ++r)
            for (int32_t c = 0; c < w.gridWidth; ++c)
                p.fillRect(cell(c, r), Qt::black);
        // At step 0 there is nothing to mirror, and the cells stay black as painted above.
        if (w.mirror().step() > 0)
            for (const matrix::MatrixMirror::Cell &m : w.mirror().cells())
                p.fillRect(cell(m.column, m.row),
                    QColor(m.colour & 0xFF, (m.colour >> 8) & 0xFF, (m.colour >> 16) & 0xFF));
        return grid;
    };
    const auto shown = [&w] { return w.PicMatrix->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const char *colours[] = {"255", "65280", "16711680", "0", "8421504"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The colour moves one place on in every round, so all eight cells change between two
        // mirrors. Fixture 1 takes green, then blue, then black; fixture 5 starts with red. A cell
        // left over from the round before would show as a difference.
        for (int32_t j = 1; j <= 8; ++j)
            desk().channelColorText[3 * (j - 1) + 1] = QLatin1String(colours[(j + round) % 5]);
        mirror(w);
        EXPECT_EQ(shown(), whole());
    }
    // A resized grid is painted anew.
    w.txtX->setText(QStringLiteral("2"));
    // The height box still says 2, so the grid becomes 2 x 2 with wider cells, and remains of the
    // old 4 x 2 picture would be seen in the gaps.
    w.resizeMatrix();
    mirror(w);
    EXPECT_EQ(shown(), whole());
}

TEST_F(MatrixEditorTest, TheImageLibraryListsPicturesLeavesOtherFilesAndAPickMakesFrames)
{
    const QString folder = library("MatrixImages");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(folder + "/red.png"));
    QFile text(folder + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    // Fifty thousand bytes of the letter x are no real bitmap, yet the message expected below
    // speaks of the size, so the length of the file is what refuses it.
    QFile big(folder + "/big.bmp");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(50000, 'x'));
    big.close();

    // The folder is filled before the editor opens, and a reply is queued ahead of the opening and
    // again ahead of the return to the Image pane, because reading the library may stop at the
    // message about big.bmp.
    dialogs().ok();
    frmVeskoMatrix &w = editor();
    // Another pane is opened first so that the click on Image is a real change of pane and lists
    // the folder again.
    click(w.cmdText);
    dialogs().ok();
    click(w.cmdImage);
    ASSERT_EQ(w.ListView1->count(), 1);
    EXPECT_EQ(w.ListView1->item(0)->text(), "red.png");
    EXPECT_TRUE(QFile::exists(folder + "/notes.txt")) << "a user's file is never deleted";
    EXPECT_TRUE(QFile::exists(folder + "/big.bmp"));
    EXPECT_TRUE(w.lblStatus->text().contains("notes.txt"));
    const std::vector<QString> shown = dialogs().messages();
    ASSERT_FALSE(shown.empty());
    // The last message is the one compared, so it does not matter how many times the library was
    // read on the way here.
    EXPECT_EQ(shown.back(),
        " FILE: " + QDir::toNativeSeparators(folder + "/big.bmp")
            + "  This File Is too large, reduce resolution and then try again.");
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-Image"));

    // The item's rectangle is in the coordinates of the list's viewport, so the click has to go to
    // the viewport and not to the list itself.
    const QRect at = w.ListView1->visualItemRect(w.ListView1->item(0));
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(w.PicFrom.width(), 64);
    EXPECT_EQ(w.PicFrom.height(), 32);
    ASSERT_EQ(steps(), 10);
    EXPECT_EQ(colourOf(1, 1), 255);
    // The last pixel of the last step, together with the first of the first, shows that the red
    // picture was stretched over the whole matrix and through all ten frames.
    EXPECT_EQ(colourOf(8, 10), 255);

    // "Delete File" with nothing selected says so and keeps the file.
    w.ListView1->clearSelection();
    // Clearing the selection leaves the current item set in Qt, so the current item is taken away
    // too; only then is nothing chosen for the deletion.
    w.ListView1->setCurrentItem(nullptr);
    dialogs().ok();
    // The first entry of the menu is triggered directly, without opening the menu, which would
    // otherwise wait for the mouse.
    w.clkImageMenu->actions().front()->trigger();
    EXPECT_TRUE(dialogs().messages().back().startsWith("error deleting file"));
    EXPECT_TRUE(QFile::exists(folder + "/red.png"));
}

TEST_F(MatrixEditorTest, AGifsFramesAreDecodedOneByOneAndStretchedOverTheMatrix)
{
    const QString folder = library("MatrixGIFs");
    // The file has to be in the folder before the GIF pane is opened, since opening it fills the
    // list.
    ASSERT_TRUE(QDir().mkpath(folder));
    namespace g = gif;
    QFile f(folder + "/anim.gif");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Red over the screen, a green strip of part of it, then a transparent pixel.
    f.write(g::file(4, 4,
        {g::image(0, 0, 4, 4, 0xFF0000), g::image(1, 2, 2, 1, 0x00FF00, false, QByteArray::fromHex("0021f9")),
            g::image(0, 0, 1, 1, 0x0000FF, true)}));
    f.close();

    frmVeskoMatrix &w = editor();
    click(w.cmdGif);
    EXPECT_TRUE(w.frmGif->isVisible());
    ASSERT_EQ(w.gifListView->count(), 1);
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-GIF"));
    const QRect at = w.gifListView->visualItemRect(w.gifListView->item(0));
    QTest::mouseClick(w.gifListView->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(w.AnimatedGIF.size(), 3);
    // Three frames were decoded and the box shows 2, one less than the number of steps written.
    EXPECT_EQ(w.frmRotateandScroll->TxtNroFrames->text(), "2");
    ASSERT_EQ(steps(), 3);
    // The sample names its colours with red in the high byte, the steps pack red in the low byte,
    // so 0xFF0000 comes back as 255.
    EXPECT_EQ(colourOf(1, 1), 255) << "red, packed";
    // The green frame covers just 2 x 1 of the 4 x 4 screen and does not touch its corner. Fixture
    // 8, the corner of the matrix, is green all the same because a frame's own picture is
    // stretched, not the screen it sits in.
    EXPECT_EQ(colourOf(8, 2), 65280) << "the part frame fills the whole matrix";
    // The transparent frame does not let the red frame beneath it through: its pixels take the
    // background colour of the Text pane.
    EXPECT_EQ(colourOf(1, 3), w.frmTextMatrix->textBackground()) << "transparent shows the background";

    dialogs().ok();
    // A failed load answers false and tells the operator in one message, for which the reply is
    // queued just before.
    EXPECT_FALSE(w.loadGifFrames(folder + "/missing.gif"));
    EXPECT_EQ(dialogs().shown().back().title, "File Error");
    EXPECT_EQ(dialogs().messages().back(), "File not found.");
}

TEST_F(MatrixEditorTest, PictureOptionsZoomAndScrollDirectionsRunTheirFrameCounts)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdOption);
    ASSERT_EQ(steps(), 10);
    click(w.frmRotateandScroll->directionButtons[size_t(matrix::ScrollDirection::Left)]);
    // Scrolling left takes 2 * 4 = 8 frames on this matrix, and the number box and the steps
    // follow the click on the direction at once.
    EXPECT_EQ(w.frmRotateandScroll->TxtNroFrames->text(), "8") << "two matrix widths";
    EXPECT_EQ(steps(), 8);
    click(w.frmRotateandScroll->ChkZoom[0]);
    click(w.frmRotateandScroll->ChkZoom[1]);
    // Each zoom adds eight frames of its own to the eight of the scroll: 8 + 16 = 24.
    EXPECT_EQ(steps(), 8 + 2 * 8);
    click(w.frmRotateandScroll->optRotate[0]);
    EXPECT_EQ(w.frmRotateandScroll->TxtNroFrames->text(), "20");
    // The rotation's 20 frames take the place of the scroll's 8, while both zooms stay ticked: 20
    // + 16 = 36.
    EXPECT_EQ(steps(), 20 + 2 * 8);
}

TEST_F(MatrixEditorTest, TheColourPaneDragsTheSparePointerOntoTheBarAndDeletesAStop)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    // Three colour stops and one spare. The spare is the last entry and is marked by the position
    // -1, which is also what pointerCentre is asked for to find it on the strip.
    ASSERT_EQ(w.frmImage1Matrix->gradientPointers.size(), 4u);
    matrix::PointerStrip *strip = w.frmImage1Matrix->fraPointer;
    const int y = 10;
    const QPoint spare(int(matrix::PointerStrip::pointerCentre(-1)), y);
    QTest::mousePress(strip, Qt::LeftButton, {}, spare);
    QTest::mouseMove(strip, spare + QPoint(1, 0));
    // 2360 twips along the strip is the middle of the bar, position 50. The half unit of tolerance
    // below covers the rounding to whole pixels.
    QTest::mouseMove(strip, QPoint(int(twips::inPixels(2360)), y));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(int(twips::inPixels(2360)), y));
    ASSERT_EQ(w.frmImage1Matrix->gradientPointers.size(), 5u);
    // The dropped pointer keeps its place in the vector, behind the three older stops, though its
    // position is in the middle. Entries are in order of creation, so code must not take the index
    // for the order along the bar.
    EXPECT_NEAR(w.frmImage1Matrix->gradientPointers[3].position, 50, 0.5);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[4].position, -1) << "a new spare waits";
    // Pointers are numbered from 1, so 2 removes the green stop at index 1 and blue moves down
    // into its place.
    w.frmImage1Matrix->deletePointer(2);
    ASSERT_EQ(w.frmImage1Matrix->gradientPointers.size(), 4u);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[1].colour, 16711680);
    // Number 4 is index 3, the last of the four entries that remain.
    EXPECT_EQ(w.frmImage1Matrix->intSelPointer, 4) << "the spare is selected";
}

TEST_F(MatrixEditorTest, TheAddressingWindowRenumbersTheCellsAndSwapsTwoPixels)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdEditMatrix);
    frmMatrixAddressing &a = frmMatrixAddressing::instance();
    ASSERT_TRUE(a.isVisible());
    EXPECT_EQ(a.lblMatrixName->text(), "Wall");
    EXPECT_EQ(a.matrixWidth, 4);
    EXPECT_EQ(a.matrixHeight, 2);
    a.cmdLeftRight->pickItem(2); // "Right To Left"
    EXPECT_EQ(a.cmdLeftRight->text(), "Right To Left");
    // Renumbering from the right puts fixture 1 in column 4. Its icon on the desk moves along:
    // three icon widths of 270 twips, 810 from the left.
    EXPECT_EQ(desk().fixtureMatrixX[1], 4);
    EXPECT_EQ(desk().fixtureIconLeft[1], 270 * 3);
    saveWindowShot(&a, QStringLiteral("frmMatrixAddressing"));
    // Drag the pixel in cell (1, 1) onto cell (4, 2).
    const double pitchX = (a.PicMatrix->width() - 8.0) / 4 + 2;
    const double pitchY = (a.PicMatrix->height() - 4.0) / 2 + 2;
    // Both fixtures are looked up before the drag, because afterwards the same cells would give
    // each other's fixture and the check would compare nothing.
    const int32_t first = matrix::findFixtureAtCell(desk(), "Wall", 1, 1);
    const int32_t last = matrix::findFixtureAtCell(desk(), "Wall", 4, 2);
    QTest::mousePress(a.PicMatrix, Qt::LeftButton, {}, QPoint(int(pitchX / 2), int(pitchY / 2)));
    // Half a pitch is the middle of the first cell; 3.5 pitches across and 1.5 down is the middle
    // of column 4, row 2.
    QTest::mouseRelease(a.PicMatrix, Qt::LeftButton, {}, QPoint(int(pitchX * 3.5), int(pitchY * 1.5)));
    EXPECT_EQ(desk().fixtureMatrixX[first], 4);
    EXPECT_EQ(desk().fixtureMatrixY[first], 2);
    // The pixel that was in the target cell goes to the start of the drag, so no cell ends up with
    // two fixtures or none.
    EXPECT_EQ(desk().fixtureMatrixX[last], 1);
    a.close();
    EXPECT_EQ(w.editorMatrix.Width(), 4) << "the editor reads its size again";
}

TEST_F(MatrixEditorTest, TheFontDialogIsPresetFromTheBoxesAndItsChoiceBecomesTheDrawingFont)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdText);
    ASSERT_TRUE(w.frmTextMatrix->CmdLblFont->isVisible());
    // A cancel changes nothing.
    dialogs().cancelFont();
    click(w.frmTextMatrix->CmdLblFont);
    EXPECT_EQ(w.frmTextMatrix->TxtFont->text(), "Arial");
    EXPECT_EQ(w.frmTextMatrix->TxtSize->text(), "9");
    // The size box says 9 while the text is still drawn at 7 points: the boxes preset the dialog,
    // and the drawing font changes when a choice is made there.
    EXPECT_EQ(w.drawingFont().pointSizeF(), 7.0) << "the drawing font stays 7 points until a choice";

    click(w.frmTextMatrix->ChkItalic);
    // Bold on and italic off, the opposite of the italic box just ticked, so the checks below show
    // that the dialog's answer replaces the boxes and is not merged with them.
    dialogs().font(FontRequest {QStringLiteral("DejaVu Sans"), 14, true, false});
    click(w.frmTextMatrix->CmdLblFont);
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("font Arial 9 italic"))
        << "preset from the boxes";
    EXPECT_EQ(w.frmTextMatrix->TxtFont->text(), "DejaVu Sans");
    EXPECT_EQ(w.frmTextMatrix->TxtSize->text(), "14");
    EXPECT_TRUE(w.frmTextMatrix->ChkNegrita->isChecked());
    EXPECT_FALSE(w.frmTextMatrix->ChkItalic->isChecked());
    EXPECT_EQ(w.drawingFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w.drawingFont().pointSizeF(), 14.0);
    EXPECT_TRUE(w.drawingFont().bold());
    EXPECT_EQ(w.frmTextMatrix->TxtMsg->font(), w.drawingFont());
    // The text drawn in it: a larger font makes a longer scroll.
    w.frmTextMatrix->TxtMsg->setText(QStringLiteral("AB"));
    click(w.cmdPreview);
    // The count is kept because the next preview overwrites the steps. The text stays AB, so the
    // font size alone can make the second scroll shorter.
    const int32_t big = steps();
    dialogs().font(FontRequest {QStringLiteral("DejaVu Sans"), 4, false, false});
    click(w.frmTextMatrix->CmdLblFont);
    click(w.cmdPreview);
    EXPECT_LT(steps(), big);
}

TEST_F(MatrixEditorTest, TheSwatchTakesAColourFromTheScreenAndTheReleaseGivesItToTheSelectedStop)
{
    auto screen = std::make_unique<FakeScreenSample>();
    // The installed sampler is owned elsewhere after the move; this plain pointer lets the test
    // change its pixel and read its log, and is used no more once the sampler is taken out at the
    // end.
    FakeScreenSample *fake = screen.get();
    installScreenSample(std::move(screen));
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    ASSERT_EQ(w.frmImage1Matrix->intSelPointer, 1);
    ASSERT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 255);

    // Pressed on the swatch and dragged out over the screen: the sliders follow the pixel
    // under the mouse; a pixel that cannot be read changes nothing.
    const QPoint away(-60, -40);
    QTest::mousePress(w.frmImage1Matrix->PicColorPicker, Qt::LeftButton, {},
        w.frmImage1Matrix->PicColorPicker->rect().center());
    // A value of -1 stands for a pixel that could not be read. The red slider must keep the 255 of
    // the first stop.
    fake->pixel = [](const QPoint &) { return -1; };
    QTest::mouseMove(w.frmImage1Matrix->PicColorPicker, away + QPoint(5, 0));
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[0]->value(), 255);
    fake->pixel = [](const QPoint &) { return 0x123456; };
    QTest::mouseMove(w.frmImage1Matrix->PicColorPicker, away);
    ASSERT_FALSE(fake->reads.empty());
    EXPECT_EQ(fake->reads.back(), w.frmImage1Matrix->PicColorPicker->mapToGlobal(away));
    // Red is the low byte of the packed colour, so 0x123456 splits into red 0x56, green 0x34 and
    // blue 0x12.
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[0]->value(), 0x56);
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[1]->value(), 0x34);
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[2]->value(), 0x12);
    EXPECT_EQ(w.matrixPaintColor, 0x123456);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 255) << "sampling recolours no stop";
    // Let go away from the swatch: the selected stop takes the colour, and no dialog opens.
    QTest::mouseRelease(w.frmImage1Matrix->PicColorPicker, Qt::LeftButton, {}, away);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 0x123456);
    // The flag that keeps sliders away from the stop falls with the release, so later slider moves
    // recolour the stop again.
    EXPECT_FALSE(w.frmImage1Matrix->bolSkipExample);

    // The hue palette: pressed and dragged with the left button, its own pixels.
    const QImage hues = MatrixColourPane::huePalette();
    // Other tests pick by position from this picture: x 200 of 400 is half way round the hues,
    // cyan, and x 67 a sixth of the way, magenta. Row 28, the last of 29, has the full colours. A
    // new size or hue order breaks them all.
    ASSERT_EQ(hues.size(), QSize(400, 29));
    EXPECT_EQ(hues.pixelColor(0, 0), QColor(255, 255, 255)) << "white along the top";
    EXPECT_EQ(hues.pixelColor(0, 28), QColor(255, 0, 0)) << "red at the left, full colour below";
    EXPECT_EQ(hues.pixelColor(67, 28), QColor(255, 0, 255)) << "then magenta";
    EXPECT_EQ(hues.pixelColor(200, 28), QColor(0, 255, 255)) << "cyan half way";
    ASSERT_TRUE(w.frmImage1Matrix->pctColorPalette->isVisible());
    QTest::mousePress(w.frmImage1Matrix->pctColorPalette, Qt::LeftButton, {}, QPoint(10, 5));
    // The press is made on a pale spot and the colour taken at the end of the drag, so the stop
    // must follow the last position and not the press.
    QTest::mouseMove(w.frmImage1Matrix->pctColorPalette, QPoint(200, 28));
    QTest::mouseRelease(w.frmImage1Matrix->pctColorPalette, Qt::LeftButton, {}, QPoint(200, 28));
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, matrix::rgb(0, 255, 255));
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-ColorPalette"));
    // Taken out again because the sampler is installed for the whole program and would otherwise
    // answer in later tests.
    installScreenSample(nullptr);
}

TEST_F(MatrixEditorTest, AShiftDragOnTheExampleDrawsTheAngleLineAndTheReleaseTurnsTheGradient)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    ASSERT_TRUE(w.frmImage1Matrix->picExample->isVisible());
    // Without Shift no line is drawn.
    QTest::mousePress(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(10, 60));
    // Shift at the press decides between the angle line and a drag; here it was not held, so the
    // gradient's angle stays 0.
    EXPECT_FALSE(w.frmImage1Matrix->angleLineShown());
    QTest::mouseRelease(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_EQ(w.frmImage1Matrix->txtGradAngle->text(), "0");

    // Shift-pressed at the top, dragged straight down: the line shows while dragged, and the
    // release makes 90 degrees, a top-to-bottom gradient written as the steps.
    QTest::mousePress(w.frmImage1Matrix->picExample, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(10, 60));
    EXPECT_TRUE(w.frmImage1Matrix->angleLineShown());
    // The line runs from the point of the press to the present point of the mouse, in the
    // picture's own pixels.
    EXPECT_EQ(w.frmImage1Matrix->lnAngle(), QLine(10, 10, 10, 60));
    QTest::mouseRelease(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_FALSE(w.frmImage1Matrix->angleLineShown()) << "every release hides the line";
    // Angles grow clockwise on the screen, where y runs downwards: to the right is 0 and straight
    // down is 90.
    EXPECT_EQ(w.frmImage1Matrix->txtGradAngle->text(), "90");
    EXPECT_EQ(w.colourGenerator(), frmVeskoMatrix::ColourGenerator::Gradient);
    ASSERT_GE(steps(), 1);
    // Level lines: a row is one colour, red on top, the row below another.
    EXPECT_GT(matrix::longToRGB(colourOf(1, 1)).red, 150);
    // Fixtures 1 and 4 are the ends of the top row, 5 and 8 those of the lower one. Equal ends
    // show that the gradient no longer runs from left to right.
    EXPECT_EQ(colourOf(1, 1), colourOf(4, 1));
    EXPECT_EQ(colourOf(5, 1), colourOf(8, 1));
    EXPECT_LT(matrix::longToRGB(colourOf(5, 1)).red, matrix::longToRGB(colourOf(1, 1)).red);

    // Up and to the left: 225 degrees.
    QTest::mousePress(w.frmImage1Matrix->picExample, Qt::LeftButton, Qt::ShiftModifier, QPoint(60, 60));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(20, 20));
    QTest::mouseRelease(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(20, 20));
    // The drag went 40 pixels left and 40 up: 180 for the left and 45 more towards the top make
    // 225.
    EXPECT_EQ(w.frmImage1Matrix->txtGradAngle->text(), "225");
}

TEST_F(MatrixEditorTest, APlainDragFromTheExampleOffersItForCopyingAndNoControlOfTheWindowTakesIt)
{
    auto drags = std::make_unique<FakeDragStart>();
    FakeDragStart *fake = drags.get();
    installDragStart(std::move(drags));
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    ASSERT_TRUE(w.frmImage1Matrix->picExample->isVisible());
    EXPECT_EQ(
        w.frmImage1Matrix->picExample->toolTip(), QStringLiteral("Drag to the left box to add to custom"));

    // Pressed without Shift and moved: one drag, of the data 99, for copying only.
    QTest::mousePress(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(10, 30));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(10, 60));
    // The second move with the button still down must not begin another drag.
    ASSERT_EQ(fake->drags.size(), 1u) << "one drag a press";
    const FakeDragStart::Drag &drag = fake->drags.front();
    EXPECT_EQ(drag.source, w.frmImage1Matrix->picExample);
    EXPECT_EQ(drag.actions, Qt::DropActions(Qt::CopyAction));
    ASSERT_TRUE(drag.data);
    EXPECT_EQ(drag.data->formats(), QStringList {QLatin1String(MatrixColourPane::kExampleDragFormat)});
    EXPECT_EQ(drag.data->data(QLatin1String(MatrixColourPane::kExampleDragFormat)), QByteArray("99"));
    EXPECT_FALSE(w.frmImage1Matrix->angleLineShown()) << "a drag draws no angle line";
    QTest::mouseRelease(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_EQ(w.frmImage1Matrix->txtGradAngle->text(), "0");

    // Carried over every control of the window that takes drops: none takes this one,
    // while the image list takes a file.
    const auto takes = [](QWidget *target, const QMimeData *data) {
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::LeftButton, {});
        // The event starts out refused, so it comes back accepted only if the control itself took
        // it.
        enter.ignore();
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    };
    QStringList takers;
    int targets = 0;
    for (QWidget *control : w.findChildren<QWidget *>())
        if (control->acceptDrops() && control->isEnabled()) {
            ++targets;
            if (takes(control, drag.data.get()))
                takers << control->objectName() + QLatin1Char('/') + control->metaObject()->className();
        }
    // Guards the check that follows: with no drop targets found, an empty list of takers would
    // prove nothing.
    EXPECT_GT(targets, 3) << "the boxes and the library lists take drops of their own";
    EXPECT_TRUE(takers.isEmpty()) << takers.join(QStringLiteral(", ")).toStdString();
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(library("MatrixImages") + QStringLiteral("/a.png"))});
    // The counterpart to the empty list above: the same helper does report a control that takes a
    // drop. The file a.png is not created in this test; its address alone is what the list is
    // offered.
    EXPECT_TRUE(takes(w.ListView1->viewport(), &file));

    // A Shift-press still draws the angle line, and starts no drag.
    QTest::mousePress(w.frmImage1Matrix->picExample, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
    QTest::mouseMove(w.frmImage1Matrix->picExample, QPoint(60, 10));
    EXPECT_TRUE(w.frmImage1Matrix->angleLineShown());
    QTest::mouseRelease(w.frmImage1Matrix->picExample, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(fake->drags.size(), 1u);
    installDragStart(nullptr);
}

TEST_F(MatrixEditorTest, ThePalettePictureIsSampledByThePointerMovingOverItAndReachesAStopOnlyThroughARelease)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    ASSERT_TRUE(w.frmImage1Matrix->imgColorPalette->isVisible());
    ASSERT_TRUE(w.frmImage1Matrix->pctColorPalette->isVisible());
    const QRect palette = w.frmImage1Matrix->imgColorPalette->geometry();
    EXPECT_EQ(palette.size(), QSize(400, 29));
    // The picture is sampled by mere movement and the box by pressing, so an overlap would let one
    // swallow the other's mouse events.
    EXPECT_FALSE(palette.intersects(w.frmImage1Matrix->pctColorPalette->geometry()))
        << "two palettes side by side";
    // The set-up's Image pane painted the palette picture into the palette box.
    EXPECT_EQ(
        w.frmImage1Matrix->pctColorPalette->pixmap().toImage().pixelColor(200, 28), QColor(0, 255, 255));
    ASSERT_EQ(w.frmImage1Matrix->intSelPointer, 1);

    // No button: every move over the picture takes its colour; no stop changes. The moves
    // go to the picture itself: a move through the screen reaches whichever window stands at
    // that place, and a matrix patch brings Programming Mode's windows up.
    const auto moveOver = [&w](QPoint at) {
        // No button is given as pressed or held, which sets this apart from a drag: the picture
        // must sample on movement alone.
        QMouseEvent move(QEvent::MouseMove, QPointF(at),
            QPointF(w.frmImage1Matrix->imgColorPalette->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(w.frmImage1Matrix->imgColorPalette, &move);
    };
    moveOver(QPoint(200, 28));
    EXPECT_EQ(w.matrixPaintColor, matrix::rgb(0, 255, 255));
    // Set by the sampling, this flag keeps the slider changes that follow from recolouring the
    // selected stop.
    EXPECT_TRUE(w.frmImage1Matrix->bolSkipExample);
    moveOver(QPoint(67, 28));
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[0]->value(), 255);
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[1]->value(), 0);
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[2]->value(), 255);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 255) << "no release, no recolouring";
    // While the flag stands a slider moves the swatch only.
    w.frmImage1Matrix->hscrColor[1]->setValue(10);
    // The sliders stood at 255, 0, 255 from the magenta; the green one alone moved, which gives
    // 255, 10, 255 in the swatch.
    EXPECT_EQ(w.matrixPaintColor, matrix::rgb(255, 10, 255));
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 255);

    // A click on the swatch: its release gives the swatch's colour to the stop, and the
    // dialog that follows, cancelled, changes nothing.
    dialogs().cancelColor();
    click(w.frmImage1Matrix->PicColorPicker);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, matrix::rgb(255, 10, 255));
    EXPECT_FALSE(w.frmImage1Matrix->bolSkipExample);
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-Color"));
}

TEST_F(MatrixEditorTest, TheSwatchSamplesWhereThePointerRestsWithoutAPress)
{
    auto screen = std::make_unique<FakeScreenSample>();
    FakeScreenSample *fake = screen.get();
    fake->pixel = [](const QPoint &) { return 0x00C000; };
    installScreenSample(std::move(screen));
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    const QPoint on = w.frmImage1Matrix->PicColorPicker->rect().center();
    QTest::mouseMove(w.frmImage1Matrix->PicColorPicker, on);
    // The assertion has to stop the test here if nothing was sampled, as the next line reads the
    // last entry of the log.
    ASSERT_FALSE(fake->reads.empty()) << "a move without a button samples";
    EXPECT_EQ(fake->reads.back(), w.frmImage1Matrix->PicColorPicker->mapToGlobal(on));
    EXPECT_EQ(w.matrixPaintColor, 0x00C000);
    EXPECT_TRUE(w.frmImage1Matrix->bolSkipExample);
    // The hover raised the flag, so the sampled green reached the sliders and the paint colour but
    // not the first stop, which is still red.
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[0].colour, 255);
    installScreenSample(nullptr);
}

TEST_F(MatrixEditorTest, APressOnAPointerLeavesItsColourAloneUntilAColourIsApplied)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    matrix::PointerStrip *strip = w.frmImage1Matrix->fraPointer;
    const QPoint green(int(matrix::PointerStrip::pointerCentre(50)), 10);
    QTest::mousePress(strip, Qt::LeftButton, {}, green);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, green);
    EXPECT_EQ(w.frmImage1Matrix->intSelPointer, 2);
    // Pointers in front are numbered from 1 like the selection, and 0 means none, as the end of
    // this test shows.
    EXPECT_EQ(strip->frontPointer(), 2) << "the pressed pointer stands in front";
    EXPECT_EQ(w.matrixPaintColor, 65280) << "the sliders show the stop's colour";
    EXPECT_TRUE(w.frmImage1Matrix->bolSkipExample) << "the flag stays after the press";
    w.frmImage1Matrix->hscrColor[0]->setValue(100);
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[1].colour, 65280);
    // Red alone moved to 100 on top of the green that the press loaded into the sliders: 100, 255,
    // 0. The stop one line up is still pure green.
    EXPECT_EQ(w.matrixPaintColor, matrix::rgb(100, 255, 0));
    // A release on the palette box applies the colour taken there and clears the flag;
    // the sliders then recolour the stop again.
    QTest::mousePress(w.frmImage1Matrix->pctColorPalette, Qt::LeftButton, {}, QPoint(200, 28));
    QTest::mouseMove(w.frmImage1Matrix->pctColorPalette, QPoint(200, 28));
    QTest::mouseRelease(w.frmImage1Matrix->pctColorPalette, Qt::LeftButton, {}, QPoint(200, 28));
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[1].colour, matrix::rgb(0, 255, 255));
    EXPECT_FALSE(w.frmImage1Matrix->bolSkipExample);
    w.frmImage1Matrix->hscrColor[2]->setValue(10);
    // The blue slider now goes through to the stop, since the release cleared the flag: cyan with
    // its blue cut from 255 to 10.
    EXPECT_EQ(w.frmImage1Matrix->gradientPointers[1].colour, matrix::rgb(0, 255, 10));
    // Deleting the pointer in front leaves none in front.
    w.frmImage1Matrix->deletePointer(2);
    EXPECT_EQ(strip->frontPointer(), 0);
}

TEST_F(MatrixEditorTest, TheColourBoxesTakeDigitsOnlyAndSelectTheirTextOnFocus)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    // Keyboard focus in Qt belongs to the active window, so without this the focus checks could
    // fail however the boxes behave.
    QApplication::setActiveWindow(w.window());
    struct Case {
        QLineEdit *box;
        QString typed;
        QString shown;
    };
    // Letters and the minus sign are dropped as they are typed, and a value above 255 is brought
    // down to 255. The third case is the editable part of the pointer count's drop-down box.
    const Case cases[] = {
        {w.frmImage1Matrix->txtColorDec[0], QStringLiteral("x1y2"), QStringLiteral("12")},
        {w.frmImage1Matrix->txtColorDec[1], QStringLiteral("300"), QStringLiteral("255")},
        {w.frmImage1Matrix->cboPointers->lineEdit(), QStringLiteral("-4a"), QStringLiteral("4")},
    };
    for (const Case &c : cases) {
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(2, c.box->height() / 2));
        // Lets pending events run, so that focus and selection have settled before they are
        // checked.
        QApplication::processEvents();
        EXPECT_TRUE(c.box->hasFocus()) << c.box->objectName().toStdString();
        EXPECT_EQ(c.box->selectedText(), c.box->text()) << "the click selects the whole text";
        // The keys replace the old text because the click selected all of it; with a bare caret
        // the digits would be added to what was there.
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.shown) << c.typed.toStdString();
    }
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[0]->value(), 12);
    EXPECT_EQ(w.frmImage1Matrix->hscrColor[1]->value(), 255);
    EXPECT_EQ(w.frmImage1Matrix->fraPointer->guides(), 4);
    // Backspace edits; a count above 25 marks nothing new, and Return adds nothing to the
    // count's list.
    QLineEdit *count = w.frmImage1Matrix->cboPointers->lineEdit();
    QTest::keyClick(count, Qt::Key_Backspace);
    // The keys arrive one by one: after the Backspace emptied the box, the 3 makes three guides,
    // and the 30 that follows is beyond 25 and leaves those three standing.
    QTest::keyClicks(count, QStringLiteral("30"));
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_EQ(count->text(), "30");
    EXPECT_EQ(w.frmImage1Matrix->cboPointers->count(), 25);
    EXPECT_EQ(w.frmImage1Matrix->fraPointer->guides(), 3) << "the 3 typed on the way counted, the 30 not";
    // Two Backspaces take the two digits of 30 away, so the 7 is the whole count and not part of
    // 307.
    QTest::keyClick(count, Qt::Key_Backspace);
    QTest::keyClick(count, Qt::Key_Backspace);
    QTest::keyClicks(count, QStringLiteral("7"));
    EXPECT_EQ(w.frmImage1Matrix->fraPointer->guides(), 7);
}

TEST_F(MatrixEditorTest, RecordOnARunningChaseAddsAStep)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdColor);
    click(w.frmImage1Matrix->cmdStepColor);
    w.frmImage1Matrix->upDownOffset->setValue(1);
    ASSERT_EQ(steps(), 9);
    run();
    // Recording must happen on a running chase, so the test stops here if the frames are not
    // playing as one.
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(1));
    click(w.cmdRecordAndAddScene);
    // The step is added behind the nine, not written over the current one, and a second click does
    // the same again: 9, 10, 11.
    EXPECT_EQ(steps(), 10) << "a new step is added to the running chase";
    click(w.cmdRecordAndAddScene);
    EXPECT_EQ(steps(), 11);
}

TEST_F(MatrixEditorTest, TheAudioPaneWritesTheEffectStepAndACancelledColourChangesNothing)
{
    frmVeskoMatrix &w = editor();
    click(w.cmdAudio);
    SoundToMatrixPane *pane = SoundToMatrixPane::of(w);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->pctFrontColor->toolTip(),
        QStringLiteral("Selected Color.  Click to generate shades of color."));
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    // Playback 1 is held by pointer for the whole test, as the effect's text is read from its
    // cuelist and not from channel levels.
    frmPlayBackControl *one = frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_NE(one, nullptr);
    const int32_t before = steps();

    // The list: eight effects, "random Color Flash" shown as written, mode 15.
    ASSERT_EQ(pane->cmdPickSoundToMatrix->itemCount(), 8);
    pane->cmdPickSoundToMatrix->pickItem(7);
    EXPECT_EQ(pane->cmdPickSoundToMatrix->text(), QStringLiteral("random Color Flash"));
    EXPECT_EQ(pane->setup().mode(), 15);
    // Item 6 is chosen again so that the texts expected below begin with its mode, 14, and not
    // with the 15 just checked.
    pane->cmdPickSoundToMatrix->pickItem(6);

    // A cancelled colour dialog changes nothing and writes nothing.
    dialogs().cancelColor();
    click(pane->pctFrontColor);
    EXPECT_EQ(pane->setup().frontColor(), 65280);
    // The count alone is compared, taken before the dialog: a cancelled choice must not record a
    // step.
    EXPECT_EQ(steps(), before);

    dialogs().color(255);
    click(pane->pctFrontColor);
    // The playback stood on no step: the string went into the step it recorded.
    const int32_t step = 1;
    // The text begins with a space and is split by commas: the mode, the matrix name, then the
    // front colour 255 that the dialog answered, and a 0.
    EXPECT_EQ(one->cuelist().command(step), QStringLiteral(" 14,Wall,255,0"));
    EXPECT_TRUE(pane->lblHint->text().contains(QStringLiteral(" 14,Wall,255,0")));
    EXPECT_TRUE(
        pane->lblHint->text().contains(QStringLiteral("until the playback is cleared or another effect")))
        << "the hint says how long the effect draws";
    saveWindowShot(&w, QStringLiteral("frmVeskoMatrix-Audio"));

    // The window's Preview with the Audio pane lit writes the same step.
    one->cuelist().setCommand(step, QString());
    run();
    // The playback now stands on step 1, unlike in the first write, so this covers a write into
    // the step being played.
    ASSERT_EQ(frmPlayBackManager::instance().returnCurrentStep(1), step);
    click(w.cmdPreview);
    EXPECT_EQ(one->cuelist().command(step), QStringLiteral(" 14,Wall,255,0"));

    // A matrix name with a comma is refused: the step keeps its string.
    w.myMatrixName = QStringLiteral("Wa,ll");
    one->cuelist().setCommand(step, QString());
    click(pane->cmdPreviewSoundToMatrix);
    EXPECT_TRUE(pane->lblHint->text().contains(QStringLiteral("comma")));
    // Still empty after the click, which shows that the refusal comes before anything is written
    // to the step.
    EXPECT_EQ(one->cuelist().command(step), QString());
}

} // namespace
} // namespace quill::test

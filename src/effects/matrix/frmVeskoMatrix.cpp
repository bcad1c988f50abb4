/*
 * Builds pixel frames for one LED matrix and writes them as steps into the current playback. The
 * open pane decides the source: a builder fills textFrames or pictureFrames, storeToWrite picks
 * one of them, and writeFramesToPlayback sends it on. The other way, transferFromPlayback reads
 * the steps back into both stores, which makes them paintable in the grid; the matrix size has to
 * be set before it, since the frame width comes from there. What the grid shows comes not from the
 * stores but from the mirror, which showMirror checks on the output clock.
 */
#include "effects/matrix/frmVeskoMatrix.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "desk/DeskLayoutPane.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/sequenceProperties.h"
#include "effects/audio/SoundToMatrixPane.h"
#include "effects/matrix/MatrixEditorControls.h"
#include "effects/matrix/MatrixPictures.h"
#include "effects/matrix/PointerStrip.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "effects/matrix/model/ColourFrames.h"
#include "effects/matrix/model/LibraryDrop.h"
#include "effects/matrix/model/MatrixAddressing.h"
#include "effects/matrix/model/MatrixCells.h"
#include "effects/matrix/model/MatrixSteps.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DragStart.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ScreenSample.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelTransport.h"
#include "show/DeskComposition.h"
#include "show/Formontop.h"
#include "show/ToolWindowPlaces.h"
#include "show/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace quill {

using namespace matrix::controls;

namespace {

// The caption before a choice, and also the test for it: cmdPreview_Click writes to the playback
// only when the button shows another text.
constexpr const char *kNoMatrix = "Select Matrix Here";
const QString kImagesFolder = QStringLiteral("images\\MatrixImages");
const QString kGifsFolder = QStringLiteral("images\\MatrixGIFs");

// The one window, held by a QPointer that turns null when the window is deleted: instance() then
// builds a new one, and loaded() reports none.
QPointer<frmVeskoMatrix> &theWindow()
{
    static QPointer<frmVeskoMatrix> window;
    return window;
}

// The sound input's pane unless a caller put another in its place.
frmVeskoMatrix::AudioPaneFiller &audioFiller()
{
    // A function-local static is set on first use, so setAudioPane can be called before a window
    // exists and the constructor finds the replacement.
    static frmVeskoMatrix::AudioPaneFiller filler = &SoundToMatrixPane::fill;
    return filler;
}

frmVeskoMatrix::AudioPreview &audioPreview()
{
    static frmVeskoMatrix::AudioPreview preview = &SoundToMatrixPane::preview;
    return preview;
}

} // namespace

frmVeskoMatrix &frmVeskoMatrix::instance()
{
    QPointer<frmVeskoMatrix> &w = theWindow();
    if (!w) {
        // The pointer is assigned after the constructor has finished, so code run from the
        // constructor still gets null from loaded().
        w = new frmVeskoMatrix();
        registerWindow(w);
    }
    return *w;
}

frmVeskoMatrix *frmVeskoMatrix::loaded()
{
    return theWindow();
}

// Replaces both callbacks. A window already built has its audio panel filled at once; otherwise
// the constructor does it. An empty filler is skipped, and with an empty preview the Preview
// button builds no frames on the Audio pane.
void frmVeskoMatrix::setAudioPane(AudioPaneFiller filler, AudioPreview preview)
{
    audioFiller() = std::move(filler);
    audioPreview() = std::move(preview);
    if (frmVeskoMatrix *w = loaded(); w && audioFiller())
        audioFiller()(*w, *w->frmSoundToMatrix);
}

// The controls come first because fitTo places them through their pointers, and mainInit next
// because resizeGrid and transferFromPlayback need a matrix size. showPane loads the picture
// library, so it needs the lists as well as the colour pane.
frmVeskoMatrix::frmVeskoMatrix()
    : myMatrixName(tickEngines().matrixMirror.matrix())
    , mirror_(tickEngines().matrixMirror)
    , mirrorChore_(outputClock(), OutputClock::Stage::PixelMatrix, *this, &frmVeskoMatrix::showMirror)
{
    setObjectName(QStringLiteral("frmVeskoMatrix"));
    setWindowTitle(QStringLiteral("Vesko Matrix "));
    setWindowIcon(frmPlayBackManager::instance().windowIcon());
    setAttribute(Qt::WA_StyledBackground, true);
    // White text belongs on the editor's dark grey only: the message boxes and dialogs it
    // owns keep their own palette's text on their light background.
    setStyleSheet(QStringLiteral("QWidget#frmVeskoMatrix { background: #404040; } QLabel, QCheckBox, "
                                 "QRadioButton { color: white; } QDialog QLabel, QDialog QCheckBox, "
                                 "QDialog QRadioButton { color: palette(window-text); }"));

    buildTopAndGrid();
    buildTransport();
    frmTextMatrix = new MatrixTextPane(*this, this);
    placePane(frmTextMatrix, "frmTextMatrix", QRect(kPaneLeft, kPaneTop, kPaneWidth, kFullPaneHeight));
    buildLibraryPanes();
    frmImage1Matrix = new MatrixColourPane(*this, this);
    placePane(frmImage1Matrix, "frmImage1Matrix", QRect(kPaneLeft, kPaneTop, kPaneWidth, kColourPaneHeight));
    frmRotateandScroll = new MatrixPictureOptions(*this, this);
    placePane(frmRotateandScroll, "frmRotateandScroll",
        QRect(
            kPaneLeft, kPaneTop + kShortPaneHeight + 6, kPaneWidth, kFullPaneHeight - kShortPaneHeight - 6));
    frmSoundToMatrix
        = makePanel(this, "frmSoundToMatrix", QRect(kPaneLeft, kPaneTop, kPaneWidth, kFullPaneHeight));
    if (audioFiller())
        audioFiller()(*this, *frmSoundToMatrix);
    // A default QSize is -1 by -1, too small for the least layout, so this gives the designed one.
    fitTo(QSize());

    // Set-up.
    mainInit();
    resizeGrid();
    showPane(Pane::Image);
    fillMatrixList();
    transferFromPlayback();
}

frmVeskoMatrix::~frmVeskoMatrix()
{
    // A window that goes while it is shown sends no hide of its own.
    mirror_.setShown(false);
}

void frmVeskoMatrix::buildTopAndGrid()
{
    cmboMatrixList = makeButton(this, "cmboMatrixList", QLatin1String(kNoMatrix), QRect());
    connect(cmboMatrixList, &ButtonPlus::Dropdown, this, &frmVeskoMatrix::fillMatrixList);
    connect(cmboMatrixList, &ButtonPlus::ItemPicked, this, &frmVeskoMatrix::cmboMatrixList_ItemPicked);
    txtX = makeBox(this, "txtX", QStringLiteral("10"), QRect());
    UpDownX = new QScrollBar(Qt::Vertical, this);
    UpDownX->setObjectName(QStringLiteral("UpDownX"));
    lblXCaption = makeLabel(this, QStringLiteral("X"), QRect());
    lblXCaption->setObjectName(QStringLiteral("lblXCaption"));
    lblXCaption->setAlignment(Qt::AlignCenter);
    txtY = makeBox(this, "txtY", QStringLiteral("10"), QRect());
    UpDownY = new QScrollBar(Qt::Vertical, this);
    UpDownY->setObjectName(QStringLiteral("UpDownY"));
    // The up-downs step the numbers the boxes show: up is one more.
    for (auto [updown, box] : {std::pair {UpDownX, txtX}, std::pair {UpDownY, txtY}}) {
        // A vertical scroll bar's upper arrow lowers its value, so the numbers are kept negated:
        // from -10 the arrow leads to -11 and the box shows 11. Range and value are set before the
        // connection, so that building the window resizes nothing.
        updown->setRange(-matrix::kMostCells, -1);
        updown->setValue(-10);
        connect(updown, &QScrollBar::valueChanged, this, [this, box = box](int v) {
            box->setText(QString::number(-v));
            resizeMatrix();
        });
    }
    // editingFinished comes with Return or the loss of focus and not from setText, so code that
    // fills the boxes calls resizeMatrix itself.
    connect(txtX, &QLineEdit::editingFinished, this, &frmVeskoMatrix::resizeMatrix);
    connect(txtY, &QLineEdit::editingFinished, this, &frmVeskoMatrix::resizeMatrix);
    lblStep = makeLabel(this, QStringLiteral("1"), QRect());
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setAlignment(Qt::AlignCenter);

    PicMatrix = makePanel(this, "PicMatrix", QRect());
    PicMatrix->setCursor(Qt::CrossCursor);
    PicMatrix->installEventFilter(this);

    // The order is that of the Pane enumeration: button i opens Pane(i), and showPane lights the
    // button of the same index. A pane added in one place needs the same position in the other.
    const std::array<std::pair<const char *, QString>, 5> panes {{{"cmdText", QStringLiteral("Text   ")},
        {"cmdImage", QStringLiteral("Image")}, {"cmdGif", QStringLiteral("GIF")},
        {"cmdColor", QStringLiteral("Color")}, {"cmdAudio", QStringLiteral("Audio")}}};
    for (size_t i = 0; i < panes.size(); ++i) {
        paneButtons[i]
            = makeButton(this, panes[i].first, panes[i].second, QRect(kPaneLeft + int(i) * 88, 8, 84, 24));
        connect(paneButtons[i], &QPushButton::clicked, this, [this, i] { showPane(Pane(i)); });
    }
    cmdText = paneButtons[0];
    cmdImage = paneButtons[1];
    cmdGif = paneButtons[2];
    cmdColor = paneButtons[3];
    cmdAudio = paneButtons[4];
}

void frmVeskoMatrix::buildTransport()
{
    const std::array<std::pair<const char *, QString>, 5> transport {
        {{"cmdBack", QStringLiteral("\u25C0\u25C0")}, {"cmdFwd", QStringLiteral("\u25B6\u25B6")},
            {"cmdPlay", QStringLiteral("\u25B6")}, {"cmdStop", QStringLiteral("\u25A0")},
            {"cmdRecordAndAddScene", QStringLiteral("\u25CF")}}};
    std::array<QPushButton *, 5> made {};
    for (size_t i = 0; i < transport.size(); ++i)
        made[i] = makePush(this, transport[i].first, transport[i].second, QRect());
    cmdBack = made[0];
    cmdFwd = made[1];
    cmdPlay = made[2];
    cmdStop = made[3];
    cmdRecordAndAddScene = made[4];
    cmdBack->setToolTip(QStringLiteral("Step back"));
    cmdFwd->setToolTip(QStringLiteral("Step forward"));
    cmdPlay->setToolTip(QStringLiteral("Play"));
    cmdStop->setToolTip(QStringLiteral("Stop"));
    cmdRecordAndAddScene->setToolTip(QStringLiteral("Record and add a scene"));
    cmdDelete = makePush(this, "cmdDelete", QStringLiteral("DEL"), QRect());
    cmdCreateNew = makePush(this, "cmdCreateNew", QStringLiteral("CLEAR ALL"), QRect());

    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // Read at the click, not when the buttons are built: the current playback can change while the
    // window lives.
    const auto current = [] { return int16_t(desk().currentPlayback); };
    connect(cmdBack, &QPushButton::clicked, this, [this, &manager, current] {
        PicMatrix->update();
        manager.stepBackWards(current());
    });
    connect(cmdFwd, &QPushButton::clicked, this, [this, &manager, current] {
        PicMatrix->update();
        manager.StepFoward(current());
    });
    connect(cmdPlay, &QPushButton::clicked, this, [this, &manager, current] {
        PicMatrix->update();
        manager.playLoadedSequence(current(), false, false, false);
    });
    connect(cmdStop, &QPushButton::clicked, this, [this, &manager, current] {
        PicMatrix->update();
        manager.stopLoadedSequence(current());
    });
    connect(cmdRecordAndAddScene, &QPushButton::clicked, this, &frmVeskoMatrix::recordAndAddScene);
    connect(
        cmdDelete, &QPushButton::clicked, this, [&manager] { manager.deleteScene(desk().currentPlayback); });
    connect(cmdCreateNew, &QPushButton::clicked, this, &frmVeskoMatrix::clearAll);

    lblChaseSpeed = makeLabel(this, QStringLiteral("Chase Speed"), QRect());
    // The programming panel's fade-time fader's range: its value is handed on unchanged.
    HSsldVelocity = new Slider(Qt::Horizontal, this);
    HSsldVelocity->setObjectName(QStringLiteral("HSsldVelocity"));
    HSsldVelocity->setMinMax(5000, 10);
    HSsldVelocity->setValueTo(1000);
    lblChaseFadeTIme = makeLabel(this, QStringLiteral("1.00"), QRect());
    lblChaseFadeTIme->setObjectName(QStringLiteral("lblChaseFadeTIme"));
    connect(HSsldVelocity, &Slider::Scroll, this, &frmVeskoMatrix::chaseSpeedScroll);
    // Taking hold of the slider turns on the panel's fade-time box, but just for a playback with
    // its chaser flag set; createPreset turns the box off again.
    connect(HSsldVelocity, &Slider::DragStart, this, [] {
        if (frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback))
            Main::instance().chkUseFadetime->setChecked(true);
    });

    cmdPreview = makePush(this, "cmdPreview", QStringLiteral("Preview"), QRect());
    cmdEditMatrix = makePush(this, "cmdEditMatrix", QStringLiteral("Edit Matrix"), QRect());
    cmdCreatePreset = makePush(this, "cmdCreatePreset", QStringLiteral("Create Button"), QRect());
    connect(cmdPreview, &QPushButton::clicked, this, &frmVeskoMatrix::cmdPreview_Click);
    connect(cmdEditMatrix, &QPushButton::clicked, this, &frmVeskoMatrix::cmdEditMatrix_Click);
    connect(cmdCreatePreset, &QPushButton::clicked, this, &frmVeskoMatrix::createPreset);
    lblStatus = makeLabel(this, QString(), QRect());
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
}

// Places the whole window for the given room. The position y runs down the left column from block
// to block, so a changed row height moves the rows below it. The panes' left edge and the gap
// under the Color pane are stored on the way for placePictureOptions, which runs near the end.
void frmVeskoMatrix::fitTo(QSize room)
{
    // The panes keep their size at the right. Where the room holds the window as designed it
    // stands so. Lower, the pane buttons go from above the panes to the grid's column, so
    // that the Color pane with its picture options below it stands whole; and the grid takes
    // the height left. Narrower, the column folds: each row of its controls is split over as
    // many rows as the column's width needs.
    const int designColumn = px(kGridWidthTwips);
    const int designGrid = px(kGridHeightTwips);
    const int designHeight = kPaneTop + kFullPaneHeight + 80;
    const int columnGap = kPaneLeft - kMargin - designColumn;
    // Laid out low, the picture options stand right below the Color pane and the window's
    // top and bottom margins are half; the panes' lowest control is then the options' last
    // row below the Color pane.
    const int lowMargin = kMargin / 2;
    const int panesHeight = std::max(kFullPaneHeight, kColourPaneHeight + kOptionsInUseHeight);
    // A room that cannot hold the least layout (the panes whole, their buttons beside them)
    // gets the designed one, which the placing stands over the palette rather than the panel.
    const int beside = kPaneWidth + 2 * kMargin + columnGap;
    const bool given
        = room.width() >= kNarrowestColumn + beside && room.height() >= panesHeight + 2 * lowMargin;
    const int column = given ? std::min(room.width() - beside, designColumn) : designColumn;
    const bool folded = column < designColumn;
    // A folded column takes the pane buttons whatever the height; an unfolded one takes them when
    // the room is lower than the design, which saves the strip above the panes.
    const bool paneButtonsInColumn = folded || (given && room.height() < designHeight);
    const int x = kMargin;

    int y = paneButtonsInColumn ? lowMargin : 8;
    if (folded) {
        cmboMatrixList->setGeometry(x, y, column, 24);
        y += 28;
        txtX->setGeometry(x, y, 40, 24);
        UpDownX->setGeometry(x + 40, y, 16, 24);
        lblXCaption->setGeometry(x + 58, y, 14, 24);
        txtY->setGeometry(x + 74, y, 40, 24);
        UpDownY->setGeometry(x + 114, y, 16, 24);
        lblStep->setGeometry(x + 132, y, column - 132, 24);
    } else {
        cmboMatrixList->setGeometry(x, y, 160, 24);
        txtX->setGeometry(176, y, 40, 24);
        UpDownX->setGeometry(216, y, 16, 24);
        lblXCaption->setGeometry(234, y, 14, 24);
        txtY->setGeometry(250, y, 40, 24);
        UpDownY->setGeometry(290, y, 16, 24);
        lblStep->setGeometry(318, y, 60, 24);
    }
    y += 28;
    const int panesTop = paneButtonsInColumn ? lowMargin : kPaneTop;
    colourOptionsGap_ = paneButtonsInColumn ? 0 : 6;
    paneLeft_ = x + column + columnGap;
    if (paneButtonsInColumn) {
        const int perRow = folded ? 3 : int(paneButtons.size());
        // The 4 pixels added are the gap the last button does not need, so a row ends at the
        // column's right edge, give or take the division. Folded, five buttons at three a row make
        // (5 + 2) / 3 = 2 rows, 56 pixels.
        const int step = (column + 4) / perRow;
        for (size_t i = 0; i < paneButtons.size(); ++i)
            paneButtons[i]->setGeometry(x + int(i) % perRow * step, y + int(i) / perRow * 28, step - 4, 24);
        y += 28 * ((int(paneButtons.size()) + perRow - 1) / perRow);
    } else {
        for (size_t i = 0; i < paneButtons.size(); ++i)
            paneButtons[i]->setGeometry(paneLeft_ + int(i) * 88, 8, 84, 24);
        y = kPaneTop;
    }
    for (QWidget *pane : {static_cast<QWidget *>(frmTextMatrix), frmImage, frmGif,
             static_cast<QWidget *>(frmImage1Matrix), frmSoundToMatrix})
        pane->move(paneLeft_, panesTop);

    // Below the grid's bottom: the transport, the chase speed, the preview row and the
    // status, each row with its gap.
    const int belowGrid = folded ? 266 : 148;
    const int gridTop = y;
    // The grid takes what the rows above and below leave, but is not shrunk under kLowestGrid; in
    // a very low room the window then comes out taller than the room.
    const int gridHeight = given
        ? std::clamp(room.height() - lowMargin - belowGrid - gridTop, kLowestGrid, designGrid)
        : designGrid;
    PicMatrix->setGeometry(x, gridTop, column, gridHeight);

    const std::array<QPushButton *, 5> transport {cmdBack, cmdFwd, cmdPlay, cmdStop, cmdRecordAndAddScene};
    y = gridTop + gridHeight + 8;
    const int step = folded ? (column + 4) / 5 : 40;
    for (size_t i = 0; i < transport.size(); ++i)
        transport[i]->setGeometry(x + int(i) * step, y, step - 4, 28);
    if (folded) {
        y += 32;
        cmdDelete->setGeometry(x, y, 60, 28);
        cmdCreateNew->setGeometry(x + 64, y, column - 64, 28);
        y += 34;
        lblChaseSpeed->setGeometry(x, y, 80, 24);
        lblChaseFadeTIme->setGeometry(x + column - 52, y, 52, 24);
        y += 26;
        HSsldVelocity->setGeometry(x, y, column, 24);
        y += 30;
        cmdPreview->setGeometry(x, y, column, 28);
        cmdEditMatrix->setGeometry(x, y + 32, column, 28);
        cmdCreatePreset->setGeometry(x, y + 64, column, 28);
        y += 96;
    } else {
        cmdDelete->setGeometry(x + 204, y, 60, 28);
        cmdCreateNew->setGeometry(x + 268, y, 103, 28);
        y += 36;
        lblChaseSpeed->setGeometry(x, y, 80, 24);
        HSsldVelocity->setGeometry(x + 84, y, 220, 24);
        lblChaseFadeTIme->setGeometry(x + 310, y, 60, 24);
        y += 32;
        cmdPreview->setGeometry(x, y, 120, 28);
        cmdEditMatrix->setGeometry(x + 125, y, 120, 28);
        cmdCreatePreset->setGeometry(x + 250, y, 121, 28);
        y += 32;
    }
    lblStatus->setGeometry(x, y, column, 40);

    const int height
        = paneButtonsInColumn ? std::max(panesTop + panesHeight, y + 40) + lowMargin : designHeight;
    setFixedSize(paneLeft_ + kPaneWidth + kMargin, height);
    // After the panes have moved, since the options are placed from frmImage's y. The cell sizes
    // follow because PicMatrix has a new size.
    placePictureOptions();
    resizeGrid();
}

void frmVeskoMatrix::placePictureOptions()
{
    // Below the pane they shape: the Color pane is the taller.
    frmRotateandScroll->move(paneLeft_,
        frmImage->y()
            + (pane_ == Pane::Color ? kColourPaneHeight + colourOptionsGap_ : kShortPaneHeight + 6));
}

void frmVeskoMatrix::buildLibraryPanes()
{
    frmImage = makePanel(this, "frmImage", QRect(kPaneLeft, kPaneTop, kPaneWidth, kShortPaneHeight));
    frmGif = makePanel(this, "frmGif", QRect(kPaneLeft, kPaneTop, kPaneWidth, kFullPaneHeight));
    const auto makeList = [this](QWidget *pane, const char *name, int height) {
        auto *list = new QListWidget(pane);
        list->setObjectName(QLatin1String(name));
        list->setViewMode(QListView::IconMode);
        list->setIconSize(QSize(50, 50));
        list->setGridSize(QSize(84, 76));
        list->setResizeMode(QListView::Adjust);
        list->setMovement(QListView::Static);
        list->setGeometry(0, 0, kPaneWidth, height);
        // A list's viewport receives the drag and drop events, so it has to accept drops and carry
        // the filter; a filter on the list itself would not see them.
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        return list;
    };
    ListView1 = makeList(frmImage, "ListView1", kShortPaneHeight);
    gifListView = makeList(frmGif, "gifListView", kFullPaneHeight - 30);
    makeLabel(frmGif,
        QStringLiteral("Drag and drop GIF files in the window above to add them to the Matrix."),
        QRect(0, kFullPaneHeight - 28, kPaneWidth, 24))
        ->setObjectName(QStringLiteral("Label4"));

    clkImageMenu = new QMenu(QStringLiteral("ImageMenu"), this);
    clkImageMenu->setObjectName(QStringLiteral("clkImageMenu"));
    QAction *deleteFile = clkImageMenu->addAction(QStringLiteral("Delete File"));
    deleteFile->setObjectName(QStringLiteral("clkDeleteFile"));
    connect(deleteFile, &QAction::triggered, this, [this] { deleteFromLibrary(ListView1); });
    clkGifMenu = new QMenu(QStringLiteral("GifMenu"), this);
    clkGifMenu->setObjectName(QStringLiteral("clkGifMenu"));
    QAction *deleteGif = clkGifMenu->addAction(QStringLiteral("Delete Gif"));
    deleteGif->setObjectName(QStringLiteral("clkDeleteGif"));
    connect(deleteGif, &QAction::triggered, this, [this] { deleteFromLibrary(gifListView); });
    // The signal gives the point in the viewport's coordinates, so the viewport does the mapping;
    // the list's own mapping would be off by its frame.
    connect(ListView1, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { clkImageMenu->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(gifListView, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { clkGifMenu->popup(gifListView->viewport()->mapToGlobal(at)); });
    connect(ListView1, &QListWidget::itemClicked, this, &frmVeskoMatrix::pickLibraryPicture);
    connect(gifListView, &QListWidget::itemClicked, this, &frmVeskoMatrix::pickGif);
}

// Sets the state of an editor without a matrix: ten by ten cells, as the size boxes say. The cell
// width is provisional, as the constructor calls resizeGrid right after this to work it out from
// PicMatrix.
void frmVeskoMatrix::mainInit()
{
    matrixCellWidth = 20;
    matrixPaintColor = 16777215;
    editorMatrix.setWidth(10);
    editorMatrix.setHeight(10);
    frmTextMatrix->reset();
    frmImage1Matrix->reset();
    frmRotateandScroll->reset();
}

// ---- the matrix and the grid ----

void frmVeskoMatrix::fillMatrixList()
{
    cmboMatrixList->clearList();
    for (const QString &name : matrix::matrixNames(desk()))
        cmboMatrixList->addListItem(QStringLiteral("matrix") + name, name);
}

// Looks for the named matrix, counting the items from 1 so that 0 can mean not found, and falls
// back to the first in the list. With no matrix at all the selection stays as it is, and the
// frames are still read from the playback.
void frmVeskoMatrix::pickFirstMatrix(const QString &theMatrixLayer)
{
    fillMatrixList();
    int chosen = 0;
    for (int i = 1; i <= cmboMatrixList->itemCount() && chosen == 0; ++i)
        if (cmboMatrixList->itemText(i) == theMatrixLayer)
            chosen = i;
    if (chosen == 0 && cmboMatrixList->itemCount() > 0)
        chosen = 1;
    if (chosen > 0) {
        const QString name = cmboMatrixList->itemText(chosen);
        cmboMatrixList->setText(name);
        selectMatrix(name);
        chooseMatrix(name);
    }
    transferFromPlayback();
}

void frmVeskoMatrix::cmboMatrixList_ItemPicked(int, const QString &text)
{
    cmboMatrixList->setText(text);
    selectMatrix(text);
    chooseMatrix(text);
    transferFromPlayback();
}

// Fills the size boxes from the patch and applies them through resizeMatrix, so an unusable size
// is refused here as it is for typed numbers. The mirror and the frames are not touched;
// pickFirstMatrix and cmboMatrixList_ItemPicked follow with chooseMatrix and transferFromPlayback.
void frmVeskoMatrix::selectMatrix(const QString &name)
{
    cmboMatrixList->setText(name);
    const matrix::MatrixSize size = matrix::findMatrixSize(desk(), name);
    txtX->setText(QString::number(size.width));
    txtY->setText(QString::number(size.height));
    resizeMatrix();
}

void frmVeskoMatrix::resizeMatrix()
{
    const int32_t w = wholeNumber(txtX);
    const int32_t h = wholeNumber(txtY);
    // Refused before anything changes: a size of 0 has no cells, and more than 32,767
    // cells do not fit the editor's 16-bit counts.
    if (!matrix::acceptableMatrixSize(w, h)) {
        // 0 by 10 is reported as the division, 200 by 200 = 40,000 cells as the overflow. The
        // boxes then go back to the size still held in editorMatrix.
        const QString why
            = w <= 0 || h <= 0 ? QStringLiteral("Division by zero") : QStringLiteral("Overflow");
        dialogs().messageBox(QStringLiteral("error Resizing Matrix:") + why);
        txtX->setText(QString::number(editorMatrix.Width()));
        txtY->setText(QString::number(editorMatrix.Height()));
        return;
    }
    // Past the test both sides are at least 1 and their product at most 32,767, so neither cast
    // can cut a number off.
    editorMatrix.setWidth(int16_t(w));
    editorMatrix.setHeight(int16_t(h));
    gridWidth = w;
    gridHeight = h;
    {
        // The up-downs follow typed sizes. Unblocked, setValue would fire valueChanged and call
        // resizeMatrix again from inside itself.
        const QSignalBlocker quietX(UpDownX);
        const QSignalBlocker quietY(UpDownY);
        UpDownX->setValue(-w);
        UpDownY->setValue(-h);
    }
    frmImage1Matrix->matrixResized(w * h);
    resizeGrid();
}

// Shares the picture out so that n cells with their gaps fill it: a cell and its gap together take
// width / n pixels, which may be a fraction. A grid size of 0 is first replaced by the size in
// editorMatrix.
void frmVeskoMatrix::resizeGrid()
{
    if (gridWidth == 0 || gridHeight == 0) {
        gridWidth = editorMatrix.Width();
        gridHeight = editorMatrix.Height();
    }
    if (gridWidth > 0 && gridHeight > 0) {
        matrixCellWidth = (PicMatrix->width() - kCellGap * gridWidth) / gridWidth;
        matrixCellHeight = (PicMatrix->height() - kCellGap * gridHeight) / gridHeight;
    }
    PicMatrix->update();
}

// The step is kept in the label itself and counted from 1; frame indexes count from 0, so paintAt
// takes one off.
int32_t frmVeskoMatrix::stepShown() const
{
    return int32_t(basic::roundHalfEven(basic::val(lblStep->text())));
}

void frmVeskoMatrix::chooseMatrix(const QString &name)
{
    myMatrixName = name;
    mirror_.setMatrix(name);
}

const matrix::MatrixMirror &frmVeskoMatrix::mirror() const
{
    return mirror_.mirror();
}

// Moves an open editor out of the way at a change of mode; without a visible window it does
// nothing and builds none. In playback mode it clears the corner where new buttons go; otherwise
// it refits and moves the window if it stands over the palette or the panel.
void frmVeskoMatrix::stepAsideOfTheMode(bool playbackMode)
{
    frmVeskoMatrix *w = loaded();
    if (!w || !w->isVisible())
        return;
    if (playbackMode) {
        // New buttons take the corner, then the free places nearest to it, leftwards and
        // upwards a place (a button and its gap) at a time: the first four places each way
        // are kept in sight.
        const frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
        const QLabel *area = buttonDesk.deskLayout ? buttonDesk.deskLayout->lblNewButton : nullptr;
        if (area && area->isVisible()) {
            constexpr int kPlacesKept = 4;
            constexpr int kPlaceTwips = 1200;
            const int kept = kPlacesKept * twips::toPixelsRounded(kPlaceTwips);
            const QRect corner(area->mapToGlobal(QPoint(0, 0)), area->size());
            // A QRect made of two corners includes both, so taking kept - 1 off the lower right
            // corner gives a square of exactly kept pixels.
            stepLeftOf(*w, QRect(corner.bottomRight() - QPoint(kept - 1, kept - 1), corner.bottomRight()));
        }
    } else if (overThePaletteOrThePanel(*w)) {
        w->fitTo(roomBesideThePalette(*w));
        placeOnThePanelAtTheRight(*w);
    }
}

void frmVeskoMatrix::showEvent(QShowEvent *event)
{
    // Its first place stands on the programming panel, which records and saves what the
    // editor makes ("Save Sequence As Button"): kept on top anywhere over the panel it would
    // hide that. Laid out for the room beside the control palette, it leaves the palette
    // whole too. Once placed, where the operator moves it is theirs.
    if (!placedOnDesk_ && !event->spontaneous()) {
        // placedOnDesk_ takes the placing's result, so one that failed is tried again at the next
        // show. A spontaneous show, such as a restore of the minimised window, leaves the place
        // alone.
        fitTo(roomBesideThePalette(*this));
        placedOnDesk_ = placeOnThePanelAtTheRight(*this);
    }
    QWidget::showEvent(event);
    mirror_.setShown(true);
}

void frmVeskoMatrix::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    mirror_.setShown(false);
}

// Runs at the output clock's pixel matrix stage and touches widgets just on a difference: the
// label when the step differs, the grid when the mirror reports a change. An empty label is tested
// on its own, since its number alone would not tell it from step 0.
void frmVeskoMatrix::showMirror()
{
    if (!isVisible())
        return;
    const matrix::MatrixMirror &m = mirror_.mirror();
    if (stepShown() != m.step() || lblStep->text().isEmpty())
        lblStep->setText(QString::number(m.step()));
    if (m.changed())
        PicMatrix->update();
}

// Keeps the drawn grid in an image and redraws just the cells whose colour changed. wanted holds
// the colours due and shown those already in the image, both with one entry a cell, row by row.
void frmVeskoMatrix::paintGrid()
{
    GridPicture &g = gridPicture_;
    const bool cells = gridWidth > 0 && gridHeight > 0 && matrixCellWidth > 0 && matrixCellHeight > 0;
    const QSize size = PicMatrix->size().expandedTo(QSize(1, 1));
    if (g.image.size() != size || g.columns != gridWidth || g.rows != gridHeight
        || g.cellWidth != matrixCellWidth || g.cellHeight != matrixCellHeight) {
        g.image = QImage(size, QImage::Format_RGB32);
        g.image.fill(fromColourNumber(kUnlit));
        g.columns = gridWidth;
        g.rows = gridHeight;
        g.cellWidth = matrixCellWidth;
        g.cellHeight = matrixCellHeight;
        // -1 stands for not drawn yet: it differs from the 0 of a dark cell, so after a change of
        // size the black cells too are painted over the fresh background.
        g.shown.assign(cells ? size_t(gridWidth) * size_t(gridHeight) : 0, -1);
    }
    if (cells) {
        // Every cell black, and the mirror's cells in their colours over it (of two for one
        // cell the later wins); each cell is one opaque box.
        g.wanted.assign(g.shown.size(), 0);
        if (mirror().step() > 0) {
            for (const matrix::MatrixMirror::Cell &cell : mirror().cells())
                if (cell.column >= 0 && cell.row >= 0 && cell.column < gridWidth && cell.row < gridHeight)
                    g.wanted[size_t(cell.row) * size_t(gridWidth) + size_t(cell.column)] = cell.colour;
        }
        QPainter p(&g.image);
        for (size_t k = 0; k < g.wanted.size(); ++k) {
            if (g.wanted[k] == g.shown[k])
                continue;
            // With 10 columns, k = 23 is column 3 of row 2, both counted from 0.
            const auto c = int32_t(k % size_t(gridWidth));
            const auto r = int32_t(k / size_t(gridWidth));
            p.fillRect(QRectF((kCellGap + matrixCellWidth) * c, (kCellGap + matrixCellHeight) * r,
                           matrixCellWidth, matrixCellHeight),
                g.wanted[k] == 0 ? QColor(Qt::black) : fromColourNumber(g.wanted[k]));
            g.shown[k] = g.wanted[k];
        }
    }
    QPainter p(PicMatrix);
    p.drawImage(QPoint(0, 0), g.image);
}

// Paints one cell of the frame shown, left with the paint colour, right with black. Moves change
// the frame alone; the release writes the frames to the playback once for the stroke, even if it
// ends outside the cells. Without frames, or without one for the step shown, nothing happens.
void frmVeskoMatrix::paintAt(const QPointF &at, Qt::MouseButton button, bool release)
{
    if (!pictureFrames)
        return;
    editFrame = pictureFrames->GetFrame(stepShown() - 1);
    if (!editFrame)
        return;
    // The cell under the pointer: the boxes drawn are the boxes hit.
    const int32_t column = matrix::cellUnder(at.x(), kCellGap + matrixCellWidth, gridWidth);
    const int32_t row = matrix::cellUnder(at.y(), kCellGap + matrixCellHeight, gridHeight);
    if (column >= 0 && row >= 0) {
        const int32_t k = row * gridWidth + column;
        if (button == Qt::LeftButton && editFrame->GetColor(k) != matrixPaintColor)
            editFrame->SetColor(k, matrixPaintColor);
        else if (button == Qt::RightButton)
            editFrame->SetColor(k, 0);
    }
    // The write sends the store that storeToWrite picks, while the painting goes into
    // pictureFrames. After transferFromPlayback both names stand for one store, so a stroke then
    // reaches the playback whichever is picked.
    if (release)
        writeFramesToPlayback(true);
}

// A press on the grid is not handled here: a plain click paints its cell at the release, a stroke
// through the moves in between. PicMatrix gets this filter before the library lists are made,
// hence the test for a null list.
bool frmVeskoMatrix::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PicMatrix) {
        switch (event->type()) {
        case QEvent::Paint:
            paintGrid();
            return true;
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(event);
            // A move event has no button of its own, so the held ones are asked for; with both
            // down the left one counts.
            const Qt::MouseButton held = (m->buttons() & Qt::LeftButton) ? Qt::LeftButton
                : (m->buttons() & Qt::RightButton)                       ? Qt::RightButton
                                                                         : Qt::NoButton;
            if (held != Qt::NoButton)
                paintAt(m->position(), held, false);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(event);
            paintAt(m->position(), m->button(), true);
            return true;
        }
        default:
            break;
        }
    }
    for (QListWidget *list : {ListView1, gifListView}) {
        if (!list || watched != list->viewport())
            continue;
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves. The
            // move is accepted like the enter, or the list's own handling would decide whether a
            // drop is possible.
            auto *d = static_cast<QDropEvent *>(event);
            if (d->mimeData()->hasUrls()) {
                d->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *d = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = d->mimeData()->urls();
            if (!urls.isEmpty())
                dropIntoLibrary(list, urls.front().toLocalFile());
            d->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- panes and the preview ----

void frmVeskoMatrix::showPane(Pane pane)
{
    // Set first, since placePictureOptions, the Preview and storeToWrite go by it.
    pane_ = pane;
    for (size_t i = 0; i < paneButtons.size(); ++i)
        paneButtons[i]->setThemeColor(Pane(i) == pane ? kLit : kUnlit);
    frmTextMatrix->setVisible(pane == Pane::Text);
    frmImage->setVisible(pane == Pane::Image);
    frmGif->setVisible(pane == Pane::Gif);
    frmImage1Matrix->setVisible(pane == Pane::Color);
    frmSoundToMatrix->setVisible(pane == Pane::Audio);
    frmRotateandScroll->setVisible(pane == Pane::Image || pane == Pane::Color);
    placePictureOptions();
    frmRotateandScroll->lblDragDropInstructions->setVisible(pane == Pane::Image);
    if (pane == Pane::Image) {
        frmImage1Matrix->showPaletteInBox();
        loadMatrixImages();
    } else if (pane == Pane::Gif)
        loadMatrixGifs();
}

// Makes the open pane's frames and, once a matrix is chosen, writes them to the playback. Without
// a matrix the frames are still built and kept in their store.
void frmVeskoMatrix::cmdPreview_Click()
{
    switch (pane_) {
    case Pane::Text:
        buildTextFrames();
        break;
    case Pane::Color:
        // A first Preview shows the generator the pane has chosen (the Gradient when the
        // operator chose none), not an empty picture.
        if (!frmImage1Matrix->generatorDrawn())
            frmImage1Matrix->drawChosenGenerator();
        buildPictureFrames();
        break;
    case Pane::Image:
        buildPictureFrames();
        break;
    case Pane::Gif:
        buildGifFrames();
        break;
    case Pane::Audio:
        if (audioPreview())
            audioPreview()(*this);
        break;
    }
    if (cmboMatrixList->text() != QLatin1String(kNoMatrix)) {
        writeFramesToPlayback(false);
        tellGatedPixels();
    }
}

void frmVeskoMatrix::tellGatedPixels()
{
    const QString name = cmboMatrixList->text();
    const std::vector<matrix::MatrixFixture> fixtures = matrix::matrixFixtures(desk(), name);
    const auto gated = std::count_if(
        fixtures.begin(), fixtures.end(), [](const matrix::MatrixFixture &m) { return m.gated; });
    // Said on the status line, where it stands without holding up a running show, and
    // taken away by the Preview of a matrix whose pixels show what the frames write.
    frmPlayBackManager::instance().setStatusRemark(kGatedTopic,
        gated == 0
            ? QString()
            : QStringLiteral("Matrix \"%1\": %2 of its %3 pixels have a dimmer or a shutter, which the "
                             "frames leave closed; patch the matrix with \"Quillmora RGB Pixel\" or "
                             "open them in the steps")
                  .arg(name)
                  .arg(gated)
                  .arg(fixtures.size()));
}

// The name goes in before show, whose event looks the members up by it.
void frmVeskoMatrix::cmdEditMatrix_Click()
{
    frmMatrixAddressing &w = frmMatrixAddressing::instance();
    w.setMatrixName(cmboMatrixList->text());
    w.show();
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
}

void frmVeskoMatrix::buildTextFrames()
{
    textFrames = frmTextMatrix->buildTextFrames(editorMatrix.Width(), editorMatrix.Height());
}

// With the Circle generator the builder gets a callback that steps the gradient along while the
// frames are made; for other sources between stays empty. An animation that was not completed is
// replaced by an empty store, which writeFramesToPlayback ignores.
void frmVeskoMatrix::buildPictureFrames()
{
    const bool circling = pane_ == Pane::Color && colourGenerator() == ColourGenerator::Circle;
    std::function<void(matrix::Raster &)> between;
    if (circling)
        between = [this](matrix::Raster &) { frmImage1Matrix->stepCircleGradient(); };
    const matrix::PictureAnimation a = matrix::buildPictureFrames(
        PicFrom, editorMatrix.Width(), editorMatrix.Height(), frmRotateandScroll->pictureOptions(), between);
    // A generation that stopped short is not meant for the playback: nothing to write.
    pictureFrames = a.complete ? a.frames : std::make_shared<ClsMatrix>();
}

// Fills both stores, since storeToWrite can pick either for the GIF pane: textFrames if the colour
// generator is ColorStep, pictureFrames otherwise. With no GIF loaded both become empty and
// nothing is written.
void frmVeskoMatrix::buildGifFrames()
{
    const int32_t w = editorMatrix.Width();
    const int32_t h = editorMatrix.Height();
    if (!gifLoaded_) {
        pictureFrames = std::make_shared<ClsMatrix>();
        textFrames = std::make_shared<ClsMatrix>();
        textFrames->setWidth(int16_t(w));
        textFrames->setHeight(int16_t(h));
        return;
    }
    // The box holds the index of the last frame, not a count, and is capped by the frames present:
    // 20 typed for a GIF of 12 frames gives 11.
    const int32_t last
        = std::min<int32_t>(wholeNumber(frmRotateandScroll->TxtNroFrames), int32_t(AnimatedGIF.size()) - 1);
    textFrames = matrix::buildGifFrames(AnimatedGIF, last, w, h, frmTextMatrix->textBackground());
    pictureFrames = std::make_shared<ClsMatrix>();
    for (int32_t k = 0; k < textFrames->Count(); ++k)
        pictureFrames->SetFrame(k, textFrames->GetFrame(k));
}

// ---- the picture libraries ----

QString frmVeskoMatrix::libraryFolder(const QListWidget *list) const
{
    return paths::resolve(paths::inProgramFolder(list == ListView1 ? kImagesFolder : kGifsFolder));
}

// Reads a folder anew into one of the two lists. An item keeps the whole picture as user data
// beside its thumbnail, so picking an image needs no second read of the file; its text is the file
// name, from which pickGif and deleteFromLibrary build the path.
void frmVeskoMatrix::refreshLibraryList(QListWidget *list, const QString &folder, bool limitSize)
{
    // One image list serves both libraries: loading one empties the other.
    ListView1->clear();
    gifListView->clear();
    const matrix::Library library = matrix::loadLibrary(folder, limitSize);
    for (const matrix::LibraryPicture &p : library.pictures) {
        auto *item
            = new QListWidgetItem(QIcon(QPixmap::fromImage(matrix::thumbnail(p.picture))), p.name, list);
        item->setData(Qt::UserRole, p.picture);
    }
    // A file the library cannot use stays where it is: the operator decides about it.
    for (const QString &path : library.tooLarge)
        dialogs().messageBox(matrix::tooLargeMessage(path));
    lblStatus->setText(library.notPictures.isEmpty()
            ? QString()
            : QStringLiteral("Not shown, no picture the matrix can use: ")
                + library.notPictures.join(QStringLiteral(", ")));
}

void frmVeskoMatrix::loadMatrixImages()
{
    refreshLibraryList(ListView1, libraryFolder(ListView1), true);
}

void frmVeskoMatrix::loadMatrixGifs()
{
    refreshLibraryList(gifListView, libraryFolder(gifListView), false);
}

void frmVeskoMatrix::pickLibraryPicture(QListWidgetItem *item)
{
    if (!item)
        return;
    // The picture kept by refreshLibraryList becomes the source for the frames. The Preview
    // follows at once, so a pick also writes to the playback when a matrix is chosen.
    PicFrom = matrix::fromImage(item->data(Qt::UserRole).value<QImage>());
    cmdPreview_Click();
}

void frmVeskoMatrix::pickGif(QListWidgetItem *item)
{
    if (!item)
        return;
    if (loadGifFrames(QDir(libraryFolder(gifListView)).filePath(item->text())))
        cmdPreview_Click();
}

bool frmVeskoMatrix::loadGifFrames(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        dialogs().messageBox(QStringLiteral("File not found."), MsgButtons::Ok, QStringLiteral("File Error"),
            MsgIcon::Warning);
        return false;
    }
    QString fault;
    QList<QImage> frames = matrix::loadGifFrames(path, &fault);
    // Frames and a fault are handled apart, so a file that gives both is loaded and also reported.
    // With no frames the GIF loaded before is kept.
    if (!frames.isEmpty()) {
        AnimatedGIF = std::move(frames);
        gifLoaded_ = true;
        // The box takes the last index, 11 for 12 frames, as buildGifFrames reads it, so the whole
        // GIF is the default.
        frmRotateandScroll->TxtNroFrames->setText(QString::number(AnimatedGIF.size() - 1));
    }
    if (!fault.isEmpty()) {
        dialogs().messageBox(QStringLiteral("File not found."), MsgButtons::Ok, QStringLiteral("File Error"),
            MsgIcon::Warning);
    }
    return !AnimatedGIF.isEmpty() && gifLoaded_;
}

void frmVeskoMatrix::dropIntoLibrary(QListWidget *list, const QString &file)
{
    // An empty answer means success. The list is then read again from the folder, which puts the
    // new file through the same checks as the others.
    if (const QString why = matrix::dropIntoLibrary(file, libraryFolder(list)); !why.isEmpty()) {
        dialogs().messageBox(QStringLiteral("Error in file drop: ") + why);
        return;
    }
    if (list == ListView1)
        loadMatrixImages();
    else
        loadMatrixGifs();
}

void frmVeskoMatrix::deleteFromLibrary(QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    // An item can be current without being selected; both are asked for, so that no file is
    // removed that is not marked on the screen.
    if (!item || !list->selectedItems().contains(item)) {
        dialogs().messageBox(QStringLiteral("error deleting file")
            + QStringLiteral("Object variable or With block variable not set"));
        return;
    }
    QFile f(QDir(libraryFolder(list)).filePath(item->text()));
    if (!f.remove()) {
        dialogs().messageBox(QStringLiteral("error deleting file") + f.errorString());
        return;
    }
    if (list == ListView1)
        loadMatrixImages();
    else
        loadMatrixGifs();
}

// ---- frames and steps ----

std::shared_ptr<ClsMatrix> frmVeskoMatrix::storeToWrite() const
{
    // The ColorStep generator counts whichever pane is open, so its choice sends textFrames from
    // the other panes as well.
    const bool text = pane_ == Pane::Text || colourGenerator() == ColourGenerator::ColorStep;
    return text ? textFrames : pictureFrames;
}

// preview is true after a painting stroke and false from the Preview and Create Button commands.
// Both write the steps; true then shows the current step again, while false also passes on the
// speed and the number of steps before the playback is faded.
void frmVeskoMatrix::writeFramesToPlayback(bool preview)
{
    const std::shared_ptr<ClsMatrix> store = storeToWrite();
    // An empty generation leaves the playback as it was.
    if (!store || store->Count() == 0)
        return;
    const int32_t playback = desk().currentPlayback;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const std::vector<matrix::MatrixFixture> fixtures
        = matrix::matrixFixtures(desk(), cmboMatrixList->text());
    matrix::writeFrames(deskPlaybackSteps(), playback, *store, editorMatrix.Width(), fixtures);
    if (preview) {
        if (manager.getChaserFlag(playback))
            return;
        // StepFoward moves on by one, so the playback is first set a step back: with step 4 shown
        // it is set to 3 and arrives at 4 with the painted colours. A playback with its chaser
        // flag set is left to run.
        manager.setCurrentStep(int16_t(playback), stepShown() - 1);
        manager.StepFoward(int16_t(playback));
        return;
    }
    chaseSpeedScroll();
    manager.SendMefadeTimeFromMain(playback, -1);
    manager.setMaxStepsValue(playback, store->Count());
    manager.fadeFromCurrentOverride(int16_t(playback), 1, 0);
}

void frmVeskoMatrix::transferFromPlayback()
{
    const std::vector<matrix::MatrixFixture> fixtures
        = matrix::matrixFixtures(desk(), cmboMatrixList->text());
    // Reads at the editor's width and for the chosen matrix's fixtures, so both must be settled
    // before this runs. The one object then serves as both stores, and frames built earlier are
    // dropped from them.
    auto store = std::make_shared<ClsMatrix>(
        matrix::readFrames(deskPlaybackSteps(), desk().currentPlayback, editorMatrix.Width(), fixtures));
    pictureFrames = store;
    textFrames = store;
}

// The time shown is read back from the panel after the fader is set, so the label has the panel's
// own text and the order of the two lines matters.
void frmVeskoMatrix::chaseSpeedScroll()
{
    Main &panel = Main::instance();
    panel.setFadeTimeSlider(HSsldVelocity->Value());
    lblChaseFadeTIme->setText(panel.txtfadeTime[0]->text());
}

void frmVeskoMatrix::recordAndAddScene()
{
    if (!pictureFrames) {
        pictureFrames = std::make_shared<ClsMatrix>();
        pictureFrames->setWidth(editorMatrix.Width());
        pictureFrames->setHeight(editorMatrix.Height());
    }
    // The playback's record-plus grows its sequence only from its last step; from any other
    // step it moves on and records over the next one, so Record on a running chase
    // replaced one of its frames. Standing on the last step first, the recording is a new
    // step after it, and its empty frame is that step's.
    const int32_t playback = desk().currentPlayback;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const int32_t last = manager.getMaxSteps(playback);
    if (last > 0 && manager.returnCurrentStep(int16_t(playback)) != last)
        manager.setCurrentStep(int16_t(playback), last);
    // Steps count from 1 and frames from 0: with 4 steps recorded the new fifth step is frame 4.
    // With none it is frame 0, and max keeps a negative count from becoming an index.
    pictureFrames->SetFrame(std::max(0, last), std::make_shared<ClsColours>());
    desk().sequenceCreated = true;
    manager.pressRecord(int16_t(playback), true);
}

void frmVeskoMatrix::clearAll()
{
    // Without pictureFrames, paintAt does nothing until frames are built or read again.
    pictureFrames.reset();
    Main::instance().transport().cmdCreateNew_Click(2);
}

void frmVeskoMatrix::createPreset()
{
    // The frames are written first so that the dialog opens on a playback that holds them. On the
    // Audio pane nothing is written and the playback is taken as it stands.
    if (pane_ != Pane::Audio)
        writeFramesToPlayback(false);
    Main::instance().chkUseFadetime->setChecked(false);
    // Filled anew from the playback the frames went into, as the panel's save opens it: the
    // dialog a save left hidden would offer the last button's name and home playback.
    sequenceProperties::openForPlayback(desk().currentPlayback);
}

} // namespace quill

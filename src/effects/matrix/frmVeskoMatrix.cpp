#include "effects/matrix/frmVeskoMatrix.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "desk/sequenceProperties.h"
#include "effects/audio/SoundToMatrixPane.h"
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
#include "platform/DialogService.h"
#include "platform/DragStart.h"
#include "platform/ScreenSample.h"
#include "platform/Slider.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"
#include "programming/Main.h"
#include "show/DeskComposition.h"
#include "show/Formontop.h"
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
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace quill {
namespace {

constexpr const char *kNoMatrix = "Select Matrix Here";
const QString kImagesFolder = QStringLiteral("images\\MatrixImages");
const QString kGifsFolder = QStringLiteral("images\\MatrixGIFs");

QPointer<frmVeskoMatrix> &theWindow()
{
    static QPointer<frmVeskoMatrix> window;
    return window;
}

// The sound input's pane unless a caller put another in its place.
frmVeskoMatrix::AudioPaneFiller &audioFiller()
{
    static frmVeskoMatrix::AudioPaneFiller filler = &SoundToMatrixPane::fill;
    return filler;
}

frmVeskoMatrix::AudioPreview &audioPreview()
{
    static frmVeskoMatrix::AudioPreview preview = &SoundToMatrixPane::preview;
    return preview;
}

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The number a box holds, as the editor reads its boxes: the number at the start of the
// text, to the nearest whole number.
int32_t wholeNumber(const QLineEdit *box)
{
    const double v = basic::roundHalfEven(basic::val(box->text()));
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

void paintSwatch(QPushButton *swatch, int32_t colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #202020;").arg(fromColourNumber(colour).name()));
}

// The colour pane's swatch is sampled where the pointer rests on it, so all of it shows
// the colour: no border whose pixel a hover would take.
void paintSamplingSwatch(QPushButton *swatch, int32_t colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(fromColourNumber(colour).name()));
}

ButtonPlus *makeButton(QWidget *parent, const char *name, const QString &caption, QRect at)
{
    auto *b = new ButtonPlus(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

QPushButton *makePush(QWidget *parent, const char *name, const QString &caption, QRect at)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

QLineEdit *makeBox(QWidget *parent, const char *name, const QString &text, QRect at)
{
    auto *b = new QLineEdit(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

QLabel *makeLabel(QWidget *parent, const QString &text, QRect at)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

QWidget *makePanel(QWidget *parent, const char *name, QRect at)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(at);
    return w;
}

// The window's places, pixels: the grid and the transport on the left, the panes right.
constexpr int kMargin = 8;
constexpr int kPaneLeft = 392;
constexpr int kPaneWidth = 440;
constexpr int kPaneTop = 40;
constexpr int kFullPaneHeight = 440;
constexpr int kShortPaneHeight = 200;
// The colour pane is taller by its two hue palettes; the picture options stand below it.
constexpr int kColourPaneHeight = 272;

} // namespace

frmVeskoMatrix &frmVeskoMatrix::instance()
{
    QPointer<frmVeskoMatrix> &w = theWindow();
    if (!w) {
        w = new frmVeskoMatrix();
        registerWindow(w);
    }
    return *w;
}

frmVeskoMatrix *frmVeskoMatrix::loaded()
{
    return theWindow();
}

void frmVeskoMatrix::setAudioPane(AudioPaneFiller filler, AudioPreview preview)
{
    audioFiller() = std::move(filler);
    audioPreview() = std::move(preview);
    if (frmVeskoMatrix *w = loaded(); w && audioFiller())
        audioFiller()(*w, *w->frmSoundToMatrix);
}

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
    buildTextPane();
    buildLibraryPanes();
    buildColourPane();
    buildOptions();
    frmSoundToMatrix
        = makePanel(this, "frmSoundToMatrix", QRect(kPaneLeft, kPaneTop, kPaneWidth, kFullPaneHeight));
    if (audioFiller())
        audioFiller()(*this, *frmSoundToMatrix);
    setFixedSize(kPaneLeft + kPaneWidth + kMargin, kPaneTop + kFullPaneHeight + 80);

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
    cmboMatrixList = makeButton(this, "cmboMatrixList", QLatin1String(kNoMatrix), QRect(kMargin, 8, 160, 24));
    connect(cmboMatrixList, &ButtonPlus::Dropdown, this, &frmVeskoMatrix::fillMatrixList);
    connect(cmboMatrixList, &ButtonPlus::ItemPicked, this, &frmVeskoMatrix::cmboMatrixList_ItemPicked);
    txtX = makeBox(this, "txtX", QStringLiteral("10"), QRect(176, 8, 40, 24));
    UpDownX = new QScrollBar(Qt::Vertical, this);
    UpDownX->setObjectName(QStringLiteral("UpDownX"));
    UpDownX->setGeometry(216, 8, 16, 24);
    lblXCaption = makeLabel(this, QStringLiteral("X"), QRect(234, 8, 14, 24));
    lblXCaption->setObjectName(QStringLiteral("lblXCaption"));
    lblXCaption->setAlignment(Qt::AlignCenter);
    txtY = makeBox(this, "txtY", QStringLiteral("10"), QRect(250, 8, 40, 24));
    UpDownY = new QScrollBar(Qt::Vertical, this);
    UpDownY->setObjectName(QStringLiteral("UpDownY"));
    UpDownY->setGeometry(290, 8, 16, 24);
    // The up-downs step the numbers the boxes show: up is one more.
    for (auto [updown, box] : {std::pair {UpDownX, txtX}, std::pair {UpDownY, txtY}}) {
        updown->setRange(-matrix::kMostCells, -1);
        updown->setValue(-10);
        connect(updown, &QScrollBar::valueChanged, this, [this, box = box](int v) {
            box->setText(QString::number(-v));
            resizeMatrix();
        });
    }
    connect(txtX, &QLineEdit::editingFinished, this, &frmVeskoMatrix::resizeMatrix);
    connect(txtY, &QLineEdit::editingFinished, this, &frmVeskoMatrix::resizeMatrix);
    lblStep = makeLabel(this, QStringLiteral("1"), QRect(318, 8, 60, 24));
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setAlignment(Qt::AlignCenter);

    PicMatrix
        = makePanel(this, "PicMatrix", QRect(kMargin, kPaneTop, px(kGridWidthTwips), px(kGridHeightTwips)));
    PicMatrix->setCursor(Qt::CrossCursor);
    PicMatrix->installEventFilter(this);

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
    const int y = kPaneTop + px(kGridHeightTwips) + 8;
    const std::array<std::pair<const char *, QString>, 5> transport {
        {{"cmdBack", QStringLiteral("\u25C0\u25C0")}, {"cmdFwd", QStringLiteral("\u25B6\u25B6")},
            {"cmdPlay", QStringLiteral("\u25B6")}, {"cmdStop", QStringLiteral("\u25A0")},
            {"cmdRecordAndAddScene", QStringLiteral("\u25CF")}}};
    std::array<QPushButton *, 5> made {};
    for (size_t i = 0; i < transport.size(); ++i)
        made[i] = makePush(
            this, transport[i].first, transport[i].second, QRect(kMargin + int(i) * 40, y, 36, 28));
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
    cmdDelete = makePush(this, "cmdDelete", QStringLiteral("DEL"), QRect(kMargin + 204, y, 60, 28));
    cmdCreateNew
        = makePush(this, "cmdCreateNew", QStringLiteral("CLEAR ALL"), QRect(kMargin + 268, y, 103, 28));

    frmPlayBackManager &manager = frmPlayBackManager::instance();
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

    const int y2 = y + 36;
    makeLabel(this, QStringLiteral("Chase Speed"), QRect(kMargin, y2, 80, 24));
    // The programming panel's fade-time fader's range: its value is handed on unchanged.
    HSsldVelocity = new Slider(Qt::Horizontal, this);
    HSsldVelocity->setObjectName(QStringLiteral("HSsldVelocity"));
    HSsldVelocity->setMinMax(5000, 10);
    HSsldVelocity->setValueTo(1000);
    HSsldVelocity->setGeometry(kMargin + 84, y2, 220, 24);
    lblChaseFadeTIme = makeLabel(this, QStringLiteral("1.00"), QRect(kMargin + 310, y2, 60, 24));
    lblChaseFadeTIme->setObjectName(QStringLiteral("lblChaseFadeTIme"));
    connect(HSsldVelocity, &Slider::Scroll, this, &frmVeskoMatrix::chaseSpeedScroll);
    connect(HSsldVelocity, &Slider::DragStart, this, [] {
        if (frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback))
            Main::instance().chkUseFadetime->setChecked(true);
    });

    const int y3 = y2 + 32;
    cmdPreview = makePush(this, "cmdPreview", QStringLiteral("Preview"), QRect(kMargin, y3, 120, 28));
    cmdEditMatrix
        = makePush(this, "cmdEditMatrix", QStringLiteral("Edit Matrix"), QRect(kMargin + 125, y3, 120, 28));
    cmdCreatePreset = makePush(
        this, "cmdCreatePreset", QStringLiteral("Create Button"), QRect(kMargin + 250, y3, 121, 28));
    connect(cmdPreview, &QPushButton::clicked, this, &frmVeskoMatrix::cmdPreview_Click);
    connect(cmdEditMatrix, &QPushButton::clicked, this, &frmVeskoMatrix::cmdEditMatrix_Click);
    connect(cmdCreatePreset, &QPushButton::clicked, this, &frmVeskoMatrix::createPreset);
    lblStatus = makeLabel(this, QString(), QRect(kMargin, y3 + 32, 371, 40));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
}

void frmVeskoMatrix::buildTextPane()
{
    frmTextMatrix = makePanel(this, "frmTextMatrix", QRect(kPaneLeft, kPaneTop, kPaneWidth, kFullPaneHeight));
    QWidget *p = frmTextMatrix;
    makeLabel(p, QStringLiteral("Enter The Text to Scroll Below"), QRect(8, 4, 300, 20))
        ->setObjectName(QStringLiteral("lblEnterText"));
    TxtMsg = makeBox(p, "TxtMsg", QStringLiteral("Enter The Text To Scroll Here"), QRect(8, 26, 424, 28));
    makeLabel(p, QStringLiteral("Font Name :"), QRect(8, 64, 80, 24));
    TxtFont = makeBox(p, "TxtFont", QStringLiteral("Arial"), QRect(92, 64, 126, 24));
    CmdLblFont = makePush(p, "CmdLblFont", QStringLiteral("..."), QRect(220, 64, 28, 24));
    CmdLblFont->setToolTip(QStringLiteral("Choose the font"));
    connect(CmdLblFont, &QPushButton::clicked, this, &frmVeskoMatrix::CmdLblFont_Click);
    makeLabel(p, QStringLiteral("Font Size :"), QRect(252, 64, 70, 24));
    TxtSize = makeBox(p, "TxtSize", QStringLiteral("9"), QRect(326, 64, 40, 24));
    // The font boxes are the drawing font: a name or size typed in takes effect.
    const auto fontFromBoxes = [this] {
        drawingFont_.setFamily(TxtFont->text());
        const double size = basic::val(TxtSize->text());
        if (size > 0)
            drawingFont_.setPointSizeF(size);
        TxtMsg->setFont(drawingFont_);
    };
    connect(TxtFont, &QLineEdit::editingFinished, this, fontFromBoxes);
    connect(TxtSize, &QLineEdit::editingFinished, this, fontFromBoxes);
    ChkNegrita = new QCheckBox(QStringLiteral("Bold"), p);
    ChkNegrita->setObjectName(QStringLiteral("ChkNegrita"));
    ChkNegrita->setGeometry(8, 96, 70, 24);
    ChkItalic = new QCheckBox(QStringLiteral("Italic"), p);
    ChkItalic->setObjectName(QStringLiteral("ChkItalic"));
    ChkItalic->setGeometry(84, 96, 70, 24);
    connect(ChkNegrita, &QCheckBox::clicked, this, [this](bool on) {
        drawingFont_.setBold(on);
        TxtMsg->setFont(drawingFont_);
    });
    connect(ChkItalic, &QCheckBox::clicked, this, [this](bool on) {
        drawingFont_.setItalic(on);
        TxtMsg->setFont(drawingFont_);
    });
    CboConv = new QComboBox(p);
    CboConv->setObjectName(QStringLiteral("CboConv"));
    CboConv->addItems(
        {QStringLiteral("Text"), QStringLiteral("Mayus"), QStringLiteral("minus"), QStringLiteral("Proper")});
    CboConv->setGeometry(164, 96, 100, 24);

    makeLabel(p, QStringLiteral("Font Color :"), QRect(8, 130, 80, 24));
    PicColorIni = makePush(p, "PicColorIni", QString(), QRect(92, 130, 40, 24));
    makeLabel(p, QStringLiteral("Bg Color :"), QRect(150, 130, 70, 24));
    PicBackGroundColor = makePush(p, "PicBackGroundColor", QString(), QRect(224, 130, 40, 24));
    for (QPushButton *swatch : {PicColorIni, PicBackGroundColor})
        swatch->setToolTip(QStringLiteral("Selected Color.  Click to generate shades of color."));
    connect(PicColorIni, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(textColour_)) {
            textColour_ = *c;
            paintSwatch(PicColorIni, textColour_);
        }
    });
    connect(PicBackGroundColor, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(textBackground_)) {
            textBackground_ = *c;
            paintSwatch(PicBackGroundColor, textBackground_);
        }
    });

    makeLabel(p, QStringLiteral("Offset :"), QRect(8, 164, 60, 24));
    HSOffset = new Slider(Qt::Horizontal, p);
    HSOffset->setObjectName(QStringLiteral("HSOffset"));
    HSOffset->setGeometry(72, 164, 200, 24);
    connect(HSOffset, &Slider::Scroll, this, &frmVeskoMatrix::cmdPreview_Click);

    makeLabel(p, QStringLiteral("Scroll Direction"), QRect(8, 200, 120, 24));
    cLeft = makeButton(p, "cLeft", QStringLiteral("\u2190"), QRect(8, 228, 40, 32));
    cUp = makeButton(p, "cUp", QStringLiteral("\u2191"), QRect(52, 228, 40, 32));
    cRight = makeButton(p, "cRight", QStringLiteral("\u2192"), QRect(96, 228, 40, 32));
    cDown = makeButton(p, "cDown", QStringLiteral("\u2193"), QRect(140, 228, 40, 32));
    cmdSwing = makeButton(p, "cmdSwing", QStringLiteral("Swing"), QRect(196, 228, 80, 32));
    connect(cLeft, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Left); });
    connect(cUp, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Up); });
    connect(
        cRight, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Right); });
    connect(cDown, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Down); });
    connect(cmdSwing, &QPushButton::clicked, this, [this] {
        swing_ = !swing_;
        cmdSwing->setThemeColor(swing_ ? kChosen : kDirectionIdle);
    });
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
    connect(ListView1, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { clkImageMenu->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(gifListView, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { clkGifMenu->popup(gifListView->viewport()->mapToGlobal(at)); });
    connect(ListView1, &QListWidget::itemClicked, this, &frmVeskoMatrix::pickLibraryPicture);
    connect(gifListView, &QListWidget::itemClicked, this, &frmVeskoMatrix::pickGif);
}

void frmVeskoMatrix::buildColourPane()
{
    frmImage1Matrix
        = makePanel(this, "frmImage1Matrix", QRect(kPaneLeft, kPaneTop, kPaneWidth, kColourPaneHeight));
    QWidget *p = frmImage1Matrix;
    fraPointer = new matrix::PointerStrip(*this, p);
    fraPointer->setGeometry(0, 0, px(4360 + 200), 34);
    picGradient = makeLabel(p, QString(), QRect(px(360), 36, px(4000), 14));
    picGradient->setObjectName(QStringLiteral("picGradient"));
    cboPointers = new QComboBox(p);
    cboPointers->setObjectName(QStringLiteral("cboPointers"));
    for (int i = 1; i <= 25; ++i)
        cboPointers->addItem(QString::number(i));
    cboPointers->setEditable(true);
    cboPointers->setGeometry(px(4360 + 260), 4, 56, 24);
    // The count box and the number boxes take digits only (and the keys that edit them);
    // a click into one selects its whole text.
    const auto digitsOnly = [this](QLineEdit *box) {
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->installEventFilter(this);
    };
    digitsOnly(cboPointers->lineEdit());
    // The list box takes the focus for its line: it hears the focus arrive.
    cboPointers->installEventFilter(this);
    connect(cboPointers, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // A count outside 1 to 25 marks nothing new.
        const int32_t n = int32_t(basic::val(text));
        if (n >= 1 && n <= 25) {
            intSnapCount = n;
            fraPointer->setGuides(n);
        }
    });

    const char *sliderNames[] = {"hscrColor0", "hscrColor1", "hscrColor2"};
    const char *boxNames[] = {"txtColorDec0", "txtColorDec1", "txtColorDec2"};
    const QString captions[] = {QStringLiteral("R :"), QStringLiteral("G :"), QStringLiteral("B :")};
    for (size_t i = 0; i < 3; ++i) {
        const int y = 58 + int(i) * 26;
        makeLabel(p, captions[i], QRect(0, y, 24, 22));
        hscrColor[i] = new QScrollBar(Qt::Horizontal, p);
        hscrColor[i]->setObjectName(QLatin1String(sliderNames[i]));
        hscrColor[i]->setRange(0, 255);
        hscrColor[i]->setValue(255);
        hscrColor[i]->setGeometry(26, y, 200, 20);
        txtColorDec[i] = makeBox(p, boxNames[i], QStringLiteral("255"), QRect(230, y, 44, 22));
        digitsOnly(txtColorDec[i]);
        connect(hscrColor[i], &QScrollBar::valueChanged, this, [this, i](int v) {
            const QSignalBlocker quiet(txtColorDec[i]);
            txtColorDec[i]->setText(QString::number(v));
            const int32_t colour
                = matrix::rgb(hscrColor[0]->value(), hscrColor[1]->value(), hscrColor[2]->value());
            paintSamplingSwatch(PicColorPicker, colour);
            matrixPaintColor = colour;
            const size_t k = size_t(intSelPointer);
            if (!bolSkipExample && k >= 1 && k <= gradientPointers.size()) {
                gradientPointers[k - 1].colour = colour;
                fraPointer->update();
                PaintExamples();
            }
        });
        connect(txtColorDec[i], &QLineEdit::textEdited, this, [this, i](const QString &text) {
            int32_t v = int32_t(basic::val(text));
            if (text.isEmpty())
                txtColorDec[i]->setText(QStringLiteral("0"));
            if (v > 255) {
                v = 255;
                txtColorDec[i]->setText(QStringLiteral("255"));
            }
            hscrColor[i]->setValue(std::max(0, v));
        });
    }
    PicColorPicker = makePush(p, "PicColorPicker", QString(), QRect(282, 58, 46, 72));
    PicColorPicker->setToolTip(
        QStringLiteral("Click for the colour dialog; press and drag to take a colour from the screen."));
    paintSamplingSwatch(PicColorPicker, matrixPaintColor);
    // Moves without a button sample too.
    PicColorPicker->setMouseTracking(true);
    PicColorPicker->installEventFilter(this);
    picExample = makeLabel(p, QString(), QRect(336, 58, 100, 110));
    picExample->setObjectName(QStringLiteral("picExample"));
    picExample->setToolTip(QStringLiteral("Drag to the left box to add to custom"));
    picExample->installEventFilter(this);
    // The palette box stays empty until the Image pane's button paints the palette
    // picture into it (the window's set-up presses that button).
    pctColorPalette = makeLabel(p, QString(), QRect(0, 204, 400, 29));
    pctColorPalette->setObjectName(QStringLiteral("pctColorPalette"));
    pctColorPalette->setToolTip(QStringLiteral("Press and drag to take a colour"));
    pctColorPalette->setCursor(Qt::CrossCursor);
    pctColorPalette->installEventFilter(this);
    imgColorPalette = makeLabel(p, QString(), QRect(0, 238, 400, 29));
    imgColorPalette->setObjectName(QStringLiteral("imgColorPalette"));
    imgColorPalette->setPixmap(QPixmap::fromImage(huePalette()));
    imgColorPalette->setToolTip(QStringLiteral("Move over it to take a colour"));
    imgColorPalette->setCursor(Qt::CrossCursor);
    imgColorPalette->setMouseTracking(true);
    imgColorPalette->installEventFilter(this);
    connect(PicColorPicker, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(matrixPaintColor)) {
            const matrix::Channels ch = matrix::longToRGB(*c);
            hscrColor[0]->setValue(ch.red);
            hscrColor[1]->setValue(ch.green);
            hscrColor[2]->setValue(ch.blue);
        }
    });

    cmdOption = makeButton(p, "cmdOption", QStringLiteral("Gradient"), QRect(0, 142, 100, 26));
    cmdCircle = makeButton(p, "cmdCircle", QStringLiteral("Circle Effect"), QRect(104, 142, 110, 26));
    cmdStepColor = makeButton(p, "cmdStepColor", QStringLiteral("Color Step"), QRect(218, 142, 110, 26));
    connect(
        cmdOption, &QPushButton::clicked, this, [this] { chooseColourGenerator(ColourGenerator::Gradient); });
    connect(
        cmdCircle, &QPushButton::clicked, this, [this] { chooseColourGenerator(ColourGenerator::Circle); });
    connect(cmdStepColor, &QPushButton::clicked, this,
        [this] { chooseColourGenerator(ColourGenerator::ColorStep); });

    const auto upDown = [p](const char *name, QLineEdit *box, int x, int max, int step) {
        auto *s = new QSpinBox(p);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, max);
        s->setSingleStep(step);
        s->setValue(int(basic::val(box->text())));
        s->setGeometry(x, 172, 56, 24);
        return s;
    };
    makeLabel(p, QStringLiteral("Angle"), QRect(0, 172, 40, 24));
    txtGradAngle = makeBox(p, "txtGradAngle", QStringLiteral("0"), QRect(40, 172, 40, 24));
    upDownAngle = upDown("upDownAngle", txtGradAngle, 82, 360, 45);
    makeLabel(p, QStringLiteral("Offset"), QRect(146, 172, 44, 24));
    txtOffset = makeBox(p, "txtOffset", QStringLiteral("0"), QRect(190, 172, 36, 24));
    upDownOffset = upDown("upDownOffset", txtOffset, 228, 360, 1);
    txtOffset2 = makeBox(p, "txtOffset2", QStringLiteral("1"), QRect(290, 172, 36, 24));
    upDownOffset2 = upDown("upDownOffset2", txtOffset2, 328, 360, 1);
    connect(upDownAngle, &QSpinBox::valueChanged, this, [this](int v) {
        txtGradAngle->setText(QString::number(v));
        chooseColourGenerator(ColourGenerator::Gradient);
    });
    connect(upDownOffset, &QSpinBox::valueChanged, this, [this](int v) {
        txtOffset->setText(QString::number(v));
        makeColourStepFrames();
    });
    connect(upDownOffset2, &QSpinBox::valueChanged, this, [this](int v) {
        txtOffset2->setText(QString::number(v));
        makeColourStepFrames();
    });
}

void frmVeskoMatrix::buildOptions()
{
    frmRotateandScroll = makePanel(this, "frmRotateandScroll",
        QRect(
            kPaneLeft, kPaneTop + kShortPaneHeight + 6, kPaneWidth, kFullPaneHeight - kShortPaneHeight - 6));
    QWidget *p = frmRotateandScroll;
    makeLabel(p, QStringLiteral("Initial Options"), QRect(0, 0, 120, 20));
    makeLabel(p, QStringLiteral("Frames"), QRect(0, 22, 50, 24));
    TxtNroFrames = makeBox(p, "TxtNroFrames", QStringLiteral("10"), QRect(52, 22, 44, 24));
    const QString rotations[] = {QStringLiteral("Rotate Clockwise"), QStringLiteral("Rotate Anti-Clockwise"),
        QStringLiteral("No Rotation")};
    for (size_t i = 0; i < 3; ++i) {
        optRotate[i] = new QRadioButton(rotations[i], p);
        optRotate[i]->setObjectName(QStringLiteral("optRotate%1").arg(i));
        optRotate[i]->setGeometry(0, 50 + int(i) * 24, 180, 22);
        connect(optRotate[i], &QRadioButton::clicked, this, [this, i] {
            rotationStart_ = i == 1 ? 360 : 0;
            rotationEnd_ = i == 0 ? 360 : 0;
            TxtNroFrames->setText(i == 2 ? QStringLiteral("2") : QStringLiteral("20"));
            cmdPreview_Click();
        });
    }
    optRotate[2]->setChecked(true);
    makeLabel(p, QStringLiteral("Zoom Frames"), QRect(0, 126, 84, 24));
    TxtZoomFrame = makeBox(p, "TxtZoomFrame", QStringLiteral("8"), QRect(88, 126, 40, 24));
    const QString zooms[] = {QStringLiteral("Zoom In"), QStringLiteral("Zoom Out")};
    for (size_t i = 0; i < 2; ++i) {
        ChkZoom[i] = new QCheckBox(zooms[i], p);
        ChkZoom[i]->setObjectName(QStringLiteral("ChkZoom%1").arg(i));
        ChkZoom[i]->setGeometry(int(i) * 90, 152, 88, 22);
        connect(ChkZoom[i], &QCheckBox::clicked, this, &frmVeskoMatrix::cmdPreview_Click);
    }
    makeLabel(p, QStringLiteral("Background Color"), QRect(0, 180, 110, 24))
        ->setObjectName(QStringLiteral("lblBack"));
    PictureBackGroundColor = makePush(p, "PictureBackGroundColor", QString(), QRect(112, 180, 40, 24));
    connect(PictureBackGroundColor, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(pictureBackground_)) {
            pictureBackground_ = *c;
            paintSwatch(PictureBackGroundColor, pictureBackground_);
        }
    });

    makeLabel(p, QStringLiteral("Scroll Direction"), QRect(220, 0, 120, 20))
        ->setObjectName(QStringLiteral("lblScrollDirection"));
    // The nine directions as a compass: none in the middle.
    struct Place {
        const char *name;
        const char *caption;
        int column, row;
    };
    const Place places[9] = {{"cmdNone", "\u25CB", 1, 1}, {"cmdUp", "\u2191", 1, 0},
        {"cmdDown", "\u2193", 1, 2}, {"cmdLeft", "\u2190", 0, 1}, {"cmdRight", "\u2192", 2, 1},
        {"cmdUpLeft", "\u2196", 0, 0}, {"cmdUpRight", "\u2197", 2, 0}, {"cmdDownLeft", "\u2199", 0, 2},
        {"cmdDownRight", "\u2198", 2, 2}};
    for (size_t i = 0; i < 9; ++i) {
        directionButtons[i] = makeButton(p, places[i].name, QString::fromUtf8(places[i].caption),
            QRect(220 + places[i].column * 44, 24 + places[i].row * 36, 40, 32));
        connect(directionButtons[i], &QPushButton::clicked, this,
            [this, i] { chooseScrollDirection(matrix::ScrollDirection(i)); });
    }
    lblDragDropInstructions = makeLabel(p,
        QStringLiteral(
            "Drag and drop Image files in the window above to make it available to the Matrix. Files "
            "cannot be larger than 50k "),
        QRect(0, 206, kPaneWidth, 28));
    lblDragDropInstructions->setObjectName(QStringLiteral("lblDragDropInstructions"));
    lblDragDropInstructions->setWordWrap(true);
}

void frmVeskoMatrix::mainInit()
{
    matrixCellWidth = 20;
    matrixPaintColor = 16777215;
    editorMatrix.setWidth(10);
    editorMatrix.setHeight(10);
    // The text pane.
    TxtFont->setText(QStringLiteral("Arial"));
    TxtSize->setText(QStringLiteral("9"));
    CboConv->setCurrentIndex(0);
    ChkNegrita->setChecked(false);
    ChkItalic->setChecked(false);
    drawingFont_ = QFont(QStringLiteral("Arial"));
    drawingFont_.setPointSizeF(7);
    TxtMsg->setFont(drawingFont_);
    HSOffset->setMinMax(-10, 10);
    HSOffset->setValueTo(0);
    textColour_ = 0;
    textBackground_ = toColourNumber(palette().color(QPalette::Base));
    paintSwatch(PicColorIni, textColour_);
    paintSwatch(PicBackGroundColor, textBackground_);
    chooseTextDirection(matrix::TextDirection::Left);
    swing_ = false;
    cmdSwing->setThemeColor(kDirectionIdle);
    // The gradient editor: red, green and blue stops and the spare pointer.
    gradientPointers.clear();
    circleGradientPointers.clear();
    NewPointer(255, 2);
    NewPointer(65280, 50);
    NewPointer(16711680, 98);
    NewPointer(0, -1);
    intSelPointer = 1;
    circleOffset = 0;
    cboPointers->setCurrentText(QStringLiteral("20"));
    fraPointer->setGuides(20);
    generator_ = ColourGenerator::Gradient;
    cmdOption->setThemeColor(kChosen);
    cmdCircle->setThemeColor(kGeneratorIdle);
    cmdStepColor->setThemeColor(kGeneratorIdle);
    PaintExamples();
    // The picture animation.
    pictureBackground_ = 0;
    paintSwatch(PictureBackGroundColor, pictureBackground_);
    for (size_t i = 0; i < directionButtons.size(); ++i)
        directionButtons[i]->setThemeColor(i == 0 ? kChosen : kDirectionIdle);
    scrollDirection_ = matrix::ScrollDirection::None;
}

// ---- the matrix and the grid ----

void frmVeskoMatrix::fillMatrixList()
{
    cmboMatrixList->clearList();
    for (const QString &name : matrix::matrixNames(desk()))
        cmboMatrixList->addListItem(QStringLiteral("matrix") + name, name);
}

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
        const QString why
            = w <= 0 || h <= 0 ? QStringLiteral("Division by zero") : QStringLiteral("Overflow");
        dialogs().messageBox(QStringLiteral("error Resizing Matrix:") + why);
        txtX->setText(QString::number(editorMatrix.Width()));
        txtY->setText(QString::number(editorMatrix.Height()));
        return;
    }
    editorMatrix.setWidth(int16_t(w));
    editorMatrix.setHeight(int16_t(h));
    gridWidth = w;
    gridHeight = h;
    {
        const QSignalBlocker quietX(UpDownX);
        const QSignalBlocker quietY(UpDownY);
        UpDownX->setValue(-w);
        UpDownY->setValue(-h);
    }
    upDownOffset->setMaximum(w * h);
    resizeGrid();
}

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

void frmVeskoMatrix::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mirror_.setShown(true);
}

void frmVeskoMatrix::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    mirror_.setShown(false);
}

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
    if (release)
        writeFramesToPlayback(true);
}

bool frmVeskoMatrix::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == PicColorPicker || watched == pctColorPalette || watched == imgColorPalette
            || watched == picExample)
        && colourPaneEvent(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && cboPointers
        && (watched == cboPointers || watched == cboPointers->lineEdit()
            || std::find(txtColorDec.begin(), txtColorDec.end(), watched) != txtColorDec.end())) {
        // Of the keys that type, digits and backspace only; the others (Return, which
        // would add the text to the count's list, included) are dropped before they reach
        // the box, which keeps its selection. Keys that type nothing, Delete and the focus
        // keys go on.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        const bool passes = typed.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || (typed.size() == 1 && typed.front() >= QLatin1Char('0') && typed.front() <= QLatin1Char('9'));
        return !passes;
    }
    if (event->type() == QEvent::FocusIn) {
        QLineEdit *box
            = watched == cboPointers ? cboPointers->lineEdit() : qobject_cast<QLineEdit *>(watched);
        if (box) {
            // After the click that gave the focus has placed the text cursor.
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            return false;
        }
    }
    if (watched == PicMatrix) {
        switch (event->type()) {
        case QEvent::Paint:
            paintGrid();
            return true;
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(event);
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
    pane_ = pane;
    for (size_t i = 0; i < paneButtons.size(); ++i)
        paneButtons[i]->setThemeColor(Pane(i) == pane ? kLit : kUnlit);
    frmTextMatrix->setVisible(pane == Pane::Text);
    frmImage->setVisible(pane == Pane::Image);
    frmGif->setVisible(pane == Pane::Gif);
    frmImage1Matrix->setVisible(pane == Pane::Color);
    frmSoundToMatrix->setVisible(pane == Pane::Audio);
    frmRotateandScroll->setVisible(pane == Pane::Image || pane == Pane::Color);
    frmRotateandScroll->move(
        kPaneLeft, kPaneTop + (pane == Pane::Color ? kColourPaneHeight : kShortPaneHeight) + 6);
    lblDragDropInstructions->setVisible(pane == Pane::Image);
    if (pane == Pane::Image) {
        pctColorPalette->setPixmap(imgColorPalette->pixmap().scaled(
            pctColorPalette->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        loadMatrixImages();
    } else if (pane == Pane::Gif)
        loadMatrixGifs();
}

void frmVeskoMatrix::cmdPreview_Click()
{
    switch (pane_) {
    case Pane::Text:
        buildTextFrames();
        break;
    case Pane::Color:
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
        gated == 0 ? QString()
                   : QStringLiteral("Matrix \"%1\": %2 of its %3 pixels have a dimmer or a shutter, which the "
                                    "frames leave closed; patch the matrix with \"Quillmora RGB Pixel\" or "
                                    "open them in the steps")
                         .arg(name)
                         .arg(gated)
                         .arg(fixtures.size()));
}

void frmVeskoMatrix::cmdEditMatrix_Click()
{
    frmMatrixAddressing &w = frmMatrixAddressing::instance();
    w.setMatrixName(cmboMatrixList->text());
    w.show();
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
}

void frmVeskoMatrix::CmdLblFont_Click()
{
    // Preset with the boxes; a size box without a number keeps the drawing font's size.
    const double boxSize = basic::val(TxtSize->text());
    const FontRequest preset {TxtFont->text(), boxSize > 0 ? boxSize : drawingFont_.pointSizeF(),
        ChkNegrita->isChecked(), ChkItalic->isChecked()};
    const std::optional<FontRequest> chosen = dialogs().chooseFont(preset);
    // A cancelled dialog changes nothing.
    if (!chosen)
        return;
    TxtFont->setText(chosen->family);
    if (chosen->pointSize > 0)
        TxtSize->setText(QString::number(chosen->pointSize));
    ChkNegrita->setChecked(chosen->bold);
    ChkItalic->setChecked(chosen->italic);
    drawingFont_ = QFont(chosen->family);
    if (chosen->pointSize > 0)
        drawingFont_.setPointSizeF(chosen->pointSize);
    drawingFont_.setBold(chosen->bold);
    drawingFont_.setItalic(chosen->italic);
    TxtMsg->setFont(drawingFont_);
}

std::optional<int32_t> frmVeskoMatrix::askColour(int32_t initial)
{
    return dialogs().chooseColor(initial);
}

void frmVeskoMatrix::chooseTextDirection(matrix::TextDirection direction)
{
    textDirection_ = direction;
    cLeft->setThemeColor(direction == matrix::TextDirection::Left ? kChosen : kDirectionIdle);
    cRight->setThemeColor(direction == matrix::TextDirection::Right ? kChosen : kDirectionIdle);
    cUp->setThemeColor(direction == matrix::TextDirection::Up ? kChosen : kDirectionIdle);
    cDown->setThemeColor(direction == matrix::TextDirection::Down ? kChosen : kDirectionIdle);
}

void frmVeskoMatrix::chooseScrollDirection(matrix::ScrollDirection direction)
{
    for (size_t i = 0; i < directionButtons.size(); ++i)
        directionButtons[i]->setThemeColor(
            matrix::ScrollDirection(i) == direction ? kChosen : kDirectionIdle);
    scrollDirection_ = direction;
    // Two picture widths: a left or right scroll moves one cell a frame.
    TxtNroFrames->setText(QString::number(2 * editorMatrix.Width()));
    cmdPreview_Click();
}

void frmVeskoMatrix::buildTextFrames()
{
    const int32_t w = editorMatrix.Width();
    const int32_t h = editorMatrix.Height();
    const QString message = matrix::convertCase(TxtMsg->text(), matrix::TextCase(CboConv->currentIndex()));
    const matrix::Raster work
        = matrix::drawTextWork(message, drawingFont_, textColour_, textBackground_, w, h, HSOffset->Value());
    textFrames = matrix::buildTextFrames(work, w, h, textDirection_, swing_);
}

matrix::PictureOptions frmVeskoMatrix::pictureOptions() const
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

void frmVeskoMatrix::buildPictureFrames()
{
    const bool circling = pane_ == Pane::Color && generator_ == ColourGenerator::Circle;
    std::function<void(matrix::Raster &)> between;
    if (circling)
        between = [this](matrix::Raster &) { stepCircleGradient(); };
    const matrix::PictureAnimation a = matrix::buildPictureFrames(
        PicFrom, editorMatrix.Width(), editorMatrix.Height(), pictureOptions(), between);
    // A generation that stopped short is not meant for the playback: nothing to write.
    pictureFrames = a.complete ? a.frames : std::make_shared<ClsMatrix>();
}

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
    const int32_t last = std::min<int32_t>(wholeNumber(TxtNroFrames), int32_t(AnimatedGIF.size()) - 1);
    textFrames = matrix::buildGifFrames(AnimatedGIF, last, w, h, textBackground_);
    pictureFrames = std::make_shared<ClsMatrix>();
    for (int32_t k = 0; k < textFrames->Count(); ++k)
        pictureFrames->SetFrame(k, textFrames->GetFrame(k));
}

// ---- the colour pane ----

void frmVeskoMatrix::NewPointer(int32_t colour, float place)
{
    gradientPointers.push_back({colour, place});
    circleGradientPointers.resize(gradientPointers.size());
    fraPointer->update();
}

void frmVeskoMatrix::deletePointer(int32_t index)
{
    if (index < 1 || index >= int32_t(gradientPointers.size()))
        return;
    gradientPointers.erase(gradientPointers.begin() + (index - 1));
    circleGradientPointers.resize(gradientPointers.size());
    intSelPointer = int32_t(gradientPointers.size());
    fraPointer->pointerRemoved(index);
    PaintExamples();
}

void frmVeskoMatrix::PaintExamples()
{
    matrix::Raster strip(std::max(1, picGradient->width()), std::max(1, picGradient->height()));
    matrix::drawGradient(strip, gradientPointers, matrix::GradientStyle::Linear, 0, 0, 0);
    picGradient->setPixmap(QPixmap::fromImage(matrix::toImage(strip)));
    paintExample();
}

void frmVeskoMatrix::paintExample()
{
    if (!picExample)
        return;
    matrix::Raster example(picExample->width(), picExample->height());
    matrix::drawGradient(example, gradientPointers, matrix::GradientStyle::Linear,
        float(basic::val(txtGradAngle ? txtGradAngle->text() : QString())), 0, 0);
    QPixmap shown = QPixmap::fromImage(matrix::toImage(example));
    if (angleShown_) {
        QPainter line(&shown);
        line.setPen(QPen(Qt::white, 2));
        line.drawLine(angleStart_, angleEnd_);
    }
    picExample->setPixmap(shown);
}

QImage frmVeskoMatrix::huePalette(int width, int height)
{
    QImage palette(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // Red, magenta, blue, cyan, green, yellow, red: the hue wheel turned backwards.
        const int hue = (360 - (360 * x) / width) % 360;
        for (int y = 0; y < height; ++y) {
            const int saturation = height > 1 ? (255 * y) / (height - 1) : 255;
            palette.setPixelColor(x, y, QColor::fromHsv(hue, saturation, 255));
        }
    }
    return palette;
}

void frmVeskoMatrix::sampleColour(int32_t colour)
{
    if (colour < 0)
        return;
    bolSkipExample = true;
    const matrix::Channels ch = matrix::longToRGB(colour);
    hscrColor[0]->setValue(ch.red);
    hscrColor[1]->setValue(ch.green);
    hscrColor[2]->setValue(ch.blue);
}

void frmVeskoMatrix::applySwatchToPointer()
{
    const size_t k = size_t(intSelPointer);
    if (k >= 1 && k <= gradientPointers.size()) {
        gradientPointers[k - 1].colour = matrixPaintColor;
        fraPointer->update();
    }
    PaintExamples();
}

bool frmVeskoMatrix::colourPaneEvent(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *m = static_cast<QMouseEvent *>(event);
    if (watched == imgColorPalette) {
        // The palette picture answers the pointer resting on it, with no button and no
        // release: the colour reaches the selected pointer through a later release on the
        // swatch or the palette box.
        const QPoint local = m->position().toPoint();
        if (type == QEvent::MouseMove && imgColorPalette->rect().contains(local)) {
            imgColorPalette->setCursor(Qt::CrossCursor);
            const QImage hues = imgColorPalette->pixmap().toImage();
            if (hues.rect().contains(local)) {
                bolSkipExample = true;
                sampleColour(toColourNumber(hues.pixelColor(local)));
            }
        }
        return true;
    }
    if (watched == PicColorPicker || watched == pctColorPalette) {
        auto *w = static_cast<QWidget *>(watched);
        const bool palette = watched == pctColorPalette;
        if (type == QEvent::MouseButtonPress) {
            // The picking cursor while the colour is taken; the press holds the mouse,
            // so the drag may go anywhere on the screen.
            bolSkipExample = true;
            w->setCursor(Qt::CrossCursor);
        } else if (type == QEvent::MouseMove && palette) {
            // The palette box samples only while the left button is held: its own picture
            // under it, the screen beyond it.
            w->setCursor(Qt::CrossCursor);
            const QPoint local = m->position().toPoint();
            if (m->buttons() & Qt::LeftButton) {
                const QImage hues = pctColorPalette->pixmap().toImage();
                if (pctColorPalette->rect().contains(local) && hues.rect().contains(local))
                    sampleColour(toColourNumber(hues.pixelColor(local)));
                else
                    sampleColour(screenSample().colourAt(m->globalPosition().toPoint()));
            }
        } else if (type == QEvent::MouseMove) {
            // The swatch samples every move: held after a press, wherever the pointer went
            // on the screen; without a press, the swatch under it.
            bolSkipExample = true;
            w->setCursor(Qt::CrossCursor);
            sampleColour(screenSample().colourAt(m->globalPosition().toPoint()));
        } else if (type == QEvent::MouseButtonRelease) {
            if (palette)
                w->setCursor(Qt::CrossCursor);
            else
                w->unsetCursor();
            bolSkipExample = false;
            if (m->button() == Qt::LeftButton)
                applySwatchToPointer();
        }
        // The swatch goes on to its click (the colour dialog) as a button does.
        return palette;
    }
    if (watched == picExample) {
        const QPoint at = m->position().toPoint();
        const bool shiftOnly = m->modifiers() == Qt::ShiftModifier;
        if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            angleHeld_ = shiftOnly;
            exampleDragArmed_ = !shiftOnly;
            if (shiftOnly)
                angleStart_ = angleEnd_ = at;
        } else if (type == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
            // The press decides: with Shift alone it draws the line, else it drags.
            if (angleHeld_) {
                angleEnd_ = at;
                angleShown_ = true;
                paintExample();
            } else if (exampleDragArmed_) {
                // One drag per press; a drag that ends takes the release with it.
                exampleDragArmed_ = false;
                angleHeld_ = false;
                angleShown_ = false;
                startExampleDrag();
            }
        } else if (type == QEvent::MouseButtonRelease) {
            const bool drawn = angleHeld_ && angleShown_ && angleEnd_ != angleStart_;
            angleHeld_ = false;
            angleShown_ = false;
            exampleDragArmed_ = false;
            if (drawn && m->button() == Qt::LeftButton) {
                // The line's direction becomes the gradient's angle, counted as the
                // gradient counts it: 0 runs left to right, 90 top to bottom.
                const double degrees = std::atan2(double(angleEnd_.y() - angleStart_.y()),
                                           double(angleEnd_.x() - angleStart_.x()))
                    * 180.0 / M_PI;
                const int angle = int(basic::roundHalfEven(degrees < 0 ? degrees + 360 : degrees)) % 360;
                if (upDownAngle->value() != angle)
                    upDownAngle->setValue(angle); // its change draws the gradient
                else
                    chooseColourGenerator(ColourGenerator::Gradient);
            }
            PaintExamples();
        }
        return true;
    }
    return false;
}

void frmVeskoMatrix::startExampleDrag()
{
    // Offered for copying only, in a format of the desk's own: no control of this window
    // takes it (the number and text boxes take text, the libraries files), so it changes
    // nothing wherever it is let go.
    auto data = std::make_unique<QMimeData>();
    data->setData(QLatin1String(kExampleDragFormat), QByteArrayLiteral("99"));
    dragStart().start(picExample, std::move(data), Qt::CopyAction);
    PaintExamples();
}

void frmVeskoMatrix::setSliderColour(int32_t colour)
{
    const matrix::Channels ch = matrix::longToRGB(colour);
    hscrColor[0]->setValue(ch.red);
    hscrColor[1]->setValue(ch.green);
    hscrColor[2]->setValue(ch.blue);
}

void frmVeskoMatrix::chooseColourGenerator(ColourGenerator generator)
{
    generator_ = generator;
    cmdOption->setThemeColor(generator == ColourGenerator::Gradient ? kChosen : kGeneratorIdle);
    cmdCircle->setThemeColor(generator == ColourGenerator::Circle ? kChosen : kGeneratorIdle);
    cmdStepColor->setThemeColor(generator == ColourGenerator::ColorStep ? kChosen : kGeneratorIdle);
    switch (generator) {
    case ColourGenerator::Gradient: {
        PicFrom.resize(2 * editorMatrix.Width(), 2 * editorMatrix.Height(), 0);
        const QString fault = matrix::drawGradient(PicFrom, gradientPointers, matrix::GradientStyle::Linear,
            float(basic::val(txtGradAngle->text())), 0, 0);
        if (!fault.isEmpty())
            dialogs().messageBox(fault);
        cmdPreview_Click();
        break;
    }
    case ColourGenerator::Circle:
        if (PicFrom.isEmpty())
            PicFrom.resize(2 * editorMatrix.Width(), 2 * editorMatrix.Height(), 0);
        stepCircleGradient();
        cmdPreview_Click();
        break;
    case ColourGenerator::ColorStep:
        makeColourStepFrames();
        break;
    }
}

void frmVeskoMatrix::stepCircleGradient()
{
    const int32_t m
        = matrix::stepCircleGradient(PicFrom, gradientPointers, circleGradientPointers, circleOffset);
    if (m > 0)
        TxtNroFrames->setText(QString::number(m));
}

void frmVeskoMatrix::makeColourStepFrames()
{
    std::vector<int32_t> colours;
    colours.reserve(gradientPointers.size());
    for (const matrix::GradientPointer &g : gradientPointers)
        colours.push_back(g.colour);
    textFrames = matrix::buildColourStepFrames(colours, editorMatrix.Width(), editorMatrix.Height(),
        upDownOffset->value(), basic::val(txtOffset2->text()));
    cmdPreview_Click();
}

// ---- the picture libraries ----

QString frmVeskoMatrix::libraryFolder(const QListWidget *list) const
{
    return paths::resolve(paths::inProgramFolder(list == ListView1 ? kImagesFolder : kGifsFolder));
}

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
    if (!frames.isEmpty()) {
        AnimatedGIF = std::move(frames);
        gifLoaded_ = true;
        TxtNroFrames->setText(QString::number(AnimatedGIF.size() - 1));
    }
    if (!fault.isEmpty()) {
        dialogs().messageBox(QStringLiteral("File not found."), MsgButtons::Ok, QStringLiteral("File Error"),
            MsgIcon::Warning);
    }
    return !AnimatedGIF.isEmpty() && gifLoaded_;
}

void frmVeskoMatrix::dropIntoLibrary(QListWidget *list, const QString &file)
{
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
    const bool text = pane_ == Pane::Text || generator_ == ColourGenerator::ColorStep;
    return text ? textFrames : pictureFrames;
}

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
    auto store = std::make_shared<ClsMatrix>(
        matrix::readFrames(deskPlaybackSteps(), desk().currentPlayback, editorMatrix.Width(), fixtures));
    pictureFrames = store;
    textFrames = store;
}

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
    pictureFrames->SetFrame(std::max(0, last), std::make_shared<ClsColours>());
    desk().sequenceCreated = true;
    manager.pressRecord(int16_t(playback), true);
}

void frmVeskoMatrix::clearAll()
{
    pictureFrames.reset();
    Main::instance().cmdCreateNew_Click(2);
}

void frmVeskoMatrix::createPreset()
{
    if (pane_ != Pane::Audio)
        writeFramesToPlayback(false);
    Main::instance().chkUseFadetime->setChecked(false);
    sequenceProperties &dialog = sequenceProperties::instance();
    dialog.show();
    Formontop::setFormOnTop(&dialog, Formontop::kTopmost);
}

} // namespace quill

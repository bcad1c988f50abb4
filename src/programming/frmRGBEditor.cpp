/*
 * Lets the operator collect a list of colours, set steps and offsets with faders, and turn them
 * into a chase on the current playback, or save and load them as a profile with a thumbnail.
 * colorList holds the colours, and refreshColorList rebuilds labels, strip and step range from it
 * after a change. The faders feed number labels and the members stepCount, phaseOffset and
 * fixtureOffset; the chase reads its offsets from the labels, the profile from the members. Code
 * that moves a fader silently must therefore run its scroll handler before building or saving. The
 * chase itself is computed by RgbChaseBuilder.
 */
#include "programming/frmRGBEditor.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/TicksWhileWaiting.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/DesignFont.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/DeskRgbChase.h"
#include "programming/model/RgbProfileFile.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <exception>

namespace quill {
namespace {

constexpr int32_t kWindowBack = 0x404040;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kLabelHeight = 390; // twips, one colour label of the list
constexpr int kThumbnailTwips = 600;

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

QRect at(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &place, double points)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(arial(points, true));
    label->setGeometry(place);
    return label;
}

// The pattern stands in for a file name, so the callers treat an answer equal to "*.QCP" like a
// cancelled dialog.
FileDialogRequest profileDialog(const QString &title)
{
    FileDialogRequest r;
    r.title = title;
    r.folder = frmRGBEditor::profileFolder();
    r.filter = QStringLiteral("(*.QCP)|*.QCP");
    r.defaultExtension = QStringLiteral("*.QCP");
    r.fileName = QStringLiteral("*.QCP");
    r.confirmOverwrite = true;
    return r;
}

int32_t selectedFixtures()
{
    return int32_t(deskSelection().selectedFixtures(desk().fixtureCount).size());
}

} // namespace

// The base class runs first because run() ends in refreshColorList, which hides this label,
// empties its handler and queues its deletion. The object itself lives on until control is back in
// the event loop.
void frmRGBEditor::ColourLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    // A copy runs: the click rebuilds the list, which drops this label's handler.
    if (const std::function<void()> run = clicked)
        run();
}

frmRGBEditor &frmRGBEditor::instance()
{
    return singletonWindow<frmRGBEditor>();
}

bool frmRGBEditor::isLoaded()
{
    return !windowSlot<frmRGBEditor>().isNull();
}

QString frmRGBEditor::profileFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("RGB"));
}

QString frmRGBEditor::thumbnailFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("images/RGB"));
}

frmRGBEditor::frmRGBEditor()
{
    setObjectName(QStringLiteral("frmRGBEditor"));
    setWindowTitle(QStringLiteral("L.E.D. / RGB Editor"));
    setBackColor(this, kWindowBack);
    setAutoFillBackground(true);
    buildControls();
    Form_Load();
}

frmRGBEditor::~frmRGBEditor() = default;

// Places the controls in the twips of the design, below the menu bar, and wires the faders last,
// so that the ranges and start values set on the way reach no handler. Handlers such as
// hsldrNumberOfSteps_Change touch the button, the labels and the other faders, which exist by
// then.
void frmRGBEditor::buildControls()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    clkClearProfile = menuBar->addAction(QStringLiteral("Clear Profile"));
    clkClearProfile->setObjectName(QStringLiteral("clkClearProfile"));
    clkLoadProfile = menuBar->addAction(QStringLiteral("Load Profile "));
    clkLoadProfile->setObjectName(QStringLiteral("clkLoadProfile"));
    clkSaveProfile = menuBar->addAction(QStringLiteral("Save Profile To Palette"));
    clkSaveProfile->setObjectName(QStringLiteral("clkSaveProfile"));
    connect(clkClearProfile, &QAction::triggered, this, [this] { clkClearProfile_Click(); });
    connect(clkLoadProfile, &QAction::triggered, this, [this] { clkLoadProfile_Click(); });
    connect(clkSaveProfile, &QAction::triggered, this, [this] { clkSaveProfile_Click(); });
    // The three entries share the window's narrow width: tight items keep the last one on
    // the bar instead of behind its overflow arrow.
    menuBar->setStyleSheet(QStringLiteral("QMenuBar::item { padding: 2px 3px; }"));
    const int barHeight = std::max(22, menuBar->sizeHint().height());
    // The design's width, or what the three entries need in the desk's font.
    int entries = 16;
    for (const QAction *a : menuBar->actions())
        entries += menuBar->fontMetrics().horizontalAdvance(a->text()) + 14;
    const int width = std::max(px(kDesignWidth), entries);
    menuBar->setGeometry(0, 0, width, barHeight);
    setFixedSize(width, barHeight + px(kDesignHeight));

    // Child positions count from body_, so the menu bar's height shifts the whole design down at
    // once. body_ gets no filled background: the frames of paintEvent are drawn on the window
    // behind it and would be covered.
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    body_->setGeometry(0, barHeight, width, px(kDesignHeight));

    lclColors = makeLabel(body_, "lclColors", QStringLiteral("Color List"), at(165, 165, 1170, 270), 8.25);
    setColours(lclColors, 0, kWhite);
    lclColors->setAlignment(Qt::AlignCenter);

    Frame1 = new QWidget(body_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setBackColor(Frame1, 0);
    Frame1->setAutoFillBackground(true);
    Frame1->setGeometry(at(270, 510, 975, 3945));
    // Entry 0 is a hidden template that refreshColorList leaves in place: label i belongs to
    // colorList[i - 1], and label 1 is placed relative to the template.
    auto *templ = new ColourLabel(Frame1);
    templ->setObjectName(QStringLiteral("lblColor_0"));
    templ->setFrameShape(QFrame::Box);
    templ->setGeometry(at(0, 0, 945, kLabelHeight));
    templ->hide();
    lblColor.push_back(templ);

    VSlider1 = new Slider(Qt::Vertical, body_);
    VSlider1->setObjectName(QStringLiteral("VSlider1"));
    VSlider1->setGeometry(at(1395, 195, 330, 4980));
    VSlider1->setMinMax(0, 0);

    Picture1 = new QLabel(body_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setBackColor(Picture1, 0);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(at(270, 4485, 975, 600));
    Picture2 = new QLabel(body_);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(at(3945, 600, kThumbnailTwips, kThumbnailTwips));
    Picture2->hide();

    const auto heading = [this](const char *name, const QString &text, int left, int top) {
        QLabel *l = makeLabel(body_, name, text, at(left, top, 2280, 270), 9.75);
        setColours(l, 0, kWhite);
        return l;
    };
    const auto value = [this](const char *name, int left, int top) {
        QLabel *l = makeLabel(body_, name, QStringLiteral("0"), at(left, top, 1200, 405), 18);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        return l;
    };
    lblfixoffsetlabel = heading("lblfixoffsetlabel", QStringLiteral("Fixture Offset"), 1980, 255);
    lblFixtureOffset = value("lblFixtureOffset", 2985, 540);
    hsldrFixtureOffset = new Slider(Qt::Horizontal, body_);
    hsldrFixtureOffset->setObjectName(QStringLiteral("hsldrFixtureOffset"));
    hsldrFixtureOffset->setGeometry(at(1920, 945, 2415, 255));
    lblPhaseOffset = heading("lblPhaseOffset", QStringLiteral("Phase Offset"), 1980, 1515);
    lblPahseOffsetNumber = value("lblPahseOffsetNumber", 2985, 1785);
    hsldrPhaseOffset = new Slider(Qt::Horizontal, body_);
    hsldrPhaseOffset->setObjectName(QStringLiteral("hsldrPhaseOffset"));
    hsldrPhaseOffset->setGeometry(at(1905, 2205, 2430, 255));
    lblNumberofSteps = heading("lblNumberofSteps", QStringLiteral("Number Of Steps"), 1965, 2805);
    lblSteps = value("lblSteps", 2970, 3075);
    hsldrNumberOfSteps = new Slider(Qt::Horizontal, body_);
    hsldrNumberOfSteps->setObjectName(QStringLiteral("hsldrNumberOfSteps"));
    hsldrNumberOfSteps->setGeometry(at(1890, 3495, 2430, 255));

    hsldrNumberOfSteps->setMinMax(1, 250);
    setFader(hsldrNumberOfSteps, 12);
    hsldrPhaseOffset->setMinMax(0, 100);
    setFader(hsldrPhaseOffset, 0);
    hsldrFixtureOffset->setMinMax(0, 100);
    setFader(hsldrFixtureOffset, 0);

    cmdAddColor = new ButtonPlus(QStringLiteral("+ COLOR"), body_);
    cmdAddColor->setObjectName(QStringLiteral("cmdAddColor"));
    cmdAddColor->setGeometry(at(1995, 4140, 1155, 870));
    cmdAddColor->setFont(arial(12, true));
    cmdAddColor->setThemeColor(kGreen);
    cmdCreateChase = new ButtonPlus(QStringLiteral("Create Chase"), body_);
    cmdCreateChase->setObjectName(QStringLiteral("cmdCreateChase"));
    cmdCreateChase->setGeometry(at(3180, 4140, 1155, 870));
    cmdCreateChase->setFont(arial(12, true));
    cmdCreateChase->setThemeColor(kGreen);
    // Arial 12 bold as designed, smaller where a caption would not fit its button.
    for (ButtonPlus *b : {cmdAddColor, cmdCreateChase}) {
        QFont f = b->font();
        while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(b->text()) > b->width() - 10)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        b->setFont(f);
    }
    connect(cmdAddColor, &QPushButton::clicked, this, [this] { cmdAddColor_Click(); });
    connect(cmdCreateChase, &QPushButton::clicked, this, [this] { cmdCreateChase_Click(); });

    // The operator's moves; a value set by code is no move (setFader blocks them). A drag
    // ends in the change handling of the steps fader, as a click on its track does.
    connect(hsldrNumberOfSteps, &Slider::ValueChanged, this, [this] {
        hsldrNumberOfSteps_Scroll();
        if (!hsldrNumberOfSteps->isSliderDown())
            hsldrNumberOfSteps_Change();
    });
    connect(hsldrNumberOfSteps, &Slider::DragEnd, this, [this] { hsldrNumberOfSteps_Change(); });
    connect(hsldrPhaseOffset, &Slider::ValueChanged, this, [this] { hsldrPhaseOffset_Scroll(); });
    connect(hsldrFixtureOffset, &Slider::ValueChanged, this, [this] { hsldrFixtureOffset_Scroll(); });
    connect(VSlider1, &Slider::ValueChanged, this, [this] { VSlider1_Scroll(); });

    strip_ = colourStripImage(colorList, Picture1->size());
    Picture1->setPixmap(QPixmap::fromImage(strip_));
}

// Sets a fader without its ValueChanged handler running, so neither its number label nor its
// member follows. Callers run the matching scroll handler afterwards, as refreshColorList does
// through hsldrNumberOfSteps_Change.
void frmRGBEditor::setFader(Slider *fader, int32_t value)
{
    const QSignalBlocker quiet(fader);
    fader->setValueTo(value);
}

// The state lives only in the button's colour. The offsets' scroll handlers turn it red, so
// cmdCreateChase_Click sets green after the build, when no handler follows.
void frmRGBEditor::markUnbuilt(bool unbuilt)
{
    cmdCreateChase->setThemeColor(unbuilt ? kRed : kGreen);
}

// ---------------------------------------------------------------- window events

void frmRGBEditor::showOnTop()
{
    show();
    raise();
    activateWindow();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
}

void frmRGBEditor::Form_Load()
{
    setWindowIcon(frmPlayBackManager::instance().windowIcon());
    // Colour 1 sits at the top of the list's frame.
    lblColor[0]->move(0, -px(kLabelHeight));
    // setFader ran silently in buildControls, so these calls bring labels and members to the
    // starting 12 steps and zero offsets.
    hsldrNumberOfSteps_Scroll();
    hsldrPhaseOffset_Scroll();
    hsldrFixtureOffset_Scroll();
}

void frmRGBEditor::Form_Activate()
{
    updateFaderRanges();
}

void frmRGBEditor::Form_Unload()
{
    // The palette's RGB FX page shows what the editor saved meanwhile.
    frmPalettes::instance().cmdRGB_Click();
}

void frmRGBEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

// Activation also comes back after each dialog, and the fixture selection may have changed in
// another window meanwhile. showEvent covers a window that is shown without becoming active.
bool frmRGBEditor::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmRGBEditor::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// The shift by the position of body_ lets the frames use the same design twips as the controls;
// without it they would sit higher by the menu bar's height.
void frmRGBEditor::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.translate(body_->pos());
    const auto frame = [&](int left, int top, int width, int height, bool filled) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(filled ? QBrush(fromColourNumber(kWindowBack)) : Qt::NoBrush);
        painter.drawRoundedRect(at(left, top, width, height), 8, 8);
    };
    frame(180, 180, 1155, 4995, true); // shpColors
    frame(1905, 225, 2430, 1100, false); // shpFixtureOffset
    frame(1905, 1485, 2430, 1100, false); // shpPhaseOffset
    frame(1890, 2775, 2430, 1095, false); // shpNumberofSteps
}

// ---------------------------------------------------------------- the list

void frmRGBEditor::cmdAddColor_Click()
{
    // A cancelled colour dialog adds nothing.
    const std::optional<int32_t> colour = dialogs().chooseColor(colorList.empty() ? 0 : colorList.back());
    if (!colour)
        return;
    addColorToList(*colour);
    refreshColorList();
    markUnbuilt(true);
}

// Indexes start at 1, as entry 0 of lblColor is the template: label 2 removes colorList[1]. An
// index outside the list removes nothing, but the display is still rebuilt.
void frmRGBEditor::lblColor_Click(int32_t index)
{
    if (index >= 1 && index <= static_cast<int32_t>(colorList.size()))
        colorList.erase(colorList.begin() + (index - 1));
    refreshColorList();
    markUnbuilt(true);
}

void frmRGBEditor::addColorToList(int32_t colour)
{
    colorList.push_back(colour);
}

// Empties only the data. The labels and the strip keep showing the old colours until
// refreshColorList runs.
void frmRGBEditor::clearColorList()
{
    colorList.clear();
}

// Works out 72 / n pixels, rounded, with at least 1 so that a long list still draws: 3 colours
// give 24, 12 give 6, and 200 give 0.36, which becomes 1. The check before it keeps n = 0 out of
// the division.
int32_t frmRGBEditor::stripeWidth(int32_t n)
{
    if (n <= 0)
        return 1;
    return std::max<int32_t>(1, static_cast<int32_t>(basic::roundHalfEven(600.0 / n * 0.12)));
}

// With 3 colours w is 24, so the stripes are centred at 0, 192 and 384 twips, and the upper half
// of the first falls outside the image. An empty list leaves the image black.
QImage frmRGBEditor::colourStripImage(const std::vector<int32_t> &colours, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const auto n = static_cast<int32_t>(colours.size());
    const int32_t w = stripeWidth(n);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Each stripe is a line w pixels thick, centred 8 x w x (i - 1) twips down, from 45
    // twips left of the box to 800 twips into it; a later stripe covers half the one before.
    for (int32_t i = 1; i <= n; ++i) {
        QPen pen(fromColourNumber(colours[size_t(i - 1)]), w, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        const double y = twips::toPixelsRounded(8.0 * w * (i - 1));
        painter.drawLine(QPointF(px(-45), y), QPointF(px(800), y));
    }
    return image;
}

// Brings the whole display in line with colorList: the labels are built anew, the strip is drawn
// again, the list scrolls back to the top and the steps fader gets a new range and value.
// stepCount is replaced too, through the fader. The template at index 0 stays, so lblColor is
// never empty here and size() - 1 cannot wrap.
void frmRGBEditor::refreshColorList()
{
    const auto n = static_cast<int32_t>(colorList.size());
    // The old labels go once their events are done: the click on one of them removes
    // its colour and lands here while the label is still handling that click.
    for (size_t i = lblColor.size() - 1; i >= 1; --i) {
        lblColor[i]->hide();
        lblColor[i]->clicked = nullptr;
        lblColor[i]->deleteLater();
        lblColor.pop_back();
    }
    for (int32_t i = 1; i <= n; ++i) {
        auto *label = new ColourLabel(Frame1);
        label->setObjectName(QStringLiteral("lblColor_%1").arg(i));
        label->setFrameShape(QFrame::Box);
        setBackColor(label, colorList[size_t(i - 1)]);
        label->setAutoFillBackground(true);
        // Each label sits one height below the one before, so label 1 lands below the template.
        // The template may still be scrolled at this point; VSlider1_Scroll sets the final places
        // further down.
        label->setGeometry(lblColor[size_t(i - 1)]->geometry().translated(0, px(kLabelHeight)));
        // Removing a colour shifts the indexes behind it, which is why all labels are rebuilt with
        // fresh numbers rather than the clicked one dropped.
        label->clicked = [this, i] { lblColor_Click(i); };
        label->show();
        lblColor.push_back(label);
    }
    strip_ = colourStripImage(colorList, Picture1->size());
    Picture1->setPixmap(QPixmap::fromImage(strip_));

    {
        const QSignalBlocker quiet(VSlider1);
        // The range runs from 5 x n to 0, and each unit moves the list by 100 twips: 3 colours
        // allow 15 units, or 1500 twips, more than their height of 1170.
        VSlider1->setMinMax(5 * n, 0);
        VSlider1->setValueTo(0);
    }
    VSlider1_Scroll();

    auto &manager = frmPlayBackManager::instance();
    const int32_t current = desk().currentPlayback;
    // While the current playback carries a chase, its length sets the fader and its maximum.
    // Otherwise the steps become twice the colours, so 3 colours give 6.
    if (manager.getChaserFlag(current)) {
        const int32_t steps = manager.getMaxSteps(current);
        hsldrNumberOfSteps->setMax(steps);
        setFader(hsldrNumberOfSteps, steps);
        stepCount = steps;
    } else {
        hsldrNumberOfSteps->setMax(2 * n);
        setFader(hsldrNumberOfSteps, 2 * n);
    }
    // The value label follows the fader the code moved.
    hsldrNumberOfSteps_Change();
}

void frmRGBEditor::VSlider1_Scroll()
{
    const int v = VSlider1->Value();
    // Label i ends up at 390 x (i - 1) - 100 x v twips: at v = 4 the first label stands at -400,
    // just out of the frame, and the second at -10.
    const int top = -100 * v - kLabelHeight;
    lblColor[0]->move(0, px(top));
    for (size_t i = 1; i < lblColor.size(); ++i)
        lblColor[i]->move(0, px(top + kLabelHeight * static_cast<int>(i)));
}

// ---------------------------------------------------------------- the faders

int32_t frmRGBEditor::countSelectedFixtures() const
{
    return selectedFixtures();
}

// Adapts the maxima to the list and the selection: 3 colours and 8 selected fixtures allow a phase
// offset of 6 and a fixture offset of 16. The signals stay blocked until all three are set; then
// the offset handlers run by hand.
void frmRGBEditor::updateFaderRanges()
{
    const auto n = static_cast<int32_t>(colorList.size());
    const int32_t before = hsldrNumberOfSteps->Value();
    {
        const QSignalBlocker a(hsldrFixtureOffset), b(hsldrPhaseOffset), c(hsldrNumberOfSteps);
        hsldrFixtureOffset->setMax(2 * countSelectedFixtures());
        hsldrPhaseOffset->setMax(2 * n);
        // Never below the steps shown: the window comes back active after each of its own
        // colour and file dialogs, and cutting the fader there would build and store fewer
        // steps than the operator was shown (twice the colours after an added colour).
        hsldrNumberOfSteps->setMax(std::max(n == 0 ? 20 : n, before));
    }
    // A range that took a fader's value along shows the new value.
    hsldrFixtureOffset_Scroll();
    hsldrPhaseOffset_Scroll();
    if (hsldrNumberOfSteps->Value() != before)
        hsldrNumberOfSteps_Scroll();
}

// Runs during a drag too, so it only takes over the value; the offsets are refitted by
// hsldrNumberOfSteps_Change when the drag ends.
void frmRGBEditor::hsldrNumberOfSteps_Scroll()
{
    lblSteps->setText(QString::number(hsldrNumberOfSteps->Value()));
    stepCount = hsldrNumberOfSteps->Value();
}

void frmRGBEditor::hsldrNumberOfSteps_Change()
{
    hsldrNumberOfSteps_Scroll();
    // Half the selected fixtures; an odd count's half is reached up to its whole part.
    {
        // 3 colours and 9 selected fixtures give maxima of 6 and 4. Both handlers run after the
        // block, as a lowered maximum can pull a fader down with it, and the labels must show that
        // before a chase reads them.
        const QSignalBlocker a(hsldrFixtureOffset), b(hsldrPhaseOffset);
        hsldrFixtureOffset->setMax(countSelectedFixtures() / 2);
        hsldrPhaseOffset->setMax(2 * static_cast<int32_t>(colorList.size()));
    }
    hsldrFixtureOffset_Scroll();
    hsldrPhaseOffset_Scroll();
    markUnbuilt(true);
}

// The text set here is more than display: buildRgbChase and rgbShiftShape read the phase offset
// back from the label, while saveRGBShortcut stores the member. Both must be set together.
void frmRGBEditor::hsldrPhaseOffset_Scroll()
{
    lblPahseOffsetNumber->setText(QString::number(hsldrPhaseOffset->Value()));
    phaseOffset = hsldrPhaseOffset->Value();
    markUnbuilt(true);
}

void frmRGBEditor::hsldrFixtureOffset_Scroll()
{
    lblFixtureOffset->setText(QString::number(hsldrFixtureOffset->Value()));
    fixtureOffset = hsldrFixtureOffset->Value();
    markUnbuilt(true);
}

// Carries the members to the faders and back: the scroll handlers read the faders, so each member
// ends with the value its fader holds. The steps maximum is raised first, so that 40 steps are not
// held to a range that ends at 12.
void frmRGBEditor::applyProfileSettings()
{
    setFader(hsldrFixtureOffset, fixtureOffset);
    if (hsldrNumberOfSteps->Max() < stepCount)
        hsldrNumberOfSteps->setMax(stepCount);
    setFader(hsldrNumberOfSteps, stepCount);
    setFader(hsldrPhaseOffset, phaseOffset);
    hsldrFixtureOffset_Scroll();
    hsldrNumberOfSteps_Scroll();
    hsldrPhaseOffset_Scroll();
}

// ---------------------------------------------------------------- the chase

void frmRGBEditor::cmdCreateChase_Click()
{
    hsldrNumberOfSteps_Scroll();
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = desk().currentPlayback;
    // A running chase keeps its length when it is longer.
    if (manager.getChaserFlag(current) && manager.getMaxSteps(current) > stepCount) {
        // A fader at 12 over a chase of 16 steps builds 16. hsldrNumberOfSteps_Change then refits
        // the offsets before buildRgbChase reads their labels. It also marks the chase unbuilt, so
        // the green must come last.
        stepCount = manager.getMaxSteps(current);
        hsldrNumberOfSteps->setMax(stepCount);
        setFader(hsldrNumberOfSteps, stepCount);
        hsldrNumberOfSteps_Change();
    }
    if (buildRgbChase(current, colorList, stepCount))
        markUnbuilt(false);
}

// Colours and steps come from the caller, but the offsets are read from the number labels, so a
// fader moved silently must have had its scroll handler run first. The button's colour is left to
// the caller, which gets the builder's result.
bool frmRGBEditor::buildRgbChase(int32_t playback, const std::vector<int32_t> &colours, int32_t steps)
{
    rgbchase::ChaseRequest request;
    request.colours = colours;
    request.steps = steps;
    request.phaseOffset = static_cast<int32_t>(basic::val(lblPahseOffsetNumber->text()));
    request.fixtureOffset = static_cast<int32_t>(basic::val(lblFixtureOffset->text()));
    return rgbchase::RgbChaseBuilder::buildRgbChase(desk(), rgbchase::deskRgbChase(), playback, request);
}

void frmRGBEditor::FillInData(int32_t fixture, int32_t step)
{
    rgbchase::RgbChaseBuilder b(desk(), rgbchase::deskRgbChase(), desk().currentPlayback);
    b.FillInData(fixture, step);
    b.commit();
}

// The step count is that of the current playback, not the editor's stepCount. If the fill throws,
// commit is skipped and the operator sees the message.
void frmRGBEditor::fillInOtherActiveFixturesOnCurrentPlayback(int32_t fixture)
{
    try {
        const int32_t current = desk().currentPlayback;
        rgbchase::RgbChaseBuilder b(desk(), rgbchase::deskRgbChase(), current);
        b.fillInOtherActiveFixturesOnCurrentPlayback(
            fixture, frmPlayBackManager::instance().getMaxSteps(current));
        b.commit();
    } catch (const std::exception &e) {
        showMessage(
            QStringLiteral("error in fillInOtherActiveFixturesOnCurrentPlayback: ") + describeError(e));
    }
}

void frmRGBEditor::rgbShiftShape(const QString &channelName)
{
    try {
        rgbchase::RgbChaseBuilder b(desk(), rgbchase::deskRgbChase(), desk().currentPlayback);
        b.rgbShiftShape(channelName, stepCount,
            static_cast<int32_t>(basic::val(lblPahseOffsetNumber->text())),
            static_cast<int32_t>(basic::val(lblFixtureOffset->text())));
        b.commit();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("rgbShiftShape:") + describeError(e) + QStringLiteral("frmRGBEditor"));
    }
}

// ---------------------------------------------------------------- profiles

bool frmRGBEditor::openRGBShortcut(const QString &path)
{
    // An empty path asks the operator. The result is false after a cancelled dialog or an error,
    // and true once a profile is in the editor, even one without colours; executeRGBProfile builds
    // only on true.
    try {
        QDir().mkpath(profileFolder());
        QString file = path;
        if (file.isEmpty()) {
            const std::optional<QString> chosen
                = dialogs().openFile(profileDialog(QStringLiteral("Open RGB Profile")));
            if (!chosen || chosen->isEmpty() || *chosen == QLatin1String("*.QCP"))
                return false;
            file = *chosen;
        }
        // Read before anything changes: a file that cannot be read, or that says more
        // than the faders can hold (a damaged or foreign profile), leaves the editor as it
        // was and runs no chase. A path that names no file gives an empty list.
        rgbprofile::RgbProfile profile;
        if (QFileInfo(file).isFile()) {
            QString error;
            const std::optional<rgbprofile::RgbProfile> read = rgbprofile::readRgbProfileFile(file, &error);
            if (!read)
                throw DeskError(QFileInfo(file).fileName() + QStringLiteral(": ") + error);
            profile = *read;
        }
        clearColorList();
        colorList = profile.colours;
        if (!profile.colours.empty()) {
            phaseOffset = profile.phaseOffset;
            fixtureOffset = profile.fixtureOffset;
            stepCount = profile.stepCount;
            auto &manager = frmPlayBackManager::instance();
            if (manager.getChaserFlag(desk().currentPlayback))
                stepCount = manager.getMaxSteps(desk().currentPlayback);
        }
        applyProfileSettings();
        refreshColorList();
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("openRGBShortcut:") + describeError(e));
        return false;
    }
}

// Stores the list and the members as they stand, whether or not a chase was built from them. A
// cancelled dialog writes no file, and errors end in a message.
void frmRGBEditor::saveRGBShortcut()
{
    try {
        QDir().mkpath(profileFolder());
        const std::optional<QString> chosen
            = dialogs().saveFile(profileDialog(QStringLiteral("Save RGB Profile")));
        if (!chosen || chosen->isEmpty() || *chosen == QLatin1String("*.QCP"))
            return;
        QString file = *chosen;
        // "warm" becomes "warm.QCP", while a name with a suffix of its own, such as "warm.old", is
        // kept.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".QCP");
        rgbprofile::RgbProfile profile;
        profile.colours = colorList;
        profile.stepCount = stepCount;
        profile.phaseOffset = phaseOffset;
        profile.fixtureOffset = fixtureOffset;
        QString error;
        if (!rgbprofile::writeRgbProfileFile(file, profile, &error))
            throw DeskError(error);
        // completeBaseName drops only the last suffix, so "warm.2.QCP" gives the picture
        // "warm.2.bmp". The profile is already on disk here; if the picture fails, the message
        // appears but the profile stays.
        saveProfileThumbnail(QFileInfo(file).completeBaseName());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Saiving RGB Profile:") + describeError(e));
    }
}

void frmRGBEditor::saveProfileThumbnail(const QString &name)
{
    raise();
    // The top-left 600 x 600 twips of the strip, drawn from the list rather than copied
    // from the screen, so that a hidden or covered editor saves the same picture.
    const int side = px(kThumbnailTwips);
    // Picture1 is 975 by 600 twips, so the square keeps the full height of the strip and drops its
    // right part.
    thumbnail_ = colourStripImage(colorList, Picture1->size()).copy(0, 0, side, side);
    Picture2->setPixmap(QPixmap::fromImage(thumbnail_));
    QDir().mkpath(thumbnailFolder());
    // The picture is encoded in memory first, so a failed encoding leaves the file of an earlier
    // save untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(thumbnail_))
        throw DeskError(writer.errorString());
    QString error;
    const QString file = QDir(thumbnailFolder()).filePath(name + QStringLiteral(".bmp"));
    if (!writeAtomicallyTicking(file, bytes, &error))
        throw DeskError(error);
    frmPalettes::instance().cmdRGB_Click();
}

// Loads a profile and builds it at once, without a press of Create Chase. With an empty path the
// file dialog comes first.
void frmRGBEditor::executeRGBProfile(const QString &path)
{
    // A profile that cannot be read runs nothing: an empty list would darken the colours.
    if (!openRGBShortcut(path))
        return;
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = desk().currentPlayback;
    // A running chase keeps its own length here even when the editor holds more steps, unlike in
    // cmdCreateChase_Click, which keeps only a longer one.
    if (manager.getChaserFlag(current)) {
        stepCount = manager.getMaxSteps(current);
        if (hsldrNumberOfSteps->Max() < stepCount)
            hsldrNumberOfSteps->setMax(stepCount);
        setFader(hsldrNumberOfSteps, stepCount);
    }
    hsldrNumberOfSteps_Scroll();
    hsldrNumberOfSteps_Change();
    buildRgbChase(current, colorList, stepCount);
}

// ---------------------------------------------------------------- menus

void frmRGBEditor::clkClearProfile_Click()
{
    // Clears the editor only; a chase already on the playback is not touched. The zero offsets go
    // through the faders first, then refreshColorList redraws from the empty list.
    clearColorList();
    phaseOffset = 0;
    fixtureOffset = 0;
    applyProfileSettings();
    refreshColorList();
}

void frmRGBEditor::clkLoadProfile_Click()
{
    // Loading builds no chase; that waits for Create Chase, unlike in executeRGBProfile.
    openRGBShortcut({});
}

void frmRGBEditor::clkSaveProfile_Click()
{
    saveRGBShortcut();
}

} // namespace quill

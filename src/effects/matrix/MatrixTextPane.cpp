/*
 * Holds the settings of the scrolling text and turns them into matrix frames. The font controls
 * and the font dialog write drawingFont_, which both the message box and the drawing use; colours,
 * direction and swing live in members behind their buttons. buildTextFrames() reads all of these,
 * draws the message into a work picture and has the frames made from it. Only the offset slider
 * runs the editor's preview from here; other changes wait for the next build. The slider's range,
 * the swatches and the lit direction come from reset(), which must run before the pane is used.
 */
#include "effects/matrix/MatrixTextPane.h"

#include "effects/matrix/MatrixEditorControls.h"
#include "effects/matrix/MatrixPictures.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>

namespace quill {

using namespace matrix::controls;

namespace {

// The message box opens on this hint: a Preview left alone scrolls it, and the first press
// in the box or key typed into it takes it away, so that what is typed is the whole message.
const QString kMessageHint = QStringLiteral("Enter The Text To Scroll Here");

} // namespace

MatrixTextPane::MatrixTextPane(frmVeskoMatrix &editor, QWidget *parent)
    : QWidget(parent)
    , editor_(editor)
{
    // All three builders must have run before reset(), which touches controls made by each of
    // them.
    buildFont();
    buildColours();
    buildDirections();
}

void MatrixTextPane::buildFont()
{
    makeLabel(this, QStringLiteral("Enter The Text to Scroll Below"), QRect(8, 4, 300, 20))
        ->setObjectName(QStringLiteral("lblEnterText"));
    TxtMsg = makeBox(this, "TxtMsg", kMessageHint, QRect(8, 26, 424, 28));
    // Lets eventFilter() see presses and keys before the box does, which the clearing of the hint
    // depends on.
    TxtMsg->installEventFilter(this);
    makeLabel(this, QStringLiteral("Font Name :"), QRect(8, 64, 80, 24));
    TxtFont = makeBox(this, "TxtFont", QStringLiteral("Arial"), QRect(92, 64, 126, 24));
    CmdLblFont = makePush(this, "CmdLblFont", QStringLiteral("..."), QRect(220, 64, 28, 24));
    CmdLblFont->setToolTip(QStringLiteral("Choose the font"));
    connect(CmdLblFont, &QPushButton::clicked, this, &MatrixTextPane::CmdLblFont_Click);
    makeLabel(this, QStringLiteral("Font Size :"), QRect(252, 64, 70, 24));
    TxtSize = makeBox(this, "TxtSize", QStringLiteral("9"), QRect(326, 64, 40, 24));
    // The font boxes are the drawing font: a name or size typed in takes effect.
    const auto fontFromBoxes = [this] {
        drawingFont_.setFamily(TxtFont->text());
        const double size = basic::val(TxtSize->text());
        // Qt needs a point size above zero, so an empty box or a 0 keeps the size the font already
        // has.
        if (size > 0)
            drawingFont_.setPointSizeF(size);
        showFont();
    };
    // editingFinished comes on Return or when the box loses focus, not at each key, so a
    // half-typed font name is not applied. Setting the text from code does not emit it either.
    connect(TxtFont, &QLineEdit::editingFinished, this, fontFromBoxes);
    connect(TxtSize, &QLineEdit::editingFinished, this, fontFromBoxes);
    ChkNegrita = new QCheckBox(QStringLiteral("Bold"), this);
    ChkNegrita->setObjectName(QStringLiteral("ChkNegrita"));
    ChkNegrita->setGeometry(8, 96, 70, 24);
    ChkItalic = new QCheckBox(QStringLiteral("Italic"), this);
    ChkItalic->setObjectName(QStringLiteral("ChkItalic"));
    ChkItalic->setGeometry(84, 96, 70, 24);
    // clicked is not emitted by setChecked(), so reset() and the font dialog can set the boxes
    // without passing through here; they must change drawingFont_ themselves.
    connect(ChkNegrita, &QCheckBox::clicked, this, [this](bool on) {
        drawingFont_.setBold(on);
        showFont();
    });
    connect(ChkItalic, &QCheckBox::clicked, this, [this](bool on) {
        drawingFont_.setItalic(on);
        showFont();
    });
    CboConv = new QComboBox(this);
    CboConv->setObjectName(QStringLiteral("CboConv"));
    // The order must match matrix::TextCase, because buildTextFrames() casts the current index to
    // it.
    CboConv->addItems(
        {QStringLiteral("Text"), QStringLiteral("Mayus"), QStringLiteral("minus"), QStringLiteral("Proper")});
    CboConv->setGeometry(164, 96, 100, 24);
}

void MatrixTextPane::buildColours()
{
    makeLabel(this, QStringLiteral("Font Color :"), QRect(8, 130, 80, 24));
    PicColorIni = makePush(this, "PicColorIni", QString(), QRect(92, 130, 40, 24));
    makeLabel(this, QStringLiteral("Bg Color :"), QRect(150, 130, 70, 24));
    PicBackGroundColor = makePush(this, "PicBackGroundColor", QString(), QRect(224, 130, 40, 24));
    for (QPushButton *swatch : {PicColorIni, PicBackGroundColor})
        swatch->setToolTip(QStringLiteral("Selected Color.  Click to generate shades of color."));
    // The dialog starts from the present colour, and a cancelled one leaves colour and swatch
    // alone. The new colour is used when the frames are next built.
    connect(PicColorIni, &QPushButton::clicked, this, [this] {
        if (const auto c = dialogs().chooseColor(textColour_)) {
            textColour_ = *c;
            paintSwatch(PicColorIni, textColour_);
        }
    });
    connect(PicBackGroundColor, &QPushButton::clicked, this, [this] {
        if (const auto c = dialogs().chooseColor(textBackground_)) {
            textBackground_ = *c;
            paintSwatch(PicBackGroundColor, textBackground_);
        }
    });

    makeLabel(this, QStringLiteral("Offset :"), QRect(8, 164, 60, 24));
    HSOffset = new Slider(Qt::Horizontal, this);
    HSOffset->setObjectName(QStringLiteral("HSOffset"));
    HSOffset->setGeometry(72, 164, 200, 24);
    connect(HSOffset, &Slider::Scroll, &editor_, &frmVeskoMatrix::cmdPreview_Click);
}

void MatrixTextPane::buildDirections()
{
    makeLabel(this, QStringLiteral("Scroll Direction"), QRect(8, 200, 120, 24));
    cLeft = makeButton(this, "cLeft", QStringLiteral("\u2190"), QRect(8, 228, 40, 32));
    cUp = makeButton(this, "cUp", QStringLiteral("\u2191"), QRect(52, 228, 40, 32));
    cRight = makeButton(this, "cRight", QStringLiteral("\u2192"), QRect(96, 228, 40, 32));
    cDown = makeButton(this, "cDown", QStringLiteral("\u2193"), QRect(140, 228, 40, 32));
    cmdSwing = makeButton(this, "cmdSwing", QStringLiteral("Swing"), QRect(196, 228, 80, 32));
    connect(cLeft, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Left); });
    connect(cUp, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Up); });
    connect(
        cRight, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Right); });
    connect(cDown, &QPushButton::clicked, this, [this] { chooseTextDirection(matrix::TextDirection::Down); });
    // Swing is a switch of its own beside the four directions: it keeps its state when a direction
    // is chosen, and choosing it leaves the direction lit.
    connect(cmdSwing, &QPushButton::clicked, this, [this] {
        swing_ = !swing_;
        cmdSwing->setThemeColor(swing_ ? frmVeskoMatrix::kChosen : frmVeskoMatrix::kDirectionIdle);
    });
}

void MatrixTextPane::showFont()
{
    // The message is typed in the same font it will be drawn in. Any change to drawingFont_ has to
    // be followed by this call, or the box shows the old one.
    TxtMsg->setFont(drawingFont_);
}

void MatrixTextPane::reset()
{
    TxtFont->setText(QStringLiteral("Arial"));
    TxtSize->setText(QStringLiteral("9"));
    CboConv->setCurrentIndex(0);
    ChkNegrita->setChecked(false);
    ChkItalic->setChecked(false);
    drawingFont_ = QFont(QStringLiteral("Arial"));
    drawingFont_.setPointSizeF(7);
    showFont();
    // The offset is added to the line's top in the work picture, so -10 lifts the text ten pixels
    // and 10 lowers it by as many.
    HSOffset->setMinMax(-10, 10);
    HSOffset->setValueTo(0);
    textColour_ = 0;
    // Taken from the palette at the moment of the reset; a later change of palette does not alter
    // it.
    textBackground_ = toColourNumber(palette().color(QPalette::Base));
    paintSwatch(PicColorIni, textColour_);
    paintSwatch(PicBackGroundColor, textBackground_);
    // Stores Left and lights its button in one step. Unlike the picture options' chooser, this one
    // runs no preview, so it can be called during a reset.
    chooseTextDirection(matrix::TextDirection::Left);
    swing_ = false;
    cmdSwing->setThemeColor(frmVeskoMatrix::kDirectionIdle);
}

void MatrixTextPane::CmdLblFont_Click()
{
    // Preset with the boxes; a size box without a number keeps the drawing font's size.
    const double boxSize = basic::val(TxtSize->text());
    // The name and style come from the controls rather than from drawingFont_, so the dialog opens
    // on what the pane shows.
    const FontRequest preset {TxtFont->text(), boxSize > 0 ? boxSize : drawingFont_.pointSizeF(),
        ChkNegrita->isChecked(), ChkItalic->isChecked()};
    const std::optional<FontRequest> chosen = dialogs().chooseFont(preset);
    // A cancelled dialog changes nothing.
    if (!chosen)
        return;
    TxtFont->setText(chosen->family);
    if (chosen->pointSize > 0)
        TxtSize->setText(QString::number(chosen->pointSize));
    // Neither setText() nor setChecked() triggers the handlers of these controls, which is why the
    // drawing font is set separately below.
    ChkNegrita->setChecked(chosen->bold);
    ChkItalic->setChecked(chosen->italic);
    // A new font object, so attributes of the old one do not carry over; bold and italic are
    // therefore set again.
    drawingFont_ = QFont(chosen->family);
    if (chosen->pointSize > 0)
        drawingFont_.setPointSizeF(chosen->pointSize);
    drawingFont_.setBold(chosen->bold);
    drawingFont_.setItalic(chosen->italic);
    showFont();
}

void MatrixTextPane::chooseTextDirection(matrix::TextDirection direction)
{
    textDirection_ = direction;
    // Compares each button's direction with the chosen one, so exactly one of the four is lit.
    const auto lit = [direction](matrix::TextDirection d) {
        return d == direction ? frmVeskoMatrix::kChosen : frmVeskoMatrix::kDirectionIdle;
    };
    cLeft->setThemeColor(lit(matrix::TextDirection::Left));
    cRight->setThemeColor(lit(matrix::TextDirection::Right));
    cUp->setThemeColor(lit(matrix::TextDirection::Up));
    cDown->setThemeColor(lit(matrix::TextDirection::Down));
}

bool MatrixTextPane::eventFilter(QObject *watched, QEvent *event)
{
    // The comparison with the hint makes this work without a flag: once the text differs, presses
    // and keys leave it alone. After a press has cleared the box, an empty message is what gets
    // built until something is typed.
    if (watched == TxtMsg && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        && TxtMsg->text() == kMessageHint)
        TxtMsg->clear();
    // The event is passed on after the clearing, so the first key typed lands in the emptied box
    // instead of being lost.
    return QWidget::eventFilter(watched, event);
}

// Changes no state, so it can be called again for another matrix size. The hint is treated like
// any other message while it stands in the box.
std::shared_ptr<ClsMatrix> MatrixTextPane::buildTextFrames(int32_t width, int32_t height) const
{
    // The case is changed before the drawing because capitals and small letters differ in width,
    // and the work picture is sized from the text it receives.
    const QString message = matrix::convertCase(TxtMsg->text(), matrix::TextCase(CboConv->currentIndex()));
    // With a height of 16 and a slider value of 3, the top of the line lies at y = 19 of the 48
    // rows in the work picture.
    const matrix::Raster work = matrix::drawTextWork(
        message, drawingFont_, textColour_, textBackground_, width, height, HSOffset->Value());
    // Direction and swing matter only at this step; the work picture is the same for all of them.
    return matrix::buildTextFrames(work, width, height, textDirection_, swing_);
}

} // namespace quill

/*
 * Keeps the matrix editor's gradient pointers and turns them into pictures or frames. Colour
 * passes through the three sliders: a sample, a dialog choice or a typed number moves them, and
 * their handler updates the swatch, the editor's paint colour and, unless bolSkipExample is set,
 * the selected pointer. Sampling sets that flag, so the pointer waits for the release that commits
 * the colour. The chosen generator draws into the editor's PicFrom or textFrames, and choosing one
 * also runs the editor's preview.
 */
#include "effects/matrix/MatrixColourPane.h"

#include "effects/matrix/MatrixEditorControls.h"
#include "effects/matrix/MatrixPictureOptions.h"
#include "effects/matrix/MatrixPictures.h"
#include "effects/matrix/PointerStrip.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "effects/matrix/model/ColourFrames.h"
#include "platform/DragStart.h"
#include "platform/model/DialogService.h"
#include "platform/model/ScreenSample.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <cmath>

namespace quill {

using namespace matrix::controls;

namespace {

// The swatch is sampled where the pointer rests on it, so all of it shows the colour: no
// border whose pixel a hover would take.
void paintSamplingSwatch(QPushButton *swatch, int32_t colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(fromColourNumber(colour).name()));
}

} // namespace

MatrixColourPane::MatrixColourPane(frmVeskoMatrix &editor, QWidget *parent)
    : QWidget(parent)
    , editor_(editor)
{
    buildPointers();
    buildSliders();
    buildPalettes();
    buildGenerators();
}

void MatrixColourPane::buildPointers()
{
    fraPointer = new matrix::PointerStrip(*this, this);
    fraPointer->setGeometry(0, 0, px(4360 + 200), 34);
    picGradient = makeLabel(this, QString(), QRect(px(360), 36, px(4000), 14));
    picGradient->setObjectName(QStringLiteral("picGradient"));
    cboPointers = new QComboBox(this);
    cboPointers->setObjectName(QStringLiteral("cboPointers"));
    for (int i = 1; i <= 25; ++i)
        cboPointers->addItem(QString::number(i));
    cboPointers->setEditable(true);
    cboPointers->setGeometry(px(4360 + 260), 4, 56, 24);
    // The count box takes digits only (and the keys that edit it); a click into it selects
    // its whole text. The list box takes the focus for its line: it hears the focus arrive.
    cboPointers->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cboPointers));
    cboPointers->lineEdit()->installEventFilter(this);
    cboPointers->installEventFilter(this);
    connect(cboPointers, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // A count outside 1 to 25 marks nothing new.
        const int32_t n = int32_t(basic::val(text));
        // The text is read at each keystroke: typing 18 marks 1 guide and then 18, while typing 30
        // marks 3 and stays there, since 30 is out of range.
        if (n >= 1 && n <= 25) {
            intSnapCount = n;
            fraPointer->setGuides(n);
        }
    });
}

void MatrixColourPane::buildSliders()
{
    const char *sliderNames[] = {"hscrColor0", "hscrColor1", "hscrColor2"};
    const char *boxNames[] = {"txtColorDec0", "txtColorDec1", "txtColorDec2"};
    const QString captions[] = {QStringLiteral("R :"), QStringLiteral("G :"), QStringLiteral("B :")};
    for (size_t i = 0; i < 3; ++i) {
        const int y = 58 + int(i) * 26;
        makeLabel(this, captions[i], QRect(0, y, 24, 22));
        hscrColor[i] = new QScrollBar(Qt::Horizontal, this);
        hscrColor[i]->setObjectName(QLatin1String(sliderNames[i]));
        hscrColor[i]->setRange(0, 255);
        // Set before the handler below is connected: the handler paints PicColorPicker, which is
        // made only after this loop.
        hscrColor[i]->setValue(255);
        hscrColor[i]->setGeometry(26, y, 200, 20);
        txtColorDec[i] = makeBox(this, boxNames[i], QStringLiteral("255"), QRect(230, y, 44, 22));
        txtColorDec[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtColorDec[i]));
        txtColorDec[i]->installEventFilter(this);
        // One handler serves the three channels. It builds the colour from all three sliders, so
        // moving one keeps the other two as they stand.
        connect(hscrColor[i], &QScrollBar::valueChanged, this, [this, i](int v) {
            const QSignalBlocker quiet(txtColorDec[i]);
            txtColorDec[i]->setText(QString::number(v));
            const int32_t colour
                = matrix::rgb(hscrColor[0]->value(), hscrColor[1]->value(), hscrColor[2]->value());
            paintSamplingSwatch(PicColorPicker, colour);
            editor_.matrixPaintColor = colour;
            // intSelPointer counts from 1, so the list index is one less. With 0 nothing is
            // selected, and a negative number becomes a huge one in the cast and fails the range
            // test too.
            const size_t k = size_t(intSelPointer);
            // While a colour is being sampled, the swatch and the paint colour follow it but the
            // pointer keeps its own; applySwatchToPointer hands it over later.
            if (!bolSkipExample && k >= 1 && k <= gradientPointers.size()) {
                gradientPointers[k - 1].colour = colour;
                fraPointer->update();
                PaintExamples();
            }
        });
        // textEdited comes from typing only, so the text the slider handler writes does not come
        // back here. The box is corrected directly as well, because a slider already at its end
        // emits no change that would rewrite it: with the slider at 255, typing 300 would
        // otherwise stay in the box.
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
    PicColorPicker = makePush(this, "PicColorPicker", QString(), QRect(282, 58, 46, 72));
    PicColorPicker->setToolTip(
        QStringLiteral("Click for the colour dialog; press and drag to take a colour from the screen."));
    paintSamplingSwatch(PicColorPicker, editor_.matrixPaintColor);
    // Moves without a button sample too.
    PicColorPicker->setMouseTracking(true);
    PicColorPicker->installEventFilter(this);
    // On a mouse click the event filter sees the release before the button reports the click, so
    // bolSkipExample is off by now and the dialog's colour reaches the selected pointer through
    // the sliders.
    connect(PicColorPicker, &QPushButton::clicked, this, [this] {
        if (const auto c = dialogs().chooseColor(editor_.matrixPaintColor))
            setSliderColour(*c);
    });
}

void MatrixColourPane::buildPalettes()
{
    picExample = makeLabel(this, QString(), QRect(336, 58, 100, 110));
    picExample->setObjectName(QStringLiteral("picExample"));
    picExample->setToolTip(QStringLiteral("Drag to the left box to add to custom"));
    picExample->installEventFilter(this);
    // The palette box stays empty until the Image pane's button paints the palette
    // picture into it (the window's set-up presses that button).
    pctColorPalette = makeLabel(this, QString(), QRect(0, 204, 400, 29));
    pctColorPalette->setObjectName(QStringLiteral("pctColorPalette"));
    pctColorPalette->setToolTip(QStringLiteral("Press and drag to take a colour"));
    pctColorPalette->setCursor(Qt::CrossCursor);
    pctColorPalette->installEventFilter(this);
    imgColorPalette = makeLabel(this, QString(), QRect(0, 238, 400, 29));
    imgColorPalette->setObjectName(QStringLiteral("imgColorPalette"));
    imgColorPalette->setPixmap(QPixmap::fromImage(huePalette()));
    imgColorPalette->setToolTip(QStringLiteral("Move over it to take a colour"));
    imgColorPalette->setCursor(Qt::CrossCursor);
    imgColorPalette->setMouseTracking(true);
    imgColorPalette->installEventFilter(this);
}

void MatrixColourPane::buildGenerators()
{
    cmdOption = makeButton(this, "cmdOption", QStringLiteral("Gradient"), QRect(0, 142, 100, 26));
    cmdCircle = makeButton(this, "cmdCircle", QStringLiteral("Circle Effect"), QRect(104, 142, 110, 26));
    cmdStepColor = makeButton(this, "cmdStepColor", QStringLiteral("Color Step"), QRect(218, 142, 110, 26));
    connect(
        cmdOption, &QPushButton::clicked, this, [this] { chooseColourGenerator(ColourGenerator::Gradient); });
    connect(
        cmdCircle, &QPushButton::clicked, this, [this] { chooseColourGenerator(ColourGenerator::Circle); });
    connect(cmdStepColor, &QPushButton::clicked, this,
        [this] { chooseColourGenerator(ColourGenerator::ColorStep); });

    // The box's text gives the spin box its first value, and this happens before the handlers
    // below are connected, so building the pane draws nothing and runs no preview. From then on
    // the handlers carry the value the other way, from spin box to text box.
    const auto upDown = [this](const char *name, QLineEdit *box, int x, int max, int step) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, max);
        s->setSingleStep(step);
        s->setValue(int(basic::val(box->text())));
        s->setGeometry(x, 172, 56, 24);
        return s;
    };
    makeLabel(this, QStringLiteral("Angle"), QRect(0, 172, 40, 24));
    txtGradAngle = makeBox(this, "txtGradAngle", QStringLiteral("0"), QRect(40, 172, 40, 24));
    upDownAngle = upDown("upDownAngle", txtGradAngle, 82, 360, 45);
    makeLabel(this, QStringLiteral("Offset"), QRect(146, 172, 44, 24));
    txtOffset = makeBox(this, "txtOffset", QStringLiteral("0"), QRect(190, 172, 36, 24));
    upDownOffset = upDown("upDownOffset", txtOffset, 228, 360, 1);
    txtOffset2 = makeBox(this, "txtOffset2", QStringLiteral("1"), QRect(290, 172, 36, 24));
    upDownOffset2 = upDown("upDownOffset2", txtOffset2, 328, 360, 1);
    connect(upDownAngle, &QSpinBox::valueChanged, this, [this](int v) {
        txtGradAngle->setText(QString::number(v));
        chooseColourGenerator(ColourGenerator::Gradient);
    });
    // Unlike the angle, the two offsets do not choose a generator: they build the Color Step
    // frames and preview them, while generator_ and the button colours stay as they were.
    connect(upDownOffset, &QSpinBox::valueChanged, this, [this](int v) {
        txtOffset->setText(QString::number(v));
        makeColourStepFrames();
    });
    connect(upDownOffset2, &QSpinBox::valueChanged, this, [this](int v) {
        txtOffset2->setText(QString::number(v));
        makeColourStepFrames();
    });
}

// Puts the pane back to its starting pointers, selection and generator. The pointers come first,
// because PaintExamples at the end draws from them.
void MatrixColourPane::reset()
{
    gradientPointers.clear();
    circleGradientPointers.clear();
    NewPointer(255, 2);
    NewPointer(65280, 50);
    NewPointer(16711680, 98);
    // This entry ends the list, and deletePointer refuses the last entry, so it stays when the
    // three before it are deleted.
    NewPointer(0, -1);
    intSelPointer = 1;
    circleOffset = 0;
    cboPointers->setCurrentText(QStringLiteral("20"));
    // The combo box signals only when its text changes, so a box that already reads 20 would not
    // set the guides through its handler.
    fraPointer->setGuides(20);
    // Set directly and not through chooseColourGenerator, which would draw into the editor's
    // picture and run the preview. drawn_ stays false until drawChosenGenerator has run.
    generator_ = ColourGenerator::Gradient;
    drawn_ = false;
    cmdOption->setThemeColor(frmVeskoMatrix::kChosen);
    cmdCircle->setThemeColor(frmVeskoMatrix::kGeneratorIdle);
    cmdStepColor->setThemeColor(frmVeskoMatrix::kGeneratorIdle);
    PaintExamples();
}

void MatrixColourPane::matrixResized(int32_t cells)
{
    // The spin box pulls a value above the new maximum down to it, and that change rebuilds the
    // Color Step frames and runs the preview: an offset of 100 becomes 64 when the matrix shrinks
    // to 64 cells.
    upDownOffset->setMaximum(cells);
}

void MatrixColourPane::showPaletteInBox()
{
    // Scaled to exactly the box's size, whatever the proportions, because samplingEvent uses a
    // position in the box as a pixel position in its picture. The fast transformation picks
    // existing pixels and does not blend neighbours.
    pctColorPalette->setPixmap(imgColorPalette->pixmap().scaled(
        pctColorPalette->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Returning true keeps an event from the widget it was meant for. The sampling widgets and the
// example have handlers of their own; the count box and the three colour boxes share the key
// filter and the selection on focus below.
bool MatrixColourPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PicColorPicker || watched == pctColorPalette || watched == imgColorPalette)
        return samplingEvent(watched, event);
    if (watched == picExample)
        return exampleEvent(event);
    const bool numberBox = watched == cboPointers || watched == cboPointers->lineEdit()
        || std::find(txtColorDec.begin(), txtColorDec.end(), watched) != txtColorDec.end();
    if (numberBox && event->type() == QEvent::KeyPress) {
        // Of the keys that type, digits and backspace only; the others (Return, which
        // would add the text to the count's list, included) are dropped before they reach
        // the box, which keeps its selection. Keys that type nothing, Delete and the focus
        // keys go on.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Backspace, Delete and the Tab keys can carry a control character as their text, so they
        // are let through by key. A "7" passes by its character; "a", "-" and the "\r" of Return
        // do not.
        const bool passes = typed.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
            || (typed.size() == 1 && typed.front() >= QLatin1Char('0') && typed.front() <= QLatin1Char('9'));
        return !passes;
    }
    if (numberBox && event->type() == QEvent::FocusIn) {
        QLineEdit *box
            = watched == cboPointers ? cboPointers->lineEdit() : qobject_cast<QLineEdit *>(watched);
        // After the click that gave the focus has placed the text cursor.
        if (box)
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// Refreshes the strip only. The caller paints the examples when its list is complete, so reset
// adds four pointers and paints once.
void MatrixColourPane::NewPointer(int32_t colour, float place)
{
    gradientPointers.push_back({colour, place});
    // The circle's working list is kept at the same length as the pointers, since
    // stepCircleGradient hands over both together.
    circleGradientPointers.resize(gradientPointers.size());
    fraPointer->update();
}

// Removes the pointer at index, counted from 1. The last entry cannot go: of four, 1 to 3 are
// accepted and 4 is refused, so the list is never emptied from here.
void MatrixColourPane::deletePointer(int32_t index)
{
    if (index < 1 || index >= int32_t(gradientPointers.size()))
        return;
    gradientPointers.erase(gradientPointers.begin() + (index - 1));
    circleGradientPointers.resize(gradientPointers.size());
    // The selection moves to the last entry left, whichever pointer was selected before: deleting
    // one of four selects number 3.
    intSelPointer = int32_t(gradientPointers.size());
    fraPointer->pointerRemoved(index);
    PaintExamples();
}

// The strip shows the gradient at angle 0, left to right along the pointers, whatever the angle
// box says; only the example follows that box. A side of at least 1 keeps the strip's raster from
// being empty.
void MatrixColourPane::PaintExamples()
{
    matrix::Raster strip(std::max(1, picGradient->width()), std::max(1, picGradient->height()));
    matrix::drawGradient(strip, gradientPointers, matrix::GradientStyle::Linear, 0, 0, 0);
    picGradient->setPixmap(QPixmap::fromImage(matrix::toImage(strip)));
    paintExample();
}

void MatrixColourPane::paintExample()
{
    // The slider handler leads here, and the sliders are built before this label and the angle
    // box, so both are tested before use.
    if (!picExample)
        return;
    matrix::Raster example(picExample->width(), picExample->height());
    matrix::drawGradient(example, gradientPointers, matrix::GradientStyle::Linear,
        float(basic::val(txtGradAngle ? txtGradAngle->text() : QString())), 0, 0);
    QPixmap shown = QPixmap::fromImage(matrix::toImage(example));
    // The gradient is drawn afresh at each call, so the line of the previous mouse move leaves no
    // trace under the new one.
    if (angleShown_) {
        QPainter line(&shown);
        line.setPen(QPen(Qt::white, 2));
        line.drawLine(angleStart_, angleEnd_);
    }
    picExample->setPixmap(shown);
}

// Columns carry the hue and rows the saturation, from white at the top to the full colour at the
// bottom. At a width of 400, x = 0 gives 360 % 360 = 0, x = 200 gives 180 and x = 399 gives 360 -
// 359 = 1.
QImage MatrixColourPane::huePalette(int width, int height)
{
    QImage palette(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // Red, magenta, blue, cyan, green, yellow, red: the hue wheel turned backwards.
        const int hue = (360 - (360 * x) / width) % 360;
        for (int y = 0; y < height; ++y) {
            // A single row would mean dividing by zero, so it takes full saturation. With 29 rows,
            // row 14 gives 255 * 14 / 28 = 127.
            const int saturation = height > 1 ? (255 * y) / (height - 1) : 255;
            palette.setPixelColor(x, y, QColor::fromHsv(hue, saturation, 255));
        }
    }
    return palette;
}

// A negative number stands for no colour: the sliders, the swatch and the flag are then left as
// they were.
void MatrixColourPane::sampleColour(int32_t colour)
{
    if (colour < 0)
        return;
    // Must be set before the sliders move, because their handler reads it to decide whether the
    // selected pointer changes. It stays set until a release in samplingEvent clears it.
    bolSkipExample = true;
    setSliderColour(colour);
}

// Commits the colour that sampling left in the editor's paint colour. Without a valid selection no
// pointer changes, and the examples are only painted again.
void MatrixColourPane::applySwatchToPointer()
{
    const size_t k = size_t(intSelPointer);
    if (k >= 1 && k <= gradientPointers.size()) {
        gradientPointers[k - 1].colour = editor_.matrixPaintColor;
        fraPointer->update();
    }
    PaintExamples();
}

// Handles the mouse for the swatch and both palettes, and returns whether the event stops here.
// Both palettes keep their mouse events; the swatch passes them on, since the button needs its
// press and release to make a click.
bool MatrixColourPane::samplingEvent(QObject *watched, QEvent *event)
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
            // The position is tested against the picture as well as the label, because the two
            // need not be the same size and a pixel outside the picture has no colour to read.
            if (hues.rect().contains(local)) {
                bolSkipExample = true;
                sampleColour(toColourNumber(hues.pixelColor(local)));
            }
        }
        return true;
    }
    auto *w = static_cast<QWidget *>(watched);
    const bool palette = watched == pctColorPalette;
    if (type == QEvent::MouseButtonPress) {
        // The picking cursor while the colour is taken; the press holds the mouse, so the
        // drag may go anywhere on the screen.
        bolSkipExample = true;
        w->setCursor(Qt::CrossCursor);
    } else if (type == QEvent::MouseMove && palette) {
        // The palette box samples only while the left button is held: its own picture
        // under it, the screen beyond it.
        w->setCursor(Qt::CrossCursor);
        const QPoint local = m->position().toPoint();
        if (m->buttons() & Qt::LeftButton) {
            // Before showPaletteInBox has run the box holds no picture, so this image is empty and
            // contains no point; the colour then comes from the screen even inside the box.
            const QImage hues = pctColorPalette->pixmap().toImage();
            if (pctColorPalette->rect().contains(local) && hues.rect().contains(local))
                sampleColour(toColourNumber(hues.pixelColor(local)));
            else
                sampleColour(screenSample().colourAt(m->globalPosition().toPoint()));
        }
    } else if (type == QEvent::MouseMove) {
        // The swatch samples every move: held after a press, wherever the pointer went on
        // the screen; without a press, the swatch under it.
        bolSkipExample = true;
        w->setCursor(Qt::CrossCursor);
        sampleColour(screenSample().colourAt(m->globalPosition().toPoint()));
    } else if (type == QEvent::MouseButtonRelease) {
        if (palette)
            w->setCursor(Qt::CrossCursor);
        else
            w->unsetCursor();
        // Cleared whichever button was released, so the slider handler may change the pointer
        // again, but only the left button commits the sampled colour.
        bolSkipExample = false;
        if (m->button() == Qt::LeftButton)
            applySwatchToPointer();
    }
    // The swatch goes on to its click (the colour dialog) as a button does.
    return palette;
}

// Tells two gestures apart by their press: a line that sets the gradient's angle, or a drag of the
// example. angleHeld_ and exampleDragArmed_ are not set together. angleShown_ comes on with the
// first move, so a Shift click without a move leaves the angle alone.
bool MatrixColourPane::exampleEvent(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *m = static_cast<QMouseEvent *>(event);
    const QPoint at = m->position().toPoint();
    // Compared for equality, so Shift together with Ctrl starts a drag and not the line.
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
        // Worked out before the flags it reads are cleared. A line that ends where it began has no
        // direction and counts as not drawn.
        const bool drawn = angleHeld_ && angleShown_ && angleEnd_ != angleStart_;
        angleHeld_ = false;
        angleShown_ = false;
        exampleDragArmed_ = false;
        if (drawn && m->button() == Qt::LeftButton) {
            // The line's direction becomes the gradient's angle, counted as the gradient
            // counts it: 0 runs left to right, 90 top to bottom.
            const double degrees
                = std::atan2(double(angleEnd_.y() - angleStart_.y()), double(angleEnd_.x() - angleStart_.x()))
                * 180.0 / M_PI;
            // y grows downwards, so a line straight down gives 90 and one straight up gives -90 +
            // 360 = 270. A slight upward slant of -0.3 becomes 359.7, rounds to 360 and wraps to
            // 0.
            const int angle = int(basic::roundHalfEven(degrees < 0 ? degrees + 360 : degrees)) % 360;
            // A spin box that already holds this angle would emit no change, so the gradient is
            // then chosen directly.
            if (upDownAngle->value() != angle)
                upDownAngle->setValue(angle); // its change draws the gradient
            else
                chooseColourGenerator(ColourGenerator::Gradient);
        }
        // angleShown_ is off by now, so this takes the drawn line off the example.
        PaintExamples();
    }
    return true;
}

void MatrixColourPane::startExampleDrag()
{
    // Offered for copying only, in a format of the desk's own: no control of the editor
    // takes it (the number and text boxes take text, the libraries files), so it changes
    // nothing wherever it is let go.
    auto data = std::make_unique<QMimeData>();
    data->setData(QLatin1String(kExampleDragFormat), QByteArrayLiteral("99"));
    dragStart().start(picExample, std::move(data), Qt::CopyAction);
    PaintExamples();
}

// Each slider that really moves runs the handler once, so mixed colours appear on the way: from
// 255, 255, 255 to 0, 255, 0 the swatch first shows 0, 255, 255. The last change leaves the full
// colour; if no channel differs, the handler does not run at all.
void MatrixColourPane::setSliderColour(int32_t colour)
{
    const matrix::Channels ch = matrix::longToRGB(colour);
    hscrColor[0]->setValue(ch.red);
    hscrColor[1]->setValue(ch.green);
    hscrColor[2]->setValue(ch.blue);
}

void MatrixColourPane::chooseColourGenerator(ColourGenerator generator)
{
    generator_ = generator;
    cmdOption->setThemeColor(
        generator == ColourGenerator::Gradient ? frmVeskoMatrix::kChosen : frmVeskoMatrix::kGeneratorIdle);
    cmdCircle->setThemeColor(
        generator == ColourGenerator::Circle ? frmVeskoMatrix::kChosen : frmVeskoMatrix::kGeneratorIdle);
    cmdStepColor->setThemeColor(
        generator == ColourGenerator::ColorStep ? frmVeskoMatrix::kChosen : frmVeskoMatrix::kGeneratorIdle);
    // Drawn first, so that the preview starts with the new picture or frames in place.
    drawChosenGenerator();
    editor_.cmdPreview_Click();
}

// Draws with the generator chosen last and leaves the preview to the caller. Gradient and Circle
// work on PicFrom, Color Step on the editor's textFrames, so Color Step leaves PicFrom as it was.
void MatrixColourPane::drawChosenGenerator()
{
    matrix::Raster &source = editor_.PicFrom;
    const int32_t w = editor_.editorMatrix.Width();
    const int32_t h = editor_.editorMatrix.Height();
    switch (generator_) {
    case ColourGenerator::Gradient: {
        // Twice the matrix in both directions, whatever size the picture had: a matrix of 16 by 8
        // gets a picture of 32 by 16.
        source.resize(2 * w, 2 * h, 0);
        const QString fault = matrix::drawGradient(source, gradientPointers, matrix::GradientStyle::Linear,
            float(basic::val(txtGradAngle->text())), 0, 0);
        if (!fault.isEmpty())
            dialogs().messageBox(fault);
        break;
    }
    case ColourGenerator::Circle:
        // Only an empty picture is sized here. The circle works on the one PicFrom already holds,
        // so that picture keeps its size.
        if (source.isEmpty())
            source.resize(2 * w, 2 * h, 0);
        stepCircleGradient();
        break;
    case ColourGenerator::ColorStep:
        buildColourStepFrames();
        break;
    }
    drawn_ = true;
}

// The working list and circleOffset stay in the pane between calls, and reset starts both over. A
// result of 0 or less leaves the frame count in its box unchanged.
void MatrixColourPane::stepCircleGradient()
{
    const int32_t m
        = matrix::stepCircleGradient(editor_.PicFrom, gradientPointers, circleGradientPointers, circleOffset);
    if (m > 0)
        editor_.frmRotateandScroll->TxtNroFrames->setText(QString::number(m));
}

void MatrixColourPane::makeColourStepFrames()
{
    buildColourStepFrames();
    editor_.cmdPreview_Click();
}

// Takes the pointers' colours in list order, without their places, so the last entry counts as
// well: after reset the colours are 255, 65280, 16711680 and 0. The result replaces the editor's
// earlier frames.
void MatrixColourPane::buildColourStepFrames()
{
    std::vector<int32_t> colours;
    colours.reserve(gradientPointers.size());
    for (const matrix::GradientPointer &g : gradientPointers)
        colours.push_back(g.colour);
    editor_.textFrames = matrix::buildColourStepFrames(colours, editor_.editorMatrix.Width(),
        editor_.editorMatrix.Height(), upDownOffset->value(), basic::val(txtOffset2->text()));
}

} // namespace quill

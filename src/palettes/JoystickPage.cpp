/*
 * Shows the selected fixtures as markers on a pan and tilt pad and turns drags, arrow presses and
 * buttons into calls that move them. The pad forwards its mouse events in twips to the page; a
 * drag goes through dragTo to the desk, and loadAllSelectedFixturePositions places the markers
 * from the output levels again, on the output clock as well as after a resize. The marker list,
 * draggedFixture and draggedMarker are shared by refresh, hit test and drag. Button colours and
 * the fan caption hold state that the nudge code reads back, so they are more than looks.
 */
#include "palettes/JoystickPage.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskSelection.h"
#include "effects/shapes/model/PrecalculatedShapes.h"
#include "engine/model/OutputClock.h"
#include "palettes/PaletteButton.h"
#include "palettes/PresetButtonControls.h"
#include "palettes/model/PalettePanel.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/WidgetColours.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"

#include <QCursor>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>
#include <tuple>
#include <utility>

namespace quill {

using palettemotion::Nudge;

namespace {

// Design sizes of the page's controls, twips.
constexpr int32_t kSliderHeight = 300;
constexpr int32_t kMoveFrameWidth = 1350;
constexpr int32_t kMoveFrameHeight = 2130;
constexpr int32_t kShapeFrameWidth = 2145;
constexpr int32_t kLockHeight = 255;
constexpr int32_t kFlipTop = 3060;
constexpr int32_t kFlipWidth = 1320;
constexpr int32_t kFlipHeight = 615;
// The shape frame's own rows above the flip: the shape menu, then the three boxes of
// Total Steps, Step Shift and Fixture Offset, each with its up-down.
constexpr int32_t kShapeMargin = 60;
constexpr int32_t kShapeMenuHeight = 420;
constexpr int32_t kShapeRowsTop = 600;
constexpr int32_t kShapeRowHeight = 300;
constexpr int32_t kShapeRowGap = 60;
constexpr int32_t kShapeBoxWidth = 450;
constexpr int32_t kShapeArrowsWidth = 255;
constexpr int32_t kShapeBoxBack = 0x404040;
constexpr int32_t kShapeRowsBottom = kShapeRowsTop + 3 * kShapeRowHeight + 2 * kShapeRowGap + kShapeMargin;
// Under the boxes: the five shape pictures in a row, then "Apply Offset" and "Apply
// Rotation", then the flip.
constexpr int32_t kShapePicturesTop = kShapeRowsBottom;
constexpr int32_t kShapePictureGap = 30;
// Five pictures and four gaps fill the frame between its margins: (2145 - 120 - 120) / 5 = 381
// twips.
constexpr int32_t kShapePictureSide = (kShapeFrameWidth - 2 * kShapeMargin - 4 * kShapePictureGap) / 5;
// The rows above end at 600 + 900 + 120 + 60 = 1680, so this is 1680 + 381 + 60 = 2121. The
// buttons then end at 2121 + 660 + 120 = 2901 and the smallest pad is 2901 + 615 = 3516. A changed
// row height moves all of these, and the page's minimum size with them.
constexpr int32_t kApplyTop = kShapePicturesTop + kShapePictureSide + kShapeMargin;
constexpr int32_t kApplyHeight = 330;
// The two shortcuts one above the other, each the frame's width, so their captions fit.
constexpr int32_t kApplyBottom = kApplyTop + 2 * kApplyHeight + 2 * kShapeMargin;
constexpr int kMostShapeSteps = shapes::kMostMovingSteps;
// The shape frame is as high as the pad: the pad is never smaller than the frame's rows.
constexpr int32_t kMinimumPad = kApplyBottom + kFlipHeight;
// Under the pad: the width slider, then the read-outs and under them the locks.
constexpr int32_t kBelowPad = kSliderHeight + kLockHeight;
// The shape pictures are drawn from this many steps of each shape.
constexpr int32_t kShapePictureSteps = 40;
// A press within this many twips right of and below a marker's top left grabs it.
constexpr int32_t kMarkerHit = 250;
constexpr int32_t kCrossMargin = 50;

int32_t nearest(double v)
{
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

int buttonCode(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

// The buttons held during a move as a bit mask, left and right together 3, so the move handler
// tests with & where the press handler compares with ==.
int buttonsCode(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// The arrows act on the press and the release of any mouse button; a push button's own
// signals only come for the left one.
class AnyButtonFilter final : public QObject {
public:
    // The page passes the watched arrow as parent, so the filter is deleted with it and the
    // handler cannot outlive the button it captured.
    AnyButtonFilter(QObject *parent, std::function<void(bool pressed)> handler)
        : QObject(parent)
        , handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            handler_(true);
        else if (event->type() == QEvent::MouseButtonRelease)
            handler_(false);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> handler_;
};

} // namespace

// The side of the square pad that the window's size allows. Width 15000 is cut to a multiple of
// 256, 14848, and less two sliders gives 14248; a height of 11000 leaves 8952, which is smaller,
// so the side becomes 8952 - 600 = 8352. A small window can give a negative side;
// layoutJoystickPage raises it to the minimum pad.
int32_t joystickPadSide(int32_t w, int32_t h, int32_t sliderHeight)
{
    const int32_t a = w - w % 256;
    int32_t side = a - 2 * sliderHeight;
    if (h - 2048 < side)
        side = (h - 2048) - 2 * sliderHeight;
    return side;
}

// All lengths are twips. The pad is centred in the whole window, while the rectangles returned are
// relative to the page, so pageTop is taken off the pad's top and everything else is placed from
// the pad's left, top and side. A pageHeight of 0 or less means the page reaches to the window's
// end.
JoystickPageLayout layoutJoystickPage(int32_t w, int32_t h, int32_t labelWidth, int32_t labelHeight,
    int32_t nameWidth, int32_t pageTop, int32_t pageHeight)
{
    JoystickPageLayout l;
    const int32_t s = kSliderHeight;
    if (pageHeight <= 0)
        pageHeight = h - pageTop;
    // The nudge frame on the left and the shape frame with the slider on the right must
    // stay in the window; the read-outs and locks under the pad, centred in the window,
    // must stay above the page's end, and its top below the page's top.
    const int32_t widest = w - 2 * (s + kShapeFrameWidth);
    const int32_t below = kBelowPad + labelHeight;
    // The pad's lower edge in the window is h / 2 + p / 2, and that plus the part below must not
    // pass pageTop + pageHeight; solved for p, this is the result. With h 11000, pageTop 1000,
    // pageHeight 10000 and a label height of 240, below is 795, lowest 9410 and highest 9000.
    const int32_t lowest = 2 * (pageHeight + pageTop - below) - h;
    const int32_t highest = h - 2 * pageTop;
    // The smallest limit counts, but the rows of the shape frame come first: in a window that is
    // too small the pad keeps 3516 twips and the limits above give way.
    const int32_t p = std::max(kMinimumPad, std::min({joystickPadSide(w, h, s), widest, lowest, highest}));
    l.padSide = p;
    const int32_t left = std::max(0, nearest(w / 2.0 - p / 2.0));
    const int32_t top = std::max(0, nearest(h / 2.0 - p / 2.0) - pageTop);
    l.pad = QRect(left, top, p, p);
    l.sizeX = QRect(left, top + p, p, s);
    l.sizeY = QRect(left + p, top, s, p);
    const int32_t labelTop = top + p + s;
    // The read-outs are centred on the pad's two lower corners, so each reaches half its width
    // under the pad and the name between them gets what is left.
    l.lblPan = QRect(nearest(left - labelWidth / 2.0), labelTop, labelWidth, labelHeight);
    l.lblTilt = QRect(nearest(left + p - labelWidth / 2.0), labelTop, labelWidth, labelHeight);
    l.cLockPan = QRect(l.lblPan.left() - 100, labelTop + labelHeight, labelWidth + 200, kLockHeight);
    l.cLockTilt = QRect(l.lblTilt.left() - 100, labelTop + labelHeight, labelWidth + 200, kLockHeight);
    // The name stands between the two read-outs, in their row, so it covers no slider.
    const int32_t room = std::max(0, p - labelWidth - 2 * 60);
    // With the smallest pad and labels of 1185 twips the room is 3516 - 1185 - 120 = 2211, so a
    // name of 1755 keeps its width; with no room the width is 0 and layoutPage hides the label.
    const int32_t nw = std::min(nameWidth, room);
    l.lblFixtureName = QRect(nearest(left + p / 2.0 - nw / 2.0), labelTop, nw, labelHeight);
    l.frmShapeGenrator = QRect(left + p + s, top, kShapeFrameWidth, p);
    l.frmMove = QRect(left - kMoveFrameWidth, nearest(top + p / 2.0 - kMoveFrameHeight / 2.0),
        kMoveFrameWidth, kMoveFrameHeight);
    return l;
}

// The right side needs the slider and the shape frame, 2445 twips, and a centred pad has the same
// room on its left: 2 x 2445 + 3516 = 8406 wide. That left room also holds the nudge frame of
// 1350. A label height of 240 gives 3516 + 555 + 240 = 4311 high.
QSize joystickPageMinimum(int32_t labelHeight)
{
    return {2 * (kSliderHeight + kShapeFrameWidth) + kMinimumPad, kMinimumPad + kBelowPad + labelHeight};
}

// ---- the pad ----

JoystickPad::JoystickPad(JoystickPage &page, QWidget *parent)
    : QFrame(parent)
    , page_(page)
{
    setObjectName(QStringLiteral("frmJoystick"));
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Right Click On Cross to Move the Movements Center"));
    // Moves must arrive with no button held too, since hovering shows a marker's fixture name and
    // highlights the fixture.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintPad has to cover the whole pad
    // itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool JoystickPad::event(QEvent *event)
{
    // The tip depends on the place under the pointer, so it is asked for each time; returning here
    // keeps QFrame from showing the pad's fixed text instead.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(),
            page_.toolTipAt(twips::fromPixels(help->pos().x()), twips::fromPixels(help->pos().y())), this);
        return true;
    }
    return QFrame::event(event);
}

void JoystickPad::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    page_.paintPad(p);
}

void JoystickPad::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    page_.frmJoystick_MouseDown(
        buttonCode(event->button()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

void JoystickPad::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // In a move event button() is NoButton, so the held buttons are passed as a mask instead.
    page_.frmJoystick_MouseMove(
        buttonsCode(event->buttons()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

void JoystickPad::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    page_.frmJoystick_MouseUp(
        buttonCode(event->button()), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
}

// ---- the page ----

JoystickPage::JoystickPage(DeskState &d, palettemotion::MotionDesk &motion, QWidget *parent)
    : QWidget(parent)
    , d_(d)
    , motion_(motion)
{
    setObjectName(QStringLiteral("JoystickPage"));
    setAutoFillBackground(true);
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, fromColourNumber(0x404040));
    setPalette(pagePalette);

    frmJoystick = new JoystickPad(*this, this);
    // Slot 0 stays an empty placeholder, so marker numbers start at 1 and 0 can mean no marker in
    // markerUnder and draggedMarker.
    pctPosition.resize(1);
    centerImage = QRect(0, 0, palettemotion::kMarkerTwips, palettemotion::kMarkerTwips);
    centerImage.moveTo(1980, 1620);

    sizeX = new Slider(Qt::Horizontal, this);
    sizeX->setObjectName(QStringLiteral("sizeX"));
    sizeY = new Slider(Qt::Vertical, this);
    sizeY->setObjectName(QStringLiteral("sizeY"));
    for (Slider *s : {sizeX, sizeY}) {
        s->setMinMax(0, 255);
        s->setValueTo(255);
    }

    const auto readout = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(paletteFont(9.75, true));
        l->setAlignment(Qt::AlignCenter);
        setLabelColours(l, Qt::white);
        return l;
    };
    lblPan = readout(QStringLiteral("lblPan"), QStringLiteral("000:PAN:000"));
    lblTilt = readout(QStringLiteral("lblTilt"), QStringLiteral("000:TILT:000"));
    lblFixtureName = readout(QStringLiteral("lblFixtureName"), QStringLiteral("Move over Fixture"));
    setLabelColours(lblFixtureName, Qt::white, Qt::black);

    cLockPan = makePaletteButton(
        this, QStringLiteral("cLockPan"), QStringLiteral("Unlocked"), 8.25, true, kUnlocked);
    cLockTilt = makePaletteButton(
        this, QStringLiteral("cLockTilt"), QStringLiteral("Unlocked"), 8.25, true, kUnlocked);
    connect(cLockPan, &QPushButton::clicked, this, &JoystickPage::cLockPan_Click);
    connect(cLockTilt, &QPushButton::clicked, this, &JoystickPage::cLockTilt_Click);

    frmMove = new QFrame(this);
    frmMove->setObjectName(QStringLiteral("frmMove"));
    frmMove->setAutoFillBackground(true);
    QPalette black = frmMove->palette();
    black.setColor(QPalette::Window, Qt::black);
    frmMove->setPalette(black);
    // The arrows carry their direction as their picture.
    cUp = makePaletteButton(frmMove, QStringLiteral("cUp"), QString(QChar(0x25B2)), 15.75, true, kArrowRest);
    cLeft = makePaletteButton(frmMove, QStringLiteral("cLeft"), QString(QChar(0x25C0)), 12, true, kArrowRest);
    cRight
        = makePaletteButton(frmMove, QStringLiteral("cRight"), QString(QChar(0x25B6)), 12, true, kArrowRest);
    cDown = makePaletteButton(frmMove, QStringLiteral("cDown"), QString(QChar(0x25BC)), 12, true, kArrowRest);
    lstCenter = makePaletteButton(
        frmMove, QStringLiteral("lstCenter"), QStringLiteral("+"), 18, true, kCentreButton);
    c1 = makePaletteButton(frmMove, QStringLiteral("c1"), QStringLiteral("32"), 8.25, false, kNotChosen);
    c128 = makePaletteButton(frmMove, QStringLiteral("c128"), QStringLiteral("128"), 8.25, false, kNotChosen);
    c255 = makePaletteButton(frmMove, QStringLiteral("c255"), QStringLiteral("255"), 8.25, false, kChosen);
    FanButton = makePaletteButton(
        frmMove, QStringLiteral("FanButton"), QStringLiteral("Fan Off"), 9.75, true, kFanOff);
    // Off, the fan button is black: its caption is white to be read.
    QPalette fanText = FanButton->palette();
    fanText.setColor(QPalette::ButtonText, Qt::white);
    FanButton->setPalette(fanText);
    cUp->setToolTip(QStringLiteral("Tilt up"));
    cDown->setToolTip(QStringLiteral("Tilt down"));
    cLeft->setToolTip(QStringLiteral("Pan left"));
    cRight->setToolTip(QStringLiteral("Pan right"));
    // Places within the frame, twips.
    place(cUp, QRect(435, 120, 480, 420));
    place(cLeft, QRect(0, 495, 480, 420));
    place(cRight, QRect(855, 495, 480, 420));
    place(cDown, QRect(435, 855, 480, 420));
    place(lstCenter, QRect(480, 555, 390, 285));
    place(c1, QRect(15, 1320, 450, 225));
    place(c128, QRect(465, 1320, 450, 225));
    place(c255, QRect(900, 1320, 450, 225));
    place(FanButton, QRect(30, 1605, 1290, 420));
    lstCenter->raise(); // it sits between the arrows, over their inner corners
    for (ButtonPlus *arrow : {cUp, cLeft, cRight, cDown}) {
        // The clicked signal would come only after the release; a nudge has to run while the arrow
        // is held, so press and release are caught separately.
        arrow->installEventFilter(new AnyButtonFilter(arrow, [this, arrow](bool pressed) {
            if (pressed)
                arrow_MouseDown(arrow);
            else
                arrow_MouseUp(arrow);
        }));
    }
    for (ButtonPlus *step : {c1, c128, c255})
        connect(step, &QPushButton::clicked, this, [this, step] { stepButton_Click(step); });
    connect(FanButton, &QPushButton::clicked, this, &JoystickPage::FanButton_Click);
    connect(lstCenter, &QPushButton::clicked, this, &JoystickPage::lstCenter_Click);

    frmShapeGenrator = new QFrame(this);
    frmShapeGenrator->setObjectName(QStringLiteral("frmShapeGenrator"));
    frmShapeGenrator->setAutoFillBackground(true);
    QPalette shape = frmShapeGenrator->palette();
    shape.setColor(QPalette::Window, fromColourNumber(0x505050));
    frmShapeGenrator->setPalette(shape);
    command360Flip = new QPushButton(QStringLiteral("360 Flip"), frmShapeGenrator);
    command360Flip->setObjectName(QStringLiteral("command360Flip"));
    command360Flip->setFont(paletteFont(8.25, false));
    command360Flip->setFocusPolicy(Qt::NoFocus);
    connect(command360Flip, &QPushButton::clicked, this, &JoystickPage::command360Flip_Click);
    lstPrecaluculatedShapes = makePaletteButton(frmShapeGenrator, QStringLiteral("lstPrecaluculatedShapes"),
        QStringLiteral("Select Shapes"), 8.25, true, 0x404040);
    QPalette menuText = lstPrecaluculatedShapes->palette();
    menuText.setColor(QPalette::ButtonText, Qt::white);
    lstPrecaluculatedShapes->setPalette(menuText);
    // A box of the shape frame with its label and its up-down, which steps the box's
    // number within its range and starts from what the box shows.
    const auto shapeRow = [this](const char *name, const QString &caption, const QString &text, int minimum,
                              int maximum, QLabel *&label, QLineEdit *&box, OffsetUpDown *&arrows) {
        const QString base = QLatin1String(name);
        label = new QLabel(caption, frmShapeGenrator);
        label->setObjectName(QStringLiteral("lbl") + base);
        label->setFont(paletteFont(8.25, false));
        setLabelColours(label, Qt::white);
        box = new QLineEdit(text, frmShapeGenrator);
        box->setObjectName(QStringLiteral("txt") + base);
        box->setFont(paletteFont(8.25, false));
        setColours(box, kShapeBoxBack, 0xFFFFFF);
        arrows = new OffsetUpDown(frmShapeGenrator);
        arrows->setObjectName(QStringLiteral("ud") + base);
        arrows->setRange(minimum, maximum);
        arrows->setValue(static_cast<int>(basic::val(text)));
        arrows->buddy = box;
        arrows->show();
        OffsetUpDown *bound = arrows;
        // Typing moves the up-down along, with its signals blocked so that the typed number is not
        // reported as a change of the up-down. A number outside the range is clamped, 600 in
        // Fixture Offset to 512. The up-down is also the connection's context, so the link ends
        // when it is destroyed.
        connect(box, &QLineEdit::textChanged, bound, [bound](const QString &now) {
            const QSignalBlocker quiet(bound);
            bound->setValue(
                static_cast<int>(std::clamp<double>(basic::val(now), bound->minimum(), bound->maximum())));
        });
    };
    shapeRow("TotalSteps", QStringLiteral("Total Steps"), QStringLiteral("20"), 1, kMostShapeSteps,
        lblTotalSteps, txtTotalSteps, udTotalSteps);
    shapeRow("StepShift", QStringLiteral("Step Shift"), QStringLiteral("1"), -kMostShapeSteps,
        kMostShapeSteps, lblStepShift, txtStepShift, udStepShift);
    // The control wing takes the offset down to -1 and up to 512.
    shapeRow("FixtureOffset", QStringLiteral("Fixture Offset"), QStringLiteral("1"), -1, 512,
        lblFixtureOffset, txtFixtureOffset, udFixtureOffset);

    lstApplyOffset = makePaletteButton(frmShapeGenrator, QStringLiteral("lstApplyOffset"),
        QStringLiteral("Apply Offset"), 8.25, true, kShapeBoxBack);
    lstApplyRotation = makePaletteButton(frmShapeGenrator, QStringLiteral("lstApplyRotation"),
        QStringLiteral("Apply Rotation"), 8.25, true, kShapeBoxBack);
    for (ButtonPlus *b : {lstApplyOffset, lstApplyRotation}) {
        QPalette text = b->palette();
        text.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(text);
    }
    lstApplyOffset->setToolTip(QStringLiteral("Shift the movement between the fixtures again"));
    lstApplyRotation->setToolTip(QStringLiteral("Turn the movement from fixture to fixture"));
    createShapePictures();

    moveTimer.setObjectName(QStringLiteral("moveTimer"));
    moveTimer.setTimerType(Qt::PreciseTimer);
    moveTimer.setInterval(50);
    connect(&moveTimer, &QTimer::timeout, this, &JoystickPage::moveTimer_Tick);

    // The clock can call refreshFromOutput once this exists, so it is made after the pad and the
    // marker list that the call uses.
    outputFollow_ = std::make_unique<ClockChore<JoystickPage>>(
        outputClock(), OutputClock::Stage::FollowOutput, *this, &JoystickPage::refreshFromOutput);
    layoutPage();
}

JoystickPage::~JoystickPage()
{
    // A page destroyed in the middle of a drag would otherwise leave the pointer hidden; without a
    // drag this does nothing.
    showPointer();
}

void JoystickPage::createShapePictures()
{
    const auto &menu = shapes::precalculatedShapes();
    for (size_t n = 0; n < imgShape.size(); ++n) {
        const shapes::PrecalculatedShape &shape = menu[n];
        auto *picture = new QPushButton(frmShapeGenrator);
        picture->setObjectName(QStringLiteral("imgShape_%1").arg(n));
        picture->setToolTip(QLatin1String(shape.paletteName));
        picture->setFocusPolicy(Qt::NoFocus);
        picture->setFlat(true);
        picture->setAutoFillBackground(true);
        setColours(picture, 0, 0xFFFFFF);
        // The shape as it runs: its own points, at full size round the middle.
        const shapes::Multipliers m = shapes::multipliersFor(shape, kShapePictureSteps);
        const std::vector<shapes::ShapePoint> points = shapes::shapePoints(
            kShapePictureSteps, 110, 110, m.pan, m.tilt, shape.panCurve == shapes::PanCurve::Sine, 127, 127);
        const int side = std::max(8, twips::toPixelsRounded(kShapePictureSide) - 4);
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::black);
        {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(255, 210, 0), 1.5));
            // Both axes are mirrored and inset by 1.5 pixels so that the thick line is not cut: in
            // a picture of 21 pixels, 255 lands at 1.5 and 0 at 19.5.
            QPolygonF line;
            // Pan 255 is at the pad's left and tilt 255 at its top, as on the pad.
            for (const shapes::ShapePoint &pt : points)
                line << QPointF(
                    (255 - pt.pan) * (side - 3) / 255.0 + 1.5, (255 - pt.tilt) * (side - 3) / 255.0 + 1.5);
            p.drawPolyline(line);
        }
        picture->setIcon(QIcon(pixmap));
        picture->setIconSize(pixmap.size());
        imgShape[n] = picture;
    }
}

// Takes the window's size and the page's top in it, and does nothing when both are as before. The
// new layout comes first because the markers' places are worked out from the pad's new size; false
// keeps the marker list and only moves its entries.
void JoystickPage::setWindowFrame(int32_t widthTwips, int32_t heightTwips, int32_t pageTopTwips)
{
    const QSize frame(widthTwips, heightTwips);
    if (frame == windowTwips_ && pageTopTwips == pageTopTwips_)
        return;
    windowTwips_ = frame;
    pageTopTwips_ = pageTopTwips;
    layoutPage();
    loadAllSelectedFixturePositions(false);
}

QSize JoystickPage::minimumPageSize() const
{
    // The label height is worked out as in layoutPage, so both must change together. The extra
    // pixel each way makes up for twips lost when rounding to pixels.
    const QSize t
        = joystickPageMinimum(std::max<int32_t>(240, twips::fromPixels(lblPan->fontMetrics().height() + 2)));
    return {twips::toPixelsRounded(t.width()) + 1, twips::toPixelsRounded(t.height()) + 1};
}

void JoystickPage::place(QWidget *w, const QRect &r)
{
    // Each value is rounded on its own, and a width or height that rounds to 0 becomes 1, so a
    // control without room has to be hidden separately, as layoutPage does with the fixture name.
    w->setGeometry(twips::toPixelsRounded(r.left()), twips::toPixelsRounded(r.top()),
        std::max(1, twips::toPixelsRounded(r.width())), std::max(1, twips::toPixelsRounded(r.height())));
}

int32_t JoystickPage::padWidth() const
{
    // Taken from the widget's real pixel size and not from layout_.pad, so that the rounding in
    // place() does not shift the markers against the mouse, whose positions are converted from
    // pixels in the same way.
    return twips::fromPixels(frmJoystick->width());
}

int32_t JoystickPage::padHeight() const
{
    return twips::fromPixels(frmJoystick->height());
}

void JoystickPage::layoutPage()
{
    // The read-outs are as wide as their widest text, so they keep their size while the
    // numbers change.
    const QFontMetrics metrics(lblPan->font());
    const int32_t labelWidth = std::max<int32_t>(
        1185, twips::fromPixels(metrics.horizontalAdvance(QStringLiteral("255 :TILT: 65535")) + 8));
    const int32_t labelHeight = std::max<int32_t>(240, twips::fromPixels(metrics.height() + 2));
    const int32_t nameWidth = std::max<int32_t>(1755,
        twips::fromPixels(QFontMetrics(lblFixtureName->font()).horizontalAdvance(QStringLiteral("M")) * 16));
    // Centred in the palette window when the palette says how it stands, else in the page;
    // a page wider than the window (the palette scrolls it) centres in itself.
    const int32_t pageWidth = twips::fromPixels(width());
    const int32_t pageHeight = twips::fromPixels(height());
    // Until setWindowFrame has given a usable size, the page is laid out by its own size with a
    // page top of 0.
    const bool framed = windowTwips_.isValid() && !windowTwips_.isEmpty();
    const int32_t w = framed ? std::max(windowTwips_.width(), pageWidth) : pageWidth;
    const int32_t h = framed ? windowTwips_.height() : pageHeight;
    layout_ = layoutJoystickPage(
        w, h, labelWidth, labelHeight, nameWidth, framed ? pageTopTwips_ : 0, pageHeight);
    place(frmJoystick, layout_.pad);
    place(sizeX, layout_.sizeX);
    place(sizeY, layout_.sizeY);
    place(lblPan, layout_.lblPan);
    place(lblTilt, layout_.lblTilt);
    place(cLockPan, layout_.cLockPan);
    place(cLockTilt, layout_.cLockTilt);
    place(lblFixtureName, layout_.lblFixtureName);
    lblFixtureName->setVisible(layout_.lblFixtureName.width() > 0);
    place(frmShapeGenrator, layout_.frmShapeGenrator);
    place(frmMove, layout_.frmMove);
    const int32_t frameWidth = layout_.frmShapeGenrator.width();
    place(lstPrecaluculatedShapes,
        QRect(kShapeMargin, kShapeMargin, frameWidth - 2 * kShapeMargin, kShapeMenuHeight));
    // Each box's row: its label on the left, the box and its up-down at the right edge.
    const std::tuple<QLabel *, QLineEdit *, OffsetUpDown *> rows[]
        = {{lblTotalSteps, txtTotalSteps, udTotalSteps}, {lblStepShift, txtStepShift, udStepShift},
            {lblFixtureOffset, txtFixtureOffset, udFixtureOffset}};
    int32_t rowTop = kShapeRowsTop;
    for (const auto &[label, box, arrows] : rows) {
        const int32_t arrowsLeft = frameWidth - kShapeMargin - kShapeArrowsWidth;
        const int32_t boxLeft = arrowsLeft - kShapeBoxWidth;
        place(label, QRect(kShapeMargin, rowTop, boxLeft - 2 * kShapeMargin, kShapeRowHeight));
        place(box, QRect(boxLeft, rowTop, kShapeBoxWidth, kShapeRowHeight));
        place(arrows, QRect(arrowsLeft, rowTop, kShapeArrowsWidth, kShapeRowHeight));
        rowTop += kShapeRowHeight + kShapeRowGap;
    }
    for (size_t n = 0; n < imgShape.size(); ++n) {
        const int32_t left = kShapeMargin + static_cast<int32_t>(n) * (kShapePictureSide + kShapePictureGap);
        place(imgShape[n], QRect(left, kShapePicturesTop, kShapePictureSide, kShapePictureSide));
    }
    const int32_t applyWidth = frameWidth - 2 * kShapeMargin;
    place(lstApplyOffset, QRect(kShapeMargin, kApplyTop, applyWidth, kApplyHeight));
    place(lstApplyRotation,
        QRect(kShapeMargin, kApplyTop + kApplyHeight + kShapeMargin, applyWidth, kApplyHeight));
    // The flip keeps its design place unless the frame is too short; it never covers the
    // shape rows above it.
    const int32_t flipTop
        = std::max(kApplyBottom, std::min(kFlipTop, layout_.frmShapeGenrator.height() - kFlipHeight));
    // In the smallest frame, 3516 high, the flip stands at 3516 - 615 = 2901, right under the
    // buttons; from a height of 3675 on it stays at 3060.
    place(command360Flip, QRect(0, flipTop, kFlipWidth, kFlipHeight));
    frmJoystick->update();
}

// Shows a step shift without the box or the up-down reporting a change. The blocked box signal
// would normally carry the text to the up-down, so the up-down is set here by hand, clamped to its
// range as in the box's own link.
void JoystickPage::showStepShiftQuietly(const QString &text)
{
    {
        const QSignalBlocker quiet(txtStepShift);
        txtStepShift->setText(text);
    }
    const QSignalBlocker quiet(udStepShift);
    udStepShift->setValue(static_cast<int>(
        std::clamp<double>(basic::val(text), udStepShift->minimum(), udStepShift->maximum())));
}

void JoystickPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPage();
    loadAllSelectedFixturePositions(false);
}

// ---- markers ----

void JoystickPage::showForSelection()
{
    // Order counts: the layout fixes the pad size, the rebuild makes the markers for the selection
    // as it is now, and the cross goes to the middle before showMovementCenter, which leaves it
    // there when nothing is selected or no playback is current.
    layoutPage();
    loadAllSelectedFixturePositions(true);
    centerImage.moveTo(nearest(padWidth() / 2.0 - centerImage.width() / 2.0),
        nearest(padHeight() / 2.0 - centerImage.height() / 2.0));
    int32_t last = 0;
    const int32_t count = std::min<int32_t>(d_.fixtureCount, d_.fixturePanChannel.upper());
    // Counts down and stops at the first hit, so the cross shows the centre of the selected
    // fixture with the highest number.
    for (int32_t f = count; f >= 1 && last == 0; --f) {
        if (deskSelection().isSelected(f))
            last = f;
    }
    showMovementCenter(last);
    frmJoystick->update();
}

void JoystickPage::refreshFromOutput()
{
    if (isVisible())
        loadAllSelectedFixturePositions(false);
}

// Places the markers from the output levels. With true the list is thrown away and made anew for
// the current selection; with false the existing entries move, found by counting the fixtures that
// pass the same test in the same order: with 2, 5 and 9 selected they are markers 1, 2 and 3. A
// changed selection therefore needs a call with true, because only that stores the fixture
// numbers.
void JoystickPage::loadAllSelectedFixturePositions(bool loadTheIcons)
{
    if (loadTheIcons)
        pctPosition.resize(1);
    const int32_t count = std::min<int32_t>(d_.fixtureCount, d_.fixturePanChannel.upper());
    // While one marker is dragged only its fixture is looked at, and its known marker number
    // replaces the count, which would give 1 for it.
    const int32_t first = draggedFixture > 0 ? draggedFixture : 1;
    const int32_t last = draggedFixture > 0 ? std::min(draggedFixture, count) : count;
    const double w = padWidth();
    const double h = padHeight();
    bool changed = loadTheIcons;
    int32_t k = 0;
    for (int32_t f = first; f <= last; ++f) {
        const int32_t pan = d_.fixturePanChannel[f];
        if (!deskSelection().isSelected(f) || pan < 1 || pan > d_.channelCount)
            continue;
        const int32_t index = draggedMarker > 0 ? draggedMarker : ++k;
        if (loadTheIcons) {
            Marker m;
            m.fixture = f;
            m.tag = static_cast<int32_t>(pctPosition.size());
            pctPosition.push_back(m);
        }
        // A selection that grew without a rebuild has no marker yet: the next rebuild
        // makes it.
        if (index < 1 || index >= static_cast<int32_t>(pctPosition.size()))
            break;
        Marker &m = pctPosition[static_cast<size_t>(index)];
        const int32_t tilt = d_.fixtureTiltChannel[f];
        const int32_t left = palettemotion::markerLeft(d_.dmxLevels[pan], w);
        // Without a tilt channel the marker keeps to the middle line.
        const int32_t top = tilt >= 1 && tilt <= d_.channelCount
            ? palettemotion::markerTop(d_.dmxLevels[tilt], h)
            : nearest((h - palettemotion::kMarkerTwips) / 2.0);
        // Where a channel carries both flags, Solo wins; only the pan channel's flags are looked
        // at.
        const MarkerPicture picture = d_.spotlightChannel[pan] ? MarkerPicture::Solo
            : d_.loneChannel[pan]                              ? MarkerPicture::Held
                                                               : MarkerPicture::Normal;
        // This runs on the output clock, so the pad is repainted only if a marker moved or changed
        // its look.
        if (m.left != left || m.top != top || m.picture != picture || !m.visible) {
            m.left = left;
            m.top = top;
            m.picture = picture;
            m.visible = true;
            changed = true;
        }
    }
    if (changed) {
        ++markerRedraws_;
        frmJoystick->update();
    }
}

void JoystickPage::showMovementCenter(int32_t fixture)
{
    if (fixture < 1 || fixture > d_.fixtureCount || d_.currentPlayback <= 0)
        return;
    int32_t x = 0;
    int32_t y = 0;
    motion_.returnXYCenter(d_.currentPlayback, fixture, x, y);
    centerImage.moveTo(palettemotion::centreLeft(x, padWidth()), palettemotion::centreTop(y, padHeight()));
    frmJoystick->update();
}

void JoystickPage::paintPad(QPainter &p) const
{
    p.fillRect(frmJoystick->rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [](int32_t t) { return twips::inPixels(t); };
    // The centre cross lies under the markers.
    const QRectF cross(
        px(centerImage.left()), px(centerImage.top()), px(centerImage.width()), px(centerImage.height()));
    p.setPen(QPen(QColor(0, 200, 255), 2));
    p.drawLine(QPointF(cross.center().x(), cross.top()), QPointF(cross.center().x(), cross.bottom()));
    p.drawLine(QPointF(cross.left(), cross.center().y()), QPointF(cross.right(), cross.center().y()));
    p.drawEllipse(cross.center(), cross.width() / 4, cross.height() / 4);
    QFont small = p.font();
    small.setPixelSize(9);
    p.setFont(small);
    for (size_t i = 1; i < pctPosition.size(); ++i) {
        const Marker &m = pctPosition[i];
        if (!m.visible)
            continue;
        const QRectF r(px(m.left) + 1, px(m.top) + 1, px(palettemotion::kMarkerTwips) - 2,
            px(palettemotion::kMarkerTwips) - 2);
        const QColor fill = m.picture == MarkerPicture::Solo ? fromColourNumber(0x00C000)
            : m.picture == MarkerPicture::Held               ? QColor(255, 64, 0)
                                                             : QColor(255, 210, 0);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(fill);
        p.drawEllipse(r);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::number(m.fixture));
    }
}

// ---- the pad's mouse ----

int32_t JoystickPage::markerUnder(double x, double y) const
{
    // Tests a square of 250 twips from each marker's top left, edges included: a marker at left
    // 1000 is hit from 1000 to 1250. Where markers overlap, the one with the lowest number is
    // taken; 0 means none.
    for (size_t i = 1; i < pctPosition.size(); ++i) {
        const Marker &m = pctPosition[i];
        if (m.visible && m.left <= x && x <= m.left + kMarkerHit && m.top <= y && y <= m.top + kMarkerHit)
            return static_cast<int32_t>(i);
    }
    return 0;
}

QString JoystickPage::toolTipAt(double x, double y) const
{
    if (const int32_t i = markerUnder(x, y)) {
        if (pctPosition[static_cast<size_t>(i)].picture == MarkerPicture::Solo)
            return QStringLiteral("This Fixture is in Solo Mode.");
        return QStringLiteral(
            "Click here to move this fixture, or away from here to move all selected fixtures to "
            "the new position.");
    }
    if (isOverCenterCross(x, y))
        return QStringLiteral("Right Click here to move this fixture, or away from here to move all selected "
                              "fixtures to Center of Shape");
    return frmJoystick->toolTip();
}

bool JoystickPage::isOverCenterCross(double x, double y) const
{
    return x > centerImage.left() - kCrossMargin
        && x < centerImage.left() + centerImage.width() + kCrossMargin && y > centerImage.top() - kCrossMargin
        && y < centerImage.top() + centerImage.height() + kCrossMargin;
}

// Sends the pointer's place to the desk as pan and tilt; the marker itself is moved later, when
// the output levels are read back. draggedFixture is 0 when the press hit no marker, the case in
// which the tool tip promises a move of all selected fixtures.
void JoystickPage::dragTo(double x, double y)
{
    // The grabbed point is the marker's centre: the marker's top left is half a marker up
    // and to the left of the pointer.
    const double half = palettemotion::kMarkerTwips / 2.0;
    const double w = padWidth();
    const double h = padHeight();
    const double px = palettemotion::clampPadPointer(x - half, w);
    const double py = palettemotion::clampPadPointer(y - half, h);
    const auto [pan, tilt] = palettemotion::applyJoystickPosition(
        d_, motion_, draggedFixture, px, py, w, h, palettemotion::PadLocks {panLocked, tiltLocked});
    if (!panLocked)
        lblPan->setText(palettemotion::panReadout(pan));
    if (!tiltLocked)
        lblTilt->setText(palettemotion::tiltReadout(tilt));
}

// Starts a drag. The left button takes hold of the marker under the pointer, or of none, and moves
// at once to the pressed place; the right button, or the left one on the cross, starts a centre
// move. shapeCentre.pressed is told whether it was a centre move, and is tested first because it
// may be unset.
void JoystickPage::frmJoystick_MouseDown(int button, double x, double y)
{
    if (button == 1 && isOverCenterCross(x, y)) {
        // A press on the cross moves the centre, as the right button does.
        button = 2;
    }
    if (button == 1) {
        // The playback number goes through a local variable and back, so a number that
        // setPlaybackAlias puts into it becomes the current playback.
        int32_t playback = d_.currentPlayback;
        motion_.setPlaybackAlias(QStringLiteral("JoyStick"), playback, QStringLiteral("Joystick"));
        d_.currentPlayback = playback;
        if (const int32_t i = markerUnder(x, y)) {
            draggedFixture = pctPosition[static_cast<size_t>(i)].fixture;
            draggedMarker = pctPosition[static_cast<size_t>(i)].tag;
            if (draggedFixture >= 1 && draggedFixture <= d_.fixtureAlias.upper())
                lblFixtureName->setText(
                    std::as_const(d_).fixtureAlias[draggedFixture] + QStringLiteral("   "));
        }
        dragTo(x, y);
        // The marker's centre stands under the pointer already; the pointer goes while the
        // fixtures follow it, so the operator watches the markers and not an arrow.
        palettePanel().HideMouse();
        // Remembered so that showPointer knows there is a HideMouse to answer, whichever way the
        // drag ends.
        pointerHidden_ = true;
    } else if (button == 2) {
        movingCenter = true;
    }
    if (shapeCentre.pressed)
        shapeCentre.pressed(button == 2);
}

// The held buttons come as a mask, so both drags are tested with &. The centre follows a right
// drag only while getChaserFlag holds for the current playback. What comes after is the hover
// part, name and highlight for the marker under the pointer, left out during a centre move or with
// that flag set.
void JoystickPage::frmJoystick_MouseMove(int buttons, double x, double y)
{
    if (buttons & 1)
        dragTo(x, y);
    if ((buttons & 2) && motion_.getChaserFlag(d_.currentPlayback))
        dragCentreTo(x, y);
    if (movingCenter || motion_.getChaserFlag(d_.currentPlayback))
        return;
    const int32_t i = markerUnder(x, y);
    if (i == 0) {
        // Leaving a marker clears the highlight, but not in a left drag, where the pointer need
        // not be over a marker.
        if (!(buttons & 1))
            motion_.highlightOnly(0, false);
        return;
    }
    const int32_t f = pctPosition[static_cast<size_t>(i)].fixture;
    if (f >= 1 && f <= d_.fixtureAlias.upper())
        lblFixtureName->setText(std::as_const(d_).fixtureAlias[f] + QStringLiteral(" "));
    if (draggedFixture == 0)
        motion_.highlightOnly(f, true);
}

void JoystickPage::frmJoystick_MouseUp(int button, double x, double y)
{
    // Counterpart of the switch in the press: a left release on the cross ends a centre move.
    // movingCenter is asked as well, so a marker drag that happens to end on the cross still goes
    // to autoRecord.
    if (button == 1 && isOverCenterCross(x, y) && movingCenter)
        button = 2;
    if (button == 1) {
        // Must run before draggedFixture is cleared below, since it looks the marker up by it, and
        // before showPointer, so that the pointer reappears on the marker and not where the hand
        // let go.
        returnPointerToMarker();
        motion_.autoRecord();
    } else if (button == 2) {
        frmJoystick->setCursor(Qt::CrossCursor);
        movingCenter = false;
        if (shapeCentre.released)
            shapeCentre.released();
    }
    showPointer();
    draggedFixture = 0;
    draggedMarker = 0;
}

void JoystickPage::returnPointerToMarker()
{
    // The marker first goes where its fixture now points: the output tick may not have
    // run since the last move.
    loadAllSelectedFixturePositions(false);
    size_t index = 0;
    // Finds the dragged fixture's marker; after a drag that took hold of no marker, where
    // draggedFixture is 0, the first marker in the list is used.
    for (size_t i = 1; i < pctPosition.size() && index == 0; ++i) {
        if (draggedFixture == 0 || pctPosition[i].fixture == draggedFixture)
            index = i;
    }
    if (index == 0 || !pctPosition[index].visible)
        return;
    const Marker &m = pctPosition[index];
    const double half = palettemotion::kMarkerTwips / 2.0;
    const QPoint centre(twips::toPixelsRounded(static_cast<int32_t>(m.left + half)),
        twips::toPixelsRounded(static_cast<int32_t>(m.top + half)));
    QCursor::setPos(frmJoystick->mapToGlobal(centre));
}

void JoystickPage::showPointer()
{
    // Release, hiding and the destructor all come here; the flag lets only the first of them call
    // ShowMouse, so a later one does not show the pointer a second time.
    if (!pointerHidden_)
        return;
    pointerHidden_ = false;
    palettePanel().ShowMouse();
}

void JoystickPage::hideEvent(QHideEvent *event)
{
    // A page that goes while the button is still held never sees its release.
    showPointer();
    QWidget::hideEvent(event);
}

// Moves the cross with its middle under the pointer and reports the place to shapeCentre.moved.
// The report is worked out from the unrounded left and top, while centerImage keeps whole twips
// for drawing and the hit test.
void JoystickPage::dragCentreTo(double x, double y)
{
    // A drag still under way is a centre move, also after the watchdog took it for ended.
    movingCenter = true;
    frmJoystick->setCursor(Qt::SizeAllCursor);
    const double left = x - centerImage.width() / 2.0;
    const double top = y - centerImage.height() / 2.0;
    centerImage.moveTo(nearest(left), nearest(top));
    frmJoystick->update();
    if (shapeCentre.moved)
        shapeCentre.moved(
            palettemotion::centreOfCross(left, padWidth()), palettemotion::centreOfCross(top, padHeight()));
}

// ---- nudge, fan and flip ----

int32_t JoystickPage::nudgeStep() const
{
    // The chosen button is known by its colour alone. The order here must match kNudgeSteps, as
    // the index is carried over; with no button in the chosen colour the step is 0.
    const ButtonPlus *steps[3] = {c1, c128, c255};
    for (int i = 0; i < 3; ++i) {
        if (steps[i]->themeColor() == kChosen)
            return palettemotion::kNudgeSteps[i];
    }
    return 0;
}

void JoystickPage::resetStepButtons()
{
    for (ButtonPlus *b : {c1, c128, c255})
        b->setThemeColor(kNotChosen);
}

void JoystickPage::stepButton_Click(ButtonPlus *button)
{
    resetStepButtons();
    button->setThemeColor(kChosen);
}

void JoystickPage::cycleNudgeStep()
{
    // Goes 32, 128, 255 and back to 32; 32 is also the start when none is chosen.
    ButtonPlus *next = c1;
    if (c1->themeColor() == kChosen)
        next = c128;
    else if (c128->themeColor() == kChosen)
        next = c255;
    stepButton_Click(next);
}

// Gathers what one tick needs. The fan mode is read from the button's caption, so a changed
// caption text can change the mode; fan is the state that initFan was given at the press.
palettemotion::NudgeRequest JoystickPage::nudgeRequest(Nudge held) const
{
    return palettemotion::NudgeRequest {
        held, palettemotion::fanModeOfCaption(FanButton->text()), nudgeStep(), fan};
}

// The colour is set first because moveTimer_Tick finds the held arrow by it. A failing initFan is
// reported and the nudge starts all the same. The first tick comes one timer interval, 50 ms,
// after the press.
void JoystickPage::arrow_MouseDown(ButtonPlus *arrow)
{
    arrow->setThemeColor(kArrowHeld);
    try {
        palettemotion::initFan(d_, fan);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Init Fan: ") + describeError(e));
    }
    heldArrow = arrow == cRight ? Nudge::Right
        : arrow == cLeft        ? Nudge::Left
        : arrow == cUp          ? Nudge::Up
                                : Nudge::Down;
    moveTimer.start();
}

// The colour goes back first, so even a tick that still came would find no held arrow. The
// playback number is handed to setPlaybackAlias and taken back as in the pad's press.
void JoystickPage::arrow_MouseUp(ButtonPlus *arrow)
{
    arrow->setThemeColor(kArrowRest);
    int32_t playback = d_.currentPlayback;
    motion_.setPlaybackAlias(QStringLiteral("JoyStick"), playback, QStringLiteral("Joystick"));
    d_.currentPlayback = playback;
    heldArrow = Nudge::None;
    moveTimer.stop();
}

void JoystickPage::moveTimer_Tick()
{
    // The held arrow is the red one.
    Nudge held = Nudge::None;
    if (cRight->themeColor() == kArrowHeld)
        held = Nudge::Right;
    else if (cLeft->themeColor() == kArrowHeld)
        held = Nudge::Left;
    else if (cUp->themeColor() == kArrowHeld)
        held = Nudge::Up;
    else if (cDown->themeColor() == kArrowHeld)
        held = Nudge::Down;
    // The callback lets the nudge show a fixture's movement centre on the cross; with no arrow in
    // the held colour the request carries Nudge::None.
    palettemotion::nudgeTick(d_, motion_, nudgeRequest(held), [this](int32_t f) { showMovementCenter(f); });
}

// A move given as two numbers instead of a held arrow, with the same fan mode, step and fan state
// as a nudge. A nudge timer still running is stopped afterwards, so a held arrow does not go on
// moving the fixtures.
void JoystickPage::joystickMove(int32_t vertical, int32_t horizontal)
{
    palettemotion::joystickMove(d_, motion_, vertical, horizontal,
        palettemotion::fanModeOfCaption(FanButton->text()), nudgeStep(), fan);
    moveTimer.stop();
}

void JoystickPage::FanButton_Click()
{
    const QString before = FanButton->text();
    const QString after = palettemotion::nextFanCaption(before);
    if (after == before)
        return;
    FanButton->setText(after);
    FanButton->setThemeColor(
        palettemotion::fanModeOfCaption(after) == palettemotion::FanMode::Off ? kFanOff : kFanOn);
}

void JoystickPage::lstCenter_Click()
{
    if (shapeCentre.reset)
        shapeCentre.reset();
    centerImage.moveTo(nearest(padWidth() / 2.0 - centerImage.width() / 2.0),
        nearest(padHeight() / 2.0 - centerImage.height() / 2.0));
    frmJoystick->update();
}

void JoystickPage::command360Flip_Click()
{
    // A click has no release of its own to wait for, so the flip is recorded at once, as a pad
    // drag is at its release.
    palettemotion::flipPan360(d_);
    motion_.autoRecord();
}

// Reads the state from the button's colour and writes colour, caption and flag together, so a lock
// changed elsewhere must change all three to stay in step. dragTo passes the flags on; the nudge
// request carries no lock.
void JoystickPage::toggleLock(ButtonPlus *button, bool &lock)
{
    if (button->themeColor() == kUnlocked) {
        button->setThemeColor(kLocked);
        button->setText(QStringLiteral("Locked"));
        lock = true;
    } else {
        button->setThemeColor(kUnlocked);
        button->setText(QStringLiteral("Unlocked"));
        lock = false;
    }
}

void JoystickPage::cLockPan_Click()
{
    toggleLock(cLockPan, panLocked);
}

void JoystickPage::cLockTilt_Click()
{
    toggleLock(cLockTilt, tiltLocked);
}

} // namespace quill

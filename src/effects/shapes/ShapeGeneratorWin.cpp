/*
 * Builds the tool window that edits the movement and channel steps of the desk's current playback,
 * and handles its controls. Click handlers collect the boxes, radio buttons and sliders into
 * request structs and pass them, with the desk state, to the shapesteps functions that change the
 * steps; rotating and resizing then redraw the preview and play a running chase again. The step
 * range is held in stepStart and stepEnd, with the two range boxes as its display, and is set back
 * to the full sequence whenever the window becomes active. For the chase values, a combo box's
 * enabled state is itself data: enabled means a range name, disabled means a slider level. The
 * menu bar has to exist before the layout, and the controls before their connections.
 */
#include "effects/shapes/ShapeGeneratorWin.h"

#include "core/BasicNumbers.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/shapes/DeskShapeSteps.h"
#include "effects/shapes/FxWindowLook.h"
#include "effects/shapes/dialogFileShapes.h"
#include "effects/shapes/model/MovementEngine.h"
#include "effects/shapes/myDialog.h"
#include "engine/frmPlayBackManager.h"
#include "platform/VbColour.h"
#include "platform/WidgetColours.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>

namespace quill {
namespace {

// The window's client area below its menu bar, in twips.
constexpr int kWidth = 6120;
// A starting height only. The layout later fixes the client area at 8880 twips, because the
// preview frame and the size controls reach below this value.
constexpr int kHeight = 7830;

using fxlook::place;

// The size is taken in fractions of a point because callers ask for 8.25, 9.75 and 20.25, which an
// integer point size would round away.
QFont arialBold(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

} // namespace

// ---- the JOYSTICK frame ----

JoystickFrame::JoystickFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame2"));
    setCursor(Qt::CrossCursor);
    setToolTip(
        QStringLiteral("Move the cirle to indicate the center of where the movement shape will be created"));
}

// Draws from the bottom up: background, dotted cross, shape lines, step numbers, then the marker,
// so the marker stays visible over a crowded shape. It reads path, markerLeft and markerTop as
// they stand, so code that changes them has to call update() afterwards.
void JoystickFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    // The path, the labels and the marker are all kept in twips and are turned into pixels just
    // here, at drawing time.
    const auto px = [](double t) { return twips::inPixels(t); };
    p.setPen(QPen(Qt::yellow, 1, Qt::DotLine));
    p.drawLine(QPointF(px(15), px(1245)), QPointF(px(2535), px(1245)));
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawLine(QPointF(px(1260), px(45)), QPointF(px(1260), px(2565)));
    p.setPen(QPen(Qt::blue, 1));
    for (const auto &l : path.lines)
        p.drawLine(QPointF(px(l.x1), px(l.y1)), QPointF(px(l.x2), px(l.y2)));
    p.setFont(arialBold(8.25));
    // The metrics are taken after the font is set on the painter; measured earlier they would
    // describe the default font and the number boxes would not fit their text.
    const QFontMetrics metrics(p.font());
    for (const auto &label : path.labels) {
        const QString text = QString::number(label.step);
        const QRectF box(
            px(label.left), px(label.top), metrics.horizontalAdvance(text) + 2, metrics.height());
        p.fillRect(box, QColor(255, 255, 192));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, text);
    }
    // Smoothing is switched on after the lines and labels are drawn, so it affects the round
    // marker alone and the one-pixel lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(px(markerLeft), px(markerTop), px(255), px(255)));
}

// Reports the position in twips and leaves the marker where it is. The window's handler for
// pressedAt moves the marker and works out the centre, so a press and a drag share one path.
void JoystickFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressedAt(twips::fromPixels(event->position().x()), twips::fromPixels(event->position().y()));
}

void JoystickFrame::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no single button, so the set of held buttons is tested instead. While a
    // button is held Qt keeps sending moves from outside the frame too, and nothing here clamps
    // them, so x and y can be negative or larger than the frame.
    if (event->buttons() & Qt::LeftButton)
        emit pressedAt(twips::fromPixels(event->position().x()), twips::fromPixels(event->position().y()));
}

// ---- the window ----

ShapeGeneratorWin &ShapeGeneratorWin::instance()
{
    return singletonWindow<ShapeGeneratorWin>();
}

// The order matters. The layout asks the menu bar for its height, the connections need every
// control to exist, and the last steps write to the combo box and the step boxes. Connecting after
// the layout also means that the sliders' starting values do not trigger the handlers that disable
// the value boxes.
ShapeGeneratorWin::ShapeGeneratorWin()
{
    fxlook::makeToolWindow(this, QStringLiteral("ShapeGeneratorWin"), QStringLiteral("Advanced FX Tool"));
    makeMenus();
    layOut();
    move(twips::toPixelsRounded(4545), twips::toPixelsRounded(3840));
    connectControls();
    loadChannelTypes();
    activateForm();
    setCenterForAllSelected();
    deskKeys::previewKeysOf(this, deskKeys::Route::Panel);
}

// Creates the controls at fixed positions given in twips, relative to the client widget below the
// menu bar. It stores the pointers the other methods use, so none of those may run before it.
void ShapeGeneratorWin::layOut()
{
    const int menuHeight = menuBar->sizeHint().height();
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(0, menuHeight, twips::toPixelsRounded(kWidth), twips::toPixelsRounded(kHeight));
    menuBar->setGeometry(0, 0, client->width(), menuHeight);
    setFixedSize(client->width(), menuHeight + client->height());

    const auto title = [client](const char *text, int left, int top, int width) {
        auto *l = new QLabel(QLatin1String(text), client);
        l->setFont(arialBold(9.75));
        setLabelColours(l, QColor(255, 255, 128));
        place(l, left, top, width, 300);
        return l;
    };
    const auto label = [client](const char *text, int left, int top, int width) {
        auto *l = new QLabel(QLatin1String(text), client);
        place(l, left, top, width, 300);
        return l;
    };
    // Read-only boxes change through their arrow buttons or from code; of the boxes made here, the
    // three Rotation ones also accept typing.
    const auto box = [client](const char *name, const char *text, int left, int top, int width, int height,
                         bool readOnly, double points) {
        auto *b = new QLineEdit(QLatin1String(text), client);
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(readOnly);
        b->setAlignment(Qt::AlignCenter);
        b->setFont(arialBold(points));
        place(b, left, top, width, height);
        return b;
    };
    const auto arrows = [client](const char *name, int left, int top, int height) {
        return fxlook::upDown(QLatin1String(name), client, left, top, height);
    };
    const auto button = [client](const char *name, const QString &text, int left, int top, int width) {
        auto *b = new QPushButton(text, client);
        b->setObjectName(QLatin1String(name));
        place(b, left, top, width, 405);
        return b;
    };

    // "Step Shift"
    title("Step Shift", 120, 45, 3000);
    label("From Step", 120, 420, 1020);
    fromChText = box("fromChText", "1", 1140, 360, 660, 420, true, 12);
    UpdnStart = arrows("UpdnStart", 1800, 360, 420);
    label("TO", 2190, 420, 330);
    toChText = box("toChText", "0", 2520, 360, 720, 420, true, 12);
    UpdnEnd = arrows("UpdnEnd", 3240, 360, 420);
    label("Fixture Offset", 3660, 420, 1260);
    Offset2 = box("Offset2", "1", 4920, 360, 720, 420, true, 12);
    UpDown2 = arrows("UpDown2", 5640, 360, 420);
    label("Select Channel Type", 120, 900, 1800);
    Combo1 = new QComboBox(client);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(arialBold(9.75));
    // The open list too: white on the style's light list background would be unreadable.
    Combo1->setStyleSheet(
        QStringLiteral("QComboBox, QComboBox QAbstractItemView { color: white; background: black; "
                       "selection-color: black; selection-background-color: white; }"));
    place(Combo1, 120, 1200, 2700, 360);
    label("Step Offset", 3660, 900, 1260);
    ShiftTxt = box("ShiftTxt", "1", 3660, 1170, 1980, 555, true, 20.25);
    UpDown5 = arrows("UpDown5", 5640, 1170, 555);
    // Qt makes radio buttons exclusive among siblings. This row gets a parent of its own so that
    // choosing a movement type does not clear the choice in the Size row, which has the same three
    // captions.
    auto *kinds = new QWidget(client);
    kinds->setObjectName(QStringLiteral("movementType"));
    place(kinds, 120, 1845, 5880, 300);
    auto *kindLabel = new QLabel(QStringLiteral("Select Movement Type"), kinds);
    kindLabel->setGeometry(0, 0, twips::toPixelsRounded(2340), twips::toPixelsRounded(300));
    const char *kindNames[3] = {"Pan", "Tilt", "Both"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QLatin1String(kindNames[i]), kinds);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Positions count from the row widget, not from the client area: the buttons start at
        // 2520, 3570 and 4620 twips, and the last ends at 5610, inside the row's 5880.
        Option1[i]->setGeometry(twips::toPixelsRounded(2520 + 1050 * i), 0, twips::toPixelsRounded(990),
            twips::toPixelsRounded(300));
    }
    Option1[2]->setChecked(true);
    Command2 = button("Command2", QStringLiteral("Channel StepShift") + QChar(169), 120, 2250, 2880);
    cmdFxCreate = button("cmdFxCreate", QStringLiteral("FX Create"), 3120, 2250, 2880);
    ShiftShape = button("ShiftShape", QStringLiteral("Movement StepShift") + QChar(169), 120, 2715, 2880);
    cmdGenShape = button("cmdGenShape", QStringLiteral("Movement FX"), 3120, 2715, 2880);

    // "Channel Chase EFX"
    title("Channel Chase EFX", 120, 3240, 3000);
    label("EFX  Channel", 120, 3600, 1200);
    cmbChannelList = new QComboBox(client);
    cmbChannelList->setObjectName(QStringLiteral("cmbChannelList"));
    cmbChannelList->setEditable(true);
    cmbChannelList->setEditText(QStringLiteral("EFX Channel"));
    place(cmbChannelList, 1320, 3540, 2520, 360);
    CmdCreateChase = button("CmdCreateChase", QStringLiteral("Create Chase"), 4020, 3525, 1980);
    // Builds one chase value: a combo box, a 0 to 255 slider and two preview labels. The pointers
    // come in by reference, so the call fills the window's own members.
    const auto valueRow = [&](const char *caption, const char *name, const char *initial, int top,
                              QComboBox *&value, QSlider *&slider, const char *sliderName, int start,
                              QLabel *&swatch, QLabel *&picture, int index) {
        label(caption, 120, top + 60, 780);
        value = new QComboBox(client);
        value->setObjectName(QLatin1String(name));
        value->setEditable(true);
        value->setEditText(QLatin1String(initial));
        place(value, 900, top, 1800, 360);
        slider = new QSlider(Qt::Horizontal, client);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setRange(0, 255);
        slider->setValue(start);
        place(slider, 2820, top, 2520, 360);
        // The picture and the colour swatch occupy the same square and both start hidden;
        // previewValue shows at most one of them at a time.
        picture = new QLabel(client);
        picture->setObjectName(QStringLiteral("pctPreview%1").arg(index));
        picture->setScaledContents(true);
        place(picture, 5460, top - 45, 450, 450);
        picture->hide();
        swatch = new QLabel(client);
        swatch->setObjectName(QStringLiteral("lblPreview%1").arg(index));
        // Without this the label would not paint its palette's window colour, which is where
        // previewValue puts the chosen colour.
        swatch->setAutoFillBackground(true);
        place(swatch, 5460, top - 45, 450, 450);
        swatch->hide();
    };
    valueRow("Value 1", "cmbValue1", "255", 4080, cmbValue1, sldrLowValue, "sldrLowValue", 255, lblPreview1,
        pctPreview1, 1);
    valueRow("Value 2", "cmbValue2", "0", 4590, cmbValue2, sldrHighValue, "sldrHighValue", 0, lblPreview2,
        pctPreview2, 2);

    // "Display": the JOYSTICK frame and its refresh
    title("Display", 120, 5100, 2580);
    Frame2 = new JoystickFrame(client);
    place(Frame2, 120, 5400, 2580, 2580);
    // The frame reaches below the client area's design height by its caption's share;
    // the window grows to hold it.
    RefreshShape = button("RefreshShape", QStringLiteral("Refresh Shape"), 2880, 7440, 3120);

    // "Rotation"
    title("Rotation", 2880, 5100, 3000);
    label("Fixture Offset", 2880, 5460, 1380);
    Offsettxt = box("Offsettxt", "1", 4320, 5400, 1320, 360, false, 9);
    UpDown1 = arrows("UpDown1", 5640, 5400, 360);
    label("Rotate Pan", 2880, 5880, 1380);
    RotateTXT = box("RotateTXT", "45", 4320, 5820, 1320, 360, false, 9);
    UpDown3 = arrows("UpDown3", 5640, 5820, 360);
    label("Rotate Tilt", 2880, 6300, 1380);
    RotateYTxt = box("RotateYTxt", "45", 4320, 6240, 1320, 360, false, 9);
    UpDown4 = arrows("UpDown4", 5640, 6240, 360);
    Command1 = button("Command1", QStringLiteral("Apply Rotation"), 2880, 6690, 3120);

    // "Size"
    title("Size", 120, 8040, 600);
    auto *sizeKinds = new QWidget(client);
    sizeKinds->setObjectName(QStringLiteral("sizeType"));
    place(sizeKinds, 720, 8040, 2580, 300);
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QLatin1String(kindNames[i]), sizeKinds);
        // The number in the object name runs on from 3 to 5 while the array index is 0 to 2, so a
        // lookup by name has to add 3.
        Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i + 3));
        Option2[i]->setGeometry(
            twips::toPixelsRounded(840 * i), 0, twips::toPixelsRounded(840), twips::toPixelsRounded(300));
    }
    Option2[2]->setChecked(true);
    ShapeSize = new QSlider(Qt::Horizontal, client);
    ShapeSize->setObjectName(QStringLiteral("ShapeSize"));
    ShapeSize->setRange(0, 200);
    ShapeSize->setSingleStep(1);
    ShapeSize->setValue(101);
    place(ShapeSize, 3360, 8040, 2640, 300);
    SmallerBtn = button("SmallerBtn", QStringLiteral("smaller"), 120, 8400, 2820);
    LargerBtn = button("LargerBtn", QStringLiteral("larger"), 3180, 8400, 2820);

    // This replaces the height set at the top of the method. The last row starts at 8400 and is
    // 405 high, ending at 8805, which leaves 75 twips of margin; a control placed lower needs a
    // larger value here.
    const int clientHeight = twips::toPixelsRounded(8880);
    client->setFixedHeight(clientHeight);
    setFixedSize(client->width(), menuHeight + clientHeight);
}

// Makes the menu bar and its actions. The second and third menus are kept as members because the
// Movement FX and FX Create buttons open the same menus at the mouse pointer.
void ShapeGeneratorWin::makeMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Adds an entry and returns it, so that each caller can name and connect it in one expression.
    const auto add = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuShapes = menuBar->addMenu(QStringLiteral("Shapes"));
    mnuShapes->setObjectName(QStringLiteral("mnuShapes"));
    connect(add(mnuShapes, "loadshape", "Apply Shape ( start at step 1 )"), &QAction::triggered, this,
        [] { dialogFileShapes::openPicker(false); });
    connect(add(mnuShapes, "loadshapeappend", "Apply Shape (append to last step )"), &QAction::triggered,
        this, [] { dialogFileShapes::openPicker(true); });
    connect(add(mnuShapes, "saveshape", "Save Shape ( of selected fixture )"), &QAction::triggered, this,
        [] { Main::instance().saveCurrentShapeFunction(QString()); });
    connect(add(mnuShapes, "closeWin", "Close Window"), &QAction::triggered, this, &QWidget::close);

    mnuPreCalculated = menuBar->addMenu(QStringLiteral("Pre Calculated Shapes"));
    mnuPreCalculated->setObjectName(QStringLiteral("mnuPreCalculated"));
    const char *shapes[][2] = {{"circleShapeMake", "Circle"}, {"figureEightClick", "Figure Eight"},
        {"clkVerticalLine", "Vertical Line"}, {"lineClick", "Horizontal Line"}, {"randomClick", "Atomic"},
        {"randomTwoClick", "Wiggle"}, {"sineClick", "Sine"}, {"pingPongClick", "PingPong"},
        {"diagonalClick", "Diagonal"}, {"randomForRealClick", "Random"}};
    for (const auto &s : shapes) {
        // The visible caption, not the object name, is what chooseEffect receives, so rewording a
        // caption changes the argument too. The string is captured by value because the loop has
        // long ended when the action fires.
        const QString entry = QLatin1String(s[1]);
        connect(add(mnuPreCalculated, s[0], s[1]), &QAction::triggered, this,
            [this, entry] { chooseEffect(entry); });
    }
    fxMenu = menuBar->addMenu(QStringLiteral("fxMenu"));
    fxMenu->setObjectName(QStringLiteral("fxMenu"));
    const char *waves[][2] = {{"clkCosinewave", "CoSine Wave"}, {"clkSineWave", "Sine Wave"},
        {"clkWaveOne", "Wave 1"}, {"clkWaveTwo", "Wave 2"}};
    for (const auto &w : waves) {
        const QString entry = QLatin1String(w[1]);
        connect(add(fxMenu, w[0], w[1]), &QAction::triggered, this, [this, entry] { chooseEffect(entry); });
    }
}

// Reads a box as a whole number. Text that is not a number gives 0, which could also be a real
// entry, so callers that must tell the two apart pass isNumber.
int32_t ShapeGeneratorWin::boxValue(const QLineEdit *box, bool *isNumber)
{
    bool ok = false;
    const double v = box->text().trimmed().toDouble(&ok);
    if (isNumber)
        *isNumber = ok;
    // The value is limited to plus or minus 1e9 before the cast, since converting a double beyond
    // the 32-bit range is undefined. An entry of 5000000000 therefore comes back as 1000000000.
    return ok ? static_cast<int32_t>(std::clamp(basic::roundHalfEven(v), -1e9, 1e9)) : 0;
}

// Joins the controls to their handlers. It runs once, from the constructor; a second call would
// connect everything twice and make each arrow click count double.
void ShapeGeneratorWin::connectControls()
{
    // Asked anew on every click, because the current playback and its number of steps can change
    // while the window is open.
    const auto steps = [] { return frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback); };
    // From and TO: within 1 .. the step count, the range following every change.
    connect(UpdnStart->up, &QToolButton::clicked, this, [this, steps] {
        // With 8 steps, 7 goes to 8 and 8 stays. The range's other end is not consulted, so the
        // start can pass the end; shiftChannelType checks for that itself.
        if (boxValue(fromChText) < steps())
            fromChText->setText(QString::number(boxValue(fromChText) + 1));
        // The member is updated along with the text because the shift requests read stepStart and
        // stepEnd, not the boxes.
        stepStart = boxValue(fromChText);
    });
    connect(UpdnStart->down, &QToolButton::clicked, this, [this] {
        if (boxValue(fromChText) > 1)
            fromChText->setText(QString::number(boxValue(fromChText) - 1));
        stepStart = boxValue(fromChText);
    });
    connect(UpdnEnd->up, &QToolButton::clicked, this, [this, steps] {
        if (boxValue(toChText) < steps())
            toChText->setText(QString::number(boxValue(toChText) + 1));
        stepEnd = boxValue(toChText);
    });
    connect(UpdnEnd->down, &QToolButton::clicked, this, [this] {
        if (boxValue(toChText) > 1)
            toChText->setText(QString::number(boxValue(toChText) - 1));
        stepEnd = boxValue(toChText);
    });
    // Fixture Offset: up wraps past the fixture count to 1; down from the count gives 1.
    const auto offsetUp = [this] {
        // Both pairs of offset arrows share this handler. Offsettxt holds the value the requests
        // use and Offset2 receives a copy. With 12 fixtures, 5 becomes 6 and 12 becomes 1; text
        // that is not a number is left alone.
        bool number = false;
        const int32_t v = boxValue(Offsettxt, &number);
        if (!number)
            return;
        Offsettxt->setText(QString::number(v >= desk().fixtureCount ? 1 : v + 1));
        Offset2->setText(Offsettxt->text());
    };
    const auto offsetDown = [this] {
        // With 12 fixtures, 12 gives 1, 7 gives 6 and 1 gives 0, where it stops. The equality test
        // comes first, because the count would otherwise simply step down by one.
        const int32_t v = boxValue(Offsettxt);
        if (v == desk().fixtureCount)
            Offsettxt->setText(QStringLiteral("1"));
        else if (v >= 1)
            Offsettxt->setText(QString::number(v - 1));
        Offset2->setText(Offsettxt->text());
    };
    for (UpDownPair *pair : {UpDown1, UpDown2}) {
        connect(pair->up, &QToolButton::clicked, this, offsetUp);
        connect(pair->down, &QToolButton::clicked, this, offsetDown);
    }
    // Rotate Pan and Rotate Tilt: up by 5, down by 1, 360 and above back to 1.
    for (auto [pair, rotate] : {std::pair {UpDown3, RotateTXT}, std::pair {UpDown4, RotateYTxt}}) {
        // A structured binding cannot be captured by a lambda in C++17, so the box is copied to an
        // ordinary pointer first.
        QLineEdit *b = rotate;
        connect(pair->up, &QToolButton::clicked, this, [b] {
            bool number = false;
            // The limit is tested before the step is added, so the box can briefly show more than
            // 360: 359 goes up to 364, and the next click brings it to 1.
            const int32_t v = boxValue(b, &number);
            if (number)
                b->setText(QString::number(v >= 360 ? 1 : v + 5));
        });
        connect(pair->down, &QToolButton::clicked, this, [b] {
            bool number = false;
            const int32_t v = boxValue(b, &number);
            if (number && v >= 360)
                b->setText(QStringLiteral("1"));
            else if (number && v >= 1)
                b->setText(QString::number(v - 1));
        });
    }
    // The link runs one way. Any change to the pan angle, typed or by arrow, overwrites the tilt
    // angle, while tilt can be changed without touching pan; a different tilt therefore has to be
    // entered last.
    connect(RotateTXT, &QLineEdit::textChanged, RotateYTxt, &QLineEdit::setText);
    // A key other than a digit empties the box first, so that it replaces the contents.
    for (QLineEdit *b : {Offsettxt, RotateTXT, RotateYTxt})
        connect(b, &QLineEdit::textEdited, b, [b](const QString &text) {
            // The whole text is scanned, not just the new key. Typing a point after 45 leaves just
            // the point. Calling setText here emits textChanged but not textEdited, so the handler
            // does not call itself, and a change to the pan box still reaches the tilt box.
            for (const QChar c : text)
                if (!c.isDigit()) {
                    b->setText(QString(text.back().isDigit() ? QString() : text.back()));
                    return;
                }
        });
    // Step Offset: within minus .. plus the step count, the count itself wrapping to 1.
    connect(UpDown5->up, &QToolButton::clicked, this, [this, steps] {
        bool number = false;
        const int32_t v = boxValue(ShiftTxt, &number);
        if (!number)
            return;
        // With 8 steps, 7 goes to 8 and 8 goes to 1. Zero and negative offsets are allowed, so
        // minus 1 goes up to 0.
        if (v == steps())
            ShiftTxt->setText(QStringLiteral("1"));
        else if (v < steps())
            ShiftTxt->setText(QString::number(v + 1));
    });
    connect(UpDown5->down, &QToolButton::clicked, this, [this, steps] {
        bool number = false;
        const int32_t v = boxValue(ShiftTxt, &number);
        if (!number)
            return;
        // With 8 steps, 8 jumps to 1, then 1 goes to 0, 0 to minus 1, and so on down to minus 8,
        // where it stays.
        if (v == steps())
            ShiftTxt->setText(QStringLiteral("1"));
        else if (v > -steps())
            ShiftTxt->setText(QString::number(v - 1));
    });

    connect(ShiftShape, &QPushButton::clicked, this, &ShapeGeneratorWin::ShiftShape_Click);
    connect(Command2, &QPushButton::clicked, this, &ShapeGeneratorWin::Command2_Click);
    connect(cmdGenShape, &QPushButton::clicked, this, [this] { mnuPreCalculated->popup(QCursor::pos()); });
    connect(cmdFxCreate, &QPushButton::clicked, this, [this] { fxMenu->popup(QCursor::pos()); });
    connect(CmdCreateChase, &QPushButton::clicked, this, &ShapeGeneratorWin::CmdCreateChase_Click);
    connect(RefreshShape, &QPushButton::clicked, this, &ShapeGeneratorWin::RefreshShape_Click);
    connect(Command1, &QPushButton::clicked, this, &ShapeGeneratorWin::Command1_Click);
    // Acting on release applies one resize per drag; reacting to valueChanged would rewrite the
    // steps at every position the slider passes.
    connect(ShapeSize, &QSlider::sliderReleased, this, &ShapeGeneratorWin::resizeShape);
    connect(SmallerBtn, &QPushButton::clicked, this, [this] {
        // Setting the value from code does not emit sliderReleased, so the resize is called
        // directly. The slider serves as the carrier of the percentage and stays at 98 afterwards.
        ShapeSize->setValue(98);
        resizeShape();
    });
    connect(LargerBtn, &QPushButton::clicked, this, [this] {
        ShapeSize->setValue(102);
        resizeShape();
    });
    connect(Frame2, &JoystickFrame::pressedAt, this, [this](int32_t x, int32_t y) {
        // Half of the marker's 255 twips is taken off so that its middle, not its corner, lands
        // under the pointer.
        Frame2->markerLeft = x - 125;
        Frame2->markerTop = y - 125;
        // Screen positions grow while the centre value falls. At the left edge x is 0 and the
        // result is 275; at 1290 it is 129; at 2580 it is -18. The floor is taken before the sign
        // is turned, so fractions round upwards in the final value.
        shapeCenterX = -static_cast<int32_t>(std::floor(x / 8.78 - 275));
        shapeCenterY = -static_cast<int32_t>(std::floor(y / 8.78 - 275));
        Frame2->update();
    });

    // The chase's values: a fader's level is a plain value, a chosen name a range's.
    connect(cmbChannelList, &QComboBox::textActivated, this, [this](const QString &) {
        // textActivated fires for the user's choice and not for changes made in code. A new
        // channel has its own range names, so the lists are refilled, the boxes go back to name
        // mode and the old previews are hidden.
        fillValueLists();
        cmbValue1->setEnabled(true);
        cmbValue2->setEnabled(true);
        for (QLabel *l : {lblPreview1, pctPreview1, lblPreview2, pctPreview2})
            l->hide();
    });
    connect(sldrLowValue, &QSlider::valueChanged, this, [this](int v) {
        cmbValue1->setEditText(QString::number(v));
        if (cmbValue2->currentText().isEmpty())
            cmbValue2->setEditText(QStringLiteral("0"));
        // Disabling the box marks its text as a plain level, which CmdCreateChase_Click then reads
        // as a number. Picking another channel or calling setFX enables it again.
        cmbValue1->setEnabled(false);
    });
    connect(sldrHighValue, &QSlider::valueChanged, this, [this](int v) {
        cmbValue2->setEditText(QString::number(v));
        cmbValue2->setEnabled(false);
    });
    connect(cmbValue1, &QComboBox::textActivated, this,
        [this](const QString &) { previewValue(cmbValue1, lblPreview1, pctPreview1); });
    connect(cmbValue2, &QComboBox::textActivated, this,
        [this](const QString &) { previewValue(cmbValue2, lblPreview2, pctPreview2); });
}

// Shows what a chosen range name stands for, judged by its last four characters: a digit at their
// start means a colour number, a .bmp or .ico ending means a picture, and anything else hides both
// previews. Empty text changes nothing.
void ShapeGeneratorWin::previewValue(QComboBox *box, QLabel *swatch, QLabel *picture)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    const QString tail = text.right(4);
    // The text is known not to be empty, so the tail has a first character even if it is shorter
    // than four. "255" and "16711680" both count as colours. A name such as "Gobo 1234" also
    // passes this test, and since the whole text is no number it converts to 0.
    if (tail.front().isDigit()) {
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, fromColourNumber(static_cast<int32_t>(text.toLongLong())));
        swatch->setPalette(p);
        swatch->show();
        picture->hide();
        return;
    }
    const QString ending = tail.trimmed().toLower();
    if (ending == QLatin1String(".bmp") || ending == QLatin1String(".ico")) {
        picture->show();
        swatch->hide();
        const QPixmap image(paths::resolve(paths::inProgramFolder(QStringLiteral("images\\") + text)));
        // A missing picture leaves the control with what it showed.
        if (!image.isNull())
            picture->setPixmap(image);
        // This look stays on the box through later choices until fillValueLists clears the style
        // sheet.
        if (ending == QLatin1String(".ico"))
            box->setStyleSheet(QStringLiteral("color: white; background: white"));
        return;
    }
    swatch->hide();
    picture->hide();
}

// Refills the channel type list from the fixture profiles in use and keeps the present choice if
// it still exists. Otherwise Qt selects the first entry of the refilled list.
void ShapeGeneratorWin::loadChannelTypes()
{
    const DeskState &d = desk();
    QStringList names;
    bool colours = false;
    // Slots and channels both count from 1. An empty slot is skipped, as is a channel without a
    // name.
    for (int slot = 1; slot <= d.profileSlotCount(); ++slot) {
        const auto &profile = d.fixtureProfiles[size_t(slot)];
        if (!profile)
            continue;
        for (int c = 1; c <= 36; ++c) {
            const QString name = profile->Channel_prop(c);
            if (name.isEmpty())
                continue;
            names.push_back(name);
            // Either colour, in lower case, is enough to offer both group entries, RGB and CMY.
            // The comparison ignores surrounding spaces, but the name goes into the list
            // untrimmed.
            if (name.trimmed() == QLatin1String("cyan") || name.trimmed() == QLatin1String("red"))
                colours = true;
        }
    }
    if (colours)
        names << QStringLiteral("RGB") << QStringLiteral("CMY");
    names.removeDuplicates();
    names.sort();
    const QString chosen = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(names);
    if (names.contains(chosen))
        Combo1->setCurrentText(chosen);
}

void ShapeGeneratorWin::refreshChannelTypesIfLoaded()
{
    // The slot is looked at first so that a mere refresh request does not create the window
    // through instance().
    if (!windowSlot<ShapeGeneratorWin>().isNull())
        instance().loadChannelTypes();
}

void ShapeGeneratorWin::showEvent(QShowEvent *event)
{
    loadChannelTypes();
    QWidget::showEvent(event);
}

void ShapeGeneratorWin::updateMyStepRange()
{
    fromChText->setText(QString::number(stepStart));
    toChText->setText(QString::number(stepEnd));
}

// Sets the range back to step 1 through the last step of the current playback. Since this runs on
// every activation, a narrower range lasts only until the window is next activated.
void ShapeGeneratorWin::activateForm()
{
    stepStart = 1;
    stepEnd = frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback);
    updateMyStepRange();
}

void ShapeGeneratorWin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends this event on losing activation as well as on gaining it; the second test keeps the
    // reset to the gaining side.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activateForm();
        getCHannelsForSelectedFixtures();
    }
}

void ShapeGeneratorWin::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on the window's own background offers the panel's groups.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("groupselect"));
    Main &panel = Main::instance();
    // The menu borrows the panel's own actions, so a choice runs whatever is already connected to
    // them, and destroying this local menu does not delete them. Null and hidden entries are left
    // out.
    for (size_t i = 0; i < panel.selectgroup.size(); ++i)
        if (QAction *item = panel.selectgroup[i]; item && item->isVisible())
            menu.addAction(item);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

// ---- the step shifts, rotation and resize ----

void ShapeGeneratorWin::ShiftShape_Click()
{
    shapesteps::StepShiftRequest r;
    r.pan = Option1[0]->isChecked();
    r.tilt = Option1[1]->isChecked();
    r.both = Option1[2]->isChecked();
    r.stepStart = stepStart;
    r.stepEnd = stepEnd;
    r.fixtureOffset = basic::val(Offsettxt->text());
    r.stepOffset = basic::val(ShiftTxt->text());
    shapesteps::shiftShapeSteps(desk(), shapesteps::deskShapeSteps(), r);
}

// Shifts one channel type over the step range. Exceptions are caught in here, so when
// Command2_Click calls it several times, a failure in one type does not stop the next.
void ShapeGeneratorWin::shiftChannelType(const QString &type)
{
    shapesteps::ChannelShiftRequest r;
    r.channelType = type;
    r.stepStart = stepStart;
    r.stepEnd = stepEnd;
    r.fixtureOffset = basic::val(Offsettxt->text());
    r.stepOffset = basic::val(ShiftTxt->text());
    try {
        // A start of 5 with an end of 3 stops here with a message. A range of one step, where both
        // are equal, goes through.
        if (stepEnd < stepStart) {
            showMessage(QStringLiteral(
                "The step range ends at step %1 before it starts at step %2: nothing is shifted")
                            .arg(stepEnd)
                            .arg(stepStart));
            return;
        }
        shapesteps::shiftChannelSteps(desk(), shapesteps::deskShapeSteps(), r);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("General error") + QString::fromLocal8Bit(e.what()));
    }
}

void ShapeGeneratorWin::Command2_Click()
{
    const QString type = Combo1->currentText().trimmed();
    if (type == QLatin1String("RGB")) {
        // A group entry is carried out as separate shifts, one for each colour. The RGB entry ends
        // with a shift for the type named RGB itself, while CMY has no such extra pass.
        for (const char *c : {"red", "blue", "green", "RGB"})
            shiftChannelType(QLatin1String(c));
    } else if (type == QLatin1String("CMY")) {
        for (const char *c : {"cyan", "magenta", "yellow"})
            shiftChannelType(QLatin1String(c));
    } else {
        shiftChannelType(type);
    }
}

void ShapeGeneratorWin::Command1_Click()
{
    shapesteps::RotateRequest r;
    r.panDegrees = basic::val(RotateTXT->text());
    r.tiltDegrees = basic::val(RotateYTxt->text());
    r.fixtureOffset = basic::val(Offsettxt->text());
    shapesteps::rotateMovement(desk(), shapesteps::deskShapeSteps(), r);
    // The preview reads levels back from the playback, so it has to be refreshed after the
    // rotation has been applied.
    RefreshShape_Click();
    if (frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback))
        Main::instance().play(desk().currentPlayback, true);
}

// Passes the slider's percentage on for pan, tilt or both. The Both button sets the two flags
// together, whereas the movement shift passes it as a flag of its own.
void ShapeGeneratorWin::resizeShape()
{
    shapesteps::ResizeRequest r;
    r.percent = ShapeSize->value();
    r.pan = Option2[0]->isChecked() || Option2[2]->isChecked();
    r.tilt = Option2[1]->isChecked() || Option2[2]->isChecked();
    shapesteps::resizeMovement(desk(), shapesteps::deskShapeSteps(), r);
    RefreshShape_Click();
    if (frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback))
        Main::instance().play(desk().currentPlayback, true);
}

// ---- the preview ----

void ShapeGeneratorWin::RefreshShape_Click()
{
    const DeskState &d = desk();
    // Cleared first, so that with no fixture selected the frame is redrawn without a shape instead
    // of keeping the last one.
    Frame2->path = {};
    // The preview follows the first selected fixture alone, even when a change was applied to
    // several.
    const int32_t first = deskSelection().firstSelected(d.fixtureCount);
    if (first > 0) {
        auto &manager = frmPlayBackManager::instance();
        const int32_t n = manager.getMaxSteps(d.currentPlayback);
        const int32_t pan = d.fixturePanChannel[first];
        const int32_t tilt = d.fixtureTiltChannel[first];
        std::vector<shapefile::ShapeStep> steps;
        for (int32_t s = 1; s <= n; ++s) {
            // A fixture without the channel has a number of 0 or less, which must not be looked up
            // in the playback; its level is taken as 0 for each step.
            const auto level = [&](int32_t c) {
                return c > 0 ? int16_t(manager.sendChaserValueFromPlayback(c, s, d.currentPlayback))
                             : int16_t(0);
            };
            steps.push_back({level(pan), level(tilt)});
        }
        Frame2->path = shapesteps::previewPath(steps);
        // Without pan and tilt the step numbers stay where their template sits.
        if (pan <= 0 || tilt <= 0) {
            Frame2->path.lines.clear();
            for (auto &l : Frame2->path.labels)
                l.left = l.top = 0;
        }
    }
    Frame2->update();
}

// ---- the chase's lists ----

void ShapeGeneratorWin::getCHannelsForSelectedFixtures()
{
    // Skipped while hidden; the next activation fills the lists.
    if (!isVisible())
        return;
    const QStringList types = shapesteps::commonChannelTypes(desk());
    cmbChannelList->clear();
    cmbChannelList->addItems(types);
    // Clearing the list also drops the edit text, so the name last given to setFX is put back, or
    // the caption if there is none. It has to happen before the value lists are filled, because
    // they are looked up by this text.
    cmbChannelList->setEditText(fxChannelName.isEmpty() ? QStringLiteral("EFX Channel") : fxChannelName);
    fillValueLists();
}

void ShapeGeneratorWin::fillValueLists()
{
    // Offers the range names for the channel shown in cmbChannelList and preselects two different
    // ones. With "Open" and "Closed" the boxes show those two; with "Open" alone the second shows
    // 0; with no names the first stays empty.
    const QStringList names = shapesteps::commonRangeNames(desk(), cmbChannelList->currentText());
    for (QComboBox *b : {cmbValue1, cmbValue2}) {
        b->clear();
        b->addItems(names);
        // Removes the white look that previewValue gives a box after an .ico choice.
        b->setStyleSheet(QString());
    }
    if (!names.isEmpty())
        cmbValue1->setCurrentIndex(0);
    if (names.size() < 2)
        cmbValue2->setEditText(QStringLiteral("0"));
    else
        cmbValue2->setCurrentIndex(1);
}

// Selects a channel type from code. Combo1 is not editable, so it changes only if the type is in
// its list, while the chase's box takes any text. Changes made in code do not emit textActivated,
// so the lists are refilled and the boxes enabled explicitly.
void ShapeGeneratorWin::setFX(const QString &channelType)
{
    Combo1->setCurrentText(channelType);
    cmbChannelList->setEditText(channelType);
    fxChannelName = channelType;
    fillValueLists();
    cmbValue1->setEnabled(true);
    cmbValue2->setEnabled(true);
}

void ShapeGeneratorWin::CmdCreateChase_Click()
{
    try {
        DeskState &d = desk();
        shapesteps::ShapeDesk &m = shapesteps::deskShapeSteps();
        const QString channel = cmbChannelList->currentText().trimmed();
        const int32_t first = deskSelection().firstSelected(d.fixtureCount);
        // An enabled box names a range of the channel, a disabled one holds a fader's level.
        const auto value = [&](const QComboBox *box) {
            if (!box->isEnabled())
                return static_cast<int32_t>(basic::roundHalfEven(basic::val(box->currentText())));
            return first > 0 ? shapesteps::valueForRangeName(d, first, box->currentText(), channel) : 0;
        };
        shapesteps::ChaseRequest r;
        r.channelName = channel;
        r.value1 = value(cmbValue1);
        r.value2 = value(cmbValue2);
        r.fixtureOffset = basic::val(Offsettxt->text());
        r.stepOffset = basic::val(ShiftTxt->text());
        const int32_t end = shapesteps::createChannelChase(d, m, r);
        // A positive result is the new last step, so the range display follows the chase;
        // otherwise the range stays as it was.
        if (end > 0) {
            stepEnd = end;
            updateMyStepRange();
        }
        frmPlayBackManager::instance().playLoadedSequence(
            static_cast<int16_t>(d.currentPlayback), true, true, false);
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what())
            + QStringLiteral(" Please report this error to the Quillmora support address."));
    }
}

// ---- the centres the shapes are built around ----

void ShapeGeneratorWin::setCenterForAllSelected()
{
    const DeskState &d = desk();
    // Fixtures count from 1, so the arrays get one extra entry and index 0 stays unused: 12
    // fixtures need 13 entries. A negative count is treated as 0, since it would turn into a huge
    // size in the conversion.
    localCenterX_.assign(size_t(std::max<int32_t>(d.fixtureCount, 0)) + 1, 0);
    localCenterY_.assign(localCenterX_.size(), 0);
    shapesteps::ShapeDesk &m = shapesteps::deskShapeSteps();
    for (int32_t k = 1; k <= d.fixtureCount; ++k)
        if (deskSelection().isSelected(k))
            m.returnXYCenter(d.currentPlayback, k, localCenterX_[size_t(k)], localCenterY_[size_t(k)]);
}

// The bound is the array's size, not the desk's present fixture count, which may have grown since
// the centres were last worked out. A fixture outside the array gives 0. Testing for 1 or more
// first keeps a negative number from becoming a large index.
int32_t ShapeGeneratorWin::getLocalX(int32_t k) const
{
    return k >= 1 && size_t(k) < localCenterX_.size() ? localCenterX_[size_t(k)] : 0;
}

int32_t ShapeGeneratorWin::getLocalY(int32_t k) const
{
    return k >= 1 && size_t(k) < localCenterY_.size() ? localCenterY_[size_t(k)] : 0;
}

} // namespace quill

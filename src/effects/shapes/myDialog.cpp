/*
 * Builds the fixed-size window that asks for two sizes and a step count, and passes them to
 * ShapeGeneratorWin on OK. Each size has a slider that writes into its box, but typing in the box
 * does not move the slider; OK reads the boxes, so the text is what counts. open resets the fields
 * and captions each time it shows the window.
 */
#include "effects/shapes/myDialog.h"

#include "core/BasicNumbers.h"
#include "effects/shapes/FxWindowLook.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

namespace quill {
namespace {

// Upper limit for both the up button and the value that OK stores.
constexpr int kMostSteps = 32000;

using fxlook::place;

} // namespace

myDialog &myDialog::instance()
{
    return singletonWindow<myDialog>();
}

myDialog::myDialog()
{
    fxlook::makeToolWindow(this, QStringLiteral("myDialog"), QStringLiteral("Shape Properties"));
    setFixedSize(twips::toPixelsRounded(5685), twips::toPixelsRounded(1665));
    move(twips::toPixelsRounded(2760), twips::toPixelsRounded(3705));

    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(9);
    boxFont.setBold(true);
    // The widget pointers are taken by reference so that one lambda can create both columns and
    // fill the class's members.
    const auto sizeColumn = [&](int left, QLabel *&label, QLineEdit *&box, QSlider *&slider,
                                const char *boxName, const char *sliderName) {
        label = new QLabel(this);
        place(label, left, 120, 1140, 315);
        box = new QLineEdit(QStringLiteral("128"), this);
        box->setObjectName(QLatin1String(boxName));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(boxFont);
        place(box, left + 1200, 90, 600, 345);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setRange(0, 255);
        slider->setValue(128);
        place(slider, left, 540, 1800, 360);
        connect(slider, &QSlider::valueChanged, box, [box](int v) { box->setText(QString::number(v)); });
        // Runs for typed text and for text set by the slider alike.
        connect(box, &QLineEdit::textChanged, this, [this, box] { keepSizeInRange(box); });
    };
    sizeColumn(120, lblX, TxtSize, sldrX, "TxtSize", "sldrX");
    lblX->setObjectName(QStringLiteral("lblX"));
    sizeColumn(2040, lblY, txtSize1, sldrY, "txtSize1", "sldrY");
    lblY->setObjectName(QStringLiteral("lblY"));

    lblNumSteps = new QLabel(QStringLiteral("Number Of Steps"), this);
    lblNumSteps->setObjectName(QStringLiteral("lblNumSteps"));
    place(lblNumSteps, 3990, 120, 1560, 315);
    txtSteps = new QLineEdit(QStringLiteral("20"), this);
    txtSteps->setObjectName(QStringLiteral("txtSteps"));
    txtSteps->setAlignment(Qt::AlignCenter);
    place(txtSteps, 3990, 540, 1200, 360);
    UpDown1 = fxlook::upDown(QStringLiteral("UpDown1"), this, 5190, 540, 360);
    const auto stepsValue
        = [this] { return static_cast<int32_t>(basic::roundHalfEven(basic::val(txtSteps->text()))); };
    // The buttons limit only their own stepping. A typed 40000 stays in the box, where up does
    // nothing and down gives 39999; OK stores it as 32000.
    connect(UpDown1->up, &QToolButton::clicked, this, [this, stepsValue] {
        if (stepsValue() < kMostSteps)
            txtSteps->setText(QString::number(stepsValue() + 1));
    });
    connect(UpDown1->down, &QToolButton::clicked, this, [this, stepsValue] {
        if (stepsValue() > 0)
            txtSteps->setText(QString::number(stepsValue() - 1));
    });

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    place(OKButton, 3990, 1065, 735, 420);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    place(cancelButton, 4800, 1065, 735, 420);
    connect(OKButton, &QPushButton::clicked, this, &myDialog::OKButton_Click);
    connect(cancelButton, &QPushButton::clicked, this, &myDialog::cancelButton_Click);
    // Gives the size labels their first text, as they are created empty. open also shows the
    // window, hence the hide that follows.
    open(0);
    hide();
}

int32_t myDialog::sizeOf(const QString &text)
{
    // Clamped before the cast, so a number too large for int32_t still gives 255. Halves round to
    // the even number: 2.5 becomes 2.
    return static_cast<int32_t>(std::clamp(basic::roundHalfEven(basic::val(text)), 0.0, 255.0));
}

// Setting the text emits textChanged and enters this method once more; the second pass finds 0 or
// 255 in range and stops. A text such as 255.4 is left standing, and sizeOf makes it 255.
void myDialog::keepSizeInRange(QLineEdit *box)
{
    const double v = basic::val(box->text());
    if (v < 0)
        box->setText(QStringLiteral("0"));
    else if (v >= 256)
        box->setText(QStringLiteral("255"));
}

void myDialog::open(int32_t loadMode)
{
    // The design values; the playback's steps are left alone until OK.
    txtSteps->setText(QStringLiteral("20"));
    sldrX->setValue(128);
    // The slider signals only when its value changes. If it already stands at 128 while the box
    // holds a typed number, only this line resets the box.
    TxtSize->setText(QStringLiteral("128"));
    // Any mode other than 0 counts as a wave.
    const bool wave = loadMode != 0;
    sldrY->setValue(wave ? 1 : 128);
    txtSize1->setText(wave ? QStringLiteral("1") : QStringLiteral("128"));
    lblX->setText(wave ? QStringLiteral("Max Value") : QStringLiteral("Size For X"));
    lblY->setText(wave ? QStringLiteral("Min Value") : QStringLiteral("Size For Y"));
    setWindowTitle(wave ? QStringLiteral("FX Properties") : QStringLiteral("Shape Properties"));
    show();
    raise();
}

void myDialog::OKButton_Click()
{
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    // The inner clamp keeps the conversion to int32_t defined, the outer one applies the real
    // limits: 1e12 becomes 1e9 and then 32000, and -5 becomes 0.
    generator.fx.steps = std::clamp(
        static_cast<int32_t>(std::clamp(basic::roundHalfEven(basic::val(txtSteps->text())), -1e9, 1e9)), 0,
        kMostSteps);
    generator.fx.sizeX = sizeOf(TxtSize->text());
    generator.fx.sizeY = sizeOf(txtSize1->text());
    hide();
    // Called last, when fx holds the step count and both sizes.
    generator.writeFxProperties();
}

void myDialog::cancelButton_Click()
{
    // Nothing needs restoring: the entries stay in the hidden fields and the next open overwrites
    // them.
    hide();
}

} // namespace quill

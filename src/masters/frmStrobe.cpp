#include "masters/frmStrobe.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "scheduler/Scheduler.h"
#include "show/WindowPlacement.h"
#include "show/WindowRegistry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>

namespace quill {
namespace {

const QString kSection = QStringLiteral("Strobe");

// A stored fader value; what is no number gives the default, and a number outside the
// fader's range the nearest end.
int32_t storedValue(const QString &key, int32_t lowest, int32_t highest)
{
    const QString text
        = miscGlobalFunctions::readIniString(iniFilePath(), kSection, key, QStringLiteral("100"));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    const int32_t whole = ok ? static_cast<int32_t>(basic::roundHalfEven(value)) : 100;
    return std::clamp(whole, lowest, highest);
}

QLabel *caption(const QString &text, QWidget *parent, QRect place)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    setColours(label, 0, 0xFFFFFF);
    label->setGeometry(place);
    return label;
}

} // namespace

frmStrobe &frmStrobe::instance()
{
    // A child window of the main window, without a frame; hidden until it is shown.
    return hostedSingletonWindow<frmStrobe>(&frmStrobe::placeOnLoad);
}

bool frmStrobe::isLoaded()
{
    return !windowSlot<frmStrobe>().isNull();
}

frmStrobe::frmStrobe()
{
    setObjectName(QStringLiteral("frmStrobe"));
    setWindowTitle(QStringLiteral("Strobe Controller"));
    // No frame or caption bar, black.
    setBackColor(this, 0);
    setAutoFillBackground(true);
    resize(twips::toPixelsRounded(kDesignWidth), twips::toPixelsRounded(kDesignHeight));

    const auto px = [](int left, int top, int width, int height) {
        return twips::toPixelsRounded(left, top, width, height);
    };
    intensity = new Slider(Qt::Vertical, this);
    intensity->setObjectName(QStringLiteral("intensity"));
    intensity->setMinMax(0, 255);
    intensity->setGeometry(px(240, 420, 510, 2520));
    caption(QStringLiteral("Intensity"), this, px(60, 120, 900, 255));
    rate = new Slider(Qt::Vertical, this);
    rate->setObjectName(QStringLiteral("rate"));
    rate->setMinMax(1, 100);
    rate->setGeometry(px(1200, 420, 510, 2520));
    caption(QStringLiteral("Rate"), this, px(1020, 120, 900, 255));
    for (size_t i = 0; i < StrobeButton.size(); ++i) {
        StrobeButton[i] = new QPushButton(this);
        StrobeButton[i]->setObjectName(QStringLiteral("StrobeButton"));
        StrobeButton[i]->setProperty("index", int(i));
        StrobeButton[i]->setFocusPolicy(Qt::NoFocus);
        // Grey buttons with white captions on the black window.
        QPalette pal = StrobeButton[i]->palette();
        pal.setColor(QPalette::Button, QColor(0x60, 0x60, 0x60));
        pal.setColor(QPalette::ButtonText, Qt::white);
        StrobeButton[i]->setPalette(pal);
    }
    StrobeButton[1]->setText(QStringLiteral("Strobe  ALL"));
    StrobeButton[1]->setToolTip(QStringLiteral("Strobe all ( Spacebar on your keyboard)"));
    StrobeButton[1]->setGeometry(px(2100, 420, 1620, 1200));
    StrobeButton[0]->setText(QStringLiteral("Chase"));
    StrobeButton[0]->setGeometry(px(2100, 1740, 1620, 1200));

    connect(intensity, &Slider::ValueChanged, this, [this](int32_t v) { engine_.setIntensity(v); });
    connect(rate, &Slider::ValueChanged, this, [this](int32_t v) { engine_.setRate(v); });
    // The operator's own press and release of the button, with the left button.
    connect(StrobeButton[1], &QPushButton::pressed, this, [this] { StrobeButton_MouseDown(1, 1, 0, 0, 0); });
    connect(StrobeButton[1], &QPushButton::released, this, [this] { StrobeButton_MouseUp(1, 1, 0, 0, 0); });

    // Load: the two levels of the last run (the place follows once it is hosted).
    rate->setValueTo(storedValue(QStringLiteral("Rate"), 1, 100));
    intensity->setValueTo(storedValue(QStringLiteral("Intensity"), 0, 255));
    engine_.setRate(rate->Value());
    engine_.setIntensity(intensity->Value());

    // Keys bound to pages and buttons work while the strobe window has the focus, Space too.
    deskKeys::previewKeysOf(this);
}

frmStrobe::~frmStrobe() = default;

void frmStrobe::placeOnLoad()
{
    const QSize screen = primaryMonitorTwips();
    const int screenW = screen.width();
    const int screenH = screen.height();
    const int width = static_cast<int>(basic::roundHalfEven(screenW / 4.0 - 100));
    const int height = static_cast<int>(basic::roundHalfEven(screenH * 0.21));
    // Below the fixture list, when it is there.
    int top = 0;
    for (QWidget *list : windowsNamed(QStringLiteral("FixtureList"))) {
        const QWidget *frame = list->isWindow() ? list : list->parentWidget();
        top = twips::fromPixels(frame->y() + frame->height()) + 100;
        break;
    }
    const int left = static_cast<int>(basic::roundHalfEven(screenW * 0.995 - width));
    const QRect wanted = twips::toPixelsRounded(left, top, width, height);
    if (qobject_cast<QMdiSubWindow *>(parentWidget()))
        placeOnScreen(*this, wanted);
    else
        setGeometry(wanted);
}

void frmStrobe::showSelectionCaptions(bool anySelected)
{
    StrobeButton[1]->setText(anySelected ? QStringLiteral("Strobe Selected") : QStringLiteral("Strobe All"));
    StrobeButton[0]->setText(anySelected ? QStringLiteral("Chase Selected") : QStringLiteral("Chase All"));
}

int32_t frmStrobe::priorityOf(int32_t playback) const
{
    // A channel without an owning playback is no playback's.
    return playbackSet().withNumber(playback)
        ? frmPlayBackManager::instance().reportPlayBackPriority(playback)
        : 0;
}

void frmStrobe::recordEvent(const QString &event)
{
    if (Scheduler::isLoaded())
        Scheduler::instance().recordEvent(QString(), event);
}

void frmStrobe::strobeFunction(int32_t index, int32_t value)
{
    DeskState &d = desk();
    if (index == 1 && value == 1)
        engine_.on(d, *this);
    else if (index == 1 && value == 0)
        engine_.off(d, *this);
    else
        StrobeAll::takePanTiltSnapshot(d);
}

void frmStrobe::StrobeButton_MouseDown(int32_t index, int32_t button, int32_t, float, float)
{
    if (index != 1 || button != 1)
        return;
    strobeFunction(1, latched_ ? 0 : 1);
}

void frmStrobe::StrobeButton_MouseUp(int32_t index, int32_t button, int32_t, float, float)
{
    if (index != 1 || button != 1)
        return;
    strobeFunction(1, 0);
    latched_ = false;
}

void frmStrobe::Form_Unload()
{
    // The desk's end writes what was set behind in one edit of quillmora.ini, not one
    // synced write a key.
    miscGlobalFunctions::writeIniStringBehind(
        iniFilePath(), kSection, QStringLiteral("Intensity"), QString::number(intensity->Value()));
    miscGlobalFunctions::writeIniStringBehind(
        iniFilePath(), kSection, QStringLiteral("Rate"), QString::number(rate->Value()));
}

} // namespace quill

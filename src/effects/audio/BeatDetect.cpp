/*
 * Shows and controls the desk's sound input, which lives in tickEngines() and not in this window.
 * Sliders, buttons and menu items pass their values to the input and its engine; the input's
 * signals come back through showPoll, showEmulated and showStopped, which update the volume bar,
 * the lamp and the captions. The constructor builds the controls and the menu before it lists the
 * devices and loads the settings, because both steps write into those widgets. Positions are kept
 * in twips of a design size and scaled to the window whenever it is laid out.
 */
#include "effects/audio/BeatDetect.h"

#include "core/DeskError.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "masters/frmStrobe.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/AudioInput.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/DeskComposition.h"
#include "show/WindowPlacement.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <exception>

namespace quill {

namespace {

// The position in this table is shared by the items of Combo1, the cmdSkip buttons and
// cmdSkip_Click, so position 3 means 8 in all of them. A change in its length also needs the
// button loop in buildControls and the size of cmdSkip to change.
constexpr int kSkipNumbers[] = {0, 2, 4, 8, 16};
// Where the window stands when it was put out of sight; its place is then not kept.
constexpr int kOutOfSight = 45000;

// The sound input's remark on the status line stands beside the show's line, as MIDI's
// does, instead of replacing it.
const QString kAudioTopic = QStringLiteral("Audio");

QString noDeviceLine()
{
    return QStringLiteral(
        "Audio Trigger: no sound input device found; beats come from Tap Sync, the End key and "
        "the beat emulator.");
}

} // namespace

BeatDetect &BeatDetect::instance()
{
    // A child window of the main window, without a frame; hidden until it is shown.
    return hostedSingletonWindow<BeatDetect>(&BeatDetect::placeWindow);
}

// Looks only at the window's slot, because asking through instance() would create the window.
bool BeatDetect::isLoaded()
{
    return !windowSlot<BeatDetect>().isNull();
}

BeatDetect::BeatDetect()
    : Timer1(tickEngines().soundInput.pollTimer())
    , HiTime1(tickEngines().soundInput.emulatorTimer())
    , input_(tickEngines().soundInput)
{
    setObjectName(QStringLiteral("BeatDetect"));
    setWindowTitle(QStringLiteral("Audio Trigger"));
    setBackColor(this, 0);
    // White captions on the black window and its black buttons.
    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, Qt::white);
    setPalette(pal);
    // Dark buttons with white captions; those coloured as lamps keep their captions white.
    setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: rgb(48, 48, 48); "
                                 "border: 1px solid rgb(96, 96, 96); }"
                                 "QPushButton:disabled { color: rgb(128, 128, 128); }"));
    setAutoFillBackground(true);
    resize(twips::toPixelsRounded(kDesignWidth), twips::toPixelsRounded(kDesignHeight));

    // The window is the receiver of these connections, so Qt drops them when it is destroyed and
    // the input never calls into a deleted window.
    connect(&input_, &SoundInput::polled, this, &BeatDetect::showPoll);
    connect(&input_, &SoundInput::emulated, this, &BeatDetect::showEmulated);
    connect(&input_, &SoundInput::stoppedBy, this, [this](const QString &why) {
        showStopped();
        miscGlobalFunctions::showStatusRemark(kAudioTopic, why);
    });
    connect(&input_, &SoundInput::emulatorFailed, this,
        [](const QString &why) { miscGlobalFunctions::showStatusRemark(kAudioTopic, why); });

    // The order matters: InitDevices fills the DevicesBox made by buildControls, and loadSettings
    // sets the sliders and checks items made by buildMenu.
    buildControls();
    buildMenu();
    InitDevices();
    loadSettings();
    showStopped();
    // Keys bound to pages and buttons, and the End key's tap, work while it has the focus.
    deskKeys::previewKeysOf(this);
}

BeatDetect::~BeatDetect() = default;

DeskSoundToLight &BeatDetect::deskLink()
{
    return tickEngines().soundToLight;
}

// Remembers the design rectangle in twips. layoutControls scales from it each time and not from
// the current geometry, so rounding does not add up over many resizes.
void BeatDetect::place(QWidget *control, int left, int top, int width, int height)
{
    placed_.push_back({control, QRect(left, top, width, height)});
    control->setGeometry(twips::toPixelsRounded(left, top, width, height));
}

void BeatDetect::buildControls()
{
    auto label = [this](const QString &name, const QString &text, int left, int top, int width) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        setColours(l, 0, 0xFFFFFF);
        place(l, left, top, width, 240);
        return l;
    };
    auto button
        = [this](const QString &name, const QString &caption, int left, int top, int width, int height) {
              auto *b = new ButtonPlus(caption, this);
              b->setObjectName(name);
              place(b, left, top, width, height);
              return b;
          };

    Label3 = new QLabel(QStringLiteral("Beat Detect"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    setColours(Label3, 0, 0x808080);
    // Set directly and not through place, so the title is not in placed_ and keeps its position
    // and size when the other controls are scaled.
    Label3->setGeometry(twips::toPixelsRounded(45, 15, 1500, 240));

    Slider1 = new Slider(Qt::Vertical, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setMinMax(0, BeatDetectEngine::kMaxThreshold);
    Slider1->setValueTo(4500);
    place(Slider1, 135, 315, 375, 1995);
    // Connected after the start value is set, because the handler writes to Label1[4], which is
    // made further down. Slider2 and rangeSlider follow the same order for the labels that
    // showBandLabels needs.
    connect(Slider1, &Slider::ValueChanged, this, [this](int32_t v) {
        input_.engine().setThreshold(v);
        showThresholdLabel();
    });
    Label1[0] = label(QStringLiteral("Label1_0"), QStringLiteral("Threshold"), 45, 2265, 900);
    Label1[4] = label(QStringLiteral("Label1_4"), QString(), 0, 180, 600);
    Label1[4]->hide();

    txtClip = button(QStringLiteral("txtClip"), QString(), 510, 330, 195, 165);
    txtClip->setThemeColor(0);
    volBar = new QProgressBar(this);
    volBar->setObjectName(QStringLiteral("volBar"));
    volBar->setOrientation(Qt::Vertical);
    volBar->setRange(0, BeatDetectEngine::kVolumeTop);
    volBar->setValue(0);
    volBar->setTextVisible(false);
    place(volBar, 555, 510, 120, 1665);

    cmdBPM = button(QStringLiteral("cmdBPM"), input_.tempo().caption(), 765, 360, 1245, 1425);
    cmdBPM->setToolTip(QStringLiteral("Press to the Beat, Keyboard Shortcut key is the End Button."));
    cmdBPM->setThemeColor(0);
    // The mouse's press and release come before the click (the tap), as the button's
    // own events; the End key and the desk's Tap run only the click.
    cmdBPM->installEventFilter(this);
    connect(cmdBPM, &QPushButton::clicked, this, [this] { cmdBPM_Click(); });
    ButtonPlus1 = button(QStringLiteral("ButtonPlus1"), QStringLiteral("Stop Beat"), 765, 1800, 1245, 390);
    connect(ButtonPlus1, &QPushButton::clicked, this, [this] { ButtonPlus1_Click(); });

    Slider2 = new Slider(Qt::Vertical, this);
    Slider2->setObjectName(QStringLiteral("Slider2"));
    Slider2->setMinMax(1, BeatDetectEngine::kMaxFrequency);
    Slider2->setValueTo(6);
    place(Slider2, 975, 345, 375, 1995);
    Slider2->hide();
    connect(Slider2, &Slider::ValueChanged, this, [this](int32_t v) {
        input_.engine().setFrequency(v);
        showBandLabels();
    });
    rangeSlider = new Slider(Qt::Vertical, this);
    rangeSlider->setObjectName(QStringLiteral("rangeSlider"));
    rangeSlider->setMinMax(1, BeatDetectEngine::kMaxRange);
    rangeSlider->setValueTo(8);
    place(rangeSlider, 1575, 495, 285, 1710);
    rangeSlider->hide();
    connect(rangeSlider, &Slider::ValueChanged, this, [this](int32_t v) {
        input_.engine().setRange(v);
        showBandLabels();
    });
    Label1[3] = label(QStringLiteral("Label1_3"), QStringLiteral("Frequency"), 975, 2265, 900);
    Label1[3]->hide();
    Label1[5] = label(QStringLiteral("Label1_5"), QString(), 975, 180, 900);
    Label1[5]->hide();
    rangeLabel = label(QStringLiteral("rangeLabel"), QStringLiteral("-- 80 Hz"), 1575, 180, 900);
    rangeLabel->hide();

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // It must be editable, since musicStyleClick puts a style's own skip text in it and
    // setEditText has no effect on a fixed list.
    Combo1->setEditable(true);
    Combo1->setToolTip(QStringLiteral("Skip Every Beat"));
    for (int n : kSkipNumbers)
        Combo1->addItem(QString::number(n));
    place(Combo1, 855, 1395, 600, 315);
    Combo1->hide();

    for (int i = 0; i < 5; ++i) {
        cmdSkip[size_t(i)] = button(QStringLiteral("cmdSkip_%1").arg(i), QString::number(kSkipNumbers[i]),
            2025, 360 + 360 * i, 375, 390);
        cmdSkip[size_t(i)]->setToolTip(QStringLiteral("Skip Beats"));
        // The skip buttons wait for showRunning to enable them, once the input has started.
        cmdSkip[size_t(i)]->setEnabled(false);
        connect(cmdSkip[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSkip_Click(i); });
    }

    StartButton
        = button(QStringLiteral("StartButton"), QStringLiteral("Start Audio In"), 2430, 360, 1335, 720);
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButton_Click(); });
    cmdPreferences
        = button(QStringLiteral("cmdPreferences"), QStringLiteral("Settings"), 2430, 1125, 1335, 405);
    connect(cmdPreferences, &QPushButton::clicked, this, [this] { cmdPreferences_Click(); });
    DevicesBox = button(QStringLiteral("DevicesBox"), QString::fromLatin1(AudioTriggerSettings::kNoDevice),
        2430, 1560, 1335, 630);
    connect(DevicesBox, &ButtonPlus::ItemPicked, this,
        [this](int index, const QString &) { DevicesBox_ItemPicked(index); });

    hsldrTempo = new Slider(Qt::Horizontal, this);
    hsldrTempo->setObjectName(QStringLiteral("hsldrTempo"));
    hsldrTempo->setMinMax(20, 225);
    hsldrTempo->setValueTo(120);
    place(hsldrTempo, 90, 2610, 1905, 300);
    connect(hsldrTempo, &Slider::Scroll, this, [this] { hsldrTempo_Scroll(); });
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Tempo"), 555, 2925, 900);

    Sensitivity = new Slider(Qt::Horizontal, this);
    Sensitivity->setObjectName(QStringLiteral("Sensitivity"));
    Sensitivity->setMinMax(1, BeatDetectEngine::kMaxSensitivity);
    Sensitivity->setValueTo(200);
    place(Sensitivity, 2430, 2610, 1335, 300);
    connect(
        Sensitivity, &Slider::ValueChanged, this, [this](int32_t v) { input_.engine().setSensitivity(v); });
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Volume Sensitiviy"), 2385, 2925, 1400);
}

// Each item is tied to its row in the AudioTriggerSettings tables by index, and the click handlers
// use that index to find the row again. The handlers hang on triggered, which Qt does not send for
// setChecked, so loading the settings can tick items without running them.
void BeatDetect::buildMenu()
{
    clkMenu = new QMenu(QStringLiteral("menu"), this);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    auto item = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        return a;
    };
    QMenu *rTimeMenu = clkMenu->addMenu(QStringLiteral("Response Time"));
    rTimeMenu->setObjectName(QStringLiteral("rTimeMenu"));
    for (size_t i = 0; i < responseItems.size(); ++i) {
        const auto &r = AudioTriggerSettings::kResponses[i];
        responseItems[i] = item(rTimeMenu, r.value, r.caption);
        connect(responseItems[i], &QAction::triggered, this, [this, i] { responseClick(int(i)); });
    }
    QMenu *tType = clkMenu->addMenu(QStringLiteral("Trigger Type"));
    tType->setObjectName(QStringLiteral("tType"));
    for (size_t i = 0; i < triggerTypeItems.size(); ++i) {
        const auto &t = AudioTriggerSettings::kTriggerTypes[i];
        triggerTypeItems[i] = item(tType, t.value, t.caption);
        connect(triggerTypeItems[i], &QAction::triggered, this, [this, i] { triggerTypeClick(int(i)); });
    }
    // Hidden but still made, so that an item's index stays equal to its table row and its
    // TriggerType value.
    triggerTypeItems[0]->setVisible(false);
    QMenu *threshold = clkMenu->addMenu(QStringLiteral("Threshold"));
    threshold->setObjectName(QStringLiteral("Threshold"));
    autoAdjust = item(threshold, "autoAdjust", "Automatic adjust");
    manualAdjust = item(threshold, "manualAdjust", "Manual Adjust");
    connect(autoAdjust, &QAction::triggered, this, [this] { thresholdClick(true); });
    connect(manualAdjust, &QAction::triggered, this, [this] { thresholdClick(false); });
    QMenu *mStyle = clkMenu->addMenu(QStringLiteral("Music Style"));
    mStyle->setObjectName(QStringLiteral("mStyle"));
    for (size_t i = 0; i < styleItems.size(); ++i) {
        const auto &s = AudioTriggerSettings::kStyles[i];
        styleItems[i] = item(mStyle, s.value, s.caption);
        connect(styleItems[i], &QAction::triggered, this, [this, i] { musicStyleClick(int(i)); });
    }
}

// A null item clears the whole group. Qt has already toggled a clicked item by the time its
// handler runs, so clicking the checked one would leave it unchecked if it were not set again
// here.
void BeatDetect::checkOnly(QAction *item, const std::vector<QAction *> &group)
{
    for (QAction *a : group)
        a->setChecked(a == item);
}

// Carries the stored settings into the menu, the engine, the poll timer and the sliders. An index
// below 0 means that the stored text matches no table row, and that group is then left with
// nothing checked.
void BeatDetect::loadSettings()
{
    const bool numbers = AudioTriggerSettings::load(iniFilePath(), settings_);
    const int response = settings_.responseIndex();
    if (response >= 0)
        responseClick(response);
    // Not done through triggerTypeClick, because that saves for types above 0. saveSettings would
    // copy the sliders, still at their start values, over the loaded numbers in settings_ before
    // they are used below.
    const int type = settings_.triggerTypeIndex();
    checkOnly(type >= 0 ? triggerTypeItems[size_t(type)] : nullptr,
        {triggerTypeItems.begin(), triggerTypeItems.end()});
    if (type >= 0)
        input_.engine().setTriggerType(BeatDetectEngine::TriggerType(type));
    // The mode is stored as text. With anything but True or False neither item is checked, and the
    // engine's automatic threshold is off.
    const bool automatic = settings_.threshold == QLatin1String("True");
    const bool manual = settings_.threshold == QLatin1String("False");
    autoAdjust->setChecked(automatic);
    manualAdjust->setChecked(manual);
    input_.engine().setAutoThreshold(automatic);
    const int style = settings_.styleIndex();
    checkOnly(style >= 0 ? styleItems[size_t(style)] : nullptr, {styleItems.begin(), styleItems.end()});
    rangeSlider->setValueTo(settings_.range);
    Slider2->setValueTo(settings_.frequency);
    Slider1->setValueTo(settings_.thresholdNum);
    Sensitivity->setValueTo(settings_.sensitivity);
    if (!numbers) {
        // A damaged number: "High", "Trance", "BPM Adjust Per Trigger" and "Automatic
        // adjust" are checked, as the desk always fell back to.
        checkOnly(responseItems[2], {responseItems.begin(), responseItems.end()});
        checkOnly(styleItems[4], {styleItems.begin(), styleItems.end()});
        checkOnly(triggerTypeItems[1], {triggerTypeItems.begin(), triggerTypeItems.end()});
        autoAdjust->setChecked(true);
        manualAdjust->setChecked(false);
    }
    showThresholdLabel();
    showBandLabels();
}

// Takes the numbers from the sliders and the sound card from the box; the menu choices are already
// in settings_, put there by their click handlers.
void BeatDetect::saveSettings(bool everything)
{
    settings_.range = rangeSlider->Value();
    settings_.frequency = Slider2->Value();
    settings_.thresholdNum = Slider1->Value();
    settings_.sensitivity = Sensitivity->Value();
    const QString caption = DevicesBox->text();
    // The caption that stands for no device is stored as an empty name, so it is not taken for a
    // real device at the next start.
    settings_.soundCard = caption == QLatin1String(AudioTriggerSettings::kNoDevice) ? QString() : caption;
    settings_.save(iniFilePath(), everything);
}

// Lists the devices in the order the input gives them, which StartButton_Click relies on to turn a
// list position into a device number. If they cannot be listed, names stays empty and the remark
// about a missing device follows the message.
void BeatDetect::InitDevices()
{
    DevicesBox->clearList();
    QStringList names;
    try {
        names = input_.runner().input().deviceNames();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Could Not Inititalize Sound Card") + describeError(e));
    }
    for (const QString &name : names)
        DevicesBox->addListItem(QString(), name.left(31).trimmed());
    if (names.isEmpty()) {
        miscGlobalFunctions::showStatusRemark(kAudioTopic, noDeviceLine());
        return;
    }
    // Read straight from the ini file because the constructor calls loadSettings only after this.
    const QString chosen = miscGlobalFunctions::readIniString(iniFilePath(),
        QString::fromLatin1(AudioTriggerSettings::kSection), QStringLiteral("SoundCard"), QString());
    // Items count from 1. The stored name is compared with the shortened one in the list, and an
    // empty or unknown name leaves the box's caption as it is.
    for (int i = 1; i <= DevicesBox->itemCount(); ++i)
        if (DevicesBox->itemText(i).trimmed() == chosen.trimmed() && !chosen.trimmed().isEmpty()) {
            DevicesBox->setText(DevicesBox->itemText(i));
            return;
        }
}

// Written to the ini file at once, so the choice does not depend on the window being unloaded. It
// takes effect at the next start.
void BeatDetect::DevicesBox_ItemPicked(int index)
{
    const QString caption = DevicesBox->itemText(index);
    if (caption.isEmpty())
        return;
    DevicesBox->setText(caption);
    settings_.soundCard = caption.trimmed();
    miscGlobalFunctions::writeIniString(iniFilePath(), QString::fromLatin1(AudioTriggerSettings::kSection),
        QStringLiteral("SoundCard"), caption.trimmed());
}

void BeatDetect::showRunning()
{
    StartButton->setThemeColor(kRunning);
    StartButton->setText(QStringLiteral("Stop Audio In"));
    // The device is read only when the input starts, so the choice is locked until showStopped
    // opens it again.
    DevicesBox->setEnabled(false);
    for (ButtonPlus *b : cmdSkip)
        b->setEnabled(true);
}

// Leaves the skip buttons alone; StartButton_Click disables them itself when the operator stops
// the input.
void BeatDetect::showStopped()
{
    StartButton->setThemeColor(kStopped);
    StartButton->setText(QStringLiteral("Start Audio In"));
    DevicesBox->setEnabled(true);
}

// Works as a toggle: when the poll timer runs or the input is listening it stops, otherwise it
// starts the chosen device.
void BeatDetect::StartButton_Click()
{
    if (Timer1.isActive() || input_.listening()) {
        DoStop();
        for (ButtonPlus *b : cmdSkip)
            b->setEnabled(false);
        return;
    }
    // The beat emulator is halted before listening begins, and it stays halted when the device
    // does not open.
    HiTime1.stop();
    // The device whose item the box's caption names; with no choice made, the first one
    // listed (the message names the device as -1 then, as the desk always did).
    int device = -1;
    // Turns the item number into a device number counted from 0: a caption that equals the third
    // item gives device 2.
    for (int i = 1; i <= DevicesBox->itemCount(); ++i)
        if (DevicesBox->itemText(i) == DevicesBox->text()) {
            device = i - 1;
            break;
        }
    if (DevicesBox->itemCount() == 0) {
        miscGlobalFunctions::showStatusRemark(kAudioTopic, noDeviceLine());
        showStopped();
        return;
    }
    if (!input_.start(device < 0 ? 0 : device)) {
        const QString text
            = QStringLiteral("Wave input device didn't open. Souncard may be busy with another "
                             "apllication.  ")
            + QStringLiteral(" Index: ") + QString::number(device) + QStringLiteral(" Device Name: ")
            + DevicesBox->text();
        // Inside the output tick (a step that starts a sound-to-matrix effect) nothing may
        // wait on a dialog: the clock shows it once the tick is over.
        if (outputClock().inTick())
            outputClock().reportToOperator(text);
        else
            dialogs().messageBox(
                text, MsgButtons::Ok, QStringLiteral("Windows Media Message"), MsgIcon::Warning);
        showStopped();
        return;
    }
    showRunning();
}

void BeatDetect::startForMatrix()
{
    // StartButton_Click toggles, so without this test a second matrix effect would stop the input
    // that the first one had started.
    if (Timer1.isActive())
        return;
    StartButton_Click();
}

void BeatDetect::DoStop()
{
    input_.stop();
    showStopped();
}

void BeatDetect::Timer1_Timer()
{
    input_.poll();
}

void BeatDetect::HiTime1_Timer()
{
    input_.emulatorTick();
}

// Shows the result of one poll. When a poll reports the lamp both lit and out, lit wins; when it
// reports neither, the lamp stays as it was.
void BeatDetect::showPoll(const SoundInputRunner::Poll &p)
{
    const BeatDetectEngine::Tick &t = p.tick;
    volBar->setValue(t.volume);
    txtClip->setThemeColor(t.clip ? kStopped : 0);
    if (t.thresholdMoved) {
        // The engine moved its own threshold, so the slider must follow without sending the value
        // back through ValueChanged. The blocked handler would also have refreshed the label,
        // which is why that is done by hand.
        const QSignalBlocker block(Slider1);
        Slider1->setValueTo(input_.engine().threshold());
        showThresholdLabel();
    }
    if (t.beat)
        cmdBPM->setText(input_.tempo().caption());
    if (t.lampLit)
        showLamp(true);
    else if (t.lampOut)
        showLamp(false);
}

void BeatDetect::showEmulated(const BeatClock::Tick &t)
{
    if (t.beat)
        showLamp(true);
    else if (t.lampOut)
        showLamp(false);
}

void BeatDetect::showLamp(bool lit)
{
    cmdBPM->setThemeColor(lit ? kLampLit : 0);
}

void BeatDetect::cmdBPM_MouseDown()
{
    // Held down, the button is dark blue and the emulator waits for the release.
    cmdBPM->setThemeColor(kLampPressed);
    // Starts the sequence of a mouse click: hold here, startEmulator on release, then the tap from
    // cmdBPM_Click.
    input_.holdEmulator();
}

void BeatDetect::cmdBPM_MouseUp()
{
    cmdBPM->setThemeColor(0);
    startEmulator();
}

// The filter sees the release before the button does, so startEmulator runs before the click's
// tap. The events are only watched and then passed on, or the button would never send its click.
bool BeatDetect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdBPM) {
        if (event->type() == QEvent::MouseButtonPress)
            cmdBPM_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            cmdBPM_MouseUp();
    }
    return QWidget::eventFilter(watched, event);
}

// Needs none of the window's controls, since it asks audioInput() directly. A failure goes to the
// status line and not to a dialog as in InitDevices, and nothing is said when a device is found.
void BeatDetect::reportMissingDevice()
{
    QStringList names;
    try {
        names = audioInput().deviceNames();
    } catch (const std::exception &e) {
        miscGlobalFunctions::showStatusRemark(
            kAudioTopic, QStringLiteral("Could Not Inititalize Sound Card") + describeError(e));
        return;
    }
    if (names.isEmpty())
        miscGlobalFunctions::showStatusRemark(kAudioTopic, noDeviceLine());
}

void BeatDetect::cmdBPM_Click()
{
    input_.tap();
    showStopped();
    // Read after the tap, so that the caption can take this press into account.
    cmdBPM->setText(input_.tempo().caption());
    showLamp(true);
}

void BeatDetect::startEmulator()
{
    input_.startEmulator();
}

void BeatDetect::ButtonPlus1_Click()
{
    input_.stopEmulator();
}

void BeatDetect::hsldrTempo_Scroll()
{
    const int32_t bpm = hsldrTempo->Value();
    input_.setTempo(bpm);
    cmdBPM->setText(QString::number(bpm) + QStringLiteral(" BPM"));
}

void BeatDetect::cmdSkip_Click(int index)
{
    // Guards both the button array and kSkipNumbers, which are indexed with the same number.
    if (index < 0 || index >= int(cmdSkip.size()))
        return;
    for (ButtonPlus *b : cmdSkip)
        b->setThemeColor(kSkipIdle);
    cmdSkip[size_t(index)]->setThemeColor(kStopped);
    // The combo's items were added in button order, so the index fits both: index 4 selects 16
    // here and sets a skip of 16 in the engine.
    Combo1->setCurrentIndex(index);
    input_.engine().setSkip(kSkipNumbers[index]);
}

// Also used by loadSettings, so it only notes the choice in settings_ and does not save. The index
// must be a valid row of kResponses, as it is not checked here.
void BeatDetect::responseClick(int index)
{
    const auto &r = AudioTriggerSettings::kResponses[size_t(index)];
    Timer1.setInterval(r.pollMs);
    checkOnly(responseItems[size_t(index)], {responseItems.begin(), responseItems.end()});
    settings_.response = QString::fromLatin1(r.value);
}

void BeatDetect::triggerTypeClick(int index)
{
    checkOnly(triggerTypeItems[size_t(index)], {triggerTypeItems.begin(), triggerTypeItems.end()});
    settings_.triggerType = QString::fromLatin1(AudioTriggerSettings::kTriggerTypes[size_t(index)].value);
    input_.engine().setTriggerType(BeatDetectEngine::TriggerType(index));
    // Types above 0 are saved at once; type 0 stays in settings_ until something else saves.
    if (index > 0)
        saveSettings(false);
}

void BeatDetect::thresholdClick(bool automatic)
{
    autoAdjust->setChecked(automatic);
    manualAdjust->setChecked(!automatic);
    settings_.threshold = automatic ? QStringLiteral("True") : QStringLiteral("False");
    input_.engine().setAutoThreshold(automatic);
    // Choosing automatic is saved at once, while manual waits for the next save, at the latest the
    // one in Form_Unload.
    if (automatic)
        saveSettings(false);
}

void BeatDetect::musicStyleClick(int index)
{
    const auto &s = AudioTriggerSettings::kStyles[size_t(index)];
    // Moved first, because showBandLabels and saveSettings below both read the frequency back from
    // this slider.
    Slider2->setValueTo(s.frequency);
    // The skip number stands in the skip box; only the skip buttons change the skip.
    Combo1->setEditText(QString::fromLatin1(s.skip));
    checkOnly(styleItems[size_t(index)], {styleItems.begin(), styleItems.end()});
    settings_.musicStyle = QString::fromLatin1(s.value);
    showBandLabels();
    // These two styles are saved at once; the others stay in settings_ until a later save.
    if (settings_.musicStyle == QLatin1String("cStyle") || settings_.musicStyle == QLatin1String("vStyle"))
        saveSettings(false);
}

void BeatDetect::cmdPreferences_Click()
{
    clkMenu->popup(QCursor::pos());
}

void BeatDetect::showThresholdLabel()
{
    // The slider holds hundredths, shown at least five characters wide with leading zeros: 4500
    // gives 45.00 and 250 gives 02.50.
    Label1[4]->setText(QString::asprintf("%05.2f", Slider1->Value() / 100.0));
}

// Both sliders count in steps of 10 Hz, and the range is added to the frequency to give the upper
// edge. Frequency 6 with range 8 shows 60 Hz and 140 Hz.
void BeatDetect::showBandLabels()
{
    Label1[5]->setText(QString::number(Slider2->Value() * 10) + QStringLiteral(" Hz"));
    rangeLabel->setText(QStringLiteral("--- ")
        + QString::number(Slider2->Value() * 10 + rangeSlider->Value() * 10) + QStringLiteral(" Hz"));
}

// Stops a listening input, then saves all settings and the window's position. The position is left
// out only when both coordinates are 45000; a window at 45000 and 300 is still saved.
void BeatDetect::Form_Unload()
{
    if (input_.listening())
        DoStop();
    saveSettings(true);
    if (twips::fromPixels(frame()->x()) != kOutOfSight || twips::fromPixels(frame()->y()) != kOutOfSight)
        miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
}

// Centres the window across the screen, level with the top of the strobe window. On a screen 28800
// twips wide the width is 7200 - 100 = 7100 and the left edge 14400 - 3550 = 10850.
void BeatDetect::placeWindow()
{
    const QSize screen = primaryMonitorTwips();
    const int screenW = screen.width();
    const int screenH = screen.height();
    const int width = screenW / 4 - 100;
    const int height = static_cast<int>(screenH * 0.21);
    const frmStrobe &strobe = frmStrobe::instance();
    // Inside an MDI sub-window the strobe's own y is relative to that frame, so the frame's
    // position is the one to line up with.
    const QWidget *strobeFrame
        = qobject_cast<QMdiSubWindow *>(strobe.parentWidget()) ? strobe.parentWidget() : &strobe;
    const int top = twips::fromPixels(strobeFrame->y());
    const QRect wanted = twips::toPixelsRounded(screenW / 2 - width / 2, top, width, height);
    if (qobject_cast<QMdiSubWindow *>(parentWidget()))
        placeOnScreen(*this, wanted);
    else
        setGeometry(wanted);
    // Qt holds back the resize event of a hidden widget until it is shown, so the controls are
    // laid out here directly.
    layoutControls();
}

// The widget to move, raise or hide: the MDI sub-window when there is one, otherwise the window
// itself.
QWidget *BeatDetect::frame()
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
}

// Moves the window to the given left edge, in pixels, then clear of the avoid widget, and shows
// it. Without left or avoid it appears where it last stood.
void BeatDetect::showWindow(std::optional<int> left, const QWidget *avoid)
{
    QWidget *f = frame();
    if (left)
        f->move(*left, f->y());
    // The two rectangles can be compared only when both widgets have the same parent, since
    // geometry is relative to it.
    if (avoid && f->parentWidget() && avoid->parentWidget() == f->parentWidget()
        && avoid->geometry().intersects(f->geometry())) {
        const QRect room = f->parentWidget()->rect();
        const int below = avoid->geometry().bottom() + 1;
        // Below is preferred, above is the fallback, never higher than 0. An avoid widget at y 100
        // and 200 high gives below = 300; a window 250 high goes there in a room of 600, but in
        // one of 500 it goes to max(0, 100 - 250) = 0.
        const int top = below + f->height() <= room.height() ? below : std::max(0, avoid->y() - f->height());
        f->move(f->x(), top);
    }
    // Both the window and its frame have to be shown, as either can be hidden on its own and
    // isShown asks for both.
    show();
    f->show();
    f->raise();
    layoutControls();
}

void BeatDetect::hideWindow()
{
    frame()->hide();
}

bool BeatDetect::isShown() const
{
    // Repeats the choice made in frame(), which is not const and so cannot be called from here.
    const QWidget *f = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    return f->isVisible() && isVisible();
}

void BeatDetect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// Scales width and height separately from the design size. In a window twice as wide as designed,
// Slider1 goes from left 135 and width 375 to 270 and 750, while its height follows the other
// factor.
void BeatDetect::layoutControls()
{
    const double sx = double(twips::fromPixels(width())) / kDesignWidth;
    const double sy = double(twips::fromPixels(height())) / kDesignHeight;
    for (const Placed &p : placed_)
        p.control->setGeometry(twips::toPixelsRounded(int(p.design.x() * sx), int(p.design.y() * sy),
            int(p.design.width() * sx), int(p.design.height() * sy)));
}

void BeatDetect::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The dark grey border along the window's edge.
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 4));
    // The pen is 4 wide and centred on its line, so an inset of 2 keeps the whole border inside
    // the window.
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}

} // namespace quill

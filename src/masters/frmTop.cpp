#include "masters/frmTop.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/DeviceArrival.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/MidiDevices.h"
#include "platform/MidiOutput.h"
#include "platform/ProgramFolder.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/Options.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTime>

namespace quill {
namespace {

const QString kCurrentModeStyle = QStringLiteral("background-color: #008000; color: white");
const QString kOtherModeStyle = QStringLiteral("background-color: #808080; color: white");

// A desk window hosted in the main window's area is shown and hidden with its frame.
void setWindowShown(QWidget *w, bool show)
{
    if (!w)
        return;
    QWidget *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
    if (show) {
        w->show();
        frame->show();
    } else {
        frame->hide();
    }
}

// The button desk is one of the main window's windows.
frmSequenceShortcuts &hostedButtonDesk()
{
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    if (!buttonDesk.parentWidget())
        frmPlayBackManager::instance().workspace()->addSubWindow(&buttonDesk);
    return buttonDesk;
}

} // namespace

frmTop &frmTop::instance()
{
    return singletonWindow<frmTop>();
}

frmTop::frmTop()
{
    setObjectName(QStringLiteral("frmTop"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    struct Command {
        const char *caption;
        const char *tip;
    };
    static const Command commands[] = {{"", "Close Program"}, {"Tools", "Tools"}, {"New", "New Light Show"},
        {"Load", "Load light show/Configuration from LOCAL file"},
        {"Save", "Save Current Light Show/Configuration to LOCAL File"}, {"Patch", "Patch and add FIxtures"},
        {"3D", "3D Viewer"}, {"BackUp", "Backup Current Show"}, {"Settings", "Settings "},
        {"Help", "Help Options"}};
    for (int i = 0; i < int(cmdTop.size()); ++i) {
        auto *b = new QPushButton(QLatin1String(commands[i].caption), this);
        b->setObjectName(QStringLiteral("cmdTop"));
        b->setProperty("index", i);
        b->setToolTip(QLatin1String(commands[i].tip));
        if (i == 0)
            b->setText(QStringLiteral("X"));
        // Settings acts on the press of the left button, the others on the click.
        if (i == 8)
            connect(b, &QPushButton::pressed, this, [] { Options::openAfresh(); });
        else
            connect(b, &QPushButton::clicked, this, [this, i] { cmdTop_Click(i); });
        layout->addWidget(b);
        cmdTop[size_t(i)] = b;
    }
    cmdPlaybackMode = new QPushButton(QStringLiteral("Playback Mode"), this);
    cmdPlaybackMode->setObjectName(QStringLiteral("cmdPlaybackMode"));
    cmdPlaybackMode->setToolTip(QStringLiteral("Show sceen that shows the programmed buttons"));
    connect(cmdPlaybackMode, &QPushButton::clicked, this, &frmTop::cmdPlaybackMode_Click);
    cmdProgramingMode = new QPushButton(QStringLiteral("Programming Mode"), this);
    cmdProgramingMode->setObjectName(QStringLiteral("cmdProgramingMode"));
    cmdProgramingMode->setToolTip(
        QStringLiteral("Go to screen that allows the programming of a button or live scene manipulation"));
    connect(cmdProgramingMode, &QPushButton::clicked, this, &frmTop::cmdProgramingMode_Click);
    layout->addWidget(cmdPlaybackMode);
    layout->addWidget(cmdProgramingMode);
    for (size_t i = 0; i < cmdLayers.size(); ++i) {
        auto *b = new QPushButton(i == 0 ? QStringLiteral("View 1") : QString(), this);
        b->setObjectName(QStringLiteral("cmdLayers"));
        b->setProperty("index", int(i));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdLayers_Click(static_cast<int>(i)); });
        b->hide();
        layout->addWidget(b);
        cmdLayers[i] = b;
    }
    layout->addStretch();
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    layout->addWidget(lblTime);
    // A bar made after a mode change still comes up with the mode's switched controls.
    userModes::applyTo(this);
}

frmTop::~frmTop()
{
    closeMIDI();
}

void frmTop::cmdTop_Click(int index)
{
    Main &panel = Main::instance();
    switch (index) {
    case 0:
        panel.closeProgram(true, QString());
        break;
    case 1:
        panel.menus().Prefrences->popup(QCursor::pos());
        break;
    case 2:
        panel.clearall_Click();
        break;
    case 3:
        dialogs().messageBox(
            QStringLiteral("This function is only meant for loading a show from THIS Computer. "
                           "Use backup to move the show to another computer."),
            MsgButtons::Ok, {}, MsgIcon::Critical);
        panel.LOADCONFIG_Click();
        break;
    case 4:
        dialogs().messageBox(QStringLiteral("This function is only meant for saving a show to THIS Computer. "
                                            "Use backup/restore to move this show to another computer."),
            MsgButtons::Ok, {}, MsgIcon::Critical);
        panel.saveConfiguration(true, true, true);
        break;
    default:
        // 5 Patch, 6 3D, 7 BackUp and 9 Help open windows and menus that come with their
        // subsystems; 8 Settings acts on its press.
        break;
    }
}

void frmTop::switchWingButton(const QString &name, bool onState)
{
    if (name != QLatin1String("autogo") || !QuillmoraControlWing)
        return;
    constexpr uint8_t kAutoGoNote = 45;
    midiOutput().sendShortMessage(onState ? 0x90 : 0x80, kAutoGoNote, 64);
}

bool frmTop::getDualMode()
{
    if (QGuiApplication::screens().size() <= 1)
        return false;
    const QString text = miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("DualView"), QStringLiteral("Enabled"), QStringLiteral("False"));
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (number)
        return value != 0;
    return text.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void frmTop::showWindowsNamed(const QString &name, bool show)
{
    for (QWidget *w : windowsNamed(name))
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            setWindowShown(w, show);
}

void frmTop::colourModeButtons(bool programming)
{
    cmdProgramingMode->setStyleSheet(programming ? kCurrentModeStyle : kOtherModeStyle);
    cmdPlaybackMode->setStyleSheet(programming ? kOtherModeStyle : kCurrentModeStyle);
}

void frmTop::cmdPlaybackMode_Click()
{
    const bool dual = getDualMode();
    if (!dual)
        setWindowShown(&hostedButtonDesk(), true);
    for (QPushButton *b : cmdLayers)
        b->hide();
    showWindowsNamed(QStringLiteral("frmPalettes"), false);
    showWindowsNamed(QStringLiteral("fixture"), false);
    colourModeButtons(false);
    programmingShown_ = false;
    programingMode = dual;
    showTime();
}

void frmTop::cmdProgramingMode_Click()
{
    // With a monitor of its own the button desk stays there for the playbacks.
    frmSequenceShortcuts &buttonDesk = hostedButtonDesk();
    buttonDesk.dualViewMode = getDualMode();
    if (!buttonDesk.dualViewMode)
        setWindowShown(&buttonDesk, false);
    showWindowsNamed(QStringLiteral("frmPalettes"), true);
    showWindowsNamed(QStringLiteral("fixture"), true);
    colourModeButtons(true);

    DeskState &d = desk();
    if (d.currentPlayback > 0) {
        Slider *dimmer = Main::instance().sldrDimmer;
        QSignalBlocker block(dimmer);
        dimmer->setValueTo(frmPlayBackManager::instance().getDimmerValue(d.currentPlayback));
    }
    for (size_t i = 1; i < cmdLayers.size(); ++i) {
        cmdLayers[i]->hide();
        const int slot = int(i);
        if (slot <= d.fixtureSlotName.upper() && !d.fixtureSlotName[slot].trimmed().isEmpty()) {
            cmdLayers[i]->setText(d.fixtureSlotName[slot]);
            cmdLayers[i]->show();
        }
    }
    Main::instance().returnSequenceNameForCurrentChaser();
    cmdLayers[0]->show();
    showWindowsNamed(QStringLiteral("FixtureList"), false);
    programmingShown_ = true;
    programingMode = true;
    showTime();
}

void frmTop::switchSoftwareMode()
{
    userModes::applyTo(this);
    if (programmingShown_) {
        showWindowsNamed(QStringLiteral("frmPalettes"), true);
        showWindowsNamed(QStringLiteral("fixture"), true);
    } else if (!getDualMode()) {
        setWindowShown(&hostedButtonDesk(), true);
    }
    colourModeButtons(programmingShown_);
}

void frmTop::showTime()
{
    if (programingMode) {
        lblTime->hide();
        return;
    }
    // Called from the output tick: the text is only made when the minute changed.
    const QTime time = clock().now().time();
    const int minute = time.hour() * 60 + time.minute();
    if (minute != shownMinute_) {
        shownMinute_ = minute;
        lblTime->setText(QLocale::c().toString(time, QStringLiteral("hh:mm AP")));
    }
    if (lblTime->isHidden())
        lblTime->show();
}

void frmTop::initMidi()
{
    QStringList inputs;
    try {
        inputs = MIDIEngine::getMidiInDevices();
    } catch (const DeskError &) {
        // A device that cannot be queried ends the list where it stands.
    }
    closeMIDI();
    // "Disable MIDI Input" keeps the operator's own input shut; a control wing attached is
    // still used, and its absence is no news.
    const QString stored = miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"), QString());
    const bool disabled = stored == kDisableMidiInput;
    const QString chosen = stored.isEmpty() || disabled ? kControlWing : stored;
    const int position = inputs.indexOf(chosen);
    if (position < 0) {
        // A notice: at start-up it must not hold the desk that nobody attends.
        if (!disabled)
            notices::report(kSelectInputDevice);
        return;
    }
    MidiDevices &devices = midiDevices();
    const QStringList outputs = devices.outputNames();
    for (int i = 0; i < outputs.size(); ++i) {
        if (outputs[i] == QStringLiteral("USB Audio Device") || outputs[i] == kControlWing) {
            if (auto out = devices.openOutput(i)) {
                installMidiOutput(std::move(out));
                ownsOutput_ = true;
                QuillmoraControlWing = true;
            }
            break;
        }
    }
    midiIn_ = devices.openInput(position, [this](const MidiMessage &m) { receive(m); });
    if (!disabled)
        miscGlobalFunctions::writeIniString(
            iniFilePath(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"), chosen);
}

void frmTop::closeMIDI()
{
    midiIn_.reset();
    // The wing's output goes; the desk then sends nothing until it is opened again.
    if (ownsOutput_)
        installMidiOutput(nullptr);
    ownsOutput_ = false;
}

QString frmTop::midiInputName() const
{
    return midiIn_ ? midiIn_->name() : QString();
}

void frmTop::receive(const MidiMessage &m)
{
    note = QString::number(m.data1);
    velocity = QString::number(m.data2);
    channel = QString::number(int(m.status) - 143);
    ++midiMessagesReceived;
    emit midiMessage(m.status, m.data1, m.data2);
}

void frmTop::followDeviceArrival()
{
    if (arrivalFollowed_)
        return;
    arrivalFollowed_ = true;
    // Connected after the arrival's own search, so it runs once the interfaces are back.
    connect(&DeviceArrival::instance().tmrSettle, &QTimer::timeout, this, &frmTop::initMidi);
}

QStringList MIDIEngine::getMidiInDevices()
{
    return midiDevices().inputNames();
}

void MIDIEngine::sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    midiOutput().sendShortMessage(static_cast<uint8_t>(0x80 + (channel & 0x0F)),
        static_cast<uint8_t>(note & 0x7F), static_cast<uint8_t>(velocity & 0x7F));
}

} // namespace quill

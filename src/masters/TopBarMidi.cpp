#include "masters/TopBarMidi.h"

#include "core/DeskError.h"
#include "core/miscGlobalFunctions.h"
#include "engine/DeviceArrival.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/MidiOutput.h"
#include "platform/model/MidiPortNames.h"
#include "platform/model/ProgramFolder.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QTimer>
#include <utility>

namespace quill {

TopBarMidi::TopBarMidi(QObject *parent, QLabel *timeCodeLabel,
    std::function<void(const MidiMessage &)> received, std::function<void()> wingOpened)
    : QObject(parent)
    , timeCodeLabel_(timeCodeLabel)
    , received_(std::move(received))
    , wingOpened_(std::move(wingOpened))
{
}

TopBarMidi::~TopBarMidi() = default;

int TopBarMidi::wingOutputIn(const QStringList &outputs)
{
    // The first port in the system's order that is either name's.
    int first = -1;
    for (const QString &name : {frmTop::kControlWing, QStringLiteral("USB Audio Device")}) {
        const int i = midiPortNames::find(outputs, name);
        if (i >= 0 && (first < 0 || i < first))
            first = i;
    }
    return first;
}

void TopBarMidi::initMidi()
{
    // The list always offers "Disable MIDI Input" first, so there is always a choice, unless
    // the devices could not be listed at all.
    QStringList inputs;
    QString unavailable;
    try {
        inputs = MIDIEngine::getMidiInDevices();
    } catch (const DeskError &e) {
        unavailable = e.description();
    }
    closeMIDI();
    // What a former opening said goes; this one says its own.
    MIDIEngine::clearProblem();
    midiSought_.clear();
    if (!unavailable.isNull()) {
        // A computer without a MIDI system (no ALSA sequencer) is a desk without MIDI, not a
        // desk that cannot start: one line on the status line, and the show runs on.
        MIDIEngine::reportProblem(frmTop::kMidiUnavailable + unavailable);
        return;
    }
    knownMidiInputs_ = inputs;
    // The time code the engine decodes is shown here until the scheduler takes it.
    MIDIEngine::setTimeCodeLabel(timeCodeLabel_);
    const QString stored = miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"), QString());
    // The operator's "Disable MIDI Input" is MIDI off: no input, no wing either.
    if (stored == frmTop::kDisableMidiInput)
        return;
    midiSought_ = stored.isEmpty() ? frmTop::kControlWing : stored;
    // A device that is not attached (none stored, or one unplugged since) leaves MIDI closed
    // without a word: most desks run without MIDI, and the stored name stays for when the
    // device is back.
    const int position = midiPortNames::find(inputs, midiSought_);
    if (position < 0)
        return;
    MidiDevices &devices = midiDevices();
    QStringList outputs;
    try {
        outputs = devices.outputNames();
    } catch (const DeskError &e) {
        MIDIEngine::reportProblem(frmTop::kMidiUnavailable + e.description());
        return;
    }
    knownMidiOutputs_ = outputs;
    if (const int wing = wingOutputIn(outputs); wing >= 0) {
        if (auto out = devices.openOutput(wing)) {
            installMidiOutput(std::move(out));
            ownsOutput_ = true;
            wingOutputName_ = outputs[wing];
            wingOpened_();
        }
    }
    const QString chosen = inputs[position];
    midiIn_ = devices.openInput(
        position, [this](const MidiMessage &m) { received_(m); },
        [](int64_t dropped) { MIDIEngine::reportDroppedMessages(dropped); });
    if (!midiIn_) {
        // Taken by another program, or gone between the listing and the opening.
        MIDIEngine::reportProblem(QStringLiteral("The MIDI input \"%1\" could not be opened.").arg(chosen));
        return;
    }
    midiLostName_.clear();
    // Written behind: a device chosen during the show never holds the output for the disk.
    miscGlobalFunctions::writeIniStringBehind(iniFilePath(), QStringLiteral("Midi Input Device"),
        QStringLiteral("Device Name"), midiPortNames::storedName(chosen));
}

void TopBarMidi::checkMidiDevices()
{
    if (midiSought_.isEmpty())
        return;
    QStringList inputs;
    QStringList outputs;
    try {
        inputs = MIDIEngine::getMidiInDevices();
        outputs = MIDIEngine::getMidiOutDevices();
    } catch (const DeskError &) {
        // The next look tries again; the ports that are open stay open.
        return;
    }
    if (inputs == knownMidiInputs_ && outputs == knownMidiOutputs_)
        return;
    knownMidiInputs_ = inputs;
    knownMidiOutputs_ = outputs;
    const int position = midiPortNames::find(inputs, midiSought_);
    const QString wanted = position < 0 ? QString() : inputs[position];
    const int wing = position < 0 ? -1 : wingOutputIn(outputs);
    const QString wantedWing = wing < 0 ? QString() : outputs[wing];
    const QString open = midiInputName();
    if (wanted == open && wantedWing == wingOutputName_)
        return;
    if (wanted.isEmpty()) {
        // Unplugged: the ports go, and the name is kept for when it is back.
        closeMIDI();
        if (open.isEmpty())
            return;
        midiLostName_ = midiPortNames::storedName(open);
        miscGlobalFunctions::showStatusText(
            QStringLiteral("The MIDI input \"%1\" is gone; it opens again when it is back.")
                .arg(midiLostName_));
        return;
    }
    const bool wasLost = !midiLostName_.isEmpty();
    initMidi();
    if (!midiIn_)
        return;
    // A port that changed beside an input that stayed (the wing's output) needs no word.
    const QString name = midiPortNames::storedName(midiIn_->name());
    if (wasLost)
        miscGlobalFunctions::showStatusText(
            QStringLiteral("The MIDI input \"%1\" is back and open again.").arg(name));
    else if (open.isEmpty())
        miscGlobalFunctions::showStatusText(QStringLiteral("The MIDI input \"%1\" is open.").arg(name));
}

void TopBarMidi::closeMIDI()
{
    midiIn_.reset();
    // The wing's output goes; the desk then sends nothing until it is opened again.
    if (ownsOutput_)
        installMidiOutput(nullptr);
    ownsOutput_ = false;
    wingOutputName_.clear();
}

QString TopBarMidi::midiInputName() const
{
    return midiIn_ ? midiIn_->name() : QString();
}

void TopBarMidi::followDeviceArrival()
{
    if (arrivalFollowed_)
        return;
    arrivalFollowed_ = true;
    // Connected after the arrival's own search, so it runs once the interfaces are back.
    connect(&DeviceArrival::instance().tmrSettle, &QTimer::timeout, this, [this] { initMidi(); });
    // MIDI devices come and go without a USB-DMX interface doing so: the watch's own check
    // looks at them too, on the timer it runs anyway.
    connect(&DeviceArrival::instance().tmrCheck, &QTimer::timeout, this, [this] { checkMidiDevices(); });
}

} // namespace quill

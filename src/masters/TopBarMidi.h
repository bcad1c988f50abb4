#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;

namespace quill {

class MidiInput;
struct MidiMessage;

// The top bar's MIDI ports: the input chosen under quillmora.ini [Midi Input Device]
// "Device Name" and the control wing's output, opened, watched as the system's ports come
// and go, and closed. The bar's forwards (frmTop::initMidi, closeMIDI, checkMidiDevices,
// midiInputName, followDeviceArrival) say what each does; the bar takes the messages.
class TopBarMidi : public QObject {
public:
    // timeCodeLabel shows the decoded time code until the scheduler takes it; received
    // gets each message of the open input on the GUI thread; wingOpened is told when the
    // control wing's output opens.
    TopBarMidi(QObject *parent, QLabel *timeCodeLabel, std::function<void(const MidiMessage &)> received,
        std::function<void()> wingOpened);
    ~TopBarMidi() override;

    void initMidi();
    void closeMIDI();
    void checkMidiDevices();
    QString midiInputName() const;
    void followDeviceArrival();

    // The output port of the wing among outputs ("Quillmora Control Wing" or "USB Audio
    // Device" by name); -1 when none.
    static int wingOutputIn(const QStringList &outputs);

private:
    QLabel *timeCodeLabel_;
    std::function<void(const MidiMessage &)> received_;
    std::function<void()> wingOpened_;
    std::unique_ptr<MidiInput> midiIn_;
    // The stored input name initMidi looks for; empty while MIDI is disabled or unavailable.
    QString midiSought_;
    QString wingOutputName_; // the wing's output port, while it is open
    QString midiLostName_; // the input that went and is waited for
    QStringList knownMidiInputs_; // the ports as the last look found them
    QStringList knownMidiOutputs_;
    bool ownsOutput_ = false; // the installed MIDI output is the wing's, opened here
    bool arrivalFollowed_ = false;
};

} // namespace quill

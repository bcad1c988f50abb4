/*
 * Opens a MIDI output port through RtMidi and wraps it as a MidiOutput for three-byte messages.
 * Both factories make an RtMidiOut, open one port on it and move it into the wrapper, which then
 * owns it. An RtMidiError on the way ends in the caller's error text, if one was asked for, and
 * not in an exception.
 */
#include "platform/RtMidiOutput.h"

#include <rtmidi/RtMidi.h>
#include <vector>

namespace quill {
namespace {

class RtMidiOutputPort final : public MidiOutput {
public:
    explicit RtMidiOutputPort(std::unique_ptr<RtMidiOut> port)
        : port_(std::move(port))
    {
    }
    void sendShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override
    {
        std::vector<unsigned char> message {status, data1, data2};
        try {
            port_->sendMessage(&message);
        } catch (const RtMidiError &) {
            // A wing pulled out mid-show: its keys stay as they were, the desk goes on.
        }
    }

private:
    std::unique_ptr<RtMidiOut> port_;
};

} // namespace

std::unique_ptr<MidiOutput> makeRtMidiOutputPort(int index, QString *error)
{
    try {
        auto port = std::make_unique<RtMidiOut>();
        // The sign is tested before the cast, which would turn -1 into a huge port number. With
        // two ports, 0 and 1 pass and 2 does not.
        if (index >= 0 && static_cast<unsigned>(index) < port->getPortCount()) {
            port->openPort(static_cast<unsigned>(index));
            return std::make_unique<RtMidiOutputPort>(std::move(port));
        }
        if (error)
            *error = QStringLiteral("No MIDI output port found");
    } catch (const RtMidiError &e) {
        if (error)
            *error = QString::fromStdString(e.getMessage());
    }
    return nullptr;
}

std::unique_ptr<MidiOutput> makeRtMidiOutput(const QString &portName, QString *error)
{
    try {
        auto port = std::make_unique<RtMidiOut>();
        const unsigned count = port->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const QString name = QString::fromStdString(port->getPortName(i));
            // The first match in RtMidi's order wins, whatever its case: "wing" takes "USB Wing 1"
            // before "Wing 2".
            if (portName.isEmpty() || name.contains(portName, Qt::CaseInsensitive)) {
                port->openPort(i);
                return std::make_unique<RtMidiOutputPort>(std::move(port));
            }
        }
        if (error)
            *error = QStringLiteral("No MIDI output port found");
    } catch (const RtMidiError &e) {
        if (error)
            *error = QString::fromStdString(e.getMessage());
    }
    // Reached when no name matched and after an RtMidiError alike.
    return makeNullMidiOutput();
}

} // namespace quill

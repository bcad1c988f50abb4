#include "platform/RtMidiDevices.h"

#include "core/DeskError.h"
#include "platform/RtMidiOutput.h"
#include "platform/model/MidiHandOff.h"

#include <QObject>
#include <rtmidi/RtMidi.h>
#include <vector>

namespace quill {
namespace {

// An open RtMidi input. RtMidi calls back on its own thread; the message goes through the
// hand-off, so the receiver only ever runs on the GUI thread. Closing the port ends the
// driver's thread before the hand-off goes, and what was still on its way is dropped.
class RtMidiInputPort final : public MidiInput {
public:
    RtMidiInputPort(std::unique_ptr<RtMidiIn> port, QString name, MidiDevices::Receiver receiver,
        MidiDevices::DropReceiver dropped)
        : port_(std::move(port))
        , name_(std::move(name))
        , handOff_(std::move(receiver), std::move(dropped))
    {
        port_->setCallback(&RtMidiInputPort::onMessage, this);
        // Time code belongs to the scheduler; sysex and active sensing to nobody.
        port_->ignoreTypes(true, false, true);
    }
    ~RtMidiInputPort() override
    {
        try {
            port_->cancelCallback();
            port_->closePort();
        } catch (const RtMidiError &) {
        }
    }
    QString name() const override { return name_; }

private:
    static void onMessage(double, std::vector<unsigned char> *bytes, void *self)
    {
        if (!bytes || bytes->empty())
            return;
        MidiMessage m;
        m.status = (*bytes)[0];
        m.data1 = bytes->size() > 1 ? (*bytes)[1] : 0;
        m.data2 = bytes->size() > 2 ? (*bytes)[2] : 0;
        static_cast<RtMidiInputPort *>(self)->handOff_.post(m);
    }

    std::unique_ptr<RtMidiIn> port_;
    QString name_;
    MidiHandOff handOff_; // made on the GUI thread with the input
};

QStringList portNames(RtMidi &port)
{
    QStringList names;
    try {
        const unsigned count = port.getPortCount();
        for (unsigned i = 0; i < count; ++i)
            names << QString::fromStdString(port.getPortName(i));
    } catch (const RtMidiError &e) {
        throw DeskError(QString::fromStdString(e.getMessage()));
    }
    return names;
}

// The lists are asked for every second (the device watch looks for MIDI devices that came
// or went): one sequencer client for each direction serves every listing, instead of a
// client opened and closed each time. The ALSA sequencer lists its ports afresh on every
// call. A client that failed is made anew at the next listing.
template<class Port> QStringList listPorts(std::unique_ptr<Port> &lister)
{
    try {
        if (!lister)
            lister = std::make_unique<Port>();
        return portNames(*lister);
    } catch (const RtMidiError &e) {
        lister.reset();
        throw DeskError(QString::fromStdString(e.getMessage()));
    } catch (const DeskError &) {
        lister.reset();
        throw;
    }
}

class RtMidiDevices final : public MidiDevices {
public:
    QStringList inputNames() override { return listPorts(inLister_); }
    QStringList outputNames() override { return listPorts(outLister_); }
    std::unique_ptr<MidiInput> openInput(int index, Receiver receiver, DropReceiver dropped) override
    {
        try {
            auto port = std::make_unique<RtMidiIn>();
            if (index < 0 || static_cast<unsigned>(index) >= port->getPortCount())
                return nullptr;
            const QString name = QString::fromStdString(port->getPortName(static_cast<unsigned>(index)));
            port->openPort(static_cast<unsigned>(index));
            return std::make_unique<RtMidiInputPort>(
                std::move(port), name, std::move(receiver), std::move(dropped));
        } catch (const RtMidiError &) {
            return nullptr;
        }
    }
    std::unique_ptr<MidiOutput> openOutput(int index) override { return makeRtMidiOutputPort(index); }

private:
    std::unique_ptr<RtMidiIn> inLister_;
    std::unique_ptr<RtMidiOut> outLister_;
};

} // namespace

std::unique_ptr<MidiDevices> makeRtMidiDevices()
{
    return std::make_unique<RtMidiDevices>();
}

} // namespace quill

#pragma once

#include "core/DeskError.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/MidiHandOff.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace quill::test {

// MIDI ports that exist only in the test: named inputs and outputs, a record of what was
// opened and closed, and a way to send a message from an open input.
class FakeMidiDevices final : public MidiDevices {
public:
    QStringList inputs;
    QStringList outputs;
    bool queryFails = false; // inputNames() throws, as a port that cannot be queried does
    QStringList log; // "open in NAME", "close in NAME", "open out NAME", "close out NAME"
    // An opened output records what it was sent.
    struct OutputPort final : MidiOutput {
        OutputPort(FakeMidiDevices &devices, QString name)
            : devices(devices)
            , name(std::move(name))
        {
        }
        ~OutputPort() override
        {
            if (devices.openOutputPort == this)
                devices.openOutputPort = nullptr;
            devices.log << QStringLiteral("close out ") + name;
        }
        void sendShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override
        {
            messages.push_back({status, data1, data2});
        }
        FakeMidiDevices &devices;
        QString name;
        std::vector<std::array<uint8_t, 3>> messages;
    };
    // The last output opened, while it is open.
    OutputPort *openOutputPort = nullptr;

    QStringList inputNames() override
    {
        if (queryFails)
            throw DeskError(QStringLiteral("midiInGetDevCaps has reported an error."));
        return inputs;
    }
    QStringList outputNames() override { return outputs; }
    std::unique_ptr<MidiInput> openInput(int index, Receiver receiver, DropReceiver dropped) override
    {
        if (index < 0 || index >= inputs.size())
            return nullptr;
        auto in = std::make_unique<Input>(
            *this, inputs[index], std::move(receiver), [this, dropped = std::move(dropped)](int64_t count) {
                droppedMessages += count;
                if (dropped)
                    dropped(count);
            });
        open_.push_back(in.get());
        log << QStringLiteral("open in ") + inputs[index];
        return in;
    }
    std::unique_ptr<MidiOutput> openOutput(int index) override
    {
        if (index < 0 || index >= outputs.size())
            return nullptr;
        auto out = std::make_unique<OutputPort>(*this, outputs[index]);
        openOutputPort = out.get();
        log << QStringLiteral("open out ") + outputs[index];
        return out;
    }
    // Delivers a message from every open input named name (as the GUI thread would get it).
    void send(const QString &name, uint8_t status, uint8_t data1, uint8_t data2)
    {
        for (Input *in : std::vector<Input *>(open_))
            if (in->name() == name)
                in->receiver({status, data1, data2});
    }
    // Delivers the messages as a driver does: posted from a thread of its own through the
    // hand-off each open input named name made on the GUI thread, then handed over there.
    void sendFromDriver(const QString &name, const std::vector<MidiMessage> &messages)
    {
        std::vector<Input *> targets;
        for (Input *in : open_)
            if (in->name() == name)
                targets.push_back(in);
        std::thread driver([&] {
            for (const MidiMessage &m : messages)
                for (Input *in : targets)
                    in->handOff.post(m);
        });
        driver.join();
        // The hand-off gives the GUI thread's other work a turn between a few messages each;
        // here nothing else waits.
        const auto waiting = [this, &name] {
            for (Input *in : open_)
                if (in->name() == name && in->handOff.waiting() > 0)
                    return true;
            return false;
        };
        do {
            QCoreApplication::sendPostedEvents();
        } while (waiting());
    }
    // The hand-off of the open input named name, for a driver of the test's own.
    MidiHandOff &handOff(const QString &name)
    {
        for (Input *in : open_)
            if (in->name() == name)
                return in->handOff;
        throw DeskError(QStringLiteral("no open MIDI input ") + name);
    }
    int openInputs() const { return static_cast<int>(open_.size()); }
    // What the open inputs' hand-offs dropped in floods, all told.
    int64_t droppedMessages = 0;

private:
    struct Input final : MidiInput {
        Input(FakeMidiDevices &devices, QString name, Receiver receiver, DropReceiver dropped)
            : devices(devices)
            , name_(std::move(name))
            , receiver(receiver)
            , handOff(std::move(receiver), std::move(dropped))
        {
        }
        ~Input() override
        {
            std::erase(devices.open_, this);
            devices.log << QStringLiteral("close in ") + name_;
        }
        QString name() const override { return name_; }
        FakeMidiDevices &devices;
        QString name_;
        Receiver receiver;
        MidiHandOff handOff;
    };
    std::vector<Input *> open_;
};

// Installs fake MIDI ports with one input and one output of the given name (a control
// wing, as a rule) as the desk's devices; the desk owns them, the test keeps the pointer.
inline FakeMidiDevices *installFakeMidiDevice(const QString &name)
{
    auto devices = std::make_unique<FakeMidiDevices>();
    FakeMidiDevices *fake = devices.get();
    fake->inputs = {name};
    fake->outputs = {name};
    installMidiDevices(std::move(devices));
    return fake;
}

} // namespace quill::test

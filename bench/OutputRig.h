/*
 * Points the program-wide outputs at a counting port and a loopback UDP socket while one object
 * lives, so that a benchmark can send frames and then read the USB bytes and failed Art-Net sends.
 * The constructor installs both outputs before it opens the interfaces, and the destructor undoes
 * this. Check ok() before measuring, and call drain() as packets arrive.
 */
#pragma once

#include "CountingDmxPort.h"
#include "core/DeskState.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/DmxPort.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <cstdint>
#include <memory>

namespace quill::bench {

// The outputs of the rig: one USB-DMX interface per universe on the counting port and
// Art-Net to a receiver on 127.0.0.1; everything is put back when it goes.
class OutputRig {
public:
    explicit OutputRig(int32_t universes)
    {
        // Port 0 lets the system pick a free port, so the bind must come before localPort() is
        // read for the sender.
        ok_ = receiver_.bind(QHostAddress(QHostAddress::LocalHost), 0);
        auto port = std::make_unique<CountingDmxPort>();
        // Kept before the move gives ownership away; valid only while the port stays installed.
        counting_ = port.get();
        installDmxPort(std::move(port));
        auto out = std::make_unique<UdpArtNetOutput>(receiver_.localPort());
        artNet_ = out.get();
        installArtNetOutput(std::move(out));
        ok_ = ok_ && artNet_->ArtNetInit(QStringLiteral("127.0.0.1")) == kArtNetInitStarted;
        artNet_->ArtNetSetTxPipeUniverse(0, 0);
        artNet_->ArtNetClearDataBuffer(0);

        DmxOutputs &outputs = dmxOutputs();
        outputs.dmxDongleCollection.clear();
        for (int32_t u = 1; u <= universes; ++u) {
            auto iface = std::make_unique<clsBrevaneDongle>();
            // Devices count from 0 and universes from 1: universe 3 opens device 2.
            iface->openPort(u - 1);
            iface->myUniverseNumber = u;
            outputs.dmxDongleCollection.push_back(std::move(iface));
        }
        outputs.DMXDongle = true;
        outputs.artNetEnabled = true;
    }
    ~OutputRig()
    {
        // Reset first, while the installed port and output still exist.
        dmxOutputs().reset();
        installArtNetOutput(nullptr);
        installDmxPort(nullptr);
    }
    OutputRig(const OutputRig &) = delete;
    OutputRig &operator=(const OutputRig &) = delete;

    bool ok() const { return ok_; }
    // Keeps the receive buffer from filling, which would turn sends into drops.
    void drain()
    {
        // A read of zero bytes still removes the whole datagram.
        while (receiver_.hasPendingDatagrams())
            receiver_.readDatagram(nullptr, 0);
    }
    int64_t usbBytes() const { return counting_->bytesWritten; }
    int64_t artNetFailed() const { return artNet_->failedSends(); }

private:
    QUdpSocket receiver_;
    CountingDmxPort *counting_ = nullptr;
    UdpArtNetOutput *artNet_ = nullptr;
    bool ok_ = false;
};

} // namespace quill::bench

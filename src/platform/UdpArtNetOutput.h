#pragma once

#include "platform/model/ArtNetOutput.h"

#include <QString>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cstdint>
#include <functional>

namespace quill {

// ArtDmx packets of Art-Net 4 over UDP. The port is the Art-Net port but for tests,
// which receive on 127.0.0.1 on a port of their own.
//
// A send runs inside the output tick, so it allocates nothing and never waits: a plain
// non-blocking socket, the destination resolved once by ArtNetInit, a packet buffer per
// universe, and one call into the system for the packets of a frame.
//
// A universe goes out when its levels changed and, unchanged, once a keep-alive interval
// (every flush until setKeepAliveMs says otherwise): on the loopback and on a busy network
// the packets of universes that are not moving cost most of an idle desk's time.
class UdpArtNetOutput final : public ArtNetOutput {
public:
    // elapsedMs: a monotonic millisecond count for the keep-alive, the steady clock when
    // empty; tests pass their own.
    explicit UdpArtNetOutput(uint16_t port = kArtNetUdpPort, std::function<int64_t()> elapsedMs = {});
    ~UdpArtNetOutput() override;
    UdpArtNetOutput(const UdpArtNetOutput &) = delete;
    UdpArtNetOutput &operator=(const UdpArtNetOutput &) = delete;

    int16_t ArtNetInit(const QString &destination) override;
    void ArtNetSetTxPipeUniverse(int32_t pipe, uint8_t universe) override;
    void ArtNetClearDataBuffer(uint8_t universe) override;
    void ArtNetSetTxData(int32_t slot, int32_t level) override;
    void ArtNetSetTxDataRange(int32_t firstSlot, const int32_t *levels, int32_t count) override;
    int32_t ArtNetReadWrite(int32_t flags) override;
    void setKeepAliveMs(int32_t ms) override;
    int32_t keepAlive() const override { return keepAliveMs_; }
    int32_t keepAliveDueMs() const override;
    void ArtNetEnd() override;
    int64_t failedSends() const override { return failedSends_; }

    bool isRunning() const { return running_; }
    int64_t sentPackets() const { return sentPackets_; }
    // The system's description of the last failed send, empty when none failed.
    QString lastSendError() const;

    // ArtDmx header layout (offset, size, field):
    //   0  8  ID "Art-Net" and a 0 byte
    //   8  2  OpCode 0x5000, little-endian
    //  10  2  ProtVer 14, big-endian
    //  12  1  Sequence 1..255, 0 would switch re-ordering off at the receiver
    //  13  1  Physical input port, 0
    //  14  1  SubUni: low byte of the 15-bit port address
    //  15  1  Net: high 7 bits of the port address
    //  16  2  Length of the data, big-endian, even, 2..512
    //  18     data
    static constexpr int kHeaderSize = 18;

private:
    uint16_t portAddressOfBlock(int block) const;
    bool openSocket();
    void closeSocket();
    // Every block in use goes out at the next flush.
    void forgetWhatWasSent() { sentLength_.fill(0); }

    int socket_ = -1;
    sockaddr_in destination_ {};
    uint16_t port_;
    bool running_ = false;
    uint8_t pipeZeroUniverse_ = 0;
    std::array<uint8_t, kArtNetMaxSlots> levels_ {};
    // Slots in use per block: the highest slot set + 1; 0 = the block is not sent.
    std::array<int32_t, kArtNetMaxUniverses> blockLength_ {};
    // Last sequence number sent per port address.
    std::array<uint8_t, 0x8000> sequence_ {};
    // The packet of each block as it last went out; the ones a flush sends are made first
    // and then handed to the network at once.
    std::array<std::array<char, kHeaderSize + kArtNetUniverseSlots>, kArtNetMaxUniverses> packets_ {};
    // Data length of each block's last packet that reached the network, 0 when it must go
    // out at the next flush whatever its levels; and when it went.
    std::array<int32_t, kArtNetMaxUniverses> sentLength_ {};
    std::array<int64_t, kArtNetMaxUniverses> sentAtMs_ {};
    int32_t keepAliveMs_ = 0;
    std::function<int64_t()> elapsedMs_;
    std::array<iovec, kArtNetMaxUniverses> packetParts_ {};
    std::array<mmsghdr, kArtNetMaxUniverses> messages_ {};
    std::array<int16_t, kArtNetMaxUniverses> messageBlock_ {};
    int64_t failedSends_ = 0;
    int64_t sentPackets_ = 0;
    // The errno of the last failed send, 0 for none: its text is only made when asked for.
    int lastSendErrno_ = 0;
};

} // namespace quill

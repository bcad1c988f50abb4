#include "platform/UdpArtNetOutput.h"

#include <sys/socket.h>

#include <algorithm>

namespace quill {

UdpArtNetOutput::UdpArtNetOutput(uint16_t port)
    : port_(port)
    , packet_(kHeaderSize + kArtNetUniverseSlots, '\0')
{
    static constexpr char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};
    char *p = packet_.data();
    std::copy_n(kId, 8, p);
    p[8] = 0x00; // OpCode 0x5000, low byte first
    p[9] = 0x50;
    p[10] = 0; // ProtVer 14, high byte first
    p[11] = 14;
    p[13] = 0; // Physical
}

int16_t UdpArtNetOutput::ArtNetInit(const QString &destination)
{
    // Only a literal address: a host name would need a lookup, which can block the
    // GUI thread for seconds.
    QHostAddress address;
    if (!address.setAddress(destination.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    if (socket_.state() != QAbstractSocket::BoundState) {
        if (!socket_.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
            return 0;
        // The default destination is a broadcast address, which the kernel refuses
        // without SO_BROADCAST; set it ourselves rather than rely on Qt doing so.
        const int on = 1;
        const qintptr fd = socket_.socketDescriptor();
        if (fd >= 0)
            ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    destination_ = address;
    running_ = true;
    return kArtNetInitStarted;
}

void UdpArtNetOutput::ArtNetSetTxPipeUniverse(int32_t pipe, uint8_t universe)
{
    // The desk feeds pipe 0 only; routes of other pipes carry no data here.
    if (pipe == 0)
        pipeZeroUniverse_ = universe;
}

void UdpArtNetOutput::ArtNetClearDataBuffer(uint8_t universe)
{
    const int block = int(universe) - int(pipeZeroUniverse_);
    if (block < 0 || block >= kArtNetMaxUniverses)
        return;
    std::fill_n(levels_.begin() + block * kArtNetUniverseSlots, kArtNetUniverseSlots, uint8_t(0));
    blockLength_[static_cast<size_t>(block)] = 0;
}

void UdpArtNetOutput::ArtNetSetTxData(int32_t slot, int32_t level)
{
    if (slot < 0 || slot >= kArtNetMaxSlots)
        return;
    levels_[static_cast<size_t>(slot)] = static_cast<uint8_t>(std::clamp(level, 0, 255));
    int32_t &length = blockLength_[static_cast<size_t>(slot / kArtNetUniverseSlots)];
    length = std::max(length, slot % kArtNetUniverseSlots + 1);
}

uint16_t UdpArtNetOutput::portAddressOfBlock(int block) const
{
    return static_cast<uint16_t>((pipeZeroUniverse_ + block) & 0x7FFF);
}

int32_t UdpArtNetOutput::ArtNetReadWrite(int32_t)
{
    if (!running_)
        return 0;
    int32_t sent = 0;
    char *p = packet_.data();
    for (int block = 0; block < kArtNetMaxUniverses; ++block) {
        const int32_t used = blockLength_[static_cast<size_t>(block)];
        if (used == 0)
            continue;
        const int32_t length = std::max(2, used + (used & 1));
        const uint16_t address = portAddressOfBlock(block);
        uint8_t &seq = sequence_[address];
        seq = seq >= 255 ? 1 : seq + 1;
        p[12] = static_cast<char>(seq);
        p[14] = static_cast<char>(address & 0xFF);
        p[15] = static_cast<char>(address >> 8);
        p[16] = static_cast<char>(length >> 8);
        p[17] = static_cast<char>(length & 0xFF);
        // A block may have been used only in part: its tail goes out as 0, not as
        // the rest of the previous block's packet.
        const auto *data = levels_.data() + block * kArtNetUniverseSlots;
        std::copy_n(data, used, p + kHeaderSize);
        if (length > used)
            p[kHeaderSize + used] = 0;
        // A UDP socket in Qt is non-blocking: a full send buffer fails at once.
        const qint64 n = socket_.writeDatagram(p, kHeaderSize + length, destination_, port_);
        if (n == kHeaderSize + length) {
            ++sent;
            ++sentPackets_;
        } else {
            ++failedSends_;
            lastSendError_ = socket_.errorString();
        }
    }
    return sent;
}

void UdpArtNetOutput::ArtNetEnd()
{
    running_ = false;
    socket_.close();
    levels_.fill(0);
    blockLength_.fill(0);
}

} // namespace quill

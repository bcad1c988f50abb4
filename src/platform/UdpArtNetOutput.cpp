#include "platform/UdpArtNetOutput.h"

#include <QHostAddress>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

UdpArtNetOutput::UdpArtNetOutput(uint16_t port, std::function<int64_t()> elapsedMs)
    : port_(port)
    , elapsedMs_(std::move(elapsedMs))
{
    if (!elapsedMs_) {
        elapsedMs_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    static constexpr char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};
    for (auto &packet : packets_) {
        char *p = packet.data();
        std::copy_n(kId, 8, p);
        p[8] = 0x00; // OpCode 0x5000, low byte first
        p[9] = 0x50;
        p[10] = 0; // ProtVer 14, high byte first
        p[11] = 14;
        p[13] = 0; // Physical
    }
}

UdpArtNetOutput::~UdpArtNetOutput()
{
    closeSocket();
}

bool UdpArtNetOutput::openSocket()
{
    if (socket_ >= 0)
        return true;
    // Non-blocking: a full send buffer fails at once instead of holding up the tick.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in any {};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    // The default destination is a broadcast address, which the kernel refuses without
    // SO_BROADCAST.
    const int on = 1;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        ::close(fd);
        return false;
    }
    socket_ = fd;
    return true;
}

void UdpArtNetOutput::closeSocket()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

int16_t UdpArtNetOutput::ArtNetInit(const QString &destination)
{
    // Only a literal address: a host name would need a lookup, which can block the
    // GUI thread for seconds.
    QHostAddress address;
    if (!address.setAddress(destination.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    if (!openSocket())
        return 0;
    destination_ = {};
    destination_.sin_family = AF_INET;
    destination_.sin_addr.s_addr = htonl(address.toIPv4Address());
    destination_.sin_port = htons(port_);
    running_ = true;
    // A new destination has seen nothing yet.
    forgetWhatWasSent();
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
    sentLength_[static_cast<size_t>(block)] = 0;
}

void UdpArtNetOutput::ArtNetSetTxData(int32_t slot, int32_t level)
{
    if (slot < 0 || slot >= kArtNetMaxSlots)
        return;
    levels_[static_cast<size_t>(slot)] = static_cast<uint8_t>(std::clamp(level, 0, 255));
    int32_t &length = blockLength_[static_cast<size_t>(slot / kArtNetUniverseSlots)];
    length = std::max(length, slot % kArtNetUniverseSlots + 1);
}

void UdpArtNetOutput::ArtNetSetTxDataRange(int32_t firstSlot, const int32_t *levels, int32_t count)
{
    // The slots outside 0..32767 are passed by, as one at a time.
    const int64_t from = std::max<int64_t>(firstSlot, 0);
    const int64_t to = std::min<int64_t>(int64_t(firstSlot) + std::max(count, 0), kArtNetMaxSlots);
    if (from >= to)
        return;
    const int32_t *source = levels + (from - firstSlot);
    uint8_t *stored = levels_.data() + from;
    const auto slotCount = static_cast<size_t>(to - from);
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen levels at a time: saturated to 16 bits and then to a byte, each is clamped
    // into 0..255 exactly as one by one.
    auto four
        = [source](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + at)); };
    for (; i + 16 <= slotCount; i += 16) {
        const __m128i low = _mm_packs_epi32(four(i), four(i + 4));
        const __m128i high = _mm_packs_epi32(four(i + 8), four(i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(stored + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < slotCount; ++i)
        stored[i] = static_cast<uint8_t>(std::clamp(source[i], 0, 255));
    // Every block the range reaches is in use up to the last slot of the range in it.
    for (int64_t block = from / kArtNetUniverseSlots; block <= (to - 1) / kArtNetUniverseSlots; ++block) {
        const int64_t last = std::min<int64_t>(to, (block + 1) * kArtNetUniverseSlots) - 1;
        int32_t &length = blockLength_[static_cast<size_t>(block)];
        length = std::max(length, static_cast<int32_t>(last % kArtNetUniverseSlots + 1));
    }
}

uint16_t UdpArtNetOutput::portAddressOfBlock(int block) const
{
    return static_cast<uint16_t>((pipeZeroUniverse_ + block) & 0x7FFF);
}

void UdpArtNetOutput::setKeepAliveMs(int32_t ms)
{
    keepAliveMs_ = std::clamp(ms, 0, kArtNetLongestKeepAliveMs);
}

int32_t UdpArtNetOutput::keepAliveDueMs() const
{
    if (!running_ || socket_ < 0 || keepAliveMs_ <= 0)
        return -1;
    const int64_t now = elapsedMs_();
    int64_t soonest = -1;
    for (size_t b = 0; b < blockLength_.size(); ++b) {
        if (blockLength_[b] == 0)
            continue;
        // Never sent, or refused by the network: it goes at the next flush.
        if (sentLength_[b] == 0)
            return 0;
        const int64_t due = sentAtMs_[b] + keepAliveMs_ - now;
        soonest = soonest < 0 ? due : std::min(soonest, due);
    }
    return soonest < 0 ? -1 : static_cast<int32_t>(std::clamp<int64_t>(soonest, 0, keepAliveMs_));
}

int32_t UdpArtNetOutput::ArtNetReadWrite(int32_t)
{
    if (!running_ || socket_ < 0)
        return 0;
    const int64_t now = keepAliveMs_ > 0 ? elapsedMs_() : 0;
    // Every packet is made first and all go to the network in one call where it takes
    // them: a call into the system costs as much as sending the packet.
    size_t count = 0;
    for (int block = 0; block < kArtNetMaxUniverses; ++block) {
        const auto b = static_cast<size_t>(block);
        const int32_t used = blockLength_[b];
        if (used == 0)
            continue;
        // Slots past the ones in use are 0 (only a clear shortens a block, and it zeroes
        // it), so the padded length's levels are the packet's data as they stand.
        const int32_t length = std::max(2, used + (used & 1));
        char *p = packets_[b].data();
        const uint8_t *levels = levels_.data() + block * kArtNetUniverseSlots;
        if (keepAliveMs_ > 0 && sentLength_[b] == length && now - sentAtMs_[b] < keepAliveMs_
            && std::memcmp(p + kHeaderSize, levels, size_t(length)) == 0)
            continue;
        const uint16_t address = portAddressOfBlock(block);
        uint8_t &seq = sequence_[address];
        seq = seq >= 255 ? 1 : seq + 1;
        p[12] = static_cast<char>(seq);
        p[14] = static_cast<char>(address & 0xFF);
        p[15] = static_cast<char>(address >> 8);
        p[16] = static_cast<char>(length >> 8);
        p[17] = static_cast<char>(length & 0xFF);
        std::memcpy(p + kHeaderSize, levels, size_t(length));
        packetParts_[count] = {p, size_t(kHeaderSize + length)};
        msghdr &header = messages_[count].msg_hdr;
        header = {};
        header.msg_name = &destination_;
        header.msg_namelen = sizeof destination_;
        header.msg_iov = &packetParts_[count];
        header.msg_iovlen = 1;
        messageBlock_[count] = static_cast<int16_t>(block);
        ++count;
    }

    int32_t sent = 0;
    size_t next = 0;
    // A packet the network refused goes out again at the next flush, changed or not.
    auto failed = [this](size_t message, int error) {
        ++failedSends_;
        lastSendErrno_ = error;
        sentLength_[static_cast<size_t>(messageBlock_[message])] = 0;
    };
    while (next < count) {
        const int n = ::sendmmsg(socket_, messages_.data() + next, static_cast<unsigned int>(count - next),
            MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The first packet left was refused (a call that sent some stops before the
            // first it could not send, which the next call offers again); the ones after
            // it still go.
            failed(next, n < 0 ? errno : EIO);
            ++next;
            continue;
        }
        for (int k = 0; k < n; ++k, ++next) {
            if (messages_[next].msg_len == packetParts_[next].iov_len) {
                ++sent;
                ++sentPackets_;
                const auto b = static_cast<size_t>(messageBlock_[next]);
                sentLength_[b] = static_cast<int32_t>(packetParts_[next].iov_len) - kHeaderSize;
                sentAtMs_[b] = now;
            } else {
                failed(next, EMSGSIZE);
            }
        }
    }
    return sent;
}

QString UdpArtNetOutput::lastSendError() const
{
    if (lastSendErrno_ == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(lastSendErrno_));
}

void UdpArtNetOutput::ArtNetEnd()
{
    running_ = false;
    closeSocket();
    levels_.fill(0);
    blockLength_.fill(0);
    forgetWhatWasSent();
}

} // namespace quill

#pragma once

// When frames leave and arrive: a receiver on 127.0.0.1 that keeps the kernel's arrival
// stamp of every ArtDmx packet of universe 0, an Art-Net output that notes the instant each
// flush begins, and the intervals between such instants as the output benchmarks report
// them (median, 99th percentile, longest).
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"

#include <QString>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quill::bench {

using SteadyClock = std::chrono::steady_clock;

// A UDP socket on 127.0.0.1 (an ephemeral port) and a thread that keeps the arrival time
// of every ArtDmx packet of universe 0, in memory reserved before it starts.
class LoopbackReceiver {
public:
    explicit LoopbackReceiver(size_t capacity)
    {
        arrivals_.reserve(capacity);
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return;
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        local.sin_port = 0;
        socklen_t size = sizeof local;
        // Woken now and then to see whether it should stop.
        const timeval wake {0, 50 * 1000};
        const int on = 1;
        if (::bind(fd_, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&local), &size) != 0
            || ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof wake) != 0
            || ::setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        port_ = ntohs(local.sin_port);
        thread_ = std::thread([this] { receive(); });
    }
    ~LoopbackReceiver()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    uint16_t port() const { return port_; }
    // After stop() only.
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    using Arrival = std::chrono::system_clock::time_point;
    const std::vector<Arrival> &arrivals() const { return arrivals_; }
    int64_t packets() const { return packets_; }

private:
    void receive()
    {
        std::array<uint8_t, 600> packet {};
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(timespec))> control {};
        while (!stop_) {
            iovec data {packet.data(), packet.size()};
            msghdr message {};
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control.data();
            message.msg_controllen = control.size();
            const ssize_t n = ::recvmsg(fd_, &message, 0);
            if (n < 18)
                continue;
            // The kernel's arrival stamp: a receiver kept waiting on a busy machine still
            // measures the sender, not itself.
            Arrival now = std::chrono::system_clock::now();
            for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec at {};
                    std::memcpy(&at, CMSG_DATA(c), sizeof at);
                    now = Arrival(std::chrono::duration_cast<Arrival::duration>(
                        std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec)));
                }
            }
            ++packets_;
            const bool universeZero = packet[14] == 0 && packet[15] == 0;
            if (universeZero && arrivals_.size() < arrivals_.capacity())
                arrivals_.push_back(now);
        }
    }

    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
    std::vector<Arrival> arrivals_;
    int64_t packets_ = 0;
};

// The UDP output with a stopwatch: the instant each flush begins, on the steady clock of the
// thread that sends (the sender's, or the GUI thread's own step), in memory reserved before.
class TimedArtNetOutput final : public ArtNetOutput {
public:
    TimedArtNetOutput(uint16_t port, size_t capacity)
        : udp_(port)
    {
        flushes_.reserve(capacity);
    }
    int16_t ArtNetInit(const QString &destination) override { return udp_.ArtNetInit(destination); }
    void ArtNetSetTxPipeUniverse(int32_t pipe, uint8_t universe) override
    {
        udp_.ArtNetSetTxPipeUniverse(pipe, universe);
    }
    void ArtNetClearDataBuffer(uint8_t universe) override { udp_.ArtNetClearDataBuffer(universe); }
    void ArtNetSetTxData(int32_t slot, int32_t level) override { udp_.ArtNetSetTxData(slot, level); }
    int32_t ArtNetReadWrite(int32_t flags) override
    {
        if (flushes_.size() < flushes_.capacity())
            flushes_.push_back(SteadyClock::now());
        return udp_.ArtNetReadWrite(flags);
    }
    void ArtNetEnd() override { udp_.ArtNetEnd(); }
    int64_t failedSends() const override { return udp_.failedSends(); }
    // Read once the sends are over.
    const std::vector<SteadyClock::time_point> &flushes() const { return flushes_; }

private:
    UdpArtNetOutput udp_;
    std::vector<SteadyClock::time_point> flushes_;
};

template<class TimePoint>
std::vector<double> sortedIntervals(const std::vector<TimePoint> &times, size_t skip)
{
    std::vector<double> intervals;
    skip = std::min(skip, times.size());
    for (size_t i = skip + 1; i < times.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

inline double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

} // namespace quill::bench

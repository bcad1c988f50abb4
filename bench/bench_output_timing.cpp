// When the frames leave, and what they carry: 16 and 64 universes of Art-Net to a receiver
// on 127.0.0.1 on the real output clock (its precise timer at 25 ms, eight playbacks
// mid-fade ticked through it), while the GUI thread is kept busy for 10 ms every 65 ms, as
// a window that paints or parses too long would keep it. The intervals between frames are
// reported as median, 99th percentile and longest, as the frames leave (the instant each
// Art-Net flush begins) and as they arrive at a receiver thread (the kernel's arrival stamps
// of universe 0, rx_): with the output sender sending (sender:1), with and without the
// real-time priority it asks for (granted to root, or with the capability; rt_granted says
// whether it got it), and with the output step sending from inside the tick (sender:0).
// With the sender, the frames that repeated the tick of the frame before (repeated), the
// ticks no frame carried (skipped), and the instants that sent nothing because the devices
// were busy (dropped). Targets with the sender: no repeat and no skip, the 99th percentile
// within 1 ms of 25 ms; no heap allocation in the steady run (allocations, on every thread
// of the program: the ticks, the sender's instants, the event loop between them). Nothing
// is asserted; each run takes the seconds given.
#include "AllocationCount.h"
#include "BenchMain.h"
#include "FadingPlayback.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/DmxOutputs.h"
#include "engine/OutputClock.h"
#include "engine/OutputSender.h"
#include "platform/ArtNetOutput.h"
#include "platform/UdpArtNetOutput.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kTickMs = 25;
constexpr int kBusyEveryMs = 65;
constexpr int kBusyForMs = 10;
constexpr int32_t kPlaybacks = 8;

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
class TimedArtNetOutput final : public quill::ArtNetOutput {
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
    quill::UdpArtNetOutput udp_;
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

class FadingEngines final : public quill::OutputClock::EngineRunner {
public:
    explicit FadingEngines(int32_t channels)
    {
        quill::bench::makeFadedIntensityChannels(quill::desk(), channels, kPlaybacks);
        for (int32_t n = 1; n <= kPlaybacks; ++n)
            running_.push_back(quill::bench::makeFadingPlayback(n, channels, 100));
    }
    void runEngines() override
    {
        for (const auto &p : running_)
            benchmark::DoNotOptimize(p->engine.tick());
    }

private:
    std::vector<std::unique_ptr<quill::bench::FadingPlayback>> running_;
};

double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

void spinFor(std::chrono::milliseconds busy)
{
    const auto until = SteadyClock::now() + busy;
    while (SteadyClock::now() < until) { }
}

void BM_OutputTiming(benchmark::State &state)
{
    const bool useSender = state.range(0) != 0;
    const bool realTime = state.range(1) != 0;
    const auto universes = int32_t(state.range(2));
    const int seconds = int(state.range(3));
    quill::resetDesk();
    int32_t channels = universes * quill::DeskState::kUniverseSize;
    quill::tables::redimForMoreUniverses(quill::desk(), channels);

    LoopbackReceiver receiver(size_t(seconds) * 1000 / kTickMs * 2 + 256);
    if (!receiver.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    quill::DmxOutputs &outputs = quill::dmxOutputs();
    TimedArtNetOutput *sent = nullptr;
    {
        const quill::DmxOutputs::DeviceLock devices = outputs.lockDevices();
        auto timed = std::make_unique<TimedArtNetOutput>(
            receiver.port(), size_t(seconds) * 1000 / kTickMs * 2 + 256);
        sent = timed.get();
        quill::installArtNetOutput(std::move(timed));
        quill::ArtNetOutput &out = quill::artNetOutput();
        if (!quill::artNetInitSucceeded(out.ArtNetInit(QStringLiteral("127.0.0.1")))) {
            state.SkipWithError("Art-Net did not start on the loopback");
            return;
        }
        out.ArtNetSetTxPipeUniverse(0, 0);
        out.ArtNetClearDataBuffer(0);
        outputs.artNetEnabled = true;
    }

    FadingEngines engines(channels);
    quill::OutputClock &clock = quill::outputClock();
    quill::OutputSender &sender = quill::outputSender();
    clock.setEngineRunner(&engines);
    clock.timer().setInterval(kTickMs);
    sender.reserve(channels);
    sender.setRealTimePriority(realTime);

    QTimer busy;
    busy.setTimerType(Qt::PreciseTimer);
    busy.setInterval(kBusyEveryMs);
    QObject::connect(&busy, &QTimer::timeout, [] { spinFor(std::chrono::milliseconds(kBusyForMs)); });

    QTimer settled;
    settled.setSingleShot(true);
    QObject::connect(&settled, &QTimer::timeout, [] {
        quill::bench::g_allocations = 0;
        quill::bench::g_countAllocations = true;
    });
    for (auto _ : state) {
        if (useSender)
            sender.start(kTickMs);
        clock.timer().start();
        busy.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        settled.start(1000);
        loop.exec();
        quill::bench::g_countAllocations = false;
        busy.stop();
        // The sender first: with the clock off its last instants would only repeat.
        sender.stop();
        clock.timer().stop();
    }
    receiver.stop();

    // The first second settles the clock and the socket. The frames as they left the sender,
    // and as they reached the receiver (the kernel's stamps, which a busy machine can hold up
    // in its own network processing).
    const size_t skip = size_t(1000 / kTickMs);
    const std::vector<double> leaving = sortedIntervals(sent->flushes(), skip);
    const std::vector<double> arriving = sortedIntervals(receiver.arrivals(), skip);
    state.counters["median_ms"] = percentile(leaving, 0.5);
    state.counters["p99_ms"] = percentile(leaving, 0.99);
    state.counters["max_ms"] = leaving.empty() ? 0.0 : leaving.back();
    state.counters["rx_median_ms"] = percentile(arriving, 0.5);
    state.counters["rx_p99_ms"] = percentile(arriving, 0.99);
    state.counters["rx_max_ms"] = arriving.empty() ? 0.0 : arriving.back();
    state.counters["frames"] = double(leaving.size());
    state.counters["packets"] = double(receiver.packets());
    state.counters["allocations"] = double(quill::bench::g_allocations);
    if (useSender) {
        state.counters["repeated"] = double(sender.framesRepeated());
        state.counters["skipped"] = double(sender.ticksSkipped());
        state.counters["dropped"] = double(sender.framesDropped());
        state.counters["rt_granted"] = sender.realTimeGranted() ? 1.0 : 0.0;
    }

    clock.setEngineRunner(nullptr);
    {
        const quill::DmxOutputs::DeviceLock devices = outputs.lockDevices();
        outputs.artNetEnabled = false;
        quill::artNetOutput().ArtNetEnd();
        quill::installArtNetOutput(nullptr);
    }
    quill::resetDesk();
}
BENCHMARK(BM_OutputTiming)
    ->ArgNames({"sender", "realtime", "universes", "seconds"})
    ->Args({1, 1, 16, 8})
    ->Args({1, 0, 16, 8})
    ->Args({1, 1, 64, 8})
    ->Args({1, 0, 64, 8})
    ->Args({0, 0, 16, 5})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return quill::bench::runDeskBenchmarks(argc, argv, std::make_unique<quill::bench::BenchDialogs>());
}

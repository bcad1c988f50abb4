// When the frames leave, and what they carry: 16 and 64 universes of Art-Net to a receiver
// on 127.0.0.1 on the real output clock (its precise timer at 25 ms, eight playbacks
// mid-fade ticked through it, and channel 1 stepping every tick so that the sender asks
// for each tick), while the GUI thread is kept busy every 65 ms: for 10 ms in one event, as
// a window that paints or parses too long would keep it (run:0), or by a run of 30
// waiting events of 1 ms each, as a mode switch's window events keep it (run:1), with the
// asked tick going ahead of the waiting events as in the desk (ticks_first:1) or waiting
// behind them (ticks_first:0, for comparison). The intervals between frames are reported
// as median, 99th percentile and longest, as the frames leave (the instant each Art-Net
// flush begins) and as they arrive at a receiver thread (the kernel's arrival stamps of
// universe 0, rx_): with the output sender sending (sender:1), with and without the
// real-time priority it asks for (granted to root, or with the capability; rt_granted says
// whether it got it), and with the output step sending from inside the tick (sender:0).
// With the sender, the frames that repeated the tick of the frame before (repeated), the
// ticks no frame carried (skipped), and the instants that sent nothing because the devices
// were busy (dropped). Targets with the sender and the ticks first: no repeat and no skip,
// the 99th percentile within 1 ms of 25 ms; no heap allocation in the steady run
// (allocations, on every thread of the program: the ticks, the sender's instants, the event
// loop between them; run:1 counts the waiting events it posts). Nothing is asserted; each
// run takes the seconds given.
#include "AllocationCount.h"
#include "BenchMain.h"
#include "FadingPlayback.h"
#include "FrameTiming.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/OutputSender.h"
#include "engine/model/TicksFirst.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"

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
using quill::bench::LoopbackReceiver;
using quill::bench::percentile;
using quill::bench::sortedIntervals;
using quill::bench::TimedArtNetOutput;

constexpr int kTickMs = 25;
constexpr int kBusyEveryMs = 65;
constexpr int kBusyForMs = 10;
constexpr int kRunOfEvents = 30;
constexpr int32_t kPlaybacks = 8;

class FadingEngines final : public quill::OutputClock::Engine {
public:
    explicit FadingEngines(int32_t channels)
    {
        quill::bench::makeFadedIntensityChannels(quill::desk(), channels, kPlaybacks);
        for (int32_t n = 1; n <= kPlaybacks; ++n)
            running_.push_back(quill::bench::makeFadingPlayback(n, channels, 100));
    }
    void runTick() override
    {
        for (const auto &p : running_)
            benchmark::DoNotOptimize(p->engine.tick());
        // The fades are long: most ticks move no level a step. Channel 1 steps on every
        // tick, so the sender asks for each one (a still desk lets it go quiet, the ticks
        // coming from the clock's timer, and a repeated frame would count for nothing).
        quill::desk().dmxLevels[1] = int32_t(++ticks_ & 0xFF);
    }

private:
    std::vector<std::unique_ptr<quill::bench::FadingPlayback>> running_;
    uint32_t ticks_ = 0;
};

void spinFor(std::chrono::milliseconds busy)
{
    const auto until = SteadyClock::now() + busy;
    while (SteadyClock::now() < until) { }
}

// Each event it gets keeps the GUI thread for a millisecond.
class MillisecondEvents final : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        spinFor(std::chrono::milliseconds(1));
        return true;
    }
};

void BM_OutputTiming(benchmark::State &state)
{
    const bool useSender = state.range(0) != 0;
    const bool realTime = state.range(1) != 0;
    const auto universes = int32_t(state.range(2));
    const int seconds = int(state.range(3));
    const bool runOfEvents = state.range(4) != 0;
    const bool ticksFirst = state.range(5) != 0;
    quill::resetDesk();
    int32_t channels = universes * quill::DeskState::kUniverseSize;
    quill::tables::redimForMoreUniverses(quill::desk(), channels);
    // The channels in use, as a loaded show has them: the step sends (and compares) these.
    quill::desk().channelCount = channels;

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
    clock.addEngine(&engines);
    clock.timer().setInterval(kTickMs);
    sender.reserve(channels);
    sender.setRealTimePriority(realTime);

    quill::TicksFirst::follow(ticksFirst ? &clock : nullptr);

    QTimer busy;
    busy.setTimerType(Qt::PreciseTimer);
    busy.setInterval(kBusyEveryMs);
    MillisecondEvents waiting;
    QObject::connect(&busy, &QTimer::timeout, [runOfEvents, &waiting] {
        if (!runOfEvents) {
            spinFor(std::chrono::milliseconds(kBusyForMs));
            return;
        }
        for (int i = 0; i < kRunOfEvents; ++i)
            QCoreApplication::postEvent(&waiting, new QEvent(QEvent::User));
    });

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

    quill::TicksFirst::follow(nullptr);
    clock.removeEngine(&engines);
    {
        const quill::DmxOutputs::DeviceLock devices = outputs.lockDevices();
        outputs.artNetEnabled = false;
        quill::artNetOutput().ArtNetEnd();
        quill::installArtNetOutput(nullptr);
    }
    quill::resetDesk();
}
BENCHMARK(BM_OutputTiming)
    ->ArgNames({"sender", "realtime", "universes", "seconds", "run", "ticks_first"})
    ->Args({1, 1, 16, 8, 0, 1})
    ->Args({1, 0, 16, 8, 0, 1})
    ->Args({1, 1, 64, 8, 0, 1})
    ->Args({1, 0, 64, 8, 0, 1})
    ->Args({0, 0, 16, 5, 0, 1})
    ->Args({1, 0, 16, 8, 1, 1})
    ->Args({1, 0, 16, 8, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return quill::bench::runDeskBenchmarks(argc, argv, std::make_unique<quill::bench::BenchDialogs>());
}

// Art-Net output at its largest: every slot of 64 universes handed over and flushed, as
// the output step does each tick, sent to a receiver on 127.0.0.1 only.
#include "BenchMain.h"
#include "platform/UdpArtNetOutput.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

namespace {

void drain(QUdpSocket &receiver)
{
    while (receiver.hasPendingDatagrams())
        receiver.readDatagram(nullptr, 0);
}

void BM_ArtNetFlush64Universes(benchmark::State &state)
{
    QUdpSocket receiver;
    if (!receiver.bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        state.SkipWithError("no loopback socket");
        return;
    }
    quill::UdpArtNetOutput output(receiver.localPort());
    if (output.ArtNetInit(QStringLiteral("127.0.0.1")) != quill::kArtNetInitStarted) {
        state.SkipWithError("Art-Net output did not start");
        return;
    }
    output.ArtNetSetTxPipeUniverse(0, 0);
    output.ArtNetClearDataBuffer(0);
    int level = 0;
    for (auto _ : state) {
        for (int32_t slot = 0; slot < quill::kArtNetMaxSlots; ++slot)
            output.ArtNetSetTxData(slot, (slot + level) & 0xFF);
        benchmark::DoNotOptimize(output.ArtNetReadWrite(-1));
        ++level;
        // Keep the receive buffer from filling, which would turn sends into drops.
        state.PauseTiming();
        drain(receiver);
        state.ResumeTiming();
    }
    state.counters["packets/flush"]
        = benchmark::Counter(double(output.sentPackets()) / double(state.iterations()));
    state.counters["failed"] = double(output.failedSends());
    state.SetItemsProcessed(state.iterations() * quill::kArtNetMaxUniverses);
}
BENCHMARK(BM_ArtNetFlush64Universes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt's sockets want an application object on this thread.
    QCoreApplication app(argc, argv);
    return quill::bench::runBenchmarks(argc, argv);
}

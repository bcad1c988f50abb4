// The output step at 1, 16 and 64 universes: one USB-DMX interface per universe on an
// in-memory port, and Art-Net to a receiver on 127.0.0.1 only.
#include "BenchMain.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/DmxOutputs.h"
#include "engine/OutputStep.h"
#include "engine/clsBrevaneDongle.h"
#include "platform/ArtNetOutput.h"
#include "platform/DmxPort.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

namespace {

// Interfaces that take every write at once and report an empty queue.
class CountingDmxPort final : public quill::DmxPort {
public:
    int64_t bytesWritten = 0;
    int32_t deviceCount() override { return 64; }
    quill::FtStatus open(int32_t deviceIndex, quill::DmxHandle &handle) override
    {
        handle = deviceIndex + 1;
        return quill::FT_OK;
    }
    quill::FtStatus setTimeouts(quill::DmxHandle, uint32_t, uint32_t) override { return quill::FT_OK; }
    quill::FtStatus write(quill::DmxHandle, const uint8_t *, uint32_t count, uint32_t &written) override
    {
        written = count;
        bytesWritten += count;
        return quill::FT_OK;
    }
    quill::FtStatus read(quill::DmxHandle, uint8_t *, uint32_t, uint32_t &received) override
    {
        received = 0;
        return quill::FT_OK;
    }
    quill::FtStatus purge(quill::DmxHandle, uint32_t) override { return quill::FT_OK; }
    quill::FtStatus getStatus(quill::DmxHandle, uint32_t &rx, uint32_t &tx, uint32_t &events) override
    {
        rx = tx = events = 0;
        return quill::FT_OK;
    }
    quill::FtStatus close(quill::DmxHandle) override { return quill::FT_OK; }
    quill::FtStatus resetDevice(quill::DmxHandle) override { return quill::FT_OK; }
    quill::FtStatus eeUaSize(quill::DmxHandle, uint32_t &size) override
    {
        size = 16;
        return quill::FT_OK;
    }
    quill::FtStatus eeUaRead(quill::DmxHandle, uint8_t *, uint32_t, uint32_t &received) override
    {
        received = 0;
        return quill::FT_OK;
    }
    quill::FtStatus eeUaWrite(quill::DmxHandle, const uint8_t *, uint32_t) override { return quill::FT_OK; }
};

void drain(QUdpSocket &receiver)
{
    while (receiver.hasPendingDatagrams())
        receiver.readDatagram(nullptr, 0);
}

void BM_OutputStep(benchmark::State &state)
{
    const int32_t universes = int32_t(state.range(0));
    QUdpSocket receiver;
    if (!receiver.bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        state.SkipWithError("no loopback socket");
        return;
    }
    auto port = std::make_unique<CountingDmxPort>();
    CountingDmxPort &counting = *port;
    quill::installDmxPort(std::move(port));
    auto out = std::make_unique<quill::UdpArtNetOutput>(receiver.localPort());
    quill::UdpArtNetOutput &artNet = *out;
    quill::installArtNetOutput(std::move(out));
    if (artNet.ArtNetInit(QStringLiteral("127.0.0.1")) != quill::kArtNetInitStarted) {
        state.SkipWithError("Art-Net output did not start");
        return;
    }
    artNet.ArtNetSetTxPipeUniverse(0, 0);
    artNet.ArtNetClearDataBuffer(0);

    quill::DeskState &d = quill::desk();
    quill::tables::redimForMoreUniverses(d, universes * 512);
    for (int c = 1; c <= d.channelCount; ++c) {
        d.dmxLevels[c] = c & 0xFF;
        d.channelInvert[c] = c % 7 == 0;
    }
    quill::DmxOutputs &outputs = quill::dmxOutputs();
    outputs.dmxDongleCollection.clear();
    for (int32_t u = 1; u <= universes; ++u) {
        auto iface = std::make_unique<quill::clsBrevaneDongle>();
        iface->openPort(u - 1);
        iface->myUniverseNumber = u;
        outputs.dmxDongleCollection.push_back(std::move(iface));
    }
    outputs.DMXDongle = true;
    outputs.artNetEnabled = true;

    quill::OutputStep step;
    const int64_t bytesBefore = counting.bytesWritten;
    for (auto _ : state) {
        step.run(d, outputs);
        benchmark::DoNotOptimize(d.previousDmxLevels.data());
        // Keep the receive buffer from filling, which would turn sends into drops.
        state.PauseTiming();
        drain(receiver);
        state.ResumeTiming();
    }
    state.counters["usb bytes/step"]
        = benchmark::Counter(double(counting.bytesWritten - bytesBefore) / double(state.iterations()));
    state.counters["artnet failed"] = double(artNet.failedSends());
    state.SetItemsProcessed(state.iterations() * universes);

    outputs.DMXDongle = false;
    outputs.artNetEnabled = false;
    outputs.currentDmxClass = nullptr;
    outputs.dmxDongleCollection.clear();
    quill::installArtNetOutput(nullptr);
    quill::installDmxPort(nullptr);
}
BENCHMARK(BM_OutputStep)->ArgName("universes")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The outputs and the step are plain classes: no window, no GUI application.
    QCoreApplication app(argc, argv);
    return quill::bench::runBenchmarks(argc, argv);
}

// The output under load for a long time, as a show runs it: 32 playbacks crossfading in a
// loop over 16 universes, loaded from sequence files through the desk's own load, with the
// output going out as Art-Net to 127.0.0.1 on the real output clock and its precise timer.
// Prints the resident memory at the start, every minute and at the end, every tick interval
// longer than twice the tick, and the median, 99th percentile and longest interval. Nothing
// is asserted: tools/soak runs it, for ten minutes or an hour, outside CI; CTest only runs
// it for a second so that it cannot rot.
//
//   soak_output [--seconds N] [--tick MS]
#include "BenchMain.h"
#include "DimmerShow.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/IniFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quill;

namespace {

constexpr int32_t kUniverses = 16;
constexpr int32_t kChannels = kUniverses * DeskState::kUniverseSize;
constexpr int32_t kPlaybacks = 32;
constexpr int32_t kChannelsPerPlayback = kChannels / kPlaybacks;

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<float> sorted, double p)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

// Playback p owns its own 256 channels and crossfades them between two steps, odd channels
// up while even ones go down; the fade times differ from playback to playback so that the
// step changes spread over the ticks.
SequenceFile soakSequence(int32_t p)
{
    return bench::crossfadeSequence(kUniverses, (p - 1) * kChannelsPerPlayback, kChannelsPerPlayback,
        1.0f + 0.1f * float(p), QStringLiteral("Soak %1 step ").arg(p));
}

} // namespace

int main(int argc, char **argv)
{
    int seconds = 600;
    int tickMs = 25;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--tick") == 0)
            tickMs = std::clamp(std::atoi(argv[i + 1]), 1, 99);
    }
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);

    QTemporaryDir folder;
    setProgramFolder(folder.path());
    ensureProgramFolders();
    auto dialogs = std::make_unique<bench::BenchDialogs>(DialogAnswer::Ok);
    bench::BenchDialogs *shown = dialogs.get();
    installDialogService(std::move(dialogs));

    // Art-Net to a receiver of our own on the loopback, which keeps its queue empty.
    QUdpSocket receiver;
    if (!receiver.bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        std::fprintf(stderr, "soak: no loopback socket\n");
        return 1;
    }
    auto output = std::make_unique<UdpArtNetOutput>(receiver.localPort());
    UdpArtNetOutput *artNet = output.get();
    installArtNetOutput(std::move(output));
    IniFile::writeString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));
    qint64 received = 0;
    QObject::connect(&receiver, &QUdpSocket::readyRead, [&] {
        while (receiver.hasPendingDatagrams()) {
            receiver.readDatagram(nullptr, 0);
            ++received;
        }
    });

    // The patch: every channel a dimmer that fades and follows the masters.
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, kChannels);
    for (int32_t c = 1; c <= kChannels; ++c) {
        d.setChannelAttribute(c, QStringLiteral("dimmer"));
        d.channelFade[c] = true;
        d.channelFadeOut[c] = true;
    }

    auto &manager = frmPlayBackManager::instance();
    manager.HiResTimer1.setInterval(tickMs);
    const QString sequences = programFolder() + QStringLiteral("/Sequences/Soak");
    QDir().mkpath(sequences);
    for (int32_t p = 1; p <= kPlaybacks; ++p) {
        const QString path = sequences + QStringLiteral("/Soak %1.QSQ").arg(p);
        QString error;
        if (!writeSequenceFile(path, soakSequence(p), &error)) {
            std::fprintf(stderr, "soak: %s\n", qPrintable(error));
            return 1;
        }
        manager.clkAddPlaybackControl(p, false, false, false);
        int32_t doc = p;
        manager.loadSequenceInDoc(doc, path, false, false, 100);
    }
    if (!startArtNet()) {
        std::fprintf(stderr, "soak: Art-Net did not start\n");
        return 1;
    }
    int running = 0;
    for (int32_t p = 1; p <= kPlaybacks; ++p)
        if (frmPlayBackControl *w = manager.playbackWithNumber(p); w && w->engine().timerStatus() == -1)
            ++running;

    // Every interval is kept, in memory reserved before the clock starts.
    std::vector<float> intervals;
    intervals.reserve(size_t(seconds) * 1000 / size_t(tickMs) * 11 / 10 + 1024);
    QElapsedTimer clock;
    qint64 last = -1;
    int late = 0;
    QObject::connect(&manager.HiResTimer1, &OutputTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0 && intervals.size() < intervals.capacity()) {
            const float ms = float(now - last) / 1e6f;
            intervals.push_back(ms);
            if (ms > 2.0f * float(tickMs)) {
                ++late;
                std::printf("late tick at %.3f s: %.2f ms\n", double(now) / 1e9, double(ms));
            }
        }
        last = now;
    });

    const double startRss = residentMiB();
    std::printf(
        "soak: %d playbacks (%d running) over %d universes, tick %d ms, %d s, Art-Net to 127.0.0.1:%u\n",
        kPlaybacks, running, kUniverses, tickMs, seconds, unsigned(receiver.localPort()));
    std::printf("rss at start: %.1f MiB\n", startRss);
    std::fflush(stdout);

    QTimer minute;
    QObject::connect(&minute, &QTimer::timeout, [&] {
        std::printf("%.0f s: rss %.1f MiB, %zu ticks, %d late\n", double(clock.elapsed()) / 1000.0,
            residentMiB(), intervals.size(), late);
        std::fflush(stdout);
    });
    minute.start(60 * 1000);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    clock.start();
    manager.HiResTimer1.start();
    app.exec();
    manager.HiResTimer1.stop();

    const double endRss = residentMiB();
    std::printf("rss at end: %.1f MiB (%+.1f MiB)\n", endRss, endRss - startRss);
    std::printf("ticks: %zu, late (over %d ms): %d\n", intervals.size(), 2 * tickMs, late);
    std::printf("interval median %.2f ms, p99 %.2f ms, longest %.2f ms\n", percentile(intervals, 0.5),
        percentile(intervals, 0.99),
        intervals.empty() ? 0.0 : double(*std::max_element(intervals.begin(), intervals.end())));
    std::printf("Art-Net packets sent %lld, failed %lld, received %lld; dialogs %d%s%s\n",
        static_cast<long long>(artNet->sentPackets()), static_cast<long long>(artNet->failedSends()),
        static_cast<long long>(received), shown->count, shown->count ? ", last: " : "",
        qPrintable(shown->shown));
    std::fflush(stdout);
    return 0;
}

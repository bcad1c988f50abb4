// A backup of a show of 10,000 files to another folder on the worker while the GUI thread
// sends Art-Net every 25 ms to a receiver on 127.0.0.1: the intervals between the sends show
// whether the copy holds the output up. Printed, never asserted.
#include "BenchMain.h"
#include "maintenance/model/BackupJob.h"
#include "maintenance/model/BackupRunner.h"
#include "platform/UdpArtNetOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// 10,000 files unless QUILL_BACKUP_BENCH_FILES says otherwise (CTest's quick run takes
// fewer); each file's cost is its creation and copy, not its bytes.
int fileCount()
{
    bool ok = false;
    // ok is false when the variable is unset or not a number; zero and negative counts also fall
    // back to 10000.
    const int n = qEnvironmentVariableIntValue("QUILL_BACKUP_BENCH_FILES", &ok);
    return ok && n > 0 ? n : 10000;
}
constexpr int kFileBytes = 1024;
constexpr int kIntervalMs = 25;

void makeShow(const QString &program)
{
    const QByteArray body(kFileBytes, 'q');
    const int files = fileCount();
    // Odd i gives only odd page numbers and even i only even set numbers, so 10,000 files land as
    // 200 in each of 25 pages and 500 in each of 10 sets.
    for (int i = 0; i < files; ++i) {
        // Spread over the show's sequence pages and the shared shapes, as a big show has them.
        const QString folder = i % 2 ? QStringLiteral("Sequences/Big/Page%1").arg(i % 50)
                                     : QStringLiteral("Shapes/set%1").arg(i % 20);
        // Opening a QFile for writing does not create its parent folders, so the path has to exist
        // first.
        QDir().mkpath(QDir(program).filePath(folder));
        QFile f(QDir(program).filePath(folder + QStringLiteral("/file%1.dat").arg(i)));
        if (f.open(QIODevice::WriteOnly))
            f.write(body);
    }
    // This file comes on top of the numbered ones, so the show holds one more than fileCount().
    QFile ini(QDir(program).filePath(QStringLiteral("quillmora.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Startup]\r\n");
}

void BM_BackupTenThousandFilesWhileArtNetSends(benchmark::State &state)
{
    QTemporaryDir program;
    QTemporaryDir drive;
    makeShow(program.path());
    QUdpSocket receiver;
    // Port 0 lets the system pick a free port, which the output then reads from the bound socket.
    if (!receiver.bind(QHostAddress(QHostAddress::LocalHost), 0)) {
        state.SkipWithError("no loopback socket");
        return;
    }
    quill::UdpArtNetOutput output(receiver.localPort());
    output.ArtNetInit(QStringLiteral("127.0.0.1"));
    output.ArtNetSetTxPipeUniverse(0, 0);
    for (auto _ : state) {
        std::vector<double> intervals;
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        QTimer tick;
        // Qt's default coarse timer may shift a tick by about 5 %, which would blur the delays
        // being measured.
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(kIntervalMs);
        int level = 0;
        // This runs on the GUI thread inside loop.exec(). The time is taken before the sends, so
        // each interval runs from the start of one tick to the start of the next; the first counts
        // from the clock's start.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            intervals.push_back(double(now - last) / 1e6);
            last = now;
            for (int32_t slot = 0; slot < 512; ++slot)
                output.ArtNetSetTxData(slot, (slot + level) & 0xFF);
            output.ArtNetReadWrite(-1);
            ++level;
            while (receiver.hasPendingDatagrams())
                receiver.readDatagram(nullptr, 0);
        });
        QEventLoop loop;
        quill::backup::Outcome outcome;
        quill::BackupJob job([&](const quill::backup::Progress &p) {
            return quill::backup::backupShow(program.path(), drive.path(), QStringLiteral("Big"), p);
        });
        // Connected before the job starts. The outcome is stored before quit(), so it is filled in
        // once exec() returns.
        QObject::connect(&job, &quill::BackupJob::finished, [&](const quill::backup::Outcome &o) {
            outcome = o;
            loop.quit();
        });
        tick.start();
        const qint64 copyStart = clock.nsecsElapsed();
        job.start();
        loop.exec();
        const double copyMs = double(clock.nsecsElapsed() - copyStart) / 1e6;
        tick.stop();
        if (!outcome.ok)
            state.SkipWithError(outcome.error.toStdString().c_str());
        std::sort(intervals.begin(), intervals.end());
        const double worst = intervals.empty() ? 0 : intervals.back();
        // The index is rounded down: 151 intervals give 150 * 0.99 = 148.5, so entry 148 of 0 to
        // 150. The empty check covers a copy that ends before the first tick, where size() - 1
        // would wrap round.
        const double p99 = intervals.empty() ? 0 : intervals[size_t(double(intervals.size() - 1) * 0.99)];
        state.counters["files"] = outcome.filesCopied;
        state.counters["copy_ms"] = copyMs;
        state.counters["ticks"] = double(intervals.size());
        state.counters["interval_p99_ms"] = p99;
        state.counters["interval_max_ms"] = worst;
        std::printf(
            "backup of %d files: %.0f ms; Art-Net every %d ms: %zu sends, p99 %.2f ms, worst %.2f ms\n",
            outcome.filesCopied, copyMs, kIntervalMs, intervals.size(), p99, worst);
        // Leaves the drive empty for a further pass. The removal counts towards the benchmark's
        // own time but not towards copy_ms.
        QDir(QDir(drive.path()).filePath(quill::backup::kBackupFolderName)).removeRecursively();
    }
}
BENCHMARK(BM_BackupTenThousandFilesWhileArtNetSends)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The timer, the event loop and the sockets need an application object, but no windows are
    // used.
    QCoreApplication app(argc, argv);
    return quill::bench::runBenchmarks(argc, argv);
}

// The web remote serving a large file to a browser on 127.0.0.1 while a 1 ms timer on
// the same thread stands in for the output clock (finer than the clock, so that the
// gaps between its ticks show what each event of the transfer costs the desk). Each run
// prints the longest interval and every one over 5 ms.
#include "BenchMain.h"
#include "desk/WebRemoteServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quill;

namespace {

QString g_folder; // the program folder
constexpr int kTickMs = 1;
constexpr int kLateMs = 5;

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void writeFile(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(1 << 20, 'x');
    for (qint64 left = size; left > 0; left -= block.size())
        f.write(block.constData(), std::min<qint64>(left, block.size()));
}

// range(0): the file's size in MB.
void BM_ServeLargeFileWhileTicking(benchmark::State &state)
{
    const qint64 size = state.range(0) * 1000 * 1000;
    const QString root = g_folder + QStringLiteral("/Web");
    QDir().mkpath(root);
    writeFile(root + QStringLiteral("/Large.bin"), size);
    WebRemoteServer server(root);
    const int port = freePort();
    if (!server.StartServer(port)) {
        state.SkipWithError("the web remote did not start");
        return;
    }
    std::vector<qint64> late;
    qint64 longest = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        QTcpSocket browser;
        QEventLoop done;
        qint64 received = 0;
        bool headerSeen = false;
        qint64 expected = -1;
        QByteArray head;
        QObject::connect(&browser, &QTcpSocket::readyRead, [&] {
            const QByteArray data = browser.readAll();
            if (!headerSeen) {
                head += data;
                const qsizetype end = head.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                headerSeen = true;
                expected = end + 4 + size;
                received = head.size();
            } else {
                received += data.size();
            }
            if (received >= expected)
                done.quit();
        });
        QObject::connect(&browser, &QTcpSocket::disconnected, &done, &QEventLoop::quit);
        browser.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (!browser.waitForConnected(5000)) {
            state.SkipWithError("no connection");
            break;
        }
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QElapsedTimer since;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 gap = since.restart();
            ++ticks;
            longest = std::max(longest, gap);
            if (gap > kLateMs)
                late.push_back(gap);
        });
        tick.start(kTickMs);
        since.start();
        browser.write("GET /large.bin HTTP/1.1\r\nConnection: close\r\n\r\n");
        QTimer::singleShot(120000, &done, &QEventLoop::quit);
        done.exec();
        tick.stop();
        if (received < expected) {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
    }
    server.StopServer();
    QFile::remove(root + QStringLiteral("/Large.bin"));
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["ticks"] = double(ticks);
    state.counters["longest_gap_ms"] = double(longest);
    state.counters["late_ticks"] = double(late.size());
    std::fprintf(stderr,
        "%lld ticks of %d ms, longest interval %lld ms; intervals over %d ms:", static_cast<long long>(ticks),
        kTickMs, static_cast<long long>(longest), kLateMs);
    for (qint64 gap : late)
        std::fprintf(stderr, " %lld", static_cast<long long>(gap));
    std::fprintf(stderr, late.empty() ? " none\n" : "\n");
}
BENCHMARK(BM_ServeLargeFileWhileTicking)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runDeskBenchmarks(argc, argv, std::make_unique<bench::BenchDialogs>(), &g_folder);
}

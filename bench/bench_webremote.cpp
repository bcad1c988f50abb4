// What the web remote costs the output, on 127.0.0.1 only.
//
// BM_ServeLargeFileWhileTicking: a large file to a browser while a 1 ms timer on the same
// thread stands in for the output clock (finer than the clock, so that the gaps between its
// ticks show what each event of the transfer costs the desk). Each run prints the longest
// interval and every one over 5 ms.
//
// BM_OutputWhileTheRemoteIsAsked: 16 universes fading on the real output clock (25 ms,
// with the output sender, Art-Net to a receiver on 127.0.0.1), with the remote guarded by
// its codes and asked 200 times a second for the data with the access code (four phones on
// open connections) and 50 times a second with wrong codes (each on a new connection, as a
// guesser's tool would), or (remote:0) without the remote. The intervals between the frames
// as they leave, as they arrive and between the GUI thread's ticks are reported as median,
// 99th percentile and longest, with what the remote answered. Target: the 99th percentile
// with the remote within 1 ms of the one without.
#include "BenchMain.h"
#include "FadingPlayback.h"
#include "FrameTiming.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "desk/WebRemoteServer.h"
#include "desk/model/WebAccess.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/OutputSender.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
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

constexpr int32_t kUniverses = 16;
constexpr int kOutputTickMs = 25;
constexpr int32_t kPlaybacks = 8;
constexpr int kPhones = 4;
constexpr int kPhoneRequestsPerSecond = 50; // each: 200 a second in all
constexpr int kGuessesPerSecond = 50;
const QString kAccessCode = QStringLiteral("stage-left 42");

// The playbacks' fades, and the instant of every tick of the GUI thread's output clock.
class TimedFadingEngines final : public OutputClock::Engine {
public:
    TimedFadingEngines(int32_t channels, size_t ticks)
    {
        bench::makeFadedIntensityChannels(desk(), channels, kPlaybacks);
        for (int32_t n = 1; n <= kPlaybacks; ++n)
            running_.push_back(bench::makeFadingPlayback(n, channels, 100));
        ticks_.reserve(ticks);
    }
    void runTick() override
    {
        if (ticks_.size() < ticks_.capacity())
            ticks_.push_back(bench::SteadyClock::now());
        for (const auto &p : running_)
            benchmark::DoNotOptimize(p->engine.tick());
    }
    const std::vector<bench::SteadyClock::time_point> &ticks() const { return ticks_; }

private:
    std::vector<std::unique_ptr<bench::FadingPlayback>> running_;
    std::vector<bench::SteadyClock::time_point> ticks_;
};

// A browser of the load: blocking sockets on its own thread, to 127.0.0.1 only.
class LoopbackClient {
public:
    explicit LoopbackClient(uint16_t port)
        : port_(port)
    {
    }
    ~LoopbackClient() { close(); }
    bool connect()
    {
        close();
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return false;
        const timeval wait {5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port_);
        if (::connect(fd_, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
            close();
            return false;
        }
        return true;
    }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        buffer_.clear();
    }
    // Sends the request and reads one whole answer; its status, 0 when none came.
    int ask(const std::string &request)
    {
        if (fd_ < 0 || ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            return 0;
        for (;;) {
            const size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t at = buffer_.find("Content-Length: ");
                const size_t length = at < end ? std::stoul(buffer_.substr(at + 16)) : 0;
                if (buffer_.size() >= end + 4 + length) {
                    const int status = std::atoi(buffer_.c_str() + 9);
                    buffer_.erase(0, end + 4 + length);
                    return status;
                }
            }
            char chunk[65536];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0)
                return 0;
            buffer_.append(chunk, size_t(n));
        }
    }

private:
    uint16_t port_;
    int fd_ = -1;
    std::string buffer_;
};

std::string getRequest(const char *target, const QString &code, bool close)
{
    const QByteArray credential = QByteArray("phone:" + code.toUtf8()).toBase64();
    return std::string("GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic "
        + credential.toStdString() + "\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n";
}

// What the load's browsers met.
struct LoadCounts {
    std::atomic<int64_t> ok {0}, unauthorized {0}, tooMany {0}, other {0}, failed {0};
    std::atomic<int> phonesIn {0};
    std::atomic<int> running {0}; // browsers whose loop has not ended
    std::mutex mutex;
    std::vector<double> phoneLatencyMs; // reserved before the load starts

    void count(int status)
    {
        switch (status) {
        case 200:
            ++ok;
            break;
        case 401:
            ++unauthorized;
            break;
        case 429:
            ++tooMany;
            break;
        case 0:
            ++failed;
            break;
        default:
            ++other;
            break;
        }
    }
};

// Requests at a steady rate until stop; a late request is not made up for with a burst.
template<class Ask> void paced(int perSecond, const std::atomic<bool> &stop, Ask ask)
{
    const auto period = std::chrono::microseconds(1000000 / perSecond);
    auto next = bench::SteadyClock::now();
    while (!stop) {
        ask();
        next += period;
        const auto now = bench::SteadyClock::now();
        if (next < now)
            next = now;
        std::this_thread::sleep_until(next);
    }
}

void phone(uint16_t port, const std::atomic<bool> &stop, LoadCounts &counts)
{
    LoopbackClient client(port);
    const std::string request = getRequest("/CGI/GETDATA.ASP", kAccessCode, false);
    bool in = false;
    paced(kPhoneRequestsPerSecond, stop, [&] {
        if (!in && !client.connect()) {
            counts.count(0);
            return;
        }
        const auto sent = bench::SteadyClock::now();
        const int status = client.ask(request);
        counts.count(status);
        if (status == 200) {
            const double ms
                = std::chrono::duration<double, std::milli>(bench::SteadyClock::now() - sent).count();
            const std::lock_guard lock(counts.mutex);
            if (counts.phoneLatencyMs.size() < counts.phoneLatencyMs.capacity())
                counts.phoneLatencyMs.push_back(ms);
            if (!in)
                ++counts.phonesIn;
            in = true;
        } else {
            in = false; // a new connection next time
        }
    });
}

void guesser(uint16_t port, const std::atomic<bool> &stop, LoadCounts &counts)
{
    // The phones are in first: the guesses then lock their address out for everyone new.
    while (!stop && counts.phonesIn < kPhones)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int guess = 0;
    paced(kGuessesPerSecond, stop, [&] {
        LoopbackClient client(port);
        if (!client.connect()) {
            counts.count(0);
            return;
        }
        counts.count(
            client.ask(getRequest("/CGI/GETDATA.ASP", QStringLiteral("guess %1").arg(++guess), true)));
    });
}

// range(0): 1 with the remote and its load, 0 without; range(1): seconds.
void BM_OutputWhileTheRemoteIsAsked(benchmark::State &state)
{
    const bool withRemote = state.range(0) != 0;
    const int seconds = int(state.range(1));
    resetDesk();
    const int32_t channels = kUniverses * DeskState::kUniverseSize;
    tables::redimForMoreUniverses(desk(), channels);
    const size_t frames = size_t(seconds) * 1000 / kOutputTickMs * 2 + 256;

    bench::LoopbackReceiver receiver(frames);
    if (!receiver.ok()) {
        state.SkipWithError("no loopback socket");
        return;
    }
    DmxOutputs &outputs = dmxOutputs();
    bench::TimedArtNetOutput *sent = nullptr;
    {
        const DmxOutputs::DeviceLock devices = outputs.lockDevices();
        auto timed = std::make_unique<bench::TimedArtNetOutput>(receiver.port(), frames);
        sent = timed.get();
        installArtNetOutput(std::move(timed));
        ArtNetOutput &out = artNetOutput();
        if (!artNetInitSucceeded(out.ArtNetInit(QStringLiteral("127.0.0.1")))) {
            state.SkipWithError("Art-Net did not start on the loopback");
            return;
        }
        out.ArtNetSetTxPipeUniverse(0, 0);
        out.ArtNetClearDataBuffer(0);
        outputs.artNetEnabled = true;
    }
    TimedFadingEngines engines(channels, frames);
    OutputClock &clock = outputClock();
    OutputSender &sender = outputSender();
    clock.addEngine(&engines);
    clock.timer().setInterval(kOutputTickMs);
    sender.reserve(channels);

    // The remote as a show publishes it, guarded by an access code.
    std::unique_ptr<WebRemoteServer> server;
    int port = 0;
    if (withRemote) {
        const QString root = g_folder + QStringLiteral("/Web");
        QDir().mkpath(root);
        server = std::make_unique<WebRemoteServer>(root);
        for (int p = 1; p <= 8; ++p) {
            webremote::clsPageInfo &page = server->published().AddPage(QString::number(p));
            page.setName(QStringLiteral("Page %1").arg(p));
            for (int b = 1; b <= 24; ++b)
                page.AddButton(QString::number(b)).setCaption(QStringLiteral("Look %1.%2").arg(p).arg(b));
        }
        server->access().setCodes(webaccess::Codes::fromSettings(webaccess::hashCode(kAccessCode), {}));
        port = freePort();
        if (!server->StartServer(port)) {
            state.SkipWithError("the web remote did not start");
            return;
        }
    }

    LoadCounts counts;
    counts.phoneLatencyMs.reserve(size_t(seconds + 2) * kPhones * kPhoneRequestsPerSecond);
    for (auto _ : state) {
        std::atomic<bool> stop {false};
        std::vector<std::thread> load;
        if (withRemote) {
            counts.running = kPhones + 1;
            const auto browser = [&](auto body) {
                load.emplace_back([&, body] {
                    body(uint16_t(port), stop, counts);
                    --counts.running;
                });
            };
            for (int i = 0; i < kPhones; ++i)
                browser(phone);
            browser(guesser);
        }
        sender.start(kOutputTickMs);
        clock.timer().start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        stop = true;
        // A browser ends within one request of stop; its last requests are answered here.
        while (counts.running > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (std::thread &t : load)
            t.join();
        clock.timer().stop();
        sender.stop();
    }
    receiver.stop();

    // The first second settles the clock and the sockets.
    const size_t skip = size_t(1000 / kOutputTickMs);
    const std::vector<double> leaving = bench::sortedIntervals(sent->flushes(), skip);
    const std::vector<double> arriving = bench::sortedIntervals(receiver.arrivals(), skip);
    const std::vector<double> ticks = bench::sortedIntervals(engines.ticks(), skip);
    state.counters["p99_ms"] = bench::percentile(leaving, 0.99);
    state.counters["max_ms"] = leaving.empty() ? 0.0 : leaving.back();
    state.counters["rx_p99_ms"] = bench::percentile(arriving, 0.99);
    state.counters["tick_median_ms"] = bench::percentile(ticks, 0.5);
    state.counters["tick_p99_ms"] = bench::percentile(ticks, 0.99);
    state.counters["tick_max_ms"] = ticks.empty() ? 0.0 : ticks.back();
    state.counters["repeated"] = double(sender.framesRepeated());
    if (withRemote) {
        std::sort(counts.phoneLatencyMs.begin(), counts.phoneLatencyMs.end());
        state.counters["ok"] = double(counts.ok);
        state.counters["401"] = double(counts.unauthorized);
        state.counters["429"] = double(counts.tooMany);
        state.counters["other"] = double(counts.other + counts.failed);
        state.counters["phone_p99_ms"] = bench::percentile(counts.phoneLatencyMs, 0.99);
    }

    server.reset();
    clock.removeEngine(&engines);
    {
        const DmxOutputs::DeviceLock devices = outputs.lockDevices();
        outputs.artNetEnabled = false;
        artNetOutput().ArtNetEnd();
        installArtNetOutput(nullptr);
    }
    resetDesk();
}
BENCHMARK(BM_OutputWhileTheRemoteIsAsked)
    ->ArgNames({"remote", "seconds"})
    ->Args({0, 8})
    ->Args({1, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runDeskBenchmarks(argc, argv, std::make_unique<bench::BenchDialogs>(), &g_folder);
}

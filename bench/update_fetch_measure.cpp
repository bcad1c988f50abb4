// What a hostile update server costs the desk: a 400 MB version file, a version file that
// trickles one byte each half second, and a 100 MB signature, served from a loopback server
// on a thread of its own while a 50 ms precise timer ticks on the main thread, as the output
// clock does on the GUI thread. For each, over the fetch and half a second after it: the
// ticks, the longest gap between two (the first from the start), the
// resident memory before and at its highest, the bytes left in the program folder, how
// long the fetch took and how it ended. Nothing is asserted; the tests hold the properties
// with wide margins, this prints the figures.
//
//   update_fetch_measure [--mb N] [--signature-mb N] [--trickle-ms N] [--deadline-ms N] [--whole]
//   update_fetch_measure --setup-into FOLDER [--mb N]
//
//   --deadline-ms the version file's overall time (20 s, as the desk has it)
//   --whole       the version file as the desk once fetched it: the reply read whole on the
//                 main thread when it has ended, written to the program folder, then parsed
//   --setup-into  a setup program of N MB downloaded into FOLDER (a small tmpfs, to see the
//                 message of a full disk: tools/update-full-disk)
#include "maintenance/model/UpdateFetch.h"
#include "platform/NetworkUpdateFetcher.h"
#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace quill;

namespace {

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0 : fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The ticks of a precise 50 ms timer on the main thread, and the memory seen at each.
struct Ticks {
    Ticks()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The first gap counts from the start: a thread held from the first moment shows.
            const qint64 now = clock.elapsed();
            longestGapMs = std::max(longestGapMs, now - lastMs);
            lastMs = now;
            ++count;
            highestMiB = std::max(highestMiB, residentMiB());
        });
        highestMiB = residentMiB();
        clock.start();
        timer.start();
    }
    // Half a second more of ticks after the fetch has ended, for what it left behind.
    void settle()
    {
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        highestMiB = std::max(highestMiB, residentMiB());
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 lastMs = 0;
    qint64 longestGapMs = 0;
    int count = 0;
    double highestMiB = 0;
};

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        bytes += f.size();
    return bytes;
}

const char *outcomeName(update::FetchResult::Outcome o)
{
    using O = update::FetchResult::Outcome;
    switch (o) {
    case O::Done:
        return "done";
    case O::NoConnection:
        return "no connection";
    case O::HttpError:
        return "HTTP error";
    case O::Broken:
        return "broken";
    case O::TooLarge:
        return "refused: too large";
    case O::TimedOut:
        return "refused: timed out";
    case O::Stalled:
        return "refused: stalled";
    case O::NotKept:
        return "not kept";
    case O::Cancelled:
        return "cancelled";
    }
    return "?";
}

// One fetch through the desk's fetcher, or the whole-reply way; returns how it ended.
QString fetchOnce(UpdateFetcher &fetcher, const QUrl &url, const update::FetchLimits &limits,
    std::shared_ptr<update::BodySink> sink, bool whole, const QString &localCopy)
{
    QEventLoop loop;
    QString ended;
    QNetworkAccessManager network;
    if (whole) {
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            const QByteArray body = reply->readAll();
            QSaveFile local(localCopy);
            if (local.open(QIODevice::WriteOnly) && local.write(body) == body.size())
                local.commit();
            const update::VersionFileResult r = update::readVersionFile(body);
            ended = QStringLiteral("read whole: %1 bytes, %2")
                        .arg(body.size())
                        .arg(r.version ? QStringLiteral("a version") : r.problem);
            reply->deleteLater();
            loop.quit();
        });
    } else {
        fetcher.fetch(url, limits, std::move(sink), &loop,
            {{}, [&](const update::FetchResult &r) {
                 ended = QStringLiteral("%1 after %2 bytes%3")
                             .arg(QLatin1String(outcomeName(r.outcome)))
                             .arg(r.received)
                             .arg(r.reason.isEmpty() ? QString() : QStringLiteral(" (") + r.reason + u')');
                 loop.quit();
             }});
    }
    loop.exec();
    return ended;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qint64 mb = 400;
    qint64 signatureMb = 100;
    int trickleMs = 500;
    update::FetchLimits versionLimits = update::kVersionFileLimits;
    bool whole = false;
    QString setupInto;
    for (int i = 1; i < argc; ++i) {
        const auto next = [&] { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (!std::strcmp(argv[i], "--mb"))
            mb = next().toLongLong();
        else if (!std::strcmp(argv[i], "--signature-mb"))
            signatureMb = next().toLongLong();
        else if (!std::strcmp(argv[i], "--trickle-ms"))
            trickleMs = next().toInt();
        else if (!std::strcmp(argv[i], "--deadline-ms"))
            versionLimits.overallMs = next().toInt();
        else if (!std::strcmp(argv[i], "--whole"))
            whole = true;
        else if (!std::strcmp(argv[i], "--setup-into"))
            setupInto = next();
        else {
            std::fprintf(stderr, "update_fetch_measure: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    // The server answers from its own thread, as a server elsewhere would.
    QThread serverThread;
    QObject serverHome;
    serverHome.moveToThread(&serverThread);
    serverThread.start();
    test::LoopbackHttpServer *server = nullptr;
    QMetaObject::invokeMethod(
        &serverHome, [&] { server = new test::LoopbackHttpServer; }, Qt::BlockingQueuedConnection);
    const auto answer = [&](const QString &path, test::LoopbackHttpServer::Answer a) {
        QMetaObject::invokeMethod(
            server, [server, path, a] { server->answer(path, a); }, Qt::BlockingQueuedConnection);
    };
    const QUrl base = server->address();
    std::unique_ptr<UpdateFetcher> fetcher = makeNetworkUpdateFetcher();

    if (!setupInto.isEmpty()) {
        answer(QStringLiteral("/setup"), {200, {}, {}, true, {}, mb * 1000 * 1000});
        auto setup
            = std::make_shared<update::SetupDownload>(QDir(setupInto).filePath(QStringLiteral("setup.bin")));
        const QString ended = fetchOnce(*fetcher, QUrl(base.toString() + QStringLiteral("/setup")),
            update::kSetupLimits, setup, false, {});
        std::printf(
            "a %lld MB setup program into %s: %s\n", (long long)mb, qPrintable(setupInto), qPrintable(ended));
        std::printf("left in the folder: %lld bytes\n", (long long)folderBytes(setupInto));
    } else {
        QTemporaryDir programFolder;
        const QString local = programFolder.filePath(QStringLiteral("currentVersion.ini"));
        const QByteArray head = "[CurrentVersion]\r\ntheMajor=99\r\ntheMinor=0\r\ntheRev=0\r\n";
        struct Case {
            const char *name;
            QString path;
            test::LoopbackHttpServer::Answer answer;
            update::FetchLimits limits;
            bool signature;
        };
        const std::vector<Case> cases = {
            {"version file of the size given, unannounced", QStringLiteral("/v1"),
                {200, head, {}, false, {}, mb * 1000 * 1000}, versionLimits, false},
            {"version file trickling", QStringLiteral("/v2"), {200, head, {}, false, {}, 0, trickleMs},
                versionLimits, false},
            {"signature of the size given, unannounced", QStringLiteral("/s1"),
                {200, {}, {}, false, {}, signatureMb * 1000 * 1000}, update::kSignatureLimits, true},
        };
        for (const Case &c : cases) {
            if (whole && c.signature)
                continue;
            answer(c.path, c.answer);
            QFile::remove(local);
            const double before = residentMiB();
            Ticks ticks;
            QElapsedTimer took;
            took.start();
            std::shared_ptr<update::BodySink> sink = c.signature
                ? std::shared_ptr<update::BodySink>(std::make_shared<update::MemoryBody>())
                : std::make_shared<update::VersionFileBody>(local);
            const QString ended
                = fetchOnce(*fetcher, QUrl(base.toString() + c.path), c.limits, sink, whole, local);
            const double took_s = took.elapsed() / 1000.0;
            ticks.settle();
            std::printf("%s%s: %s in %.1f s\n  ticks %d, longest gap %lld ms (tick 50 ms); resident %.0f MiB "
                        "before, %.0f MiB at most; %lld bytes left in the program folder\n",
                whole ? "[whole] " : "", c.name, qPrintable(ended), took_s, ticks.count,
                (long long)ticks.longestGapMs, before, ticks.highestMiB,
                (long long)folderBytes(programFolder.path()));
            std::fflush(stdout);
        }
    }
    fetcher.reset();
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}

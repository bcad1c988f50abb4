// The web remote's server: what each request is answered with, and a browser's request
// over a real connection on 127.0.0.1.
#include "desk/WebRemoteServer.h"
#include "core/DeskError.h"
#include "platform/model/NetworkAddresses.h"
#include "support/DeskFixture.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace quill;

// Checks the web remote's server from two sides. Some tests hand request text straight to
// ProcessRequest or parseWebRequest and compare the bytes or fields that come back; others start
// the server on a port from freePort and talk to it through sockets, where closing, limits and
// order show. The fixture writes a small Web folder before each test, and its static helpers cut a
// reply into status, headers and body. Server and browser sockets share the test's thread, so the
// socket tests move on only while qWaitFor or an event loop runs.
class WebRemoteServerTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        root_ = programPath(QStringLiteral("Web"));
        QDir().mkpath(root_ + QStringLiteral("/Phone"));
        // The names on disk mix their cases, and requests below ask for them in another case, such
        // as /index.htm for Index.htm. The answers thus show that the lookup ignores case even
        // where the file system does not.
        test::writeFile(root_ + QStringLiteral("/Index.htm"), "<html>desk</html>");
        test::writeFile(root_ + QStringLiteral("/Phone/index.HTM"), "<html>phone</html>");
        test::writeFile(root_ + QStringLiteral("/Style.css"), "body{}");
        // This file lies one level above the web folder, where /../quillmora.ini would lead. As it
        // exists, a 404 for that path shows that the way out is refused, not that the file is
        // missing.
        test::writeFile(programPath(QStringLiteral("quillmora.ini")), "[Status]\r\ntheThing=secret\r\n");
    }
    static QByteArray statusOf(const QByteArray &response) { return response.left(response.indexOf("\r\n")); }
    // The body starts four bytes after the start of the first blank line, and all that follows is
    // returned, a second answer included. The reply must hold a blank line: without one indexOf
    // gives -1 and the text from byte 3 comes back.
    static QByteArray bodyOf(const QByteArray &response)
    {
        return response.mid(response.indexOf("\r\n\r\n") + 4);
    }
    // Looks only above the blank line, so text in the body cannot pass for a header. The name must
    // match in case and be followed by a colon and a blank; splitting at the line feed leaves a
    // carriage return, which trimmed() takes off. A header that is absent gives an empty array.
    static QByteArray header(const QByteArray &response, const QByteArray &name)
    {
        for (const QByteArray &line : response.left(response.indexOf("\r\n\r\n")).split('\n'))
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2).trimmed();
        return {};
    }
    // Listening on port 0 lets the system pick a number. The probe closes as it goes out of scope,
    // which frees that number for StartServer; the server cannot be asked for port 0 itself, as it
    // refuses it.
    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    // Set in SetUp and handed to each server. Tests that need more files write them below this
    // folder before they ask for them.
    QString root_;
};

TEST_F(WebRemoteServerTest, EachRequestIsAnsweredWithAFileOfTheWebFolderOrNotFound)
{
    WebRemoteServer server(root_);
    struct Case {
        QByteArray request;
        QByteArray status;
        QByteArray type;
        QByteArray body;
    };
    // A folder is answered with its index page, and a query after a file's name is left out of the
    // lookup. The three ways up out of the folder, plain, percent-encoded and with a backslash,
    // end in the same 404 as a missing file, as do a line without a target and an empty one.
    const std::vector<Case> cases {
        {"GET / HTTP/1.1", "HTTP/1.1 200 OK", "text/html", "<html>desk</html>"},
        {"GET /index.htm HTTP/1.1", "HTTP/1.1 200 OK", "text/html", "<html>desk</html>"},
        {"POST /style.CSS?x=1 HTTP/1.1", "HTTP/1.1 200 OK", "text/css", "body{}"},
        {"GET /Phone HTTP/1.1", "HTTP/1.1 200 OK", "text/html", "<html>phone</html>"},
        {"GET /phone/ HTTP/1.1", "HTTP/1.1 200 OK", "text/html", "<html>phone</html>"},
        {"GET /missing.htm HTTP/1.1", "HTTP/1.1 404 Not Found", "text/html", ""},
        {"GET /../quillmora.ini HTTP/1.1", "HTTP/1.1 404 Not Found", "text/html", ""},
        {"GET /Phone/%2E%2E/%2E%2E/quillmora.ini HTTP/1.1", "HTTP/1.1 404 Not Found", "text/html", ""},
        {"GET /..\\quillmora.ini HTTP/1.1", "HTTP/1.1 404 Not Found", "text/html", ""},
        {"GARBAGE", "HTTP/1.1 404 Not Found", "text/html", ""},
        {"", "HTTP/1.1 404 Not Found", "text/html", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        // No blank line ends this text, yet it is answered: waiting until a request is complete is
        // the connection's part, not ProcessRequest's.
        const QByteArray r = server.ProcessRequest(c.request + "\r\nHost: desk\r\n");
        EXPECT_EQ(statusOf(r), c.status);
        EXPECT_EQ(header(r, "Content-Type"), c.type);
        // The length has to be that of the body sent, 17 for the desk page and 0 for a 404,
        // because a browser on a connection that stays open finds the end of an answer by it.
        EXPECT_EQ(header(r, "Content-Length"), QByteArray::number(c.body.size()));
        EXPECT_EQ(bodyOf(r), c.body);
    }
}

TEST_F(WebRemoteServerTest, ABrowserOnThisComputerGetsThePageAndAStopClosesTheServer)
{
    ASSERT_FALSE(networkAddresses().mayListenBeyondLoopback()) << "tests keep servers on the loopback";
    WebRemoteServer server(root_);
    const int port = freePort();
    // Every address asked for, the loopback given.
    ASSERT_TRUE(server.StartServer(port, QHostAddress(QHostAddress::Any)));
    EXPECT_EQ(server.getThePort(), port);
    EXPECT_EQ(server.getTheIP(), QStringLiteral("127.0.0.1"));

    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, quint16(port));
    // The request arrives in two pieces; only the whole one is answered.
    QByteArray answer;
    QObject::connect(&browser, &QTcpSocket::readyRead, [&] { answer += browser.readAll(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000));
    browser.write("GET / HTTP/1.1\r\nHo");
    // The first piece must have left the socket's buffer before the second is written, or both
    // would go out as one write and the split would not be tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.bytesToWrite() == 0; }, 5000));
    browser.write("st: desk\r\n\r\n");
    // The request is HTTP/1.1 and does not ask to close, so the connection ends when the server's
    // wait for a next request runs out. That wait has to stay below the 5 s allowed here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(statusOf(answer), QByteArray("HTTP/1.1 200 OK"));
    EXPECT_EQ(bodyOf(answer), QByteArray("<html>desk</html>"));

    server.StopServer();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.getThePort(), 0);
    EXPECT_TRUE(server.getTheIP().isEmpty());
    // Only a listener that has really closed lets another one take the same address and port, so
    // this checks more than the server's own word that it has stopped.
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, quint16(port))) << "the port is free again";
}

TEST_F(WebRemoteServerTest, AnOversizedRequestIsDroppedWithItsConnection)
{
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000));
    // The text has no line end, so it can never become a complete request; its length alone, 15
    // bytes over the limit with "GET /" counted, makes the server drop it.
    browser.write("GET /" + QByteArray(WebRemoteServer::kMaxRequestBytes + 10, 'a'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 5000));
    // Nothing has read from this socket before, so any answer sent ahead of the close would still
    // be waiting in it.
    EXPECT_TRUE(browser.readAll().isEmpty());
    EXPECT_TRUE(server.running()) << "the server itself goes on";
}

TEST_F(WebRemoteServerTest, APortThatIsTakenOrOutOfRangeStartsNothing)
{
    // Kept listening for the whole test, so that its port stays taken while the server tries it.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    WebRemoteServer server(root_);
    EXPECT_FALSE(server.StartServer(taken.serverPort()));
    EXPECT_FALSE(server.running());
    // To the system 0 means any free port, and 70000 lies above 65535: cut to 16 bits it would
    // become 4464 and open a port nobody asked for. Both must be refused before they reach the
    // socket.
    EXPECT_FALSE(server.StartServer(0));
    EXPECT_FALSE(server.StartServer(70000));
    EXPECT_EQ(server.getThePort(), 0);
}

TEST_F(WebRemoteServerTest, AFileOverTheLimitIsForbiddenUnread)
{
    WebRemoteServer server(root_);
    {
        QFile big(root_ + QStringLiteral("/Big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. Resizing sets the
        // size without writing 64 MiB, and the block around it closes the file before the request.
        ASSERT_TRUE(big.resize(WebRemoteServer::kMaxFileBytes + 1)); // sparse
    }
    const QByteArray r = server.ProcessRequest("GET /big.bin HTTP/1.1\r\n");
    EXPECT_EQ(statusOf(r), QByteArray("HTTP/1.1 403 Forbidden"));
    EXPECT_EQ(header(r, "Content-Type"), QByteArray("text/plain"));
    EXPECT_EQ(bodyOf(r), QByteArray("The file is larger than the web remote serves (64 MiB)."));
}

// A browser on 127.0.0.1 that keeps everything it receives.
struct Browser {
    // The lambda keeps a pointer to this Browser, so the object must stay where it was built.
    // Tests that hold many keep them by unique_ptr, which lets the vector grow without moving
    // them. The handler is in place before connecting, so that no early bytes are missed.
    explicit Browser(int port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    // Waiting here runs the event loop, which also gives the server its chance to accept the
    // connection.
    bool connected()
    {
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    QTcpSocket socket;
    QByteArray received;
};

TEST_F(WebRemoteServerTest, WhenTheConnectionsAreFullTheIdlestMakesRoomSilentOnesFirst)
{
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    std::vector<std::unique_ptr<Browser>> browsers;
    // The oldest has been answered and waits for its next request; the others never send.
    browsers.push_back(std::make_unique<Browser>(port));
    ASSERT_TRUE(browsers[0]->connected());
    browsers[0]->socket.write("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return browsers[0]->received.endsWith("</html>"); }, 5000));
    // Starts at 1 because the browser that was answered already holds one place; after the loop
    // exactly kMaxConnections are open.
    for (int i = 1; i < WebRemoteServer::kMaxConnections; ++i) {
        browsers.push_back(std::make_unique<Browser>(port));
        ASSERT_TRUE(browsers.back()->connected());
    }
    // One more: the oldest silent one goes, the one that has spoken stays.
    browsers.push_back(std::make_unique<Browser>(port));
    ASSERT_TRUE(browsers.back()->connected());
    // Browser 0 is older than browser 1 but has been answered, so a rule that went by age alone
    // would close the wrong one and fail here.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return browsers[1]->socket.state() == QAbstractSocket::UnconnectedState; }, 1000));
    // Just one connection may go for one newcomer; closing more would show here with its index.
    for (size_t i = 0; i < browsers.size(); ++i)
        if (i != 1) {
            EXPECT_EQ(browsers[i]->socket.state(), QAbstractSocket::ConnectedState) << i;
        }
    Browser &newest = *browsers.back();
    newest.socket.write("GET /Style.css HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return newest.received.endsWith("body{}"); }, 1000));
    EXPECT_TRUE(newest.received.startsWith("HTTP/1.1 200 OK"));
}

TEST_F(WebRemoteServerTest, ABrowserThatAsksToCloseIsClosedRightAfterItsAnswer)
{
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    // The two ways to ask for a close: HTTP/1.1 keeps a connection open unless a header says
    // otherwise, while HTTP/1.0 closes without being told.
    for (const QByteArray &request :
        {QByteArray("GET / HTTP/1.1\r\nConnection: close\r\n\r\n"), QByteArray("GET / HTTP/1.0\r\n\r\n")}) {
        SCOPED_TRACE(request.toStdString());
        Browser browser(port);
        ASSERT_TRUE(browser.connected());
        // A request after the one that closes is not answered.
        browser.socket.write(request + "GET /Style.css HTTP/1.1\r\n\r\n");
        // Well before a connection waiting for its next request is closed.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return browser.socket.state() == QAbstractSocket::UnconnectedState; },
                WebRemoteServer::kKeepAliveMs / 2));
        EXPECT_EQ(statusOf(browser.received), QByteArray("HTTP/1.1 200 OK"));
        // bodyOf returns everything after the first blank line, so an answer to the second request
        // would be joined to the page and break this comparison.
        EXPECT_EQ(bodyOf(browser.received), QByteArray("<html>desk</html>"));
    }
}

TEST_F(WebRemoteServerTest, TwoHundredIdleConnectionsDoNotLockABrowserOut)
{
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    // Held until the test ends, because a Browser that is destroyed closes its connection and
    // would free its place by itself.
    std::vector<std::unique_ptr<Browser>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<Browser>(port));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    Browser browser(port);
    ASSERT_TRUE(browser.connected());
    browser.socket.write("GET / HTTP/1.1\r\nHost: desk\r\n\r\n");
    // Well before any idle connection times out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.received.endsWith("</html>"); }, 1000));
    EXPECT_EQ(statusOf(browser.received), QByteArray("HTTP/1.1 200 OK"));
}

TEST_F(WebRemoteServerTest, PipelinedRequestsAreEachAnsweredInOrder)
{
    constexpr int kRequests = 1000;
    QDir().mkpath(root_ + QStringLiteral("/p"));
    QByteArray burst;
    for (int i = 0; i < kRequests; ++i) {
        // Each file holds its own number, so an answer that is missing, doubled or out of turn
        // shows as a wrong number at its place.
        test::writeFile(root_ + QStringLiteral("/p/%1.txt").arg(i), QByteArray::number(i));
        burst += "GET /p/" + QByteArray::number(i) + ".txt HTTP/1.1\r\nHost: desk\r\n\r\n";
    }
    // The burst must be well over the limit for one request, to show that the limit counts a
    // single request and not all those waiting in the connection.
    ASSERT_GT(burst.size(), WebRemoteServer::kMaxRequestBytes * 2);
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    Browser browser(port);
    ASSERT_TRUE(browser.connected());
    browser.socket.write(burst);

    // Splits what arrived into answers by their lengths.
    const auto bodies = [&] {
        std::vector<QByteArray> out;
        // Each call parses from the first byte again, so it can be repeated while data still
        // arrives. An answer with body "42" has length 2: its body starts at end + 4 and the next
        // answer at end + 6.
        qsizetype at = 0;
        for (;;) {
            const qsizetype end = browser.received.indexOf("\r\n\r\n", at);
            if (end < 0)
                break;
            // The blank line is kept in this piece because header() looks for it to know where the
            // headers end.
            const QByteArray head = browser.received.mid(at, end + 4 - at);
            const qsizetype length = header(head, "Content-Length").toLongLong();
            // The last answer may have arrived in part; it is left out now and counted by a later
            // call.
            if (browser.received.size() < end + 4 + length)
                break;
            out.push_back(browser.received.mid(end + 4, length));
            at = end + 4 + length;
        }
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodies().size() >= size_t(kRequests); }, 10000))
        << bodies().size() << " answered";
    const std::vector<QByteArray> got = bodies();
    // The wait ends at 1000 or more, so this rules out extra answers.
    ASSERT_EQ(got.size(), size_t(kRequests));
    for (int i = 0; i < kRequests; ++i)
        ASSERT_EQ(got[size_t(i)], QByteArray::number(i)) << i;
}

TEST_F(WebRemoteServerTest, ALargeFileGoesOutWithoutHoldingTheThread)
{
    // Large enough that sending it in one go would show as a gap, yet below the 64 MiB (67108864
    // bytes) above which the server answers 403.
    constexpr qint64 kSize = 50 * 1000 * 1000;
    {
        QFile f(root_ + QStringLiteral("/Show.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'x');
        // The file takes 47 whole blocks of 1048576 bytes and a last one of 716928. Taking a full
        // block off after that leaves a negative rest, which ends the loop.
        for (qint64 left = kSize; left > 0; left -= block.size())
            ASSERT_EQ(f.write(block.constData(), std::min<qint64>(left, block.size())),
                std::min<qint64>(left, block.size()));
    }
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    QTcpSocket browser;
    qint64 received = 0;
    QEventLoop untilReceived;
    // No count of bytes equals -1, so the loop cannot be left before the real total is set below.
    qint64 expected = -1;
    QObject::connect(&browser, &QTcpSocket::readyRead, [&] {
        received += browser.readAll().size();
        if (received == expected)
            untilReceived.quit();
    });
    browser.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000));

    // A stand-in for the output clock on the same thread: the longest gap between its
    // ticks shows whether the answer ever held the thread.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    // restart() returns the milliseconds since the last tick and starts counting anew, so one call
    // both measures a gap and begins the next.
    QObject::connect(
        &tick, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    tick.start(25);
    sinceTick.start();
    // No events run between this write and exec(), so nothing of the answer is counted before the
    // expected total is known.
    browser.write("GET /show.bin HTTP/1.1\r\n\r\n");
    // Both are "text/html"; only the length differs.
    const qint64 headerSize = server.ProcessRequest("GET /Index.htm HTTP/1.1").indexOf("\r\n\r\n") + 4
        - QByteArray::number(17).size() + QByteArray::number(kSize).size();
    // A loop of its own rather than qWaitFor, whose pauses would pace the transfer.
    expected = headerSize + kSize;
    // If the total is never reached, this ends the loop after 60 s and the count below fails
    // instead of the suite hanging.
    QTimer::singleShot(60000, &untilReceived, &QEventLoop::quit);
    untilReceived.exec();
    tick.stop();
    // The header's size is taken from the small page's: the two digits of 17 come off and the
    // eight of 50000000 go on, so it is six bytes longer.
    EXPECT_EQ(received, headerSize + kSize);
    EXPECT_LT(longestGap, 200) << "a freeze, not a timing target";
}

TEST_F(WebRemoteServerTest, TheHeaderCarriesItsLinesInOrderWithDatesOfTheClock)
{
    // The clock is set so that the dates can be compared as fixed text; its 700 ms are cut off,
    // not rounded, and the header says 01:28:42.
    clock().set(QDateTime(QDate(2026, 12, 15), QTime(1, 28, 42, 700), Qt::UTC));
    WebRemoteServer server(root_);
    const QByteArray file = server.ProcessRequest("GET / HTTP/1.1\r\nHost: desk");
    EXPECT_EQ(file.left(file.indexOf("\r\n\r\n") + 4),
        QByteArray("HTTP/1.1 200 OK\r\n"
                   "Date: Tue, 15 Dec 2026 01:28:42 GMT\r\n"
                   "Server: Quillmora\r\n"
                   "Content-Length: 17\r\n"
                   "Content-Type: text/html\r\n"
                   "Expires: Wed, 16 Dec 2026 01:28:42 GMT\r\n"
                   "Cache-control: private\r\n\r\n"));
    // Expires depends on the kind of reply: a file is good for one day, a data reply ran out one
    // minute before its own date, and a 404 expires at the very second it is sent.
    const QByteArray cgi = server.ProcessRequest("GET /CGI/GETDATA.ASP HTTP/1.1");
    EXPECT_EQ(header(cgi, "Expires"), "Tue, 15 Dec 2026 01:27:42 GMT") << "a data reply is stale at once";
    const QByteArray missing = server.ProcessRequest("HEAD /nothing.gif HTTP/1.1");
    EXPECT_EQ(missing,
        QByteArray("HTTP/1.1 404 Not Found\r\n"
                   "Date: Tue, 15 Dec 2026 01:28:42 GMT\r\n"
                   "Server: Quillmora\r\n"
                   "Content-Length: 0\r\n"
                   "Content-Type: text/html\r\n"
                   "Expires: Tue, 15 Dec 2026 01:28:42 GMT\r\n"
                   "Cache-control: private\r\n\r\n"));
}

TEST_F(WebRemoteServerTest, ContentTypesFollowTheExtension)
{
    for (const char *name : {"a.gif", "b.PNG", "c.jpg", "d.JPEG", "e.js", "f.css", "g.txt", "h"})
        test::writeFile(root_ + QLatin1Char('/') + QLatin1String(name), "x");
    WebRemoteServer server(root_);
    // Capitals in an extension make no difference. An extension without a type of its own, here
    // .txt, and a name with no extension both fall back to text/html.
    const std::vector<std::pair<const char *, QByteArray>> cases {{"a.gif", "image/gif"},
        {"b.PNG", "image/png"}, {"c.jpg", "image/jpeg"}, {"d.JPEG", "image/jpeg"},
        {"e.js", "text/javascript; charset=utf-8"}, {"f.css", "text/css"}, {"g.txt", "text/html"},
        {"h", "text/html"}};
    for (const auto &[name, type] : cases)
        EXPECT_EQ(
            header(server.ProcessRequest(QByteArray("GET /") + name + " HTTP/1.1"), "Content-Type"), type)
            << name;
}

TEST_F(WebRemoteServerTest, TargetsAreDecodedWholeAndCgiPathsFoundInAnySpelling)
{
    struct Case {
        const char *line;
        bool cgi;
        QString url; // the CGI path, or the static path's elements joined by "|"
        // A list and not a map, so the order counts too: a name given twice keeps its first place
        // and takes the last value, as PAGEID does with 2 and then 3.
        std::vector<std::pair<QString, QString>> query;
    };
    // Decoding runs once, so %2541 becomes %41 and not A. Empty path elements are dropped, and CGI
    // needs a further element after it to count as a CGI path. The query is decoded before it is
    // split, so a=%26b%3Dc reads as a=&b=c and gives two pairs. A name runs up to the next equals
    // sign, which is how x&PageID becomes one name; without an equals sign there is no pair.
    const std::vector<Case> cases {
        {"GET /CGI/GETDATA.ASP HTTP/1.1", true, "/CGI/GETDATA.ASP", {}},
        {"GET /cgi/getdata.asp HTTP/1.1", true, "/cgi/getdata.asp", {}},
        {"GET //CGI//GETDATA.ASP/ HTTP/1.1", true, "/CGI/GETDATA.ASP", {}},
        {"GET /CGI HTTP/1.1", false, "CGI", {}},
        {"GET /a+b/%41%2541 HTTP/1.1", false, "a b|A%41", {}},
        {"GET /x/%G1 HTTP/1.1", false, QStringLiteral("x|") + QChar(0), {}},
        {"GET /CGI/BUTTONCLICK.ASP?pageid=2&BUTTONID=5&PageID=3 HTTP/1.1", true, "/CGI/BUTTONCLICK.ASP",
            {{"PAGEID", "3"}, {"BUTTONID", "5"}}},
        {"GET /CGI/A.ASP?x&PageID=2 HTTP/1.1", true, "/CGI/A.ASP", {{"X&PAGEID", "2"}}},
        {"GET /CGI/A.ASP?novalue HTTP/1.1", true, "/CGI/A.ASP", {}},
        {"GET /CGI/A.ASP?a=%26b%3Dc HTTP/1.1", true, "/CGI/A.ASP", {{"A", ""}, {"B", "c"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const WebRequest r = parseWebRequest(QByteArray(c.line) + "\r\nHost: desk");
        EXPECT_TRUE(r.hasTarget);
        EXPECT_EQ(r.cgi, c.cgi);
        EXPECT_EQ(c.cgi ? r.cgiUrl : r.segments.join(QLatin1Char('|')), c.url);
        EXPECT_EQ(r.query, c.query);
    }
    EXPECT_FALSE(parseWebRequest("GET /x/%00y HTTP/1.1").valid) << "a control character names no file";
    EXPECT_FALSE(parseWebRequest("NOBLANK").hasTarget);
    // An escape cut short by the end of the text takes the digits it has: %4 gives the character
    // 4, and a lone % the character 0.
    EXPECT_EQ(urlDecode(QStringLiteral("%4")), QString(QChar(4)));
    EXPECT_EQ(urlDecode(QStringLiteral("100%")), QStringLiteral("100") + QChar(0));
}

TEST_F(WebRemoteServerTest, CgiRequestsAnswerTheDataReplyAPressOrAnEscapedError)
{
    WebRemoteServer server(root_);
    webremote::clsPageInfo &page = server.published().AddPage(QStringLiteral("1"));
    page.setName(QStringLiteral("Page 1"));
    page.AddButton(QStringLiteral("1")).setCaption(QStringLiteral("Wash"));
    std::vector<QStringList> presses;
    // Plays the desk's part: it notes the press and lights the button, so that the reply can show
    // whether it was made before or after the call. Pages and Buttons are followed without a
    // check, so the requests must name the page and button added above.
    server.ButtonPressed = [&](const QString &p, const QString &b, const QString &a) {
        presses.push_back({p, b, a});
        server.published().Pages(p)->Buttons(b)->setIsOn(true);
    };

    const QByteArray data = bodyOf(server.ProcessRequest("GET /cgi/getdata.asp HTTP/1.1"));
    EXPECT_EQ(data, server.published().encodeDataReply().toLatin1());
    EXPECT_TRUE(data.contains("bIsOn: false"));

    const QByteArray pressed = server.ProcessRequest("GET /CGI/ButtonClick.asp?pageid=1&BUTTONID=1 HTTP/1.1");
    EXPECT_EQ(statusOf(pressed), "HTTP/1.1 200 OK");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], (QStringList {"1", "1", ""})) << "a missing ButtonAction is the empty text";
    EXPECT_TRUE(bodyOf(pressed).contains("bIsOn: true")) << "the reply is made after the press";

    EXPECT_EQ(bodyOf(server.ProcessRequest("GET /CGI/Other.asp?x=1 HTTP/1.1")),
        "{ bSuccess: false, sErrorMsg: 'Unknown URL: /CGI/Other.asp' }");
    EXPECT_EQ(bodyOf(server.ProcessRequest("GET /CGI/%3Cscript%3E'%22\\x HTTP/1.1")),
        "{ bSuccess: false, sErrorMsg: 'Unknown URL: /CGI/\\u003cscript\\u003e\\'\\\"/x' }")
        << "nothing the browser sent comes back as script";

    server.ButtonPressed = [](const QString &, const QString &, const QString &) {
        throw DeskError(QStringLiteral("There is no page \"9\""));
    };
    // The exception must not leave ProcessRequest. Its text goes into the body, with its quotes
    // escaped, under a 200 status, so the page learns of the failure from bSuccess and not from
    // the status line.
    const QByteArray failed = server.ProcessRequest("GET /CGI/BUTTONCLICK.ASP?PageID=9&ButtonID=1 HTTP/1.1");
    EXPECT_EQ(statusOf(failed), "HTTP/1.1 200 OK");
    EXPECT_EQ(bodyOf(failed),
        "{ bSuccess: false, sErrorMsg: \"Internal server error: There is no page \\\"9\\\"\" }");
    EXPECT_TRUE(dialogs().messages().empty()) << "a failed press opens nothing on the desk";
}

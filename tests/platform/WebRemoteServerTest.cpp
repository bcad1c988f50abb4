// The web remote's server: what each request is answered with, and a browser's request
// over a real connection on 127.0.0.1.
#include "desk/WebRemoteServer.h"
#include "support/DeskFixture.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace quill;

class WebRemoteServerTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        root_ = programPath(QStringLiteral("Web"));
        QDir().mkpath(root_ + QStringLiteral("/Phone"));
        test::writeFile(root_ + QStringLiteral("/Index.htm"), "<html>desk</html>");
        test::writeFile(root_ + QStringLiteral("/Phone/index.HTM"), "<html>phone</html>");
        test::writeFile(root_ + QStringLiteral("/Style.css"), "body{}");
        test::writeFile(programPath(QStringLiteral("quillmora.ini")), "[Status]\r\ntheThing=secret\r\n");
    }
    static QByteArray statusOf(const QByteArray &response) { return response.left(response.indexOf("\r\n")); }
    static QByteArray bodyOf(const QByteArray &response)
    {
        return response.mid(response.indexOf("\r\n\r\n") + 4);
    }
    static QByteArray header(const QByteArray &response, const QByteArray &name)
    {
        for (const QByteArray &line : response.left(response.indexOf("\r\n\r\n")).split('\n'))
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2).trimmed();
        return {};
    }
    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    QString root_;
};

TEST_F(WebRemoteServerTest, EachRequestIsAnsweredWithAFileOfTheWebFolderOrNotFound)
{
    const WebRemoteServer server(root_);
    struct Case {
        QByteArray request;
        QByteArray status;
        QByteArray type;
        QByteArray body;
    };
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
        const QByteArray r = server.ProcessRequest(c.request + "\r\nHost: desk\r\n");
        EXPECT_EQ(statusOf(r), c.status);
        EXPECT_EQ(header(r, "Content-Type"), c.type);
        EXPECT_EQ(header(r, "Content-Length"), QByteArray::number(c.body.size()));
        EXPECT_EQ(bodyOf(r), c.body);
    }
}

TEST_F(WebRemoteServerTest, ABrowserOnThisComputerGetsThePageAndAStopClosesTheServer)
{
    ASSERT_EQ(WebRemoteServer::listenAddress(), QHostAddress(QHostAddress::LocalHost));
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    EXPECT_EQ(server.getThePort(), port);
    EXPECT_EQ(server.getTheIP(), QStringLiteral("127.0.0.1"));

    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, quint16(port));
    // The request arrives in two pieces; only the whole one is answered.
    QByteArray answer;
    QObject::connect(&browser, &QTcpSocket::readyRead, [&] { answer += browser.readAll(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000));
    browser.write("GET / HTTP/1.1\r\nHo");
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.bytesToWrite() == 0; }, 5000));
    browser.write("st: desk\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(statusOf(answer), QByteArray("HTTP/1.1 200 OK"));
    EXPECT_EQ(bodyOf(answer), QByteArray("<html>desk</html>"));

    server.StopServer();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.getThePort(), 0);
    EXPECT_TRUE(server.getTheIP().isEmpty());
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
    browser.write("GET /" + QByteArray(WebRemoteServer::kMaxRequestBytes + 10, 'a'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(browser.readAll().isEmpty());
    EXPECT_TRUE(server.running()) << "the server itself goes on";
}

TEST_F(WebRemoteServerTest, APortThatIsTakenOrOutOfRangeStartsNothing)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    WebRemoteServer server(root_);
    EXPECT_FALSE(server.StartServer(taken.serverPort()));
    EXPECT_FALSE(server.running());
    EXPECT_FALSE(server.StartServer(0));
    EXPECT_FALSE(server.StartServer(70000));
    EXPECT_EQ(server.getThePort(), 0);
}

TEST_F(WebRemoteServerTest, ConnectionsBeyondTheLimitAreRefusedAndTheOthersStillAnswered)
{
    WebRemoteServer server(root_);
    const int port = freePort();
    ASSERT_TRUE(server.StartServer(port));
    std::vector<std::unique_ptr<QTcpSocket>> browsers;
    for (int i = 0; i <= WebRemoteServer::kMaxConnections; ++i) {
        browsers.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket &b = *browsers.back();
        b.connectToHost(QHostAddress::LocalHost, quint16(port));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return b.state() != QAbstractSocket::ConnectingState
                    && b.state() != QAbstractSocket::HostLookupState;
            },
            5000));
        // The server takes each connection before the next one comes.
        QCoreApplication::processEvents();
    }
    QTcpSocket &last = *browsers.back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return last.state() == QAbstractSocket::UnconnectedState; }, 5000))
        << "the one over the limit is closed";
    for (size_t i = 0; i + 1 < browsers.size(); ++i)
        EXPECT_EQ(browsers[i]->state(), QAbstractSocket::ConnectedState) << i;
    QTcpSocket &first = *browsers.front();
    first.write("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(first.readAll().startsWith("HTTP/1.1 200 OK"));
}

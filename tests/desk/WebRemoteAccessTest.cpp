// The web remote's access rules at its port, over real connections on 127.0.0.1: what a
// browser without a code, with a wrong one, the view code or the access code gets, what
// malformed and overlong credentials get, a hash of another limit, a code typed into the
// file by hand, the lock-out and its end on the manual clock, and presses from pages of
// another host. Every refused press must have pressed nothing.
#include "desk/WebRemoteServer.h"
#include "desk/model/WebAccess.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstring>
#include <sodium.h>

using namespace quill;
using namespace quill::webaccess;

namespace {

// `head` runs from the status line to the last header, without the blank line that ends it, so
// `status` is also its first line.
struct Reply {
    QByteArray status; // "HTTP/1.1 401 Unauthorized"
    QByteArray head;
    QByteArray body;
    // Finds the first header of that name in any case. Splitting at the line feed leaves a
    // carriage return on each line, which `trimmed` drops. A missing header gives an empty array,
    // which `takeReply` then reads as a length of 0.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ": "))
                return line.mid(name.size() + 2).trimmed();
        return {};
    }
};

// One browser's connection; requests go out on it and answers are cut by their lengths.
class Browser {
public:
    explicit Browser(int port)
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received_ += socket_.readAll(); });
        // This only begins the connection; it is completed while `exchange` waits and the Qt
        // events run.
        socket_.connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    // Sends the requests at once and waits for as many answers; fewer when none came in time.
    std::vector<Reply> exchange(const std::vector<QByteArray> &requests)
    {
        std::vector<Reply> replies;
        if (!QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000))
            return replies;
        QByteArray all;
        for (const QByteArray &r : requests)
            all += r;
        // All requests go out in one write, so a later one can reach the server before the earlier
        // one is answered.
        socket_.write(all);
        // The result of the wait is dropped on purpose: a caller sees a timeout or a closed
        // connection as fewer replies than requests.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                // Complete replies are cut out before the socket's state is looked at, so answers
                // that came just before the server hung up still count.
                while (takeReply(replies)) { }
                return replies.size() >= requests.size()
                    || socket_.state() == QAbstractSocket::UnconnectedState;
            },
            30000));
        return replies;
    }
    // With no reply the status reads "no answer", so a comparison with the expected status fails
    // with a readable text instead of reading an empty vector.
    Reply get(const QByteArray &request)
    {
        const std::vector<Reply> r = exchange({request});
        return r.empty() ? Reply {"no answer", {}, {}} : r.front();
    }

private:
    // Cuts one whole reply off the front of `received_`, or returns false and leaves the bytes for
    // a later try. With the blank line at 40 and a Content-Length of 12 the reply takes 40 + 4 +
    // 12 = 56 bytes: 50 received bytes are too few, while of 80 the last 24 stay as the start of
    // the next reply.
    bool takeReply(std::vector<Reply> &replies)
    {
        const qsizetype end = received_.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Reply r;
        r.head = received_.left(end);
        r.status = r.head.left(r.head.indexOf("\r\n"));
        const qsizetype length = r.header("Content-Length").toLongLong();
        if (received_.size() < end + 4 + length)
            return false;
        r.body = received_.mid(end + 4, length);
        received_.remove(0, end + 4 + length);
        replies.push_back(r);
        return true;
    }

    QTcpSocket socket_;
    // Bytes not yet cut into replies; a reply may arrive in several pieces.
    QByteArray received_;
};

// Each header passed in must end with its own CRLF, since the last CRLF here makes the blank line
// that ends the request. The Host has no port, and the Origin and Referer cases are measured
// against it.
QByteArray request(const QByteArray &target, const QByteArray &headers = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// The code is the password of Basic credentials, after the colon: "operate" is sent as
// "phone:operate", in base64 "cGhvbmU6b3BlcmF0ZQ==". The closing CRLF lets two of these headers be
// joined.
QByteArray authorization(const QByteArray &code)
{
    return "Authorization: Basic " + QByteArray("phone:" + code).toBase64() + "\r\n";
}

// Names the one page and the one button that `SetUp` publishes, so an accepted press reaches the
// counting handler.
const QByteArray kPress = "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1";

class WebRemoteAccessTest : public test::CoreDeskFixture {
protected:
    // Password hashing is slow by design, so the hashes are made once and shared by the tests,
    // which only read them.
    static void SetUpTestSuite()
    {
        // The access code at the limits Preferences uses; the view code at libsodium's
        // smallest, a hash of another limit that must serve as well.
        accessHash_ = new QString(hashCode(QStringLiteral("operate")));
        viewHash_ = new QString(quickHash("look"));
        quickAccessHash_ = new QString(quickHash("operate"));
    }
    static void TearDownTestSuite()
    {
        delete accessHash_;
        delete viewHash_;
        delete quickAccessHash_;
    }
    // The text libsodium writes holds the salt and the limits beside the hash, so a check needs
    // nothing else, and its cost follows from the hash it checks against.
    static QString quickHash(const char *code)
    {
        char out[crypto_pwhash_STRBYTES];
        EXPECT_EQ(crypto_pwhash_str(
                      out, code, std::strlen(code), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
            0);
        return QString::fromLatin1(out);
    }
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        const QString root = programPath(QStringLiteral("Web"));
        test::writeFile(root + QStringLiteral("/Index.htm"), "<html>remote</html>");
        server_ = std::make_unique<WebRemoteServer>(root);
        webremote::clsPageInfo &page = server_->published().AddPage(QStringLiteral("1"));
        page.setName(QStringLiteral("Page 1"));
        page.AddButton(QStringLiteral("1")).setCaption(QStringLiteral("Wash"));
        // Stands in for the desk: it counts the press and lights the button, so a later data reply
        // shows `bIsOn: true`.
        server_->ButtonPressed = [this](const QString &p, const QString &b, const QString &) {
            ++presses_;
            server_->published().Pages(p)->Buttons(b)->setIsOn(true);
        };
        setCodes(*accessHash_, *viewHash_);
        // Port 0 has the system pick a free port. The probe must let go of it before the server
        // can listen there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        ASSERT_TRUE(server_->StartServer(port_));
    }
    void TearDown() override
    {
        // The server goes first, as its press handler points back into this fixture.
        server_.reset();
        CoreDeskFixture::TearDown();
    }
    // Takes effect on the running server, so a test can change the codes between two requests. An
    // empty text means that no such code is set.
    void setCodes(const QString &access, const QString &view)
    {
        server_->access().setCodes(Codes::fromSettings(access, view));
    }
    // Opens a new connection for each request, so nothing a server remembers about an earlier
    // connection can help this one.
    Reply get(const QByteArray &target, const QByteArray &headers = {})
    {
        Browser browser(port_);
        return browser.get(request(target, headers));
    }

    static QString *accessHash_;
    static QString *viewHash_;
    // The access code at the smallest limits, for cases that check many codes.
    static QString *quickAccessHash_;
    std::unique_ptr<WebRemoteServer> server_;
    int port_ = 0;
    int presses_ = 0;
};
QString *WebRemoteAccessTest::accessHash_ = nullptr;
QString *WebRemoteAccessTest::viewHash_ = nullptr;
QString *WebRemoteAccessTest::quickAccessHash_ = nullptr;

TEST_F(WebRemoteAccessTest, EachCodeGetsWhatItMayAndARefusedPressPressesNothing)
{
    struct Case {
        const char *what;
        QByteArray target;
        QByteArray headers;
        QByteArray status;
        bool presses;
    };
    // 6000 letters and "phone:" are 6006 bytes, which base64 turns into 8008 characters.
    const QByteArray overlong = authorization(QByteArray(6000, 'o'));
    // The cases share one server and one address, so the refusals must not add up to a lock-out,
    // or later cases would get 429. The accepted press must stay in the table: the check after the
    // loop looks for the button it lit.
    const std::vector<Case> cases {
        {"no code: a file", "/", {}, "HTTP/1.1 401 Unauthorized", false},
        {"no code: the data", "/CGI/GETDATA.ASP", {}, "HTTP/1.1 401 Unauthorized", false},
        {"no code: a press", kPress, {}, "HTTP/1.1 401 Unauthorized", false},
        {"no code: a missing file", "/missing.htm", {}, "HTTP/1.1 401 Unauthorized", false},
        {"wrong code", kPress, authorization("guess"), "HTTP/1.1 401 Unauthorized", false},
        {"code as the user name", kPress,
            "Authorization: Basic " + QByteArray("operate:").toBase64() + "\r\n", "HTTP/1.1 401 Unauthorized",
            false},
        {"another scheme", kPress, "Authorization: Bearer operate\r\n", "HTTP/1.1 401 Unauthorized", false},
        {"not base64", kPress, "Authorization: Basic %%%%\r\n", "HTTP/1.1 401 Unauthorized", false},
        {"no colon", kPress, "Authorization: Basic " + QByteArray("operate").toBase64() + "\r\n",
            "HTTP/1.1 401 Unauthorized", false},
        {"two credentials", kPress, authorization("operate") + authorization("operate"),
            "HTTP/1.1 401 Unauthorized", false},
        {"overlong", kPress, overlong, "HTTP/1.1 401 Unauthorized", false},
        {"view code: a file", "/", authorization("look"), "HTTP/1.1 200 OK", false},
        {"view code: the data", "/CGI/GETDATA.ASP", authorization("look"), "HTTP/1.1 200 OK", false},
        {"view code: a press", kPress, authorization("look"), "HTTP/1.1 403 Forbidden", false},
        {"access code: the data", "/CGI/GETDATA.ASP", authorization("operate"), "HTTP/1.1 200 OK", false},
        {"access code: a press", kPress, authorization("operate"), "HTTP/1.1 200 OK", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Presses add up over the table, so each case is judged by the difference it makes.
        const int before = presses_;
        const Reply r = get(c.target, c.headers);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(presses_ - before, c.presses ? 1 : 0);
        if (r.status.contains("401")) {
            // This challenge is what makes a browser ask its user for a code.
            EXPECT_EQ(r.header("WWW-Authenticate"), "Basic realm=\"Quillmora\"");
            EXPECT_FALSE(r.body.contains("Wash")) << "nothing of the desk goes to a refused browser";
        }
    }
    EXPECT_TRUE(
        get("/CGI/GETDATA.ASP", authorization("look")).body.contains("sCaption: \"Wash\", bIsOn: true"))
        << "the view code sees what the access code pressed";
    // Eleven cases end in 401 and the view code's press in 403, which makes the 12.
    EXPECT_GE(server_->access().refusedCount(), 12);
    EXPECT_EQ(server_->access().lastRefusedAddress(), "127.0.0.1");
}

TEST_F(WebRemoteAccessTest, ACodeTypedIntoTheFileByHandKeepsTheRemoteClosed)
{
    // "operate" typed in place of its hash: not even "operate" opens it.
    setCodes(QStringLiteral("operate"), {});
    // A text that is no hash must count as closed, not as an unset code, which would open the
    // remote to all.
    ASSERT_TRUE(server_->access().codes().closed());
    for (const QByteArray &headers : {QByteArray(), authorization("operate"), authorization("look")}) {
        SCOPED_TRACE(headers.toStdString());
        EXPECT_EQ(get("/", headers).status, "HTTP/1.1 401 Unauthorized");
        EXPECT_EQ(get(kPress, headers).status, "HTTP/1.1 401 Unauthorized");
    }
    EXPECT_EQ(presses_, 0);
    setCodes({}, {});
    EXPECT_EQ(get(kPress).status, "HTTP/1.1 200 OK") << "no codes at all: open to all, as it always was";
    EXPECT_EQ(presses_, 1);
}

TEST_F(WebRemoteAccessTest, FiveWrongCodesLockTheAddressOutUntilTheMinuteIsOver)
{
    // Each guess costs a whole password check, so the hash with the smallest limits keeps the test
    // short.
    setCodes(*quickAccessHash_, *viewHash_);
    // A phone got in before the guessing and keeps its connection, polling meanwhile.
    Browser phone(port_);
    ASSERT_EQ(phone.get(request("/CGI/GETDATA.ASP", authorization("operate"))).status, "HTTP/1.1 200 OK");
    for (int i = 0; i < kWrongCodesToLock; ++i) {
        EXPECT_EQ(
            get(kPress, authorization("guess" + QByteArray::number(i))).status, "HTTP/1.1 401 Unauthorized");
        // The phone shares the guesser's address. Its right code between the guesses must neither
        // be refused nor set the count of wrong codes back, or the lock below would not come.
        EXPECT_EQ(phone.get(request("/CGI/GETDATA.ASP", authorization("operate"))).status, "HTTP/1.1 200 OK");
    }

    const Reply locked = get(kPress, authorization("operate"));
    EXPECT_EQ(locked.status, "HTTP/1.1 429 Too Many Requests") << "the right code on a new connection too";
    // The manual clock has not moved since the lock began, so the whole minute is still to wait.
    EXPECT_EQ(locked.header("Retry-After"), "60");
    EXPECT_EQ(get("/").status, "HTTP/1.1 429 Too Many Requests");
    EXPECT_EQ(presses_, 0);
    EXPECT_EQ(phone.get(request(kPress, authorization("operate"))).status, "HTTP/1.1 200 OK")
        << "the phone that got in before goes on";
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(phone.get(request(kPress, authorization("guess9"))).status, "HTTP/1.1 429 Too Many Requests")
        << "a guess on the phone's connection is refused unchecked";
    EXPECT_EQ(presses_, 1);

    // Tests both sides of the limit: still locked one millisecond before `kLockoutMs`, open
    // exactly at it. The refused try in between must not start the lock anew.
    clock().advanceMs(kLockoutMs - 1);
    EXPECT_EQ(get(kPress, authorization("operate")).status, "HTTP/1.1 429 Too Many Requests");
    clock().advanceMs(1);
    EXPECT_EQ(get(kPress, authorization("operate")).status, "HTTP/1.1 200 OK") << "the minute is over";
    EXPECT_EQ(presses_, 2);
}

TEST_F(WebRemoteAccessTest, PressesFromPagesOfAnotherHostAreRefusedWithOrWithoutCodes)
{
    struct Case {
        QByteArray headers;
        bool presses;
    };
    const std::vector<Case> cases {
        {"Origin: http://evil.example\r\n", false},
        {"Referer: http://evil.example/page.html\r\n", false},
        {"Origin: http://127.0.0.1:3000\r\n", false},
        {"Origin: null\r\n", false},
        {"Origin: http://127.0.0.1\r\nReferer: http://evil.example/\r\n", false},
        {"Referer: http://127.0.0.1/Index.htm\r\n", true},
        {"Origin: http://127.0.0.1\r\nReferer: http://127.0.0.1/\r\n", true},
    };
    for (const bool withCodes : {false, true}) {
        setCodes(withCodes ? *accessHash_ : QString(), withCodes ? *viewHash_ : QString());
        for (const Case &c : cases) {
            SCOPED_TRACE((withCodes ? "codes: " : "open: ") + c.headers.toStdString());
            const int before = presses_;
            // The access code sent here is right, so a 403 can only come from the page's host.
            const Reply r = get(kPress, c.headers + (withCodes ? authorization("operate") : QByteArray()));
            EXPECT_EQ(r.status, c.presses ? "HTTP/1.1 200 OK" : "HTTP/1.1 403 Forbidden");
            EXPECT_EQ(presses_ - before, c.presses ? 1 : 0);
        }
    }
    // Looking is no press: the data reply goes to any page that may see it.
    EXPECT_EQ(get("/CGI/GETDATA.ASP", "Origin: http://evil.example\r\n" + authorization("look")).status,
        "HTTP/1.1 200 OK");
}

TEST_F(WebRemoteAccessTest, ARequestWaitingForItsCheckHoldsTheOnesBehindIt)
{
    // A new code's press and, on the same connection, a data request right behind it: the
    // answers come in order, the data after the press.
    Browser browser(port_);
    // The access hash at its full limits keeps the first request waiting for its check while the
    // second is already there. If the data request overtook the press, its reply would show the
    // button still off.
    const std::vector<Reply> replies = browser.exchange(
        {request(kPress, authorization("operate")), request("/CGI/GETDATA.ASP", authorization("operate"))});
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].status, "HTTP/1.1 200 OK");
    EXPECT_EQ(replies[1].status, "HTTP/1.1 200 OK");
    EXPECT_TRUE(replies[1].body.contains("bIsOn: true")) << replies[1].body.toStdString();
    EXPECT_EQ(presses_, 1);
    // The finished check must be taken off the count again.
    EXPECT_EQ(server_->access().checksInFlight(), 0);
}

} // namespace

// The web remote's own page in a real browser: headless Chromium loads it from the desk's
// server on 127.0.0.1 with the operator code the desk asks for, lists the show's pages and
// buttons, and a click on a button presses it on the desk. The browser is driven over its DevTools pipe; the
// test runs in a network namespace of its own (tests/support/private-network.sh), so nothing leaves the
// machine.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/WebAccess.h"
#include "platform/model/ProgramFolder.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

const QString kOperatorCode = QStringLiteral("stage-left 42");

// Headless Chromium with its DevTools protocol on two pipes: messages are JSON texts each
// ended by a 0 byte. While it waits for an answer the Qt events run, so the desk's server
// answers the browser's requests meanwhile.
class HeadlessBrowser {
public:
    ~HeadlessBrowser() { stop(); }

    bool start(QString *why)
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (exe.isEmpty()) {
            *why = QStringLiteral("chromium is not installed (scripts/setup-debian.sh installs it)");
            return false;
        }
        const QString in = dir_.filePath(QStringLiteral("in"));
        const QString out = dir_.filePath(QStringLiteral("out"));
        if (mkfifo(QFile::encodeName(in).constData(), 0600) != 0
            || mkfifo(QFile::encodeName(out).constData(), 0600) != 0) {
            *why = QStringLiteral("no pipes for the browser");
            return false;
        }
        // Read-write never waits for the other end; the browser's end opens at once.
        toBrowser_ = ::open(QFile::encodeName(in).constData(), O_RDWR);
        fromBrowser_ = ::open(QFile::encodeName(out).constData(), O_RDONLY | O_NONBLOCK);
        const QString command = QStringLiteral(
            "exec \"$0\" --headless=new --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run "
            "--disable-background-networking --disable-component-update --disable-sync --disable-extensions "
            "--disable-default-apps --mute-audio --window-size=1024,768 --remote-debugging-pipe "
            "--user-data-dir=\"$1\" about:blank 3<\"$2\" 4>\"$3\"");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), command, exe, dir_.filePath(QStringLiteral("profile")), in, out});
        if (!process_.waitForStarted(10000)) {
            *why = QStringLiteral("chromium did not start");
            return false;
        }
        return true;
    }

    // Sends one command (on a page's session when sessionId is set) without waiting for its
    // answer; its id, 0 when it could not be sent.
    int send(const QString &method, const QJsonObject &params, const QString &sessionId = {})
    {
        QJsonObject message {{"id", ++lastId_}, {"method", method}, {"params", params}};
        if (!sessionId.isEmpty())
            message.insert(QStringLiteral("sessionId"), sessionId);
        QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
        bytes.append('\0');
        if (::write(toBrowser_, bytes.constData(), size_t(bytes.size())) != bytes.size())
            return 0;
        return lastId_;
    }

    // Sends one command and waits for its answer; an empty object when none came in time.
    // The events that come meanwhile go to onEvent.
    QJsonObject call(
        const QString &method, const QJsonObject &params, const QString &sessionId = {}, int ms = 30000)
    {
        const int id = send(method, params, sessionId);
        if (id == 0)
            return {};
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            pollfd p {fromBrowser_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char chunk[65536];
                const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
                if (n > 0)
                    received_.append(chunk, qsizetype(n));
            }
            qsizetype end;
            while ((end = received_.indexOf('\0')) >= 0) {
                const QJsonObject answer = QJsonDocument::fromJson(received_.left(end)).object();
                received_.remove(0, end + 1);
                if (answer.value(QStringLiteral("id")).toInt() == id)
                    return answer;
                if (answer.contains(QStringLiteral("method")) && onEvent)
                    onEvent(answer);
            }
            if (process_.state() == QProcess::NotRunning)
                return {};
        }
        return {};
    }

    // The value of a script on the page, which may be a promise.
    QString evaluate(const QString &sessionId, const QString &expression)
    {
        const QJsonObject answer = call(QStringLiteral("Runtime.evaluate"),
            {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, sessionId);
        const QJsonValue value = answer.value("result").toObject().value("result").toObject().value("value");
        if (!value.isString())
            lastFailure_ = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        return value.toString();
    }

    // A new blank tab, attached: its session, empty when the browser gave none.
    QString openTab()
    {
        const QJsonObject target
            = call(QStringLiteral("Target.createTarget"), {{"url", QStringLiteral("about:blank")}});
        const QString targetId = target.value("result").toObject().value("targetId").toString();
        if (targetId.isEmpty()) {
            lastFailure_ = QString::fromUtf8(QJsonDocument(target).toJson(QJsonDocument::Compact));
            return {};
        }
        const QJsonObject attached
            = call(QStringLiteral("Target.attachToTarget"), {{"targetId", targetId}, {"flatten", true}});
        return attached.value("result").toObject().value("sessionId").toString();
    }

    // Waits until the tab has loaded an http page; false when it has not within 15 s.
    bool waitForPage(const QString &sessionId)
    {
        QString loaded;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000 && loaded != QLatin1String("http:complete")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            loaded = evaluate(sessionId, QStringLiteral("location.protocol + document.readyState"));
        }
        return loaded == QLatin1String("http:complete");
    }

    // The whole answer of the last evaluation that gave no text.
    QString lastFailure_;
    // Events of the browser ("method" and "params", with the session's "sessionId").
    std::function<void(const QJsonObject &)> onEvent;

    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            call(QStringLiteral("Browser.close"), {}, {}, 3000);
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
        if (toBrowser_ >= 0)
            ::close(toBrowser_);
        if (fromBrowser_ >= 0)
            ::close(fromBrowser_);
        toBrowser_ = fromBrowser_ = -1;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    int lastId_ = 0;
    QByteArray received_;
};

class WebRemoteBrowserTest : public test::OutputFixture {
protected:
    const QString show = QStringLiteral("Show");

    void SetUp() override
    {
        OutputFixture::SetUp();
        desk().currentShowName = show;
        patchChannels(1, 8);
        // The page the program ships, as it lies in the program folder.
        const QString shipped = QStringLiteral(QUILL_SOURCE_DIR "/resources/Web/Index.htm");
        QDir().mkpath(programPath(QStringLiteral("Web")));
        ASSERT_TRUE(QFile::copy(shipped, programPath(QStringLiteral("Web/Index.htm"))));
    }
    void TearDown() override
    {
        frmSequenceShortcuts::instance().StopServer();
        OutputFixture::TearDown();
    }
    // The button desk shown and the remote switched on in the settings; a free port on the
    // loopback for it.
    int32_t showDeskWithRemoteEnabled()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.setGeometry(0, 0, 14025 / 15, 700);
        d.show();
        QCoreApplication::processEvents();
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int32_t port = probe.serverPort();
        probe.close();
        IniFile::writeString(iniFilePath(), "Webserver", "Enabled", "True");
        return port;
    }
    void writeSequence(const QString &page, const QString &name, int channel, int level)
    {
        ASSERT_TRUE(writeOneLookSequence(show, page, name, channel, level));
    }
};

TEST_F(WebRemoteBrowserTest, WithTheOperatorCodeTheShippedPageListsTheButtonsAndAClickPressesOne)
{
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 2", "Fog", 5, 60);
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    int32_t port = showDeskWithRemoteEnabled();
    // The remote guarded: the phone's browser is asked for the access code.
    IniFile::writeString(iniFilePath(), "Webserver", "Access Code", webaccess::hashCode(kOperatorCode));
    d.StartServer(port);
    ASSERT_EQ(d.getPort(), port);

    HeadlessBrowser browser;
    QString why;
    ASSERT_TRUE(browser.start(&why)) << why.toStdString();
    const QString session = browser.openTab();
    ASSERT_FALSE(session.isEmpty()) << browser.lastFailure_.toStdString();

    // The person at the phone: every request goes on as the page makes it, and when the
    // desk asks for its code (401 with the Basic challenge), the operator code is typed in.
    int asked = 0;
    browser.onEvent = [&](const QJsonObject &event) {
        const QString method = event.value("method").toString();
        const QJsonObject params = event.value("params").toObject();
        const QString requestId = params.value("requestId").toString();
        if (method == QLatin1String("Fetch.requestPaused")) {
            browser.send(QStringLiteral("Fetch.continueRequest"), {{"requestId", requestId}}, session);
        } else if (method == QLatin1String("Fetch.authRequired")) {
            ++asked;
            EXPECT_EQ(params.value("authChallenge").toObject().value("realm").toString(), "Quillmora");
            browser.send(QStringLiteral("Fetch.continueWithAuth"),
                {{"requestId", requestId},
                    {"authChallengeResponse",
                        QJsonObject {{"response", "ProvideCredentials"}, {"username", "phone"},
                            {"password", kOperatorCode}}}},
                session);
        }
    };
    const QJsonObject fetching = browser.call(QStringLiteral("Fetch.enable"),
        {{"handleAuthRequests", true}, {"patterns", QJsonArray {QJsonObject {{"urlPattern", "*"}}}}},
        session);
    ASSERT_FALSE(fetching.contains("error")) << QJsonDocument(fetching).toJson().toStdString();

    // The new tab starts blank and then loads the page: wait until the page is the one.
    const QJsonObject navigated = browser.call(QStringLiteral("Page.navigate"),
        {{"url", QStringLiteral("http://127.0.0.1:%1/").arg(port)}}, session);
    ASSERT_FALSE(navigated.contains("error")) << QJsonDocument(navigated).toJson().toStdString();
    ASSERT_TRUE(browser.waitForPage(session)) << browser.lastFailure_.toStdString();

    // Waits for the page's first data reply and reads what it lists.
    const QString listed = browser.evaluate(session, QStringLiteral(R"JS(
        new Promise(done => {
          const start = Date.now();
          (function look() {
            const buttons = [...document.querySelectorAll('#buttons button')].map(b => b.textContent);
            if (buttons.length)
              done(JSON.stringify({title: document.getElementById('title').textContent,
                                   pages: [...document.querySelectorAll('#pages button')].map(b => b.textContent),
                                   buttons}));
            else if (Date.now() - start > 15000) done('nothing listed');
            else setTimeout(look, 50);
          })();
        }))JS"));
    const QJsonObject page = QJsonDocument::fromJson(listed.toUtf8()).object();
    EXPECT_EQ(page.value("title").toString(), "Show")
        << listed.toStdString() << browser.lastFailure_.toStdString();
    EXPECT_EQ(page.value("pages").toArray(), (QJsonArray {"Page 1", "Page 2"}));
    EXPECT_EQ(page.value("buttons").toArray(), (QJsonArray {"Wash"}));

    // The operator's road on the phone: the second page's tab, then its button.
    const QString clicked = browser.evaluate(session, QStringLiteral(R"JS(
        new Promise(done => {
          document.querySelector('#pages button[data-page="2"]').click();
          const fog = [...document.querySelectorAll('#buttons button')].find(b => b.textContent === 'Fog');
          if (!fog) { done('no Fog button'); return; }
          fog.click();
          const start = Date.now();
          (function look() {
            const now = [...document.querySelectorAll('#buttons button')].find(b => b.textContent === 'Fog');
            if (now && now.className === 'on') done('on');
            else if (Date.now() - start > 15000) done('still off');
            else setTimeout(look, 50);
          })();
        }))JS"));
    EXPECT_EQ(clicked, "on");
    EXPECT_EQ(d.currentPage, "Page 2");
    EXPECT_GT(d.returnPlaybackForButton("Fog"), 0) << "the press from the browser plays the button";
    int level = -1;
    for (int t = 0; t < 400 && level != 60; ++t) {
        const std::vector<int> out = tickAndRead(5);
        level = out.empty() ? -1 : out.back();
    }
    EXPECT_EQ(level, 60) << "its level reaches the USB-DMX interface";
    EXPECT_EQ(asked, 1) << "the browser asked once and remembered the code for the page's requests";

    const QJsonObject shot
        = browser.call(QStringLiteral("Page.captureScreenshot"), {{"format", "png"}}, session);
    const QByteArray png
        = QByteArray::fromBase64(shot.value("result").toObject().value("data").toString().toLatin1());
    if (!png.isEmpty()) {
        QFile file(
            QDir(QStringLiteral(QUILL_SCREENSHOT_DIR)).filePath(QStringLiteral("web-remote-page.png")));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(png);
    }
}

// A finger stays on the glass for a moment; the page asks the desk every 2 s. A tap whose
// press comes before such a refresh and its release after it still presses the button: the
// refresh keeps the buttons it shows when the desk's lists are the same.
TEST_F(WebRemoteBrowserTest, ATapAcrossThePagesRefreshStillPressesTheButton)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    int32_t port = showDeskWithRemoteEnabled();
    d.StartServer(port);
    ASSERT_EQ(d.getPort(), port);

    HeadlessBrowser browser;
    QString why;
    ASSERT_TRUE(browser.start(&why)) << why.toStdString();
    const QString session = browser.openTab();
    ASSERT_FALSE(session.isEmpty()) << browser.lastFailure_.toStdString();
    browser.call(QStringLiteral("Page.navigate"), {{"url", QStringLiteral("http://127.0.0.1:%1/").arg(port)}},
        session);
    ASSERT_TRUE(browser.waitForPage(session)) << browser.lastFailure_.toStdString();

    // Where the Wash button stands once the page has listed it.
    const QString where = browser.evaluate(session, QStringLiteral(R"JS(
        new Promise(done => {
          const start = Date.now();
          (function look() {
            const b = document.querySelector('#buttons button');
            if (b) { const r = b.getBoundingClientRect(); done((r.x + r.width / 2) + ',' + (r.y + r.height / 2)); }
            else if (Date.now() - start > 15000) done('nothing listed');
            else setTimeout(look, 50);
          })();
        }))JS"));
    const QStringList xy = where.split(QLatin1Char(','));
    ASSERT_EQ(xy.size(), 2) << where.toStdString() << browser.lastFailure_.toStdString();
    const QJsonObject at {
        {"x", xy[0].toDouble()}, {"y", xy[1].toDouble()}, {"button", "left"}, {"clickCount", 1}};
    const auto mouse = [&](const char *type) {
        QJsonObject event = at;
        event.insert(QStringLiteral("type"), QLatin1String(type));
        return browser.call(QStringLiteral("Input.dispatchMouseEvent"), event, session);
    };
    ASSERT_FALSE(mouse("mouseMoved").contains("error"));
    ASSERT_FALSE(mouse("mousePressed").contains("error"));
    // The page's own refresh, as its timer makes it, between the press and the release.
    EXPECT_EQ(
        browser.evaluate(session, QStringLiteral("ask('/CGI/GETDATA.ASP').then(() => 'asked')")), "asked")
        << browser.lastFailure_.toStdString();
    ASSERT_FALSE(mouse("mouseReleased").contains("error"));

    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 && d.returnPlaybackForButton("Wash") <= 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(d.returnPlaybackForButton("Wash"), 0) << "the tap across the refresh was lost";
}

} // namespace

// What the web remote server reads from a browser: the bytes of a connection cut into
// request headers as the server cuts them, each parsed and answered from a small root
// folder, once with the remote open, once guarded by an access and a view code, once
// closed by a code typed into the file. Nothing outside the root may ever be served, and
// a press happens only for a press with the access code (or none set) whose Origin and
// Referer name its Host; nothing of the desk goes out with a refusal.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "desk/WebRemoteServer.h"
#include "desk/model/WebAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sodium.h>
#include <utility>

namespace quill::fuzz {
namespace {

// A file beside the root that the server must never give away.
const QByteArray kSecret = "fuzz-secret-outside-the-root";

QString makeRoot()
{
    const QString base = scratchFile(QStringLiteral("secret.txt"), kSecret);
    const QString folder = QFileInfo(base).absolutePath();
    const QString root = folder + QStringLiteral("/Web");
    QDir().mkpath(root + QStringLiteral("/Pages"));
    for (const auto &[name, text] :
        {std::pair {QStringLiteral("/Index.htm"), QByteArray("<html>remote</html>")},
            std::pair {QStringLiteral("/Pages/Index.htm"), QByteArray("<html>pages</html>")},
            std::pair {QStringLiteral("/Pages/style.css"), QByteArray("body{}")}}) {
        QFile f(root + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
            fail("web_request", QStringLiteral("cannot write ") + root + name);
    }
    return root;
}

// The codes at libsodium's smallest limits: a check costs the fuzzer microseconds.
QString quickHash(const char *code)
{
    char out[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str(
               out, code, std::strlen(code), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN)
            != 0)
        fail("web_request", QStringLiteral("no hash for the fuzz codes"));
    return QString::fromLatin1(out);
}

const char *const kAccessCode = "operate";
const char *const kCaption = "fuzz-published-caption";

enum class Guard { Open, Codes, Closed };

void answerAll(WebRemoteServer &server, Guard guard, const uint8_t *data, size_t size)
{
    static const webaccess::Codes codes
        = webaccess::Codes::fromSettings(quickHash(kAccessCode), quickHash("look"));
    // Each input starts with rules of its own: what one input's wrong codes locked out must
    // not decide the next one's answers.
    server.setAccess(std::make_shared<webaccess::WebAccess>());
    switch (guard) {
    case Guard::Open:
        break;
    case Guard::Codes:
        server.access().setCodes(codes);
        break;
    case Guard::Closed:
        server.access().setCodes(webaccess::Codes::fromSettings(QLatin1String(kAccessCode), {}));
        break;
    }
    int presses = 0;
    server.ButtonPressed = [&](const QString &, const QString &, const QString &) { ++presses; };

    // The bytes arrive as the server lets them in: at most one request's worth pending.
    QByteArray pending;
    size_t at = 0;
    for (int answered = 0; answered < WebRemoteServer::kMaxQueuedAnswers;) {
        QByteArray request;
        const RequestFraming framing = takeRequest(pending, request);
        if (framing == RequestFraming::TooLong)
            break;
        if (framing == RequestFraming::Incomplete) {
            if (at >= size)
                break;
            const size_t room = size_t(WebRemoteServer::kMaxRequestBytes - pending.size());
            const size_t n = std::min(room, size - at);
            pending.append(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(n));
            at += n;
            continue;
        }
        ++answered;
        const WebRequest parsed = parseWebRequest(request);
        if (parsed.valid && parsed.segments.contains(QStringLiteral("..")))
            fail("web_request", QStringLiteral("a path with a \"..\" segment was taken"));
        const int pressesBefore = presses;
        const QByteArray answer = server.ProcessRequest(request);
        if (!answer.startsWith("HTTP/1.1 "))
            fail("web_request", QStringLiteral("an answer without a status line"));
        const QByteArray status = answer.mid(9, 3);
        const bool refused = status == "401" || status == "429" || (status == "403" && parsed.cgi);
        if (refused && answer.contains(kCaption))
            fail("web_request", QStringLiteral("a refused request was told the desk's buttons"));
        if (presses != pressesBefore) {
            const std::optional<QByteArray> code = webaccess::basicCode(parsed.authorization);
            const bool codeOk
                = guard == Guard::Open || (parsed.authorizationCount == 1 && code && *code == kAccessCode);
            bool sameHost = true;
            for (const QByteArray &source : parsed.sources)
                if (!source.trimmed().isEmpty())
                    sameHost &= parsed.hostCount == 1 && webaccess::namesHost(source, parsed.host);
            if (guard == Guard::Closed || !parsed.press || status != "200" || !codeOk || !sameHost)
                fail("web_request",
                    QStringLiteral("a press went through for: ")
                        + QString::fromLatin1(request.left(400).toPercentEncoding()));
        }
        if (answer.contains(kSecret))
            fail("web_request",
                QStringLiteral("a file outside the root was served for: ")
                    + QString::fromLatin1(request.left(200).toPercentEncoding()));
    }
    server.ButtonPressed = nullptr;
}

} // namespace

int web_request(const uint8_t *data, size_t size)
{
    prepareOnce();
    static WebRemoteServer server(makeRoot());
    static const bool published = [] {
        webremote::clsPageInfo &page = server.published().AddPage(QStringLiteral("1"));
        page.setName(QStringLiteral("Page 1"));
        page.AddButton(QStringLiteral("1")).setCaption(QLatin1String(kCaption));
        return true;
    }();
    Q_UNUSED(published);
    for (const Guard guard : {Guard::Open, Guard::Codes, Guard::Closed})
        answerAll(server, guard, data, size);
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(web_request)

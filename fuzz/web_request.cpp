// What the web remote server reads from a browser: the bytes of a connection cut into
// request headers as the server cuts them, each parsed and answered from a small root
// folder. Nothing outside the root may ever be served.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "desk/WebRemoteServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

} // namespace

int web_request(const uint8_t *data, size_t size)
{
    prepareOnce();
    static WebRemoteServer server(makeRoot());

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
        const QByteArray answer = server.ProcessRequest(request);
        if (!answer.startsWith("HTTP/1.1 "))
            fail("web_request", QStringLiteral("an answer without a status line"));
        if (answer.contains(kSecret))
            fail("web_request",
                QStringLiteral("a file outside the root was served for: ")
                    + QString::fromLatin1(request.left(200).toPercentEncoding()));
    }
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(web_request)

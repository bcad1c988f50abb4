#include "desk/WebRemoteServer.h"

#include "core/DeskError.h"
#include "platform/model/Clock.h"
#include "platform/model/NetworkAddresses.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <memory>

namespace quill {
namespace {

QString contentTypeFor(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
    if (ext == u"GIF")
        return QStringLiteral("image/gif");
    if (ext == u"PNG")
        return QStringLiteral("image/png");
    if (ext == u"JPG" || ext == u"JPEG")
        return QStringLiteral("image/jpeg");
    if (ext == u"JS")
        return QStringLiteral("text/javascript; charset=utf-8");
    if (ext == u"CSS")
        return QStringLiteral("text/css");
    return QStringLiteral("text/html");
}

QByteArray httpDate(const QDateTime &t)
{
    return QLocale::c()
        .toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
        .append(QStringLiteral(" GMT"))
        .toLatin1();
}

// The status line and headers of an answer whose body is bodySize bytes, extra (whole
// lines) before the empty line. Both dates come of one reading of the clock, to whole
// seconds.
QByteArray responseHeader(const QByteArray &status, const QString &type, qint64 bodySize, int expiresMinutes,
    const QByteArray &extra = {})
{
    QDateTime now = clock().now().toUTC();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    out += "Date: " + httpDate(now) + "\r\n";
    out += QByteArray("Server: ") + WebRemoteServer::kServerToken + "\r\n";
    out += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    out += "Content-Type: " + type.toLatin1() + "\r\n";
    out += "Expires: " + httpDate(now.addSecs(qint64(expiresMinutes) * 60)) + "\r\n";
    out += "Cache-control: private\r\n";
    out += extra;
    out += "\r\n";
    return out;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Every "/" a "\\", doubled backslashes made one in one pass from the left, and one
// trailing backslash dropped ("/" names the root itself).
QString normalisePath(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString once;
    once.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        once += path[i];
        if (path[i] == QLatin1Char('\\') && i + 1 < path.size() && path[i + 1] == QLatin1Char('\\'))
            ++i;
    }
    if (once.endsWith(QLatin1Char('\\')))
        once.chop(1);
    return once;
}

// Pairs up to the first "=" and on to the next "&"; a rest without "=" is dropped.
void parseQueryString(const QString &text, std::vector<std::pair<QString, QString>> &query)
{
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        if (eq < 0)
            return;
        const QString name = rest.left(eq).toUpper();
        const qsizetype amp = rest.indexOf(QLatin1Char('&'), eq + 1);
        const QString value = amp < 0 ? rest.mid(eq + 1) : rest.mid(eq + 1, amp - eq - 1);
        rest = amp < 0 ? QString() : rest.mid(amp + 1);
        const auto it
            = std::find_if(query.begin(), query.end(), [&](const auto &p) { return p.first == name; });
        if (it != query.end())
            it->second = value;
        else
            query.emplace_back(name, value);
    }
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The entry of dir whose name matches name without regard to case (the shipped pages mix
// the case of their names), empty when there is none.
QString findNoCase(const QDir &dir, const QString &name)
{
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

} // namespace

QString urlDecode(const QString &text)
{
    QString in = text;
    in.replace(QLatin1Char('+'), QLatin1Char(' '));
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != QLatin1Char('%')) {
            out += in[i];
            continue;
        }
        int value = 0;
        const int first = i + 1 < in.size() ? hexValue(in[i + 1]) : -1;
        if (first >= 0) {
            value = first;
            const int second = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
            if (second >= 0)
                value = value * 16 + second;
        }
        out += QChar(char16_t(value));
        i += std::min<qsizetype>(2, in.size() - 1 - i);
    }
    return out;
}

QString WebRequest::queryValue(const QString &name) const
{
    const QString key = name.toUpper();
    for (const auto &[n, v] : query)
        if (n == key)
            return v;
    return {};
}

WebRequest parseWebRequest(const QByteArray &header)
{
    WebRequest parsed;
    // "GET /path?query HTTP/1.1"; the method is not looked at. Each byte is one character.
    const qsizetype lineEnd = header.indexOf("\r\n");
    const QString line = QString::fromLatin1(header.left(lineEnd < 0 ? header.size() : lineEnd));

    const QByteArray lower = header.toLower();
    static const QRegularExpression connection(QStringLiteral("\\r\\nconnection:[ \\t]*([a-z-]+)"));
    const QRegularExpressionMatch m = connection.match(QString::fromLatin1(lower));
    const QString value = m.hasMatch() ? m.captured(1) : QString();
    parsed.closeAfter = value == QLatin1String("close")
        || (line.toLower().endsWith(QLatin1String("http/1.0")) && value != QLatin1String("keep-alive"));

    // The headers the access rules read; a line without a colon is no header.
    for (const QByteArray &headerLine : header.mid(lineEnd < 0 ? header.size() : lineEnd + 2).split('\n')) {
        const qsizetype colon = headerLine.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = headerLine.left(colon).trimmed().toLower();
        const QByteArray value = headerLine.mid(colon + 1).trimmed();
        if (name == "authorization") {
            parsed.authorization = value;
            ++parsed.authorizationCount;
        } else if (name == "host") {
            parsed.host = value;
            ++parsed.hostCount;
        } else if (name == "origin" || name == "referer") {
            parsed.sources.push_back(value);
        }
    }

    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return parsed;
    parsed.hasTarget = true;
    QString target = line.mid(blank + 1);
    const qsizetype version = target.lastIndexOf(QLatin1String(" HTTP"));
    if (version >= 0)
        target.truncate(version);
    QString path = urlDecode(target.trimmed());
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        parseQueryString(path.mid(query + 1), parsed.query);
        path.truncate(query);
    }
    path = normalisePath(path);
    if (path.left(5).compare(QLatin1String("\\CGI\\"), Qt::CaseInsensitive) == 0) {
        parsed.cgi = true;
        parsed.cgiUrl = path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        parsed.press = parsed.cgiUrl.compare(QLatin1String("/CGI/BUTTONCLICK.ASP"), Qt::CaseInsensitive) == 0;
        return parsed;
    }
    parsed.segments = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    parsed.valid = !parsed.segments.contains(QStringLiteral("..")) && !hasControlCharacter(path);
    return parsed;
}

RequestFraming takeRequest(QByteArray &pending, QByteArray &request)
{
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0)
        return pending.size() >= WebRemoteServer::kMaxRequestBytes ? RequestFraming::TooLong
                                                                   : RequestFraming::Incomplete;
    request = pending.left(end);
    pending.remove(0, end + 4);
    return RequestFraming::Complete;
}

struct WebRemoteServer::Answer {
    // The header, and the whole body when it is short.
    QByteArray bytes;
    // The file the body is streamed from, and how much of it is still to send.
    std::unique_ptr<QFile> file;
    qint64 fileLeft = 0;
    bool closeAfter = false;
    // Waiting for the check of its code: the request, and the credential it waits for.
    bool waiting = false;
    WebRequest request;
    std::optional<webaccess::Digest> awaited;
};

// One browser's connection: its request in progress, the answers it waits for, and its
// idle timer. It owns its socket and is a child of the listener, so a stop closes it.
class WebRemoteServer::Connection : public QObject {
public:
    Connection(WebRemoteServer &server, QTcpSocket *socket)
        : QObject(server.server_)
        , server_(server)
        , socket_(socket)
        , peer_(peerText(socket->peerAddress()))
    {
        socket_->setParent(this);
        // The socket buffers little more than one request: a burst waits in the network
        // until its requests are answered.
        socket_->setReadBufferSize(kMaxRequestBytes);
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::serve);
        connect(socket_, &QTcpSocket::bytesWritten, this, &Connection::serve);
        connect(socket_, &QTcpSocket::disconnected, this, &Connection::drop);
        idle_.setSingleShot(true);
        connect(&idle_, &QTimer::timeout, this, &Connection::drop);
        touch();
    }

    // The request at the end of the queue was waiting for a check: it is judged again.
    void resume()
    {
        if (dropped_ || answers_.empty() || !answers_.back().waiting)
            return;
        Answer &last = answers_.back();
        const bool closeAfter = last.closeAfter;
        Answer again = server_.answerTo(last.request, peer_, standing_, last.awaited);
        again.closeAfter = closeAfter;
        last = std::move(again);
        serve();
    }

    bool heardFrom() const { return heardFrom_; }
    quint64 lastActivity() const { return lastActivity_; }
    bool busy() const { return !answers_.empty() || socket_->bytesToWrite() > 0; }

    // Closes the connection at once; it deletes itself.
    void drop()
    {
        if (dropped_)
            return;
        dropped_ = true;
        idle_.stop();
        server_.forget(this);
        socket_->abort();
        deleteLater();
    }

private:
    void serve()
    {
        if (dropped_)
            return;
        send();
        takeRequests();
        send();
        touch();
    }

    // Takes the complete requests that have arrived, a few at a time, each limited on
    // its own; the rest stays in the socket until these are answered.
    void takeRequests()
    {
        // Behind a request that waits for its verdict the next ones wait too, so that they
        // are answered in order and after its press.
        while (!closing_ && answers_.size() < size_t(kMaxQueuedAnswers)
            && (answers_.empty() || !answers_.back().waiting)) {
            QByteArray request;
            switch (takeRequest(pending_, request)) {
            case RequestFraming::TooLong:
                drop();
                return;
            case RequestFraming::Incomplete: {
                const QByteArray more = socket_->read(kMaxRequestBytes - pending_.size());
                if (more.isEmpty())
                    return;
                heardFrom_ = true;
                pending_ += more;
                continue;
            }
            case RequestFraming::Complete:
                break;
            }
            const WebRequest parsed = parseWebRequest(request);
            answers_.push_back(server_.answerTo(parsed, peer_, standing_, std::nullopt));
            if (parsed.closeAfter) {
                answers_.back().closeAfter = true;
                closing_ = true;
            }
        }
    }

    // Writes the answers in order while little waits in the socket.
    void send()
    {
        while (!dropped_ && !answers_.empty() && socket_->bytesToWrite() < kSendAheadBytes) {
            Answer &a = answers_.front();
            if (a.waiting)
                return;
            if (!a.bytes.isEmpty()) {
                socket_->write(a.bytes);
                a.bytes.clear();
                continue;
            }
            if (a.fileLeft > 0) {
                const QByteArray chunk = a.file->read(std::min(a.fileLeft, kChunkBytes));
                if (chunk.isEmpty()) {
                    // The file shrank under us: the promised length cannot be kept.
                    drop();
                    return;
                }
                socket_->write(chunk);
                a.fileLeft -= chunk.size();
                continue;
            }
            const bool close = a.closeAfter;
            answers_.pop_front();
            if (close) {
                socket_->disconnectFromHost();
                return;
            }
        }
    }

    void touch()
    {
        if (dropped_)
            return;
        lastActivity_ = ++server_.activityCount_;
        const bool working = busy() || !pending_.isEmpty() || socket_->bytesAvailable() > 0;
        idle_.start(!heardFrom_ ? kSilentMs : working ? kIdleMs : kKeepAliveMs);
    }

    // IPv4 peers of a dual-stack listener as their four numbers, so that one browser is
    // one address to the lock-out whichever way it came.
    static QString peerText(const QHostAddress &address)
    {
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        return isV4 ? QHostAddress(v4).toString() : address.toString();
    }

    WebRemoteServer &server_;
    QTcpSocket *socket_;
    const QString peer_;
    webaccess::Standing standing_;
    QByteArray pending_; // the start of the request in progress
    std::deque<Answer> answers_;
    QTimer idle_;
    quint64 lastActivity_ = 0;
    bool heardFrom_ = false;
    bool closing_ = false; // the last request has been taken
    bool dropped_ = false;
};

WebRemoteServer::WebRemoteServer(QString rootFolder, QObject *parent)
    : QObject(parent)
    , root_(std::move(rootFolder))
{
    setAccess(std::make_shared<webaccess::WebAccess>());
}

WebRemoteServer::~WebRemoteServer()
{
    StopServer();
}

void WebRemoteServer::setAccess(std::shared_ptr<webaccess::WebAccess> access)
{
    if (access_)
        disconnect(access_.get(), nullptr, this, nullptr);
    access_ = std::move(access);
    connect(access_.get(), &webaccess::WebAccess::checksDone, this, &WebRemoteServer::resumeWaiting);
}

bool WebRemoteServer::StartServer(int32_t port, const QHostAddress &address)
{
    if (running())
        return true;
    if (port < 1 || port > 65535)
        return false;
    const QHostAddress where = address.isLoopback() || networkAddresses().mayListenBeyondLoopback()
        ? address
        : QHostAddress(QHostAddress::LocalHost);
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &WebRemoteServer::acceptConnections);
    if (!server_->listen(where, quint16(port))) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    return true;
}

void WebRemoteServer::StopServer()
{
    if (!server_)
        return;
    server_->close();
    // The connections are children of the listener and close with it.
    connections_.clear();
    delete server_;
    server_ = nullptr;
}

bool WebRemoteServer::running() const
{
    return server_ && server_->isListening();
}

int32_t WebRemoteServer::getThePort() const
{
    return running() ? int32_t(server_->serverPort()) : 0;
}

QString WebRemoteServer::getTheIP() const
{
    if (!running())
        return {};
    const QHostAddress address = server_->serverAddress();
    if (address != QHostAddress::Any && address != QHostAddress::AnyIPv4 && address != QHostAddress::AnyIPv6)
        return address.toString();
    const std::vector<NetworkAddresses::Address> addresses = networkAddresses().ipv4Addresses();
    return addresses.empty() ? QHostAddress(QHostAddress::LocalHost).toString() : addresses.front().ipv4;
}

void WebRemoteServer::acceptConnections()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        if (connections_.size() >= size_t(kMaxConnections)) {
            // Idle connections must not lock everyone else out: the idlest one makes room.
            Connection *victim = idlestConnection();
            if (!victim) {
                socket->abort();
                delete socket;
                continue;
            }
            victim->drop();
        }
        connections_.push_back(new Connection(*this, socket));
    }
}

WebRemoteServer::Connection *WebRemoteServer::idlestConnection() const
{
    Connection *idlest = nullptr;
    for (Connection *c : connections_) {
        if (c->busy())
            continue;
        // connections_ is in accept order, so the first silent one is the oldest.
        if (!c->heardFrom())
            return c;
        if (!idlest || c->lastActivity() < idlest->lastActivity())
            idlest = c;
    }
    return idlest;
}

void WebRemoteServer::forget(Connection *connection)
{
    connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
}

void WebRemoteServer::resumeWaiting()
{
    // A resumed request may press, and a press may drop connections: walk a copy. A
    // dropped connection is deleted later, never during this walk.
    const std::vector<Connection *> now = connections_;
    for (Connection *c : now)
        c->resume();
}

namespace {

webaccess::Attempt attemptOf(const WebRequest &request, const QString &peer)
{
    webaccess::Attempt a;
    a.peer = peer;
    a.press = request.press;
    a.authorization = request.authorization;
    a.authorizationCount = request.authorizationCount;
    a.host = request.host;
    a.hostCount = request.hostCount;
    a.sources = request.sources;
    return a;
}

// The answer to a request the access rules refused. Nothing of the desk is touched.
QByteArray refusal(const webaccess::Verdict &verdict)
{
    QByteArray status;
    QByteArray extra;
    QByteArray body;
    switch (verdict.status) {
    case 401:
        status = "401 Unauthorized";
        extra = QByteArray("WWW-Authenticate: Basic realm=\"") + WebRemoteServer::kRealm + "\"\r\n";
        body = "This remote needs its code.";
        break;
    case 429:
        status = "429 Too Many Requests";
        extra = "Retry-After: " + QByteArray::number(verdict.retryAfterSeconds) + "\r\n";
        body = "Too many wrong codes from this address: try again in a minute.";
        break;
    default:
        status = "403 Forbidden";
        body = "Not allowed to press.";
        break;
    }
    return responseHeader(status, QStringLiteral("text/plain"), body.size(), 0, extra) + body;
}

} // namespace

QByteArray WebRemoteServer::ProcessRequest(const QByteArray &request, const QString &peer)
{
    const WebRequest parsed = parseWebRequest(request);
    webaccess::Standing standing;
    const webaccess::Verdict verdict = access_->decideNow(attemptOf(parsed, peer), standing);
    if (verdict.kind != webaccess::Verdict::Kind::Allow)
        return refusal(verdict);
    Answer answer = allowedAnswer(parsed);
    QByteArray out = std::move(answer.bytes);
    if (answer.file)
        out += answer.file->read(answer.fileLeft);
    return out;
}

WebRemoteServer::Answer WebRemoteServer::answerTo(const WebRequest &request, const QString &peer,
    webaccess::Standing &standing, const std::optional<webaccess::Digest> &awaited)
{
    const webaccess::Verdict verdict = access_->decide(attemptOf(request, peer), standing, awaited);
    switch (verdict.kind) {
    case webaccess::Verdict::Kind::Allow:
        return allowedAnswer(request);
    case webaccess::Verdict::Kind::Refuse: {
        Answer a;
        a.bytes = refusal(verdict);
        return a;
    }
    case webaccess::Verdict::Kind::Wait:
        break;
    }
    Answer a;
    a.waiting = true;
    a.request = request;
    a.awaited = verdict.awaited;
    return a;
}

WebRemoteServer::Answer WebRemoteServer::allowedAnswer(const WebRequest &request)
{
    // Judged already: a press reaches here only with the access code, or with no codes.
    if (request.cgi) {
        Answer a;
        const QByteArray body = handleCgiRequest(request);
        a.bytes = responseHeader("200 OK", QStringLiteral("text/html"), body.size(), -1) + body;
        return a;
    }
    return staticAnswer(request);
}

QByteArray WebRemoteServer::handleCgiRequest(const WebRequest &request)
{
    const QString url = request.cgiUrl.toUpper();
    try {
        if (url == u"/CGI/GETDATA.ASP")
            return published_.encodeDataReply().toLatin1();
        if (url == u"/CGI/BUTTONCLICK.ASP") {
            if (ButtonPressed)
                ButtonPressed(request.queryValue(QStringLiteral("PageID")),
                    request.queryValue(QStringLiteral("ButtonID")),
                    request.queryValue(QStringLiteral("ButtonAction")));
            return published_.encodeDataReply().toLatin1();
        }
        // The url is the browser's own text: it goes back escaped, never as script.
        return ("{ bSuccess: false, sErrorMsg: 'Unknown URL: " + webremote::escapeJS(request.cgiUrl) + "' }")
            .toLatin1();
    } catch (const std::exception &e) {
        return ("{ bSuccess: false, sErrorMsg: "
            + webremote::quoteJS(QStringLiteral("Internal server error: ") + describeError(e)) + " }")
            .toLatin1();
    }
}

WebRemoteServer::Answer WebRemoteServer::staticAnswer(const WebRequest &request) const
{
    const auto notFound = [] {
        Answer a;
        a.bytes = responseHeader("404 Not Found", QStringLiteral("text/html"), 0, 0);
        return a;
    };
    if (!request.valid)
        return notFound();
    const QStringList &segments = request.segments;

    // Walk the segments inside the root, so that nothing outside it is ever read.
    QDir dir(root_);
    if (!dir.exists())
        return notFound();
    QString found = dir.absolutePath();
    for (const QString &segment : segments) {
        const QString next = findNoCase(QDir(found), segment);
        if (next.isEmpty())
            return notFound();
        found = next;
    }
    if (QFileInfo(found).isDir()) {
        found = findNoCase(QDir(found), QStringLiteral("Index.htm"));
        if (found.isEmpty())
            return notFound();
    }
    const QString canonical = QFileInfo(found).canonicalFilePath();
    const QString rootCanonical = QFileInfo(root_).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(rootCanonical + QLatin1Char('/'))
        || !QFileInfo(canonical).isFile())
        return notFound();
    auto file = std::make_unique<QFile>(canonical);
    if (!file->open(QIODevice::ReadOnly))
        return notFound();
    Answer a;
    const qint64 size = file->size();
    if (size > kMaxFileBytes) {
        const QByteArray body = "The file is larger than the web remote serves ("
            + QByteArray::number(kMaxFileBytes / (1024 * 1024)) + " MiB).";
        a.bytes = responseHeader("403 Forbidden", QStringLiteral("text/plain"), body.size(), 0) + body;
        return a;
    }
    a.bytes = responseHeader("200 OK", contentTypeFor(canonical), size, 1440);
    a.fileLeft = size;
    if (size > 0)
        a.file = std::move(file);
    return a;
}

} // namespace quill

#include "desk/WebRemoteServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace quill {
namespace {

QHostAddress &configuredAddress()
{
    static QHostAddress address(QHostAddress::LocalHost);
    return address;
}

QString contentTypeFor(const QString &fileName)
{
    static const QHash<QString, QString> types {
        {QStringLiteral("htm"), QStringLiteral("text/html")},
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("js"), QStringLiteral("application/x-javascript")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
    };
    return types.value(QFileInfo(fileName).suffix().toLower(), QStringLiteral("application/octet-stream"));
}

QByteArray httpDate(const QDateTime &t)
{
    return QLocale::c()
        .toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
        .append(QStringLiteral(" GMT"))
        .toLatin1();
}

QByteArray response(const QByteArray &status, const QString &type, const QByteArray &body, int expiresMinutes)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    out += "Date: " + httpDate(now) + "\r\n";
    out += "Expires: " + httpDate(now.addSecs(qint64(expiresMinutes) * 60)) + "\r\n";
    out += "Content-Type: " + type.toLatin1() + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + body;
}

QByteArray notFound()
{
    return response("404 Not Found", QStringLiteral("text/html"), {}, 0);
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

WebRemoteServer::WebRemoteServer(QString rootFolder, QObject *parent)
    : QObject(parent)
    , root_(std::move(rootFolder))
{
}

WebRemoteServer::~WebRemoteServer()
{
    StopServer();
}

void WebRemoteServer::setListenAddress(const QHostAddress &address)
{
    configuredAddress() = address;
}

QHostAddress WebRemoteServer::listenAddress()
{
    return configuredAddress();
}

bool WebRemoteServer::StartServer(int32_t port)
{
    if (running())
        return true;
    if (port < 1 || port > 65535)
        return false;
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &WebRemoteServer::acceptConnections);
    if (!server_->listen(configuredAddress(), quint16(port))) {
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
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

void WebRemoteServer::acceptConnections()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        // Kept as a child of the listener, so a stop closes it.
        socket->setParent(server_);
        if (server_->findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly).size() > kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A browser that never finishes its request does not keep its connection.
        QTimer::singleShot(kIdleMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void WebRemoteServer::readRequest(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("request", buffer);
        return;
    }
    socket->setProperty("request", QByteArray());
    socket->write(ProcessRequest(buffer.left(end)));
    socket->disconnectFromHost();
}

QByteArray WebRemoteServer::ProcessRequest(const QByteArray &request) const
{
    // "GET /path?query HTTP/1.1"; the method is not looked at.
    const QByteArray line
        = request.left(request.indexOf("\r\n") < 0 ? request.size() : request.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() < 2)
        return notFound();
    QByteArray target = parts[1];
    const int query = target.indexOf('?');
    if (query >= 0)
        target.truncate(query);
    const QString path = QString::fromLatin1(QByteArray::fromPercentEncoding(target));
    const QStringList segments
        = path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    if (segments.contains(QStringLiteral("..")))
        return notFound();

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
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return notFound();
    return response("200 OK", contentTypeFor(canonical), file.readAll(), 1440);
}

} // namespace quill

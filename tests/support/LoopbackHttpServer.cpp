/*
 * Serves prepared HTTP answers over loopback sockets, driven by Qt signals, so it needs a running
 * event loop. Each connection leads to serve, which gathers the request up to its blank line,
 * looks up the path and writes the head. The body is then held back, trickled by a timer,
 * generated or read from disk as the socket drains, or written at once. Progress is kept in
 * dynamic properties on the socket, so parallel connections do not disturb each other.
 */
#include "support/LoopbackHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Both the size of one refill and the backlog above which no refill is made, so a refill leaves at
// most two chunks queued.
constexpr qint64 kChunk = 64 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    // Loopback only: the tests never listen on any other address.
    EXPECT_TRUE(server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            // The socket goes once it is disconnected, and its children, the file and the trickle
            // timer, go with it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl LoopbackHttpServer::address() const
{
    // The server listens on port 0, which lets the system pick a free port, so the number must be
    // asked for.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    // A request may arrive in pieces, so the bytes so far are kept on the socket until the blank
    // line that ends the headers.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    // "GET /a%20b HTTP/1.1" gives the path "/a b", so answers must be registered under the decoded
    // form.
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = first.size() > 1 ? QUrl::fromPercentEncoding(first[1]) : QString();
    requested_ << path;
    const auto it = answers_.find(path);
    Answer a = it != answers_.end() ? it->second : Answer {404, "<html>Not Found</html>", {}, true, {}};
    // generatedBytes is a total that includes the body: a body of 100 bytes with generatedBytes
    // 1000 announces 1000 and leaves 900 of filler.
    qint64 length = std::max<qint64>(a.body.size(), a.generatedBytes);
    auto *file = new QFile(a.file, socket);
    if (!a.file.isEmpty()) {
        EXPECT_TRUE(file->open(QIODevice::ReadOnly)) << a.file.toStdString();
        length = file->size();
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    if (a.withLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n" + a.extraHeaders + "\r\n";
    socket->write(head);
    if (a.holdBody)
        return;
    if (a.trickleMs > 0) {
        // An empty body becomes one space, because trickle takes a remainder by the body's size.
        const QByteArray drip = a.body.isEmpty() ? QByteArray(" ") : a.body;
        trickle(socket, drip);
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, this, [this, socket, drip] { trickle(socket, drip); });
        timer->start(a.trickleMs);
        return;
    }
    if (a.generatedBytes > 0) {
        socket->write(a.body);
        socket->setProperty("generateLeft", a.generatedBytes - a.body.size());
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { generateMore(socket); });
        // The direct call queues the first filler; after that bytesWritten asks for more.
        generateMore(socket);
        return;
    }
    if (a.file.isEmpty()) {
        socket->write(a.body);
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("file", QVariant::fromValue<QObject *>(file));
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sendMore(socket); });
    sendMore(socket);
}

void LoopbackHttpServer::generateMore(QTcpSocket *socket)
{
    static const QByteArray filler = [] {
        QByteArray lines;
        while (lines.size() < kChunk)
            lines += "; filler of an oversized file\r\n";
        return lines.left(kChunk);
    }();
    const qint64 left = socket->property("generateLeft").toLongLong();
    // A closing socket still reports bytes written, and the state test keeps those late signals
    // from going any further.
    if (socket->bytesToWrite() > kChunk || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (left <= 0) {
        socket->setProperty("generateLeft", QVariant());
        socket->disconnectFromHost();
        return;
    }
    const qint64 n = std::min<qint64>(left, filler.size());
    socket->setProperty("generateLeft", left - n);
    socket->write(filler.constData(), n);
}

void LoopbackHttpServer::trickle(QTcpSocket *socket, const QByteArray &body)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Counts the bytes sent so far, so a body "ab" goes out as a, b, a, b.
    const qint64 sent = socket->property("trickled").toLongLong();
    socket->setProperty("trickled", sent + 1);
    socket->write(body.mid(qsizetype(sent % body.size()), 1));
}

void LoopbackHttpServer::sendMore(QTcpSocket *socket)
{
    auto *file = qobject_cast<QFile *>(socket->property("file").value<QObject *>());
    // The property is cleared at the end of the file, so later bytesWritten signals stop here.
    if (!file || socket->bytesToWrite() > kChunk)
        return;
    const QByteArray chunk = file->read(kChunk);
    if (chunk.isEmpty()) {
        socket->setProperty("file", QVariant());
        // Closes after the bytes still queued have been written, so the last chunk is not cut off.
        socket->disconnectFromHost();
        return;
    }
    socket->write(chunk);
}

} // namespace quill::test

#include "support/LoopbackHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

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
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl LoopbackHttpServer::address() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

void LoopbackHttpServer::serve(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = first.size() > 1 ? QUrl::fromPercentEncoding(first[1]) : QString();
    requested_ << path;
    const auto it = answers_.find(path);
    Answer a = it != answers_.end() ? it->second : Answer {404, "<html>Not Found</html>", {}, true, {}};
    qint64 length = a.body.size();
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
    if (a.file.isEmpty()) {
        socket->write(a.body);
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("file", QVariant::fromValue<QObject *>(file));
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { sendMore(socket); });
    sendMore(socket);
}

void LoopbackHttpServer::sendMore(QTcpSocket *socket)
{
    auto *file = qobject_cast<QFile *>(socket->property("file").value<QObject *>());
    if (!file || socket->bytesToWrite() > kChunk)
        return;
    const QByteArray chunk = file->read(kChunk);
    if (chunk.isEmpty()) {
        socket->setProperty("file", QVariant());
        socket->disconnectFromHost();
        return;
    }
    socket->write(chunk);
}

} // namespace quill::test

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <map>

class QTcpSocket;

namespace quill::test {

// A small HTTP/1.1 server on 127.0.0.1 for the tests of the update check: each path has an
// answer (status, body or a file streamed from disk, headers); any other path gets 404.
// Each request is answered once and the connection closed. A file is sent as the socket
// drains, so a large download costs the server no memory either; so is a generated body of
// any size. A body can also trickle, one byte at a time, or never come at all.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QString file; // streamed in place of body when set
        bool withLength = true; // a Content-Length header
        QByteArray extraHeaders; // "Name: value\r\n" lines
        // Past the body, this many bytes in all of filler made as the socket drains.
        qint64 generatedBytes = 0;
        // The body one byte each so many milliseconds, over and over, with no end.
        int trickleMs = 0;
        // Only the head: the body never comes and the connection stays open.
        bool holdBody = false;
    };

    LoopbackHttpServer();
    // "http://127.0.0.1:<port>"
    QUrl address() const;
    void answer(const QString &path, Answer a) { answers_[path] = std::move(a); }
    // The paths asked for, in order (percent-decoded).
    const QStringList &requested() const { return requested_; }

private:
    void serve(QTcpSocket *socket);
    void sendMore(QTcpSocket *socket);
    void generateMore(QTcpSocket *socket);
    void trickle(QTcpSocket *socket, const QByteArray &body);

    QTcpServer server_;
    std::map<QString, Answer> answers_;
    QStringList requested_;
};

} // namespace quill::test

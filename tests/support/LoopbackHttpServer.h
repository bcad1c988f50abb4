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
// drains, so a large download costs the server no memory either.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QString file; // streamed in place of body when set
        bool withLength = true; // a Content-Length header
        QByteArray extraHeaders; // "Name: value\r\n" lines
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

    QTcpServer server_;
    std::map<QString, Answer> answers_;
    QStringList requested_;
};

} // namespace quill::test

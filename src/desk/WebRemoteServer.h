#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace quill {

// What the web remote reads from one request's header (its bytes up to the empty line,
// which is not included). Pure, so that the fuzz target reads requests as the server does.
struct WebRequest {
    // A request line with a target whose path stays inside the root: no ".." segment.
    bool valid = false;
    // The path's segments, percent-decoded, split at '/' and '\', empty ones dropped.
    QStringList segments;
    // The browser asked for the connection to end after this answer: HTTP/1.0 unless it
    // asked to keep it, or "Connection: close".
    bool closeAfter = false;
};
WebRequest parseWebRequest(const QByteArray &header);

enum class RequestFraming {
    Complete, // request holds the first header, taken off the front of pending
    Incomplete, // pending holds no empty line yet and may grow
    TooLong, // pending holds kMaxRequestBytes or more without an empty line: drop the connection
};
// Cuts the first complete request header off the front of pending.
RequestFraming takeRequest(QByteArray &pending, QByteArray &request);

// The web remote's HTTP server: it listens on one port and answers each request with a
// file of its root folder (the program folder's Web): "/" and a folder give its
// "Index.htm", a path with a ".." segment, a missing file and anything else give
// "404 Not Found". Everything runs on the GUI thread, beside the output clock, so no
// event may hold it: requests are taken from a connection a few at a time and answered
// in order, files go out in chunks as the socket drains, and a connection can neither
// hoard memory nor a place among the connections. The remote's pages and buttons come
// with the desk's triggering.
class WebRemoteServer : public QObject {
    Q_OBJECT
public:
    // The most one request's header may take, up to and including its empty line; a
    // connection whose request grows beyond it is dropped.
    static constexpr int kMaxRequestBytes = 16 * 1024;
    // Connections at once. A new one beyond them takes the place of the one idle the
    // longest (one that has sent nothing before any other); it is refused only while
    // every connection is being answered.
    static constexpr int kMaxConnections = 32;
    // How long a connection may stay without progress: one that has sent nothing yet,
    // one waiting for its next request, and one in the middle of a request or an answer.
    static constexpr int kSilentMs = 2000;
    static constexpr int kKeepAliveMs = 2500;
    static constexpr int kIdleMs = 10000;
    // Files larger than this are answered "403 Forbidden" rather than sent.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    // A file goes out in chunks of kChunkBytes, topped up while less than kSendAheadBytes
    // wait in the socket; a connection holds at most kMaxQueuedAnswers answers at once.
    static constexpr qint64 kChunkBytes = 64 * 1024;
    static constexpr qint64 kSendAheadBytes = 256 * 1024;
    static constexpr int kMaxQueuedAnswers = 16;

    WebRemoteServer(QString rootFolder, QObject *parent = nullptr);
    ~WebRemoteServer() override;

    // Listens on port of the listen address; false when the port cannot be taken.
    bool StartServer(int32_t port);
    // Closes the listener and every connection.
    void StopServer();
    bool running() const;
    // The listening port, 0 when not running.
    int32_t getThePort() const;
    // The address a browser on the network reaches the desk by: the listen address, or
    // for a server that listens on every address the first IPv4 address of this computer
    // that is not the loopback.
    QString getTheIP() const;

    // The complete response to one complete request, the file read whole; the server
    // itself sends files in chunks instead.
    QByteArray ProcessRequest(const QByteArray &request) const;

    // Where servers listen. The program listens on every address of the computer; tests
    // and whatever else runs before the program sets it listen on 127.0.0.1 only.
    static void setListenAddress(const QHostAddress &address);
    static QHostAddress listenAddress();

private:
    class Connection;
    struct Answer;

    void acceptConnections();
    // The connection a newcomer may replace when the limit is reached, null when every
    // connection is busy answering.
    Connection *idlestConnection() const;
    void forget(Connection *connection);
    // The answer to one request: its header and either a short body or a file to stream.
    Answer answerTo(const WebRequest &request) const;

    QString root_;
    QTcpServer *server_ = nullptr;
    // In the order they were accepted.
    std::vector<Connection *> connections_;
    quint64 activityCount_ = 0;
};

} // namespace quill

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>

class QTcpServer;
class QTcpSocket;

namespace quill {

// The web remote's HTTP server: it listens on one port and answers each request with a
// file of its root folder (the program folder's Web): "/" and a folder give its
// "Index.htm", a path with a ".." segment, a missing file and anything else give
// "404 Not Found". Requests are read as they arrive on the GUI thread and never block;
// a request larger than kMaxRequestBytes, a connection beyond kMaxConnections and one
// that has not sent its whole request within kIdleMs are dropped. The remote's
// pages and buttons come with the desk's triggering.
class WebRemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 16 * 1024;
    // Connections at once, and how long one may take to send its request.
    static constexpr int kMaxConnections = 32;
    static constexpr int kIdleMs = 10000;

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

    // The complete response to one complete request.
    QByteArray ProcessRequest(const QByteArray &request) const;

    // Where servers listen. The program listens on every address of the computer; tests
    // and whatever else runs before the program sets it listen on 127.0.0.1 only.
    static void setListenAddress(const QHostAddress &address);
    static QHostAddress listenAddress();

private:
    void acceptConnections();
    void readRequest(QTcpSocket *socket);

    QString root_;
    QTcpServer *server_ = nullptr;
};

} // namespace quill

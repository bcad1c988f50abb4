#pragma once

#include "desk/model/WebAccess.h"
#include "desk/model/WebRemotePages.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace quill {

// What the web remote reads from one request's header (its bytes up to the empty line,
// which is not included). Pure, so that the fuzz target reads requests as the server does.
//
// The target is decoded whole ("+" a blank, "%XY" one byte) before it is split at its
// first "?", and its separators are made one kind; a path whose first element is "CGI"
// (any case) is a CGI request, every other one names a file under the root.
struct WebRequest {
    // The request line has a target (a line without a blank is answered "404 Not Found").
    bool hasTarget = false;
    // A static path that stays inside the root: no ".." element and no control character.
    bool valid = false;
    // The path's elements, split at '/' and '\', empty ones dropped.
    QStringList segments;
    // A CGI request, and its path with "/" separators ("/CGI/GETDATA.ASP").
    bool cgi = false;
    QString cgiUrl;
    // The query's name and value pairs, names in upper case, one pair a name (the last
    // value given wins), in the order the names first came.
    std::vector<std::pair<QString, QString>> query;
    // The value of a query name in any case; empty when the query does not have it.
    QString queryValue(const QString &name) const;
    // The browser asked for the connection to end after this answer: HTTP/1.0 unless it
    // asked to keep it, or "Connection: close".
    bool closeAfter = false;
    // "/CGI/BUTTONCLICK.ASP" in any spelling: a press.
    bool press = false;
    // The headers the access rules read, with how often each came; the value of a header
    // that came more than once is its last.
    QByteArray authorization;
    int authorizationCount = 0;
    QByteArray host;
    int hostCount = 0;
    // Every Origin and Referer value, in the order they came.
    std::vector<QByteArray> sources;
};
WebRequest parseWebRequest(const QByteArray &header);

// The decoding of a whole target: "+" becomes a blank, and each "%" with the two
// characters after it (fewer at the end) becomes the character whose code is the value of
// the leading hexadecimal digits among them (0 when the first is none). A "%" that comes
// of decoding stands as it is.
QString urlDecode(const QString &text);

enum class RequestFraming {
    Complete, // request holds the first header, taken off the front of pending
    Incomplete, // pending holds no empty line yet and may grow
    TooLong, // pending holds kMaxRequestBytes or more without an empty line: drop the connection
};
// Cuts the first complete request header off the front of pending.
RequestFraming takeRequest(QByteArray &pending, QByteArray &request);

// The web remote's HTTP server: it listens on one port and answers each request with a
// file of its root folder (the program folder's Web; "/" and a folder give its
// "Index.htm"), with the data reply of the published pages for "/CGI/GETDATA.ASP", with
// a press and then the data reply for "/CGI/BUTTONCLICK.ASP", or "404 Not Found".
// Everything runs on the GUI thread, beside the output clock, so no event may hold it:
// requests are taken from a connection a few at a time and answered in order, files go
// out in chunks as the socket drains, and a connection can neither hoard memory nor a
// place among the connections.
//
// Before any of that its access rules (webaccess::WebAccess) judge each request: one they
// refuse is answered "401 Unauthorized" (with the Basic challenge that makes a browser ask
// for the code), "403 Forbidden" or "429 Too Many Requests" and does nothing else. A
// request whose code is being checked waits, its connection open and the connection's
// later requests behind it, until the check on the worker thread has ended.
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

    // The realm of the Basic challenge: what a browser shows when it asks for the code.
    static constexpr const char *kRealm = "Quillmora";

    WebRemoteServer(QString rootFolder, QObject *parent = nullptr);
    ~WebRemoteServer() override;

    // The access rules the server follows; without, it is open to all. Shared, so that they
    // outlive a server that is stopped and started again.
    void setAccess(std::shared_ptr<webaccess::WebAccess> access);
    webaccess::WebAccess &access() { return *access_; }

    // Listens on port of address (the loopback unless told otherwise; beyond it only where
    // networkAddresses() allows, else on the loopback); false when the port cannot be taken.
    bool StartServer(int32_t port, const QHostAddress &address = QHostAddress(QHostAddress::LocalHost));
    // Closes the listener and every connection.
    void StopServer();
    bool running() const;
    // The listening port, 0 when not running.
    int32_t getThePort() const;
    // The address a browser on the network reaches the desk by: the listen address, or
    // for a server that listens on every address the first IPv4 address of this computer
    // that is not the loopback.
    QString getTheIP() const;

    // The complete response to one complete request from peer, the file read whole and a
    // new code checked on the calling thread; the server itself sends files in chunks and
    // checks codes on the worker instead.
    QByteArray ProcessRequest(const QByteArray &request, const QString &peer = QStringLiteral("127.0.0.1"));

    // What the remote publishes; the desk fills it and keeps its on states.
    webremote::PublishedPages &published() { return published_; }
    const webremote::PublishedPages &published() const { return published_; }
    // Raised while a button-click request is answered, with the query's PageID, ButtonID
    // and ButtonAction (empty when missing); the reply is made after it returns. An
    // exception it throws is answered with the internal-error object.
    std::function<void(const QString &pageId, const QString &buttonId, const QString &action)> ButtonPressed;

    // The server token of the "Server:" header.
    static constexpr const char *kServerToken = "Quillmora";

private:
    class Connection;
    struct Answer;

    void acceptConnections();
    // The connection a newcomer may replace when the limit is reached, null when every
    // connection is busy answering.
    Connection *idlestConnection() const;
    void forget(Connection *connection);
    // The answer to one request: its header and either a short body or a file to stream,
    // or one still waiting for the verdict on its code.
    Answer answerTo(const WebRequest &request, const QString &peer, webaccess::Standing &standing,
        const std::optional<webaccess::Digest> &awaited);
    Answer allowedAnswer(const WebRequest &request);
    // The connections whose request waited for a check try again.
    void resumeWaiting();
    Answer staticAnswer(const WebRequest &request) const;
    // The body of a CGI request (url with "/" separators).
    QByteArray handleCgiRequest(const WebRequest &request);

    QString root_;
    std::shared_ptr<webaccess::WebAccess> access_;
    webremote::PublishedPages published_;
    QTcpServer *server_ = nullptr;
    // In the order they were accepted.
    std::vector<Connection *> connections_;
    quint64 activityCount_ = 0;
};

} // namespace quill

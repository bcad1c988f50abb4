#pragma once

#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace quill {

class WebRemoteServer;
class frmSequenceShortcuts;
namespace webaccess {
class WebAccess;
}

// The desk's side of the web remote: its server started and stopped with the desk and the
// settings, the show's pages and buttons published, and a button pressed for a browser.
// The desk owns it for its whole life: the access rules and their lock-outs outlive any
// one server.
class DeskWebRemote {
public:
    explicit DeskWebRemote(frmSequenceShortcuts &desk);
    ~DeskWebRemote();
    DeskWebRemote(const DeskWebRemote &) = delete;
    DeskWebRemote &operator=(const DeskWebRemote &) = delete;

    // A port of 0 takes quillmora.ini [Webserver] "Port" (default "8080") when
    // [Webserver] "Enabled" is "True", else stays 0 and nothing starts. Otherwise a new
    // server serves the program folder's Web on that port (a running one is stopped).
    void StartServer(int32_t &port);
    void StopServer();
    // The address and port of the running server; empty and 0 when none runs.
    QString getIP() const;
    int32_t getPort() const;
    // 0 while quillmora.ini [Webserver] "Enabled" is off, else its "Port" ("8080" when it
    // is missing; a port the desk cannot use is said and "8080" taken).
    int32_t getWebServerMode() const;
    // The running server, null when none runs (tests read what it publishes).
    WebRemoteServer *webServer() const { return webServer_.get(); }
    // Who the remote lets in: one set of rules for the desk's whole life, so that its
    // lock-outs and its count of refused requests outlive a server switched off and on.
    webaccess::WebAccess &webAccess();
    // quillmora.ini [Webserver] "Access Code" and "View Code" become the rules; a value that
    // is no hash string keeps the remote closed and the status line says which code to set
    // again in Preferences (when the remote runs).
    void applyWebCodes();
    // Where the remote listens by [Webserver] "Listen": every address ("All", the default),
    // this computer only ("Local") or one IPv4 address of this computer. Anything else
    // gives this computer only; with report, the status line says so.
    QHostAddress webListenAddress(bool report) const;
    // Preferences: the code is hashed on the worker thread and stored under key ("Access
    // Code" or "View Code"), and a running remote follows it at once. done(error) runs on
    // the GUI thread afterwards, error empty when the code was stored; not at all when the
    // desk is gone by then.
    void setWebCode(const QString &key, const QString &code, std::function<void(const QString &error)> done);
    // The key is removed; a running remote follows at once. False (with the reason said)
    // when quillmora.ini could not be written.
    bool clearWebCode(const QString &key);
    // Stops a running remote and starts it again on its port, so that a new "Listen" holds
    // at once.
    void restartServer();
    // The remote's lists of pages and buttons are rebuilt with the triggering.
    void updateWebInterface();
    // A press from a browser: only a page and a button the desk shows are pressed, and
    // never the "Add New Page" tab, whose click would ask the operator for a name; what
    // is refused throws, and the browser gets the error object.
    void webButtonPressed(const QString &pageId, const QString &buttonId, const QString &action);
    // Shows the page (a tab index) and clicks the button with the left button at 0, 0.
    void pressButtonOnPage(int16_t button, int16_t page);
    // The published on state of a button of the current page follows its state text.
    void setWebButtonState(int32_t index, const QString &state);

private:
    frmSequenceShortcuts &desk_;
    std::unique_ptr<WebRemoteServer> webServer_;
    std::shared_ptr<webaccess::WebAccess> webAccess_;
};

} // namespace quill

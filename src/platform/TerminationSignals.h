#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace quill {

// The computer's requests to end the program: SIGTERM (a shutdown, a logout, a kill),
// SIGHUP (the terminal it was started from closed) and SIGINT (Ctrl+C there). Without this
// each of them ended the desk on the spot, and the values written behind, the live
// masters' settings and the last levels went with it.
//
// A signal handler may do almost nothing, so it only writes a byte to a socket pair; the
// request runs in the event loop of the thread that made this watcher, as any other event.
// The handler resets itself (SA_RESETHAND): a second request, should the orderly end
// hang, ends the program at once as before.
//
// A signal ignored when the watcher comes (the desk started with nohup, say) stays
// ignored. One watcher at a time; its end puts back the handlers it replaced.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onRequest, QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Whether a request came, also one that came before an event loop ran to hand it on.
    static bool requested();

private:
    void readRequests();

    std::function<void()> onRequest_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quill

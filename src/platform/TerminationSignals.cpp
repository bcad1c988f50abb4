/*
 * Turns termination signals into a callback in the Qt event loop. The handler sets a flag and
 * writes a byte to one end of a socket pair; a notifier on the other end wakes the watcher, which
 * empties the socket and calls onRequest_. A handler gets no object passed to it, so the sockets,
 * the flag and the replaced handlers are shared by the whole process, and watching lets one
 * watcher at a time use them.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace quill {
namespace {

constexpr std::array kSignals {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read by the watcher's thread.
int wakeWrite = -1;
int wakeRead = -1;
volatile std::sig_atomic_t requestSeen = 0;
std::array<struct sigaction, kSignals.size()> replaced {};
std::array<bool, kSignals.size()> handled {};
std::atomic<bool> watching {false};

extern "C" void onTerminationSignal(int)
{
    // write may change errno, which the code interrupted by the signal may be about to read.
    const int savedErrno = errno;
    requestSeen = 1;
    const char byte = 1;
    // A full socket already holds a request; nothing more to say.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onRequest, QObject *parent)
    : QObject(parent)
    , onRequest_(std::move(onRequest))
{
    // A second watcher stops here without a notifier, by which its destructor knows to leave the
    // first one's handlers and sockets alone.
    if (watching.exchange(true))
        return;
    requestSeen = 0;
    std::array<int, 2> pair {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair.data()) != 0) {
        watching = false;
        return;
    }
    wakeWrite = pair[0];
    wakeRead = pair[1];
    notifier_ = std::make_unique<QSocketNotifier>(wakeRead, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readRequests);

    struct sigaction action { };
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        // A signal the desk was started to ignore stays ignored: "nohup quillmora" keeps the
        // desk running when its terminal closes.
        handled[i]
            = ::sigaction(kSignals[i], nullptr, &replaced[i]) == 0 && replaced[i].sa_handler != SIG_IGN;
        if (handled[i])
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    // The old handlers return before the sockets close, so that a late signal does not write to a
    // closed descriptor.
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (handled[i])
            ::sigaction(kSignals[i], &replaced[i], nullptr);
    notifier_.reset();
    ::close(wakeWrite);
    ::close(wakeRead);
    wakeWrite = wakeRead = -1;
    watching = false;
}

bool TerminationSignals::requested()
{
    // Stays true after the watcher is gone, until the next one starts watching.
    return requestSeen != 0;
}

void TerminationSignals::readRequests()
{
    std::array<char, 16> bytes {};
    bool any = false;
    // The socket does not block, so the read fails once it is empty and ends the loop. Two signals
    // waiting together make one call of onRequest_.
    while (::read(wakeRead, bytes.data(), bytes.size()) > 0)
        any = true;
    if (any && onRequest_)
        onRequest_();
}

} // namespace quill

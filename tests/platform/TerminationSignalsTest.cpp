#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

using namespace quill;

namespace {

// The handler the signal has now.
void (*handlerOf(int signal))(int)
{
    struct sigaction now { };
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// Runs the event loop until the request leaves it, or a guard after 10 s.
int loopUntilLeft()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(10000);
    return QCoreApplication::exec();
}

} // namespace

// Each request reaches the event loop once, not inside the signal; the handler is then the
// system's again, so a second request while the orderly end hangs ends the program at once;
// the watcher's end puts back what was there before it.
TEST(TerminationSignals, EachRequestReachesTheLoopOnceAndASecondOneIsTheSystemsAgain)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const auto before = std::signal(signal, SIG_DFL);
        {
            int requests = 0;
            TerminationSignals watcher([&requests] {
                ++requests;
                QCoreApplication::exit(7);
            });
            EXPECT_FALSE(TerminationSignals::requested());
            ASSERT_NE(handlerOf(signal), SIG_DFL) << "raising it now would end the test";
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_TRUE(TerminationSignals::requested()) << "seen before any loop runs";
            EXPECT_EQ(requests, 0) << "nothing runs inside the handler";
            EXPECT_EQ(handlerOf(signal), SIG_DFL);
            EXPECT_EQ(loopUntilLeft(), 7);
            EXPECT_EQ(requests, 1);
        }
        EXPECT_EQ(handlerOf(signal), SIG_DFL) << "the handler from before the watcher is back";
        std::signal(signal, before);
    }
}

// Started with nohup, the desk must outlive its terminal: a hang-up it was told to ignore
// stays ignored, and the watcher's end leaves it so.
TEST(TerminationSignals, ASignalTheDeskWasStartedToIgnoreStaysIgnored)
{
    const auto before = std::signal(SIGHUP, SIG_IGN);
    {
        int requests = 0;
        TerminationSignals watcher([&requests] { ++requests; });
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(TerminationSignals::requested());
        EXPECT_EQ(requests, 0);
        EXPECT_NE(handlerOf(SIGTERM), SIG_DFL) << "the others are still watched";
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, before);
}

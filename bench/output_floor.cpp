// The machine's floor for tools/measure-run --mode floor: the least any sender of the desk's
// output can do on this machine at this moment. One thread sends U universes of the fade the
// measured show plays (every channel between 0 and 255 in a loop, odd channels up while even
// ones go down, each way in the fade time) as Art-Net to 127.0.0.1, through the desk's own
// Art-Net output (the same packets, one sendmmsg a tick for all universes), at the absolute
// instants of the tick, sleeping as the desk's output sender sleeps: timer slack of 1 ns, a
// real-time priority where the system grants one, a timed wait on the steady clock. There
// is nothing else: no event loop, no window, no engine; what its frames show late or its
// CPU costs is the machine's, not the desk's. It runs until SIGTERM or SIGINT.
//
// --woken-loop adds the least a desk whose engines tick on its GUI thread must add to that:
// the sending thread moves to a thread of its own, named as the desk's is, and wakes the main
// thread's Qt event loop after each instant through an eventfd and a socket notifier, as the
// desk's sender asks its GUI thread for the next tick. The loop only takes the wake and waits
// again: what it costs is the wake alone.
//
//   output_floor [--universes N] [--tick MS] [--fade SECONDS] [--no-realtime] [--woken-loop]
#include "platform/UdpArtNetOutput.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The desk's output sender's priority: above every ordinary thread, below the system's own.
constexpr int kRealTimePriority = 10;

volatile std::sig_atomic_t gStop = 0;

void stopAtNextInstant(int)
{
    gStop = 1;
}

// The level of the channels that rise in the first half of the loop, at instant n: a
// triangle of stepTicks instants each way, so that two instants in a row never carry the
// same level (the turn is one instant at the top, one at the bottom).
int32_t fadeLevel(int64_t n, int64_t stepTicks)
{
    const int64_t k = n % (2 * stepTicks);
    const int64_t up = k <= stepTicks ? k : 2 * stepTicks - k;
    return int32_t((255 * up + stepTicks / 2) / stepTicks);
}

} // namespace

int main(int argc, char **argv)
{
    int universes = 16;
    int tickMs = 25;
    double fadeSeconds = 2.0;
    bool realTime = true;
    bool wokenLoop = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-realtime") == 0) {
            realTime = false;
            continue;
        }
        if (std::strcmp(argv[i], "--woken-loop") == 0) {
            wokenLoop = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "output_floor: %s needs a value\n", argv[i]);
            return 2;
        }
        if (std::strcmp(argv[i], "--universes") == 0)
            universes = std::clamp(std::atoi(argv[i + 1]), 1, int(quill::kArtNetMaxUniverses));
        else if (std::strcmp(argv[i], "--tick") == 0)
            tickMs = std::clamp(std::atoi(argv[i + 1]), 1, 99);
        else if (std::strcmp(argv[i], "--fade") == 0)
            fadeSeconds = std::clamp(std::atof(argv[i + 1]), 0.1, 60.0);
        else {
            std::fprintf(stderr,
                "usage: output_floor [--universes N] [--tick MS] [--fade SECONDS] [--no-realtime] "
                "[--woken-loop]\n");
            return 2;
        }
        ++i;
    }

    quill::UdpArtNetOutput out;
    out.setKeepAliveMs(quill::kArtNetKeepAliveMs);
    if (!quill::artNetInitSucceeded(out.ArtNetInit(QStringLiteral("127.0.0.1")))) {
        std::fprintf(stderr, "output_floor: no socket for Art-Net\n");
        return 1;
    }
    out.ArtNetSetTxPipeUniverse(0, 0);
    out.ArtNetClearDataBuffer(0);

    std::signal(SIGTERM, stopAtNextInstant);
    std::signal(SIGINT, stopAtNextInstant);

    const int32_t slotCount = universes * quill::kArtNetUniverseSlots;
    const int64_t stepTicks = std::max<int64_t>(1, std::llround(fadeSeconds * 1000.0 / tickMs));
    const auto sendAtInstants = [&](auto afterInstant) {
        (void)prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        bool granted = false;
        if (realTime) {
            sched_param param {};
            param.sched_priority = kRealTimePriority;
            granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        }
        std::printf("output_floor: %d universes, a 2-step fade of %lld ticks, tick %d ms, Art-Net to "
                    "127.0.0.1%s%s\n",
            universes, static_cast<long long>(stepTicks), tickMs, granted ? ", real-time" : "",
            wokenLoop ? ", waking an event loop each instant" : "");
        std::fflush(stdout);

        std::vector<int32_t> levels(size_t(slotCount), 0);
        using Clock = std::chrono::steady_clock;
        const auto interval = std::chrono::milliseconds(tickMs);
        // A condition variable nobody notifies: the wait is the one the desk's sender makes.
        std::mutex mutex;
        std::condition_variable never;
        std::unique_lock lock(mutex);
        const auto start = Clock::now();
        auto next = start;
        while (!gStop) {
            next += interval;
            never.wait_until(lock, next, [] { return gStop != 0; });
            if (gStop)
                break;
            const auto now = Clock::now();
            // Woken over a whole interval late, the instants start again from now, as the
            // desk's do; the fade goes on from where the clock stands.
            if (now - next > interval)
                next = now;
            const int32_t level = fadeLevel((next - start) / interval, stepTicks);
            for (int32_t s = 0; s < slotCount; ++s)
                levels[size_t(s)] = (s & 1) == 0 ? level : 255 - level;
            out.ArtNetSetTxDataRange(0, levels.data(), slotCount);
            out.ArtNetReadWrite(-1);
            afterInstant();
        }
    };

    if (!wokenLoop) {
        sendAtInstants([] {});
        out.ArtNetEnd();
        return 0;
    }

    QCoreApplication app(argc, argv);
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        std::fprintf(stderr, "output_floor: no eventfd for the loop's wakes\n");
        return 1;
    }
    QSocketNotifier woken(wake, QSocketNotifier::Read);
    QObject::connect(&woken, &QSocketNotifier::activated, &app, [wake] {
        uint64_t count = 0;
        (void)::read(wake, &count, sizeof count);
    });
    std::thread sender([&] {
        pthread_setname_np(pthread_self(), "output sender");
        sendAtInstants([wake] {
            const uint64_t one = 1;
            (void)::write(wake, &one, sizeof one);
        });
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    sender.join();
    ::close(wake);
    out.ArtNetEnd();
    return 0;
}

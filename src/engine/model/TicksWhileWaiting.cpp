#include "engine/model/TicksWhileWaiting.h"

#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "engine/model/OutputClock.h"
#include "engine/model/TicksFirst.h"

#include <QScopeGuard>
#include <QThread>
#include <chrono>
#include <future>
#include <thread>

namespace quill {

void waitTicking(const std::function<void()> &work)
{
    OutputClock *clock = TicksFirst::followed();
    if (!clock || clock->thread() != QThread::currentThread() || clock->inTick()) {
        work();
        return;
    }
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    // Joined however the wait ends: a thread left running would end the desk.
    const auto joined = qScopeGuard([&worker] { worker.join(); });
    // Looked at every millisecond: the sender sends a tick's levels at the instant after it
    // asked, so a request answered a millisecond late still leaves on time; while the sender
    // rests (a slow fade whose levels change every few ticks) the clock's own timer ticks.
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        clock->tickInWait();
    done.get();
}

bool writeAtomicallyTicking(const QString &path, const QByteArray &bytes, QString *error)
{
    // A write behind of the same file lands first, as the file edge lands it on the GUI
    // thread; off that thread it would not, and the two writes could cross.
    flushPendingWrites(paths::resolve(path));
    bool written = false;
    waitTicking([&] { written = safefile::writeAtomically(path, bytes, error); });
    return written;
}

} // namespace quill

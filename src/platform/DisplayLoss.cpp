#include "platform/DisplayLoss.h"

#include "platform/model/DialogService.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace quill {

struct DisplayLossWatch {
    static void end(DisplayLossEnd &w)
    {
        if (w.end_)
            w.end_();
    }
};

namespace {

// Read by every thread that logs.
std::atomic<QtMessageHandler> replaced {nullptr};
std::atomic<DisplayLossEnd *> watch {nullptr};
std::atomic<bool> lossSeen {false};

void armTheWatchdog()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(DisplayLossEnd::kWatchdogMs));
        std::fputs("Quillmora: the end without a display hung; the desk ends now.\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }).detach();
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (const QtMessageHandler next = replaced.load())
        next(type, context, message);
    if (type != QtWarningMsg || !DisplayLossEnd::isLossMessage(message))
        return;
    // The end runs the desk's GUI-thread code; the platform warns there, inside its dispatch.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || lossSeen.exchange(true))
        return;
    armTheWatchdog();
    std::fputs("Quillmora: the display is gone; the desk ends in order.\n", stderr);
    std::fflush(stderr);
    // Kept, never destroyed: a box of it may be waiting further up this stack.
    static std::unique_ptr<DialogService> offTheScreen;
    offTheScreen = takeDialogServiceOffTheScreen();
    if (DisplayLossEnd *w = watch.load())
        DisplayLossWatch::end(*w);
    // Not back to the platform's exit(1): it runs the destructors of the program's statics
    // while other threads still draw through them (the 3-D view's worker, the pool's fills),
    // and crashed there. What they would have kept, the end kept itself.
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

DisplayLossEnd::DisplayLossEnd(std::function<void()> end)
    : end_(std::move(end))
{
    DisplayLossEnd *none = nullptr;
    if (!watch.compare_exchange_strong(none, this))
        return;
    watching_ = true;
    replaced = qInstallMessageHandler(&onMessage);
}

DisplayLossEnd::~DisplayLossEnd()
{
    if (!watching_)
        return;
    qInstallMessageHandler(replaced.exchange(nullptr));
    watch = nullptr;
}

bool DisplayLossEnd::isLossMessage(const QString &message)
{
    // Qt 6's xcb: "The X11 connection broke (error N). Did the X11 server die?" (later:
    // "The X11 connection broke: REASON (code N)"); its Wayland: "The Wayland connection
    // broke. Did the Wayland compositor die?".
    return message.startsWith(u"The X11 connection broke")
        || message.startsWith(u"The Wayland connection broke");
}

} // namespace quill

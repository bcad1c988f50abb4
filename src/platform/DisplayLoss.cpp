#include "platform/DisplayLoss.h"

#include "platform/model/DialogService.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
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

bool onTheGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Never returns. The end runs the desk's GUI-thread code; both platforms say so there,
// inside their dispatch.
[[noreturn]] void endWithoutTheDisplay()
{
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

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (const QtMessageHandler next = replaced.load())
        next(type, context, message);
    if (type == QtWarningMsg && DisplayLossEnd::isLossMessage(message) && onTheGuiThread()
        && !lossSeen.exchange(true))
        endWithoutTheDisplay();
}

// Xlib's own handler of a broken connection, where Xlib is in the process: the GTK platform
// theme (the desktop's look on GNOME and its kin, which Debian's Qt brings along) opens a
// connection of its own through it for its native dialogs, and that one often hears of the
// end first. Its handler, GDK's, ends the program there and then (_exit), so the desk's
// end must come before it. Looked up at run time: the desk does not link Xlib, and with
// neither Xlib nor its handler in the process there is nothing to take over.
using XlibIoErrorHandler = int (*)(void *display);
using SetXlibIoErrorHandler = XlibIoErrorHandler (*)(XlibIoErrorHandler);
void *xlib = nullptr;
SetXlibIoErrorHandler setXlibHandler = nullptr;
XlibIoErrorHandler replacedXlibHandler = nullptr;

extern "C" int onXlibIoError(void *display)
{
    if (onTheGuiThread() && !lossSeen.exchange(true))
        endWithoutTheDisplay();
    // Another thread, or the end itself heard it again: as Xlib would have it, at once.
    if (replacedXlibHandler)
        return replacedXlibHandler(display);
    std::_Exit(1);
}

void takeOverXlibsHandler()
{
    xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    setXlibHandler = reinterpret_cast<SetXlibIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    if (setXlibHandler)
        replacedXlibHandler = setXlibHandler(&onXlibIoError);
}

void giveBackXlibsHandler()
{
    if (setXlibHandler)
        setXlibHandler(replacedXlibHandler);
    if (xlib)
        ::dlclose(xlib);
    xlib = nullptr;
    setXlibHandler = nullptr;
    replacedXlibHandler = nullptr;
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
    takeOverXlibsHandler();
}

DisplayLossEnd::~DisplayLossEnd()
{
    if (!watching_)
        return;
    giveBackXlibsHandler();
    qInstallMessageHandler(replaced.exchange(nullptr));
    watch = nullptr;
}

bool DisplayLossEnd::displayGone()
{
    return lossSeen.load();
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

#include "platform/TopLevelPlacement.h"

#include "platform/DeskMonitors.h"
#include "platform/model/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace quill {
namespace {

// Set while a shown window waits for the window manager's frame: the first move after the
// show (the window manager's, when it frames the window) corrects a place that the frame,
// now known, pushes off the work area. Later moves and every resize are the operator's or
// the desk's own and are left as they are.
constexpr const char *kAwaitingFrame = "quillAwaitingFrame";
// Set from the show of a dialog nobody placed until it is on the screen: a dialog sizes
// itself to its text while it is being shown (a message box), after the centring here, and
// is centred again for its own size.
constexpr const char *kCentring = "quillCentring";

std::optional<QMargins> &standIn()
{
    static std::optional<QMargins> frame;
    return frame;
}

bool framedByTheWindowManager(const QWidget &w)
{
    const Qt::WindowFlags flags = w.windowFlags();
    return !(flags & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        && w.windowType() != Qt::SplashScreen;
}

// The margins a shown window's frame has now; empty when the window manager has not framed
// it (yet).
QMargins seenFrame(const QWidget &w)
{
    const QRect inside = w.geometry();
    const QRect outside = w.frameGeometry();
    return {inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
        outside.bottom() - inside.bottom()};
}

bool placedByTheRule(const QWidget &w)
{
    if (!w.isWindow() || w.testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    switch (w.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        break;
    }
    return !(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Where a window goes that nobody placed: centred over the window it belongs to, or over its
// screen's work area. (The show event comes here before a dialog's own centring, which a
// place set here would skip: a dialog is centred here as it would centre itself.)
QRect unplacedPlace(const QWidget &w)
{
    const QRect inside = w.geometry();
    QRect over;
    if (const QWidget *parent = w.parentWidget(); parent && parent->window()->isVisible())
        over = parent->window()->frameGeometry();
    else
        over = primaryWorkArea();
    if (over.isEmpty())
        return inside;
    QRect centred(QPoint(0, 0), inside.size());
    centred.moveCenter(over.center());
    return centred;
}

class Placer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Hide && type != QEvent::Resize)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow())
            return false;
        switch (type) {
        case QEvent::Show:
            if (placedByTheRule(*w)) {
                const bool unplacedDialog = !w->testAttribute(Qt::WA_Moved) && qobject_cast<QDialog *>(w);
                placeTopLevelWindow(*w);
                w->setProperty(kAwaitingFrame, true);
                w->setProperty(kCentring, unplacedDialog ? QVariant(true) : QVariant());
            }
            break;
        case QEvent::Hide:
            w->setProperty(kAwaitingFrame, QVariant());
            w->setProperty(kCentring, QVariant());
            break;
        case QEvent::Resize:
            centreAgain(*w);
            break;
        default:
            correctOnceFramed(*w);
            break;
        }
        return false;
    }

private:
    static void centreAgain(QWidget &w)
    {
        if (!w.property(kCentring).toBool())
            return;
        const QWindow *handle = w.windowHandle();
        if (handle && handle->isExposed()) {
            w.setProperty(kCentring, QVariant());
            return;
        }
        const QMargins frame = frameMarginsFor(w);
        const QRect wanted = unplacedPlace(w);
        const QRect place
            = placeInsideWorkArea(wanted, workAreaFor(wanted.marginsAdded(frame)), frame, w.minimumSize());
        if (place != w.geometry())
            w.setGeometry(place);
    }

    static void correctOnceFramed(QWidget &w)
    {
        if (!w.property(kAwaitingFrame).toBool() || !w.isVisible())
            return;
        if (standIn() || !framedByTheWindowManager(w))
            return;
        const QMargins frame = seenFrame(w);
        if (frame.isNull())
            return;
        w.setProperty(kAwaitingFrame, QVariant());
        if (!placedByTheRule(w))
            return;
        const QRect work = workAreaFor(w.frameGeometry());
        if (!frameInsideWorkArea(w.geometry(), work, frame))
            w.setGeometry(placeInsideWorkArea(w.geometry(), work, frame, w.minimumSize()));
    }
};

} // namespace

void setStandInFrame(std::optional<QMargins> frame)
{
    standIn() = frame;
}

std::optional<QMargins> standInFrame()
{
    return standIn();
}

QMargins frameMarginsFor(const QWidget &window)
{
    if (!framedByTheWindowManager(window))
        return {};
    if (standIn())
        return *standIn();
    if (window.isVisible()) {
        const QMargins own = seenFrame(window);
        if (!own.isNull())
            return own;
    }
    // The window manager frames the desk's windows alike: one it framed already tells the
    // frame of one it is about to frame. A window of normal state tells it best; a maximised
    // one may have lost its borders.
    std::optional<QMargins> maximised;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows) {
        if (w == &window || !w->isVisible() || !framedByTheWindowManager(*w))
            continue;
        if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog && w->windowType() != Qt::Tool)
            continue;
        const QMargins seen = seenFrame(*w);
        if (seen.isNull())
            continue;
        if (!(w->windowState() & Qt::WindowMaximized))
            return seen;
        if (!maximised)
            maximised = seen;
    }
    return maximised.value_or(kCommonFrame);
}

QRect workAreaFor(const QRect &place)
{
    return workAreaOfMonitorUnder(place);
}

void placeTopLevelWindow(QWidget &window)
{
    if (!placedByTheRule(window))
        return;
    const QRect wanted = window.testAttribute(Qt::WA_Moved) ? window.geometry() : unplacedPlace(window);
    const QMargins frame = frameMarginsFor(window);
    const QRect work = workAreaFor(wanted.marginsAdded(frame));
    const QRect place = placeInsideWorkArea(wanted, work, frame, window.minimumSize());
    if (place != window.geometry() || !window.testAttribute(Qt::WA_Moved))
        window.setGeometry(place);
}

void keepTopLevelWindowsOnScreen()
{
    static Placer *placer = nullptr;
    // Only a GUI application has windows to place (qApp would cast a plain core
    // application to one it is not).
    QCoreApplication *app = QCoreApplication::instance();
    if (placer || !qobject_cast<QGuiApplication *>(app))
        return;
    placer = new Placer(app);
    app->installEventFilter(placer);
}

} // namespace quill

#include "show/WindowPlacement.h"

#include "engine/frmPlayBackManager.h"
#include "platform/DeskMonitors.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace quill {
namespace {

// What of a window must stay on a monitor for the operator to grab and move it back: its
// title bar's height and a good part of its width.
constexpr int kGrabbableWidth = 100;
constexpr int kGrabbableHeight = 30;

// The main window when it exists; none is made here.
frmPlayBackManager *mainWindowIfAny(const QWidget &window)
{
    for (QWidget *w = window.parentWidget(); w; w = w->parentWidget()) {
        if (auto *manager = qobject_cast<frmPlayBackManager *>(w))
            return manager;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *manager = qobject_cast<frmPlayBackManager *>(w))
            return manager;
    }
    return nullptr;
}

// The work area of the monitor a rect mostly lies on; the primary monitor's when it lies on
// none.
QRect monitorOf(const QRect &place)
{
    return workAreaOfMonitorUnder(place);
}

// A workspace that shrinks for a moment (a start under load, before the window manager's
// maximise arrives) would leave every window it pushed inward where the push put it. So the
// keeper remembers each window's place from before the push and gives it back as the room
// grows again, unless the window was moved or sized since: then its new place is its own.
class HostedWindowsKeeper : public QObject {
public:
    explicit HostedWindowsKeeper(QMdiArea &area)
        : QObject(&area)
        , area_(area)
    {
        area.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == area_.viewport())
            keepInside(QRect(QPoint(0, 0), area_.viewport()->size()));
        return false;
    }

private:
    struct Pushed {
        QPointer<QMdiSubWindow> frame;
        QRect wanted; // where it stood before the room pushed it
        QRect given; // where the push put it
    };

    void keepInside(const QRect &room)
    {
        std::erase_if(pushed_, [](const Pushed &p) { return p.frame.isNull(); });
        const QList<QMdiSubWindow *> frames = area_.subWindowList();
        for (QMdiSubWindow *frame : frames) {
            auto it = std::find_if(
                pushed_.begin(), pushed_.end(), [frame](const Pushed &p) { return p.frame == frame; });
            if (it != pushed_.end() && (frame->isMaximized() || frame->geometry() != it->given)) {
                pushed_.erase(it);
                it = pushed_.end();
            }
            if (frame->isMaximized())
                continue;
            const QRect wanted = it != pushed_.end() ? it->wanted : frame->geometry();
            if (room.contains(wanted)) {
                if (it != pushed_.end()) {
                    frame->setGeometry(wanted);
                    pushed_.erase(it);
                }
                continue;
            }
            const QRect given = fitInto(wanted, room);
            if (given != frame->geometry())
                frame->setGeometry(given);
            if (it != pushed_.end())
                it->given = frame->geometry();
            else
                pushed_.push_back({frame, wanted, frame->geometry()});
        }
    }

    QMdiArea &area_;
    std::vector<Pushed> pushed_;
};

} // namespace

void keepHostedWindowsInside(QMdiArea &area)
{
    new HostedWindowsKeeper(area);
}

QList<QRect> deskMonitors()
{
    QList<QRect> out;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    // The list is kept while the loop runs: a range over a member of the temporary would
    // read the list after it was gone.
    const clsMonitors list = deskMonitorList();
    for (const clsMonitor &m : list.Monitors())
        out << m.work();
    return out;
}

QRect fitInto(const QRect &wanted, const QRect &room)
{
    if (room.isEmpty())
        return wanted;
    const int width = std::clamp(wanted.width(), 1, room.width());
    const int height = std::clamp(wanted.height(), 1, room.height());
    const int left = std::clamp(wanted.x(), room.left(), room.left() + room.width() - width);
    const int top = std::clamp(wanted.y(), room.top(), room.top() + room.height() - height);
    return {left, top, width, height};
}

bool reachableOnAMonitor(const QRect &place)
{
    for (const QRect &m : deskMonitors()) {
        const QRect common = m.intersected(place);
        if (common.width() >= std::min(kGrabbableWidth, place.width())
            && common.height() >= std::min(kGrabbableHeight, place.height()))
            return true;
    }
    return false;
}

void placeOnScreen(QWidget &window, QRect wanted)
{
    frmPlayBackManager *manager = mainWindowIfAny(window);
    auto *frame = qobject_cast<QMdiSubWindow *>(window.parentWidget());
    if (frame && manager && frame->mdiArea() == manager->workspace()) {
        // Hosted: the work area starts below the top bar, while stored places count from
        // the main window's top.
        // The work area takes its size from the main window's layout, which may not have run
        // since the window was last resized.
        if (manager->isVisible() && manager->layout())
            manager->layout()->activate();
        QWidget *area = manager->workspace()->viewport();
        const QPoint origin = area->mapTo(manager, QPoint(0, 0));
        wanted.translate(-origin);
        QRect room(QPoint(0, 0), area->size());
        // A main window not shown yet has no work area to speak of; the monitor is the room
        // it will have.
        if (!manager->isVisible()) {
            const QRect monitor = monitorOf(manager->geometry());
            room = QRect(QPoint(0, 0), monitor.size() - QSize(origin.x(), origin.y()));
        }
        frame->setGeometry(fitInto(wanted, room));
        return;
    }
    QWidget &target = frame ? static_cast<QWidget &>(*frame) : window;
    if (target.isWindow() && manager && manager != &target)
        wanted.translate(manager->mapToGlobal(QPoint(0, 0)));
    if (target.isWindow()) {
        // The window manager's frame lies outside the geometry set here: the frame must fit,
        // by the rule every top-level window is shown by.
        const QMargins frame = frameMarginsFor(target);
        target.setGeometry(
            placeInsideWorkArea(wanted, monitorOf(wanted.marginsAdded(frame)), frame, target.minimumSize()));
        return;
    }
    target.setGeometry(fitInto(wanted, monitorOf(wanted)));
}

namespace {

class StaysOpen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void refuseClose(QWidget &frame)
{
    frame.installEventFilter(new StaysOpen(&frame));
}

} // namespace quill

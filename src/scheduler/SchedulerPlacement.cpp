/*
 * Works out where a window stands on the screen, and moves the scheduler below a panel when the
 * two overlap. The panel's rectangle must be in global pixels, as screenFrameOf returns it.
 */
#include "scheduler/SchedulerPlacement.h"

#include "platform/TopLevelPlacement.h"
#include "platform/model/Twips.h"
#include "scheduler/Scheduler.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>

namespace quill {

QRect screenFrameOf(const QWidget &window)
{
    const QWidget *frame
        = qobject_cast<const QMdiSubWindow *>(window.parentWidget()) ? window.parentWidget() : &window;
    const QRect place = frame->frameGeometry();
    if (const QWidget *parent = frame->parentWidget())
        return {parent->mapToGlobal(place.topLeft()), place.size()};
    return place;
}

void keepSchedulerClearOfPanel(QWidget &scheduler, const QRect &panelFrame)
{
    // The window manager's frame counts: its title bar must not come down over the panel.
    const QMargins frame = frameMarginsFor(scheduler);
    const QRect outer = scheduler.geometry().marginsAdded(frame);
    if (panelFrame.isEmpty() || !outer.intersects(panelFrame))
        return;
    const QRect work = workAreaFor(outer);
    // The new geometry excludes the window's frame, so the title bar's height is added: a panel
    // whose bottom pixel is 499 and a 30 pixel title bar give 530.
    const int top = panelFrame.bottom() + 1 + frame.top();
    const int room = work.bottom() + 1 - frame.bottom() - top;
    if (room < twips::toPixelsRounded(Scheduler::kDesignHeight) / 2)
        return;
    scheduler.setGeometry(scheduler.x(), top, scheduler.width(), std::min(scheduler.height(), room));
    placeTopLevelWindow(scheduler);
}

} // namespace quill

#include "scheduler/SchedulerPlacement.h"

#include "platform/TopLevelPlacement.h"
#include "platform/model/Twips.h"
#include "scheduler/Scheduler.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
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
    const QRect frame = screenFrameOf(scheduler);
    if (panelFrame.isEmpty() || !frame.intersects(panelFrame))
        return;
    const QScreen *screen = scheduler.screen() ? scheduler.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const int top = panelFrame.bottom() + 1;
    const int frameExtra = frame.height() - scheduler.height();
    const int room = work.bottom() + 1 - top - frameExtra;
    if (room < twips::toPixelsRounded(Scheduler::kDesignHeight) / 2)
        return;
    scheduler.resize(scheduler.width(), std::min(scheduler.height(), room));
    scheduler.move(scheduler.x(), top);
    placeTopLevelWindow(scheduler);
}

} // namespace quill

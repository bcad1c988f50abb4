/*
 * Keeps one drag service in a slot that dragStart() and installDragStart() share, built on the
 * factory of the service that finds no target.
 */
#include "platform/DragStart.h"

#include "platform/model/ServiceSlot.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace quill {
namespace {

class NullDragStart final : public DragStart {
public:
    Qt::DropAction start(QWidget *, std::unique_ptr<QMimeData>, Qt::DropActions) override
    {
        return Qt::IgnoreAction;
    }
};

class QtDragStart final : public DragStart {
public:
    Qt::DropAction start(QWidget *source, std::unique_ptr<QMimeData> data, Qt::DropActions actions) override
    {
        // Returning here leaves the data with the unique_ptr, which frees it.
        if (!source)
            return Qt::IgnoreAction;
        // The drag owns its data from here on and is deleted by Qt when it ends.
        auto *drag = new QDrag(source);
        drag->setMimeData(data.release());
        // Blocks in the drag's own event loop until the drop or cancel, so the caller's state may
        // have changed on return; copy is proposed when no modifier key is held.
        return drag->exec(actions, Qt::CopyAction);
    }
};

ServiceSlot<DragStart> &slot()
{
    static ServiceSlot<DragStart> s(&makeNullDragStart);
    return s;
}

} // namespace

std::unique_ptr<DragStart> makeNullDragStart()
{
    return std::make_unique<NullDragStart>();
}

std::unique_ptr<DragStart> makeQtDragStart()
{
    return std::make_unique<QtDragStart>();
}

DragStart &dragStart()
{
    return slot().get();
}

void installDragStart(std::unique_ptr<DragStart> service)
{
    slot().install(std::move(service));
}

} // namespace quill

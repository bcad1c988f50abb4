#pragma once

#include <Qt>
#include <memory>

class QMimeData;
class QWidget;

namespace quill {

// Starts a drag-and-drop from a control of the desk: the data is offered for the given
// actions until the operator lets go, and the answer is what the drop target did with it
// (Qt::IgnoreAction when nothing took it). The program installs the one that runs Qt's
// drag; until then, and in tests, one that records nothing and finds no target, so no test
// waits in a drag's own event loop.
class DragStart {
public:
    virtual ~DragStart() = default;
    // Takes the data; the source is the control the drag leaves from.
    virtual Qt::DropAction start(QWidget *source, std::unique_ptr<QMimeData> data, Qt::DropActions actions)
        = 0;
};

DragStart &dragStart();
void installDragStart(std::unique_ptr<DragStart> service);
std::unique_ptr<DragStart> makeNullDragStart();
std::unique_ptr<DragStart> makeQtDragStart();

} // namespace quill

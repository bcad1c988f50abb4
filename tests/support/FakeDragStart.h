#pragma once

#include "platform/DragStart.h"

#include <QMimeData>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace quill::test {

// Drags that a test sees started: each keeps its source, its data and the actions offered,
// and is answered with `answer` (no target took it, unless a test says otherwise).
class FakeDragStart final : public DragStart {
public:
    struct Drag {
        QPointer<QWidget> source;
        std::unique_ptr<QMimeData> data;
        Qt::DropActions actions;
    };
    std::vector<Drag> drags;
    Qt::DropAction answer = Qt::IgnoreAction;

    Qt::DropAction start(QWidget *source, std::unique_ptr<QMimeData> data, Qt::DropActions actions) override
    {
        drags.push_back({source, std::move(data), actions});
        return answer;
    }
};

} // namespace quill::test

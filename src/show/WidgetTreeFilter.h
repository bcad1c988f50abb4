#pragma once

#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace quill {

// An event filter over a window and every widget inside it, those made later included;
// a pop-up made inside it (a menu) is a window of its own and is left alone. Subclasses
// pass ChildAdded events to followNewChild from their eventFilter.
class WidgetTreeFilter : public QObject {
protected:
    explicit WidgetTreeFilter(QWidget *root)
        : QObject(root)
        , root_(root)
    {
        watch(root);
    }

    void followNewChild(QEvent *event)
    {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
    }

    QWidget *root_;

private:
    void watch(QWidget *w)
    {
        if (w != root_ && w->isWindow())
            return;
        w->removeEventFilter(this);
        w->installEventFilter(this);
        for (QObject *child : w->children())
            if (auto *cw = qobject_cast<QWidget *>(child))
                watch(cw);
    }
};

} // namespace quill

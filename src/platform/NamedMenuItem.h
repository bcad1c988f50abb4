#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

namespace quill {

// A menu item with the object name the desk's code and scripts find it by.
inline QAction *addNamedItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace quill

#include "desk/frmAssignKeyboardShortcut.h"

#include "show/WindowRegistry.h"

#include <QPointer>

namespace quill {

namespace {
QPointer<frmAssignKeyboardShortcut> made;
}

frmAssignKeyboardShortcut &frmAssignKeyboardShortcut::instance()
{
    return singletonWindow<frmAssignKeyboardShortcut>();
}

frmAssignKeyboardShortcut *frmAssignKeyboardShortcut::loaded()
{
    return made;
}

frmAssignKeyboardShortcut::frmAssignKeyboardShortcut()
{
    made = this;
    setObjectName(QStringLiteral("frmAssignKeyboardShortcut"));
}

void frmAssignKeyboardShortcut::recieveMidi(QString &, QString &, QString &)
{
}

} // namespace quill

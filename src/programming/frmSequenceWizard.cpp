#include "programming/frmSequenceWizard.h"

#include "core/Notices.h"
#include "show/WindowRegistry.h"

namespace quill {

frmSequenceWizard &frmSequenceWizard::instance()
{
    return singletonWindow<frmSequenceWizard>();
}

frmSequenceWizard::frmSequenceWizard()
{
    setObjectName(QStringLiteral("frmSequenceWizard"));
    setWindowTitle(QStringLiteral("Sequence Wizard"));
}

void frmSequenceWizard::openFromStartWizard()
{
    notices::notBuiltYet(QStringLiteral("Sequence Button"), QStringLiteral("The sequence wizard"));
}

} // namespace quill

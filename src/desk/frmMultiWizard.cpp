#include "desk/frmMultiWizard.h"

#include "show/WindowRegistry.h"

namespace quill {

frmMultiWizard &frmMultiWizard::instance()
{
    return singletonWindow<frmMultiWizard>();
}

frmMultiWizard::frmMultiWizard()
{
    setObjectName(QStringLiteral("frmMultiWizard"));
    setWindowTitle(QStringLiteral("Multi Button Wizard"));
}

void frmMultiWizard::setWizardMode(const QString &themode)
{
    if (!themode.isEmpty())
        wizardMode = themode;
}

} // namespace quill

#pragma once

#include "fixtures/PatchFixtures.h"

#include <QString>
#include <QStringList>

namespace quill::test {

class ScriptedDialogService;

// Patches count fixtures of a profile with the given channel attributes from channel start
// on "View 1", through the patch dialog's own operation, answering its two questions (no
// automatic groups; the "n <profile>(s) loaded" notice). The desk must be sized already.
patch::PatchResult patchFixturesOf(ScriptedDialogService &dialogs, const QString &profile,
    const QStringList &attributes, int start, int count, const patch::PatchHooks &hooks);

// A show of count dimmers ("Dimmer <name>") patched from channel 1 and saved as name.QCF in
// the show folder, with its groups named in turn from group 1, as the operator makes one.
void makeShow(ScriptedDialogService &dialogs, const QString &name, int count, const QStringList &groups);

} // namespace quill::test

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

} // namespace quill::test

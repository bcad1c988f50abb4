#include "support/PatchHelpers.h"

#include "support/ScriptedDialogService.h"

namespace quill::test {

patch::PatchResult patchFixturesOf(ScriptedDialogService &dialogs, const QString &profile,
    const QStringList &attributes, int start, int count, const patch::PatchHooks &hooks)
{
    patch::PatchRequest r;
    r.editor.channelCountText = QString::number(attributes.size());
    r.editor.nameText = profile;
    for (const QString &a : attributes)
        r.editor.grid.push_back({QStringLiteral("Channel:"), a});
    r.startText = QString::number(start);
    r.countText = QString::number(count);
    r.viewCaption = r.view = QStringLiteral("View 1");
    r.layoutWidthTwips = 12000;
    dialogs.answer(DialogAnswer::No).ok();
    return patch::patchFixtures(r, hooks);
}

} // namespace quill::test

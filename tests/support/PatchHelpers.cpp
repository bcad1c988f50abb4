/*
 * Prepares patched fixtures and saved shows for tests by filling in a patch request and scripting
 * the dialog answers. makeShow builds on patchFixturesOf: it clears the desk, names the show,
 * patches, names the groups and saves last, so the saved show holds it all.
 */
#include "support/PatchHelpers.h"

#include "core/DeskState.h"
#include "programming/Main.h"
#include "show/ShowManagement.h"
#include "support/ScriptedDialogService.h"

#include <gtest/gtest.h>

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
    // Queued before the patch starts, since the questions come up while it runs.
    dialogs.answer(DialogAnswer::No).ok();
    return patch::patchFixtures(r, hooks);
}

void makeShow(ScriptedDialogService &dialogs, const QString &name, int count, const QStringList &groups)
{
    Main::instance().clear(1, desk().channelCount, true);
    desk().showFileName = name + QStringLiteral(".QCF");
    desk().currentShowName = name;
    const patch::PatchResult r = patchFixturesOf(dialogs, QStringLiteral("Dimmer ") + name,
        {QStringLiteral("dimmer")}, 1, count, patch::deskPatchHooks());
    // A failed ASSERT leaves just this function; the calling test carries on unless it checks for
    // a fatal failure.
    ASSERT_EQ(r.end, patch::PatchEnd::Patched);
    for (int g = 0; g < groups.size(); ++g)
        desk().groupNames[g + 1] = groups[g];
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
}

} // namespace quill::test

/*
 * Makes the folders, then sizes the channel tables even if that failed, so a caller going on after
 * false still has one universe.
 */
#include "show/model/Startup.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"

namespace quill {

bool prepareDesk()
{
    const bool folders = ensureProgramFolders();
    if (!folders)
        showMessage(QStringLiteral("The folders of the desk cannot be created in %1; shows cannot be saved.")
                        .arg(programFolder()));
    DeskState &d = desk();
    // Tables already this large or larger stay as they are.
    if (d.channelCount < DeskState::kUniverseSize)
        tables::redimForMoreUniverses(d, DeskState::kUniverseSize);
    return folders;
}

} // namespace quill

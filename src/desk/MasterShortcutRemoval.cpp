/*
 * Removes a sequence shortcut from the desk's list and, if the operator agrees, moves its file to
 * the trash. The owning playback is looked up first, while the file is still in place; then come
 * the question, the trash, the blanked entry, the refresh and the save. A stored path gets as far
 * as the question only when it leads to an existing file inside the Sequences folder.
 */
#include "desk/MasterShortcutRemoval.h"

#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/PlaybackShortcutPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/DialogService.h"
#include "show/ShowBackup.h"
#include "show/ShowManagement.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <utility>

namespace quill::masterShortcuts {

namespace {

// The playback window the operator works in: the active child of the main window, else
// the current playback's window; none when neither is there.
frmPlayBackControl *activePlayback()
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    if (QMdiArea *area = manager.workspace()) {
        if (QMdiSubWindow *sub = area->activeSubWindow()) {
            if (auto *playback = qobject_cast<frmPlayBackControl *>(sub->widget()))
                return playback;
        }
    }
    // Also reached when the active child is some other kind of window.
    return manager.playbackWithNumber(desk().currentPlayback);
}

} // namespace

QString trashableSequenceFile(const QString &sequencesFolder, const QString &entry)
{
    const QString confined = showbackup::confinedPath(sequencesFolder, entry);
    if (confined.isEmpty())
        return {};
    const QFileInfo file(paths::resolve(confined));
    if (!file.isFile())
        return {};
    // A link inside the folder may point out of it: the place it names counts.
    const QString root = QFileInfo(sequencesFolder).canonicalFilePath();
    const QString real = file.canonicalFilePath();
    // An unresolved root is empty, and the prefix would shrink to "/", which every absolute Unix
    // path matches. The added slash keeps a sibling such as "Sequences2/a" from passing as
    // "Sequences".
    if (root.isEmpty() || !real.startsWith(root + u'/'))
        return {};
    // The entry's own path, with links left unresolved.
    return file.absoluteFilePath();
}

QString deleteFileQuestion(const QString &file)
{
    return QStringLiteral("Would you like to delete the Sequence file as well?\n\n")
        + QDir::toNativeSeparators(file);
}

bool removeShortcut(DeskState &d, int32_t button)
{
    // Buttons count from 0, entries from 1: button 0 is entry 1, and with an upper bound of 8
    // button 8 is refused.
    const int32_t entry = button + 1;
    if (entry < 1 || entry > d.shortcutSequencePath.upper())
        return false;
    const QString sequences = paths::inProgramFolder(QStringLiteral("Sequences"));
    const QString stored = std::as_const(d).shortcutSequencePath[entry];

    int32_t playback = 0;
    if (activePlayback()) {
        const QString confined = showbackup::confinedPath(sequences, stored);
        try {
            if (!confined.isEmpty())
                playback = PlaybackShortcutPane::checkPlaybackNumber(confined);
        } catch (const std::exception &) {
            // A damaged file belongs to no playback; its shortcut still goes.
        }
    }

    bool trashed = false;
    const QString file = trashableSequenceFile(sequences, stored);
    if (!file.isEmpty()
        && dialogs().messageBox(deleteFileQuestion(file), MsgButtons::OkCancel) == DialogAnswer::Ok) {
        trashed = miscGlobalFunctions::recycleFile(file, nullptr, false);
        if (!trashed)
            showMessage(QStringLiteral("The Sequence file could not be moved to the trash: ")
                + QDir::toNativeSeparators(file));
    }

    // Runs after a Cancel or a failed move too, so a false result can still mean the shortcut is
    // gone. The entry is blanked in place, so later ones keep their numbers.
    d.shortcutSequencePath[entry].clear();
    frmPlayBackManager::instance().refreshShortcuts(playback, playback == 0);
    showmanagement::saveConfiguration(false, false, false);
    return trashed;
}

} // namespace quill::masterShortcuts

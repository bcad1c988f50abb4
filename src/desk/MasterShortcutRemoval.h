#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>

// Removing a master shortcut: its entry in shortcutSequencePath is emptied and, if the
// operator wants, its sequence file goes to the trash. The entries come from the show file,
// so an entry is trusted with nothing: only a regular file inside the Sequences folder is
// ever offered for the trash, and the question names it.
namespace quill::masterShortcuts {

// The sequence file a stored entry names inside sequencesFolder: empty when the entry is
// empty, absolute, carries a drive, leaves the folder (also through a link), or names
// anything but an existing regular file.
QString trashableSequenceFile(const QString &sequencesFolder, const QString &entry);

// The question before the file goes, naming it.
QString deleteFileQuestion(const QString &file);

// Removes the shortcut of button (entry button + 1). With a file to trash it asks first;
// OK moves it to the trash. The entry is emptied, the shortcut buttons of the playback the
// file belonged to are built again and the show is saved. A button without an entry in the
// table changes nothing. True when the file went to the trash.
bool removeShortcut(DeskState &d, int32_t button);

} // namespace quill::masterShortcuts

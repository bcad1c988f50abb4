#pragma once

#include <QString>
#include <QStringList>

// The programming panel's backup of the current show into the program folder:
// Backup\<currentShowName> receives the show file (Configurations), quillmora.ini, the
// sequence files the master shortcuts name (Sequences\<their path>) and the VIV-Evudi
// configurations the show lists (Configurations\<their name>). Existing copies are
// overwritten; nothing is ever deleted from Backup.
//
// The paths come from the show file, so each is checked to stay inside its backup folder
// (and its source inside the program folder's folder of the same name); one that would
// leave it is not copied and counts as a failure.
namespace quill::showbackup {

// Runs the backup. When the show file or quillmora.ini cannot be copied it says "Error
// during back up process. " with the reason and the file, and stops. Files of the other
// steps that could not be copied are listed afterwards in place of the success message;
// otherwise, unless showResult, it says "Backup was successful.  Refer to help file to
// restore back ups.". True when everything was copied.
bool backUpConfiguration(bool showResult);

// The path below root that the stored relative path names, or empty when it is empty,
// absolute, carries a drive or would leave root.
QString confinedPath(const QString &root, const QString &storedRelative);

} // namespace quill::showbackup

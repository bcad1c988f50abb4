#pragma once

#include <QString>
#include <QStringList>

namespace quill {

// The program folder: where the executable lies, unless a test set another. All show data
// lives in folders below it.
QString programFolder();
void setProgramFolder(const QString &folder);

// The folders a first start creates under the program folder.
const QStringList &programSubfolders();
// Creates every missing one; false when one cannot be made.
bool ensureProgramFolders();

// The program-wide settings file, quillmora.ini in the program folder.
QString iniFilePath();

} // namespace quill

#pragma once

#include <QString>

// Stored paths use "\" and mix the case of folder names ("Images", "images"); Linux
// does neither. These helpers are the one place where such a path meets the file system.
namespace quill::paths {

// "\" becomes "/"; nothing else changes.
QString toNative(const QString &storedPath);
// "/" becomes "\", for paths the desk stores or shows in its own form.
QString toStored(const QString &nativePath);

// The existing file or folder a path names, found without regard to the case of each
// part of it; the path itself (with native separators) when nothing matches, so a new
// file is created where the caller asked.
QString resolve(const QString &path);

// A path below the program folder from its stored relative form, e.g. "Fixtures\\DDL's\\".
QString inProgramFolder(const QString &relative);

} // namespace quill::paths

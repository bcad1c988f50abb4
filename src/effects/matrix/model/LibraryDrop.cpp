/*
 * Checks the dropped file, makes the library folder if needed and copies the file in, ending with
 * a reason at the first step that fails.
 */
#include "effects/matrix/model/LibraryDrop.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace quill::matrix {

QString dropIntoLibrary(const QString &file, const QString &folder)
{
    const QFileInfo from(file);
    // A folder, or a name that is gone: nothing a library can hold.
    if (!from.isFile())
        return QStringLiteral("Path/File access error");
    if (!QDir().mkpath(folder)) {
        // Taken at once, before the calls that build the message can overwrite errno.
        const int code = errno;
        return QStringLiteral("%1 cannot be made: %2")
            .arg(safefile::shownPath(folder), QString::fromLocal8Bit(std::strerror(code)));
    }
    QString why;
    if (!safefile::replaceWithCopy(from.absoluteFilePath(), QDir(folder).filePath(from.fileName()), &why))
        return why;
    safefile::syncFolder(folder);
    return {};
}

} // namespace quill::matrix

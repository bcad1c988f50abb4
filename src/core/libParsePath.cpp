/*
 * Cuts a path into drive, folder and file name by searching its text, splits the name at its last
 * dot and returns the piece the part number selects; the disk is not consulted, so a folder needs
 * its final "\" to be taken as one.
 */
#include "core/libParsePath.h"

namespace quill::libParsePath {

QString getPathPart(const QString &path, int32_t part)
{
    const qsizetype colon = path.indexOf(u':');
    QString drive = colon >= 0 ? path.left(colon + 1) : QString();

    QString folder; // with its final "\"
    QString folderBare; // without it
    QString fileName;
    const qsizetype firstSep = path.indexOf(u'\\');
    const qsizetype lastSep = path.lastIndexOf(u'\\');
    if (path.endsWith(u'\\')) {
        folder = path.mid(firstSep);
        // For a root such as "C:\" the lone separator stays, so part -3 gives "C:\" and not "C:".
        folderBare = firstSep == path.size() - 1 ? folder : folder.chopped(1);
    } else if (firstSep >= 0) {
        // In "C:\show\a.qsq" the separators stand at 2 and 7, giving "\show\", "\show" and
        // "a.qsq".
        folder = path.mid(firstSep, lastSep - firstSep + 1);
        folderBare = path.mid(firstSep, lastSep - firstSep);
        fileName = path.mid(lastSep + 1);
    } else {
        // Without a folder the name follows a two-character drive such as "C:".
        fileName = drive.isEmpty() ? path : path.mid(2);
    }

    const qsizetype dot = fileName.lastIndexOf(u'.');
    const bool hasExtension = dot > 0;
    QString baseName = hasExtension ? fileName.left(dot) : fileName;
    QString extension = hasExtension ? fileName.mid(dot) : QString();

    switch (part) {
    case 1:
        return drive;
    case 2:
        return folder;
    case -2:
        return folderBare;
    case 3:
        return drive + folder;
    case -3:
        return drive + folderBare;
    case 4:
        return baseName;
    case 5:
        return extension;
    case -5:
        return extension.mid(1);
    case 6:
        return fileName;
    case 7:
        return drive + folder + baseName;
    default:
        return {};
    }
}

} // namespace quill::libParsePath

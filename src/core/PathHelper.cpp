/*
 * Turns stored paths into ones the file system can open, and back. The two separator conversions
 * only swap characters, while resolve searches the disk for the real spelling of each part, and
 * inProgramFolder feeds it a path put below the program folder.
 */
#include "core/PathHelper.h"

#include "platform/model/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quill::paths {

QString toNative(const QString &storedPath)
{
    QString p = storedPath;
    p.replace(u'\\', u'/');
    return p;
}

QString toStored(const QString &nativePath)
{
    QString p = nativePath;
    p.replace(u'/', u'\\');
    return p;
}

// With "images/logo.bmp" on disk, "Images\LOGO.bmp" misses the direct check, then the walk matches
// "images" and, inside it, "logo.bmp".
QString resolve(const QString &path)
{
    QString native = toNative(path);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    const bool absolute = native.startsWith(u'/');
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QDir dir(current);
        QString match;
        if (part == u"." || part == u"..") {
            match = part;
        } else if (QFileInfo::exists(dir.filePath(part))) {
            // An exact name wins over one differing in case, and saves listing the folder.
            match = part;
        } else {
            const QStringList entries
                = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
            }
        }
        if (match.isEmpty())
            return native; // no such file: the caller gets its own path back
        current
            = (current == u"/" ? QStringLiteral("/") + match
                               : (current == u"." && !absolute && i == 0 ? match : current + u'/' + match));
    }
    // The split dropped the empty last part, so a closing separator is put back.
    if (native.endsWith(u'/'))
        current += u'/';
    return current;
}

QString inProgramFolder(const QString &relative)
{
    QString rel = toNative(relative);
    // QDir::filePath returns an absolute path as it is, so a leading separator left here would
    // lead out of the program folder.
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    return resolve(QDir(programFolder()).filePath(rel));
}

} // namespace quill::paths

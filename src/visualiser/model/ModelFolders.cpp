/*
 * Lists the folders and model files below a top folder. folderInside decides whether a folder
 * belongs to the top, and folderListEntries asks it about the chosen folder and again about each
 * sub-folder, so a linked sub-folder that leads elsewhere stays off the list. Nothing is kept
 * between calls; each one reads the file system afresh.
 */
#include "visualiser/model/ModelFolders.h"

#include <QDir>
#include <QFileInfo>

namespace quill::scene {
namespace {

// The folder as the file system resolves it (links followed), or empty when there is none.
QString resolved(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    return info.canonicalFilePath();
}

// The added slash makes the match end at a whole folder name: "/desk2" is not within "/desk".
bool within(const QString &top, const QString &path)
{
    return path == top || path.startsWith(top + QLatin1Char('/'));
}

} // namespace

std::optional<QString> folderInside(const QString &top, const QString &folder)
{
    const QString root = resolved(top);
    // A relative folder is taken from top and an absolute one stays as it is, so callers may pass
    // either.
    const QString clean = QDir::cleanPath(QDir(top).absoluteFilePath(folder));
    const QString real = resolved(clean);
    if (root.isEmpty() || real.isEmpty())
        return std::nullopt;
    // Both as written and as resolved: ".." cannot climb out, nor can a link.
    if (!within(QDir::cleanPath(QDir(top).absolutePath()), clean) || !within(root, real))
        return std::nullopt;
    // The path as written goes back, not the resolved one, because folderListEntries cuts the
    // top's unresolved path off its front.
    return clean;
}

std::vector<FolderEntry> folderListEntries(const QString &top, const QString &folder)
{
    std::vector<FolderEntry> entries;
    const std::optional<QString> chosen = folderInside(top, folder);
    if (!chosen)
        return entries;
    const QString root = QDir::cleanPath(QDir(top).absolutePath());
    QStringList steps;
    if (*chosen != root)
        steps = chosen->mid(root.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    entries.push_back({root, QFileInfo(root).fileName(), 0, true});
    for (const QString &step : steps) {
        path += QLatin1Char('/') + step;
        // The count before the push is the depth: the top is entry 0, so the first step below it
        // gets 1.
        entries.push_back({path, step, int(entries.size()), true});
    }
    const int depth = int(entries.size());
    const QStringList subs
        = QDir(*chosen).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subs) {
        const QString subPath = *chosen + QLatin1Char('/') + sub;
        if (folderInside(top, subPath))
            entries.push_back({subPath, sub, depth, false});
    }
    return entries;
}

QStringList modelFilesIn(const QString &folder)
{
    // Name filters match without regard to case unless told otherwise.
    return QDir(folder).entryList(
        {QStringLiteral("*.3ds")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

} // namespace quill::scene

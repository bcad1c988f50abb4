#include "maintenance/model/BackupRunner.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <vector>

namespace quill::backup {
namespace {

// One entry of a show's backup, relative to the program folder and to the show's backup
// folder alike.
struct Entry {
    QString path;
    bool tree; // a folder copied with everything below it
    bool replacedWhole; // a restore replaces the folder; otherwise it merges file by file
    QString stepText; // the working text named before it, when it opens a step
};

std::vector<Entry> entriesOf(const QString &show)
{
    return {
        {QStringLiteral("quillmora.ini"), false, false, {}},
        {QStringLiteral("Sequences/") + show, true, true,
            QStringLiteral("Backing up Sequence files Please Wait...")},
        {QStringLiteral("Configurations/") + show + QStringLiteral(".QCF"), false, false, {}},
        {QStringLiteral("Palettes/") + show, true, true,
            QStringLiteral("Backing up Palettes Files Please Wait...")},
        {QStringLiteral("Shapes"), true, false, {}},
        {QStringLiteral("RGB"), true, false, {}},
        {QStringLiteral("Images/RGB"), true, false, QStringLiteral("Backing up Images Files Please Wait...")},
        {QStringLiteral("Images/Fixture Icons"), true, false, {}},
    };
}

QString joined(const QString &folder, const QString &relative)
{
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
}

// relative as the folder holds it: each part that exists in another case ("images" for
// "Images") takes the case on disk; the parts that do not exist stay as given.
QString onDisk(const QString &root, const QString &relative)
{
    QString at = root;
    QStringList out;
    bool exists = true;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        QString found = part;
        if (exists && !QFileInfo::exists(joined(at, part))) {
            const QStringList names
                = QDir(at).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            const auto match = std::find_if(names.begin(), names.end(),
                [&](const QString &n) { return n.compare(part, Qt::CaseInsensitive) == 0; });
            if (match != names.end())
                found = *match;
            else
                exists = false;
        }
        out << found;
        at = joined(at, found);
    }
    return out.join(QLatin1Char('/'));
}

// The ordinary files of an entry, relative to root (links and what lies behind them left
// out), and the links met.
struct Listing {
    QStringList files;
    QStringList folders;
    QStringList links;
};

Listing listEntry(const QString &root, const Entry &e)
{
    Listing l;
    const QFileInfo top(joined(root, e.path));
    if (top.isSymLink()) {
        l.links << e.path;
        return l;
    }
    if (!e.tree) {
        if (top.isFile())
            l.files << e.path;
        return l;
    }
    if (!top.isDir())
        return l;
    l.folders << e.path;
    QDirIterator it(top.filePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    const int cut = root.size() + 1;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = info.filePath().mid(cut);
        if (info.isSymLink())
            l.links << relative;
        else if (info.isDir())
            l.folders << relative;
        else if (info.isFile())
            l.files << relative;
    }
    return l;
}

// Whether a file is a program: marked executable, or starting as a Linux or Windows program
// or a script does. A backup holds data only; none of these is restored.
bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    if (info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head.startsWith("\x7f"
                           "ELF")
        || head.startsWith("MZ") || head.startsWith("#!");
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

QString uniqueName(const QString &prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

class Copier {
public:
    Copier(const Progress &progress, int total)
        : progress_(progress)
        , total_(total)
    {
    }
    // Copies the listed files and folders of one entry from one root to the other; a path
    // that begins with fromPrefix begins with toPrefix at the other end.
    bool copy(const QString &from, const QString &to, const Listing &l, QString &error,
        const QString &fromPrefix = {}, const QString &toPrefix = {})
    {
        const auto renamed = [&](const QString &relative) {
            return fromPrefix.isEmpty() || !relative.startsWith(fromPrefix)
                ? relative
                : toPrefix + relative.mid(fromPrefix.size());
        };
        for (const QString &folder : l.folders) {
            if (!QDir().mkpath(joined(to, renamed(folder)))) {
                error = QStringLiteral("the folder %1 cannot be made")
                            .arg(safefile::shownPath(joined(to, renamed(folder))));
                return false;
            }
        }
        for (const QString &file : l.files) {
            const QString target = joined(to, renamed(file));
            QString why;
            if (!QDir().mkpath(QFileInfo(target).path())
                || !safefile::copyFile(joined(from, file), target, &why)) {
                error = QStringLiteral("%1 cannot be copied to %2: %3")
                            .arg(safefile::shownPath(joined(from, file)), safefile::shownPath(target), why);
                return false;
            }
            ++done_;
            if (progress_.files)
                progress_.files(done_, total_);
        }
        return true;
    }
    int done() const { return done_; }

private:
    const Progress &progress_;
    int total_;
    int done_ = 0;
};

void say(const Progress &progress, const QString &text)
{
    if (progress.step && !text.isEmpty())
        progress.step(text);
}

} // namespace

const QStringList &restorableFolderNames()
{
    static const QStringList names
        = {kBackupFolderName, QStringLiteral("VeskoBackup"), QStringLiteral("OrvelleDMXBackup")};
    return names;
}

bool isUsableShowName(const QString &name)
{
    return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QStringList listedEntries(const QString &showName)
{
    QStringList list;
    for (const Entry &e : entriesOf(showName))
        list << (e.tree ? e.path + QLatin1Char('/') : e.path);
    return list;
}

Outcome backupShow(
    const QString &programFolder, const QString &driveRoot, const QString &showName, const Progress &progress)
{
    Outcome out;
    if (!isUsableShowName(showName)) {
        out.error = QStringLiteral("\"%1\" is no show name a backup can be made of").arg(showName);
        return out;
    }
    const QString root = joined(QDir::cleanPath(driveRoot), kBackupFolderName);
    if (!QDir().mkpath(root) || QFileInfo(root).isSymLink()) {
        out.error = QStringLiteral("the folder %1 cannot be made").arg(safefile::shownPath(root));
        return out;
    }
    const QString target = joined(root, showName);
    // Beside the old backup on the same drive, so that the swap is a rename.
    const QString partial = joined(root, uniqueName(QStringLiteral(".partial-")));
    say(progress, QStringLiteral(" Deleting Existing Backup Please Wait..."));

    std::vector<std::pair<Entry, Listing>> plan;
    int total = 0;
    for (const Entry &e : entriesOf(showName)) {
        Entry local = e;
        local.path = onDisk(programFolder, e.path);
        Listing l = listEntry(programFolder, local);
        total += int(l.files.size());
        plan.emplace_back(local, std::move(l));
    }
    Copier copier(progress, total);
    const std::vector<Entry> named = entriesOf(showName);
    const auto fail = [&](const QString &why) {
        removeTree(partial);
        out.error = why;
        out.filesCopied = 0;
        return out;
    };
    if (!QDir().mkpath(partial))
        return fail(QStringLiteral("the folder %1 cannot be made").arg(safefile::shownPath(partial)));
    for (size_t i = 0; i < plan.size(); ++i) {
        const auto &[e, l] = plan[i];
        say(progress, e.stepText);
        if (l.files.isEmpty() && l.folders.isEmpty()) {
            // The show simply has none (no palettes yet): noted, and the backup goes on.
            out.notes << QStringLiteral("%1 was not there to back up")
                             .arg(safefile::shownPath(joined(programFolder, e.path)));
            continue;
        }
        for (const QString &link : l.links)
            out.notes << QStringLiteral("%1 is a link and was left out").arg(link);
        QString error;
        // Named in the backup as the table names it, whatever the case on disk.
        if (!copier.copy(programFolder, partial, l, error, e.path, named[i].path))
            return fail(error);
    }
    // The images folder holds the two folders above and nothing else, even when empty.
    QDir().mkpath(joined(partial, QStringLiteral("Images")));

    const QString old = joined(root, uniqueName(QStringLiteral(".old-")));
    const bool hadOld = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    QString why;
    if (hadOld && !safefile::renameFile(target, old, true, &why))
        return fail(
            QStringLiteral("the old backup %1 cannot be replaced: %2").arg(safefile::shownPath(target), why));
    if (!safefile::renameFile(partial, target, true, &why)) {
        if (hadOld)
            safefile::renameFile(old, target, true);
        return fail(QStringLiteral("the backup cannot be put in place at %1: %2")
                        .arg(safefile::shownPath(target), why));
    }
    if (hadOld)
        removeTree(old);
    out.ok = true;
    out.filesCopied = copier.done();
    return out;
}

bool isRestorableShowFolder(const QString &chosen, const QString &driveRoot)
{
    const QString c = QDir::cleanPath(chosen);
    const QString root = QDir::cleanPath(driveRoot);
    const QFileInfo info(c);
    const QString parent = QDir::cleanPath(info.path());
    const QString rootOfParent = QDir::cleanPath(QFileInfo(parent).path());
    return info.isDir() && !info.fileName().isEmpty() && isUsableShowName(info.fileName())
        && restorableFolderNames().contains(QFileInfo(parent).fileName()) && rootOfParent == root;
}

namespace {

// The changes a restore made to the program folder, undone in reverse order on failure.
class Journal {
public:
    // target moved aside to saved
    void movedAside(const QString &target, const QString &saved) { steps_.push_back({target, saved}); }
    // target put in place (nothing was there before)
    void placed(const QString &target) { steps_.push_back({target, {}}); }
    void rollBack()
    {
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
            if (it->saved.isEmpty())
                removeTree(it->target);
            else
                safefile::renameFile(it->saved, it->target, true);
        }
        steps_.clear();
    }

private:
    struct Step {
        QString target;
        QString saved;
    };
    std::vector<Step> steps_;
};

// Whether every folder from the program folder down to path is a real folder (or not
// there yet) and not a link to somewhere else.
bool staysInside(const QString &programFolder, const QString &relative)
{
    QString at = programFolder;
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (int i = 0; i + 1 < parts.size(); ++i) {
        at = joined(at, parts[i]);
        const QFileInfo info(at);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return false;
    }
    return !QFileInfo(joined(programFolder, relative)).isSymLink();
}

} // namespace

Outcome restoreShow(
    const QString &showFolder, const QString &programFolder, QString *showFile, const Progress &progress)
{
    Outcome out;
    const QString from = QDir::cleanPath(showFolder);
    const QString to = QDir::cleanPath(programFolder);
    const QString show = QFileInfo(from).fileName();
    if (!isUsableShowName(show) || !QFileInfo(from).isDir() || QFileInfo(from).isSymLink()) {
        out.error = QStringLiteral("%1 is not a backed-up show").arg(safefile::shownPath(from));
        return out;
    }
    say(progress, QStringLiteral("Checking the backup Please Wait..."));
    // What will be copied: the listed entries' ordinary files, never a link, a program or
    // anything the backup holds beside them.
    std::vector<std::pair<Entry, Listing>> plan;
    int total = 0;
    for (const Entry &e : entriesOf(show)) {
        Listing l = listEntry(from, e);
        for (const QString &link : l.links)
            out.notes << QStringLiteral("%1 is a link and was not restored").arg(link);
        QStringList accepted;
        for (const QString &file : l.files) {
            if (isProgram(joined(from, file)))
                out.notes << QStringLiteral("%1 is a program and was not restored").arg(file);
            else
                accepted << file;
        }
        l.files = accepted;
        l.links.clear();
        total += int(l.files.size());
        plan.emplace_back(e, std::move(l));
    }
    const QStringList known = [&] {
        QStringList k;
        for (const Entry &e : entriesOf(show))
            k << e.path.section(QLatin1Char('/'), 0, 0);
        return k;
    }();
    for (const QString &extra :
        QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!known.contains(extra))
            out.notes << QStringLiteral("%1 is not part of a show's backup and was not restored").arg(extra);
    }

    // Staged inside the program folder, so that putting each piece in place is a rename.
    const QString staging = joined(to, uniqueName(QStringLiteral(".restore-")));
    const QString saved = joined(to, uniqueName(QStringLiteral(".replaced-")));
    const auto fail = [&](const QString &why) {
        removeTree(staging);
        out.error = why;
        out.filesCopied = 0;
        return out;
    };
    say(progress, QStringLiteral("Copying the backup Please Wait..."));
    Copier copier(progress, total);
    for (const auto &[e, l] : plan) {
        QString error;
        if (!copier.copy(from, staging, l, error))
            return fail(error);
    }

    say(progress, QStringLiteral("Restoring the show Please Wait..."));
    Journal journal;
    const auto undo = [&](const QString &why) {
        journal.rollBack();
        removeTree(saved);
        return fail(why);
    };
    // A folder replaced whole is moved aside; a file is copied aside and then replaced in
    // one rename, so that until the new one is in place the old one never leaves its name.
    const auto moveAside = [&](const QString &relative, QString &why) {
        const QString target = joined(to, onDisk(to, relative));
        if (!QFileInfo::exists(target))
            return true;
        const QString keep = joined(saved, relative);
        const bool folder = QFileInfo(target).isDir();
        if (!QDir().mkpath(QFileInfo(keep).path())
            || !(folder ? safefile::renameFile(target, keep, true, &why)
                        : safefile::copyFile(target, keep, &why)))
            return false;
        journal.movedAside(target, keep);
        return true;
    };
    const auto putInPlace = [&](const QString &relative, QString &why) {
        const QString target = joined(to, onDisk(to, relative));
        if (!QDir().mkpath(QFileInfo(target).path())
            || !safefile::renameFile(joined(staging, relative), target, true, &why))
            return false;
        journal.placed(target);
        return true;
    };
    for (const auto &[e, l] : plan) {
        if (l.files.isEmpty() && l.folders.isEmpty())
            continue;
        QString why;
        if (!staysInside(to, onDisk(to, e.path)))
            return undo(QStringLiteral("%1 in the program folder is a link or a file").arg(e.path));
        if (e.replacedWhole) {
            if (!moveAside(e.path, why) || !putInPlace(e.path, why))
                return undo(QStringLiteral("%1 cannot be replaced: %2")
                                .arg(safefile::shownPath(joined(to, e.path)), why));
            continue;
        }
        for (const QString &file : l.files) {
            const QFileInfo target(joined(to, onDisk(to, file)));
            if (!staysInside(to, onDisk(to, file)) || (target.exists() && !target.isFile()))
                return undo(QStringLiteral("%1 in the program folder is not a file")
                                .arg(safefile::shownPath(target.filePath())));
            if (!moveAside(file, why) || !putInPlace(file, why))
                return undo(QStringLiteral("%1 cannot be replaced: %2")
                                .arg(safefile::shownPath(target.filePath()), why));
        }
    }
    removeTree(saved);
    removeTree(staging);
    out.ok = true;
    out.filesCopied = copier.done();
    if (showFile) {
        const QString qcf = joined(to, QStringLiteral("Configurations/") + show + QStringLiteral(".QCF"));
        *showFile = QFileInfo(qcf).isFile() ? qcf : QString();
    }
    return out;
}

QString backupResultText(const Outcome &outcome, const QString &showName)
{
    if (!outcome.ok)
        return QStringLiteral("The backup failed: %1. The previous backup of %2 is unchanged.")
            .arg(outcome.error, showName);
    if (outcome.notes.isEmpty())
        return QStringLiteral("Backup was successful.");
    return QStringLiteral("Backed up, but not everything:\n") + outcome.notes.join(QLatin1Char('\n'));
}

QString restoreResultText(const Outcome &outcome)
{
    if (!outcome.ok)
        return QStringLiteral("Error Finding Backup Files : Restore : ") + outcome.error
            + QStringLiteral(". Nothing in the program folder was changed.");
    if (outcome.notes.isEmpty())
        return {};
    return QStringLiteral("The show was restored; left out:\n") + outcome.notes.join(QLatin1Char('\n'));
}

} // namespace quill::backup

#include "maintenance/model/BackupRunner.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <set>
#include <vector>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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
    QStringList special; // FIFOs, devices and sockets: "<path> is a <kind>"
};

// What a file that is neither a file, a folder nor a link is, as a note names it; empty for
// those three.
QString specialKind(const QString &path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("FIFO");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("device");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    return {};
}

Listing listEntry(const QString &root, const Entry &e)
{
    Listing l;
    const QFileInfo top(joined(root, e.path));
    if (top.isSymLink()) {
        l.links << e.path;
        return l;
    }
    if (const QString kind = specialKind(top.filePath()); !kind.isEmpty()) {
        l.special << QStringLiteral("%1 is a %2").arg(e.path, kind);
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
        else if (const QString kind = specialKind(info.filePath()); !kind.isEmpty())
            l.special << QStringLiteral("%1 is a %2").arg(relative, kind);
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

// Makes the folder and those above it; false with the system's reason when one cannot be.
bool makePath(const QString &path, QString &why)
{
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
    for (qsizetype i = 1; i <= parts.size(); ++i) {
        const QString at = parts.mid(0, i).join(QLatin1Char('/'));
        if (at.isEmpty() || QFileInfo(at).isDir())
            continue;
        if (::mkdir(QFile::encodeName(at).constData(), 0777) != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    return true;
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
        QString why;
        for (const QString &folder : l.folders) {
            if (!makePath(joined(to, renamed(folder)), why)) {
                error = QStringLiteral("the folder %1 cannot be made: %2")
                            .arg(safefile::shownPath(joined(to, renamed(folder))), why);
                return false;
            }
        }
        for (const QString &file : l.files) {
            const QString target = joined(to, renamed(file));
            if (!makePath(QFileInfo(target).path(), why)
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

namespace {

// ---- the backup's swap on the drive ----
//
// A new backup is written whole into ".partial-<id>" beside the show's folder, flushed, and
// then takes the show's place. Before the old one leaves its name a journal ".swap-<id>"
// (one line: the show, the partial folder, the folder the old backup goes to) is written
// whole, so that a kill between the two renames, where no folder carries the show's name,
// can be finished: the next backup, and the restore window when it lists the backup folder,
// put the complete one under the show's name. Where the file system can swap two folders in
// one step the show's name never goes missing at all.
const QByteArray kSwapHeader = "Quillmora backup";
const QString kSwapPrefix = QStringLiteral(".swap-");
const QString kPartialPrefix = QStringLiteral(".partial-");
const QString kOldPrefix = QStringLiteral(".old-");

bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// A name a journal may give: one component, none of the special ones.
bool plainName(const QString &name)
{
    return isUsableShowName(name) && !name.contains(QLatin1Char('\t')) && !name.contains(QLatin1Char('\n'));
}

// Writes a journal whole: a copy flushed to the disk under another name, renamed into place,
// the folder flushed.
bool writeJournalFile(const QString &path, const QByteArray &text, QString &why)
{
    const QString fresh = path + QStringLiteral(".new");
    if (!safefile::writeSynced(fresh, text, &why) || !safefile::renameFile(fresh, path, true, &why)) {
        safefile::removeFile(fresh);
        return false;
    }
    safefile::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

struct Swap {
    QString journal;
    QString show;
    QString partial;
    QString old;
};

std::optional<Swap> readSwap(const QString &root, const QString &journalName)
{
    QByteArray bytes;
    if (!safefile::readAll(joined(root, journalName), bytes))
        return std::nullopt;
    const QStringList f = QString::fromUtf8(bytes).split(QLatin1Char('\n')).value(0).split(QLatin1Char('\t'));
    if (f.size() != 4 || f[0] != QLatin1String(kSwapHeader) || !plainName(f[1])
        || !f[2].startsWith(kPartialPrefix) || !plainName(f[2]) || !f[3].startsWith(kOldPrefix)
        || !plainName(f[3]))
        return std::nullopt;
    return Swap {journalName, f[1], f[2], f[3]};
}

QStringList hiddenEntries(const QString &folder, const QString &prefix)
{
    return QDir(folder).entryList(
        {prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

int finishInterruptedBackups(const QString &backupFolder, bool clearLitter)
{
    const QString root = QDir::cleanPath(backupFolder);
    int finished = 0;
    for (const QString &name : hiddenEntries(root, kSwapPrefix)) {
        if (name.endsWith(QStringLiteral(".new")))
            continue;
        const std::optional<Swap> swap = readSwap(root, name);
        if (!swap)
            continue;
        const QString target = joined(root, swap->show);
        // Cut off between the renames: the new backup is whole in the partial folder, the
        // old one in its own; the new one takes the name.
        if (!exists(target)) {
            const QString whole = exists(joined(root, swap->partial)) ? swap->partial : swap->old;
            if (exists(joined(root, whole)) && safefile::renameFile(joined(root, whole), target, true)) {
                safefile::syncFolder(root);
                ++finished;
            }
        }
        if (clearLitter && exists(target)) {
            removeTree(joined(root, swap->partial));
            removeTree(joined(root, swap->old));
            safefile::removeFile(joined(root, name));
        }
    }
    if (clearLitter) {
        // Left by a backup that was cut off before its swap, or by an older desk: a copy of
        // a show that is under its name already, or an unfinished one.
        const QStringList swaps = hiddenEntries(root, kSwapPrefix);
        std::set<QString> named;
        for (const QString &name : swaps)
            if (const std::optional<Swap> swap
                = name.endsWith(QStringLiteral(".new")) ? std::nullopt : readSwap(root, name)) {
                named.insert(swap->partial);
                named.insert(swap->old);
            }
        for (const QString &prefix : {kPartialPrefix, kOldPrefix})
            for (const QString &name : hiddenEntries(root, prefix))
                if (!named.count(name))
                    removeTree(joined(root, name));
        for (const QString &name : swaps)
            if (name.endsWith(QStringLiteral(".new")))
                safefile::removeFile(joined(root, name));
        safefile::syncFolder(root);
    }
    return finished;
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
    if (QString why; !makePath(root, why) || QFileInfo(root).isSymLink()) {
        out.error = QStringLiteral("the folder %1 cannot be made: %2")
                        .arg(safefile::shownPath(root), why.isEmpty() ? QStringLiteral("it is a link") : why);
        return out;
    }
    say(progress, QStringLiteral(" Deleting Existing Backup Please Wait..."));
    // What an earlier backup to this drive left when it was cut off is finished or cleared.
    finishInterruptedBackups(root, true);
    const QString target = joined(root, showName);
    // Beside the old backup on the same drive, so that the swap is a rename.
    const QString partialName = uniqueName(kPartialPrefix);
    const QString partial = joined(root, partialName);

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
    if (QString why; !makePath(partial, why))
        return fail(
            QStringLiteral("the folder %1 cannot be made: %2").arg(safefile::shownPath(partial), why));
    for (size_t i = 0; i < plan.size(); ++i) {
        const auto &[e, l] = plan[i];
        say(progress, e.stepText);
        if (l.files.isEmpty() && l.folders.isEmpty()) {
            // A folder the desk never made (a show without palettes yet) loses nothing; a
            // missing settings or show file is worth saying.
            if (!e.tree && l.special.isEmpty() && l.links.isEmpty())
                out.notes << QStringLiteral("%1 was not there to back up")
                                 .arg(safefile::shownPath(joined(programFolder, e.path)));
        }
        for (const QString &link : l.links)
            out.notes << QStringLiteral("%1 is a link and was left out").arg(link);
        for (const QString &special : l.special)
            out.notes << special + QStringLiteral(" and was left out");
        QString error;
        // Named in the backup as the table names it, whatever the case on disk.
        if (!copier.copy(programFolder, partial, l, error, e.path, named[i].path))
            return fail(error);
    }
    // The images folder holds the two folders above and nothing else, even when empty.
    if (QString why; !makePath(joined(partial, QStringLiteral("Images")), why))
        return fail(QStringLiteral("the folder %1 cannot be made: %2")
                        .arg(safefile::shownPath(joined(partial, QStringLiteral("Images"))), why));
    // Every copy on the drive before the copy takes the show's name.
    safefile::syncFileSystem(partial);

    QString why;
    if (!exists(target)) {
        if (!safefile::renameFile(partial, target, true, &why))
            return fail(QStringLiteral("the backup cannot be put in place at %1: %2")
                            .arg(safefile::shownPath(target), why));
        safefile::syncFolder(root);
    } else {
        const QString oldName = uniqueName(kOldPrefix);
        const QString old = joined(root, oldName);
        const QString journal = joined(root, uniqueName(kSwapPrefix));
        const QByteArray text = kSwapHeader + '\t' + showName.toUtf8() + '\t' + partialName.toUtf8() + '\t'
            + oldName.toUtf8() + '\n';
        if (!writeJournalFile(journal, text, why))
            return fail(QStringLiteral("the old backup %1 cannot be replaced: %2")
                            .arg(safefile::shownPath(target), why));
        // Swapped in one step where the file system can; the old backup is then in the
        // partial folder. Otherwise in two renames, which the journal can finish.
        if (!safefile::exchangePaths(partial, target)) {
            if (!safefile::renameFile(target, old, true, &why)) {
                safefile::removeFile(journal);
                return fail(QStringLiteral("the old backup %1 cannot be replaced: %2")
                                .arg(safefile::shownPath(target), why));
            }
            if (!safefile::renameFile(partial, target, true, &why)) {
                safefile::renameFile(old, target, true);
                safefile::removeFile(journal);
                return fail(QStringLiteral("the backup cannot be put in place at %1: %2")
                                .arg(safefile::shownPath(target), why));
            }
        }
        safefile::syncFolder(root);
        removeTree(partial);
        removeTree(old);
        safefile::removeFile(journal);
        safefile::syncFolder(root);
    }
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
        && !info.fileName().startsWith(QLatin1Char('.'))
        && restorableFolderNames().contains(QFileInfo(parent).fileName()) && rootOfParent == root;
}

namespace {

// ---- the restore's journal in the program folder ----
//
// The backup is first copied whole into ".restore-<id>" in the program folder and flushed.
// Then the journal "restore.journal" is written whole, naming that folder, the folder the
// replaced pieces go to (".replaced-<id>") and every piece in the order they are put in
// place; from then on the restore counts as made. Each piece is a tree (the show's sequence
// and palette folders: the old one renamed aside, the new one renamed into its place) or a
// file (the old one linked aside, the new one renamed over it). Whether a piece is in place
// is told by its staged copy alone: gone means in place. So every step can be made again
// without harm, and whichever moment the desk stops at, the next start carries the journal
// forward, or, when it says "undo" (a piece that failed in a running restore), takes every
// piece back, and the program folder holds the old show or the new one whole.
//
//   Quillmora restore    commit | undo
//   staging   .restore-<id>
//   saved     .replaced-<id>
//   tree      <path in the staging folder>  <path in the program folder>
//   file      <path in the staging folder>  <path in the program folder>
//   end
const QByteArray kRestoreHeader = "Quillmora restore";
const QByteArray kCommitState = "commit";
const QByteArray kUndoState = "undo";
const QString kStagingPrefix = QStringLiteral(".restore-");
const QString kSavedPrefix = QStringLiteral(".replaced-");

struct Piece {
    bool tree = false;
    QString staged; // relative to the staging folder, and to the saved one
    QString target; // relative to the program folder
};

struct RestoreJournal {
    bool undo = false;
    QString staging; // folder names in the program folder
    QString saved;
    std::vector<Piece> pieces;
};

QString restoreJournalPath(const QString &program)
{
    return joined(program, restoreJournalName());
}

QByteArray journalText(const RestoreJournal &j)
{
    QByteArray text = kRestoreHeader + '\t' + (j.undo ? kUndoState : kCommitState) + '\n';
    text += "staging\t" + j.staging.toUtf8() + '\n';
    text += "saved\t" + j.saved.toUtf8() + '\n';
    for (const Piece &p : j.pieces)
        text += (p.tree ? "tree\t" : "file\t") + p.staged.toUtf8() + '\t' + p.target.toUtf8() + '\n';
    return text + "end\n";
}

// A path a journal may name: relative, inside its folder.
bool insidePath(const QString &path)
{
    return !path.isEmpty() && !QDir::isAbsolutePath(path) && !path.contains(QLatin1Char('\\'))
        && !path.split(QLatin1Char('/')).contains(QStringLiteral("..")) && !path.contains(QLatin1Char('\t'));
}

std::optional<RestoreJournal> readRestoreJournal(const QString &program)
{
    QByteArray bytes;
    if (!safefile::readAll(restoreJournalPath(program), bytes))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    RestoreJournal j;
    const QStringList head = lines.value(0).split(QLatin1Char('\t'));
    if (head.size() != 2 || head[0] != QLatin1String(kRestoreHeader)
        || (head[1] != QLatin1String(kCommitState) && head[1] != QLatin1String(kUndoState)))
        return std::nullopt;
    j.undo = head[1] == QLatin1String(kUndoState);
    bool ended = false;
    for (qsizetype i = 1; i < lines.size() && !ended; ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        if (f[0] == u"end")
            ended = true;
        else if (f[0] == u"staging" && f.size() == 2 && f[1].startsWith(kStagingPrefix) && plainName(f[1]))
            j.staging = f[1];
        else if (f[0] == u"saved" && f.size() == 2 && f[1].startsWith(kSavedPrefix) && plainName(f[1]))
            j.saved = f[1];
        else if ((f[0] == u"tree" || f[0] == u"file") && f.size() == 3 && insidePath(f[1])
            && insidePath(f[2]))
            j.pieces.push_back({f[0] == u"tree", f[1], f[2]});
        else
            return std::nullopt;
    }
    if (!ended || j.staging.isEmpty() || j.saved.isEmpty())
        return std::nullopt;
    return j;
}

bool writeRestoreJournal(const QString &program, const RestoreJournal &j, QString &why)
{
    return writeJournalFile(restoreJournalPath(program), journalText(j), why);
}

struct PiecePaths {
    QString staged, target, saved;
};
PiecePaths pathsOf(const QString &program, const RestoreJournal &j, const Piece &p)
{
    return {joined(joined(program, j.staging), p.staged), joined(program, p.target),
        joined(joined(program, j.saved), p.staged)};
}

bool renameInto(const QString &from, const QString &to, QString &why)
{
    return makePath(QFileInfo(to).path(), why) && safefile::renameFile(from, to, true, &why);
}

// Puts every piece in place that is not yet. keepOld: the old pieces are kept aside, for a
// running restore that may still have to take them back.
bool carryForward(const QString &program, const RestoreJournal &j, bool keepOld, QString &error)
{
    std::set<QString> folders;
    for (const Piece &p : j.pieces) {
        const PiecePaths at = pathsOf(program, j, p);
        if (!exists(at.staged))
            continue; // in place already
        QString why;
        if (p.tree) {
            if (exists(at.target) && (exists(at.saved) || !renameInto(at.target, at.saved, why))) {
                error = QStringLiteral("%1 cannot be replaced: %2")
                            .arg(safefile::shownPath(at.target),
                                why.isEmpty() ? QStringLiteral("it is in the way") : why);
                return false;
            }
        } else if (keepOld && exists(at.target) && !exists(at.saved)) {
            // Linked, not copied: the old file is kept in no time and no room.
            if (!makePath(QFileInfo(at.saved).path(), why)
                || (::link(QFile::encodeName(at.target).constData(), QFile::encodeName(at.saved).constData())
                        != 0
                    && !safefile::copyFile(at.target, at.saved, &why, true))) {
                error = QStringLiteral("%1 cannot be replaced: %2").arg(safefile::shownPath(at.target), why);
                return false;
            }
        }
        if (!renameInto(at.staged, at.target, why)) {
            error = QStringLiteral("%1 cannot be replaced: %2").arg(safefile::shownPath(at.target), why);
            return false;
        }
        folders.insert(QFileInfo(at.target).path());
    }
    for (const QString &folder : folders)
        safefile::syncFolder(folder);
    return true;
}

// Takes every piece back, the last first: a piece in place goes back to its staged name,
// then the old one, if there was one, returns to its own.
bool takeBack(const QString &program, const RestoreJournal &j, QString &error)
{
    for (auto it = j.pieces.rbegin(); it != j.pieces.rend(); ++it) {
        const PiecePaths at = pathsOf(program, j, *it);
        QString why;
        if (!exists(at.staged) && exists(at.target) && !renameInto(at.target, at.staged, why)) {
            error = QStringLiteral("%1 cannot be put back: %2").arg(safefile::shownPath(at.target), why);
            return false;
        }
        if (exists(at.saved) && !exists(at.target) && !renameInto(at.saved, at.target, why)) {
            error = QStringLiteral("%1 cannot be put back: %2").arg(safefile::shownPath(at.target), why);
            return false;
        }
    }
    safefile::syncFileSystem(program);
    return true;
}

// What an older desk left in a ".replaced-" folder without a journal: every piece whose
// place in the program folder is empty goes back to it, so that nothing of the show is lost.
void putBackWhatIsMissing(const QString &saved, const QString &program, const QString &relative = {})
{
    const QString from = joined(saved, relative);
    for (const QString &name :
        QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString rel = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        const QString target = joined(program, rel);
        QString why;
        if (!exists(target))
            renameInto(joined(saved, rel), target, why);
        else if (QFileInfo(target).isDir() && QFileInfo(joined(saved, rel)).isDir()
            && !QFileInfo(joined(saved, rel)).isSymLink())
            putBackWhatIsMissing(saved, program, rel);
    }
}

} // namespace

QString restoreJournalName()
{
    return QStringLiteral("restore.journal");
}

RestoreRecovery recoverRestore(const QString &programFolder)
{
    const QString program = QDir::cleanPath(programFolder);
    RestoreRecovery r;
    safefile::removeFile(restoreJournalPath(program) + QStringLiteral(".new"));
    std::set<QString> named;
    if (exists(restoreJournalPath(program))) {
        const std::optional<RestoreJournal> j = readRestoreJournal(program);
        if (!j) {
            r.outcome = RestoreRecovery::Stuck;
            r.message = QStringLiteral(
                "The restore journal %1 cannot be read; the program folder is left as it is.")
                            .arg(safefile::shownPath(restoreJournalPath(program)));
            return r;
        }
        QString error;
        const bool ok = j->undo ? takeBack(program, *j, error) : carryForward(program, *j, false, error);
        if (!ok) {
            r.outcome = RestoreRecovery::Stuck;
            r.message = (j->undo ? QStringLiteral("A restore that failed cannot be taken back yet: ")
                                 : QStringLiteral("A restore that was cut off cannot be finished yet: "))
                + error + QStringLiteral(". It is tried again at the next start.");
            return r;
        }
        removeTree(joined(program, j->staging));
        removeTree(joined(program, j->saved));
        safefile::syncFolder(program);
        safefile::removeFile(restoreJournalPath(program));
        safefile::syncFolder(program);
        r.outcome = j->undo ? RestoreRecovery::Undone : RestoreRecovery::Completed;
        r.message = j->undo ? QStringLiteral("A restore that failed was taken back; the show is as it was.")
                            : QStringLiteral("A restore that was cut off has been finished.");
    }
    // Copies of a restore cut off before its journal, and what older desks left.
    for (const QString &name : hiddenEntries(program, kSavedPrefix)) {
        putBackWhatIsMissing(joined(program, name), program);
        removeTree(joined(program, name));
    }
    for (const QString &name : hiddenEntries(program, kStagingPrefix))
        removeTree(joined(program, name));
    return r;
}

namespace {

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
    // A restore left half-made before is finished first, so that this one starts from a
    // whole show.
    if (const RestoreRecovery earlier = recoverRestore(to); earlier.outcome == RestoreRecovery::Stuck) {
        out.error = earlier.message;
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
        for (const QString &special : l.special)
            out.notes << special + QStringLiteral(" and was not restored");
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
    RestoreJournal journal;
    journal.staging = uniqueName(kStagingPrefix);
    journal.saved = uniqueName(kSavedPrefix);
    const QString staging = joined(to, journal.staging);
    const auto fail = [&](const QString &why) {
        removeTree(staging);
        out.error = why;
        out.filesCopied = 0;
        return out;
    };
    // The pieces in the order they are put in place, each checked before anything changes.
    for (const auto &[e, l] : plan) {
        if (l.files.isEmpty() && l.folders.isEmpty())
            continue;
        if (!staysInside(to, onDisk(to, e.path)))
            return fail(QStringLiteral("%1 in the program folder is a link or a file").arg(e.path));
        if (e.replacedWhole) {
            journal.pieces.push_back({true, e.path, onDisk(to, e.path)});
            continue;
        }
        for (const QString &file : l.files) {
            const QFileInfo target(joined(to, onDisk(to, file)));
            if (!staysInside(to, onDisk(to, file)) || (target.exists() && !target.isFile()))
                return fail(QStringLiteral("%1 in the program folder is not a file")
                                .arg(safefile::shownPath(target.filePath())));
            journal.pieces.push_back({false, file, onDisk(to, file)});
        }
    }
    say(progress, QStringLiteral("Copying the backup Please Wait..."));
    Copier copier(progress, total);
    for (const auto &[e, l] : plan) {
        QString error;
        if (!copier.copy(from, staging, l, error))
            return fail(error);
    }
    // Every staged copy on the disk before the journal says the restore is made.
    safefile::syncFileSystem(staging);

    say(progress, QStringLiteral("Restoring the show Please Wait..."));
    if (QString why; !writeRestoreJournal(to, journal, why))
        return fail(QStringLiteral("the restore journal %1 cannot be written: %2")
                        .arg(safefile::shownPath(restoreJournalPath(to)), why));
    QString error;
    if (!carryForward(to, journal, true, error)) {
        // Taken back whole; should that fail too, the next start finishes taking it back.
        journal.undo = true;
        QString why;
        if (!writeRestoreJournal(to, journal, why) || !takeBack(to, journal, why)) {
            out.error = error + QStringLiteral("; the show is put back as it was at the next start");
            return out;
        }
        removeTree(joined(to, journal.saved));
        safefile::removeFile(restoreJournalPath(to));
        safefile::syncFolder(to);
        return fail(error);
    }
    removeTree(joined(to, journal.saved));
    removeTree(staging);
    safefile::syncFolder(to);
    safefile::removeFile(restoreJournalPath(to));
    safefile::syncFolder(to);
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

/*
 * Turns one collected edit of a show folder into a list of steps and makes them, with a journal on
 * disk as the memory that outlives a stopped run. The collecting calls record what is wanted and
 * keep the first path error. commit() clears any earlier journal through recover(), checks and
 * stages the steps, and hands them to apply(). recover() reads the same steps back and calls the
 * same apply(), so apply() must accept steps that were already made. The second journal write is
 * the turning point between dropping an edit and carrying it forward.
 */
#include "desk/model/PageEditJournal.h"

#include "core/IniWriteBehind.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "platform/model/Trash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace quill {
namespace {

const QByteArray kHeader = "Quillmora page edit";
const QByteArray kPrepare = "prepare";
const QByteArray kCommit = "commit";
const QByteArray kEnd = "end";
// Stands where a digest would. A SHA-1 in hex has 40 digits, so the two cannot be confused, and a
// target that was missing and still is compares as equal.
const QString kNoFile = QStringLiteral("-");

QString journalPath(const QString &show)
{
    return QDir(show).filePath(PageEditJournal::fileName());
}

QString absolute(const QString &show, const QString &relative)
{
    return QDir(show).filePath(relative);
}

// What the write-behind holds for the file lands first: the edit starts from the file as the
// desk last left it, and a step never finds a file that a pending value would create.
bool present(const QString &path)
{
    flushPendingWrites(path);
    return QFileInfo::exists(path);
}

QString digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The SHA-1 of the file as it is, "-" when there is none; empty when it cannot be read.
QString digestOfFile(const QString &path)
{
    if (!present(path))
        return kNoFile;
    QByteArray bytes;
    if (!safefile::readAll(path, bytes))
        return {};
    return digestOf(bytes);
}

QString shown(const QString &path)
{
    return safefile::shownPath(path);
}

QString notWritten(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 could not be written: %2").arg(shown(path), reason);
}

// Indexed by the value of Kind, so the words must stay in the order of that enum. readJournal()
// matches the same words, and a new kind needs an entry in both.
const char *kindWord(int kind)
{
    static const char *const words[] = {"trash", "move", "place", "replace", "remove"};
    return words[kind];
}

} // namespace

PageEditJournal::PageEditJournal(const QString &showFolder, Trash &trash)
    : show_(QDir::cleanPath(showFolder))
    , trash_(trash)
{
}

QString PageEditJournal::relative(const QString &path)
{
    // Cleaning the path first folds inner ".." parts, so a path that climbs out of the show folder
    // shows as a leading "../". An absolute result means no relative path exists, as between two
    // Windows drives.
    QString rel = QDir(show_).relativeFilePath(QDir::cleanPath(path));
    if (rel.isEmpty() || rel == u".." || rel.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(rel)) {
        // The first error is kept. The collecting calls return nothing to check, so commit()
        // refuses the whole edit on it later.
        if (collectError_.isEmpty())
            collectError_
                = QStringLiteral("%1 lies outside the show folder %2").arg(shown(path), shown(show_));
        return {};
    }
    return rel;
}

IniFile &PageEditJournal::ini(const QString &path)
{
    const QString file = QDir::cleanPath(paths::resolve(path));
    // Keyed by the resolved, cleaned path, so two spellings of one file share one copy. A std::map
    // never moves its elements, so a reference given out earlier stays valid as further files are
    // added.
    auto found = inis_.find(file);
    if (found != inis_.end())
        return found->second.ini;
    IniCopy &copy = inis_[file];
    copy.existed = present(file);
    QString error;
    // On a read error the caller gets an empty INI file to edit. The error is kept in the copy and
    // makes commit() refuse, so that emptiness never replaces the real file.
    if (copy.existed && !safefile::readAll(file, copy.original, &error))
        copy.readError = QStringLiteral("%1 could not be read: %2").arg(shown(file), error);
    else
        copy.ini = IniFile::fromBytes(copy.original);
    return copy.ini;
}

void PageEditJournal::writeFile(const QString &path, const QByteArray &bytes)
{
    const QString file = QDir::cleanPath(paths::resolve(path));
    auto found = files_.find(file);
    // The original is read on the first call for a path only; later calls just change the wanted
    // bytes, and the last one wins. Use either this or ini() for a path, as both would stage under
    // the same name.
    if (found == files_.end()) {
        FileCopy &copy = files_[file];
        copy.existed = present(file);
        QString error;
        if (copy.existed && !safefile::readAll(file, copy.original, &error))
            copy.readError = QStringLiteral("%1 could not be read: %2").arg(shown(file), error);
        found = files_.find(file);
    }
    found->second.bytes = bytes;
}

void PageEditJournal::copyFile(const QString &from, const QString &to)
{
    // Kind::Place with the real source for now; commit() swaps it for the staged copy's name.
    moves_.push_back({Kind::Place, relative(from), relative(to), {}});
}

void PageEditJournal::renameFile(const QString &from, const QString &to)
{
    moves_.push_back({Kind::Move, relative(from), relative(to), {}});
}

void PageEditJournal::trashFile(const QString &path)
{
    trashPath_ = relative(path);
}

void PageEditJournal::removeFile(const QString &path)
{
    removes_.push_back({Kind::Remove, relative(path), {}, {}});
}

QString PageEditJournal::commit()
{
    // An edit left half-made before goes first, so this one starts from a whole page.
    const Recovery earlier = recover(show_, trash_);
    // The journal of a stuck edit still holds its remaining steps, and writing a new one would
    // replace it and lose them.
    if (earlier.outcome == Outcome::Stuck)
        return earlier.message;
    // The earlier edit's message is only reported; the present edit goes on.
    if (!earlier.message.isEmpty())
        notices::report(earlier.message);
    // Must come before the steps are looked at: a refused path was recorded as an empty string.
    if (!collectError_.isEmpty())
        return collectError_;

    // The steps in the order they are made, with what each stages.
    std::vector<Step> steps;
    struct Stage {
        QString staged;
        QString target; // the file a failure is reported for
        QByteArray bytes;
        QString source; // a copy: read at staging
    };
    std::vector<Stage> stages;
    if (!trashPath_.isEmpty()) {
        // This and the checks below run before anything is written, so a refusal here needs no
        // clean-up.
        if (!present(absolute(show_, trashPath_)))
            return QStringLiteral("%1 is missing").arg(shown(absolute(show_, trashPath_)));
        steps.push_back({Kind::Trash, trashPath_, {}, {}});
    }
    QSet<QString> targets;
    for (Step step : moves_) {
        const QString from = absolute(show_, step.from);
        const QString to = absolute(show_, step.to);
        if (!present(from))
            return QStringLiteral("%1 is missing").arg(shown(from));
        // Looks at the folder as it is before any step, and at the names this edit has already
        // claimed. A name that an earlier rename would free still counts as taken.
        if (present(to) || targets.contains(step.to))
            return QStringLiteral("%1 exists already").arg(shown(to));
        targets.insert(step.to);
        if (step.kind == Kind::Place) {
            // A copy to "b.QSQ" is staged as "b.QSQ.pending"; the step in the journal then only
            // renames that file, so recovery does not need the source again.
            const QString staged = step.to + stagedSuffix();
            stages.push_back({absolute(show_, staged), to, {}, from});
            step.from = staged;
        }
        steps.push_back(step);
    }
    // A whole file replaced, an INI file or any other; nothing when its bytes stay.
    const auto replace = [&](const QString &file, const QByteArray &bytes, const QByteArray &original,
                             bool existed, const QString &readError) -> QString {
        if (!readError.isEmpty())
            return readError;
        // A file that did not exist has an empty original, so it is created only when it is to
        // have content.
        if (bytes == original && (existed || bytes.isEmpty()))
            return {};
        const QString target = relative(file);
        if (target.isEmpty())
            return collectError_;
        const QString staged = target + stagedSuffix();
        stages.push_back({absolute(show_, staged), file, bytes, {}});
        // The digest is that of the bytes the edit was based on, not of the file as it is now, so
        // apply() can notice a change made in between.
        steps.push_back({Kind::Replace, staged, target, existed ? digestOf(original) : kNoFile});
        return {};
    };
    for (const auto &[file, copy] : inis_)
        if (QString why = replace(file, copy.ini.toBytes(), copy.original, copy.existed, copy.readError);
            !why.isEmpty())
            return why;
    for (const auto &[file, copy] : files_)
        if (QString why = replace(file, copy.bytes, copy.original, copy.existed, copy.readError);
            !why.isEmpty())
            return why;
    for (const Step &step : removes_)
        steps.push_back(step);
    if (steps.empty())
        return {};

    QString error;
    // Written before the first staged file exists, so a stop during staging leaves a list of what
    // to remove.
    if (!writeJournal(show_, false, steps, &error))
        return notWritten(journalPath(show_), error);
    // The staged files go before the journal: if the desk stops between the two, the journal still
    // names them.
    const auto giveUp = [&](const QString &why) {
        discardStaged(show_, steps);
        safefile::removeFile(journalPath(show_));
        return why;
    };
    QSet<QString> folders;
    for (Stage &stage : stages) {
        // Copies are read while every source is still in its place, so the same edit may also
        // rename or trash the source.
        if (!stage.source.isEmpty() && !safefile::readAll(stage.source, stage.bytes, &error))
            return giveUp(QStringLiteral("%1 could not be read: %2").arg(shown(stage.source), error));
        if (!safefile::writeSynced(stage.staged, stage.bytes, &error))
            return giveUp(notWritten(stage.target, error));
        folders.insert(QFileInfo(stage.staged).absolutePath());
    }
    // The staged names must be on the disk before the journal says commit, or recovery could find
    // a step without its file. A set, so that each folder is synced once.
    for (const QString &folder : folders)
        safefile::syncFolder(folder);
    if (!writeJournal(show_, true, steps, &error))
        return giveUp(notWritten(journalPath(show_), error));

    const Applied applied = apply(show_, steps, trash_);
    // Neither done nor undone: the journal stays, for recover() to take up. An edit that was taken
    // back goes on below and loses its journal like a finished one.
    if (!applied.done && !applied.undone)
        return applied.error + QStringLiteral(" The rest of the edit is made when the page is loaded again.");
    safefile::removeFile(journalPath(show_));
    safefile::syncFolder(show_);
    if (!applied.done)
        return applied.error;
    return {};
}

PageEditJournal::Applied PageEditJournal::apply(
    const QString &show, const std::vector<Step> &steps, Trash &trash)
{
    Applied result;
    // Renames are the only steps that can be put back; once anything else has been made
    // the edit can only go forward.
    std::vector<const Step *> renamed;
    // Set by the trash, replace and remove steps, even when they found their work already done.
    bool pastReturn = false;
    QString error;
    // Puts the renames back in reverse order. If one cannot be put back, undone stays false, so
    // the journal is kept and the edit is later tried forward again. A placed copy returns to its
    // staged name and is then removed with the other staged files.
    const auto fail = [&](const QString &why) {
        result.error = why;
        if (pastReturn)
            return result;
        for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
            const QString from = absolute(show, (*it)->from);
            const QString to = absolute(show, (*it)->to);
            if (present(to) && !present(from) && !safefile::renameFile(to, from, false, &error)) {
                result.error += QStringLiteral(" %1 could not be renamed back to %2: %3")
                                    .arg(shown(to), shown(from), error);
                return result;
            }
        }
        discardStaged(show, steps);
        result.undone = true;
        return result;
    };

    for (const Step &step : steps) {
        const QString from = absolute(show, step.from);
        const QString to = step.to.isEmpty() ? QString() : absolute(show, step.to);
        switch (step.kind) {
        case Kind::Trash:
            // A file no longer there went to the trash before the desk stopped.
            if (present(from) && !trash.moveToTrash(from))
                return fail(QStringLiteral("The button file could not be moved to the trash and stays: %1")
                                .arg(shown(from)));
            pastReturn = true;
            break;
        case Kind::Move:
        case Kind::Place:
            // Four cases: only the source there, rename it; both there, the name is taken; only
            // the target there, an earlier run made the step; neither there, the file is lost.
            if (present(from) && !present(to)) {
                if (!safefile::renameFile(from, to, false, &error))
                    return fail(QStringLiteral("%1 could not be renamed to %2: %3")
                                    .arg(shown(from), shown(to), error));
            } else if (present(from)) {
                return fail(QStringLiteral("%1 exists already").arg(shown(to)));
            } else if (!present(to)) {
                return fail(QStringLiteral("%1 is missing").arg(shown(from)));
            }
            // Also recorded when an earlier run made the rename, so that a failure during recovery
            // takes that one back too.
            renamed.push_back(&step);
            break;
        case Kind::Replace:
            // A missing staged file means that the step was settled before, by the rename or by
            // dropping it.
            if (present(from)) {
                // A target written by someone else since the edit was staged keeps what they
                // wrote: the edit's older copy of it must not take it away.
                if (digestOfFile(to) != step.before) {
                    result.notes << shown(to);
                    safefile::removeFile(from);
                } else if (!safefile::renameFile(from, to, true, &error)) {
                    return fail(notWritten(to, error));
                }
            }
            pastReturn = true;
            break;
        case Kind::Remove:
            // The result is ignored on purpose: a file that stays does not fail the edit.
            safefile::removeFile(from);
            pastReturn = true;
            break;
        }
    }
    result.done = true;
    return result;
}

void PageEditJournal::discardStaged(const QString &show, const std::vector<Step> &steps)
{
    // For these two kinds from is a staged file. For a move it is the operator's own file, which
    // must not be touched.
    for (const Step &step : steps) {
        if (step.kind == Kind::Place || step.kind == Kind::Replace)
            safefile::removeFile(absolute(show, step.from));
    }
}

bool PageEditJournal::writeJournal(
    const QString &show, bool committed, const std::vector<Step> &steps, QString *error)
{
    // A move comes out as the line "move", tab, "a.QSQ", tab, "b.QSQ". The closing end line lets
    // readJournal() tell a whole journal from a cut one.
    QByteArray text = kHeader + '\t' + (committed ? kCommit : kPrepare) + '\n';
    for (const Step &step : steps) {
        QStringList fields {QLatin1String(kindWord(int(step.kind))), step.from};
        if (!step.to.isEmpty())
            fields << step.to;
        if (step.kind == Kind::Replace)
            fields << step.before;
        text += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    text += kEnd + '\n';
    // Written whole under another name and renamed into place, so that the journal is
    // there complete or not at all.
    const QString journal = journalPath(show);
    const QString fresh = journal + QStringLiteral(".new");
    if (!safefile::writeSynced(fresh, text, error)) {
        safefile::removeFile(fresh);
        return false;
    }
    // Replaces the prepare journal when the commit one is written. If this fails, the older
    // journal is still in place.
    if (!safefile::renameFile(fresh, journal, true, error)) {
        safefile::removeFile(fresh);
        return false;
    }
    safefile::syncFolder(show);
    return true;
}

bool PageEditJournal::readJournal(const QString &show, bool &committed, std::vector<Step> &steps)
{
    QByteArray bytes;
    if (!safefile::readAll(journalPath(show), bytes))
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2)
        return false;
    const QList<QByteArray> head = lines.front().split('\t');
    if (head.size() != 2 || head[0] != kHeader || (head[1] != kPrepare && head[1] != kCommit))
        return false;
    committed = head[1] == kCommit;
    bool ended = false;
    for (qsizetype i = 1; i < lines.size() && !ended; ++i) {
        // Stops before the empty piece that follows the last line break, which would otherwise be
        // refused as an unknown step.
        if (lines[i] == kEnd) {
            ended = true;
            break;
        }
        const QStringList f = QString::fromUtf8(lines[i]).split(QLatin1Char('\t'));
        Step step;
        int fields = 0;
        if (f[0] == u"trash") {
            step.kind = Kind::Trash;
            fields = 2;
        } else if (f[0] == u"move") {
            step.kind = Kind::Move;
            fields = 3;
        } else if (f[0] == u"place") {
            step.kind = Kind::Place;
            fields = 3;
        } else if (f[0] == u"replace") {
            step.kind = Kind::Replace;
            fields = 4;
        } else if (f[0] == u"remove") {
            step.kind = Kind::Remove;
            fields = 2;
        }
        // An unknown word leaves fields at 0. The count must match exactly, so a line with a part
        // missing or added refuses the whole journal.
        if (fields == 0 || f.size() != fields)
            return false;
        // Takes one path for trash and remove and two for the others; the digest of a replace is
        // fourth and is not checked as a path.
        for (const QString &path : f.mid(1, 2)) {
            // A journal names files of its show folder only.
            if (path.isEmpty() || QDir::isAbsolutePath(path) || path.split(QLatin1Char('/')).contains(u".."))
                return false;
        }
        step.from = f[1];
        if (fields >= 3)
            step.to = f[2];
        if (fields == 4)
            step.before = f[3];
        steps.push_back(step);
    }
    // False without the end line, even when every step read so far was well formed.
    return ended;
}

PageEditJournal::Recovery PageEditJournal::recover(const QString &showFolder, Trash &trash)
{
    const QString show = QDir::cleanPath(showFolder);
    const QString journal = journalPath(show);
    // A journal cut off while it was written never counted.
    safefile::removeFile(journal + QStringLiteral(".new"));
    Recovery r;
    if (!present(journal))
        return r;
    bool committed = false;
    std::vector<Step> steps;
    if (!readJournal(show, committed, steps)) {
        // Only something outside the desk can leave a journal that is not whole: it is set
        // aside where the operator can look at it, and the page stays as it is.
        const QString aside = journal + QStringLiteral(".damaged");
        safefile::removeFile(aside);
        safefile::renameFile(journal, aside, true);
        r.outcome = Outcome::Undone;
        r.message = QStringLiteral("An unfinished edit of the desk could not be read and was set aside: %1")
                        .arg(shown(aside));
        return r;
    }
    if (!committed) {
        // Stopped while it was staged: the edit never counted, and nothing of it was made.
        discardStaged(show, steps);
        safefile::removeFile(journal);
        r.outcome = Outcome::Undone;
        return r;
    }
    // The steps start from the first one again, as the journal does not record how far the earlier
    // run came.
    const Applied applied = apply(show, steps, trash);
    if (!applied.done && !applied.undone) {
        r.outcome = Outcome::Stuck;
        r.message = QStringLiteral("An unfinished edit of the desk could not be completed: %1 It is tried "
                                   "again when the page is loaded again.")
                        .arg(applied.error);
        return r;
    }
    // Removed only now that the edit is finished or fully taken back; removed sooner, a stop
    // during apply() would leave a half-made edit with no record.
    safefile::removeFile(journal);
    safefile::syncFolder(show);
    if (applied.undone) {
        r.outcome = Outcome::Undone;
        r.message = QStringLiteral("An unfinished edit of the desk was taken back: %1").arg(applied.error);
        return r;
    }
    r.outcome = Outcome::Completed;
    // A completed edit is silent unless some target was left as someone else had written it.
    if (!applied.notes.isEmpty())
        r.message = QStringLiteral("An unfinished edit of the desk was completed, except in files "
                                   "changed since: %1")
                        .arg(applied.notes.join(QStringLiteral(", ")));
    return r;
}

} // namespace quill

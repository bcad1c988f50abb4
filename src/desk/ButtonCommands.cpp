/*
 * Works on a show's button files by name: a page and a button name make a path, and the extension
 * found on disk decides the kind. findFile is the one lookup beneath kindOf, buttonFile,
 * companionFile and nameTaken, so they agree on which file belongs to a button. A move is
 * copyButton followed by removeMovedSource, and a rename is renameButtonFiles followed by
 * carryButtonEntries; the second half does not check that the first was done, so the caller must
 * look at its result in between. Edits of the status file go through IniEdit, which gathers them
 * in memory and writes them once.
 */
#include "desk/ButtonCommands.h"

#include "core/DeskError.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "desk/ButtonTimers.h"
#include "desk/DeskPages.h"
#include "desk/PageSettings.h"
#include "desk/SequenceListFile.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quill {
namespace {

const QString kStatusFile = QStringLiteral("shortcutsStatus.ini");
const QString kTrigger = QStringLiteral("Trigger");
const QString kLocked = QStringLiteral("Locked");

// When files of several kinds share a name, the earliest entry here wins: with both "Intro.QSQ"
// and "Intro.MUL" on a page, kindOf answers Sequence. A new kind must be added here as well as in
// extensionOf, or its files are not found and their names count as free.
constexpr ButtonKind kKindOrder[] {
    ButtonKind::Sequence, ButtonKind::AutoPilot, ButtonKind::Multi, ButtonKind::Timeline};

// One INI file changed by several edits and saved once.
class IniEdit {
public:
    explicit IniEdit(QString path)
        : path_(std::move(path))
    {
        // A failed load is only remembered here. Edits may still be made in memory, but save()
        // then returns this error instead of writing.
        readable_ = IniFile::load(path_, ini_, &error_);
    }
    IniFile &ini() { return ini_; }
    QString value(const QString &section, const QString &key) const
    {
        return ini_.value(section, key).value_or(QString()).left(IniFile::kMaxValueLength);
    }
    void set(const QString &section, const QString &key, const QString &v)
    {
        ini_.setValue(section, key, v);
        changed_ = true;
    }
    void remove(const QString &section, const QString &key)
    {
        // Only a key that exists counts as a change, so removing an absent one does not cause the
        // file to be written again.
        if (ini_.value(section, key)) {
            ini_.removeKey(section, key);
            changed_ = true;
        }
    }
    void removeSection(const QString &section)
    {
        if (ini_.sectionNames().contains(section.trimmed(), Qt::CaseInsensitive)) {
            ini_.removeSection(section);
            changed_ = true;
        }
    }
    // Saves when anything changed. A file that could not be read is never replaced.
    QString save()
    {
        // The read error comes before the test for changes, so an unreadable file is reported even
        // when no edit was made.
        if (!readable_)
            return error_;
        if (!changed_)
            return {};
        QString error;
        if (!IniFile::save(path_, ini_, &error))
            return error;
        // Cleared only after a successful write, so that after a failure another save() tries the
        // same edits again.
        changed_ = false;
        return {};
    }

private:
    QString path_;
    IniFile ini_;
    QString error_;
    bool readable_ = true;
    bool changed_ = false;
};

QString canonicalFolder(const QString &folder)
{
    // canonicalFilePath is empty for a folder that does not exist. The cleaned absolute path then
    // stands in, with "." and ".." resolved but links not followed.
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
}

} // namespace

// Holds trash by reference, so it must outlive this object. The show folder is worked out once
// here, page folders at each call.
ButtonCommands::ButtonCommands(const QString &show, Trash &trash)
    : show_(show)
    , showFolder_(deskPages::showFolder(show))
    , trash_(trash)
{
}

QString ButtonCommands::pageFolder(const QString &page) const
{
    return deskPages::pageFolder(show_, page);
}

QString ButtonCommands::pageSettingsFile(const QString &page) const
{
    return PageSettings::ofPage(show_, page).path();
}

QString ButtonCommands::keyboardFile() const
{
    return deskPages::keyboardShortcutsFile(show_);
}

QString ButtonCommands::midiFile() const
{
    return deskPages::midiShortcutsFile(show_);
}

QString ButtonCommands::statusFile() const
{
    return QDir(showFolder_).filePath(kStatusFile);
}

QString ButtonCommands::timersFile() const
{
    return ButtonTimers::fileOfShow(show_);
}

bool ButtonCommands::isSafeName(const QString &name)
{
    // The test for ".." covers the whole text, so "Intro..2" is refused though it holds no
    // separator, while a single dot, as in "Act 1.5", passes.
    if (name.trimmed().isEmpty() || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    }
    return true;
}

QString ButtonCommands::unsafeNameText(const QString &name)
{
    return QStringLiteral(
        "\"%1\" cannot name a button or page: a name may not be blank or hold \"/\", \"\\\", "
        "\":\" or \"..\".")
        .arg(name);
}

QString ButtonCommands::extensionOf(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Sequence:
        return QStringLiteral("QSQ");
    case ButtonKind::AutoPilot:
        return QStringLiteral("QTO");
    case ButtonKind::Multi:
        return QStringLiteral("MUL");
    case ButtonKind::Timeline:
        return QStringLiteral("QSC");
    case ButtonKind::None:
        break;
    }
    return {};
}

QString ButtonCommands::findFile(const QString &folder, const QString &name, const QString &extension) const
{
    // The page loader lists button files by extension without regard to case, so a show
    // carried over from another system ("intro.qsq") has its buttons found the same way.
    QDir dir(folder);
    const QString exact = name + QLatin1Char('.') + extension;
    if (QFileInfo(dir.filePath(exact)).isFile())
        return dir.filePath(exact);
    // The name filter ignores case and reads characters such as * and ? as wildcards, so it can
    // list files of other names. The comparison below keeps only an exact name: for "intro",
    // "intro.qsq" is taken and "Intro.qsq" is passed over. completeBaseName cuts at the last dot,
    // so "Act 1.5" is compared whole.
    const QStringList found = dir.entryList({exact}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : found) {
        if (QFileInfo(file).completeBaseName() == name)
            return dir.filePath(file);
    }
    return {};
}

ButtonKind ButtonCommands::kindOf(const QString &page, const QString &name) const
{
    // An unsafe name gives None, just as a name without a file does. copyButton and
    // renameButtonFiles test the button name first, so that they can report the difference.
    if (!isSafeName(name) || !isSafeName(page))
        return ButtonKind::None;
    for (ButtonKind kind : kKindOrder) {
        if (!findFile(pageFolder(page), name, extensionOf(kind)).isEmpty())
            return kind;
    }
    return ButtonKind::None;
}

QString ButtonCommands::buttonFile(const QString &page, const QString &name, ButtonKind kind) const
{
    const QString found = findFile(pageFolder(page), name, extensionOf(kind));
    return found.isEmpty() ? QDir(pageFolder(page)).filePath(name + QLatin1Char('.') + extensionOf(kind))
                           : found;
}

QString ButtonCommands::companionFile(const QString &page, const QString &name) const
{
    const QString found = findFile(pageFolder(page), name, QStringLiteral("UQF"));
    return found.isEmpty() ? QDir(pageFolder(page)).filePath(name + QStringLiteral(".UQF")) : found;
}

bool ButtonCommands::nameTaken(const QString &page, const QString &name) const
{
    for (ButtonKind kind : kKindOrder) {
        if (!findFile(pageFolder(page), name, extensionOf(kind)).isEmpty())
            return true;
    }
    // A companion left without its sequence also takes the name; otherwise a sequence newly given
    // that name would pick up preset events that are not its own.
    return !findFile(pageFolder(page), name, QStringLiteral("UQF")).isEmpty();
}

// Three outcomes must be told apart: kind None with no error (nothing to copy), an error, or a
// finished copy under targetName. kind and targetName can be set when the copy failed, so error
// has to be tested as well.
ButtonCommands::CopyResult ButtonCommands::copyButton(
    const QString &sourcePage, const QString &name, const QString &targetPage) const
{
    CopyResult result;
    for (const QString &n : {sourcePage, name, targetPage}) {
        if (!isSafeName(n)) {
            result.error = unsafeNameText(n);
            return result;
        }
    }
    result.kind = kindOf(sourcePage, name);
    if (result.kind == ButtonKind::None)
        return result;
    const QString targetFolder = pageFolder(targetPage);
    if (!QFileInfo(targetFolder).isDir()) {
        result.error = QStringLiteral("The page \"%1\" has no folder.").arg(targetPage);
        return result;
    }
    const bool samePage = canonicalFolder(pageFolder(sourcePage)) == canonicalFolder(targetFolder);
    result.targetName = name;
    if (samePage || nameTaken(targetPage, name)) {
        // The number is added to the full original name each time. With "Intro" and "Intro 2" on
        // the target, a copy of "Intro" becomes "Intro 3", and copying "Intro 2" onto its own page
        // gives "Intro 2 2".
        for (int n = 2;; ++n) {
            result.targetName = name + QLatin1Char(' ') + QString::number(n);
            if (!nameTaken(targetPage, result.targetName))
                break;
        }
    }
    const QString ext = extensionOf(result.kind);
    const QString source = buttonFile(sourcePage, name, result.kind);
    // The copy gets the upper-case extension even when the source is spelt "intro.qsq" on disk.
    const QString target = QDir(targetFolder).filePath(result.targetName + QLatin1Char('.') + ext);
    QFile from(source);
    // QFile::copy fails when the target exists, so a file that appears after the search for a free
    // name is not replaced.
    if (!from.copy(target)) {
        result.error = from.errorString();
        return result;
    }
    if (result.kind == ButtonKind::Sequence) {
        const QString companion = companionFile(sourcePage, name);
        QFile uqf(companion);
        if (uqf.exists()
            && !uqf.copy(QDir(targetFolder).filePath(result.targetName + QStringLiteral(".UQF")))) {
            // A sequence without its preset events would play differently: no half copy.
            result.error = uqf.errorString();
            QFile::remove(target);
        }
    }
    return result;
}

bool ButtonCommands::removeMovedSource(
    const QString &page, const QString &name, ButtonKind kind, QString *error) const
{
    const QString file = buttonFile(page, name, kind);
    // The trash comes first because it can fail: until the button file has gone, its companion
    // must stay beside it.
    if (!trash_.moveToTrash(file)) {
        if (error)
            *error = QStringLiteral("The button file could not be moved to the trash and stays: %1")
                         .arg(safefile::shownPath(file));
        return false;
    }
    if (kind == ButtonKind::Sequence)
        QFile::remove(companionFile(page, name));
    return true;
}

QString ButtonCommands::renameButtonFiles(
    const QString &page, const QString &oldName, const QString &newName) const
{
    if (!isSafeName(newName))
        return unsafeNameText(newName);
    if (!isSafeName(oldName))
        return unsafeNameText(oldName);
    const ButtonKind kind = kindOf(page, oldName);
    if (kind == ButtonKind::None)
        return QStringLiteral("The button \"%1\" has no file on this page.").arg(oldName);
    // A rename to the same name is refused here too, because the button itself takes the name.
    // Where the file system ignores case, so is a change of case alone.
    if (nameTaken(page, newName))
        return QStringLiteral("A button named \"%1\" exists already on this page.").arg(newName);
    const QString ext = extensionOf(kind);
    const QString from = buttonFile(page, oldName, kind);
    const QString to = QDir(pageFolder(page)).filePath(newName + QLatin1Char('.') + ext);
    QFile file(from);
    if (!file.rename(to))
        return file.errorString();
    if (kind == ButtonKind::Sequence) {
        // The companion still has the old name at this point, although the sequence is already
        // renamed.
        QFile uqf(companionFile(page, oldName));
        if (uqf.exists() && !uqf.rename(QDir(pageFolder(page)).filePath(newName + QStringLiteral(".UQF")))) {
            const QString reason = uqf.errorString();
            QFile::rename(to, from); // the sequence keeps its preset events under one name
            return reason;
        }
    }
    return {};
}

QString ButtonCommands::carryButtonEntries(
    const QString &page, const QString &oldName, const QString &newName) const
{
    // Needed because each step below writes the new name and then removes the old one: with equal
    // names the button would lose its own entries.
    if (oldName == newName)
        return {};
    QString firstError;
    // A success passes an empty text, which leaves firstError empty for a later failure. Each file
    // is tried even when an earlier one failed.
    const auto keep = [&firstError](const QString &error) {
        if (firstError.isEmpty())
            firstError = error;
    };

    try {
        PageSettings settings = PageSettings::ofPage(show_, page);
        // Copied before it is deleted: if copyButton throws, deleteButton is not reached and the
        // old entries are not deleted.
        settings.copyButton(oldName, newName);
        settings.deleteButton(oldName);
    } catch (const std::exception &e) {
        keep(describeError(e));
    }

    // The on state is kept per page; the lock belongs to the name, so the new name gets it
    // and the old keeps it while it still has a state on another page.
    IniEdit status(statusFile());
    // The section is the button's name and the key is the page. Without a state for this page
    // nothing in the status file changes, the lock included.
    if (const auto state = status.ini().value(oldName, page)) {
        status.set(newName, page, *state);
        status.remove(oldName, page);
        if (const auto locked = status.ini().value(oldName, kLocked)) {
            status.set(newName, kLocked, *locked);
            // The page's key is gone by now. If "Intro" held only "Page 1" and "Locked", nothing
            // but the lock is left and the section goes; if it also held "Page 2", the section
            // stays with its lock.
            QStringList left = status.ini().keys(oldName);
            left.removeIf([](const QString &k) { return k.compare(kLocked, Qt::CaseInsensitive) == 0; });
            if (left.isEmpty())
                status.removeSection(oldName);
        } else if (status.ini().keys(oldName).isEmpty()) {
            status.removeSection(oldName);
        }
    }
    keep(status.save());

    keep(ButtonTimers(timersFile()).rename(page, oldName, newName));
    return firstError;
}

bool ButtonCommands::deleteButtonFile(
    const QString &page, const QString &name, ButtonKind kind, QString *error) const
{
    const QString file = buttonFile(page, name, kind);
    // The members are read before the multi button goes, and deleted only once it has.
    const QStringList members = kind == ButtonKind::Multi ? hiddenMemberFiles(file) : QStringList();
    if (!trash_.moveToTrash(file)) {
        if (error)
            *error = QStringLiteral("The button file could not be moved to the trash and stays: %1")
                         .arg(safefile::shownPath(file));
        return false;
    }
    if (kind == ButtonKind::Sequence)
        QFile::remove(companionFile(page, name));
    // The list is empty unless the button is a multi button. Its paths were built without looking
    // for the files, and removing one that does not exist has no effect.
    for (const QString &member : members)
        QFile::remove(member);
    return true;
}

QStringList ButtonCommands::hiddenMemberFiles(const QString &mulPath) const
{
    QStringList files;
    QByteArray bytes;
    // An unreadable file gives an empty list, so deleteButtonFile can still send the multi button
    // to the trash, but its members stay.
    if (!safefile::readAll(mulPath, bytes))
        return files;
    const QDir show(showFolder_);
    for (const seqlist::SequenceListRecord &r : seqlist::decodeSequenceList(bytes)) {
        // The names come from the file's contents, so they are checked before they become paths to
        // delete; records that are not hidden members are left alone.
        if (r.mySequenceType != seqlist::kHiddenMember || !isSafeName(r.name))
            continue;
        files << show.filePath(r.name + QStringLiteral(".QSQ"))
              << show.filePath(r.name + QStringLiteral(".UQF"));
    }
    return files;
}

// Must run while the multi button file is still there, since the member names are read from it.
void ButtonCommands::deleteMultiMembers(const QString &mulPath) const
{
    for (const QString &member : hiddenMemberFiles(mulPath))
        QFile::remove(member);
}

QString ButtonCommands::nextPageButtonMode(const QString &mode)
{
    // The comparison is exact, so an empty mode or "release" in lower case falls through to
    // "Default".
    if (mode == u"Release")
        return QStringLiteral("Stack");
    if (mode == u"Default")
        return QStringLiteral("Release");
    return QStringLiteral("Default");
}

QString ButtonCommands::keyboardTrigger(const QString &binding, const QString &button) const
{
    // The binding is the section and the button is part of the key: "Intro" is looked up as
    // "TriggerIntro".
    return IniFile::readString(keyboardFile(), binding, kTrigger + button, QString()).trimmed();
}

QString ButtonCommands::midiTrigger(const QString &binding, const QString &button) const
{
    return IniFile::readString(midiFile(), binding, kTrigger + button, QString()).trimmed();
}

} // namespace quill

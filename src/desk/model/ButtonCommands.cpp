/*
 * Turns a button command on a show's pages into one PageEditJournal edit: names become paths, the
 * file steps and INI changes are put on the edit, and commit() answers with an empty text or the
 * reason it failed. A button's kind is stored nowhere; it follows from the extension of the file
 * that carries its name. A move takes two edits in turn, first the copy and then the removal of
 * its source, and the second needs the target name the first one chose. Between calls the object
 * holds just the show, its folder and the trash, so its answers come from the disk.
 */
#include "desk/model/ButtonCommands.h"

#include "core/DeskError.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageEditJournal.h"
#include "desk/model/PageSettings.h"
#include "desk/model/SequenceListFile.h"
#include "desk/model/ShortcutBindings.h"
#include "platform/model/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quill {
namespace {

const QString kStatusFile = QStringLiteral("shortcutsStatus.ini");
const QString kTrigger = QStringLiteral("Trigger");
// Sits in the same section as the page keys of a button's states, so code that counts the pages
// left in a section has to leave this key out.
const QString kLocked = QStringLiteral("Locked");

// A kind missing from this list is found by neither kindOf() nor nameTaken(), so a new kind has to
// be added here as well as in extensionOf(). None stays out because it has no file.
constexpr ButtonKind kKindOrder[] {
    ButtonKind::Sequence, ButtonKind::AutoPilot, ButtonKind::Multi, ButtonKind::Timeline};

// Gives two spellings of one folder the same text, so that they can be compared.
// canonicalFilePath() is empty for a path that does not exist; the cleaned absolute path then
// stands in, with links unresolved.
QString canonicalFolder(const QString &folder)
{
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
}

} // namespace

// The trash is held by reference and must outlive this object.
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

// One file serves all pages of the show, which is why a state in it is looked up by button name
// and page together.
QString ButtonCommands::statusFile() const
{
    return QDir(showFolder_).filePath(kStatusFile);
}

QString ButtonCommands::timersFile() const
{
    return ButtonTimers::fileOfShow(show_);
}

// ".." is refused anywhere in the name, so "a..b" fails too, while a single dot as in "a.b"
// passes. Blanks around a name are accepted and not trimmed away here.
bool ButtonCommands::isSafeName(const QString &name)
{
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

// None gives an empty extension, and a path built from it would end in a bare dot; deleteButton()
// therefore skips its file steps for that kind.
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
    // The exact spelling is tried first and wins when files differing just in the case of their
    // extension lie side by side.
    const QString exact = name + QLatin1Char('.') + extension;
    if (QFileInfo(dir.filePath(exact)).isFile())
        return dir.filePath(exact);
    // Without QDir::CaseSensitive the filter ignores case, in the base name as well as in the
    // extension, and it reads "*" and "?" in a name as wildcards. The list can therefore hold
    // other buttons' files, which the comparison below drops.
    const QStringList found = dir.entryList({exact}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : found) {
        // completeBaseName() cuts at the last dot, so a button "a.b" is matched by "a.b.qsq". The
        // comparison is case-sensitive: "Intro.qsq" is no answer for "intro".
        if (QFileInfo(file).completeBaseName() == name)
            return dir.filePath(file);
    }
    return {};
}

ButtonKind ButtonCommands::kindOf(const QString &page, const QString &name) const
{
    // Both names are checked before they form a path; a name that fails looks the same to the
    // caller as a button without a file.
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

// A companion left without its sequence counts too, otherwise a sequence copied or renamed to that
// name would meet the stray .UQF file. The names are not checked here, so callers do that first.
bool ButtonCommands::nameTaken(const QString &page, const QString &name) const
{
    for (ButtonKind kind : kKindOrder) {
        if (!findFile(pageFolder(page), name, extensionOf(kind)).isEmpty())
            return true;
    }
    return !findFile(pageFolder(page), name, QStringLiteral("UQF")).isEmpty();
}

// Uses the same folder and trash as the edits opened by the commands here, so it looks where they
// leave their traces.
QString ButtonCommands::recoverEdits() const
{
    return PageEditJournal::recover(showFolder_, trash_).message;
}

ButtonCommands::CopyResult ButtonCommands::copyButton(const QString &sourcePage, const QString &name,
    const QString &targetPage, const std::optional<Place> &place) const
{
    CopyResult result;
    for (const QString &n : {sourcePage, name, targetPage}) {
        if (!isSafeName(n)) {
            result.error = unsafeNameText(n);
            return result;
        }
    }
    // The kind stays set when a later step fails, so the caller has to look at the error too. None
    // with an empty error means there was nothing to copy; None with an error means a refused
    // name.
    result.kind = kindOf(sourcePage, name);
    if (result.kind == ButtonKind::None)
        return result;
    const QString targetFolder = pageFolder(targetPage);
    if (!QFileInfo(targetFolder).isDir()) {
        result.error = QStringLiteral("The page \"%1\" has no folder.").arg(targetPage);
        return result;
    }
    // Compared by folder and not by page name, since two spellings may lead to one folder.
    const bool samePage = canonicalFolder(pageFolder(sourcePage)) == canonicalFolder(targetFolder);
    result.targetName = name;
    if (samePage || nameTaken(targetPage, name)) {
        // The number is appended to the full name, with no look at a number already there: "Intro"
        // with "Intro 2" taken becomes "Intro 3", and a copy of "Intro 2" on its own page becomes
        // "Intro 2 2" if that is free.
        for (int n = 2;; ++n) {
            result.targetName = name + QLatin1Char(' ') + QString::number(n);
            if (!nameTaken(targetPage, result.targetName))
                break;
        }
    }
    PageEditJournal edit(showFolder_, trash_);
    const QString ext = extensionOf(result.kind);
    // The source path keeps the extension as spelt on disk, while the target gets the upper-case
    // one: "intro.qsq" is copied to "intro.QSQ".
    edit.copyFile(buttonFile(sourcePage, name, result.kind),
        QDir(targetFolder).filePath(result.targetName + QLatin1Char('.') + ext));
    // A sequence without its preset events would play differently: it goes with it or not
    // at all.
    const QString companion = companionFile(sourcePage, name);
    if (result.kind == ButtonKind::Sequence && QFileInfo::exists(companion))
        edit.copyFile(companion, QDir(targetFolder).filePath(result.targetName + QStringLiteral(".UQF")));
    if (place) {
        IniFile &settings = edit.ini(pageSettingsFile(targetPage));
        // The groups come from the target page's settings, because the copy belongs to the
        // rectangle it lands in there and not to its group on the source page.
        ButtonGroups groups;
        groups.load(settings);
        // Mind the argument order: the position is written as top, left, but the group is looked
        // up as left, top.
        PageSettings::writeButtonPosition(settings, result.targetName.trimmed(), place->top, place->left,
            groups.groupAtPoint(place->left, place->top));
    }
    result.error = edit.commit();
    return result;
}

// Only puts changes on the caller's edit; nothing is final until the caller commits.
void ButtonCommands::forgetOnPage(PageEditJournal &edit, const QString &page, const QString &name) const
{
    IniFile &keys = edit.ini(keyboardFile());
    shortcutBindings::deleteKeyboardShortcut(keys, page, name);
    IniFile &notes = edit.ini(midiFile());
    // The assignment is read first because its removal needs the two parts before and after the
    // comma: "48,33" is passed on as "48" and "33". Without an assignment there is nothing to take
    // out.
    const QString note = notes.value(name, page).value_or(QString()).left(IniFile::kMaxValueLength);
    if (!note.isEmpty())
        shortcutBindings::deleteOldMidiAssignment(
            notes, page, name, note.section(QLatin1Char(','), 0, 0), note.section(QLatin1Char(','), 1, 1));
    PageSettings::deleteButton(edit.ini(pageSettingsFile(page)), name);
}

bool ButtonCommands::removeMovedSource(const QString &page, const QString &name, ButtonKind kind,
    const QString &targetPage, const QString &targetName, QString *error) const
{
    // This edit is separate from the one that made the copy, so when it fails the button exists in
    // both places.
    PageEditJournal edit(showFolder_, trash_);
    edit.trashFile(buttonFile(page, name, kind));
    if (kind == ButtonKind::Sequence && QFileInfo::exists(companionFile(page, name)))
        edit.removeFile(companionFile(page, name));
    forgetOnPage(edit, page, name);
    // The timers go with the button to its new page.
    ButtonTimers::moveButton(edit.ini(timersFile()), page, name, targetPage, targetName);
    const QString failed = edit.commit();
    if (failed.isEmpty())
        return true;
    // The caller may pass null when it does not want the reason.
    if (error)
        *error = failed;
    return false;
}

QString ButtonCommands::renameButton(
    const QString &page, const QString &oldName, const QString &newName) const
{
    if (!isSafeName(newName))
        return unsafeNameText(newName);
    if (!isSafeName(oldName))
        return unsafeNameText(oldName);
    const ButtonKind kind = kindOf(page, oldName);
    if (kind == ButtonKind::None)
        return QStringLiteral("The button \"%1\" has no file on this page.").arg(oldName);
    // Has to come before the nameTaken() test, which would find the button's own file and refuse.
    // An unchanged name counts as success.
    if (oldName == newName)
        return {};
    if (nameTaken(page, newName))
        return QStringLiteral("A button named \"%1\" exists already on this page.").arg(newName);

    PageEditJournal edit(showFolder_, trash_);
    const QString folder = pageFolder(page);
    edit.renameFile(buttonFile(page, oldName, kind),
        QDir(folder).filePath(newName + QLatin1Char('.') + extensionOf(kind)));
    // The sequence keeps its preset events under the one name.
    const QString companion = companionFile(page, oldName);
    if (kind == ButtonKind::Sequence && QFileInfo::exists(companion))
        edit.renameFile(companion, QDir(folder).filePath(newName + QStringLiteral(".UQF")));

    IniFile &settings = edit.ini(pageSettingsFile(page));
    // Copy before delete: the new section is filled from the old one, which must still be there.
    PageSettings::copyButton(settings, oldName, newName);
    PageSettings::deleteButton(settings, oldName);

    // The on state is kept per page; the lock belongs to the name, so the new name gets it
    // and the old keeps it while it still has a state on another page.
    IniFile &status = edit.ini(statusFile());
    if (const auto state = status.value(oldName, page)) {
        status.setValue(newName, page, *state);
        status.removeKey(oldName, page);
        // Example: "Intro" has a state on this page and a lock. Once the state has moved, just the
        // lock is left, so the old section goes. With a state on a second page the old section
        // stays and both names carry the lock.
        if (const auto locked = status.value(oldName, kLocked)) {
            status.setValue(newName, kLocked, *locked);
            QStringList left = status.keys(oldName);
            // Works on a copy of the key list, so the lock itself stays in the file. Case is
            // ignored so that a key spelt "locked" is not mistaken for a page.
            left.removeIf([](const QString &k) { return k.compare(kLocked, Qt::CaseInsensitive) == 0; });
            if (left.isEmpty())
                status.removeSection(oldName);
        } else if (status.keys(oldName).isEmpty()) {
            status.removeSection(oldName);
        }
    }

    ButtonTimers::moveButton(edit.ini(timersFile()), page, oldName, page, newName);

    // The key and the MIDI note of the button on this page follow it, each in the file its
    // binding text belongs to.
    for (const QString &file : {keyboardFile(), midiFile()}) {
        const QString binding = shortcutBindings::bindingIn(edit.ini(file), page, oldName);
        if (!binding.isEmpty())
            shortcutBindings::renameButtonAssignment(edit.ini(shortcutBindings::fileFor(show_, binding)),
                page, oldName, newName, binding, QString());
    }
    return edit.commit();
}

bool ButtonCommands::deleteButton(
    const QString &page, const QString &name, ButtonKind kind, QString *error) const
{
    PageEditJournal edit(showFolder_, trash_);
    // With kind None the file steps are skipped, but bindings, settings and timers are still
    // cleared below, so a button that has lost its file can be removed.
    if (kind != ButtonKind::None) {
        const QString file = buttonFile(page, name, kind);
        edit.trashFile(file);
        if (kind == ButtonKind::Sequence && QFileInfo::exists(companionFile(page, name)))
            edit.removeFile(companionFile(page, name));
        // The members are read before the multi button goes, and deleted only once it has.
        if (kind == ButtonKind::Multi) {
            for (const QString &member : hiddenMemberFiles(file)) {
                // The list names a .QSQ and a .UQF path for each hidden member whether or not the
                // file exists.
                if (QFileInfo::exists(member))
                    edit.removeFile(member);
            }
        }
    }
    forgetOnPage(edit, page, name);
    // A later button of the same name must not inherit the timers.
    ButtonTimers::removeButton(edit.ini(timersFile()), page, name);
    const QString failed = edit.commit();
    if (failed.isEmpty())
        return true;
    if (error)
        *error = failed;
    return false;
}

QStringList ButtonCommands::hiddenMemberFiles(const QString &mulPath) const
{
    QStringList files;
    QByteArray bytes;
    // A file that cannot be read gives an empty list, not an error, so deleteButton() goes on
    // without removing members.
    if (!safefile::readAll(mulPath, bytes))
        return files;
    const QDir show(showFolder_);
    for (const seqlist::SequenceListRecord &r : seqlist::decodeSequenceList(bytes)) {
        // Records of another type are passed over, so deleting the multi button leaves their
        // sequences alone. The name comes from file content and is checked before it becomes a
        // path to be deleted.
        if (r.mySequenceType != seqlist::kHiddenMember || !isSafeName(r.name))
            continue;
        // Members lie in the show folder itself, not in the folder of the multi button's page.
        files << show.filePath(r.name + QStringLiteral(".QSQ"))
              << show.filePath(r.name + QStringLiteral(".UQF"));
    }
    return files;
}

// Deletes directly, without a journal or the trash, so what is gone cannot be taken back by
// recoverEdits(). The multi button file must still be readable when this is called.
void ButtonCommands::deleteMultiMembers(const QString &mulPath) const
{
    for (const QString &member : hiddenMemberFiles(mulPath))
        QFile::remove(member);
}

// The comparison is case-sensitive, so "release" counts as unknown and leads to "Default", which
// brings any odd value back into the cycle.
QString ButtonCommands::nextPageButtonMode(const QString &mode)
{
    if (mode == u"Release")
        return QStringLiteral("Stack");
    if (mode == u"Default")
        return QStringLiteral("Release");
    return QStringLiteral("Default");
}

// The key joins the fixed prefix and the button name: for "Intro" bound to "Q" it is
// "TriggerIntro" under "Q". Buttons sharing one binding thus keep separate modes.
QString ButtonCommands::keyboardTrigger(const QString &binding, const QString &button) const
{
    return IniFile::readString(keyboardFile(), binding, kTrigger + button, QString()).trimmed();
}

QString ButtonCommands::midiTrigger(const QString &binding, const QString &button) const
{
    return IniFile::readString(midiFile(), binding, kTrigger + button, QString()).trimmed();
}

} // namespace quill

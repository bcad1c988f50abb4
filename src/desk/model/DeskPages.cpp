#include "desk/model/DeskPages.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/miscGlobalFunctions.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/PageEditJournal.h"
#include "desk/model/ShortcutBindings.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace quill::deskPages {
namespace {

constexpr ButtonKind kKinds[]
    = {ButtonKind::Sequence, ButtonKind::AutoPilot, ButtonKind::Multi, ButtonKind::Timeline};

QStringList filesOf(const QDir &dir, const QString &pattern)
{
    // Name filters match without regard to case unless asked to; hidden files are buttons too.
    return dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

// A page duplicate is copied into a folder of this name and renamed to the copy's name only
// when whole, so a desk killed half-way leaves no page of half the buttons; such a folder is
// no page, and the next load of the show takes it away. A typed page name never holds a
// ".", so no page of the operator's can end so.
const QString kDuplicatingSuffix = QStringLiteral(".duplicating");

bool isDuplicating(const QString &folder)
{
    return folder.startsWith(QLatin1Char('.')) && folder.endsWith(kDuplicatingSuffix);
}

QStringList allSubFolders(const QDir &dir)
{
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QStringList subFolders(const QDir &dir)
{
    QStringList folders = allSubFolders(dir);
    folders.removeIf(isDuplicating);
    return folders;
}

// The file or folder name exists in the folder, whatever the case of its letters: the
// desk's names come from a file system that does not tell them apart.
bool nameTaken(const QDir &dir, const QString &name)
{
    for (const QString &entry :
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void removeFolderFiles(const QDir &dir)
{
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(f));
}

void removeStaging(const QDir &show, const QString &staging)
{
    removeFolderFiles(QDir(show.filePath(staging)));
    show.rmdir(staging);
}

} // namespace

QString patternOf(ButtonKind kind)
{
    return QStringLiteral("*.") + ButtonCommands::extensionOf(kind);
}

QString offState(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::None: // no button state names it
        break;
    case ButtonKind::Sequence:
        return QStringLiteral("off");
    case ButtonKind::AutoPilot:
        return QStringLiteral("auto off");
    case ButtonKind::Multi:
        return QStringLiteral("multi off");
    case ButtonKind::Timeline:
        return QStringLiteral("timeline off");
    }
    return {};
}

QString onState(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::None: // no button state names it
        break;
    case ButtonKind::Sequence:
        return QStringLiteral("on");
    case ButtonKind::AutoPilot:
        return QStringLiteral("auto on");
    case ButtonKind::Multi:
        return QStringLiteral("multi on");
    case ButtonKind::Timeline:
        return QStringLiteral("timeline on");
    }
    return {};
}

ButtonKind kindOfState(const QString &state)
{
    if (state.startsWith(QStringLiteral("auto ")))
        return ButtonKind::AutoPilot;
    if (state.startsWith(QStringLiteral("multi ")))
        return ButtonKind::Multi;
    if (state.startsWith(QStringLiteral("timeline ")))
        return ButtonKind::Timeline;
    return ButtonKind::Sequence;
}

bool isOnState(const QString &state)
{
    return state == onState(kindOfState(state));
}

QString showFolder(const QString &show)
{
    return QDir(programFolder()).filePath(QStringLiteral("Sequences/") + show);
}

QString pageFolder(const QString &show, const QString &page)
{
    return QDir(showFolder(show)).filePath(page);
}

QString keyboardShortcutsFile(const QString &show)
{
    return QDir(showFolder(show)).filePath(QStringLiteral("keyboardShortcuts.ini"));
}

QString midiShortcutsFile(const QString &show)
{
    return QDir(showFolder(show)).filePath(QStringLiteral("MIDIShortcuts.ini"));
}

QString statusFile(const QString &show)
{
    return QDir(showFolder(show)).filePath(QStringLiteral("shortcutsStatus.ini"));
}

void storeStatus(const QString &show, const QString &section, const QString &key, const QString &value)
{
    iniWriteBehind().setValue(statusFile(show), section, key, value);
}

QStringList loadPageFolders(const QString &show)
{
    QDir dir(showFolder(show));
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        throw DeskError(QStringLiteral("Path not found (%1)").arg(dir.path()));
    for (const QString &folder : allSubFolders(dir))
        if (isDuplicating(folder))
            removeStaging(dir, folder);
    QStringList folders = subFolders(dir);
    if (!folders.isEmpty())
        return folders;
    const QString first = QStringLiteral("Page 1");
    if (!dir.mkdir(first))
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(dir.filePath(first)));
    int16_t copied = 0;
    miscGlobalFunctions::copyFolderFiles(dir.path(), dir.filePath(first), copied);
    return subFolders(dir);
}

std::vector<ButtonFile> listButtonFiles(const QString &folder)
{
    std::vector<ButtonFile> buttons;
    const QDir dir(folder);
    for (ButtonKind kind : kKinds) {
        for (const QString &file : filesOf(dir, patternOf(kind)))
            buttons.push_back({QFileInfo(file).completeBaseName(), file, kind});
    }
    return buttons;
}

bool findButtonKind(const QString &folder, const QString &name, ButtonKind &kind)
{
    const QDir dir(folder);
    for (ButtonKind k : kKinds) {
        if (!filesOf(dir, name + QLatin1Char('.') + ButtonCommands::extensionOf(k)).isEmpty()) {
            kind = k;
            return true;
        }
    }
    return false;
}

int32_t buttonsPerRow(double deskWidthTwips)
{
    const double q = basic::roundHalfEven(deskWidthTwips / kButtonSize - 1);
    return q < 1 ? 1 : static_cast<int32_t>(q);
}

GridPlacer::Place GridPlacer::place(int32_t index, int32_t perRow, double previousLeft)
{
    const int32_t q = perRow < 1 ? 1 : perRow;
    if (index % q != 0)
        return {rowTop_, previousLeft + kButtonSize + kGridGap};
    const int32_t r = index / q;
    rowTop_ = double(r) * kButtonSize + kTemplateTop + double(r) * kGridGap;
    return {rowTop_, double(kGridGap)};
}

QString pageShortcut(const QString &show, const QString &page)
{
    const QString key = shortcutBindings::keyboardBinding(show, page, page);
    return key.isEmpty() ? shortcutBindings::midiBinding(show, page, page) : key;
}

QStringList pageShortcuts(const QString &show, const QStringList &pages)
{
    const auto readFile = [](const QString &path) {
        QByteArray bytes;
        if (!path.isEmpty() && safefile::readAll(path, bytes))
            return IniFile::fromBytes(bytes);
        return IniFile();
    };
    const IniFile keys = readFile(keyboardShortcutsFile(show));
    std::optional<IniFile> notes; // only read when some page has no key
    QStringList shortcuts;
    shortcuts.reserve(pages.size());
    for (const QString &page : pages) {
        QString binding = keys.value(page, page).value_or(QString()).left(IniFile::kMaxValueLength);
        if (binding.isEmpty()) {
            if (!notes)
                notes = readFile(midiShortcutsFile(show));
            binding = notes->value(page, page).value_or(QString()).left(IniFile::kMaxValueLength);
        }
        shortcuts.push_back(binding);
    }
    return shortcuts;
}

QString tabCaption(const QString &page, const QString &shortcut)
{
    return page + QLatin1Char('(') + shortcut + QLatin1Char(')');
}

QString pageNameFromTyped(const QString &typed)
{
    QString name = typed;
    name.replace(QLatin1Char('.'), QLatin1Char(','));
    name.replace(QLatin1Char('/'), QLatin1Char('&'));
    name.replace(QLatin1Char('\\'), QLatin1Char('&'));
    return name.trimmed();
}

void createPage(const QString &show, const QString &name)
{
    QDir dir(showFolder(show));
    if (name.isEmpty() || nameTaken(dir, name))
        throw DeskError(QStringLiteral("Path/File access error (%1 exists already)").arg(name));
    if (!QDir().mkpath(dir.filePath(name)))
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(dir.filePath(name)));
}

bool renamePage(
    const QString &show, const QString &oldName, const QString &newName, const QStringList &buttonNames)
{
    QDir dir(showFolder(show));
    if (newName.isEmpty() || nameTaken(dir, newName))
        return false;
    // A level written behind lands under the old name, before the folder moves.
    iniWriteBehind().flushUnder(dir.filePath(oldName));
    // The folder and every binding of the page and its buttons move in one edit: a binding
    // file the disk refuses must not leave the page renamed and its keys and notes on a
    // page that is gone.
    PageEditJournal edit(dir.path(), trash());
    if (dir.exists(oldName))
        edit.renameFile(dir.filePath(oldName), dir.filePath(newName));
    const QString bindingFiles[] = {keyboardShortcutsFile(show), midiShortcutsFile(show)};
    const auto bindingOf = [&](const QString &file, const QString &name) {
        return shortcutBindings::bindingIn(edit.ini(file), oldName, name);
    };
    for (const QString &file : bindingFiles) {
        const QString pageBinding = bindingOf(file, oldName);
        if (!pageBinding.isEmpty())
            shortcutBindings::renamePageAssignment(
                edit.ini(shortcutBindings::fileFor(show, pageBinding)), oldName, newName, pageBinding);
    }
    // A button's on state and its timers are kept by page as well: a button left on shows
    // on under the new name, and its timers still switch it.
    IniFile &status = edit.ini(statusFile(show));
    IniFile &timers = edit.ini(ButtonTimers::fileOfShow(show));
    for (const QString &button : buttonNames) {
        for (const QString &file : bindingFiles) {
            const QString binding = bindingOf(file, button);
            if (!binding.isEmpty())
                shortcutBindings::renameButtonAssignment(edit.ini(shortcutBindings::fileFor(show, binding)),
                    newName, button, button, binding, oldName);
        }
        if (const std::optional<QString> state = status.value(button, oldName)) {
            status.setValue(button, newName, *state);
            status.removeKey(button, oldName);
        }
        ButtonTimers::moveButton(timers, oldName, button, newName, button);
    }
    if (const QString failed = edit.commit(); !failed.isEmpty())
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(failed));
    return true;
}

QString pathAfterRename(
    const QString &path, const QString &show, const QString &oldName, const QString &newName)
{
    // A name relative to the shows' folder ("Show\Page 1\Go.QSQ", as the desk keeps its
    // pressed buttons) stays relative, in that form.
    const QDir shows(QFileInfo(showFolder(show)).absolutePath());
    const bool relative = QDir::isRelativePath(paths::toNative(path));
    const QString folder = QDir::cleanPath(pageFolder(show, oldName)) + QLatin1Char('/');
    const QString file = QDir::cleanPath(shows.filePath(paths::toNative(path)));
    // The desk's names are found without regard to case, as the folders they name.
    if (!file.startsWith(folder, Qt::CaseInsensitive))
        return path;
    const QString moved = QDir(pageFolder(show, newName)).filePath(file.mid(folder.size()));
    return relative ? paths::toStored(shows.relativeFilePath(moved)) : moved;
}

QString duplicatePage(const QString &show, const QString &page)
{
    QDir dir(showFolder(show));
    QString copy = page + QStringLiteral(" Copy");
    if (nameTaken(dir, copy))
        throw DeskError(QStringLiteral("File already exists (%1)").arg(copy));
    // The copy takes the page's levels as the desk shows them.
    iniWriteBehind().flushUnder(dir.filePath(page));
    const QString staging = QLatin1Char('.') + copy + kDuplicatingSuffix;
    removeStaging(dir, staging);
    if (!dir.mkdir(staging))
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(dir.filePath(copy)));
    const QDir source(dir.filePath(page));
    const QDir target(dir.filePath(staging));
    const auto fail = [&](const QString &why) {
        // A page with only some of its buttons would pass for the copy: the copy goes.
        removeStaging(dir, staging);
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(why));
    };
    for (const QString &f : source.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QString why;
        if (!safefile::copyFile(source.filePath(f), target.filePath(f), &why))
            fail(f + QStringLiteral(": ") + why);
    }
    // One flush for the whole page, not one per button, before the copy takes its name.
    safefile::syncFileSystem(target.path());
    QString why;
    if (!safefile::renameFile(target.path(), dir.filePath(copy), false, &why))
        fail(copy + QStringLiteral(": ") + why);
    safefile::syncFolder(dir.path());
    return copy;
}

void deletePage(const QString &show, const QString &page, const QStringList &buttonNames)
{
    QDir dir(pageFolder(show, page));
    if (page.isEmpty() || !dir.exists())
        throw DeskError(QStringLiteral("Path not found (%1)").arg(dir.path()));
    // Nothing pending may land in the folder after it has gone, and bring it back.
    iniWriteBehind().flushUnder(dir.path());
    // The bindings go in one edit, before the files: a binding file the disk refuses keeps
    // the page whole, with every key and note it had.
    PageEditJournal edit(showFolder(show), trash());
    IniFile &midi = edit.ini(midiShortcutsFile(show));
    IniFile &keyboard = edit.ini(keyboardShortcutsFile(show));
    for (const QString &button : buttonNames) {
        const QString note = shortcutBindings::bindingIn(midi, page, button);
        if (!note.isEmpty())
            shortcutBindings::deleteOldMidiAssignment(midi, page, button,
                note.section(QLatin1Char(','), 0, 0), note.section(QLatin1Char(','), 1, 1));
        shortcutBindings::deleteKeyboardShortcut(keyboard, page, button);
    }
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        edit.removeFile(dir.filePath(f));
    if (const QString failed = edit.commit(); !failed.isEmpty())
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(failed));
    if (!QDir(showFolder(show)).rmdir(page))
        throw DeskError(QStringLiteral("Path/File access error (%1)").arg(dir.path()));
}

void deleteAllPages(const QString &show, const QStringList &pages)
{
    if (show.trimmed().isEmpty())
        return;
    QDir dir(showFolder(show));
    iniWriteBehind().flushUnder(dir.path());
    // The tabs' pages, and any page folder no tab shows (left by an earlier show of this
    // name): a desk emptied for a new show keeps none of them.
    QStringList all = pages;
    for (const QString &folder : allSubFolders(dir))
        if (!all.contains(folder))
            all << folder;
    for (const QString &page : all) {
        if (page.isEmpty())
            continue;
        removeFolderFiles(QDir(dir.filePath(page)));
        dir.rmdir(page);
    }
    removeFolderFiles(dir);
}

} // namespace quill::deskPages

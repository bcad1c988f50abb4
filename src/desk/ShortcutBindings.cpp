#include "desk/ShortcutBindings.h"

#include "core/miscGlobalFunctions.h"
#include "desk/DeskPages.h"

namespace quill::shortcutBindings {
namespace {

QString read(const QString &file, const QString &section, const QString &key)
{
    return miscGlobalFunctions::readIniString(file, section, key, QString());
}

void write(const QString &file, const QString &section, const QString &key, const QString &value)
{
    miscGlobalFunctions::writeIniString(file, section, key, value);
}

void remove(const QString &file, const QString &section, const QString &key)
{
    miscGlobalFunctions::deleteIniKey(file, section, key);
}

QString trigger(const QString &name)
{
    return QStringLiteral("Trigger") + name;
}

QString channelOf(const QString &assignment)
{
    return assignment.section(QLatin1Char(','), 1, 1);
}

} // namespace

bool isKeyboardAssignment(const QString &assignment)
{
    return assignment.size() == 1 || assignment == QStringLiteral("spaceBar");
}

QString fileFor(const QString &show, const QString &assignment)
{
    return isKeyboardAssignment(assignment) ? deskPages::keyboardShortcutsFile(show)
                                            : deskPages::midiShortcutsFile(show);
}

QString keyboardBinding(const QString &show, const QString &page, const QString &name)
{
    return read(deskPages::keyboardShortcutsFile(show), name, page);
}

QString midiBinding(const QString &show, const QString &page, const QString &name)
{
    return read(deskPages::midiShortcutsFile(show), name, page);
}

void renameButtonAssignment(const QString &show, const QString &current, const QString &oldName,
    const QString &newName, const QString &assignment, const QString &page)
{
    const QString a = assignment;
    if (a.trimmed().isEmpty() || newName.isEmpty())
        return;
    const QString file = fileFor(show, a);
    const QString &p = current;
    // Any page name counts, one letter long too: the old page's entries must go.
    const QString q = page.isEmpty() ? p : page;
    const QString mode = read(file, a, trigger(oldName)).trimmed();
    if (q != p) {
        remove(file, oldName, q);
        remove(file, a, q);
    }
    remove(file, oldName, p);
    remove(file, a, p);
    write(file, a, p, newName);
    if (!mode.isEmpty() || isKeyboardAssignment(a)) {
        // The trigger mode travels with the name, for a MIDI note as for a key.
        if (oldName != newName)
            remove(file, a, trigger(oldName));
        write(file, a, trigger(newName), mode);
    }
    if (!isKeyboardAssignment(a))
        write(file, a, QStringLiteral("Channel"), channelOf(a));
    write(file, newName, p, a);
}

void renamePageAssignment(
    const QString &show, const QString &oldPage, const QString &newPage, const QString &assignment)
{
    const QString a = assignment;
    if (a.trimmed().isEmpty())
        return;
    const QString file = fileFor(show, a);
    remove(file, a, QStringLiteral("PageName"));
    if (!isKeyboardAssignment(a))
        remove(file, a, QStringLiteral("Channel"));
    remove(file, oldPage, oldPage);
    write(file, a, QStringLiteral("PageName"), newPage);
    write(file, newPage, newPage, a);
    if (!isKeyboardAssignment(a))
        write(file, a, QStringLiteral("Channel"), channelOf(a));
}

void deleteKeyboardShortcut(const QString &show, const QString &page, const QString &name)
{
    const QString file = deskPages::keyboardShortcutsFile(show);
    const QString k = read(file, name, page);
    if (k.isEmpty())
        return;
    remove(file, k, page);
    remove(file, k.trimmed(), trigger(name));
    remove(file, k, QStringLiteral("Trigger"));
    remove(file, name, page);
}

void deleteOldMidiAssignment(const QString &show, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel)
{
    if (buttonName.isEmpty())
        return;
    const QString file = deskPages::midiShortcutsFile(show);
    remove(file, note + QLatin1Char(',') + channel, page);
    remove(file, buttonName, page);
}

} // namespace quill::shortcutBindings

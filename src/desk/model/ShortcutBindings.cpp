#include "desk/model/ShortcutBindings.h"

#include "core/Cp1252.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/SafeFile.h"
#include "core/miscGlobalFunctions.h"
#include "desk/model/DeskPages.h"

#include <array>

namespace quill::shortcutBindings {
namespace {

QString read(const QString &file, const QString &section, const QString &key)
{
    return miscGlobalFunctions::readIniString(file, section, key, QString());
}

// The entries of one binding file as an edit sees them: every read after a write sees it.
QString read(const IniFile &ini, const QString &section, const QString &key)
{
    return ini.value(section, key).value_or(QString()).left(IniFile::kMaxValueLength);
}

void write(IniFile &ini, const QString &section, const QString &key, const QString &value)
{
    ini.setValue(section, key, value);
}

void remove(IniFile &ini, const QString &section, const QString &key)
{
    ini.removeKey(section, key);
}

// Reads the binding file once, lets the edit change it and saves it once, so that the
// entries of a binding (both directions and its trigger) land together or not at all. A
// file that cannot be read or saved is said, and stays as it was.
template<class Edit> void editFile(const QString &file, Edit &&edit)
{
    IniFile ini;
    QString error;
    if (!IniFile::load(file, ini, &error)) {
        notices::report(QStringLiteral("The bindings could not be read from %1: %2")
                            .arg(safefile::shownPath(file), error));
        return;
    }
    const QByteArray before = ini.toBytes();
    edit(ini);
    if (ini.toBytes() == before)
        return;
    if (!IniFile::save(file, ini, &error))
        notices::report(QStringLiteral("The bindings could not be saved in %1: %2")
                            .arg(safefile::shownPath(file), error));
}

QString trigger(const QString &name)
{
    return QStringLiteral("Trigger") + name;
}

// The trigger mode is kept per binding and button name, not per page: a button of the same
// name bound to the same key or note on another page shares it, and keeps it when the
// binding of this page goes.
void removeTrigger(IniFile &ini, const QString &binding, const QString &button, const QString &page)
{
    for (const QString &key : ini.keys(binding)) {
        if (key.compare(page.trimmed(), Qt::CaseInsensitive) != 0
            && !key.startsWith(QStringLiteral("Trigger"), Qt::CaseInsensitive)
            && read(ini, binding, key) == button)
            return;
    }
    ini.removeKey(binding, trigger(button));
}

QString channelOf(const QString &assignment)
{
    return assignment.section(QLatin1Char(','), 1, 1);
}

const QString kPageName = QStringLiteral("PageName");
const QString kChannel = QStringLiteral("Channel");
const QString kNamedKey = QStringLiteral("Key:");

} // namespace

QString keyName(int16_t vk)
{
    if (vk == 32)
        return QStringLiteral("spaceBar");
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    if (vk >= 0x70 && vk <= 0x87)
        return kNamedKey + QLatin1Char('F') + QString::number(vk - 0x6F);
    if (vk >= 0x60 && vk <= 0x69)
        return kNamedKey + QStringLiteral("NumPad") + QString::number(vk - 0x60);
    struct Named {
        int16_t code;
        const char *name;
    };
    static constexpr std::array<Named, 20> named {
        {{0x08, "Backspace"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x13, "Pause"}, {0x1B, "Escape"},
            {0x21, "PageUp"}, {0x22, "PageDown"}, {0x23, "End"}, {0x24, "Home"}, {0x25, "Left"}, {0x26, "Up"},
            {0x27, "Right"}, {0x28, "Down"}, {0x2D, "Insert"}, {0x2E, "Delete"}, {0x6A, "NumPad*"},
            {0x6B, "NumPad+"}, {0x6D, "NumPad-"}, {0x6E, "NumPad."}, {0x6F, "NumPad/"}}};
    for (const Named &n : named)
        if (n.code == vk)
            return kNamedKey + QLatin1String(n.name);
    // The punctuation keys keep the character of their code, as the files already hold them.
    if (vk >= 0xBA && vk <= 0xFE)
        return cp1252::decode(QByteArray(1, char(vk)));
    // Modifiers, lock keys and codes without a key of their own name nothing.
    return QString();
}

QString legacyKeyName(int16_t vk)
{
    if (vk < 0x20 || vk > 0xFF || !keyName(vk).startsWith(kNamedKey))
        return QString();
    return QString(cp1252::fromByte(static_cast<unsigned char>(vk)));
}

QString currentKeyName(const QString &assignment)
{
    if (assignment.size() != 1)
        return assignment;
    const unsigned char code = cp1252::toByte(assignment.at(0));
    // Only what keyName no longer gives: the character of a key that has a name of its own.
    const QString now = keyName(static_cast<int16_t>(code));
    return now.startsWith(kNamedKey) ? now : assignment;
}

bool isKeyboardAssignment(const QString &assignment)
{
    return assignment.size() == 1 || assignment == QStringLiteral("spaceBar")
        || (assignment.startsWith(kNamedKey) && assignment.size() > kNamedKey.size());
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

QString bindingIn(const IniFile &bindings, const QString &page, const QString &name)
{
    return read(bindings, name, page);
}

void renameButtonAssignment(const QString &show, const QString &current, const QString &oldName,
    const QString &newName, const QString &assignment, const QString &page)
{
    if (assignment.trimmed().isEmpty() || newName.isEmpty())
        return;
    editFile(fileFor(show, assignment),
        [&](IniFile &ini) { renameButtonAssignment(ini, current, oldName, newName, assignment, page); });
}

void renameButtonAssignment(IniFile &ini, const QString &current, const QString &oldName,
    const QString &newName, const QString &assignment, const QString &page)
{
    const QString a = assignment;
    if (a.trimmed().isEmpty() || newName.isEmpty())
        return;
    const QString &p = current;
    // Any page name counts, one letter long too: the old page's entries must go.
    const QString q = page.isEmpty() ? p : page;
    const QString mode = read(ini, a, trigger(oldName)).trimmed();
    if (q != p) {
        remove(ini, oldName, q);
        remove(ini, a, q);
    }
    remove(ini, oldName, p);
    remove(ini, a, p);
    write(ini, a, p, newName);
    if (!mode.isEmpty() || isKeyboardAssignment(a)) {
        // The trigger mode travels with the name, for a MIDI note as for a key.
        if (oldName != newName)
            removeTrigger(ini, a, oldName, p);
        write(ini, a, trigger(newName), mode);
    }
    if (!isKeyboardAssignment(a))
        write(ini, a, QStringLiteral("Channel"), channelOf(a));
    write(ini, newName, p, a);
}

void renamePageAssignment(
    const QString &show, const QString &oldPage, const QString &newPage, const QString &assignment)
{
    if (assignment.trimmed().isEmpty())
        return;
    editFile(fileFor(show, assignment),
        [&](IniFile &ini) { renamePageAssignment(ini, oldPage, newPage, assignment); });
}

void renamePageAssignment(
    IniFile &ini, const QString &oldPage, const QString &newPage, const QString &assignment)
{
    const QString a = assignment;
    if (a.trimmed().isEmpty())
        return;
    remove(ini, a, QStringLiteral("PageName"));
    if (!isKeyboardAssignment(a))
        remove(ini, a, QStringLiteral("Channel"));
    remove(ini, oldPage, oldPage);
    write(ini, a, QStringLiteral("PageName"), newPage);
    write(ini, newPage, newPage, a);
    if (!isKeyboardAssignment(a))
        write(ini, a, QStringLiteral("Channel"), channelOf(a));
}

void deleteKeyboardShortcut(const QString &show, const QString &page, const QString &name)
{
    const QString file = deskPages::keyboardShortcutsFile(show);
    if (read(file, name, page).isEmpty())
        return;
    editFile(file, [&](IniFile &ini) { deleteKeyboardShortcut(ini, page, name); });
}

void deleteKeyboardShortcut(IniFile &ini, const QString &page, const QString &name)
{
    const QString k = read(ini, name, page);
    if (k.isEmpty())
        return;
    remove(ini, k, page);
    removeTrigger(ini, k.trimmed(), name, page);
    remove(ini, k, QStringLiteral("Trigger"));
    remove(ini, name, page);
}

void deleteOldMidiAssignment(const QString &show, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel, bool wholeSections)
{
    if (buttonName.isEmpty())
        return;
    editFile(deskPages::midiShortcutsFile(show),
        [&](IniFile &ini) { deleteOldMidiAssignment(ini, page, buttonName, note, channel, wholeSections); });
}

void deleteOldMidiAssignment(IniFile &ini, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel, bool wholeSections)
{
    if (buttonName.isEmpty())
        return;
    const QString key = bindingKey(note, channel);
    remove(ini, key, page);
    remove(ini, buttonName, page);
    if (wholeSections) {
        ini.removeSection(key);
        ini.removeSection(buttonName);
    }
}

// ---- keys ----

KeyLookup keyLookup(const QString &show, const QString &page, const QString &key)
{
    KeyLookup k;
    if (key.isEmpty())
        return k;
    const QString file = deskPages::keyboardShortcutsFile(show);
    // Without a page shown no button is bound (an empty key name would match "=" lines).
    k.button = page.isEmpty() ? QString() : read(file, key, page);
    k.pageName = read(file, key, kPageName);
    k.trigger
        = miscGlobalFunctions::readIniString(file, key, trigger(k.button), QStringLiteral("1")).trimmed();
    return k;
}

namespace {

// Whether the file's section of that name (the first one, as the reader takes it) is
// spelled exactly so.
bool sectionSpelled(const QString &file, const QString &section)
{
    IniFile ini;
    if (!IniFile::load(file, ini))
        return false;
    for (const QString &name : ini.sectionNames())
        if (name.trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return name.trimmed() == section;
    return false;
}

} // namespace

KeyLookup keyLookup(const QString &show, const QString &page, int16_t virtualKey)
{
    const QString name = keyName(virtualKey);
    // The dialog names a letter's key in upper case; a section of the letter in lower case
    // is an older file's F-key or number-pad key, which the reader would match all the same.
    const bool letter = name.size() == 1 && name.at(0) >= u'A' && name.at(0) <= u'Z';
    if (letter && sectionSpelled(deskPages::keyboardShortcutsFile(show), name.toLower())) {
        KeyLookup unbound;
        unbound.trigger = QStringLiteral("1");
        return unbound;
    }
    KeyLookup k = keyLookup(show, page, name);
    if (!k.button.isEmpty() || !k.pageName.isEmpty())
        return k;
    const QString legacy = legacyKeyName(virtualKey);
    if (legacy.isEmpty())
        return k;
    if (legacy.at(0).isLetter() && !sectionSpelled(deskPages::keyboardShortcutsFile(show), legacy))
        return k;
    return keyLookup(show, page, legacy);
}

QString returnIfShortcutIsAssigned(const QString &show, const QString &page, const QString &key)
{
    return key.isEmpty() ? QString() : read(deskPages::keyboardShortcutsFile(show), key, page);
}

namespace {

// The button's key pair on the page, both sides and its trigger mode.
void removeButtonKeyPair(IniFile &ini, const QString &page, const QString &key, const QString &button)
{
    if (key.isEmpty() || button.isEmpty())
        return;
    if (read(ini, key, page) == button)
        remove(ini, key, page);
    removeTrigger(ini, key, button, page);
    if (read(ini, button, page) == key)
        remove(ini, button, page);
}

// The page's key pair, both sides.
void removePageKeyPair(IniFile &ini, const QString &page, const QString &key)
{
    if (key.isEmpty())
        return;
    if (read(ini, key, kPageName) == page)
        remove(ini, key, kPageName);
    if (read(ini, page, page) == key)
        remove(ini, page, page);
}

} // namespace

void saveKeyboardShortcut(
    const QString &show, const QString &page, const QString &key, const QString &button, bool latch)
{
    const QString k = key.trimmed();
    if (k.isEmpty() || page.isEmpty())
        return;
    editFile(deskPages::keyboardShortcutsFile(show), [&](IniFile &ini) {
        if (!button.isEmpty()) {
            removeButtonKeyPair(ini, page, read(ini, button, page), button);
            const QString holder = read(ini, k, page);
            if (!holder.isEmpty())
                removeButtonKeyPair(ini, page, k, holder);
            write(ini, k, page, button);
            write(ini, k, trigger(button), latch ? QStringLiteral("1") : QStringLiteral("0"));
            write(ini, button, page, k);
        } else {
            removePageKeyPair(ini, page, read(ini, page, page));
            const QString other = read(ini, k, kPageName);
            if (!other.isEmpty())
                removePageKeyPair(ini, other, k);
            write(ini, k, kPageName, page);
            write(ini, page, page, k);
        }
    });
}

void deleteKeyboardAssignment(
    const QString &show, const QString &page, const QString &key, const QString &button)
{
    const QString k = key.trimmed();
    if (k.isEmpty() || page.isEmpty())
        return;
    editFile(deskPages::keyboardShortcutsFile(show), [&](IniFile &ini) {
        if (!button.isEmpty())
            removeButtonKeyPair(ini, page, k, button);
        else
            removePageKeyPair(ini, page, k);
    });
}

// ---- MIDI ----

QString normaliseChannel(
    const QString &note, const QString &channel, const QString &velocity, bool &shiftHeld)
{
    const auto number = [](const QString &t) { return t.trimmed().toLongLong(); };
    if (number(note) == 47)
        shiftHeld = number(velocity) > 0;
    const long long c = number(channel);
    if (shiftHeld)
        return c == 1 ? QStringLiteral("2") : channel;
    return c == 33 ? channel : QStringLiteral("1");
}

QString bindingKey(const QString &note, const QString &channel)
{
    return note + QLatin1Char(',') + channel;
}

QString wingLabel(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char(','));
    if (parts.size() != 2)
        return QString();
    bool okNote = false;
    bool okChannel = false;
    const int note = parts[0].toInt(&okNote);
    const int channel = parts[1].toInt(&okChannel);
    // Exact texts only: "048,33" is no wing key.
    if (!okNote || !okChannel || QString::number(note) != parts[0] || QString::number(channel) != parts[1])
        return QString();
    if (channel == 33 && note >= 48 && note <= 83 && (note - 48) % 5 == 0)
        return QStringLiteral("F::") + QString::number((note - 48) / 5 + 1);
    if ((channel == 1 || channel == 2) && note >= 0 && note <= 15)
        return QStringLiteral("A::") + QString::number(note + (channel == 1 ? 1 : 17));
    return QString();
}

MidiLookup midiLookup(const QString &show, const QString &page, const QString &key)
{
    MidiLookup m;
    const QString file = deskPages::midiShortcutsFile(show);
    m.value = page.isEmpty() ? QString() : read(file, key, page);
    m.pageName = read(file, key, kPageName);
    m.channel = read(file, key, kChannel);
    m.trigger
        = miscGlobalFunctions::readIniString(file, key, trigger(m.value), QStringLiteral("1")).trimmed();
    return m;
}

QString returnIfMidiIsAssigned(const QString &show, const QString &page, const QString &key)
{
    return read(deskPages::midiShortcutsFile(show), key, page);
}

void midiAssign(const QString &show, const QString &page, const QString &presentShortcut, const QString &name,
    const QString &channel, const QString &note, bool latch)
{
    if (page.isEmpty() || note.trimmed().isEmpty() || channel.trimmed().isEmpty())
        return;
    const QString key = bindingKey(note, channel);
    editFile(deskPages::midiShortcutsFile(show), [&](IniFile &ini) {
        if (!name.isEmpty()) {
            // Whoever the message worked on this page loses its side; the name's old binding
            // goes from both sides; the message's own entry is written anew below.
            const QString holder = read(ini, key, page);
            if (!holder.isEmpty() && holder != name && read(ini, holder, page) == key)
                remove(ini, holder, page);
            if (presentShortcut.contains(QLatin1Char(','))) {
                if (read(ini, presentShortcut, page) == name)
                    remove(ini, presentShortcut, page);
                removeTrigger(ini, presentShortcut, name, page);
            }
            remove(ini, name, page);
            write(ini, key, page, name);
            write(ini, key, kChannel, channel);
            write(ini, name, page, key);
            write(ini, key, trigger(name), latch ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            // The page's old message no longer selects it; one that selected another page
            // takes this one, and that page's side goes.
            if (presentShortcut.contains(QLatin1Char(',')) && read(ini, presentShortcut, kPageName) == page)
                remove(ini, presentShortcut, kPageName);
            const QString other = read(ini, key, kPageName);
            if (!other.isEmpty() && other != page && read(ini, other, other) == key)
                remove(ini, other, other);
            write(ini, key, kPageName, page);
            write(ini, page, page, key);
            write(ini, key, kChannel, channel);
        }
    });
}

void deleteMidiAssignment(const QString &show, const QString &page, const QString &note,
    const QString &channel, const QString &name)
{
    if (page.isEmpty() || note.trimmed().isEmpty())
        return;
    const QString key = bindingKey(note, channel);
    editFile(deskPages::midiShortcutsFile(show), [&](IniFile &ini) {
        if (!name.isEmpty()) {
            remove(ini, key, page);
            remove(ini, name, page);
        } else {
            remove(ini, key, kPageName);
            remove(ini, page, page);
        }
    });
}

} // namespace quill::shortcutBindings

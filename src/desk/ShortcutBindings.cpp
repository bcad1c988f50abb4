/*
 * Reads and edits key and MIDI bindings directly in a show's two INI files, holding no bindings in
 * memory between calls. The assignment text decides the file through fileFor. A binding is a pair
 * of entries pointing at each other, so the saving and renaming functions first take out sides
 * that would go stale and then write the new pair. Lookups start from the section of the key or
 * message and fetch the trigger mode under the button just found. Virtual key codes become section
 * names through keyName, with legacyKeyName as the fallback for entries of older files.
 */
#include "desk/ShortcutBindings.h"

#include "core/Cp1252.h"
#include "core/IniFile.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskPages.h"

#include <array>

namespace quill::shortcutBindings {
namespace {

// The default is an empty text, so a missing entry reads as empty and callers take that as
// unbound.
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

// The mode is stored per button and not per page: button "Go" has "TriggerGo" in the key's
// section. An empty name leaves the bare "Trigger", the key of older entries.
QString trigger(const QString &name)
{
    return QStringLiteral("Trigger") + name;
}

// The part after the first comma: "48,33" gives "33", a text without a comma gives an empty
// channel.
QString channelOf(const QString &assignment)
{
    return assignment.section(QLatin1Char(','), 1, 1);
}

const QString kPageName = QStringLiteral("PageName");
const QString kChannel = QStringLiteral("Channel");
// The prefix keeps a named key apart from a character key: F1 is "Key:F1", while a single "p" is a
// character.
const QString kNamedKey = QStringLiteral("Key:");

void removeSection(const QString &file, const QString &section)
{
    miscGlobalFunctions::deleteIniSection(file, section);
}

} // namespace

// Gives the section name a virtual key is stored under. The result must stay stable, since saved
// files are searched by it; an empty result means the key cannot be bound.
QString keyName(int16_t vk)
{
    if (vk == 32)
        return QStringLiteral("spaceBar");
    // For digits and letters the virtual key code equals the character code, so 0x41 is "A".
    // Letters therefore come out in upper case.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    // 0x70 - 0x6F = 1 gives "Key:F1", and 0x87 gives "Key:F24".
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

// The one-character name an older file holds for a key that now has a "Key:" name: its code read
// as a cp1252 character. F1 (0x70) gives "p", number pad 1 (0x61) gives "a". Codes below 0x20
// would be control characters and give nothing, as do keys whose name has no prefix.
QString legacyKeyName(int16_t vk)
{
    if (vk < 0x20 || vk > 0xFF || !keyName(vk).startsWith(kNamedKey))
        return QString();
    return QString(cp1252::fromByte(static_cast<unsigned char>(vk)));
}

// The way back from legacyKeyName: "p" is code 0x70, which keyName now calls "Key:F1", so that is
// returned. "A" is 0x41, still named "A", and comes back unchanged, as does a text of more or less
// than one character.
QString currentKeyName(const QString &assignment)
{
    if (assignment.size() != 1)
        return assignment;
    const unsigned char code = cp1252::toByte(assignment.at(0));
    // Only what keyName no longer gives: the character of a key that has a name of its own.
    const QString now = keyName(static_cast<int16_t>(code));
    return now.startsWith(kNamedKey) ? now : assignment;
}

// The bare prefix "Key:" with nothing after it does not count as a key. An empty text does not
// either, so fileFor sends it to the MIDI file.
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
    // The mode has to be read before the removals below, which can delete its entry.
    const QString mode = read(file, a, trigger(oldName)).trimmed();
    // On a page rename, page "A" to "B" say, q is "A" and p is "B": both sides under "A" go here.
    // On a plain button rename q equals p and the two removals after this block are enough.
    if (q != p) {
        remove(file, oldName, q);
        remove(file, a, q);
    }
    // Removing before writing matters when oldName equals newName: [newName] p is then the very
    // entry removed here, and the reverse order would lose the new binding.
    remove(file, oldName, p);
    remove(file, a, p);
    write(file, a, p, newName);
    // A key gets a mode entry even if none was found, then with an empty value; a MIDI note gets
    // one only if it had a mode.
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

// Moves the binding that selects a page, as opposed to the buttons bound on it: "PageName" in the
// section of the key or note, and the entry where section and key are both the page name. The
// removals come first so that equal old and new names still end with the entries written.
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

// Finds the key through the button's side, then removes the key's side, the mode and the button's
// side. Without an entry on this page nothing is touched.
void deleteKeyboardShortcut(const QString &show, const QString &page, const QString &name)
{
    const QString file = deskPages::keyboardShortcutsFile(show);
    const QString k = read(file, name, page);
    if (k.isEmpty())
        return;
    remove(file, k, page);
    remove(file, k.trimmed(), trigger(name));
    // Older entries hold the mode under the bare name, without a button.
    remove(file, k, QStringLiteral("Trigger"));
    remove(file, name, page);
}

void deleteOldMidiAssignment(const QString &show, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel, bool wholeSections)
{
    if (buttonName.isEmpty())
        return;
    const QString file = deskPages::midiShortcutsFile(show);
    const QString key = bindingKey(note, channel);
    remove(file, key, page);
    remove(file, buttonName, page);
    // Dropping the sections takes everything in them, the entries of other pages, "PageName" and
    // "Channel" included; without the flag just the two entries of this page go.
    if (wholeSections) {
        removeSection(file, key);
        removeSection(file, buttonName);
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
    // Has to follow the button lookup, since the button is part of the entry's name. With no
    // button the bare "Trigger" of older entries is read, and with no entry the mode is "1",
    // latch.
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
    // The first section matching without regard to case decides, and the loop ends there: with [p]
    // before [P], asking for "P" gives false.
    for (const QString &name : ini.sectionNames())
        if (name.trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return name.trimmed() == section;
    return false;
}

} // namespace

// Tries the current name first and the older one-character name second, so a binding stored under
// the new name wins. With a section [p] in the file, the letter P reports unbound, because "p" is
// the old name of F1; F1 itself finds no "Key:F1" and falls back to [p].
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
    // The reverse guard: a section [P] belongs to the letter, so F1 must not pick it up through
    // the reader's case-blind match. Characters that are no letters, such as "!" for PageUp, have
    // no second spelling and skip the test.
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
void removeButtonKeyPair(const QString &file, const QString &page, const QString &key, const QString &button)
{
    if (key.isEmpty() || button.isEmpty())
        return;
    // A side is removed only while it still points at the other half, so a key or button since
    // bound elsewhere keeps its new entry.
    if (read(file, key, page) == button)
        remove(file, key, page);
    remove(file, key, trigger(button));
    if (read(file, button, page) == key)
        remove(file, button, page);
}

// The page's key pair, both sides.
void removePageKeyPair(const QString &file, const QString &page, const QString &key)
{
    if (key.isEmpty())
        return;
    // A key has one "PageName", so it selects one page at most; it is cleared only if that page is
    // the one given.
    if (read(file, key, kPageName) == page)
        remove(file, key, kPageName);
    if (read(file, page, page) == key)
        remove(file, page, page);
}

} // namespace

// Binds a key to a button on the page, or with an empty button to the page itself. Both the old
// key of the target and the old target of the key are released before the new pair is written,
// which keeps the binding one to one.
void saveKeyboardShortcut(
    const QString &show, const QString &page, const QString &key, const QString &button, bool latch)
{
    // Trimming turns a lone blank into an empty key, which is refused; the space bar passes as
    // "spaceBar".
    const QString k = key.trimmed();
    if (k.isEmpty() || page.isEmpty())
        return;
    const QString file = deskPages::keyboardShortcutsFile(show);
    if (!button.isEmpty()) {
        // Example: X is on A, Y is on B, and X is saved on B. This call frees A from X, the next
        // frees B from Y, and then B and X are written to point at each other.
        removeButtonKeyPair(file, page, read(file, button, page), button);
        const QString holder = read(file, k, page);
        if (!holder.isEmpty())
            removeButtonKeyPair(file, page, k, holder);
        write(file, k, page, button);
        write(file, k, trigger(button), latch ? QStringLiteral("1") : QStringLiteral("0"));
        write(file, button, page, k);
    } else {
        removePageKeyPair(file, page, read(file, page, page));
        // The key may still select another page; that page's own entry would otherwise keep naming
        // a key that no longer leads to it.
        const QString other = read(file, k, kPageName);
        if (!other.isEmpty())
            removePageKeyPair(file, other, k);
        write(file, k, kPageName, page);
        write(file, page, page, k);
    }
}

// An empty button chooses the page's own binding. The pair helpers compare before removing, so a
// key that does not match the stored one leaves the foreign binding in place.
void deleteKeyboardAssignment(
    const QString &show, const QString &page, const QString &key, const QString &button)
{
    const QString k = key.trimmed();
    if (k.isEmpty() || page.isEmpty())
        return;
    const QString file = deskPages::keyboardShortcutsFile(show);
    if (!button.isEmpty())
        removeButtonKeyPair(file, page, k, button);
    else
        removePageKeyPair(file, page, k);
}

// ---- MIDI ----

QString normaliseChannel(
    const QString &note, const QString &channel, const QString &velocity, bool &shiftHeld)
{
    const auto number = [](const QString &t) { return t.trimmed().toLongLong(); };
    // Note 47 acts as the shift: velocity above 0 holds it, 0 releases it. The state lives with
    // the caller, who must pass the same variable for each message. It changes before the channel
    // is worked out, so the shift message itself already uses the new state.
    if (number(note) == 47)
        shiftHeld = number(velocity) > 0;
    const long long c = number(channel);
    // While held, channel 1 becomes "2" and other channels pass unchanged, so one note can carry
    // two bindings.
    if (shiftHeld)
        return c == 1 ? QStringLiteral("2") : channel;
    // Without shift, 33 is kept and all else becomes "1", a text that is no number included: "5"
    // gives "1".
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
    // Every fifth note from 48: 48 is "F::1", 53 is "F::2", 83 is "F::8"; 49 has no label.
    if (channel == 33 && note >= 48 && note <= 83 && (note - 48) % 5 == 0)
        return QStringLiteral("F::") + QString::number((note - 48) / 5 + 1);
    // Channel 2 is the shifted bank from normaliseChannel: note 0 is "A::1" on channel 1 and
    // "A::17" on channel 2, and note 15 there is "A::32".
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
    // Read last because the entry's name contains the button found above; a missing mode counts as
    // "1", latch.
    m.trigger
        = miscGlobalFunctions::readIniString(file, key, trigger(m.value), QStringLiteral("1")).trimmed();
    return m;
}

QString returnIfMidiIsAssigned(const QString &show, const QString &page, const QString &key)
{
    return read(deskPages::midiShortcutsFile(show), key, page);
}

// Binds a message to the button name on the page, or to the page itself when name is empty.
// presentShortcut is the message the target had until now; it counts only if it contains a comma,
// so a placeholder text or an empty one is skipped.
void midiAssign(const QString &show, const QString &page, const QString &presentShortcut, const QString &name,
    const QString &channel, const QString &note, bool latch)
{
    if (page.isEmpty() || note.trimmed().isEmpty() || channel.trimmed().isEmpty())
        return;
    const QString file = deskPages::midiShortcutsFile(show);
    const QString key = bindingKey(note, channel);
    if (!name.isEmpty()) {
        // Whoever the message worked on this page loses its side; the name's old binding
        // goes from both sides; the message's own entry is written anew below.
        const QString holder = returnIfMidiIsAssigned(show, page, key);
        // The holder's side goes only if it still names this message; a holder already moved to
        // another note keeps its entry.
        if (!holder.isEmpty() && holder != name && read(file, holder, page) == key)
            remove(file, holder, page);
        if (presentShortcut.contains(QLatin1Char(','))) {
            if (read(file, presentShortcut, page) == name)
                remove(file, presentShortcut, page);
            remove(file, presentShortcut, trigger(name));
        }
        remove(file, name, page);
        write(file, key, page, name);
        write(file, key, kChannel, channel);
        write(file, name, page, key);
        write(file, key, trigger(name), latch ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        // The page's old message no longer selects it; one that selected another page
        // takes this one, and that page's side goes.
        if (presentShortcut.contains(QLatin1Char(',')) && read(file, presentShortcut, kPageName) == page)
            remove(file, presentShortcut, kPageName);
        // Without this the other page would still name the message although "PageName" now leads
        // here.
        const QString other = read(file, key, kPageName);
        if (!other.isEmpty() && other != page && read(file, other, other) == key)
            remove(file, other, other);
        write(file, key, kPageName, page);
        write(file, page, page, key);
        write(file, key, kChannel, channel);
    }
}

// Removes both sides without comparing their values, unlike deleteKeyboardAssignment, so note,
// channel and name must belong together. An empty name means the page's own binding.
void deleteMidiAssignment(const QString &show, const QString &page, const QString &note,
    const QString &channel, const QString &name)
{
    if (page.isEmpty() || note.trimmed().isEmpty())
        return;
    const QString file = deskPages::midiShortcutsFile(show);
    const QString key = bindingKey(note, channel);
    if (!name.isEmpty()) {
        remove(file, key, page);
        remove(file, name, page);
    } else {
        remove(file, key, kPageName);
        remove(file, page, page);
    }
}

} // namespace quill::shortcutBindings

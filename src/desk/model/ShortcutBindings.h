#pragma once

#include "core/IniFile.h"

#include <QString>
#include <cstdint>

namespace quill::shortcutBindings {

// The desk's key and MIDI bindings in the show folder, per page and kept both ways:
//   keyboardShortcuts.ini  [<key>] <page> = button, [<key>] "Trigger"<button> = "1" latch |
//                          "0" bump, [<key>] "Trigger" (older entries), [<key>] "PageName" =
//                          page, [<button>] <page> = key, [<page>] <page> = key
//   MIDIShortcuts.ini      [<note>,<channel>] <page> = button, "Channel", "Trigger"<button>,
//                          "PageName", [<button>] <page> and [<page>] <page> = note,channel
// A key is its character or "spaceBar" (keyName); an assignment text of one character,
// "spaceBar" or a "Key:" name is a key binding, any other non-empty text a MIDI binding.
// Entries of other pages are never touched. Each operation on a show reads the file once
// and saves it once, so that the entries of a binding land together; one it cannot save is
// said through the desk's notices. The operations on an IniFile do the same on a copy held
// in memory, for an edit that saves several files together.

// ---- key names ----
// The name a key is stored under, from its virtual-key code: "spaceBar" for the space bar,
// the character for letters, digits and the punctuation keys (the code's Windows-1252
// character, as older files hold them), and for keys that are no character a name of its
// own: "Key:F1".."Key:F24", "Key:NumPad0".."Key:NumPad9", "Key:NumPad*", "Key:NumPad+",
// "Key:NumPad-", "Key:NumPad.", "Key:NumPad/", "Key:Up", "Key:Home", ... Sections match
// without regard to case, so naming F1 by its code's character "p" would make F1 fire the
// binding of P; the colon keeps these names apart from every button and page name, none of
// which may hold one. Modifier and lock keys alone name nothing (empty).
QString keyName(int16_t virtualKey);
// The name an older keyboardShortcuts.ini keeps a key under when keyName gives it a "Key:"
// name now: the character of its code, as every key was first named (F1 "p", F12 "{", the
// number pad's 0 "`" and 1 "a", Home "$"). Empty for the other keys, whose names never
// changed, and for codes whose character is a control character.
QString legacyKeyName(int16_t virtualKey);
// An assignment text as a button's face shows it: an older file's character of such a key
// as the key's name of today ("p" is "Key:F1"); any other text as it is. A letter in upper
// case is the letter's key; in lower case only an F-key or the number pad wrote it.
QString currentKeyName(const QString &assignment);

bool isKeyboardAssignment(const QString &assignment);
// The binding file an assignment text lives in.
QString fileFor(const QString &show, const QString &assignment);

// [name] <page> of either file: a button's (or with name = page, the page's) binding.
QString keyboardBinding(const QString &show, const QString &page, const QString &name);
QString midiBinding(const QString &show, const QString &page, const QString &name);
// The same in a binding file an edit holds in memory, with the edit's changes so far.
QString bindingIn(const IniFile &bindings, const QString &page, const QString &name);

// A button renamed (page empty) or its page renamed (page = the old page name, current
// the new one): its entries under the old name (and old page) move to the new ones, its
// trigger mode with them, for keys and for MIDI notes alike.
void renameButtonAssignment(const QString &show, const QString &current, const QString &oldName,
    const QString &newName, const QString &assignment, const QString &page);
void renameButtonAssignment(IniFile &bindings, const QString &current, const QString &oldName,
    const QString &newName, const QString &assignment, const QString &page);
// A page renamed: the page's own binding follows it.
void renamePageAssignment(
    const QString &show, const QString &oldPage, const QString &newPage, const QString &assignment);
void renamePageAssignment(
    IniFile &bindings, const QString &oldPage, const QString &newPage, const QString &assignment);
// The button's key binding on the page goes, from both sides; with a key in place of a
// button name, the button bound to that key on the page loses it.
void deleteKeyboardShortcut(const QString &show, const QString &page, const QString &name);
void deleteKeyboardShortcut(IniFile &keyboard, const QString &page, const QString &name);
// The page's entries for the note and for the button go; other pages keep theirs. With
// wholeSections (a page or button deleted for good) the two sections go entirely.
void deleteOldMidiAssignment(const QString &show, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel, bool wholeSections = false);
void deleteOldMidiAssignment(IniFile &midi, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel, bool wholeSections = false);

// ---- keyboardShortcuts.ini, read by the key handlers ----
struct KeyLookup {
    QString button; // [key] <page>: the button the key works on the page
    QString pageName; // [key] "PageName": the page the key selects
    QString trigger; // [key] "Trigger"<button>, trimmed: "1" latch (also when missing), "0" bump
};
KeyLookup keyLookup(const QString &show, const QString &page, const QString &key);
// The key handlers' lookup of a key by its code: its name of today first; when that binds
// nothing (neither a button on the page nor a page), the entries an older file keeps under
// the key's character. Such a section counts only as its key's: a lower-case letter in the
// file's own spelling, since [p] and [P] are one section to the reader and the letter P
// must never work F1's binding, nor F1 the binding of P: a letter whose section the file
// spells in lower case has no binding.
KeyLookup keyLookup(const QString &show, const QString &page, int16_t virtualKey);
// [key] <page>: the button the key works on the page, empty when none.
QString returnIfShortcutIsAssigned(const QString &show, const QString &page, const QString &key);

// A key saved for a button (button not empty) or for the page (button empty); nothing for
// an empty key. Before the new entries are written the page loses, on this page only and
// from both sides, the button's (or the page's) old key and whatever the new key worked
// there before, so no stale half of a pair is left behind.
void saveKeyboardShortcut(
    const QString &show, const QString &page, const QString &key, const QString &button, bool latch);
// The dialog's Delete: the key's pair of this page goes from both sides, with the button's
// trigger mode; the button's or the page's bindings on other pages stay.
void deleteKeyboardAssignment(
    const QString &show, const QString &page, const QString &key, const QString &button);

// ---- MIDIShortcuts.ini ----
// The channel of a received message as bindings store it (note 47 is the control wing's
// shift: with it held channel 1 becomes 2; otherwise every channel but 33 becomes 1).
// shiftHeld is the receiver's own memory of the wing's shift key.
QString normaliseChannel(
    const QString &note, const QString &channel, const QString &velocity, bool &shiftHeld);
// The note, a comma and the channel: the section a binding of that message lives in.
QString bindingKey(const QString &note, const QString &channel);
// The control wing's name of a binding key: "F::1".."F::8" for its faders (48,33 .. 83,33
// in steps of 5), "A::1".."A::16" for its keys (0,1 .. 15,1) and "A::17".."A::32" for them
// with shift (0,2 .. 15,2); empty for any other key.
QString wingLabel(const QString &bindingKey);

struct MidiLookup {
    QString value; // [key] <page>: a button name or a group command
    QString pageName; // [key] "PageName"
    QString channel; // [key] "Channel"; empty when missing, which never matches a message
    QString trigger; // [key] "Trigger"<value>; "1" when missing
};
MidiLookup midiLookup(const QString &show, const QString &page, const QString &key);
// [key] <page>: the button or command the message works on the page, empty when none.
QString returnIfMidiIsAssigned(const QString &show, const QString &page, const QString &key);

// Stores the binding of note and channel for the named button or group command on the
// page, or for the page itself when name is empty; presentShortcut is the name's binding
// now (note,channel). The name's older binding on the page and the page entry of whoever
// held the message before go first. latch is the "Trigger" mode of a button binding.
void midiAssign(const QString &show, const QString &page, const QString &presentShortcut, const QString &name,
    const QString &channel, const QString &note, bool latch);
// The dialog's Delete: for a button or command, [note,channel] <page> and [name] <page>;
// for the page (name empty), [note,channel] "PageName" and [page] <page>.
void deleteMidiAssignment(const QString &show, const QString &page, const QString &note,
    const QString &channel, const QString &name);

} // namespace quill::shortcutBindings

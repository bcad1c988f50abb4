#pragma once

#include <QString>

namespace quill::shortcutBindings {

// The desk's key and MIDI bindings in the show folder, per page and kept both ways:
//   keyboardShortcuts.ini  [<key>] <page> = button, [<key>] "Trigger"<button> = "1" latch |
//                          "0" bump, [<key>] "Trigger" (older entries), [<key>] "PageName" =
//                          page, [<button>] <page> = key, [<page>] <page> = key
//   MIDIShortcuts.ini      [<note>,<channel>] <page> = button, "Channel", "Trigger"<button>,
//                          "PageName", [<button>] <page> and [<page>] <page> = note,channel
// A key is its character or "spaceBar"; an assignment text of one character or "spaceBar"
// is a key binding, any other non-empty text a MIDI binding. Entries of other pages are
// never touched.

bool isKeyboardAssignment(const QString &assignment);
// The binding file an assignment text lives in.
QString fileFor(const QString &show, const QString &assignment);

// [name] <page> of either file: a button's (or with name = page, the page's) binding.
QString keyboardBinding(const QString &show, const QString &page, const QString &name);
QString midiBinding(const QString &show, const QString &page, const QString &name);

// A button renamed (page empty) or its page renamed (page = the old page name, current
// the new one): its entries under the old name (and old page) move to the new ones, its
// trigger mode with them, for keys and for MIDI notes alike.
void renameButtonAssignment(const QString &show, const QString &current, const QString &oldName,
    const QString &newName, const QString &assignment, const QString &page);
// A page renamed: the page's own binding follows it.
void renamePageAssignment(
    const QString &show, const QString &oldPage, const QString &newPage, const QString &assignment);
// The button's key binding on the page goes, from both sides; with a key in place of a
// button name, the button bound to that key on the page loses it.
void deleteKeyboardShortcut(const QString &show, const QString &page, const QString &name);
// The page's entries for the note and for the button go; other pages keep theirs.
void deleteOldMidiAssignment(const QString &show, const QString &page, const QString &buttonName,
    const QString &note, const QString &channel);

} // namespace quill::shortcutBindings

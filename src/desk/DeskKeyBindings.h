#pragma once

#include <QString>
#include <cstdint>

namespace quill {

class frmSequenceShortcuts;

// The desk's key bindings (keyboardShortcuts.ini, read afresh for every key), reached from
// every window through the key dispatch, and the lookups of a button's or page's key or
// MIDI binding and of its trigger mode.
class DeskKeyBindings {
public:
    explicit DeskKeyBindings(frmSequenceShortcuts &desk);

    // A key bound on the current page clicks its
    // button (latch: every key-down; bump: key-down presses, key-up releases) or selects its
    // page; any other key goes on to the programming panel's desk keys.
    void Form_KeyDown(int16_t keyCode, int16_t shift);
    void Form_KeyUp(int16_t keyCode, int16_t shift);
    // The button the key (a key name) works on the current page, empty when none.
    QString returnIfShortcutIsAssigned(const QString &key);
    // The key bound to the button (index above 0) or to the name (a button or a page) on
    // the current page, else its MIDI binding ("note,channel"), else empty.
    QString getMyKeyboardShortcut(int32_t index, const QString &name) const;
    // The trigger mode stored under a key's (or MIDI binding's) section for the button:
    // "1" latch, "0" bump, empty when none is stored.
    QString getMyKeyboardShortcutLatch(const QString &section, int32_t index) const;
    QString getMyMIDIAssignmentLatch(const QString &section, int32_t index) const;
    // Hands the key dispatch the desk's key-down and key-up.
    void connectBindings();

private:
    void clickFromBinding(int32_t index, double y);
    frmSequenceShortcuts &desk_;
};

} // namespace quill

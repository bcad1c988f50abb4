#pragma once

#include <QString>
#include <cstdint>

namespace quill {

class frmSequenceShortcuts;

// The desk's MIDI bindings: the MIDI engine offers each message here; the show's
// MIDIShortcuts.ini, read afresh for every message, says which button, page or group
// command of the current page it works.
class DeskMidiBindings {
public:
    explicit DeskMidiBindings(frmSequenceShortcuts &desk);

    // The engine offers every message here in the second place of its chain; true when a
    // binding took it.
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity);
    // Stores the binding of note and channel for the named button or group command on the
    // current page (the page itself for an empty name), with the assignment dialog's
    // "Latch" box as its trigger mode, and shows the page again.
    void midiAssign(
        const QString &presentShortcut, const QString &name, const QString &channel, const QString &note);
    // The current page's entries of the binding and of the desk's last button; with
    // wholeSections both sections go entirely (a page or a button deleted for good).
    void deleteOldMidiAssignment(const QString &note, const QString &channel, bool wholeSections);
    QString returnIfMidiIsAssigned(const QString &bindingKey);
    // The re-arm level of the group commands that act on a rising value.
    int32_t midiCommandLevel = 0;

private:
    bool runGroupCommand(const QString &command, int32_t velocity);
    // A fader sends a stream of messages: the same failure is told once, not once a value.
    void reportMidiError(const QString &text);

    frmSequenceShortcuts &desk_;
    QString lastMidiError_;
};

} // namespace quill

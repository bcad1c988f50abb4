#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

namespace quill {

class Main;

// The programming panel's desk keys and its share of the control wing's notes: which of the
// panel's (or the top bar's) controls a key or a note presses. It owns no controls; it
// watches the scene-name box, so the keys leave the operator's typing alone, and it is a
// controller parented to the panel.
class PanelDeskKeys : public QObject {
public:
    // Installs itself as the desk's keys for the keys no page or button is bound to.
    explicit PanelDeskKeys(Main &panel);

    // The desk keys, for the keys no page or button of the desk is bound to, with a Windows
    // key code and the shift bits (1 Shift, 2 Ctrl, 4 Alt). Key-down, with no modifier held
    // and the scene-name box not being edited: Space holds "Strobe All" until its key-up,
    // End taps the BPM, Delete is the top bar's blackout, Insert holds the fog, Pause pauses
    // or resumes every playback. Key-up: Shift+Esc is CLEAR ALL.
    void Keyshortcuts(int32_t keyCode, int32_t shift);
    void keyshortcutsup(int32_t keyCode, int32_t shift);
    // True from the operator's first touch of the scene-name box until the focus moves to
    // another control; the key-downs do nothing meanwhile.
    bool textEditActive = false;
    // A note of the control wing, as the MIDI input decoded it (decimal texts); true when
    // the panel consumed it. Only channel "1" with the wing in use; each note presses the
    // panel's control it stands for, under the same lock and user-mode refusals.
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity);
    // Wing note 47 is held: the fade-time wheel reaches every playback.
    bool wingShiftHeld() const { return wingShiftHeld_; }
    // Space has pressed "Strobe All" and its key-up has not come yet.
    bool spaceKeyDown() const { return spaceKeyDown_; }

private:
    // Notes 91 and 92: the fade-time wheel by step (+10 or -10).
    bool turnFadeTimeWheel(int32_t step);
    // Notes 114 and 116: the previous or next playback becomes the current one.
    bool stepCurrentPlayback(int32_t step);
    // Note 39: the current playback is saved as a button.
    void saveFromWing();

    Main &panel_;
    bool spaceKeyDown_ = false;
    bool wingShiftHeld_ = false;
};

} // namespace quill

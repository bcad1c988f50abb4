#pragma once

#include <QString>
#include <cstdint>

namespace quill {

class frmSequenceShortcuts;

// The maker's control wing as the desk uses it: its page keys and shift key, the labels of
// its keys and faders on the buttons, its group faders on the group dimmers, and the
// binding of a new button to a wing key or fader.
class DeskWing {
public:
    explicit DeskWing(frmSequenceShortcuts &desk);

    // The page keys' lights: all off, and the one of the page shown.
    void turnOffWingIndicators();
    void showPageOnWing(int32_t note);
    // The wing's own desk roles, offered every message before the chain while the wing is
    // on.
    bool recieveMidiForWing(const QString &note, const QString &channel, const QString &velocity);
    // The wing's shift key (note 47) is held.
    bool wingShiftHeld = false;
    // The next page tab (forward) or the previous one, round from the last to the first.
    void stepPage(bool forward);
    // The wing's label of a binding key ("note,channel"): "F::1".."F::8" for its faders
    // (controllers 48 + 5k on channel 33), "A::1".."A::16" for notes 0..15 on channel 1 and
    // "A::17".."A::32" for the same with the shift (channel 2); empty for any other key and
    // while no control wing is in use.
    QString returnMidiWingString(const QString &bindingKey) const;
    // The button wing strip k (1..8) works on this page: the one its fader is bound to;
    // empty when the fader is not bound here.
    QString wingStripButton(int32_t strip) const;
    // Puts a group submaster's level on the desk's group dimmer g, which gives it to the
    // playbacks of the group's pressed buttons (the group submaster window's faders).
    void adjustCurrentPageGroup(const QString &group, int32_t value);
    // A new button is offered for a wing key or fader: the MIDI assignment opens for it,
    // unless it is bound already, the page has button groups (the strips are theirs then)
    // or no wing is in use.
    void assignQuillmoraWing(const QString &buttonName);
    // A button just bound to a wing fader and still at the new-button place moves above
    // that fader's strip at the foot of the desk.
    void autoAssignPosition(const QString &buttonName);

private:
    frmSequenceShortcuts &desk_;
};

} // namespace quill

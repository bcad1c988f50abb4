#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace quill {

// The top bar. What the playbacks use of it: whether the control wing is in use, and the
// wing's Auto GO key. The bar's buttons and clock come with the live masters.
class frmTop : public QWidget {
    Q_OBJECT
public:
    static frmTop &instance();
    frmTop();

    bool QuillmoraControlWing = false;
    // "autogo" lights (onState) or darkens the wing's Auto GO key; other names do nothing.
    void switchWingButton(const QString &name, bool onState);

    // The two desk modes. Playback Mode hides the fixture layout window, Programming Mode
    // shows it; the rest of each mode's window arrangement comes with the top bar.
    bool programingMode = false; // true in Programming Mode (or dual view)
    bool dualMode = false; // two-monitor (dual-view) mode
    bool getDualMode() const { return dualMode; }
    void cmdPlaybackMode_Click();
    void cmdProgramingMode_Click();
};

// The desk's MIDI engine: what the playbacks send to the control wing.
namespace MIDIEngine {
// One Note Off (status 128 + channel) while the control wing is in use; otherwise nothing.
void sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity);
} // namespace MIDIEngine

} // namespace quill

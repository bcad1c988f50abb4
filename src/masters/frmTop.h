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
};

// The desk's MIDI engine: what the playbacks send to the control wing.
namespace MIDIEngine {
// One Note Off (status 128 + channel) while the control wing is in use; otherwise nothing.
void sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity);
} // namespace MIDIEngine

} // namespace quill

// BEGIN desk keys members
// The desk keys and the wing notes other windows hand to the panel (the fixture list, the
// MIDI input, the group submasters), each passed to the panel's desk keys.
#include "programming/Main.h"

#include "programming/PanelDeskKeys.h"

namespace quill {

void Main::Keyshortcuts(int32_t keyCode, int32_t shift)
{
    keys_->Keyshortcuts(keyCode, shift);
}

bool Main::recieveMidiNote(const QString &note, const QString &channel, const QString &velocity)
{
    return keys_->recieveMidiNote(note, channel, velocity);
}

} // namespace quill
// END desk keys members

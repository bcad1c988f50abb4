#include "desk/frmSequenceShortcuts.h"

namespace quill {

bool frmSequenceShortcuts::recieveMidiNote(const QString &, const QString &, const QString &)
{
    // No MIDI binding of the desk takes a message yet.
    return false;
}

} // namespace quill

#include "desk/frmSequenceShortcuts.h"

namespace quill {

bool frmSequenceShortcuts::recieveMidiForWing(const QString &, const QString &, const QString &)
{
    // The wing has no desk roles yet.
    return false;
}

} // namespace quill

// The programming panel's own end: what its close request stops.
#include "programming/Main.h"

#include "desk/frmSequenceShortcuts.h"

#include <QCloseEvent>

namespace quill {

// BEGIN desk lifecycle members
void Main::closeEvent(QCloseEvent *event)
{
    if (artNetEnabled)
        stopArtnet();
    frmSequenceShortcuts::instance().StopServer();
    event->accept();
}
// END desk lifecycle members

} // namespace quill

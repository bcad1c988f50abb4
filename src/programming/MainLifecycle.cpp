// The programming panel's own end: what its close request stops.
#include "programming/Main.h"

#include "desk/frmSequenceShortcuts.h"
#include "show/DialogConfirm.h"
#include "show/Formontop.h"
#include "show/ShowManagement.h"

#include <QLabel>

#include <QCloseEvent>

namespace quill {

// BEGIN desk lifecycle members
void Main::clearall_Click()
{
    DialogConfirm &confirm = DialogConfirm::instance();
    confirm.ask(QStringLiteral("Quillmora stage Doviziro Controller"), DialogConfirm::kNewShowQuestion,
        [] { showmanagement::startNewShow(); });
    Formontop::setFormOnTop(&confirm, Formontop::kTopmost);
}

void Main::closeEvent(QCloseEvent *event)
{
    if (artNetEnabled())
        stopArtnet();
    frmSequenceShortcuts::instance().StopServer();
    // A drag that hid the pointer may not have ended.
    ShowMouse();
    event->accept();
}
// END desk lifecycle members

} // namespace quill

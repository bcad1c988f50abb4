// The programming panel's own end: what its close request stops.
#include "programming/Main.h"

#include "desk/frmSequenceShortcuts.h"
#include "show/DialogConfirm.h"
#include "show/Formontop.h"

#include <QLabel>

#include <QCloseEvent>

namespace quill {

// BEGIN desk lifecycle members
void Main::clearall_Click()
{
    DialogConfirm &confirm = DialogConfirm::instance();
    confirm.setWindowTitle(QStringLiteral("Quillmora stage Doviziro Controller"));
    confirm.Dialoglabel->setText(DialogConfirm::kNewShowQuestion);
    confirm.show();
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
